/*
 * Scores a season by ranking each GP file on its own and adding up the results per driver.
 * ReadSeasonGps opens the files and gives each a state; ScoreSeason then computes each counted
 * GP's tables, gives every driver one GpScore per GP, and adds bonuses to those scores. Only after
 * the last GP does DropResults total the points, and the sort follows because it compares those
 * totals. A GP's index in the list is its identity throughout, so GPs left out keep their place.
 */
#include "seasons/season_scoring.h"

#include "club/driver_key.h"
#include "foundation/formats.h"
#include "foundation/message_texts.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"
#include "results/computation/result_tables.h"
#include "results/computation/results.h"

#include <algorithm>
#include <limits>
#include <map>

namespace quen::seasons {

namespace fs = std::filesystem;

namespace {

// The name is joined to the program folder. A separator or ".." could lead out of it, and with
// std::filesystem an absolute right-hand path replaces the folder altogether.
bool BareFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// A run or session counter read as a number; text that is none counts as 0.
std::int64_t Counter(const IniStore& gp, std::string_view key)
{
    return gp::WholeNumber(gp.Read(gp::kConfig, key, "0"));
}

// The driver a GP's standings row stands for across the season.
std::string SeasonKey(const std::string& name, std::size_t gp, const std::string& pilot)
{
    // Drivers are matched across GPs by this key, not by their number. A nameless driver with
    // number 7 in the GP at index 2 gets "\x01" followed by "2#7", which no other GP can produce.
    std::string key = club::DriverKey(name);
    // A driver without a name meets nobody else: his number in that GP alone.
    if (key.empty())
        key = "\x01" + std::to_string(gp) + "#" + pilot;
    return key;
}

// Points decide first, then the number of first places, second places and so on, then the best
// lap. With places {2, 0, 1} against {2, 1}, first places are level and the second driver is ahead
// on second places. A shorter list counts as zeros, and a driver without a lap time comes after
// one who has one.
bool RanksAhead(const SeasonRow& a, const SeasonRow& b)
{
    if (a.points != b.points)
        return a.points > b.points;
    const std::size_t places = std::max(a.places.size(), b.places.size());
    for (std::size_t p = 0; p < places; ++p) {
        const int ta = p < a.places.size() ? a.places[p] : 0;
        const int tb = p < b.places.size() ? b.places[p] : 0;
        if (ta != tb)
            return ta > tb;
    }
    if (a.best != b.best) {
        if (a.best <= 0 || b.best <= 0)
            return a.best > 0;
        return a.best < b.best;
    }
    return a.key < b.key; // the same on every count: a fixed order, by name
}

// The best N results stand; on equal points the earlier GP's.
void DropResults(SeasonRow& row, std::int64_t counted)
{
    // Indexes are sorted instead of the scores, which stay in GP order. Scores of 25, 18, 25, 10
    // with two counted give the order 0, 2, 1, 3: 50 points stand and 28 are dropped.
    std::vector<std::size_t> order(row.scores.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&row](std::size_t a, std::size_t b) { return row.scores[a].points > row.scores[b].points; });
    for (std::size_t k = 0; k < order.size(); ++k)
        row.scores[order[k]].counted = counted <= 0 || static_cast<std::int64_t>(k) < counted;
    // This adds to the row's totals, so it must run once per row. Places, wins and best lap are
    // left alone and still include dropped results.
    for (const GpScore& s : row.scores) {
        if (s.counted) {
            row.points += s.points;
            ++row.resultsCounted;
        } else {
            row.droppedPoints += s.points;
            ++row.resultsDropped;
        }
    }
}

} // namespace

// Returns one entry per file in the given order, failures included, so indexes match the season's
// list. One bad file does not stop the others.
std::vector<SeasonGp> ReadSeasonGps(const fs::path& folder, const std::vector<std::string>& files)
{
    std::vector<SeasonGp> gps;
    gps.reserve(files.size());
    for (const std::string& file : files) {
        SeasonGp& gp = gps.emplace_back();
        gp.file = file;
        if (!BareFileName(file)) {
            gp.state = GpState::Refused;
            gp.problem = MessageText("frase_season_gp_name_refused");
            continue;
        }
        std::error_code ec;
        // With the error code given, a failed query does not throw; it returns false and the GP
        // counts as missing.
        if (!fs::is_regular_file(folder / file, ec)) {
            gp.state = GpState::Missing;
            gp.problem = MessageText("frase_file_not_found");
            continue;
        }
        std::string error;
        if (!gp::OpenGp(folder / file, gp.store, &error)) {
            gp.state = GpState::Refused;
            gp.problem = error;
            continue;
        }
        gp.state = GpFinished(gp.store) ? GpState::Finished : GpState::Provisional;
    }
    return gps;
}

// A session is over once its run counter has passed its count: with a count of 3, run 3 is still
// going and run 4 means finished. Qualifying that never started does not hold the GP back, but a
// GP without races, or with a race whose count is 0 or unreadable, is not finished.
bool GpFinished(const IniStore& gp)
{
    if (gp::QualifyingStarted(gp) && Counter(gp, gp::kQualifyingRun) <= Counter(gp, gp::kQualifyingCount))
        return false;
    const IniStore::Pairs races = gp.SectionPairs(gp::kRaces);
    if (races.empty())
        return false;
    for (const auto& [race, name] : races) {
        const std::int64_t count = Counter(gp, gp::RaceCountKey(race));
        if (count <= 0 || Counter(gp, gp::RaceRunKey(race)) <= count)
            return false;
    }
    return true;
}

// Null when the driver has no score in that GP.
const GpScore* SeasonRow::ScoreIn(std::size_t gp) const
{
    for (const GpScore& s : scores)
        if (s.gp == gp)
            return &s;
    return nullptr;
}

std::string SeasonRow::BestText() const
{
    // FormatLapTime takes 32 bits, so a value outside that range is shown as 0 instead of being
    // cut to some other time.
    const bool inRange = best >= 0 && best <= std::numeric_limits<std::int32_t>::max();
    return FormatLapTime(inRange ? static_cast<std::int32_t>(best) : 0);
}

bool SeasonStandings::Provisional() const
{
    return std::any_of(gps.begin(), gps.end(), [](const SeasonGpColumn& g) { return g.state == GpState::Provisional; });
}

std::vector<std::string> SeasonStandings::LeftOut() const
{
    std::vector<std::string> out;
    for (const SeasonGpColumn& g : gps)
        if (!g.Counted())
            out.push_back(g.file + ": " + g.problem);
    return out;
}

SeasonStandings ScoreSeason(const SeasonRules& rules, const std::vector<SeasonGp>& gps)
{
    SeasonStandings standings;
    std::map<std::string, std::size_t> rowOfKey;
    auto rowFor = [&](const std::string& key, const std::string& name) -> SeasonRow& {
        // The map holds row indexes, not pointers, because adding a row can move all of them.
        // emplace leaves a known key alone, so a driver keeps the row and the spelling of the name
        // he was first met with.
        auto [at, added] = rowOfKey.emplace(key, standings.rows.size());
        if (added) {
            SeasonRow& row = standings.rows.emplace_back();
            row.key = key;
            row.name = name;
        }
        return standings.rows[at->second];
    };

    for (std::size_t g = 0; g < gps.size(); ++g) {
        const SeasonGp& gp = gps[g];
        // Added before the test below, so standings.gps[g] always belongs to gps[g], even for a GP
        // left out.
        SeasonGpColumn& column = standings.gps.emplace_back();
        column.file = gp.file;
        column.state = gp.state;
        column.problem = gp.problem;
        if (!column.Counted())
            continue;
        column.name = gp.store.Read(gp::kConfig, gp::kName);

        // The championship's own standings, as its results page ranks them.
        results::ResultTables tables;
        results::ComputeGpFrom(gp.store, tables);
        results::ComputeQualifyingFrom(gp.store, tables);

        // A name met twice in one GP (two entries of one driver) scores once, at his better place.
        std::map<std::string, GpScore*> scoreOfKey;
        auto scoreFor = [&](const std::string& key, const std::string& name) -> GpScore& {
            auto known = scoreOfKey.find(key);
            if (known != scoreOfKey.end())
                return *known->second;
            SeasonRow& row = rowFor(key, name);
            GpScore& score = row.scores.emplace_back();
            score.gp = g;
            scoreOfKey.emplace(key, &score);
            return score;
        };
        // Pointers into the rows stay valid while no row is added: every
        // driver of this GP gets his row first.
        for (const results::StandingRow& r : tables.gp)
            rowFor(SeasonKey(r.name, g, r.pilot), r.name);
        for (const results::QualifyingRow& q : tables.qualifying)
            rowFor(SeasonKey(q.name, g, q.pilot), q.name);

        const results::StandingRow* fastest = nullptr;
        for (std::size_t k = 0; k < tables.gp.size(); ++k) {
            const results::StandingRow& r = tables.gp[k];
            const std::string key = SeasonKey(r.name, g, r.pilot);
            SeasonRow& row = rowFor(key, r.name);
            // Must be asked before scoreFor, which enters the key.
            const bool first = scoreOfKey.find(key) == scoreOfKey.end();
            GpScore& score = scoreFor(key, r.name);
            if (first) {
                // The place comes from the GP's table, not from a count of different drivers. If
                // one driver holds places 1 and 3, he scores place 1, nobody gets the points of
                // place 3, and the fourth entry still scores as fourth.
                const int place = static_cast<int>(k + 1);
                score.place = place;
                // A place beyond the table gives no points but remains a result that can be
                // counted or dropped.
                if (k < rules.points.size())
                    score.points += rules.points[k];
                if (row.places.size() < k + 1)
                    row.places.resize(k + 1, 0);
                ++row.places[k];
                if (place == 1)
                    ++row.wins;
            }
            // Laps of a driver's second entry count too. The comparison is strict, so on equal
            // times the fastest lap goes to the better placed entry.
            if (r.best > 0) {
                if (row.best <= 0 || r.best < row.best)
                    row.best = r.best;
                if (!fastest || r.best < fastest->best)
                    fastest = &r;
            }
        }
        if (fastest && rules.fastestLapBonus > 0) {
            GpScore& score = scoreFor(SeasonKey(fastest->name, g, fastest->pilot), fastest->name);
            score.fastestLap = true;
            // The bonus joins this GP's score, so it is dropped along with that result.
            score.points += rules.fastestLapBonus;
        }
        if (!tables.qualifying.empty() && rules.qualifyingBonus > 0) {
            const results::QualifyingRow& q = tables.qualifying.front();
            // This may be the driver's first score in the GP, if he qualified but is not in its
            // standings.
            GpScore& score = scoreFor(SeasonKey(q.name, g, q.pilot), q.name);
            score.bestQualifying = true;
            score.points += rules.qualifyingBonus;
        }
    }

    // Waits until all GPs are read, because which results stand depends on the whole season,
    // bonuses included.
    for (SeasonRow& row : standings.rows)
        DropResults(row, rules.resultsCounted);
    // Drivers met only in the qualifying of a GP without a bonus score nothing there.
    std::erase_if(standings.rows, [](const SeasonRow& row) { return row.scores.empty(); });
    // Erasing and sorting move the rows, so the indexes in rowOfKey no longer hold from here on.
    std::stable_sort(standings.rows.begin(), standings.rows.end(), RanksAhead);
    return standings;
}

// Reads the GP files anew on each call, so the standings follow their present contents.
SeasonStandings ScoreSeason(const Season& season, const fs::path& folder)
{
    return ScoreSeason(season.rules, ReadSeasonGps(folder, season.gpFiles));
}

} // namespace quen::seasons
