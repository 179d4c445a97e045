#include "console/console_time.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

ConsoleReply At(std::uint32_t t, std::uint8_t sensors = 0)
{
    return {sensors,
            0,
            static_cast<std::uint8_t>(t >> 24),
            static_cast<std::uint8_t>(t >> 16),
            static_cast<std::uint8_t>(t >> 8),
            static_cast<std::uint8_t>(t)};
}

TEST(ConsoleTimeline, KeepsCountingAcrossTheWrap)
{
    ConsoleTimeline line;
    EXPECT_EQ(line.Extend(At(0xFFFFFF00u)), 0xFFFFFF00ll);
    EXPECT_EQ(line.Extend(At(0x00000100u)), 0x100000100ll);
    EXPECT_EQ(line.Extend(At(0x00000200u)), 0x100000200ll);
    // A second wrap, three days on.
    EXPECT_EQ(line.Extend(At(0xC0000000u)), 0x1C0000000ll);
    EXPECT_EQ(line.Extend(At(0x3FFFFFFFu)), 0x23FFFFFFFll);
}

TEST(ConsoleTimeline, OnlyATopToBottomQuarterStepIsAWrap)
{
    struct Case {
        std::uint32_t before, after;
        bool wraps;
    };
    const Case cases[] = {
        {0xC0000000u, 0x3FFFFFFFu, true},
        {0xBFFFFFFFu, 0x00000000u + 1, false}, // from below the top quarter: the console restarted
        {0xC0000000u, 0x40000000u, false},     // to above the bottom quarter
        {0x00001000u, 0x00000800u, false},     // a small step back
    };
    for (const Case& c : cases) {
        ConsoleTimeline line;
        line.ExtendRaw(c.before);
        std::int64_t expected = (c.wraps ? (std::int64_t{1} << 32) : 0) + c.after;
        EXPECT_EQ(line.ExtendRaw(c.after), expected) << std::hex << c.before << " -> " << c.after;
    }
}

TEST(ConsoleTimeline, ASilentConsoleKeepsTheLastTime)
{
    ConsoleTimeline line;
    EXPECT_EQ(line.Extend(ConsoleReply{}), 0);
    line.Extend(At(0xFFFFF000u));
    EXPECT_EQ(line.Extend(ConsoleReply{}), 0xFFFFF000ll) << "six zero bytes are no time and no wrap";
    EXPECT_EQ(line.Last(), 0xFFFFF000ll);
    EXPECT_EQ(line.Extend(At(0x10u)), 0x100000010ll);
    // A real time of 0 with a sensor bit set is a time, not silence.
    ConsoleTimeline other;
    other.Extend(At(500));
    EXPECT_EQ(other.Extend(At(0, 0x80)), 0);
}

TEST(ConsoleTimeline, AReplyCutBeforeItsTimeIsNoWrap)
{
    // A pass came in the first byte, the time bytes did not: late in the
    // range that must not shift the rest of the session 2^32 units on.
    ConsoleTimeline line;
    line.Extend(At(0xC0000100u));
    EXPECT_EQ(line.Extend(At(0, 0x80)), 0xC0000100ll);
    EXPECT_EQ(line.Extend(At(0xC0000200u)), 0xC0000200ll);

    // At the wrap itself the next reply still counts as the wrap.
    line.Extend(At(0xFFFFFFF0u));
    EXPECT_EQ(line.Extend(At(0, 0x20)), 0xFFFFFFF0ll);
    EXPECT_EQ(line.Extend(At(0x10u)), 0x100000010ll);
}

} // namespace
} // namespace quen
