// Qualifying of a championship: checking the order, preparing the runs,
// holding the runs still due and then the byes owed, and cancelling.
#pragma once

#include "foundation/ini_store.h"
#include "foundation/lanes.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen::gp {

// At least one driver, at least one lane entry, and every lane entry an
// active lane (not empty, not "0").
bool QualifyingOrderValid(const IniStore& gp, const LaneTable& lanes = Lanes());

// Writes the counters and [qualifying_1..n] from the order, only when
// qualifying has not started yet.
bool PrepareQualifying(const std::filesystem::path& file, std::string* error = nullptr);

// Runs n >= from whose `run` is still "0": the runs still to hold.
std::vector<int> RunsToHold(const IniStore& gp, int from = 1);
// Runs n >= from that owe a bye: held (`run` "1"), bye asked (`ask_by` "1"),
// bye not yet held (`run_by` "0").
std::vector<int> ByesOwed(const IniStore& gp, int from = 1);

// One run for the qualifying engine: the run n to hold, the first run from
// which it lists the upcoming runs, and the first from which it lists the byes.
struct QualifyingRun {
    int run = 0;
    int nextIndex = 0;
    int byeIndex = 0;
    bool bye = false;
};
// Holds one run; true when it ended normally, false when the operator left.
using HoldQualifyingRun = std::function<bool(const QualifyingRun&)>;

// The first pass over the runs not yet held, then (unless the operator left)
// the pass over the byes owed; the qualifying results are computed and saved
// after every run. Returns false when the operator left a run.
bool RunQualifyingPasses(const std::filesystem::path& file, const HoldQualifyingRun& hold);

// Removes the counters, the order, every run and the qualifying results.
bool CancelQualifying(const std::filesystem::path& file, std::string* error = nullptr);

} // namespace quen::gp
