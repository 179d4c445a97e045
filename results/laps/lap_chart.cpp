/*
 * Turns the laps of one session into an HTML page holding an SVG chart and a table by lane, and
 * writes it as a report file. WriteLapChart runs the chain: it checks that the session's kind is
 * known and its saving switched on, groups the laps by lane with ChartLanes, and hands the lanes
 * to LapChartPage. There one Scale, taken from all lanes together, gives the position of lines,
 * marks and labels alike, so it must exist before anything is placed. PlaceLabels then runs before
 * the svg tag is written, because the labels decide the picture's height.
 */
#include "results/laps/lap_chart.h"

#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "results/laps/label_layout.h"
#include "results/reports/html_page.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace quen {
namespace {

// The picture in SVG user units; the page scales it to the window's width,
// so a phone shows it whole. The plot area inside it:
constexpr int kWidth = 640, kHeight = 400;
// The margins hold the axis texts: times end 5 units left of kLeft, lap numbers stand 17 below
// kBottom, and the two axis words lie outside those.
constexpr int kLeft = 74, kRight = 626, kTop = 14, kBottom = 346;
// kLabelFont both measures the best-lap labels and draws them, so a label's box always belongs to
// the size of its text.
constexpr int kTickFont = 13, kLabelFont = 14;
// PlaceLabels starts a label 10 units from the mark's centre. A radius above 8 would make each
// mark's own obstacle box block the nearest places.
constexpr double kMarkRadius = 6;

// A phone's width is the page's width; long words break rather than widen it.
const std::vector<std::string>& HeadLines()
{
    static const std::vector<std::string> lines{
        R"(<meta name="viewport" content="width=device-width, initial-scale=1">)",
        "<style>body{overflow-wrap:anywhere} svg{display:block;width:100%;max-width:960px;height:auto} "
        "table{border-collapse:collapse}</style>",
    };
    return lines;
}

// The low byte is red and the third byte blue, so 255 gives #ff0000 and 16711680 gives #0000ff.
std::string CssColor(std::int32_t value)
{
    // Seven characters and the closing zero fill the buffer exactly; the masks keep each part to
    // two digits.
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

// Maps lap numbers and times to picture units. The starting values keep high above low, so Y can
// divide even when there are no laps.
struct Scale {
    int laps = 1;
    std::int64_t low = 0, high = 1;

    double X(int lap) const
    {
        // A single lap has no interval to divide by and stands in the middle, at 350. With 11 laps
        // the step is 552 / 10, so lap 2 lies at 129.2.
        return laps <= 1 ? (kLeft + kRight) / 2.0
                         : kLeft + (kRight - kLeft) * static_cast<double>(lap - 1) / (laps - 1);
    }
    // Laps above the top (a crash, a car put back) are drawn on the top edge.
    double Y(std::int64_t t) const
    {
        t = std::clamp(t, low, high);
        // SVG's y grows downwards, so the lowest time sits at kBottom and slower laps rise from
        // there.
        return kBottom - (kBottom - kTop) * static_cast<double>(t - low) / static_cast<double>(high - low);
    }
};

Scale ScaleOf(const std::vector<LapChartLane>& lanes)
{
    Scale s;
    std::vector<std::int64_t> all;
    for (const auto& lane : lanes) {
        s.laps = std::max(s.laps, static_cast<int>(lane.laps.size()));
        all.insert(all.end(), lane.laps.begin(), lane.laps.end());
    }
    if (all.empty())
        return s;
    std::sort(all.begin(), all.end());
    // For an even count this is the upper of the two middle laps.
    const std::int64_t median = all[all.size() / 2];
    // One very slow lap must not flatten every other line.
    const std::int64_t high = std::min(all.back(), 2 * median);
    // A twentieth of the range, but at least 100, so equal laps still leave high above low. Times
    // 8000, 8200, 8400 and 30000 have median 8400, which caps high at 16800; pad is 440, the scale
    // runs from 7560 to 17240, and the 30000 lap lies on the top edge.
    const std::int64_t pad = std::max<std::int64_t>((high - all.front()) / 20, 100);
    s.low = std::max<std::int64_t>(0, all.front() - pad);
    s.high = high + pad;
    return s;
}

// Both text and extra go into the markup as they are, so a caller must escape any words that come
// from settings, as Axes does.
std::string Text(double x, double y, const std::string& anchor, const std::string& text, const std::string& extra = {})
{
    return R"(<text x=")" + Number(x) + R"(" y=")" + Number(y) + R"(" text-anchor=")" + anchor + "\"" + extra + ">" +
           text + "</text>";
}

void Axes(HtmlPage& page, const Scale& s, const LapChartLooks& looks)
{
    page.Markup(R"(<rect x=")" + std::to_string(kLeft) + R"(" y=")" + std::to_string(kTop) + R"(" width=")" +
                std::to_string(kRight - kLeft) + R"(" height=")" + std::to_string(kBottom - kTop) +
                R"(" fill="#ffffff" stroke="#000000"/>)");
    // Six grid lines, the first and last on the plot's bottom and top edges. Multiplying before
    // dividing keeps the rounding of whole times from adding up.
    for (int k = 0; k <= 5; ++k) {
        const std::int64_t t = s.low + (s.high - s.low) * k / 5;
        const double y = s.Y(t);
        page.Markup(R"(<line x1=")" + std::to_string(kLeft) + R"(" y1=")" + Number(y) + R"(" x2=")" +
                    std::to_string(kRight) + R"(" y2=")" + Number(y) + R"(" stroke="#c8c8c8"/>)");
        // SVG places text by its baseline; about a third of the font size downwards centres the
        // digits on the grid line.
        page.Markup(Text(kLeft - 5, y + kTickFont * 0.35, "end", Lap(t)));
    }
    // Lap numbers far enough apart to stay readable.
    const int room = static_cast<int>((kRight - kLeft) / (kTickFont * 2.2));
    // Rounds up, so the count of numbers never exceeds room, which is 19 here. Forty laps give (40
    // + 18) / 19 = 3, and laps 1, 4, 7 and so on are numbered.
    const int step = std::max(1, (s.laps + room - 1) / std::max(room, 1));
    for (int lap = 1; lap <= s.laps; lap += step)
        page.Markup(Text(s.X(lap), kBottom + 17, "middle", std::to_string(lap)));
    page.Markup(Text((kLeft + kRight) / 2.0, kHeight - 18, "middle", EscapeHtml(looks.lap), R"( font-weight="bold")"));
    // The rotation's centre must be the text's own x and y; with another centre the turned word
    // would swing away from the axis.
    const std::string middle = std::to_string((kTop + kBottom) / 2);
    page.Markup("<text x=\"16\" y=\"" + middle +
                "\" text-anchor=\"middle\" font-weight=\"bold\" transform=\"rotate(-90 16 " + middle + ")\">" +
                EscapeHtml(looks.time) + "</text>");
}

// A dark edge under the lane's colour keeps a white or yellow lane visible.
void LaneLine(HtmlPage& page, const Scale& s, const LapChartLane& lane)
{
    if (lane.laps.empty())
        return;
    // Both polylines share these points, so the 5 wide dark line shows 1 unit on either side of
    // the 3 wide coloured one.
    std::string points;
    for (std::size_t i = 0; i < lane.laps.size(); ++i)
        points += (i ? " " : "") + Number(s.X(static_cast<int>(i + 1))) + "," + Number(s.Y(lane.laps[i]));
    page.Markup(R"(<polyline fill="none" stroke="#303030" stroke-width="5" points=")" + points + R"("/>)");
    page.Markup(R"(<polyline fill="none" stroke=")" + CssColor(lane.color) + R"(" stroke-width="3" points=")" + points +
                R"("/>)");
}

// Needs a lane with a best lap, which LapChartPage ensures by passing only the labelled lanes. The
// title inside the circle is the text a browser shows on hovering.
void BestMark(HtmlPage& page, const Scale& s, const LapChartLane& lane)
{
    page.Markup(R"(<circle cx=")" + Number(s.X(lane.bestLap)) + R"(" cy=")" + Number(s.Y(lane.Best())) + R"(" r=")" +
                Number(kMarkRadius) + R"(" fill=")" + CssColor(lane.color) +
                R"(" stroke="#000000" stroke-width="2"><title>)" + EscapeHtml(lane.driver) + " " +
                std::to_string(lane.bestLap) + ": " + Lap(lane.Best()) + "</title></circle>");
}

// A label: a white box edged in the lane's colour, the best lap's time in it;
// one put in the band above the plot is tied to its mark by a line.
void BestLabel(HtmlPage& page, const LapChartLane& lane, const PlacedLabel& at, double markX, double markY)
{
    const Box& b = at.box;
    if (at.inBand)
        page.Markup(R"(<line class="leader" x1=")" + Number(markX) + R"(" y1=")" + Number(markY) + R"(" x2=")" +
                    Number((b.left + b.right) / 2) + R"(" y2=")" + Number(b.bottom) +
                    R"(" stroke="#303030" stroke-width="1" stroke-dasharray="3 2"/>)");
    // Drawn 1 unit inside the placed box, since strokes straddle the edge: the coloured stroke
    // ends on the box and the dark one 1 unit beyond it, within the gap PlaceLabels keeps between
    // labels.
    const std::string rect = R"(x=")" + Number(b.left + 1) + R"(" y=")" + Number(b.top + 1) + R"(" width=")" +
                             Number(b.right - b.left - 2) + R"(" height=")" + Number(b.bottom - b.top - 2) + "\"";
    // The lane's colour on a dark edge, as its line: a white lane shows too.
    page.Markup(R"(<rect class="best-box" )" + rect + R"( fill="#ffffff" stroke="#303030" stroke-width="4"/>)");
    // The same rectangle again: its white fill hides the inner half of the dark stroke, leaving
    // colour with a thin dark rim outside.
    page.Markup("<rect " + rect + R"( fill="#ffffff" stroke=")" + CssColor(lane.color) + R"(" stroke-width="2"/>)");
    // Digits are taken as 0.7 of the font size high. In a box 20 high that is 9.8, so the baseline
    // stands 5.1 + 1 = 6.1 above the bottom.
    page.Markup(Text((b.left + b.right) / 2, b.bottom - (b.bottom - b.top - kLabelFont * 0.7) / 2 - 1, "middle",
                     Lap(lane.Best()),
                     R"( class="best-label" font-size=")" + std::to_string(kLabelFont) + R"(" font-weight="bold")"));
}

struct KindFiles {
    const char* folder;
    const char* word;
    const char* saveSwitch;
};

// Gives null for an unknown kind, which each caller handles. The map is static and constant, so
// the pointer stays valid after the call.
const KindFiles* FilesOf(const std::string& kind)
{
    static const std::map<std::string, KindFiles> kinds{
        {"race", {"race", "word_race", "save_data_race"}},
        {"qualifying", {"qualifying", "word_qualifying", "save_data_qualifying"}},
        {"practice", {"practice", "word_practice", "save_data_practice"}},
    };
    auto it = kinds.find(kind);
    return it == kinds.end() ? nullptr : &it->second;
}

std::string JoinedHeadings(const std::vector<std::string>& headings)
{
    std::string all;
    for (const std::string& h : headings)
        all += (all.empty() ? "" : " - ") + h;
    return all;
}

} // namespace

// Lanes count from 1 and the arrays from 0, the same shift ChartLanes uses when it reads the
// colours back.
LapChartLooks LapChartLooksFromSettings()
{
    LapChartLooks looks;
    for (int l = 1; l <= 8; ++l) {
        looks.colors[l - 1] = LaneColorValue(l);
        looks.colorNames[l - 1] = LaneColorName(l);
    }
    looks.lap = UpperText("word_lap");
    looks.time = UpperText("word_time");
    looks.lane = UpperText("word_slot");
    looks.color = UpperText("word_color");
    looks.name = UpperText("word_name");
    looks.laps = UpperText("word_laps");
    looks.best = UpperText("word_best");
    looks.clubAddress = ClubWebAddress();
    return looks;
}

std::vector<LapChartLane> ChartLanes(const LapLogContents& log) { return ChartLanes(log, LapChartLooksFromSettings()); }

std::vector<LapChartLane> ChartLanes(const LapLogContents& log, const LapChartLooks& looks)
{
    // The map yields lanes in ascending number whatever the order of the log, and a lane without
    // laps gets no entry.
    std::map<int, LapChartLane> byLane;
    for (const LapLogLap& lap : log.laps) {
        // The lane number later indexes the eight colours, so others must be dropped here.
        if (lap.lane < 1 || lap.lane > 8)
            continue;
        LapChartLane& lane = byLane[lap.lane];
        lane.lane = lap.lane;
        // Each lap overwrites the driver, so a lane whose driver changes ends with the name of its
        // last lap.
        lane.driver = lap.driver;
        lane.laps.push_back(lap.lapTime);
        // The lap timer marks each new best; the last one marked is the best.
        if (lap.best)
            lane.bestLap = static_cast<int>(lane.laps.size());
    }
    std::vector<LapChartLane> lanes;
    for (auto& [number, lane] : byLane) {
        lane.color = looks.colors[number - 1];
        lane.colorName = looks.colorNames[number - 1];
        lanes.push_back(std::move(lane));
    }
    return lanes;
}

std::string LapChartPage(const std::vector<LapChartLane>& lanes, const std::string& owner,
                         const std::vector<std::string>& headings)
{
    return LapChartPage(lanes, owner, headings, LapChartLooksFromSettings());
}

// Line colours come from the lanes, already filled in by ChartLanes; looks gives this page only
// its words and the club address.
std::string LapChartPage(const std::vector<LapChartLane>& lanes, const std::string& owner,
                         const std::vector<std::string>& headings, const LapChartLooks& looks)
{
    HtmlPage page(HtmlHead{JoinedHeadings(headings), HeadLines(), looks.clubAddress});
    page.Element("h2", owner);
    for (const std::string& heading : headings)
        page.Element("h2", heading);
    page.Rule();
    const Scale scale = ScaleOf(lanes);

    // Every best lap's label is placed before drawing, clear of the others
    // and of every mark; the band above the plot grows by the rows it needs.
    std::vector<Box> marks;
    // marks, requests and labelled grow together and share an index. Lanes without a best lap are
    // skipped, so that index is not one into lanes.
    std::vector<LabelRequest> requests;
    std::vector<const LapChartLane*> labelled;
    for (const LapChartLane& lane : lanes) {
        if (lane.bestLap == 0)
            continue;
        const double x = scale.X(lane.bestLap), y = scale.Y(lane.Best());
        // The extra 1 is the half of the circle's 2 wide outline that lies outside its radius.
        marks.push_back({x - kMarkRadius - 1, y - kMarkRadius - 1, x + kMarkRadius + 1, y + kMarkRadius + 1});
        // Leaves 4 units on each side of the estimated text width and makes the box 20 high.
        requests.push_back({x, y, LabelWidth(Lap(lane.Best()), kLabelFont) + 8, kLabelFont + 6.0});
        labelled.push_back(&lane);
    }
    // The area is 2 units inside the frame, so a label's dark rim does not touch the plot's
    // border.
    const LabelLayout layout = PlaceLabels(requests, marks, {kLeft + 2.0, kTop + 2.0, kRight - 2.0, kBottom - 2.0});
    const double band = layout.bandHeight;
    // Band rows have negative y, so the view starts at -band and grows by the same amount. One row
    // of labels 20 high needs 26 units: the view starts at -26 and is 426 high, while the plot
    // keeps its coordinates.
    page.Markup(R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(kWidth) + R"(" height=")" +
                Number(kHeight + band) + R"(" viewBox="0 )" + Number(-band) + " " + std::to_string(kWidth) + " " +
                Number(kHeight + band) + R"(" font-family="sans-serif" font-size=")" + std::to_string(kTickFont) +
                R"(">)");
    // SVG paints in document order. The white plot background must come first, then all lines,
    // then the marks, and the labels last so that no line crosses a time.
    Axes(page, scale, looks);
    for (const LapChartLane& lane : lanes)
        LaneLine(page, scale, lane);
    for (const LapChartLane* lane : labelled)
        BestMark(page, scale, *lane);
    for (std::size_t i = 0; i < labelled.size(); ++i)
        BestLabel(page, *labelled[i], layout.labels[i], requests[i].x, requests[i].y);
    page.Markup("</svg>");
    page.Rule();
    page.BeginTable();
    page.BeginRow();
    // The order of these words must match the order of the cells written for each lane below.
    for (const std::string* word : {&looks.lane, &looks.color, &looks.name, &looks.laps, &looks.best})
        page.Cell(*word);
    page.EndRow();
    // Lanes without a marked best lap are listed too, though the chart gives them no mark or
    // label.
    for (const LapChartLane& lane : lanes) {
        page.BeginRow();
        page.Cell(std::to_string(lane.lane));
        // CellMarkup receives ready markup, so the colour's name is escaped here.
        page.CellMarkup(R"(<span style="background:)" + CssColor(lane.color) +
                        R"(;border:1px solid #000">&nbsp;&nbsp;&nbsp;&nbsp;</span> )" +
                        EscapeHtml(UpperCase(lane.colorName)));
        page.Cell(UpperCase(lane.driver));
        page.Cell(std::to_string(lane.laps.size()));
        page.Cell(Lap(lane.Best()));
        page.EndRow();
    }
    page.EndTable();
    page.Rule();
    return page.Finish();
}

// Gives one or two headings: the line with the GP's name appears only if a path was given and the
// file opens, while the line with date and kind is always last. Practice adds nothing to the GP's
// name.
std::vector<std::string> LapChartHeadings(const LapLogSession& session, const std::filesystem::path& gpFile,
                                          const CivilDateTime& now)
{
    std::vector<std::string> headings;
    const KindFiles* files = FilesOf(session.kind);
    // An unknown kind is shown by its own text instead of a word from the language.
    const std::string word = files ? LanguageText(files->word) : session.kind;
    IniStore gp;
    if (!gpFile.empty() && gp::OpenGp(gpFile, gp)) {
        std::string where = gp.Read(gp::kConfig, gp::kName);
        if (session.kind == "race")
            where += " - " + gp.Read(gp::kRaces, session.race, session.race) + " - " + LanguageText("word_session") +
                     " " + std::to_string(session.session);
        else if (session.kind == "qualifying")
            where += " - " + word + " " + std::to_string(session.session);
        headings.push_back(where);
    }
    headings.push_back(StampText(now) + " - " + word + " - " + LanguageText("word_graphic"));
    return headings;
}

// An unknown kind is named as a race here, unlike in the headings. WriteLapChart returns before
// this for such kinds, so it matters only to direct callers.
std::string LapChartName(const std::string& kind, const CivilDateTime& now)
{
    const KindFiles* files = FilesOf(kind);
    return SessionReportName(now, LanguageText(files ? files->word : "word_race") + "_" + LanguageText("word_graphic"));
}

ReportOutcome WriteLapChart(const std::filesystem::path& lapLog, const LapLogSession& session, const CivilDateTime& now,
                            const std::filesystem::path& gpFile)
{
    const KindFiles* files = FilesOf(session.kind);
    // Checked before reading, so a kind that is not saved never touches the log or reports it as
    // unreadable.
    if (!files || !FlagOn(files->saveSwitch))
        return {};
    std::string text;
    if (!ReadWholeFile(lapLog, text))
        return {false, {}, FileErrorText(lapLog, "frase_file_cannot_be_read")};
    return WriteLapChart(ReadLapLog(text), session, now, gpFile);
}

ReportOutcome WriteLapChart(const LapLogContents& laps, const LapLogSession& session, const CivilDateTime& now,
                            const std::filesystem::path& gpFile)
{
    // Checked here as well because this form can be called directly with laps already in memory.
    const KindFiles* files = FilesOf(session.kind);
    if (!files || !FlagOn(files->saveSwitch))
        return {};
    const std::string page = LapChartPage(ChartLanes(laps), GetParameter("text_owner"),
                                          LapChartHeadings(session, gpFile, now));
    return WriteReportFile(files->folder, LapChartName(session.kind, now), page);
}

} // namespace quen
