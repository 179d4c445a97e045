// Settings typed into config.ini near 2^63 end at a limit
// instead of wrapping: a wrapped lane would time the wrong lane, a wrapped
// time would end a session at once or never.
#include "sessions/session_settings.h"

#include <gtest/gtest.h>
#include <limits>

namespace quen {
namespace {

TEST(SessionSettings, ValuesBeyondTheirRangeStopAtTheLimit)
{
    const struct {
        const char* text;
        SessionTime seconds;
        SessionTime milliseconds;
        int whole;
    } cases[] = {
        {"30", 300000, 300, 30},
        {"-2", -20000, -20, -2},
        {"9223372036854775807", kMostSettingTime, kMostSettingTime, std::numeric_limits<int>::max()},
        {"-9223372036854775808", -kMostSettingTime, -kMostSettingTime, std::numeric_limits<int>::min()},
        {"4294967297", kMostSettingTime, kMostSettingTime, std::numeric_limits<int>::max()},
        {"214749", kMostSettingTime, 2147490, 214749},
        {"abc", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SecondsSetting(c.text), c.seconds);
        EXPECT_EQ(MillisecondsSetting(c.text), c.milliseconds);
        EXPECT_EQ(IntSetting(c.text), c.whole);
    }
    EXPECT_DOUBLE_EQ(FractionSetting("0,75"), 0.75);
    EXPECT_DOUBLE_EQ(FractionSetting("1e300"), kMostFraction);
    EXPECT_DOUBLE_EQ(FractionSetting("-1e300"), -kMostFraction);
}

} // namespace
} // namespace quen
