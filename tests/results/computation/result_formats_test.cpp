/*
 * Pins the texts that the result tables store and sort by: means and ratios with a given decimal
 * separator, fixed-width numbers, and the comparison used as sort order. Since rows are ranked by
 * comparing texts, a padded field must order like the number behind it, below zero as well.
 */
#include "results/computation/result_formats.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

namespace quen::results {
namespace {

TEST(ResultFormats, MeanRoundsHalfAwayFromZeroWithOneDecimal)
{
    // 3/40 = 0.075 rounds up to 0.1, while -1/40 = -0.025 rounds to zero and drops its minus sign.
    // No sessions gives 0.0 instead of a division by zero.
    struct Case {
        std::int64_t laps, sessions;
        const char* text;
    } cases[] = {
        {85, 2, "42.5"},
        {1, 3, "0.3"},
        {123, 1, "123.0"},
        {1, 8, "0.1"} /* 0.125 */,
        {1, 16, "0.1"} /* 0.0625 */,
        {5, 16, "0.3"} /* 0.3125 */,
        {3, 40, "0.1"} /* 0.075 */,
        {-3, 2, "-1.5"},
        {-1, 40, "0.0"},
        {7, 0, "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMean(c.laps, c.sessions, '.'), c.text) << c.laps << "/" << c.sessions;
    EXPECT_EQ(FormatMean(85, 2, ','), "42,5");
    EXPECT_EQ(FormatRatio(425, 10, 2, '.'), "42.50");
}

TEST(ResultFormats, CLocaleSeparatorIsAPoint)
{
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(SystemDecimalSeparator(), '.');
    ::setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1); // not installed: the C locale's point
    EXPECT_EQ(SystemDecimalSeparator(), '.');
}

TEST(ResultFormats, FixedFieldsPadAndCutAndKeepNegativesBelow)
{
    EXPECT_EQ(FixedField(42, 6), "000042");
    // A number too long for its field loses its leading digits.
    EXPECT_EQ(FixedField(1234567, 6), "234567");
    EXPECT_EQ(FixedField(2147483647, 9), "147483647");
    EXPECT_EQ(ZoneText(5), "005");
    EXPECT_EQ(ZoneText(1234), "234");
    // A negative zone is shown as itself, and ordered below zero and in its own order.
    EXPECT_EQ(ZoneText(-5), "-05");
    // The minus sign uses one of the three places, leaving two digits.
    EXPECT_EQ(ZoneText(-123), "-23");
    EXPECT_EQ(ZoneField("005"), "005");
    EXPECT_TRUE(KeyLess(ZoneField("-03"), ZoneField("000")));
    // Compared as plain texts "-03" would come before "-05"; ZoneField has to turn that round.
    EXPECT_TRUE(KeyLess(ZoneField("-05"), ZoneField("-03")));
    // Negative laps (a large correction) stay behind zero and keep their order.
    EXPECT_TRUE(KeyLess(FixedField(-1, 6), FixedField(0, 6)));
    EXPECT_TRUE(KeyLess(FixedField(-5, 6), FixedField(-3, 6)));
}

TEST(ResultFormats, KeysCompareAsTextWithoutCase)
{
    // The texts first differ after the equals sign, where '1' is below '9'; the numbers 10 and 9
    // play no part.
    EXPECT_TRUE(KeyLess("000100=10", "000100=9"));
    EXPECT_TRUE(KeyLess("abc", "ABD"));
    EXPECT_FALSE(KeyLess("ABC", "abc"));
    EXPECT_TRUE(KeyLess("ab", "abc"));
}

} // namespace
} // namespace quen::results

namespace quen::results {
namespace {

TEST(ResultFormatsLimits, ExtremeValuesGiveTextsNotAnAbort)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(FormatRatio(kMax, 1, 1, '.'), "9223372036854775807.0");
    EXPECT_EQ(FormatRatio(kMin, 1, 1, '.'), "-9223372036854775808.0");
    // The quotient is just short of -1 and rounds to it. kMin has no positive counterpart in 64
    // bits, so a plain negation would overflow.
    EXPECT_EQ(FormatRatio(kMax, kMin, 1, ','), "-1,0");
    EXPECT_EQ(FormatMean(kMax, 2, '.'), "4611686018427387903.5");
    EXPECT_EQ(FixedField(kMin, 6), "-00000");
    EXPECT_EQ(FixedField(kMax, 6), "775807");
}

} // namespace
} // namespace quen::results
