// The three classifications of a championship held in memory: qualifying,
// one race, and the GP standings with its laps order and mean order.
// Rebuilt from the GP file by the Compute* functions, changed lap by lap by
// the live updates, written back as result sections by the Save* functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quen::results {

inline constexpr std::int32_t kNoArrival = 2147483647;

struct QualifyingRow {
    std::string pilot; // driver number text
    std::string name;
    std::int64_t best = 0; // time units (1/10000 s)
    std::int64_t gap = 0;  // best minus the leader's best
    std::int64_t laps = 0;
    std::int64_t zone = 0;
    std::int64_t penalties = 0;
};

struct StandingRow {
    std::string pilot; // driver number text
    std::string name;  // from the driver's first appearance
    std::int64_t laps = 0;
    std::int64_t penalties = 0;
    std::string zone = "000"; // three digits
    std::int64_t gap = 0;     // leader's laps minus laps
    std::int64_t sessions = 0;
    std::string mean = "0.0";          // laps per session, "##0.0" with the system separator
    std::int64_t best = 0;             // smallest positive session best, 0 = none
    int bestLane = 0;                  // lane of that best, 0 when best is 0
    std::int64_t arrival = kNoArrival; // live race only: kNoArrival - elapsed
};

struct OrderEntry {
    std::string pilot;
    std::string value; // laps (laps order) or mean as "#0.0" (mean order)
};

struct ResultTables {
    std::vector<QualifyingRow> qualifying;
    std::vector<StandingRow> race;
    std::vector<StandingRow> gp;
    std::vector<OrderEntry> gpLapsOrder;
    std::vector<OrderEntry> gpMeanOrder;
};

// The tables the program shares: the live screens, the results pages and the
// reports read them; the functions of results.h change them.
ResultTables& Results();

} // namespace quen::results
