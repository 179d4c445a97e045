/*
 * Turns parameter texts into bounded numbers and builds the parameter names of a timed mode. Whole
 * numbers share one parser, whose failure becomes 0, so a caller cannot tell a bad text from a
 * typed 0. Times and counts are then held to their own limits.
 */
#include "sessions/session_settings.h"

#include "foundation/formats.h"

#include <algorithm>
#include <limits>

namespace quen {

long long WholeSetting(const std::string& text) { return ParseWholeNumber(text).value_or(0); }

int IntSetting(const std::string& text)
{
    // Clamped while still long long, because the cast alone would wrap: "-3000000000" gives
    // -2147483648.
    return static_cast<int>(
        Clamped(WholeSetting(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

SessionTime TimeSetting(const std::string& text, SessionTime unit)
{
    // The product saturates first, so a huge number cannot overflow and slip back inside the
    // limits before the clamp sees it.
    return Clamped(SaturatingMul(WholeSetting(text), unit), -kMostSettingTime, kMostSettingTime);
}

SessionTime MillisecondsSetting(const std::string& text) { return TimeSetting(text, kTimeUnitsPerMs); }
SessionTime SecondsSetting(const std::string& text) { return TimeSetting(text, kTimeUnitsPerSecond); }

double FractionSetting(const std::string& text)
{
    // Negative fractions pass too, down to -kMostFraction.
    return std::clamp(TextToNumber(text), -kMostFraction, kMostFraction);
}

namespace {

// The mode text goes unchanged into every name, so its spelling must match the parameters'.
ModeNames NamesFor(const std::string& mode)
{
    ModeNames n;
    n.logName = mode;
    for (int k = 0; k < 3; ++k) {
        // The index counts from 0 but the names from 1: soundAlertStart[0] for "race" is
        // "enable_sound_alert_start_race_1".
        n.soundAlertStart[k] = "enable_sound_alert_start_" + mode + "_" + std::to_string(k + 1);
        n.voiceAlertStart[k] = "enable_voice_alert_start_" + mode + "_" + std::to_string(k + 1);
    }
    n.soundStart = "enable_sound_start_" + mode;
    n.voiceStart = "enable_voice_start_" + mode;
    n.textStart = "voice_text_start_" + mode;
    n.soundAutopause = "enable_sound_autopause_" + mode;
    n.voiceAutopause = "enable_voice_autopause_" + mode;
    n.soundAlertStop = "enable_sound_alert_stop_" + mode;
    n.voiceAlertStop = "enable_voice_alert_stop_" + mode;
    n.soundStop = "enable_sound_stop_" + mode;
    n.voiceStop = "enable_voice_stop_" + mode;
    n.textStop = "voice_text_stop_" + mode;
    n.soundLapMinimal = "enable_sound_lap_minimal_" + mode;
    n.voiceLapMinimal = "enable_voice_lap_minimal_" + mode;
    n.soundSensorPass = "enable_sound_sensor_pass_" + mode;
    n.lapMinimalSwitch = "enable_lap_minimal_" + mode;
    return n;
}

} // namespace

ModeNames RaceModeNames() { return NamesFor("race"); }
ModeNames QualifyingModeNames() { return NamesFor("qualifying"); }

} // namespace quen
