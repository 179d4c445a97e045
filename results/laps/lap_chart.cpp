/*
 * Draws the laps of a session as an HTML page with an SVG line chart and a table of the lanes
 * beneath it. WriteLapChart runs the whole path: it checks the kind and its save switch, reads the
 * lap log, groups the laps with ChartLanes, builds the page with LapChartPage and writes it as a
 * report. One Scale is computed from all lanes before anything is drawn, and both the axes and the
 * lines use it, so their positions agree.
 */
#include "results/laps/lap_chart.h"

#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "results/reports/html_page.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace quen {
namespace {

// The plot area inside the picture, in SVG user units.
constexpr int kWidth = 960, kHeight = 480;
constexpr int kLeft = 90, kRight = 940, kTop = 20, kBottom = 430;

// Red sits in the low byte: 0x0000FF gives "#ff0000". The eight chars hold '#', six digits and the
// terminating zero.
std::string CssColor(std::int32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return text;
}

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string Lap(std::int64_t t) { return FormatLapTime(static_cast<std::int32_t>(t)); }

// Maps lap numbers and times to picture positions. high must stay above low because Y divides by
// their difference; the defaults here and the padding in ScaleOf provide for that.
struct Scale {
    int laps = 1;
    std::int64_t low = 0, high = 1;

    double X(int lap) const
    {
        // A single lap goes in the middle, which also avoids a division by zero. With 5 laps, laps
        // 1, 3 and 5 land at 90, 515 and 940.
        return laps <= 1 ? (kLeft + kRight) / 2.0
                         : kLeft + (kRight - kLeft) * static_cast<double>(lap - 1) / (laps - 1);
    }
    // Laps above the top (a crash, a car put back) are drawn on the top edge.
    double Y(std::int64_t t) const
    {
        t = std::clamp(t, low, high);
        // SVG y grows downwards, so low maps to 430 at the bottom and high to 20 at the top.
        return kBottom - (kBottom - kTop) * static_cast<double>(t - low) / static_cast<double>(high - low);
    }
};

Scale ScaleOf(const std::vector<LapChartLane>& lanes)
{
    Scale s;
    std::vector<std::int64_t> all;
    for (const auto& lane : lanes) {
        // The lane with the most laps sets the horizontal scale, so shorter lanes end before the
        // right edge.
        s.laps = std::max(s.laps, static_cast<int>(lane.laps.size()));
        all.insert(all.end(), lane.laps.begin(), lane.laps.end());
    }
    if (all.empty())
        return s;
    std::sort(all.begin(), all.end());
    const std::int64_t median = all[all.size() / 2];
    // One very slow lap must not flatten every other line.
    const std::int64_t high = std::min(all.back(), 2 * median);
    // The minimum of 100 keeps the range from closing when all laps are equal.
    const std::int64_t pad = std::max<std::int64_t>((high - all.front()) / 20, 100);
    s.low = std::max<std::int64_t>(0, all.front() - pad);
    s.high = high + pad;
    return s;
}

void Axes(HtmlPage& page, const Scale& s)
{
    page.Markup(R"(<rect x=")" + std::to_string(kLeft) + R"(" y=")" + std::to_string(kTop) + R"(" width=")" +
                std::to_string(kRight - kLeft) + R"(" height=")" + std::to_string(kBottom - kTop) +
                R"(" fill="#ffffff" stroke="#000000"/>)");
    // Six grid lines make five equal steps, from low at the bottom to high at the top.
    for (int k = 0; k <= 5; ++k) {
        const std::int64_t t = s.low + (s.high - s.low) * k / 5;
        const std::string y = Number(s.Y(t));
        page.Markup(R"(<line x1=")" + std::to_string(kLeft) + R"(" y1=")" + y + R"(" x2=")" +
                    std::to_string(kRight) + R"(" y2=")" + y + R"(" stroke="#c8c8c8"/>)");
        page.Markup(R"(<text x=")" + std::to_string(kLeft - 6) + R"(" y=")" + y +
                    R"(" text-anchor="end" dominant-baseline="middle">)" + Lap(t) + "</text>");
    }
    // Rounded up so that at most 20 lap numbers are written: 45 laps give step 3, which labels 1,
    // 4 and so on up to 43.
    const int step = std::max(1, (s.laps + 19) / 20);
    for (int lap = 1; lap <= s.laps; lap += step)
        page.Markup(R"(<text x=")" + Number(s.X(lap)) + R"(" y=")" + std::to_string(kBottom + 18) +
                    R"(" text-anchor="middle">)" + std::to_string(lap) + "</text>");
    page.Markup(R"(<text x=")" + std::to_string((kLeft + kRight) / 2) + R"(" y=")" + std::to_string(kHeight - 8) +
                R"(" text-anchor="middle" font-weight="bold">)" + EscapeHtml(UpperCase(LanguageText("word_lap"))) +
                "</text>");
    // The label is rotated about its own anchor point, (16, 225), so it turns in place.
    const std::string middle = std::to_string((kTop + kBottom) / 2);
    page.Markup("<text x=\"16\" y=\"" + middle + "\" text-anchor=\"middle\" font-weight=\"bold\" transform=\"rotate(-90 16 " +
                middle + ")\">" + EscapeHtml(UpperCase(LanguageText("word_time"))) + "</text>");
}

// A dark edge under the lane's colour keeps a white or yellow lane visible.
void LaneLine(HtmlPage& page, const Scale& s, const LapChartLane& lane)
{
    // An empty lane has no fastest lap to dereference further down.
    if (lane.laps.empty())
        return;
    std::string points;
    for (std::size_t i = 0; i < lane.laps.size(); ++i)
        points += (i ? " " : "") + Number(s.X(static_cast<int>(i + 1))) + "," + Number(s.Y(lane.laps[i]));
    const std::string color = CssColor(lane.color);
    // The order matters, since later SVG shapes cover earlier ones: the dark line is 5 wide and
    // shows 1 unit on each side of the coloured one.
    page.Markup(R"(<polyline fill="none" stroke="#303030" stroke-width="5" points=")" + points + R"("/>)");
    page.Markup(R"(<polyline fill="none" stroke=")" + color + R"(" stroke-width="3" points=")" + points + R"("/>)");
    // Of several equal fastest laps, the first one is marked.
    const auto best = std::min_element(lane.laps.begin(), lane.laps.end());
    const int bestLap = static_cast<int>(best - lane.laps.begin()) + 1;
    const std::string x = Number(s.X(bestLap)), y = Number(s.Y(*best));
    page.Markup(R"(<circle cx=")" + x + R"(" cy=")" + y + R"(" r="7" fill=")" + color +
                R"(" stroke="#000000" stroke-width="2"><title>)" + EscapeHtml(lane.driver) + " " +
                std::to_string(bestLap) + ": " + Lap(*best) + "</title></circle>");
    // Labels of neighbouring lanes go above and below their marks.
    const double labelY = s.Y(*best) + (lane.lane % 2 ? 20 : -12);
    // Odd lanes have their label 20 units below the mark, even lanes 12 above it.
    page.Markup(R"(<text x=")" + x + R"(" y=")" + Number(labelY) + R"(" text-anchor="middle">)" +
                Lap(*best) + "</text>");
}

// folder is where the report goes, word the language key used in the heading and file name, and
// saveSwitch the flag that must be on for the chart to be written.
struct KindFiles {
    const char* folder;
    const char* word;
    const char* saveSwitch;
};

const KindFiles* FilesOf(const std::string& kind)
{
    // Static, so the pointer returned into the map stays valid after the call. An unknown kind
    // gives null.
    static const std::map<std::string, KindFiles> kinds{
        {"race", {"race", "word_race", "save_data_race"}},
        {"qualifying", {"qualifying", "word_qualifying", "save_data_qualifying"}},
        {"practice", {"practice", "word_practice", "save_data_practice"}},
    };
    auto it = kinds.find(kind);
    return it == kinds.end() ? nullptr : &it->second;
}

} // namespace

std::vector<LapChartLane> ChartLanes(const LapLogContents& log)
{
    // Kept sorted by lane number, which fixes the order of the lines and table rows. Lanes without
    // laps do not appear.
    std::map<int, LapChartLane> byLane;
    for (const LapLogLap& lap : log.laps) {
        if (lap.lane < 1 || lap.lane > 8)
            continue;
        LapChartLane& lane = byLane[lap.lane];
        lane.lane = lap.lane;
        // Set again by each lap, so the driver of the lane's last logged lap stands for the whole
        // lane.
        lane.driver = lap.driver;
        lane.laps.push_back(lap.lapTime);
    }
    std::vector<LapChartLane> lanes;
    for (auto& [number, lane] : byLane) {
        lane.color = LaneColorValue(number);
        lane.colorName = LaneColorName(number);
        lanes.push_back(std::move(lane));
    }
    return lanes;
}

std::string LapChartPage(const std::vector<LapChartLane>& lanes, const std::string& owner, const std::string& heading)
{
    HtmlPage page;
    page.Element("h2", owner);
    page.Element("h2", heading);
    page.Rule();
    const Scale scale = ScaleOf(lanes);
    page.Markup(R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(kWidth) + R"(" height=")" +
                std::to_string(kHeight) + R"(" viewBox="0 0 )" + std::to_string(kWidth) + " " +
                std::to_string(kHeight) + R"(" font-family="sans-serif" font-size="13">)");
    Axes(page, scale);
    // Where lines meet, a later lane is drawn over an earlier one.
    for (const LapChartLane& lane : lanes)
        LaneLine(page, scale, lane);
    page.Markup("</svg>");
    page.Rule();
    page.BeginTable();
    page.BeginRow();
    for (const char* key : {"word_slot", "word_color", "word_name", "word_laps", "word_best"})
        page.Cell(UpperCase(LanguageText(key)));
    page.EndRow();
    // The five cells of a row must follow the order of the heading keys above.
    for (const LapChartLane& lane : lanes) {
        page.BeginRow();
        page.Cell(std::to_string(lane.lane));
        page.CellMarkup(R"(<span style="background:)" + CssColor(lane.color) +
                        R"(;border:1px solid #000">&nbsp;&nbsp;&nbsp;&nbsp;</span> )" +
                        EscapeHtml(UpperCase(lane.colorName)));
        page.Cell(UpperCase(lane.driver));
        page.Cell(std::to_string(lane.laps.size()));
        page.Cell(lane.laps.empty() ? Lap(0) : Lap(*std::min_element(lane.laps.begin(), lane.laps.end())));
        page.EndRow();
    }
    page.EndTable();
    page.Rule();
    return page.Finish();
}

ReportOutcome WriteLapChart(const std::filesystem::path& lapLog, const std::string& kind)
{
    const KindFiles* files = FilesOf(kind);
    // An unknown kind or a switch that is off ends here with a default outcome, before the log is
    // read.
    if (!files || !FlagOn(files->saveSwitch))
        return {};
    std::string text;
    if (!ReadWholeFile(lapLog, text))
        return {false, {}, FileErrorText(lapLog, "cannot be read")};
    // Read once, so the heading and the file name are made from the same moment.
    const CivilDateTime now = LocalNow();
    const std::string word = LanguageText(files->word);
    const std::string page = LapChartPage(ChartLanes(ReadLapLog(text)), GetParameter("text_owner"),
                                          StampText(now) + " - " + word + " - " + LanguageText("word_graphic"));
    return WriteReportFile(files->folder, SessionReportName(now, word + "_" + LanguageText("word_graphic")), page);
}

} // namespace quen
