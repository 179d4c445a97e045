// Where the best-lap labels of a lap chart go: each near its mark when there
// is room inside the plot clear of the other labels and of every mark, else
// in a band of rows above the picture, tied to its mark by a line. Pure
// geometry in the picture's units, y growing downwards.
#pragma once

#include <string_view>
#include <vector>

namespace quen {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Overlaps(const Box& other, double gap = 0) const
    {
        return left < other.right + gap && other.left < right + gap && top < other.bottom + gap &&
               other.top < bottom + gap;
    }
    bool Inside(const Box& area) const
    {
        return left >= area.left && right <= area.right && top >= area.top && bottom <= area.bottom;
    }
};

// A label of the given size for the mark at x, y.
struct LabelRequest {
    double x = 0, y = 0;
    double width = 0, height = 0;
};

struct PlacedLabel {
    Box box;
    bool inBand = false;
};

struct LabelLayout {
    std::vector<PlacedLabel> labels; // one per request, in request order
    // The band's rows stand above y = 0, within -bandHeight..0; 0 when no
    // label needed it.
    double bandHeight = 0;
};

// Labels in request order: near their marks inside area, else in the band
// (as wide as area). No two labels overlap, and none touches an obstacle
// (the marks) except by the line of a band label.
LabelLayout PlaceLabels(const std::vector<LabelRequest>& requests, const std::vector<Box>& obstacles, const Box& area);

// A generous width of a bold lap time in a sans-serif font of that size,
// so that the text stays inside the box drawn for it.
double LabelWidth(std::string_view text, int fontSize);

} // namespace quen
