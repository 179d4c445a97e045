/*
 * Reduces a driver's laps to the ones that set a new best and draws these as an SVG line chart.
 * Improvements does the reduction; BestChartSvg finds the range of times, maps each point into the
 * plot area and appends the elements to one string. Their order matters, since SVG paints later
 * elements over earlier ones: background first, then axes and labels, then the line, and the dots
 * on top.
 */
#include "club/pages/best_chart.h"

#include "club/pages/html_text.h"
#include "foundation/formats.h"

#include <algorithm>

namespace quen::club {
namespace {

// The margins leave a plot area of 640 - 70 - 20 = 550 by 260 - 20 - 40 = 200. The left margin
// holds the time labels, the bottom one the dates.
constexpr int kWidth = 640, kHeight = 260;
constexpr int kLeft = 70, kRight = 20, kTop = 20, kBottom = 40;

// Adding a half before cutting rounds to the nearest whole number for values that are not
// negative, as the coordinates here are: 86.67 gives 87.
std::string Number(double v) { return std::to_string(static_cast<long long>(v + 0.5)); }

std::string TimeText(std::int64_t t)
{
    // Limited before the narrowing cast, so a huge time shows as the largest one instead of
    // wrapping round.
    return FormatLapTime(static_cast<std::int32_t>(std::min<std::int64_t>(t, INT32_MAX)));
}

} // namespace

// The last lap kept is the best so far, so one comparison is enough. Times of 9000, 9200, 0, 8800,
// 8800 and 8700 leave 9000, 8800 and 8700: an equal time is no improvement, and zero or less is no
// time.
std::vector<BestPoint> Improvements(const std::vector<BestPoint>& lapsInOrder)
{
    std::vector<BestPoint> better;
    for (const BestPoint& lap : lapsInOrder)
        if (lap.lapTime > 0 && (better.empty() || lap.lapTime < better.back().lapTime))
            better.push_back(lap);
    return better;
}

std::string BestChartSvg(const std::vector<BestPoint>& points)
{
    if (points.empty())
        return "";
    // Taken over all points and not from the two ends, so the scale holds even for points that do
    // not fall steadily.
    std::int64_t slowest = points.front().lapTime, fastest = points.front().lapTime;
    for (const BestPoint& p : points) {
        slowest = std::max(slowest, p.lapTime);
        fastest = std::min(fastest, p.lapTime);
    }
    // Equal times would give a division by zero; with a span of 1 they all land on the top line.
    // For times from 8700 to 9000 the span is 300, and 8800 lies at 20 + 200 * 100 / 300, about
    // 87.
    const double span = slowest > fastest ? static_cast<double>(slowest - fastest) : 1.0;
    const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
    // Points are spaced evenly by their number, not by date: three stand at 70, 345 and 620, and a
    // single one in the middle at 345.
    auto x = [&](std::size_t k) {
        return kLeft + (points.size() > 1 ? plotWidth * static_cast<double>(k) / static_cast<double>(points.size() - 1)
                                          : plotWidth / 2);
    };
    // Faster is higher: the fastest lap on the top line.
    auto y = [&](std::int64_t t) { return kTop + plotHeight * static_cast<double>(t - fastest) / span; };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
                      std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
                      std::to_string(kHeight) + "\" role=\"img\">\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
           "\" fill=\"#ffffff\" stroke=\"#b0b0b0\"/>\n";
    svg += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(kTop) + "\" x2=\"" +
           std::to_string(kLeft) + "\" y2=\"" + std::to_string(kHeight - kBottom) + "\" stroke=\"#808080\"/>\n";
    svg += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(kHeight - kBottom) + "\" x2=\"" +
           std::to_string(kWidth - kRight) + "\" y2=\"" + std::to_string(kHeight - kBottom) +
           "\" stroke=\"#808080\"/>\n";
    // Text is placed by its baseline; 4 lower brings the middle of the 12-high digits about level
    // with the point.
    svg += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + Number(y(fastest) + 4) +
           "\" text-anchor=\"end\" font-size=\"12\">" + TimeText(fastest) + "</text>\n";
    // With equal times the second label would be printed over the first.
    if (slowest != fastest)
        svg += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + Number(y(slowest) + 4) +
               "\" text-anchor=\"end\" font-size=\"12\">" + TimeText(slowest) + "</text>\n";
    // The first ten characters of when are its date; a shorter text is taken whole.
    svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kHeight - 14) + "\" font-size=\"12\">" +
           HtmlText(points.front().when.substr(0, 10)) + "</text>\n";
    if (points.size() > 1)
        svg += "<text x=\"" + std::to_string(kWidth - kRight) + "\" y=\"" + std::to_string(kHeight - 14) +
               "\" text-anchor=\"end\" font-size=\"12\">" + HtmlText(points.back().when.substr(0, 10)) + "</text>\n";
    svg += "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" points=\"";
    for (std::size_t k = 0; k < points.size(); ++k)
        svg += (k ? " " : "") + Number(x(k)) + "," + Number(y(points[k].lapTime));
    svg += "\"/>\n";
    for (std::size_t k = 0; k < points.size(); ++k)
        svg += "<circle cx=\"" + Number(x(k)) + "\" cy=\"" + Number(y(points[k].lapTime)) +
               "\" r=\"4\" fill=\"#1f5fbf\"><title>" + HtmlText(points[k].when) + " " + TimeText(points[k].lapTime) +
               "</title></circle>\n";
    return svg + "</svg>\n";
}

} // namespace quen::club
