#include "app/system_pc_clock.h"

#include "foundation/short_date.h"

#include <chrono>

namespace quen {

LocalTime SystemPcClock::Now() const
{
    CivilDateTime now = LocalNow();
    return {now.date.year, now.date.month, now.date.day, now.hour, now.minute, now.second};
}

std::uint32_t SystemPcClock::TickMs() const
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

// The machine's short date, as the usage report reads it back.
std::string SystemPcClock::ShortDate() const { return TodayText(); }

} // namespace quen
