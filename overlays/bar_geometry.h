// Geometry of the two lap-count bar charts shown over the race screen: one
// bar per active lane, in lane order, sized against a scale (the most laps
// the session allows). Kept free of the toolkit so it can be checked alone.
//
// Usage: LayoutBars() once when the chart is prepared (it depends only on the
// active lanes), then DrawnBar() for each active lane whenever the lap counts
// or the scale change.
#pragma once

#include <array>

namespace quen {

inline constexpr int kBarLanes = 8;

enum class BarChart { Vertical, Horizontal };

struct BarRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    friend bool operator==(const BarRect&, const BarRect&) = default;
};

using BarLayout = std::array<BarRect, kBarLanes>; // index 0 is lane 1

// The numbers a chart is drawn from: one lap count per lane 1..8 and the
// scale; a scale of 0 means there is none yet and every bar stays minimal.
struct BarValues {
    std::array<int, kBarLanes> laps{};
    int scale = 0;
    friend bool operator==(const BarValues&, const BarValues&) = default;
};

// Fixed frame of each chart, in pixels.
struct BarChartFrame {
    int left;
    int top;
    int width;
    int height;
    int margin;
    int minLength;  // length of a bar with no laps (or no scale)
    int fullLength; // length of a bar whose laps equal the scale
    int textPixels; // lap-count label size
};

const BarChartFrame& FrameOf(BarChart chart);

// Nearest integer; a value exactly halfway goes to the even neighbour.
int NearestEven(double value);

// Bars of the active lanes share the usable width (vertical) or height
// (horizontal) equally, separated by the margin; inactive lanes are hidden.
BarLayout LayoutBars(BarChart chart, const std::array<bool, kBarLanes>& active);

// The laid-out bar resized for a lap count: vertical bars grow upward from a
// common base line, horizontal bars grow to the right from the margin. A
// count above the scale gives a bar longer than the window, which clips it.
BarRect DrawnBar(BarChart chart, const BarRect& laidOut, int laps, int scale);

} // namespace quen
