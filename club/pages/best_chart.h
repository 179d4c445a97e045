// A driver's personal-best progression as an inline SVG chart: each lap that
// bettered his best over every lane, in the order they fell, the time on
// the vertical axis (faster higher), a point per lap with its date and time
// as its tooltip. Texts come in UTF-8 and go out escaped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quen::club {

struct BestPoint {
    std::string when; // "YYYY-MM-DD hh:mm:ss"
    std::int64_t lapTime = 0;
};

// Only the laps that bettered the best before them, in order.
std::vector<BestPoint> Improvements(const std::vector<BestPoint>& lapsInOrder);

// Empty for no point.
std::string BestChartSvg(const std::vector<BestPoint>& improvements);

} // namespace quen::club
