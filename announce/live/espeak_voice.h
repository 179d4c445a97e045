// The speech engine: espeak-ng synthesising into memory. The engine keeps
// global state, so every call of every instance is serialised by one
// process-wide lock and the engine is loaded once per process.
#pragma once

#include "announce/live/pcm_sound.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quen {

struct VoiceEntry {
    std::string description; // as the engine names it, e.g. "Portuguese (Brazil)"
    std::string identifier;  // the engine's file name, e.g. "roa/pt-BR"
};

// The -10..+10 rate of the settings onto words per minute: -10 is 80, 0 is
// the engine's normal 175, +10 is 450, linear on each side; beyond the ends
// it stays at the end.
int RateToWordsPerMinute(int rate);
// The 0..100 volume of the settings onto the engine's linear amplitude, where
// 100 is its normal loudness; kept within the engine's 0..200.
int VolumeToAmplitude(int volume);

class EspeakVoice {
public:
    EspeakVoice() = default;
    ~EspeakVoice();
    EspeakVoice(const EspeakVoice&) = delete;
    EspeakVoice& operator=(const EspeakVoice&) = delete;

    // Loads the engine in synchronous (to memory) mode; false with the reason.
    bool Initialize(std::string* error);
    bool Ready() const { return ready_; }

    // Installed voices in the engine's order.
    std::vector<VoiceEntry> Voices();
    // Makes the voice current; an empty identifier keeps the engine's default.
    bool UseVoice(const std::string& identifier);

    // UTF-8 text to sound at this rate (words per minute) and amplitude.
    // Stops early, returning what was made, once dropped() is true.
    std::optional<PcmSound> Synthesize(const std::string& utf8, int wordsPerMinute, int amplitude,
                                       const std::function<bool()>& dropped);

private:
    bool ready_ = false;
    int sampleRate_ = 22050;
    std::string voice_;
};

} // namespace quen
