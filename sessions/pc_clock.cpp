/*
 * Reads the machine's clocks for the PcClock interface: local calendar time, a millisecond tick,
 * and a day/month/year date built from the calendar time.
 */
#include "sessions/pc_clock.h"

#include "foundation/formats.h"

#include <chrono>
#include <ctime>

namespace quen {

LocalTime SystemPcClock::Now() const
{
    std::time_t t = std::time(nullptr);
    std::tm parts{};
    localtime_r(&t, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::uint32_t SystemPcClock::TickMs() const
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Keeps the low 32 bits, so the tick wraps to 0 about every 49.7 days.
    return static_cast<std::uint32_t>(ms.count());
}

std::string SystemPcClock::ShortDate() const
{
    LocalTime now = Now();
    return TwoDigits(now.day) + "/" + TwoDigits(now.month) + "/" + std::to_string(now.year);
}

} // namespace quen
