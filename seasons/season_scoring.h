// A season's standings from its championships. Each GP file is read with the
// GP file reader and ranked by the GP standings computation of the results
// (laps, zone); its places then earn the points of the season's table, with
// the bonuses for the best qualifying and the fastest lap of that GP. A
// driver is the same across GPs when the driver register's rule matches his
// names. Of each driver's results the best N count and the rest are dropped.
//
// Standings: more points first; then more wins, more second places and so
// on; then the better best lap of the season (none ranks behind any). Places
// count over every result, dropped ones included.
//
// A GP still running counts with what it has and is marked provisional; a
// GP file that is gone or refused is named and left out, never counted as
// nothing scored.
#pragma once

#include "foundation/ini_store.h"
#include "seasons/season.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quen::seasons {

enum class GpState {
    Finished,    // every race and the qualifying held to their end
    Provisional, // counted with what it has: a race or the qualifying not ended
    Missing,     // no such file in the program folder
    Refused,     // the GP file reader refused it (problem says why)
};

// One GP of the season as read from the folder.
struct SeasonGp {
    std::string file; // bare name
    GpState state = GpState::Missing;
    std::string problem;
    IniStore store; // the file, when read
};

// Missing or Refused (with the reader's reason) for a file that cannot be
// used; Finished or Provisional otherwise. A name that is not a bare file
// name of the folder is refused without being opened.
std::vector<SeasonGp> ReadSeasonGps(const std::filesystem::path& folder, const std::vector<std::string>& files);

// True when every race of [races] has held all its sessions and the
// qualifying, when it was prepared, all its runs; a GP without races is not.
bool GpFinished(const IniStore& gp);

// What one GP of the season shows: its name and state.
struct SeasonGpColumn {
    std::string file;
    std::string name; // [config] name; empty for a file not read
    GpState state = GpState::Missing;
    std::string problem;
    bool Counted() const { return state == GpState::Finished || state == GpState::Provisional; }
};

// One driver's result in one GP.
struct GpScore {
    std::size_t gp = 0;      // index in the season's GPs
    int place = 0;           // in that GP's standings; 0: there only by a bonus
    std::int64_t points = 0; // the place's points and the bonuses
    bool bestQualifying = false;
    bool fastestLap = false;
    bool counted = true; // false: dropped (beyond the best N)
};

struct SeasonRow {
    std::string key;                // the register's match key
    std::string name;               // the first spelling met, in season order
    std::int64_t points = 0;        // of the results counted
    std::int64_t droppedPoints = 0; // of the results dropped
    int resultsCounted = 0;
    int resultsDropped = 0;
    int wins = 0;
    std::vector<int> places;     // places[p - 1]: times he ended p-th
    std::int64_t best = 0;       // best lap of the season, time units; 0 = none
    std::vector<GpScore> scores; // in GP order

    // The score in GP gp, or null when he has none there.
    const GpScore* ScoreIn(std::size_t gp) const;
    // The best lap as the standings show it; a time beyond a lap's range (a
    // damaged file) shows as none.
    std::string BestText() const;
};

struct SeasonStandings {
    std::vector<SeasonGpColumn> gps; // every GP of the season, in order
    std::vector<SeasonRow> rows;     // leader first

    // A GP counted still runs.
    bool Provisional() const;
    // The GPs left out, named: "file: reason".
    std::vector<std::string> LeftOut() const;
};

SeasonStandings ScoreSeason(const SeasonRules& rules, const std::vector<SeasonGp>& gps);
// Reads the season's GP files from the folder and scores them.
SeasonStandings ScoreSeason(const Season& season, const std::filesystem::path& folder);

} // namespace quen::seasons
