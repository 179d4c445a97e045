// Console timestamps are 32-bit and wrap after about 59.6 hours of console
// uptime. A ConsoleTimeline turns the replies of one session into 64-bit
// times that keep counting across a wrap.
#pragma once

#include "console/console_link.h"

#include <cstdint>

namespace quen {

class ConsoleTimeline {
public:
    // The time of a reply, 1/10000 s. A step from the top quarter of the 32-bit
    // range to the bottom quarter is a wrap. A reply of six zero bytes is a
    // silent console, not a time: the last time is returned unchanged. So is
    // it for a time of zero after one in the top quarter, the mark of a reply
    // cut short before its time bytes.
    std::int64_t Extend(const ConsoleReply& reply);
    std::int64_t ExtendRaw(std::uint32_t raw);
    // Whether a time goes back from the last one without being a wrap (the
    // console's clock started again).
    bool StepsBack(std::uint32_t raw) const;
    // Takes raw as the time `at`: later times count on from there.
    void ContinueAt(std::uint32_t raw, std::int64_t at);

    // The last time returned (0 before any reply).
    std::int64_t Last() const { return last_; }
    void Reset() { *this = ConsoleTimeline(); }

private:
    bool seen_ = false;
    std::uint32_t lastRaw_ = 0;
    std::int64_t epoch_ = 0; // multiples of 2^32 added so far
    std::int64_t last_ = 0;
};

} // namespace quen
