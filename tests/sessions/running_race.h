// A stand-alone eight-lane race brought to its running state on a console
// that allocates nothing, with the program's feed attached: what a pass then
// allocates is the engine's own work.
#pragma once

#include "console/commands.h"
#include "sessions/race_engine.h"
#include "tests/sessions/session_fakes.h"

#include <memory>

namespace quen::testing {

// Answers every command at once with the manual clock's time; a 'Y' carries
// the sensors passed since the last one.
class ScriptedConsole final : public ConsoleTransport {
public:
    explicit ScriptedConsole(const sim::ManualClock& clock) : clock_(clock) {}
    bool IsOpen() const override { return true; }
    ConsoleReply Exchange(std::uint8_t command) override
    {
        ConsoleReply reply{};
        reply[0] = command == command::kPing ? 0x55 : 0;
        if (command == 'Y') {
            for (int sensor = 1; sensor <= kSensorCount; ++sensor)
                if (pending_ & (1u << sensor))
                    reply[SensorReplyByte(sensor)] |= SensorMask(sensor);
            pending_ = 0;
        }
        const auto now = static_cast<std::uint32_t>(clock_.NowUnits());
        for (int i = 0; i < 4; ++i)
            reply[2 + i] = static_cast<std::uint8_t>(now >> (24 - 8 * i));
        return reply;
    }
    std::uint8_t Exchange3(std::uint8_t, std::uint8_t, std::uint8_t) override { return 0; }
    void Pass(int sensor) { pending_ |= 1u << sensor; }

private:
    const sim::ManualClock& clock_;
    unsigned pending_ = 0;
};

// Takes the lap log and live state as the program's feed does, keeping nothing.
class QuietFeed final : public LapFeed, public LiveFeed {
public:
    void SessionStarted(const LapSession&) override {}
    void LapCounted(const CountedLap&) override {}
    void SessionEnded() override {}
    void Changed(const LiveSnapshot&) override { ++changes; }
    long changes = 0;
};

template<class Feed>
SessionPorts WithFeed(SessionPorts ports, Feed* feed)
{
    ports.laps = feed;
    ports.live = feed;
    return ports;
}

// Starts a stand-alone race that runs for a million seconds on a scripted
// console and passes it up to its running state; the console it reads.
inline ScriptedConsole* StartLongRace(SessionHarness& h, RaceEngine& engine)
{
    SessionHarness::Set("time_session_race", "1000000");
    SessionHarness::Set("time_session_interval", "10");
    auto link = std::make_unique<ScriptedConsole>(h.clock);
    ScriptedConsole* console = link.get();
    SetConsole(std::move(link));
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    while (engine.State() != SessionState::Running && engine.Pass())
        h.clock.Advance(100);
    return console;
}

struct RunningRace {
    SessionHarness h;
    ScriptedConsole* console = nullptr;
    FakeRaceView view;
    QuietFeed feed;
    RaceEngine engine{view, WithFeed(h.Ports(), &feed)};

    RunningRace()
    {
        SessionHarness::Set("enable_voice_common", "0");
        console = StartLongRace(h, engine);
    }

    // A pass 1 ms after the last, as the loop sleeps.
    bool Pass()
    {
        h.clock.Advance(10);
        return engine.Pass();
    }
};

} // namespace quen::testing
