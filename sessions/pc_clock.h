// The PC's own clock (time of day for the programmed end and dates of usage
// records, a millisecond tick), as a replaceable seam; the program hands the
// machine's clock (app/system_pc_clock.h).
// Session times never come from here: they come from the console.
#pragma once

#include <cstdint>
#include <string>

namespace quen {

struct LocalTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

class PcClock {
public:
    virtual ~PcClock() = default;
    virtual LocalTime Now() const = 0;
    // Milliseconds since some fixed moment, 32 bits.
    virtual std::uint32_t TickMs() const = 0;
    // Today's date as the usage records write it (the machine's short date).
    virtual std::string ShortDate() const = 0;
};

} // namespace quen
