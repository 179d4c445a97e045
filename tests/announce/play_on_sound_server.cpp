// Plays a waited-for sentence and the start signal on the desktop's sound
// server and reports how long the effects took: quen-announce-play FOLDER
#include "announce/live/live_announcer.h"
#include "foundation/configuration.h"

#include <chrono>
#include <cstdio>

// Exits with 2 for a wrong argument count and 3 when either channel does not become ready, so a
// script can tell the cases apart.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quen-announce-play SOUND-FOLDER\n");
        return 2;
    }
    // Runs on default settings held in memory, so the result does not depend on a configuration
    // file.
    quen::Config().OpenInMemory();
    quen::Config().WriteAllDefaults();
    quen::Config().LoadParameters();
    quen::LiveAnnouncer announcer([](const std::string& name) { return quen::MakePulseOutput(name); });
    announcer.LoadSounds(argv[1]);
    announcer.InitVoice();
    for (quen::AudioChannel* channel : {&announcer.EffectsChannel(), &announcer.VoiceChannel()}) {
        std::string failure;
        // Both streams must be connected before timing starts: a wait on a stream still connecting
        // returns at once, and the figures would be meaningless.
        if (channel->WaitSettled(std::chrono::seconds(10), &failure) != quen::AudioChannel::State::Ready) {
            std::fprintf(stderr, "no sound server: %s\n", failure.c_str());
            return 3;
        }
    }
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };

    auto start = Clock::now();
    announcer.SpeakNormal("Corrida iniciada", true);
    std::printf("sentence %.3f s\n", seconds(start));

    // Three separate waited-for beeps are the baseline; the difference printed below is what the
    // start signal takes beyond them.
    start = Clock::now();
    for (int i = 0; i < 3; ++i)
        announcer.AlertBeep();
    const double three = seconds(start);
    start = Clock::now();
    announcer.StartSignal();
    const double signal = seconds(start);
    std::printf("three beeps %.3f s, start signal %.3f s, longer by %.3f s\n", three, signal, signal - three);
    return 0;
}
