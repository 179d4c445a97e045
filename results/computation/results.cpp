/*
 * Builds the qualifying, race and GP classifications from the sessions of a GP file, changes them
 * during live running and writes them back as result sections. Functions that take a store and
 * tables do the work; those that take a path, or no tables, apply them to the shared Results().
 * The order of the rows is the ranking itself, made by sorting on text keys, and gaps are measured
 * from the first row, so they are set after each sort. Saving writes whatever the tables hold, so
 * a compute or update has to come first.
 */
#include "results/computation/results.h"

#include "foundation/formats.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"
#include "results/computation/result_formats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace quen::results {
namespace {

using gp::WholeNumber;

// The error_code form does not throw on a file system error; such a path simply counts as no file.
bool Exists(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// The reason for a failure is dropped. The Compute wrappers then leave the shared tables as they
// were.
bool Open(const std::filesystem::path& file, IniStore& store)
{
    return Exists(file) && gp::OpenGp(file, store, nullptr);
}

// Sorts rows by their key texts: ascending, or descending when 'descending'.
template<typename Row, typename MakeKey>
void SortByKey(std::vector<Row>& rows, MakeKey makeKey, bool descending)
{
    // Each key is built once per row, not in every comparison, and travels with its row through
    // the sort.
    std::vector<std::pair<std::string, Row>> keyed;
    keyed.reserve(rows.size());
    // The driver number at the end settles ties, as text: "10" comes before "9" ascending and
    // after it descending. std::move is a cast here, so the key is complete before the row is
    // moved into the pair.
    for (auto& row : rows)
        keyed.emplace_back(makeKey(row) + "=" + row.pilot, std::move(row));
    // Descending swaps the arguments instead of reversing the result, so rows with equal keys keep
    // their order either way.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        return descending ? KeyLess(b.first, a.first) : KeyLess(a.first, b.first);
    });
    rows.clear();
    for (auto& [key, row] : keyed)
        rows.push_back(std::move(row));
}

void OrderQualifying(std::vector<QualifyingRow>& rows)
{
    // Smallest best first. Nine digits hold bests up to 999999999 units.
    SortByKey(
        rows, [](const QualifyingRow& r) { return FixedField(r.best, 9); }, false);
    // Needs the sorted order, as front() must be the leader. With no rows the body does not run,
    // so front() is not called on an empty list.
    for (auto& row : rows)
        row.gap = SaturatingSub(row.best, rows.front().best);
}

// The race and GP order: laps, then zone, most first; then the gaps.
void OrderStandings(std::vector<StandingRow>& rows)
{
    // 42 laps in zone 7 give "000042007". The fixed widths make the laps decide before the zone;
    // on equal laps the higher zone leads.
    SortByKey(
        rows, [](const StandingRow& r) { return FixedField(r.laps, 6) + ZoneField(r.zone); }, true);
    for (auto& row : rows)
        row.gap = SaturatingSub(rows.front().laps, row.laps);
}

// The run flag and the lane values of one session, read in one walk over its entries
// (the first of two equal keys counts, as for any lookup).
struct LaneValues {
    // Null means that the session has no such key. The pointers refer to strings handed over by
    // the store, so they must not be used after the store is changed or gone.
    const std::string* pilot = nullptr;
    const std::string* name = nullptr;
    const std::string* laps = nullptr;
    const std::string* best = nullptr;
    const std::string* penaltys = nullptr;
};

// Lane numbers index the array directly; entry 0 stays unused.
struct SessionValues {
    const std::string* run = nullptr;
    std::array<LaneValues, 9> lanes{}; // index = lane
};

SessionValues ReadSession(const IniStore& gp, std::string_view section)
{
    SessionValues session;
    auto& lanes = session.lanes;
    gp.ForEachPair(section, [&](const std::string& key, const std::string& value) {
        if (!session.run && EqualsNoCase(key, gp::kRun))
            session.run = &value;
        // A number of 0 marks a key that belongs to no lane. Any other number goes straight into
        // the nine-entry array, so it has to lie within 1 to 8.
        const auto [number, suffix] = gp::SplitSlotKey(key);
        if (number == 0)
            return;
        LaneValues& lane = lanes[static_cast<std::size_t>(number)];
        // Picks the pointer that this key should fill, or null for a suffix that is not used here.
        // The address is taken so that one test below serves all five fields.
        const std::string** field = EqualsNoCase(suffix, gp::kPilotNumber) ? &lane.pilot
                                    : EqualsNoCase(suffix, gp::kPilotName) ? &lane.name
                                    : EqualsNoCase(suffix, gp::kLaps)      ? &lane.laps
                                    : EqualsNoCase(suffix, gp::kBest)      ? &lane.best
                                    : EqualsNoCase(suffix, gp::kPenaltys)  ? &lane.penaltys
                                                                           : nullptr;
        if (field && !*field)
            *field = &value;
    });
    return session;
}

// Sums the run sessions of one race into rows (first met first).
class StandingsBuilder {
public:
    // Holds a reference, so the store must outlive the builder.
    explicit StandingsBuilder(const IniStore& gp) : gp_(gp) {}

    // May be called for several races: the rows keep adding up over the calls, which is how the GP
    // standings are made from the same code as a single race.
    void AddRace(std::string_view race)
    {
        const std::string zones = gp::RaceSection(race, gp::kZones);
        const std::int64_t count = WholeNumber(gp_.Read(gp::kConfig, gp::RaceCountKey(race), "0"));
        for (std::int64_t s = 1; s <= count; ++s) {
            const std::string session = gp::RaceSessionSection(race, static_cast<int>(s));
            // One walk collects all lanes, where separate lookups would search the section for
            // each lane and field.
            const SessionValues values = ReadSession(gp_, session);
            // A session counts when its run value is exactly "1"; a missing value or other text
            // leaves it out.
            if (!values.run || *values.run != "1")
                continue;
            const auto& lanes = values.lanes;
            for (int lane = 1; lane <= 8; ++lane) {
                const LaneValues& v = lanes[lane];
                if (!v.pilot || v.pilot->empty())
                    continue;
                // Missing values count as 0 or an empty name. The zone comes from the zones
                // section of the race, by driver number, and not from the session.
                Add(*v.pilot, v.name ? *v.name : std::string(), v.laps ? WholeNumber(*v.laps) : 0,
                    v.best ? WholeNumber(*v.best) : 0, v.penaltys ? WholeNumber(*v.penaltys) : 0,
                    WholeNumber(gp_.Read(zones, *v.pilot, "0")), lane);
            }
        }
    }

    // Handed out by reference so that the caller can move the rows away; the builder's index no
    // longer fits them after that.
    std::vector<StandingRow>& Rows() { return rows_; }

private:
    void Add(const std::string& pilot, std::string name, std::int64_t laps, std::int64_t best, std::int64_t penalties,
             std::int64_t zone, int lane)
    {
        // rows_.size() is the index the new row is about to get. An index is stored because a
        // pointer into rows_ would break when the vector grows.
        auto [it, added] = byPilot_.try_emplace(pilot, rows_.size());
        if (added) {
            StandingRow row;
            row.pilot = pilot;
            row.name = std::move(name);
            row.laps = laps;
            row.penalties = penalties;
            row.zone = ZoneText(zone);
            row.sessions = 1;
            row.best = best;
            // A best of 0 means no timed lap, so it has no lane either.
            row.bestLane = best == 0 ? 0 : lane;
            rows_.push_back(std::move(row));
            return;
        }
        StandingRow& row = rows_[it->second];
        row.laps = SaturatingAdd(row.laps, laps);
        row.penalties = SaturatingAdd(row.penalties, penalties);
        row.sessions += 1;
        // The latest session read wins, so in the GP standings the zone is the one from the
        // driver's last race, while the name stays that of the first appearance.
        row.zone = ZoneText(zone);
        // 0 stands for no time and must not win as the smallest. Bests of 0, 105000 and 98000 in
        // turn leave 98000 with its lane; an equal best keeps the earlier lane.
        if (best > 0 && (row.best == 0 || best < row.best)) {
            row.best = best;
            row.bestLane = lane;
        }
    }

    const IniStore& gp_;
    std::vector<StandingRow> rows_;
    std::unordered_map<std::string, std::size_t> byPilot_;
};

// Laps must be final before this call, as order, gaps and means all come from them. The arrival is
// reset because the file gives none; in a later live update such a row ranks ahead of one with
// equal laps and zone and a positive elapsed time.
void FinishStandings(std::vector<StandingRow>& rows)
{
    OrderStandings(rows);
    const char separator = SystemDecimalSeparator();
    for (auto& row : rows) {
        row.mean = FormatMean(row.laps, row.sessions, separator);
        row.arrival = kNoArrival;
    }
}

// sectionOf turns a result name into a section name, which lets the race and the GP share this
// writer.
void SaveStandings(const std::vector<StandingRow>& rows, IniStore& gp,
                   const std::function<std::string(std::string_view)>& sectionOf)
{
    // Erased first, so a driver who has left the standings keeps no key from an earlier save.
    for (auto what : gp::kStandingResultSuffixes)
        gp.EraseSection(sectionOf(what));
    const std::string pilots = sectionOf(gp::kResultPilots), laps = sectionOf(gp::kResultLaps),
                      penaltys = sectionOf(gp::kResultPenaltys), zone = sectionOf(gp::kResultZone),
                      gap = sectionOf(gp::kResultGap), sessions = sectionOf(gp::kResultSessions),
                      means = sectionOf(gp::kResultMeans), bestTimes = sectionOf(gp::kResultBestTimes),
                      bestSlots = sectionOf(gp::kResultBestSlots);
    // Written in ranking order, with the driver number as the key in each section.
    for (const auto& row : rows) {
        gp.Write(pilots, row.pilot, row.name);
        gp.Write(laps, row.pilot, std::to_string(row.laps));
        gp.Write(penaltys, row.pilot, std::to_string(row.penalties));
        gp.Write(zone, row.pilot, row.zone);
        gp.Write(gap, row.pilot, std::to_string(row.gap));
        gp.Write(sessions, row.pilot, std::to_string(row.sessions));
        gp.Write(means, row.pilot, row.mean);
        gp.Write(bestTimes, row.pilot, std::to_string(row.best));
        gp.Write(bestSlots, row.pilot, std::to_string(row.bestLane));
    }
}

template<typename Change>
bool ChangeFile(const std::filesystem::path& file, std::string* error, Change change)
{
    // No file is not an error: there is nothing to update, and none is created.
    if (!Exists(file))
        return true;
    // The file is loaded afresh, changed and saved whole, so sections the change does not touch
    // are carried over from what is on disk.
    IniStore store;
    if (!gp::OpenGp(file, store, error))
        return false;
    change(store);
    return store.Save(file, error);
}

} // namespace

ResultTables& Results()
{
    // Created on the first call and then the same object for the whole program run.
    static ResultTables tables;
    return tables;
}

// ---- qualifying ----

void ComputeQualifyingFrom(const IniStore& gp, ResultTables& tables)
{
    auto& rows = tables.qualifying;
    rows.clear();
    std::unordered_map<std::string, std::size_t> byPilot;
    const std::int64_t count = WholeNumber(gp.Read(gp::kConfig, gp::kQualifyingCount, "0"));
    for (std::int64_t n = 1; n <= count; ++n) {
        const std::string section = gp::QualifyingSection(static_cast<int>(n));
        const std::string bestText = gp.Read(section, gp::kRunBest, "0");
        // "0" is both a stored zero and the fallback for a missing key, so one test leaves out
        // runs without a time.
        if (bestText == "0")
            continue;
        QualifyingRow row;
        row.pilot = gp.Read(section, gp::kRunPilotNumber, "0");
        row.name = gp.Read(section, gp::kRunPilotName);
        row.best = WholeNumber(bestText);
        row.laps = WholeNumber(gp.Read(section, gp::kRunLaps, "0"));
        row.zone = WholeNumber(gp.Read(section, gp::kRunZone, "0"));
        row.penalties = WholeNumber(gp.Read(section, gp::kRunPenaltys, "0"));
        // A driver entered twice keeps his better run: one row, one key per section.
        auto [it, added] = byPilot.try_emplace(row.pilot, rows.size());
        // On equal bests the earlier run stays. A better run replaces the row in place, so the
        // indexes in byPilot hold until the sort, after which the map is not used.
        if (added)
            rows.push_back(std::move(row));
        else if (row.best < rows[it->second].best)
            rows[it->second] = std::move(row);
    }
    if (!rows.empty())
        OrderQualifying(rows);
}

void UpdateQualifyingBest(ResultTables& tables, std::string_view pilot, std::string_view name, std::int64_t best)
{
    auto& rows = tables.qualifying;
    auto it = std::find_if(rows.begin(), rows.end(), [&](const QualifyingRow& r) { return r.pilot == pilot; });
    if (it != rows.end()) {
        // Taken as given, without comparing it with the old best; choosing the better time is up
        // to the caller. Laps, zone and penalties of the row stay.
        it->best = best;
    } else {
        QualifyingRow row;
        row.pilot = std::string(pilot);
        row.name = std::string(name);
        row.best = best;
        rows.push_back(std::move(row));
    }
    // Sorted again on every call, since a new leader changes the gap of every row.
    OrderQualifying(rows);
}

void SaveQualifyingInto(const ResultTables& tables, IniStore& gp)
{
    // Clears the sections of the last save first, so drivers no longer classified do not linger.
    for (auto what : gp::kQualifyingResultSuffixes)
        gp.EraseSection(gp::QualifyingResultSection(what));
    const std::string pilots = gp::QualifyingResultSection(gp::kResultPilots),
                      time = gp::QualifyingResultSection(gp::kResultTime),
                      gap = gp::QualifyingResultSection(gp::kResultGap),
                      laps = gp::QualifyingResultSection(gp::kResultLaps),
                      zone = gp::QualifyingResultSection(gp::kResultZone),
                      penaltys = gp::QualifyingResultSection(gp::kResultPenaltys);
    for (const auto& row : tables.qualifying) {
        gp.Write(pilots, row.pilot, row.name);
        gp.Write(time, row.pilot, std::to_string(row.best));
        gp.Write(gap, row.pilot, std::to_string(row.gap));
        gp.Write(laps, row.pilot, std::to_string(row.laps));
        gp.Write(zone, row.pilot, std::to_string(row.zone));
        gp.Write(penaltys, row.pilot, std::to_string(row.penalties));
    }
}

void ComputeQualifyingResults(const std::filesystem::path& gpFile)
{
    IniStore store;
    if (Open(gpFile, store))
        ComputeQualifyingFrom(store, Results());
}

void UpdateQualifyingBest(std::string_view pilot, std::string_view name, std::int64_t best)
{
    UpdateQualifyingBest(Results(), pilot, name, best);
}

bool SaveQualifyingResults(const std::filesystem::path& gpFile, std::string* error)
{
    return ChangeFile(gpFile, error, [](IniStore& gp) { SaveQualifyingInto(Results(), gp); });
}

// ---- race ----

void ComputeRaceFrom(const IniStore& gp, std::string_view race, ResultTables& tables)
{
    StandingsBuilder builder(gp);
    builder.AddRace(race);
    // The rows are moved out and the old race table is replaced whole, live arrivals included.
    tables.race = std::move(builder.Rows());
    FinishStandings(tables.race);
}

void UpdateRaceLaps(ResultTables& tables, std::string_view pilot, std::string_view name, std::int64_t lapsToAdd,
                    std::int64_t elapsed)
{
    // Changes one driver's laps and arrival and then ranks again. Means and session counts are
    // left alone until the race is next computed from the file.
    auto& rows = tables.race;
    auto it = std::find_if(rows.begin(), rows.end(), [&](const StandingRow& r) { return r.pilot == pilot; });
    if (it != rows.end()) {
        it->laps = SaturatingAdd(it->laps, lapsToAdd);
        // Counted down from kNoArrival so that a shorter elapsed time gives a larger number, which
        // leads in the descending sort.
        it->arrival = SaturatingSub(kNoArrival, elapsed);
    } else {
        // A driver not yet in the table starts in zone "000" with no sessions and a mean of "0.0".
        StandingRow row;
        row.pilot = std::string(pilot);
        row.name = std::string(name);
        row.laps = lapsToAdd;
        row.arrival = SaturatingSub(kNoArrival, elapsed);
        rows.push_back(std::move(row));
    }
    // Laps, then zone, then arrival. With equal laps and zone, elapsed 1000 gives the arrival part
    // "147482647" and 2000 gives "147481647", so the earlier arrival leads.
    SortByKey(
        rows, [](const StandingRow& r) { return FixedField(r.laps, 6) + ZoneField(r.zone) + FixedField(r.arrival, 9); },
        true);
    for (auto& row : rows)
        row.gap = SaturatingSub(rows.front().laps, row.laps);
}

void SaveRaceInto(const ResultTables& tables, std::string_view race, IniStore& gp)
{
    SaveStandings(tables.race, gp, [race](std::string_view what) { return gp::RaceResultSection(race, what); });
}

void ComputeRaceResults(const std::filesystem::path& gpFile, std::string_view race)
{
    IniStore store;
    if (Open(gpFile, store))
        ComputeRaceFrom(store, race, Results());
}

void UpdateRaceLaps(std::string_view pilot, std::string_view name, std::int64_t lapsToAdd, std::int64_t elapsed)
{
    UpdateRaceLaps(Results(), pilot, name, lapsToAdd, elapsed);
}

bool SaveRaceResults(const std::filesystem::path& gpFile, std::string_view race, std::string* error)
{
    return ChangeFile(gpFile, error, [race](IniStore& gp) { SaveRaceInto(Results(), race, gp); });
}

// ---- GP ----

void ComputeGpFrom(const IniStore& gp, ResultTables& tables)
{
    StandingsBuilder builder(gp);
    // Races are added in the order of their section, which decides whose name comes first and
    // whose zone comes last.
    gp.ForEachPair(gp::kRaces, [&](const std::string& race, const std::string&) { builder.AddRace(race); });
    auto& rows = builder.Rows();
    // Corrections go in before FinishStandings, so they count in the order, gaps and means: 115
    // laps in 4 sessions with a correction of 3 give 118 and a mean of 29.5. One for a driver
    // without a row has no effect.
    for (auto& row : rows) {
        if (!gp.HasKey(gp::kCorrections, row.pilot))
            continue;
        const std::string correction = gp.Read(gp::kCorrections, row.pilot);
        if (!correction.empty())
            row.laps = SaturatingAdd(row.laps, WholeNumber(correction));
    }
    tables.gp = std::move(rows);
    FinishStandings(tables.gp);

    // The GP table is already sorted by laps, so this order is a plain copy of it.
    tables.gpLapsOrder.clear();
    for (const auto& row : tables.gp)
        tables.gpLapsOrder.push_back({row.pilot, std::to_string(row.laps)});

    // Ranked by the one-decimal mean as shown, greater driver-number text first on a tie.
    const char separator = SystemDecimalSeparator();
    struct Mean {
        std::string pilot;
        std::int64_t tenths;
    };
    std::vector<std::pair<std::string, Mean>> keyed;
    for (const auto& row : tables.gp) {
        // A mean of laps near 2^63 stays in range before it is rounded.
        const double scaled = std::clamp(TextToNumber(row.mean) * 10.0, -1e17, 1e17);
        // Back from the shown text to whole tenths: "29.5" gives 295. Means of 29.52 and 29.48
        // both read 29.5 and so tie.
        auto tenths = static_cast<std::int64_t>(std::llround(scaled));
        // 295 tenths become "00002950", followed by "=" and the driver number, which settles ties.
        keyed.push_back({FixedField(tenths * 10, 8) + "=" + row.pilot, {row.pilot, tenths}});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return KeyLess(b.first, a.first); });
    tables.gpMeanOrder.clear();
    for (const auto& [key, mean] : keyed)
        tables.gpMeanOrder.push_back({mean.pilot, FormatRatio(mean.tenths, 10, 1, separator)});
}

void SaveGpInto(const ResultTables& tables, IniStore& gp)
{
    // The laps order and mean order are not written here; ComputeGpFrom makes them again from the
    // sessions.
    SaveStandings(tables.gp, gp, [](std::string_view what) { return gp::GpResultSection(what); });
}

void ComputeGpResults(const std::filesystem::path& gpFile)
{
    IniStore store;
    if (Open(gpFile, store))
        ComputeGpFrom(store, Results());
}

bool SaveGpResults(const std::filesystem::path& gpFile, std::string* error)
{
    return ChangeFile(gpFile, error, [](IniStore& gp) { SaveGpInto(Results(), gp); });
}

} // namespace quen::results
