#include "console/console_time.h"

#include "console/commands.h"

namespace quen {
namespace {

constexpr std::uint32_t kQuarter = 0x40000000u;
constexpr std::int64_t kWrap = std::int64_t{1} << 32;

bool AllZero(const ConsoleReply& reply)
{
    for (std::uint8_t b : reply)
        if (b != 0)
            return false;
    return true;
}

} // namespace

std::int64_t ConsoleTimeline::Extend(const ConsoleReply& reply)
{
    if (AllZero(reply))
        return last_;
    return ExtendRaw(ReplyTimestamp(reply));
}

std::int64_t ConsoleTimeline::ExtendRaw(std::uint32_t raw)
{
    if (seen_ && lastRaw_ >= 3 * kQuarter && raw < kQuarter)
        epoch_ += kWrap;
    seen_ = true;
    lastRaw_ = raw;
    last_ = epoch_ + raw;
    return last_;
}

} // namespace quen
