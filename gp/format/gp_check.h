// What a championship file may hold before any operation works on it. A count
// of runs or sessions drives loops, a lane picks a relay and a table row: a
// damaged or hostile file (a copy in the folder, import/gp.dat) with a count
// of 2^31 or a lane of 2^32 + 1 would make the program run for minutes or time
// the wrong lane. Such a file is refused whole, with the key named.
#pragma once

#include "foundation/ini_store.h"

#include <cstdint>
#include <string>

namespace quen::gp {

// Runs of a qualifying and sessions of one race: far above any club's night.
inline constexpr std::int64_t kMostSessions = 5000;
// Races of the race assistant, and starting slots of a race order.
inline constexpr std::int64_t kMostRaces = 5000;

// Empty when the store may be used; otherwise "[section] key = value: why".
std::string GpFileProblem(const IniStore& gp);

} // namespace quen::gp
