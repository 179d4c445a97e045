// The time settings of one session, in session time units, and the names of
// the switches and texts that differ between the race and the qualifying.
#pragma once

#include "sessions/session_time.h"

#include <array>
#include <string>
#include <string_view>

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
// anything else counts as 0). A value beyond the console's 32-bit clock
// range (59 hours) stops at it, so no later sum of times can overflow.
inline constexpr SessionTime kMostSettingTime = 2147483647;
SessionTime MillisecondsSetting(const std::string& text);
SessionTime SecondsSetting(const std::string& text);
SessionTime TimeSetting(const std::string& text, SessionTime unit);
long long WholeSetting(const std::string& text);
// Counts and lanes: beyond the int range a value stops at its limit instead
// of wrapping (4294967297 is no lane 1).
int IntSetting(const std::string& text);
// The interval fractions, held to a range where fraction times an interval
// stays a time.
inline constexpr double kMostFraction = 1000000.0;
double FractionSetting(const std::string& text);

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
