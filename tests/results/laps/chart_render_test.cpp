// The lap chart of a fixture session opened in a real browser: headless
// Chromium renders it to a PNG and reports no console message.
#include "results/laps/lap_chart.h"

#include "../reports/report_fixture.h"


namespace quen {
namespace {

class ChartRendering : public testing_support::ReportFolder {};

TEST_F(ChartRendering, FixtureChartRendersWithoutConsoleErrors)
{
    ASSERT_EQ(std::system("command -v chromium >/dev/null 2>&1"), 0) << "chromium is missing; scripts/setup installs it";
    for (int lane = 3; lane <= 6; ++lane)
        Config().Store().Write("slots", "active_" + std::to_string(lane), "1");
    LoadLanes();
    const auto log = folder / "laps" / "race_laps.CSV";
    std::filesystem::create_directories(log.parent_path());
    std::filesystem::copy_file(std::filesystem::path(QUEN_LAPS_TEST_DATA) / "race_laps.CSV", log);
    ReportOutcome out = WriteLapChart(log, "race");
    ASSERT_TRUE(out.written) << out.error;

    const auto png = folder / "chart.png";
    int status = 0;
    const std::string said = RenderInChromium(out.file, png, "1024,900", &status);
    ASSERT_EQ(status, 0) << said;
    EXPECT_EQ(said.find(":CONSOLE("), std::string::npos) << said;
    ExpectRenderedPng(png);
}

} // namespace
} // namespace quen
