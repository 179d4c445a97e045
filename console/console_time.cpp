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
    const std::uint32_t raw = ReplyTimestamp(reply);
    // A serial read that stopped after the first byte or two leaves the time
    // bytes zero. Taken as a time after one near the top of the range, that
    // zero would be a wrap and push every later time 2^32 units ahead. A true
    // wrap shows in the next reply, which is still compared with the last time.
    if (raw == 0 && seen_ && lastRaw_ >= 3 * kQuarter)
        return last_;
    return ExtendRaw(raw);
}

bool ConsoleTimeline::StepsBack(std::uint32_t raw) const
{
    return seen_ && raw < lastRaw_ && !(lastRaw_ >= 3 * kQuarter && raw < kQuarter);
}

void ConsoleTimeline::ContinueAt(std::uint32_t raw, std::int64_t at)
{
    seen_ = true;
    lastRaw_ = raw;
    epoch_ = at - raw;
    last_ = at;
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
