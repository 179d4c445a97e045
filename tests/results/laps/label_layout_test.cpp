// Best-lap labels: near their marks when there is room, never over one
// another or a mark, never outside the plot or the band above it.
#include "results/laps/label_layout.h"

#include <gtest/gtest.h>

#include <random>

namespace quen {
namespace {

// Left, top, right, bottom, with y growing downwards as on the page; the area is 548 wide and 328
// high.
const Box kArea{76, 16, 624, 344};
constexpr double kW = 66, kH = 20;

// A square of 14 by 14 centred on the point.
Box MarkAt(double x, double y) { return {x - 7, y - 7, x + 7, y + 7}; }

// Every label clear of every other and of every mark; inside the area, or
// in the band: above the picture, within the area's width.
void ExpectSound(const std::vector<LabelRequest>& requests, const std::vector<Box>& marks, const LabelLayout& layout,
                 const std::string& what)
{
    // The loop below uses one index for both lists, so unequal sizes have to stop the check here.
    ASSERT_EQ(layout.labels.size(), requests.size()) << what;
    // The band ends at y = 0, the top of the picture. With a height of 0 it is empty, and a label
    // claiming to be in it fails the check.
    const Box band{kArea.left, -layout.bandHeight, kArea.right, 0};
    for (std::size_t i = 0; i < layout.labels.size(); ++i) {
        const PlacedLabel& l = layout.labels[i];
        EXPECT_NEAR(l.box.right - l.box.left, requests[i].width, 1e-9) << what << " label " << i;
        EXPECT_TRUE(l.box.Inside(l.inBand ? band : kArea)) << what << " label " << i;
        // Comparing with the earlier labels only covers each pair once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(l.box.Overlaps(layout.labels[j].box)) << what << " labels " << j << " and " << i;
        for (const Box& m : marks)
            EXPECT_FALSE(l.box.Overlaps(m)) << what << " label " << i << " over a mark";
    }
}

TEST(PlaceLabels, CrowdedMarksStayApartInsideThePicture)
{
    // The expected band depends on the room around the marks, not on their number: eight on one
    // spot need it near the bottom but not halfway up the right edge. In the corners a mark
    // reaches past the area, 76 - 7 = 69, while its label still has to stay inside.
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> marks;
        bool bandNeeded;
    } cases[] = {
        {"a lone mark", {{300, 200}}, false},
        {"marks in the plot's corners", {{76, 16}, {624, 16}, {76, 344}, {624, 344}}, false},
        {"eight marks on one spot", std::vector<std::pair<double, double>>(8, {350, 340}), true},
        {"eight marks in a row along the bottom",
         {{300, 343}, {310, 343}, {320, 343}, {330, 343}, {340, 343}, {350, 343}, {360, 343}, {370, 343}},
         true},
        {"eight marks on one spot at the right edge", std::vector<std::pair<double, double>>(8, {624, 180}), false},
    };
    for (const Case& c : cases) {
        std::vector<LabelRequest> requests;
        std::vector<Box> marks;
        for (auto [x, y] : c.marks) {
            requests.push_back({x, y, kW, kH});
            marks.push_back(MarkAt(x, y));
        }
        const LabelLayout layout = PlaceLabels(requests, marks, kArea);
        ExpectSound(requests, marks, layout, c.what);
        EXPECT_EQ(layout.bandHeight > 0, c.bandNeeded) << c.what;
    }
}

TEST(PlaceLabels, ALoneLabelSitsJustAboveItsMark)
{
    const LabelLayout layout = PlaceLabels({{300, 200, kW, kH}}, {MarkAt(300, 200)}, kArea);
    const Box& b = layout.labels[0].box;
    EXPECT_FALSE(layout.labels[0].inBand);
    EXPECT_DOUBLE_EQ((b.left + b.right) / 2, 300);
    // The mark's top is at 200 - 7 = 193, so the label clears it but ends less than 13 above.
    EXPECT_LT(b.bottom, 193);
    EXPECT_GT(b.bottom, 180);
    EXPECT_EQ(layout.bandHeight, 0);
}

TEST(PlaceLabels, RandomChartsNeverOverlap)
{
    // The fixed seed gives the same charts on every run with the same library, so a chart number
    // in a failure can be found again.
    std::mt19937 random(25);
    std::uniform_real_distribution<double> x(kArea.left, kArea.right), y(kArea.top, kArea.bottom), width(40, 110);
    for (int chart = 0; chart < 300; ++chart) {
        std::vector<LabelRequest> requests;
        std::vector<Box> marks;
        // Marks in a narrow strip, as best laps of one race are.
        const double strip = y(random);
        for (int lane = 0; lane < 8; ++lane) {
            // A twentieth of the area's height, at most 16.4, spreads the marks below the strip;
            // the clamp keeps those of a low strip inside the area.
            const double my = std::clamp(strip + (y(random) - kArea.top) / 20, kArea.top, kArea.bottom);
            requests.push_back({x(random), my, width(random), kH});
            marks.push_back(MarkAt(requests.back().x, my));
        }
        ExpectSound(requests, marks, PlaceLabels(requests, marks, kArea), "chart " + std::to_string(chart));
        // Stops at the first bad chart, whose messages would otherwise be lost among those of the
        // following ones.
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(LabelWidth, GrowsWithTheTextAndTheSize)
{
    EXPECT_GT(LabelWidth("01:04.2345", 14), LabelWidth("04.2345", 14));
    EXPECT_GT(LabelWidth("04.2345", 16), LabelWidth("04.2345", 14));
    // At size 14 the bound is 58.8. A width judged too small would let drawn texts touch although
    // their boxes do not.
    EXPECT_GE(LabelWidth("04.2345", 14), 14 * 4.2) << "six bold digits and a point";
}

} // namespace
} // namespace quen
