// The audio channels (queueing, cutting, dropping), the real espeak-ng voice
// and the announcer's effects, on outputs that record what they are given.
#include "announce/live/audio_channel.h"
#include "announce/live/espeak_voice.h"
#include "announce/live/live_announcer.h"
#include "fake_output.h"
#include "foundation/atomic_file.h"
#include "foundation/configuration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

namespace quen {
namespace {

using test::FakeOutput;
using test::OutputLog;

// Fills the buffer with a constant, non-silent signal: two bytes of 0x20 make the sample 0x2020,
// 8224. The sample count is cut to a whole number before it is doubled, so samples stay whole:
// Tone(1.0) is 44100 bytes.
PcmSound Tone(double seconds)
{
    PcmSound sound;
    sound.format = {PcmFormat::Sample::S16, 22050, 1};
    sound.bytes.assign(static_cast<std::size_t>(seconds * 22050) * 2, 0x20);
    return sound;
}

// The sound is captured by value, because the channel may run the producer after the caller's own
// sound is gone. The stop callback is ignored, as nothing has to be made.
AudioChannel::Producer Gives(PcmSound sound)
{
    return [sound](const std::function<bool()>&) -> std::optional<PcmSound> { return sound; };
}

double Peak(const PcmSound& sound)
{
    double peak = 0;
    for (std::size_t i = 0; i + 1 < sound.bytes.size(); i += 2) {
        // The low byte comes first. Without the narrowing to 16 bits a negative sample would read
        // as a large positive one: 0xFF 0xFF is -1, not 65535.
        const auto sample = static_cast<std::int16_t>(sound.bytes[i] | sound.bytes[i + 1] << 8);
        peak = std::max(peak, std::abs(static_cast<double>(sample)));
    }
    return peak;
}

// Members are destroyed in reverse order, so the channel goes first, while the list its log
// callback writes to still exists. The output log is shared, since a FakeOutput may outlive the
// channel.
struct ChannelFixture : ::testing::Test {
    std::shared_ptr<OutputLog> out = std::make_shared<OutputLog>();
    std::vector<std::string> logged;
    std::unique_ptr<AudioChannel> channel;

    // A test sets the flags that Open reads, such as refuseOpen, before calling Make, because the
    // connect starts with the channel. WaitSettled then holds the test back until that connect has
    // succeeded or failed.
    void Make()
    {
        channel = std::make_unique<AudioChannel>("test", std::make_unique<FakeOutput>(out),
                                                 [this](const std::string& line) { logged.push_back(line); });
        channel->WaitSettled(std::chrono::seconds(5), nullptr);
    }
};

TEST_F(ChannelFixture, QueuedSoundsPlayInTurnAndWaitReturnsWhenHeard)
{
    Make();
    const PcmSound a = Tone(0.3), b = Tone(0.2);
    channel->Queue(Gives(a));
    const auto last = channel->Queue(Gives(b));
    channel->Wait(last);
    EXPECT_EQ(out->Bytes(), a.bytes.size() + b.bytes.size());
    EXPECT_NEAR(channel->SecondsWritten(), 0.5, 0.001);
}

TEST_F(ChannelFixture, ReplaceCutsThePlayingSoundAndDropsTheQueue)
{
    Make();
    out->holdAfterWrites = 2; // the long sound is stuck after two chunks
    const PcmSound longSound = Tone(1.0), queued = Tone(0.5), fresh = Tone(0.1);
    const auto first = channel->Queue(Gives(longSound));
    const auto second = channel->Queue(Gives(queued));
    // Without this wait Replace could come before the long sound had started, and there would be
    // nothing to cut.
    out->WaitHeld();
    const auto third = channel->Replace(Gives(fresh));
    // Asked while the output is still held: a wait that needed the stuck write to finish would
    // hang here.
    channel->Wait(second); // dropped: returns although nothing of it was played
    out->Release();
    channel->Wait(first);
    channel->Wait(third);
    // 20 ms of 16-bit mono is 441 samples, 882 bytes. Two chunks pass before the hold and a third,
    // already waiting in Write, may go through on release, so the limit is 3 * 882 + 4410 = 7056
    // bytes, against 44100 for the whole long sound.
    const std::size_t chunk = 22050 * 20 / 1000 * 2;
    // What was written of the long sound: at most the chunks before the cut.
    EXPECT_LE(out->Bytes(), 3 * chunk + fresh.bytes.size());
    EXPECT_GE(out->Bytes(), fresh.bytes.size());
    EXPECT_GE(out->flushes, 1);
}

TEST_F(ChannelFixture, DropAllSilencesEverything)
{
    Make();
    out->holdAfterWrites = 1;
    const auto a = channel->Queue(Gives(Tone(1.0)));
    channel->Queue(Gives(Tone(1.0)));
    out->WaitHeld();
    channel->DropAll();
    out->Release();
    channel->Wait(a);
    // One chunk passes before the hold and one more may be waiting in Write: at most 2 * 882 =
    // 1764 bytes of the 88200 queued.
    EXPECT_LE(out->Bytes(), 2 * 22050 * 20 / 1000 * 2u);
}

TEST_F(ChannelFixture, WithoutASoundServerEverythingReturnsAtOnce)
{
    out->refuseOpen = true;
    Make();
    EXPECT_EQ(channel->CurrentState(), AudioChannel::State::Failed);
    channel->Wait(channel->Queue(Gives(Tone(5.0))));
    EXPECT_EQ(out->Bytes(), 0u);
    // The one who waited for the outcome reports it; the channel says nothing.
    EXPECT_TRUE(logged.empty());
}

TEST_F(ChannelFixture, AChannelClosedWhileItsServerHangsLeavesItsWorkerSound)
{
    out->hangOpen = true;
    // Make is not used here: its WaitSettled would sit out the full five seconds, as Open cannot
    // return yet.
    channel = std::make_unique<AudioChannel>("test", std::make_unique<FakeOutput>(out), nullptr);
    out->WaitFor([&] { return out->opening; });
    channel->Queue(Gives(Tone(0.1)));
    channel.reset(); // returns although the connect still hangs
    {
        // Open sleeps on this condition variable with this mutex, so the flag is changed under the
        // lock and then announced; otherwise the worker could sleep on.
        std::lock_guard lock(out->mutex);
        out->hangOpen = false;
        out->changed.notify_all();
    }
    // The worker, left on its own, ends and gives its stream back; nothing plays.
    out->WaitFor([&] { return out->destroyed; });
    EXPECT_EQ(out->Bytes(), 0u);
}

TEST(EspeakVoice, SpeaksIntoMemoryAtTheRequestedRate)
{
    EspeakVoice voice;
    std::string error;
    ASSERT_TRUE(voice.Initialize(&error)) << error;
    const auto voices = voice.Voices();
    auto has = [&](const char* description) {
        return std::any_of(voices.begin(), voices.end(),
                           [&](const VoiceEntry& v) { return v.description == description; });
    };
    EXPECT_TRUE(has("Portuguese (Brazil)"));
    EXPECT_TRUE(has("Portuguese (Portugal)"));
    const auto brazil = std::find_if(voices.begin(), voices.end(),
                                     [](const VoiceEntry& v) { return v.description == "Portuguese (Brazil)"; });
    ASSERT_NE(brazil, voices.end());
    ASSERT_TRUE(voice.UseVoice(brazil->identifier));

    const auto never = [] { return false; };
    const std::string sentence = "Corrida iniciada, volta mais rápida 12, ponto, 3 4";
    // Rates -10 and 10 become 80 and 450 words per minute, a ratio above five; the length check
    // below asks only for twice, which leaves room for pauses.
    auto slow = voice.Synthesize(sentence, RateToWordsPerMinute(-10), 100, never);
    auto fast = voice.Synthesize(sentence, RateToWordsPerMinute(10), 100, never);
    auto quiet = voice.Synthesize(sentence, RateToWordsPerMinute(10), 20, never);
    ASSERT_TRUE(slow && fast && quiet);
    EXPECT_GT(fast->Seconds(), 0.5);
    EXPECT_GT(slow->Seconds(), 2 * fast->Seconds());
    EXPECT_GT(Peak(*fast), 2000);
    EXPECT_LT(Peak(*quiet), Peak(*fast) * 0.5);

    // A dropped sentence stops being made.
    int polls = 0;
    // The first poll lets the synthesis go on, the second stops it. A stopped synthesis still
    // returns a sound, only a shorter one, so the result is checked before its length.
    auto cut = voice.Synthesize(sentence, RateToWordsPerMinute(-10), 100, [&] { return ++polls > 1; });
    ASSERT_TRUE(cut);
    EXPECT_LT(cut->Seconds(), slow->Seconds() / 2);
}

struct AnnouncerFixture : ::testing::Test {
    std::shared_ptr<OutputLog> effects = std::make_shared<OutputLog>();
    std::shared_ptr<OutputLog> voice = std::make_shared<OutputLog>();
    std::unique_ptr<LiveAnnouncer> announcer;
    std::filesystem::path folder;

    void SetUp() override
    {
        Config().OpenInMemory();
        Config().WriteAllDefaults();
        Config().LoadParameters();
        folder = std::filesystem::temp_directory_path() /
                 ("quen-sounds-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        announcer = std::make_unique<LiveAnnouncer>([this](const std::string& name) {
            return std::make_unique<FakeOutput>(name == "voice" ? voice : effects);
        });
        // A wait returns at once while a stream still connects; a loaded
        // machine may start the workers late.
        for (AudioChannel* channel : {&announcer->EffectsChannel(), &announcer->VoiceChannel()})
            ASSERT_EQ(channel->WaitSettled(std::chrono::seconds(30), nullptr), AudioChannel::State::Ready);
    }
    void TearDown() override
    {
        announcer.reset();
        std::filesystem::remove_all(folder);
    }
    // Writes a 44-byte header and then Tone's bytes, so the header fields have to follow the
    // format set in Tone.
    void PutWav(const std::string& name, double seconds)
    {
        const PcmSound tone = Tone(seconds);
        std::string file = "RIFF";
        auto le = [&](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                file += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        // The size counts what follows the first eight bytes: 4 for WAVE, 24 for the fmt chunk and
        // 8 for the data chunk's header make 36.
        le(static_cast<std::uint32_t>(36 + tone.bytes.size()), 4);
        file += "WAVEfmt ";
        le(16, 4), le(1, 2), le(1, 2), le(22050, 4), le(44100, 4), le(2, 2), le(16, 2);
        file += "data";
        le(static_cast<std::uint32_t>(tone.bytes.size()), 4);
        file.append(tone.bytes.begin(), tone.bytes.end());
        ASSERT_TRUE(WriteFileAtomically(folder / name, file, nullptr));
    }
};

TEST_F(AnnouncerFixture, SoundsAreFoundWithoutRegardToCaseAndBadFilesAreSilent)
{
    PutWav("BEEP_SHORT_HI.WAV", 0.2);
    PutWav("beep_short_lap.wav", 0.05);
    ASSERT_TRUE(WriteFileAtomically(folder / "beep_long_lo.wav", "not a wav", nullptr));
    announcer->LoadSounds(folder);
    EXPECT_TRUE(announcer->SoundLoaded("beep_short_hi.wav"));
    EXPECT_TRUE(announcer->SoundLoaded("beep_short_lap.wav"));
    EXPECT_FALSE(announcer->SoundLoaded("beep_long_lo.wav"));
    EXPECT_FALSE(announcer->SoundLoaded("beep_short_lo.wav"));

    announcer->StartSignal();
    // The start signal plays the high beep three times. The total is read right after the call, so
    // StartSignal must return only when all three are written.
    EXPECT_NEAR(announcer->EffectsChannel().SecondsWritten(), 3 * 0.2, 0.001);
    announcer->StopSignal(); // the invalid file: nothing
    announcer->PauseBeep();  // the missing file: nothing
    announcer->AlertBeep();
    EXPECT_NEAR(announcer->EffectsChannel().SecondsWritten(), 4 * 0.2, 0.001);
}

TEST_F(AnnouncerFixture, WithNoSoundFilesEveryEffectIsSilent)
{
    announcer->LoadSounds(folder);
    announcer->StartSignal();
    announcer->AlertBeep();
    announcer->StopSignal();
    announcer->PauseBeep();
    announcer->LapBeep();
    // An empty producer plays nothing but still gives a ticket to wait for, so the bytes are
    // counted after the channel has dealt with the request.
    announcer->EffectsChannel().Wait(announcer->EffectsChannel().Replace({}));
    EXPECT_EQ(effects->Bytes(), 0u);
}

TEST_F(AnnouncerFixture, ANewEffectCutsTheOnePlaying)
{
    PutWav("beep_short_lo.wav", 1.0);
    PutWav("beep_short_lap.wav", 0.05);
    announcer->LoadSounds(folder);
    effects->holdAfterWrites = 1;
    announcer->PauseBeep(); // does not wait
    effects->WaitHeld();
    announcer->LapBeep();
    effects->Release();
    announcer->AlertBeep(); // no file: only waits for the channel to be idle
    // At most two chunks of the long beep, 1764 bytes, and the lap beep's 2204 can arrive, well
    // under the limit of 22050.
    EXPECT_LT(effects->Bytes(), Tone(1.0).bytes.size() / 2);
    EXPECT_GE(effects->flushes, 1);
}

TEST_F(AnnouncerFixture, VoiceIsChosenByItsDescription)
{
    // The blanks and the lower case are deliberate: the setting must still find the voice listed
    // as "Portuguese (Brazil)".
    Config().SetParameter("voice_selected", "  portuguese (brazil) ");
    announcer->InitVoice();
    const auto voices = announcer->VoiceDescriptions();
    ASSERT_FALSE(voices.empty());
    ASSERT_GE(announcer->SelectedVoice(), 0);
    EXPECT_EQ(voices[static_cast<std::size_t>(announcer->SelectedVoice())].shownUtf8, "Portuguese (Brazil)");

    announcer.reset(); // one speech engine at a time, as in the program
    LiveAnnouncer other([this](const std::string&) { return std::make_unique<FakeOutput>(voice); });
    Config().SetParameter("voice_selected", "No Such Voice");
    other.InitVoice();
    EXPECT_EQ(other.SelectedVoice(), -1);
}

TEST_F(AnnouncerFixture, WaitingSpeechReturnsWhenSpokenQueuedAtOnceAndStopDropsIt)
{
    announcer->InitVoice();
    announcer->SpeakNormal("Race started", true);
    const std::size_t sentence = voice->Bytes();
    EXPECT_GT(sentence, 22050u); // more than half a second of sound

    // Counted from the writes already made, so exactly one more chunk passes and the next write
    // blocks in mid-sentence.
    voice->holdAfterWrites = voice->writes + 1;
    announcer->SpeakNormal("Best lap, 12, point, 3 4", false); // returns though the output is stuck
    announcer->SpeakFast("Lane three", false);
    voice->WaitHeld();
    announcer->StopSpeech();
    voice->Release();
    // Waiting for this short text also takes the worker past the dropped sentences, so the byte
    // count read next no longer moves.
    announcer->SpeakFast("x", true); // a later sentence still speaks
    const std::size_t afterStop = voice->Bytes() - sentence;
    // The same two sentences, now spoken to the end, give the yardstick, because their length
    // depends on the voice in use.
    announcer->SpeakNormal("Best lap, 12, point, 3 4", true);
    announcer->SpeakFast("Lane three", true);
    const std::size_t whole = voice->Bytes() - sentence - afterStop;
    EXPECT_LT(afterStop, whole / 2);
}

} // namespace
} // namespace quen
