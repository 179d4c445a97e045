/*
 * Checks the arithmetic behind the bar charts without opening a window. LayoutBars places a bar
 * for each active lane, and DrawnBar lengthens one such rectangle for a lap count and a scale,
 * rounding as NearestEven does. The drawing tests pass a laid-out bar on to DrawnBar, so a mistake
 * in the layout also shows up there.
 */
#include "overlays/bar_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace quen {
namespace {

// Lanes count from 1 and the array from 0. The index is not checked, so callers must pass numbers
// from 1 to kBarLanes.
std::array<bool, kBarLanes> ActiveLanes(std::initializer_list<int> lanes)
{
    std::array<bool, kBarLanes> active{};
    for (int lane : lanes)
        active[static_cast<std::size_t>(lane - 1)] = true;
    return active;
}

const auto kAllLanes = ActiveLanes({1, 2, 3, 4, 5, 6, 7, 8});

TEST(BarGeometry, NearestGoesToTheEvenNeighbourOnHalves)
{
    struct Case {
        double value;
        int nearest;
    };
    // std::round would fail here, as it turns 0.5 into 1 and 2.5 into 3. The rows just beside 2.5
    // make sure that only exact halves get the even rule.
    for (Case c : std::vector<Case>{{0.5, 0},
                                    {1.5, 2},
                                    {2.5, 2},
                                    {3.5, 4},
                                    {2.4999, 2},
                                    {2.5001, 3},
                                    {-0.5, 0},
                                    {-1.5, -2},
                                    {-2.5, -2},
                                    {291.99, 292},
                                    {0.0, 0}})
        EXPECT_EQ(NearestEven(c.value), c.nearest) << c.value;
}

TEST(BarGeometry, VerticalLayoutSharesTheWidthAmongActiveLanesOnly)
{
    // The bars and the 8-pixel gaps between them fill 344 pixels. Four lanes get (344 - 3 * 8) / 4
    // = 80 each, so the lefts step by 88; eight lanes get 36 and step by 44.
    BarLayout bars = LayoutBars(BarChart::Vertical, ActiveLanes({1, 3, 5, 7}));
    const int lefts[] = {8, 0, 96, 0, 184, 0, 272, 0};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        bool active = i % 2 == 0;
        EXPECT_EQ(bars[i].visible, active) << "lane " << i + 1;
        if (active) {
            EXPECT_EQ(bars[i], (BarRect{lefts[i], 8, 80, 40, true})) << "lane " << i + 1;
        }
    }

    BarLayout eight = LayoutBars(BarChart::Vertical, kAllLanes);
    for (std::size_t k = 0; k < eight.size(); ++k)
        EXPECT_EQ(eight[k], (BarRect{8 + static_cast<int>(k) * 44, 8, 36, 40, true}));
}

TEST(BarGeometry, HorizontalLayoutStacksEqualBarsFromTheTop)
{
    BarLayout bars = LayoutBars(BarChart::Horizontal, kAllLanes);
    for (std::size_t k = 0; k < bars.size(); ++k)
        EXPECT_EQ(bars[k], (BarRect{8, 8 + static_cast<int>(k) * 38, 30, 30, true})); // 8, 46, ..., 274
    EXPECT_EQ(bars[7].top, 274);

    // The row follows the order among the active lanes, not the lane number, so lane 8 takes the
    // second row. Two bars share the 296 pixels of height: (296 - 8) / 2 = 144.
    BarLayout two = LayoutBars(BarChart::Horizontal, ActiveLanes({2, 8}));
    EXPECT_EQ(two[1], (BarRect{8, 8, 144, 144, true}));
    EXPECT_EQ(two[7], (BarRect{8, 160, 144, 144, true}));
}

TEST(BarGeometry, NoActiveLaneHidesEveryBar)
{
    for (BarChart chart : {BarChart::Vertical, BarChart::Horizontal})
        for (const BarRect& bar : LayoutBars(chart, {}))
            EXPECT_FALSE(bar.visible);
}

TEST(BarGeometry, VerticalBarsGrowUpFromACommonBaseLine)
{
    // Index 2 is lane 3, the second active lane, hence left 96 and width 80 below. The height is
    // 40 plus the rounded share of 584, and the foot stays at 632.
    BarRect laidOut = LayoutBars(BarChart::Vertical, ActiveLanes({1, 3, 5, 7}))[2];
    struct Case {
        int laps, scale, height;
    };
    for (Case c : std::vector<Case>{
             {50, 100, 332}, // 40 + 292
             {0, 100, 40},
             {100, 100, 624}, // full length: top at the margin
             {7, 0, 40},      // no scale yet: minimum whatever the laps
             {1, 8, 113},     // 73 exactly
             {1, 3, 235},     // 194.67 rounds up
             {200, 100, 1208} // beyond the scale: longer than the window, which clips it
         }) {
        BarRect bar = DrawnBar(BarChart::Vertical, laidOut, c.laps, c.scale);
        EXPECT_EQ(bar.height, c.height) << c.laps << "/" << c.scale;
        EXPECT_EQ(bar.top + bar.height, 632) << c.laps << "/" << c.scale;
        EXPECT_EQ(bar.left, 96);
        EXPECT_EQ(bar.width, 80);
    }
    EXPECT_EQ(DrawnBar(BarChart::Vertical, laidOut, 50, 100).top, 300);
}

TEST(BarGeometry, HalfwayPixelsRoundToEven)
{
    // 1/16 of 584 is 36.5 and 3/16 is 109.5: to 36 and 110.
    BarRect laidOut = LayoutBars(BarChart::Vertical, kAllLanes)[0];
    EXPECT_EQ(DrawnBar(BarChart::Vertical, laidOut, 1, 16).height, 40 + 36);
    EXPECT_EQ(DrawnBar(BarChart::Vertical, laidOut, 3, 16).height, 40 + 110);
    // 1/2 of 309 is 154.5: to 154.
    BarRect across = LayoutBars(BarChart::Horizontal, kAllLanes)[0];
    EXPECT_EQ(DrawnBar(BarChart::Horizontal, across, 1, 2).width, 36 + 154);
}

TEST(BarGeometry, HorizontalBarsGrowToTheRightAndKeepTheirRow)
{
    BarRect laidOut = LayoutBars(BarChart::Horizontal, kAllLanes)[5];
    struct Case {
        int laps, scale, width;
    };
    // The drawn width starts at 36, not at the laid-out 30, and grows by up to 309: 10 of 40 adds
    // 77.25, rounded to 77, which gives 113.
    for (Case c : std::vector<Case>{{0, 40, 36}, {40, 40, 345}, {10, 40, 113}, {3, 0, 36}}) {
        BarRect bar = DrawnBar(BarChart::Horizontal, laidOut, c.laps, c.scale);
        EXPECT_EQ(bar, (BarRect{8, 198, c.width, 30, true})) << c.laps << "/" << c.scale;
    }
}

TEST(BarGeometry, HugeCountsStayWithinPixelArithmetic)
{
    BarRect laidOut = LayoutBars(BarChart::Vertical, kAllLanes)[0];
    // Unlimited, this would be 584 times two thousand million pixels, far more than an int holds.
    // The exact limit is left open; the bar only has to exceed full length and keep its foot.
    BarRect bar = DrawnBar(BarChart::Vertical, laidOut, 2'000'000'000, 1);
    EXPECT_GT(bar.height, 624);
    EXPECT_EQ(bar.top + bar.height, 632);
}

} // namespace
} // namespace quen
