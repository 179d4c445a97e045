#include "results/laps/label_layout.h"

#include <algorithm>
#include <cmath>

namespace quen {
namespace {

constexpr double kGap = 3;        // between a label and anything else
constexpr double kMarkClear = 10; // from a mark's centre to its label's edge

Box Centred(double x, double y, double w, double h) { return {x - w / 2, y - h / 2, x + w / 2, y + h / 2}; }

bool Free(const Box& b, const std::vector<Box>& taken, const std::vector<Box>& obstacles)
{
    return std::none_of(taken.begin(), taken.end(), [&](const Box& t) { return b.Overlaps(t, kGap); }) &&
           std::none_of(obstacles.begin(), obstacles.end(), [&](const Box& o) { return b.Overlaps(o, 1); });
}

} // namespace

LabelLayout PlaceLabels(const std::vector<LabelRequest>& requests, const std::vector<Box>& obstacles, const Box& area)
{
    LabelLayout layout;
    layout.labels.resize(requests.size());
    std::vector<Box> taken;
    std::vector<std::size_t> toBand;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const LabelRequest& r = requests[i];
        const double w = r.width, h = r.height;
        const double above = -(kMarkClear + h / 2), beside = kMarkClear + w / 2;
        // Nearest first: above, below, beside, the corners, then further up and down.
        std::vector<std::pair<double, double>> offsets{
            {0, above},      {0, -above},      {beside, 0},      {-beside, 0},
            {beside, above}, {-beside, above}, {beside, -above}, {-beside, -above},
        };
        for (int k = 1; k <= 3; ++k) {
            offsets.push_back({0, above - k * (h + kGap)});
            offsets.push_back({0, -above + k * (h + kGap)});
        }
        bool placed = false;
        for (const auto& [dx, dy] : offsets) {
            // A mark near an edge keeps its label inside, shifted along that edge.
            const double cx = std::clamp(r.x + dx, area.left + w / 2, area.right - w / 2);
            const double cy = dx == 0 ? r.y + dy : std::clamp(r.y + dy, area.top + h / 2, area.bottom - h / 2);
            const Box b = Centred(cx, cy, w, h);
            if (b.Inside(area) && Free(b, taken, obstacles)) {
                layout.labels[i] = {b, false};
                taken.push_back(b);
                placed = true;
                break;
            }
        }
        if (!placed)
            toBand.push_back(i);
    }
    if (toBand.empty())
        return layout;

    // The band: left to right by mark, as few rows as their widths need,
    // each label as near above its mark as its row allows.
    std::sort(toBand.begin(), toBand.end(),
              [&](std::size_t a, std::size_t b) { return requests[a].x < requests[b].x; });
    double rowHeight = 0;
    for (std::size_t i : toBand)
        rowHeight = std::max(rowHeight, requests[i].height);
    const double span = area.right - area.left;
    std::vector<std::vector<std::size_t>> rows(1);
    double used = 0;
    for (std::size_t i : toBand) {
        const double w = std::min(requests[i].width, span);
        if (!rows.back().empty() && used + kGap + w > span) {
            rows.emplace_back();
            used = 0;
        }
        used += (rows.back().empty() ? 0 : kGap) + w;
        rows.back().push_back(i);
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::vector<double> lefts;
        double end = area.left - kGap;
        for (std::size_t i : rows[row]) {
            const double w = std::min(requests[i].width, span);
            lefts.push_back(std::max(std::clamp(requests[i].x - w / 2, area.left, area.right - w), end + kGap));
            end = lefts.back() + w;
        }
        // Back from the right edge where the row ran past it.
        double limit = area.right;
        for (std::size_t k = rows[row].size(); k-- > 0;) {
            const double w = std::min(requests[rows[row][k]].width, span);
            lefts[k] = std::min(lefts[k], limit - w);
            limit = lefts[k] - kGap;
        }
        // Row 0 is the lowest, nearest the picture.
        const double bottom = -kGap - static_cast<double>(row) * (rowHeight + kGap);
        for (std::size_t k = 0; k < rows[row].size(); ++k) {
            const std::size_t i = rows[row][k];
            const double w = std::min(requests[i].width, span);
            layout.labels[i] = {{lefts[k], bottom - requests[i].height, lefts[k] + w, bottom}, true};
        }
    }
    layout.bandHeight = static_cast<double>(rows.size()) * (rowHeight + kGap) + kGap;
    return layout;
}

double LabelWidth(std::string_view text, int fontSize)
{
    // Bold digits are about 0.7 of the size wide, points and colons 0.4.
    double ems = 0;
    for (char c : text)
        ems += (c >= '0' && c <= '9') ? 0.72 : (c == '.' || c == ':' || c == ',') ? 0.42 : 0.8;
    return std::ceil(ems * fontSize);
}

} // namespace quen
