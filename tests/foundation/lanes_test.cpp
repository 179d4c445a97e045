/*
 * Builds lane tables from configurations held in memory and compares their answers with fixed
 * values: which lanes are active, which lane hands over to which, and how colours are named in the
 * chosen language. The fixture owns one Configuration and one LaneTable. A test fills the
 * configuration, lets WriteAllDefaults complete it, loads the table from it and only then asks.
 */
#include "foundation/configuration.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

class LanesFixture : public ::testing::Test {
protected:
    // The slots text goes under [slots] as key=value lines, and values given there survive
    // WriteAllDefaults. A second call replaces the whole configuration and loads the same table
    // again, so a test can switch language halfway.
    void Load(const std::string& language, const std::string& slots = {})
    {
        config.OpenInMemory("[parameters]\nlanguage=" + language + "\n[slots]\n" + slots);
        config.WriteAllDefaults();
        table.LoadColors(config);
        table.LoadLanes(config);
    }
    Configuration config;
    LaneTable table;
};

TEST_F(LanesFixture, Defaults)
{
    Load("language_us");
    EXPECT_EQ(table.FirstActiveLane(), 1);
    EXPECT_EQ(table.LaneBeforeFirst(), 2);
    EXPECT_EQ(table.ActiveLaneCount(), 8);
    EXPECT_EQ(table.LaneColorValue(4), 32495);
    EXPECT_EQ(table.LaneColorName(4), "orange");
    EXPECT_EQ(table.LaneOfKey('4'), 4);
    EXPECT_EQ(table.LaneOfKey('9'), 0);
    EXPECT_EQ(table.LaneKey(8), '8');
    EXPECT_EQ(table.LaneSensor(3), 3);
    EXPECT_EQ(table.LaneRelay(3), 3);
    EXPECT_FALSE(table.LaneActive(9));
    EXPECT_FALSE(table.LaneActive(0));
    // The rotation 1, 3, 5, 7, 8, 6, 4, 2 and back to 1.
    std::vector<int> order{1};
    // The size limit ends the walk even if the rotation never comes back to 1. The ninth entry is
    // the one that shows the circle closing.
    while (order.size() < 9)
        order.push_back(table.LaneNext(order.back()));
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 7, 8, 6, 4, 2, 1}));
}

TEST_F(LanesFixture, FirstLanesInactive)
{
    // "yes" does not switch a lane on, so lanes 1, 2 and 5 are off and 8 - 3 = 5 stay active.
    Load("language_pt", "active_1=0\nactive_2=0\nactive_5=yes\n");
    EXPECT_EQ(table.FirstActiveLane(), 3);
    EXPECT_EQ(table.LaneBeforeFirst(), 0); // only lane 1 hands over to lane 3, and it is off
    EXPECT_EQ(table.ActiveLaneCount(), 5);
    EXPECT_FALSE(table.LaneActive(5));
}

TEST_F(LanesFixture, NoActiveLaneIsRecomputedOnEveryCall)
{
    std::string all;
    for (int n = 1; n <= 8; ++n)
        all += "active_" + std::to_string(n) + "=0\n";
    Load("language_pt", all);
    EXPECT_EQ(table.FirstActiveLane(), 0);
    EXPECT_EQ(table.ActiveLaneCount(), 0);
    EXPECT_EQ(table.LaneBeforeFirst(), 0);
    // The same table is loaded again after lane 6 is switched on, so the zeros answered just
    // before must not stick.
    config.Store().Write("slots", "active_6", "1");
    table.LoadLanes(config);
    EXPECT_EQ(table.FirstActiveLane(), 6);
    EXPECT_EQ(table.ActiveLaneCount(), 1);
}

TEST_F(LanesFixture, ColourNamesFollowTheLanguage)
{
    Load("language_us");
    EXPECT_EQ(table.ColorIndexOfName("RED"), 1);
    EXPECT_EQ(table.ColorName(0), "none");
    EXPECT_EQ(table.ColorValue(0), -1);
    Load("language_pt");
    // Index 0 is the answer for a name the present language does not have. Case does not matter:
    // "VERMELHA" finds the colour shown as "vermelha".
    EXPECT_EQ(table.ColorIndexOfName("RED"), 0);
    EXPECT_EQ(table.ColorIndexOfName("VERMELHA"), 1);
    EXPECT_EQ(table.LaneColorName(1), "vermelha");
}

TEST_F(LanesFixture, ColourNameRuleUsesTheTextAfterThePrefix)
{
    // A name rule needs the word_ prefix, with or without %LANG% before it. "turquoise" has none
    // and gives an empty name.
    config.OpenInMemory(
        "[parameters]\nlanguage=language_us\n[colors_names]\n1=word_red\n2=%LANG%word_green\n3=turquoise\n");
    config.WriteAllDefaults();
    table.LoadColors(config);
    EXPECT_EQ(table.ColorName(1), "red");
    EXPECT_EQ(table.ColorName(2), "green");
    EXPECT_EQ(table.ColorName(3), "");
}

TEST_F(LanesFixture, HandEditedOutOfRangeValuesDoNotBreakLookups)
{
    // Index 12 has no colour, so its value is -1 and its name is empty. A next lane that is no
    // number reads as 0, which is no lane.
    Load("language_us", "color_2=12\ncolor_3=abc\nnext_4=x\n");
    EXPECT_EQ(table.LaneColorValue(2), -1);
    EXPECT_EQ(table.LaneColorName(2), "");
    EXPECT_EQ(table.LaneColorValue(3), -1); // "abc" reads as index 0, no colour
    EXPECT_EQ(table.LaneNext(4), 0);
}

} // namespace
} // namespace quen
