// The real voice and sound effects: espeak-ng speech and the four WAV files,
// each played on its own audio channel (one stream each on the sound server).
#pragma once

#include "announce/announcer.h"
#include "announce/live/audio_channel.h"
#include "announce/live/espeak_voice.h"
#include "announce/voice_catalog.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quen {

inline constexpr const char* kSoundLongLow = "beep_long_lo.wav";
inline constexpr const char* kSoundShortHigh = "beep_short_hi.wav";
inline constexpr const char* kSoundShortLow = "beep_short_lo.wav";
inline constexpr const char* kSoundLap = "beep_short_lap.wav";

// The file in folder whose name matches name without regard to case.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder, const std::string& name);

class LiveAnnouncer final : public Announcer, public VoiceCatalog {
public:
    explicit LiveAnnouncer(const AudioOutputFactory& outputs);
    ~LiveAnnouncer() override;
    LiveAnnouncer(const LiveAnnouncer&) = delete;
    LiveAnnouncer& operator=(const LiveAnnouncer&) = delete;

    // Reads the four sound files of the folder into memory (missing or not a
    // WAV file: that effect stays silent).
    void LoadSounds(const std::filesystem::path& folder);
    // Loads the engine and selects the voice named by voice_selected.
    void InitVoice();

    std::vector<VoiceDescription> VoiceDescriptions() override;
    void SelectVoice(int index) override;

    void SpeakNormal(const std::string& text, bool wait) override;
    void SpeakFast(const std::string& text, bool wait) override;
    void StopSpeech() override;
    void StartSignal() override;
    void AlertBeep() override;
    void StopSignal() override;
    void PauseBeep() override;
    void LapBeep() override;

    // What tests and the log can look at.
    bool SoundLoaded(const std::string& fileName) const;
    AudioChannel& EffectsChannel() { return effects_; }
    AudioChannel& VoiceChannel() { return voice_; }
    int SelectedVoice() const { return selected_; }

private:
    LiveAnnouncer(const AudioOutputFactory& outputs, const std::function<void(const std::string&)>& log);
    enum Effect { LongLow, ShortHigh, ShortLow, Lap, EffectCount };
    void ReportSoundServer();
    void Speak(const std::string& text, bool wait, const char* rateKey, const char* volumeKey);
    void Play(Effect effect, bool wait);

    std::array<std::shared_ptr<const PcmSound>, EffectCount> sounds_;
    EspeakVoice engine_;
    std::vector<VoiceEntry> voices_;
    int selected_ = -1;
    std::function<void(const std::string&)> logOnce_;
    AudioChannel effects_;
    AudioChannel voice_;
};

// The process-wide announcer on the desktop's sound server, made on first use.
LiveAnnouncer& ProgramAnnouncer();

} // namespace quen
