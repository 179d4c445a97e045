// The time settings of one session, in session time units, and the names of
// the switches and texts that differ between the race and the qualifying.
#pragma once

#include "foundation/ini_store.h"
#include "sessions/session_time.h"

#include <array>
#include <filesystem>
#include <string>

namespace quen {

struct SessionSettings {
    SessionTime minimalLap = kBounceTime;
    SessionTime sensorDelay = 0;
    SessionTime interval = 0;
    SessionTime warmup = 0;
    SessionTime duration = 0;
    SessionTime alertStopWarmup = 0;
    std::array<SessionTime, 3> alertStart{};
    SessionTime alertStop = 0;
    double fraction1 = 0.75, fraction2 = 0.25;
    SessionTime pauseMinimum = 0;
    int lapLimit = 0; // 0 = none
    int lapsAlertLead = 0;
    SessionTime autoPausePeriod = 0;
    SessionTime autoRestartDelay = 0;
};

// Milliseconds and seconds parameters as session times (whole numbers;
// anything else counts as 0).
SessionTime MillisecondsSetting(const std::string& text);
SessionTime SecondsSetting(const std::string& text);
long long WholeSetting(const std::string& text);

// A GP file's config key, when present, replaces a setting (unit: time
// units per stored unit).
void ReplaceFromGp(const IniStore& gp, const std::string& key, SessionTime& setting, SessionTime unit);

// Opens the GP file a session's results go into. A file gone since the
// session began is not made anew from this one session: false, and the log
// says why ("<what> not saved : ...").
bool LoadGpForSave(const std::filesystem::path& file, IniStore& gp, const std::string& what);

// Switch and text names of one timed mode.
struct ModeNames {
    std::string logName; // "race", "qualifying"
    std::array<std::string, 3> soundAlertStart, voiceAlertStart;
    std::string soundStart, voiceStart, textStart;
    std::string soundAutopause, voiceAutopause;
    std::string soundAlertStop, voiceAlertStop;
    std::string soundStop, voiceStop, textStop;
    std::string soundLapMinimal, voiceLapMinimal, soundSensorPass;
    std::string lapMinimalSwitch;
};

ModeNames RaceModeNames();
ModeNames QualifyingModeNames();

} // namespace quen
