/*
 * Joins the settings, the speech engine and the four effect sounds to two audio channels. Speech
 * is queued on the voice channel, so sentences follow one another; effects replace what plays on
 * theirs. LoadSounds and InitVoice prepare the two sides: until then effects are silent and Speak
 * returns without queueing. The calling thread reads settings and converts text, while synthesis
 * runs later on the voice channel's worker.
 */
#include "announce/live/live_announcer.h"

#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace quen {
namespace {

// In the order of the Effect enum, whose values index both this table and sounds_; a change to one
// needs the same change to the other.
constexpr const char* kSoundFiles[] = {kSoundLongLow, kSoundShortHigh, kSoundShortLow, kSoundLap};

int ParameterNumber(const char* key, int fallback) { return ParseInt(GetParameter(key)).value_or(fallback); }

std::string Normalised(const std::string& description) { return Trim(UpperCase(description)); }

// The one form a voice is stored and looked up by: the page writes it, the
// next start finds the voice by it.
std::string SelectionText(const std::string& utf8Description) { return Normalised(Utf8ToCp1252(utf8Description)); }

} // namespace

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder, const std::string& name)
{
    // The error-code overloads keep a missing or unreadable folder from throwing; the walk then
    // does not start and nothing is found.
    std::error_code ec;
    if (std::filesystem::is_regular_file(folder / name, ec))
        return folder / name;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsNoCase(it->path().filename().string(), name) && it->is_regular_file(ec))
            return it->path();
    }
    return std::nullopt;
}

// Both channels fail together when there is no sound server: say it once.
static std::function<void(const std::string&)> LogOnce()
{
    // Shared by the copies of the returned function, which both workers and the announcer hold.
    // The exchange hands the old value to one caller at a time, so two workers failing together
    // still log one line.
    auto said = std::make_shared<std::atomic<bool>>(false);
    return [said](const std::string& line) {
        if (!said->exchange(true))
            LogEvent(line);
    };
}

LiveAnnouncer::LiveAnnouncer(const AudioOutputFactory& outputs) : LiveAnnouncer(outputs, LogOnce()) {}

LiveAnnouncer::LiveAnnouncer(const AudioOutputFactory& outputs, const std::function<void(const std::string&)>& log)
    : logOnce_(log), effects_("effects", outputs("effects"), log), voice_("voice", outputs("voice"), log)
{}

// Members are destroyed in reverse order, so the channels, declared after engine_, go first. A
// worker that is joined has ended before the engine its producers use is gone, and one left
// connecting finds quit_ set and calls no producer.
LiveAnnouncer::~LiveAnnouncer() = default;

void LiveAnnouncer::ReportSoundServer()
{
    // A server normally answers within milliseconds; one that hangs is
    // reported by the channel when it gives up.
    std::string failure;
    // One deadline for both channels: if the first takes 700 ms to settle, the second gets the
    // remaining 300 ms, so the caller is held for about a second at worst.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (AudioChannel* channel : {&effects_, &voice_}) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        // With no time left a wait of zero still reads the state and leaves a later failure to the
        // channel's own report.
        if (channel->WaitSettled(std::max(left, std::chrono::milliseconds(0)), &failure) ==
            AudioChannel::State::Failed) {
            logOnce_("sound : no sound server, silent (" + failure + ")");
            return;
        }
    }
}

void LiveAnnouncer::LoadSounds(const std::filesystem::path& folder)
{
    ReportSoundServer();
    for (int i = 0; i < EffectCount; ++i) {
        // Cleared first, so that loading again from a folder without this file silences the effect
        // instead of keeping the old sound.
        sounds_[i].reset();
        const auto file = FindFileNoCase(folder, kSoundFiles[i]);
        std::string bytes;
        if (!file || !ReadWholeFile(*file, bytes))
            continue;
        if (auto sound = ParseWav(bytes))
            sounds_[i] = std::make_shared<const PcmSound>(std::move(*sound));
        else
            LogEvent(std::string("sound ") + kSoundFiles[i] + " : not a playable wav file");
    }
}

bool LiveAnnouncer::SoundLoaded(const std::string& fileName) const
{
    for (int i = 0; i < EffectCount; ++i)
        if (EqualsNoCase(fileName, kSoundFiles[i]))
            return sounds_[i] != nullptr;
    return false;
}

void LiveAnnouncer::InitVoice()
{
    // Brought to the same form as SelectionText, so case and outer blanks in the stored setting do
    // not matter.
    const std::string selected = Normalised(GetParameter("voice_selected"));
    std::string error;
    if (!engine_.Initialize(&error)) {
        LogEvent("voice : " + error);
        return;
    }
    voices_ = engine_.Voices();
    // Stays -1 when nothing is stored or matches; SelectVoice ignores that and the engine keeps
    // its default voice.
    int index = -1;
    if (!selected.empty()) {
        for (std::size_t i = 0; i < voices_.size(); ++i)
            if (SelectionText(voices_[i].description) == selected)
                index = static_cast<int>(i); // the last match wins
    }
    SelectVoice(index);
}

std::vector<VoiceDescription> LiveAnnouncer::VoiceDescriptions()
{
    // Keeps the order of voices_, because SelectVoice takes a position in that list.
    std::vector<VoiceDescription> list;
    for (const VoiceEntry& v : voices_)
        list.push_back({v.description, SelectionText(v.description)});
    return list;
}

void LiveAnnouncer::SelectVoice(int index)
{
    if (index < 0 || index >= static_cast<int>(voices_.size()))
        return;
    // selected_ moves only when the engine accepts the voice, so after a refusal it still holds
    // the previous choice.
    if (engine_.UseVoice(voices_[static_cast<std::size_t>(index)].identifier))
        selected_ = index;
}

void LiveAnnouncer::Speak(const std::string& text, bool wait, const char* rateKey, const char* volumeKey)
{
    if (!engine_.Ready())
        return;
    // Read now, not on the worker: a sentence waiting in the queue keeps the rate and volume that
    // held when it was spoken.
    const int wpm = RateToWordsPerMinute(ParameterNumber(rateKey, 0));
    const int amplitude = VolumeToAmplitude(ParameterNumber(volumeKey, 100));
    const std::string utf8 = Cp1252ToUtf8(text);
    // The text and numbers are captured by value, since the producer usually runs after this call
    // has returned.
    const auto ticket = voice_.Queue([this, utf8, wpm, amplitude](const std::function<bool()>& dropped) {
        return engine_.Synthesize(utf8, wpm, amplitude, dropped);
    });
    if (wait)
        voice_.Wait(ticket);
}

void LiveAnnouncer::SpeakNormal(const std::string& text, bool wait)
{
    Speak(text, wait, "voice_normal_rate", "voice_normal_volume");
}

void LiveAnnouncer::SpeakFast(const std::string& text, bool wait)
{
    Speak(text, wait, "voice_fast_rate", "voice_fast_volume");
}

void LiveAnnouncer::StopSpeech() { voice_.DropAll(); }

void LiveAnnouncer::Play(Effect effect, bool wait)
{
    // An effect with no sound still cuts the one playing.
    std::shared_ptr<const PcmSound> sound = sounds_[effect];
    // Holds its own reference, so a LoadSounds in the meantime can swap sounds_ without touching
    // the sound about to play.
    const auto ticket = effects_.Replace([sound](const std::function<bool()>&) -> std::optional<PcmSound> {
        if (!sound)
            return std::nullopt;
        return *sound;
    });
    if (wait)
        effects_.Wait(ticket);
}

void LiveAnnouncer::StartSignal()
{
    for (int beep = 0; beep < 3; ++beep) {
        // The pause runs from the end of one beep to the start of the next. When the stream is not
        // ready the waits return at once, but the two pauses still take a second.
        if (beep > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Play(ShortHigh, true);
    }
}

void LiveAnnouncer::AlertBeep() { Play(ShortHigh, true); }
void LiveAnnouncer::StopSignal() { Play(LongLow, true); }
void LiveAnnouncer::PauseBeep() { Play(ShortLow, false); }
void LiveAnnouncer::LapBeep() { Play(Lap, false); }

LiveAnnouncer& ProgramAnnouncer()
{
    // Never destroyed: at exit a channel may still be waiting on a hung server.
    static LiveAnnouncer* announcer = new LiveAnnouncer([](const std::string& name) { return MakePulseOutput(name); });
    return *announcer;
}

} // namespace quen
