/*
 * Builds the setups for race, qualifying and practice from the configuration. CommonSetup fills
 * the shared part, splicing the mode's word into parameter names, and each Configured function
 * adds what its own mode needs. Values are read at the call, and nothing here updates a setup
 * afterwards.
 */
#include "app/session_setups.h"

#include "foundation/configuration.h"
#include "foundation/lanes.h"

namespace quen {
namespace {

// The parameters a session reads whatever its mode ("race", "qualifying",
// "practice" name the mode's own).
SessionSettings ModeSettings(const std::string& mode)
{
    SessionSettings s;
    s.minimalLap = MillisecondsSetting(GetParameter("time_lap_minimal"));
    s.sensorDelay = MillisecondsSetting(GetParameter("time_sensor_delay"));
    s.interval = SecondsSetting(GetParameter("time_session_interval"));
    s.warmup = SecondsSetting(GetParameter("time_session_warmup"));
    // For "race" this reads time_session_race; the word must match the configuration's spelling
    // exactly.
    s.duration = SecondsSetting(GetParameter("time_session_" + mode));
    s.alertStopWarmup = SecondsSetting(GetParameter("time_alert_stop_warmup"));
    // The names count from 1 and the array from 0: for "race", k = 0 reads time_alert_start_race_1
    // and k = 2 reads time_alert_start_race_3.
    for (int k = 0; k < 3; ++k)
        s.alertStart[k] = SecondsSetting(GetParameter("time_alert_start_" + mode + "_" + std::to_string(k + 1)));
    s.alertStop = SecondsSetting(GetParameter("time_alert_stop_" + mode));
    s.fraction1 = FractionSetting(GetParameter("time_fraction_1_session_interval"));
    s.fraction2 = FractionSetting(GetParameter("time_fraction_2_session_interval"));
    s.pauseMinimum = SecondsSetting(GetParameter("time_pause_track"));
    s.lapsAlertLead = IntSetting(GetParameter("laps_alert_stop_" + mode));
    return s;
}

SessionSetup CommonSetup(const std::string& mode)
{
    SessionSetup setup;
    setup.settings = ModeSettings(mode);
    // The minimal lap time is shared by the modes, but its switch is per mode, such as
    // enable_lap_minimal_practice.
    setup.minimalLapOn = FlagOn("enable_lap_minimal_" + mode);
    setup.switches.Load(Config().ParameterList());
    // Lanes are numbered 1 to 8 in the configuration and stored from 0, so lane 8 goes to index 7.
    for (int l = 1; l <= 8; ++l)
        setup.lanes.lanes[l - 1] = {LaneActive(l), LaneColorName(l), LaneColorValue(l), LaneKey(l)};
    for (const auto& [key, text] : Config().LanguageList())
        setup.texts.Add(key, text);
    setup.owner = GetParameter("text_owner");
    return setup;
}

} // namespace

RaceSetup ConfiguredRaceSetup()
{
    RaceSetup setup;
    setup.common = CommonSetup("race");
    setup.askZone = FlagOn("enable_ask_zone");
    return setup;
}

QualifyingSetup ConfiguredQualifyingSetup()
{
    QualifyingSetup setup;
    setup.common = CommonSetup("qualifying");
    setup.byeTime = SecondsSetting(GetParameter("time_qualifying_by"));
    setup.lane = IntSetting(GetParameter("slot_qualifying"));
    return setup;
}

PracticeSetup ConfiguredPracticeSetup()
{
    PracticeSetup setup;
    setup.common = CommonSetup("practice");
    // The order fixes the block: time_session_practice_b fills blocks[2]. The first name is also
    // the one behind settings.duration, so blocks[0] holds the same time.
    const char* keys[4] = {"time_session_practice", "time_session_practice_a", "time_session_practice_b",
                           "time_session_practice_c"};
    for (int i = 0; i < 4; ++i)
        setup.blocks[i] = SecondsSetting(GetParameter(keys[i]));
    return setup;
}

} // namespace quen
