/*
 * Turns active lanes and lap counts into pixel rectangles relative to the chart's window, keeping
 * no state between calls. LayoutBars fixes each bar's slot and its size across the chart; DrawnBar
 * then replaces only the length, so it needs a rectangle laid out for the same chart.
 */
#include "overlays/bar_geometry.h"

#include <algorithm>
#include <cmath>

namespace quen {
namespace {

constexpr BarChartFrame kVertical{655, 81, 361, 640, 8, 40, 624, 27};
constexpr BarChartFrame kHorizontal{655, 408, 361, 313, 8, 36, 345, 24};

// Far beyond any window, yet small enough that the pixel arithmetic cannot
// overflow whatever lap count or scale arrives.
constexpr double kLongestBar = 1'000'000.0;

} // namespace

const BarChartFrame& FrameOf(BarChart chart) { return chart == BarChart::Vertical ? kVertical : kHorizontal; }

int NearestEven(double value)
{
    double below = std::floor(value);
    double fraction = value - below;
    // 2.5 stays 2 and 3.5 becomes 4; floor keeps the fraction non-negative, so -2.5 gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        below += 1.0;
    return static_cast<int>(below);
}

BarLayout LayoutBars(BarChart chart, const std::array<bool, kBarLanes>& active)
{
    BarLayout bars{};
    int n = static_cast<int>(std::count(active.begin(), active.end(), true));
    // Without active lanes the division by n below would be by zero.
    if (n == 0)
        return bars;
    const BarChartFrame& f = FrameOf(chart);
    // Four vertical bars need five margins and share 361 - 5 * 8 = 321 pixels: 80 each at offsets
    // 8, 96, 184 and 272, the odd pixel staying at the right.
    int across = (chart == BarChart::Vertical ? f.width : f.height) - (n + 1) * f.margin;
    int size = across / n;
    int k = 0;
    for (int i = 0; i < kBarLanes; ++i) {
        if (!active[i])
            continue;
        BarRect& bar = bars[i];
        bar.visible = true;
        int offset = f.margin + k * (size + f.margin);
        if (chart == BarChart::Vertical)
            bar = {offset, f.margin, size, f.minLength, true};
        else
            bar = {f.margin, offset, size, size, true};
        ++k;
    }
    return bars;
}

BarRect DrawnBar(BarChart chart, const BarRect& laidOut, int laps, int scale)
{
    const BarChartFrame& f = FrameOf(chart);
    int length = f.minLength;
    if (scale != 0) {
        // Five laps at scale 10 add 0.5 * (624 - 40) = 292 to a vertical bar: 332 long, its top at
        // 632 - 332 = 300.
        double grown = static_cast<double>(laps) / scale * (f.fullLength - f.minLength);
        length += NearestEven(std::clamp(grown, -kLongestBar, kLongestBar));
    }
    BarRect bar = laidOut;
    if (chart == BarChart::Vertical) {
        bar.height = length;
        bar.top = f.fullLength + f.margin - length;
    } else {
        bar.width = length;
    }
    return bar;
}

} // namespace quen
