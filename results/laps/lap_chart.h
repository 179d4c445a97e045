// The lap chart: one page per session, written beside the session's HTML
// report at its end from the session's lap log. One line per lane of lap
// time against lap number in an inline SVG (no script, no other file), in
// the lanes' colours, each lane's best lap marked, and a legend table.
#pragma once

#include "results/laps/lap_log.h"
#include "results/reports/report_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quen {

struct LapChartLane {
    int lane = 0;
    std::string driver, colorName;
    std::int32_t color = 0;           // colour value, 0x00BBGGRR
    std::vector<std::int64_t> laps;   // lap times in lap order
};

// The lanes of a lap log in lane order, with the colours of the lanes table.
std::vector<LapChartLane> ChartLanes(const LapLogContents& log);

// The whole page; owner and heading as the report heads show them.
std::string LapChartPage(const std::vector<LapChartLane>& lanes, const std::string& owner,
                         const std::string& heading);

// Reads the lap log and writes its chart under html/<kind folder>/, named
// like the session report with "_" + the graphic word before ".HTM"; only
// when that kind's save_data_ setting is "1".
ReportOutcome WriteLapChart(const std::filesystem::path& lapLog, const std::string& kind);

} // namespace quen
