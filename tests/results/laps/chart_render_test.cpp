// The lap chart of a fixture session opened in a real browser: headless
// Chromium renders it to a PNG and reports no console message.
#include "results/laps/lap_chart.h"

#include "../reports/report_fixture.h"

#include <cstdlib>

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
    const auto output = folder / "chromium.log";
    const std::string command = "timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run "
                                "--hide-scrollbars --enable-logging=stderr --v=0 --window-size=1024,900 "
                                "--user-data-dir='" + (folder / "profile").string() + "' --screenshot='" +
                                png.string() + "' 'file://" + out.file.string() + "' >'" + output.string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string said = Read(output);
    ASSERT_EQ(status, 0) << said;
    EXPECT_EQ(said.find(":CONSOLE("), std::string::npos) << said;
    const std::string bytes = Read(png);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(bytes.size(), 20000u) << "a blank page renders much smaller";
    // Kept for a look by hand when asked for.
    if (const char* keep = std::getenv("QUEN_KEEP_RENDER"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
}

} // namespace
} // namespace quen
