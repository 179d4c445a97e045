// Names of the sections and keys of a championship (GP) file. Numbers are
// written as plain decimal text: "qualifying_3", "race_2_order", "race_2_5",
// "slot_4_best", "race_2_session_count".
#pragma once

#include "foundation/text_codec.h"

#include <string>
#include <string_view>

namespace quen::gp {

inline constexpr std::string_view kConfig = "config";
inline constexpr std::string_view kPilots = "pilots";
inline constexpr std::string_view kCorrections = "pilots_corrections";
inline constexpr std::string_view kQualifyingOrder = "qualifying_order";
inline constexpr std::string_view kQualifyingSlots = "qualifying_slots";
inline constexpr std::string_view kRaces = "races";
inline constexpr std::string_view kQualifyingCount = "qualifying_session_count";
inline constexpr std::string_view kQualifyingRun = "qualifying_session_run";

// The settings of [config], in the order a new file holds them. Durations are
// in seconds, time_lap and time_delay in milliseconds.
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDate = "date";
inline constexpr std::string_view kTimeQualifyingWarmup = "time_qualifying_warmup";
inline constexpr std::string_view kTimeQualifyingSession = "time_qualifying_session";
inline constexpr std::string_view kTimeRaceWarmup = "time_race_warmup";
inline constexpr std::string_view kTimeRaceSession = "time_race_session";
inline constexpr std::string_view kTimeInterval = "time_interval";
inline constexpr std::string_view kTimeLap = "time_lap";
inline constexpr std::string_view kTimeDelay = "time_delay";
inline constexpr std::string_view kQualifyingLaps = "qualifying_laps";
inline constexpr std::string_view kRaceLaps = "race_laps";
inline constexpr std::string_view kQualifyingPause = "qualifying_pause";
inline constexpr std::string_view kQualifyingRestart = "qualifying_restart";
inline constexpr std::string_view kRacePause = "race_pause";
inline constexpr std::string_view kRaceRestart = "race_restart";

// "1" once a qualifying run or a race session has been held.
inline constexpr std::string_view kRun = "run";

// The other keys of a qualifying run [qualifying_{n}].
inline constexpr std::string_view kRunSlot = "slot_number";
inline constexpr std::string_view kRunPilotNumber = "pilot_number";
inline constexpr std::string_view kRunPilotName = "pilot_name";
inline constexpr std::string_view kRunLaps = "laps";
inline constexpr std::string_view kRunPenaltys = "penaltys";
inline constexpr std::string_view kRunBest = "best";
inline constexpr std::string_view kRunZone = "zone";
inline constexpr std::string_view kByeOwed = "ask_by";  // "1": the driver passed, a bye run is owed
inline constexpr std::string_view kByeTime = "time_by"; // length of the bye run, time units
inline constexpr std::string_view kByeRun = "run_by";   // "1": this was the bye run

// Suffixes of the per-race sections.
inline constexpr std::string_view kOrder = "_order";
inline constexpr std::string_view kSlots = "_slots";
inline constexpr std::string_view kZones = "_zones";
inline constexpr std::string_view kTimes = "_times";
inline constexpr std::string_view kPass = "_pass";

// Suffixes of the per-lane keys of a race session.
inline constexpr std::string_view kPilotNumber = "_pilot_number";
inline constexpr std::string_view kPilotName = "_pilot_name";
inline constexpr std::string_view kLaps = "_laps";
inline constexpr std::string_view kPenaltys = "_penaltys";
inline constexpr std::string_view kBest = "_best";
inline constexpr std::string_view kMean = "_mean";
inline constexpr std::string_view kZone = "_zone";
inline constexpr std::string_view kNext = "_next";

inline std::string QualifyingSection(int n) { return "qualifying_" + std::to_string(n); }

// "race_" + r + suffix; suffix is one of kOrder.. kPass or "_result_" + name.
inline std::string RaceSection(std::string_view r, std::string_view suffix)
{
    return "race_" + std::string(r) + std::string(suffix);
}
inline std::string RaceSection(int r, std::string_view suffix) { return RaceSection(std::to_string(r), suffix); }

inline std::string RaceSessionSection(std::string_view r, int s)
{
    return "race_" + std::string(r) + "_" + std::to_string(s);
}
inline std::string RaceSessionSection(int r, int s) { return RaceSessionSection(std::to_string(r), s); }

inline constexpr std::string_view kSlotPrefix = "slot_";

inline std::string SlotKey(int lane, std::string_view suffix)
{
    return std::string(kSlotPrefix) + std::to_string(lane) + std::string(suffix);
}

// A lane key of a race session read back: lane 1 to 8 and the suffix
// ("_laps", ...), letter case aside; lane 0 when the key is no lane key.
struct SlotKeyParts {
    int lane = 0;
    std::string_view suffix;
};
inline SlotKeyParts SplitSlotKey(std::string_view key)
{
    if (key.size() < 8 || !EqualsNoCase(key.substr(0, kSlotPrefix.size()), kSlotPrefix) || key[6] != '_' ||
        key[5] < '1' || key[5] > '8')
        return {};
    return {key[5] - '0', key.substr(6)};
}

inline std::string RaceCountKey(std::string_view r) { return "race_" + std::string(r) + "_session_count"; }
inline std::string RaceCountKey(int r) { return RaceCountKey(std::to_string(r)); }
inline std::string RaceRunKey(std::string_view r) { return "race_" + std::string(r) + "_session_run"; }
inline std::string RaceRunKey(int r) { return RaceRunKey(std::to_string(r)); }

// The tables of the result sections "qualifying_result_" + what, "race_" + r +
// "_result_" + what and "gp_result_" + what; each is keyed by driver number.
inline constexpr std::string_view kResultPilots = "pilots";
inline constexpr std::string_view kResultTime = "time";
inline constexpr std::string_view kResultGap = "gap";
inline constexpr std::string_view kResultLaps = "laps";
inline constexpr std::string_view kResultZone = "zone";
inline constexpr std::string_view kResultPenaltys = "penaltys";
inline constexpr std::string_view kResultSessions = "sessions";
inline constexpr std::string_view kResultMeans = "means";
inline constexpr std::string_view kResultBestTimes = "best_times";
inline constexpr std::string_view kResultBestSlots = "best_slots";

// The result sections, in the order they are written.
inline constexpr std::string_view kQualifyingResultSuffixes[] = {kResultPilots, kResultTime, kResultGap,
                                                                 kResultLaps,   kResultZone, kResultPenaltys};
inline constexpr std::string_view kStandingResultSuffixes[] = {kResultPilots, kResultLaps,      kResultPenaltys,
                                                               kResultZone,   kResultGap,       kResultSessions,
                                                               kResultMeans,  kResultBestTimes, kResultBestSlots};

inline std::string QualifyingResultSection(std::string_view what) { return "qualifying_result_" + std::string(what); }
inline std::string RaceResultSection(std::string_view r, std::string_view what)
{
    return "race_" + std::string(r) + "_result_" + std::string(what);
}
inline std::string GpResultSection(std::string_view what) { return "gp_result_" + std::string(what); }

} // namespace quen::gp
