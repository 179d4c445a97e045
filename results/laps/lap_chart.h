// The lap chart: one page per session, written beside the session's HTML
// report at its end from the session's lap log. One line per lane of lap
// time against lap number in an inline SVG (no script, no other file), in
// the lanes' colours, each lane's best lap marked and labelled, and a legend
// table. The best lap is the one the session's report has: the lap log marks
// the laps the lap timer took as a new best, and the chart shows the last one.
#pragma once

#include "foundation/short_date.h"
#include "results/laps/lap_log.h"
#include "results/reports/report_files.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quen {

struct LapChartLane {
    int lane = 0;
    std::string driver, colorName;
    std::int32_t color = 0;         // colour value, 0x00BBGGRR
    std::vector<std::int64_t> laps; // lap times in lap order
    int bestLap = 0;                // 1-based place in laps of the best lap; 0 = none
    std::int64_t Best() const { return bestLap > 0 ? laps[bestLap - 1] : 0; }
};

// What a chart shows besides the laps: the lanes' colours, the words and the
// club's address, read from the settings at once, so that a chart can be
// built on another thread (the live chart) without reading them there.
struct LapChartLooks {
    std::array<std::int32_t, 8> colors{}; // lanes 1 to 8, 0x00BBGGRR
    std::array<std::string, 8> colorNames;
    std::string lap, time, lane, color, name, laps, best; // upper-cased words
    std::string clubAddress;
};
LapChartLooks LapChartLooksFromSettings();

// The lanes of a lap log in lane order, with the colours of the lanes table.
std::vector<LapChartLane> ChartLanes(const LapLogContents& log);
std::vector<LapChartLane> ChartLanes(const LapLogContents& log, const LapChartLooks& looks);

// The page. The owner and every heading line are shown in that order at the
// top; the headings make the page's title too.
std::string LapChartPage(const std::vector<LapChartLane>& lanes, const std::string& owner,
                         const std::vector<std::string>& headings);
std::string LapChartPage(const std::vector<LapChartLane>& lanes, const std::string& owner,
                         const std::vector<std::string>& headings, const LapChartLooks& looks);

// The chart's headings: for a GP session the GP's name, the race's name and
// the session ("GP - Race - Session 2"; a qualifying run: "GP - Qualifying
// 4"), then the moment with the mode ("15/03/2010 18:30 - Race - Graphic").
// The names come from the GP file; a stand-alone session has the moment only.
std::vector<std::string> LapChartHeadings(const LapLogSession& session, const std::filesystem::path& gpFile,
                                          const CivilDateTime& now);

// The name of the chart of a session report written at now: the report's
// name with "_" + the graphic word before ".HTM".
std::string LapChartName(const std::string& kind, const CivilDateTime& now);

// Reads the lap log of the session and writes its chart under html/<kind
// folder>/ as LapChartName; only when that kind's save_data_ setting is "1".
// gpFile: the session's championship (empty: stand-alone).
ReportOutcome WriteLapChart(const std::filesystem::path& lapLog, const LapLogSession& session, const CivilDateTime& now,
                            const std::filesystem::path& gpFile = {});
// The same from the session's laps as they were counted.
ReportOutcome WriteLapChart(const LapLogContents& laps, const LapLogSession& session, const CivilDateTime& now,
                            const std::filesystem::path& gpFile = {});

} // namespace quen
