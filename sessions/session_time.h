// Session times: console clock counts of 1/10000 s, held in 64 bits (the
// console timeline extends the 32-bit timestamp across a wrap).
#pragma once

#include <cstdint>

namespace quen {

using SessionTime = std::int64_t;

inline constexpr SessionTime kTimeUnitsPerSecond = 10000;
inline constexpr SessionTime kTimeUnitsPerMs = 10;
// Passes closer than this to the lap start are sensor bounce.
inline constexpr SessionTime kBounceTime = 5000;

} // namespace quen
