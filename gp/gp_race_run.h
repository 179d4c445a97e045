// Running a race of a championship: the order check, writing the timetable
// as the race's sessions, running the sessions still due, cancelling.
#pragma once

#include "foundation/ini_store.h"
#include "gp/gp_timetable.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quen::gp {

// At least one driver, at least one slot, every slot a whole number of 1 or more:
// an active lane or a waiting place (at most the number of order entries).
bool RaceOrderValid(const IniStore& gp, std::string_view race, const TrackLanes& lanes);

// The order's drivers with their names and starting slots (by place).
std::vector<TimetableDriver> RaceDrivers(const IniStore& gp, std::string_view race);

// Writes the counters and [race_{r}_1..S], one slot_{L}_ group per active lane.
void WriteTimetable(IniStore& gp, std::string_view race, const std::vector<TimetableSession>& sessions,
                    const TrackLanes& lanes);
// Builds and writes the timetable, only when the race has not started.
bool PrepareRace(const std::filesystem::path& file, std::string_view race, const TrackLanes& lanes,
                 std::string* error = nullptr);

// Holds the session race_{r}_session_run; true when it ended normally.
using HoldRaceSession = std::function<bool()>;
enum class RaceRunResult { AlreadyFinished, Completed, Left };
// Runs the sessions still due; the race results are computed and saved after
// each, whatever its outcome.
RaceRunResult RunRaceSessions(const std::filesystem::path& file, std::string_view race, const HoldRaceSession& hold);

// Removes the race with its counters, order, sessions, zones, carried data,
// results, and the GP standings.
bool CancelRace(const std::filesystem::path& file, std::string_view race, std::string* error = nullptr);

} // namespace quen::gp
