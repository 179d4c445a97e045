/*
 * Takes a qualifying from its order to the held runs, with the GP file carrying the state from
 * step to step. PrepareQualifying turns the order into one section per run, and
 * RunQualifyingPasses needs the run count written there. It calls the hold callback for the runs
 * still due and then for the byes owed, and it reopens the file before each decision, so it
 * depends on the run flags having been saved there. CancelQualifying removes the order, the runs
 * and the results again.
 */
#include "gp/gp_qualifying.h"

#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"
#include "results/computation/results.h"

namespace quen::gp {
namespace {

IniStore Reopen(const std::filesystem::path& file)
{
    IniStore gp;
    OpenGp(file, gp);
    return gp;
}

void RecomputeQualifying(const std::filesystem::path& file)
{
    results::ComputeQualifyingResults(file);
    results::SaveQualifyingResults(file);
}

int RunCount(const IniStore& gp) { return static_cast<int>(WholeNumber(gp.Read(kConfig, kQualifyingCount, "0"))); }

// A run section without the key counts as still to hold.
bool ToHold(const IniStore& gp, int n) { return gp.Read(QualifyingSection(n), kRun, "0") == "0"; }

bool ByeOwed(const IniStore& gp, int n)
{
    const std::string section = QualifyingSection(n);
    return gp.Read(section, kRun, "0") == "1" && gp.Read(section, kByeOwed, "0") == "1" &&
           gp.Read(section, kByeRun, "0") == "0";
}

std::vector<int> RunsWhere(const IniStore& gp, int from, bool (*test)(const IniStore&, int))
{
    std::vector<int> runs;
    // Run sections are numbered from 1, so a lower start is raised to 1. Without a stored count
    // the loop does not run.
    for (int n = from < 1 ? 1 : from, count = RunCount(gp); n <= count; ++n)
        if (test(gp, n))
            runs.push_back(n);
    return runs;
}

} // namespace

std::vector<int> RunsToHold(const IniStore& gp, int from) { return RunsWhere(gp, from, ToHold); }
std::vector<int> ByesOwed(const IniStore& gp, int from) { return RunsWhere(gp, from, ByeOwed); }

bool QualifyingOrderValid(const IniStore& gp, const LaneTable& lanes)
{
    if (gp.Keys(kPilots).empty())
        return false;
    const auto slots = gp.SectionPairs(kQualifyingSlots);
    if (slots.empty())
        return false;
    for (const auto& [position, lane] : slots) {
        if (lane.empty() || lane == "0" || !IsWholeNumber(lane))
            return false;
        // Range first: 4294967297 must not become lane 1 on the way to int.
        const std::int64_t n = WholeNumber(lane);
        // Also turns down a text such as "00", which gets past the test for "0" above.
        if (n < 1 || n > LaneTable::kLanes || !lanes.LaneActive(static_cast<int>(n)))
            return false;
    }
    return true;
}

bool PrepareQualifying(const std::filesystem::path& file, std::string* error)
{
    IniStore gp;
    if (!OpenGp(file, gp, error))
        return false;
    // A started qualifying counts as prepared. Writing on would reset the results of runs already
    // held.
    if (QualifyingStarted(gp))
        return true;
    const auto order = gp.SectionPairs(kQualifyingOrder);
    const auto slots = gp.SectionPairs(kQualifyingSlots);
    gp.Write(kConfig, kQualifyingCount, std::to_string(order.size()));
    gp.Write(kConfig, kQualifyingRun, "1");
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string section = QualifyingSection(static_cast<int>(i + 1));
        const std::string& pilot = order[i].second;
        gp.Write(section, kRun, "0");
        // Lanes are matched by place, not by position key: the third order entry takes the third
        // lane entry, and an entry beyond the last lane gets an empty one.
        gp.Write(section, kRunSlot, i < slots.size() ? slots[i].second : std::string());
        gp.Write(section, kRunPilotNumber, pilot);
        gp.Write(section, kRunPilotName, gp.Read(kPilots, pilot));
        for (std::string_view key : {kRunLaps, kRunPenaltys, kRunBest, kRunZone, kByeOwed, kByeTime, kByeRun})
            gp.Write(section, key, "0");
    }
    return SaveGp(file, gp, error);
}

bool RunQualifyingPasses(const std::filesystem::path& file, const HoldQualifyingRun& hold)
{
    // Each run is read afresh: the engine writes the file between runs.
    const int count = RunCount(Reopen(file));
    for (int n = 1; n <= count; ++n) {
        // Runs held earlier are skipped, so a call after the operator left goes on with the runs
        // still due.
        if (!ToHold(Reopen(file), n))
            continue;
        // For run 3 this is {3, 4, 1, false}: upcoming runs are listed from 4, byes from 1. The
        // bye pass swaps the two starts.
        bool ended = hold({n, n + 1, 1, false});
        // Comes before the test of the result, so the saved results are also brought up to date
        // when the operator left.
        RecomputeQualifying(file);
        if (!ended)
            return false;
    }
    for (int n = 1; n <= count; ++n) {
        if (!ByeOwed(Reopen(file), n))
            continue;
        bool ended = hold({n, 1, n + 1, true});
        RecomputeQualifying(file);
        if (!ended)
            return false;
    }
    return true;
}

bool CancelQualifying(const std::filesystem::path& file, std::string* error)
{
    IniStore gp;
    if (!OpenGp(file, gp, error))
        return false;
    // Must be read before its key is erased, as it tells how many run sections to remove.
    const int count = RunCount(gp);
    gp.EraseKey(kConfig, kQualifyingCount);
    gp.EraseKey(kConfig, kQualifyingRun);
    gp.EraseSection(kQualifyingOrder);
    gp.EraseSection(kQualifyingSlots);
    for (int n = 1; n <= count; ++n)
        gp.EraseSection(QualifyingSection(n));
    for (auto what : kQualifyingResultSuffixes)
        gp.EraseSection(QualifyingResultSection(what));
    return SaveGp(file, gp, error);
}

} // namespace quen::gp
