/*
 * Turns UTF-8 text into 16-bit mono samples with the one espeak-ng engine of the process.
 * Initialize loads the engine for the first instance and later instances only take over its sample
 * rate. Synthesize passes a target through the engine to CollectSamples, which appends the samples
 * and asks whether to stop. The engine has a single current voice, so voiceOwner records which
 * instance set it last and Synthesize sets its own again when needed.
 */
#include "announce/live/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace quen {
namespace {

std::mutex& EngineMutex()
{
    static std::mutex mutex;
    return mutex;
}
int engineRate = 0;                      // 0: not loaded yet; guarded by EngineMutex
const EspeakVoice* voiceOwner = nullptr; // whose voice the engine has current

struct SynthTarget {
    std::vector<std::uint8_t>* bytes;
    const std::function<bool()>* dropped;
};

int CollectSamples(short* samples, int count, espeak_EVENT* events)
{
    auto* target = static_cast<SynthTarget*>(events ? events->user_data : nullptr);
    if (!target)
        return 0;
    if (samples && count > 0) {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(samples);
        // The count is in samples, not bytes, hence the factor.
        target->bytes->insert(target->bytes->end(), raw, raw + static_cast<std::size_t>(count) * sizeof(short));
    }
    // Called with EngineMutex held. The channel's check takes the channel mutex inside it, so code
    // holding that mutex must not call into the engine.
    return (*target->dropped)() ? 1 : 0; // 1 asks the engine to stop
}

} // namespace

int RateToWordsPerMinute(int rate)
{
    rate = std::clamp(rate, -10, 10);
    // Multiplies before dividing to keep the precision: -5 gives 175 - 475 / 10 = 128, and +5
    // gives 175 + 1375 / 10 = 312.
    if (rate <= 0)
        return espeakRATE_NORMAL + rate * (espeakRATE_NORMAL - espeakRATE_MINIMUM) / 10;
    return espeakRATE_NORMAL + rate * (espeakRATE_MAXIMUM - espeakRATE_NORMAL) / 10;
}

int VolumeToAmplitude(int volume) { return std::clamp(volume, 0, 200); }

EspeakVoice::~EspeakVoice()
{
    std::lock_guard lock(EngineMutex());
    // A later instance could be built at the same address and would otherwise pass for the owner
    // without having set its voice.
    if (voiceOwner == this)
        voiceOwner = nullptr;
}

bool EspeakVoice::Initialize(std::string* error)
{
    std::lock_guard lock(EngineMutex());
    if (ready_)
        return true;
    if (engineRate <= 0) {
        // Returns the sample rate, or a negative value on failure. The last flag makes missing
        // engine data an error to report here instead of ending the process.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) {
            if (error)
                *error = "the speech engine's data cannot be loaded";
            return false;
        }
        engineRate = rate;
        espeak_SetSynthCallback(CollectSamples);
    }
    sampleRate_ = engineRate;
    ready_ = true;
    return true;
}

std::vector<VoiceEntry> EspeakVoice::Voices()
{
    std::lock_guard lock(EngineMutex());
    std::vector<VoiceEntry> list;
    if (!ready_)
        return list;
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v)
        list.push_back({(*v)->name ? (*v)->name : "", (*v)->identifier ? (*v)->identifier : ""});
    return list;
}

bool EspeakVoice::UseVoice(const std::string& identifier)
{
    std::lock_guard lock(EngineMutex());
    if (!ready_)
        return false;
    voice_ = identifier;
    voiceOwner = this;
    return identifier.empty() || espeak_SetVoiceByName(identifier.c_str()) == EE_OK;
}

std::optional<PcmSound> EspeakVoice::Synthesize(const std::string& utf8, int wordsPerMinute, int amplitude,
                                                const std::function<bool()>& dropped)
{
    std::lock_guard lock(EngineMutex());
    if (!ready_)
        return std::nullopt;
    if (voiceOwner != this && !voice_.empty()) { // another instance changed the engine's voice
        espeak_SetVoiceByName(voice_.c_str());
        voiceOwner = this;
    }
    PcmSound sound;
    sound.format = {PcmFormat::Sample::S16, sampleRate_, 1};
    SynthTarget target{&sound.bytes, &dropped};
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_SetParameter(espeakVOLUME, amplitude, 0);
    // The size counts the closing zero. In synchronous mode the call returns only after the
    // callbacks are done, so pointers to the local target and sound stay valid throughout.
    const espeak_ERROR result = espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                             nullptr, &target);
    if (result != EE_OK)
        return std::nullopt;
    return sound;
}

} // namespace quen
