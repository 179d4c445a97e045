// Lap charts opened in a real browser: headless Chromium renders a fixture
// session to a PNG with no console message, and on a phone 390 px wide
// (Selenium) a crowded chart fits the width with its labels apart.
#include "results/laps/lap_chart.h"

#include "../reports/report_fixture.h"

namespace quen {
namespace {

class ChartRendering : public testing_support::ReportFolder {
protected:
    void ActivateLanes(int last)
    {
        for (int lane = 1; lane <= last; ++lane)
            ConfigurationStore().Write("slots", "active_" + std::to_string(lane), "1");
        LoadLanes();
    }
    const CivilDateTime now{{2010, 3, 15}, 18, 30, 5};
};

TEST_F(ChartRendering, FixtureChartRendersWithoutConsoleErrors)
{
    ASSERT_EQ(std::system("command -v chromium >/dev/null 2>&1"), 0)
        << "chromium is missing; scripts/setup installs it";
    ActivateLanes(6);
    const auto log = folder / "laps" / "race_laps.CSV";
    std::filesystem::create_directories(log.parent_path());
    std::filesystem::copy_file(std::filesystem::path(QUEN_LAPS_TEST_DATA) / "race_laps.CSV", log);
    ReportOutcome out = WriteLapChart(log, {"race", "", "", 0}, now);
    ASSERT_TRUE(out.written) << out.error;

    const auto png = folder / "chart.png";
    int status = 0;
    const std::string said = RenderInChromium(out.file, png, "1024,900", &status);
    ASSERT_EQ(status, 0) << said;
    EXPECT_EQ(said.find(":CONSOLE("), std::string::npos) << said;
    ExpectRenderedPng(png);
}

// Eight lanes whose best laps fall within a few thousandths: seven on the
// last lap, in the plot's corner, so that some labels go to the band above;
// lane 1's fastest lap is its first, which is no best.
TEST_F(ChartRendering, CrowdedChartFitsAPhoneWithItsLabelsApart)
{
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import selenium' 2>/dev/null"), 0)
        << "python3-selenium is missing; scripts/setup installs it";
    ActivateLanes(8);
    LapLogFile log;
    std::string error;
    ASSERT_TRUE(log.Create(folder / "laps", "crowded", &error)) << error;
    const LapLogSession session{"race", "", "", 0};
    for (int lane = 1; lane <= 8; ++lane) {
        const int bestAt = lane == 1 ? 2 : 14;
        std::int64_t best = 0;
        for (int lap = 1; lap <= 14; ++lap) {
            std::int64_t time = lap == bestAt ? 40000 + 15 * lane : 43000 + 400 * ((lap * lane) % 5);
            if (lap == 1)
                time = lane == 1 ? 39800 : 46000;
            const bool isBest = lap > 1 && (best == 0 || time < best);
            if (isBest)
                best = time;
            ASSERT_TRUE(log.Append(
                LapLogLine(session, {lane, "DRIVER " + std::to_string(lane), lap, time, 0, false, isBest}), &error));
        }
    }
    StoreParameter("text_owner", "Clube de Autorama Recreativo da Vila Esperan\xE7"
                                 "a");
    ReportOutcome out = WriteLapChart(log.Path(), session, now);
    ASSERT_TRUE(out.written) << out.error;

    const std::filesystem::path artifacts = QUEN_LAPS_ARTIFACTS;
    std::filesystem::create_directories(artifacts);
    const auto shot = artifacts / "lap_chart_390.png";
    const auto said = folder / "phone.log";
    const std::string command = "timeout 120 /usr/bin/python3 '" QUEN_LAPS_PHONE_SCRIPT "' '" + out.file.string() +
                                "' '" + shot.string() + "' >'" + said.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << Read(said);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_NE(Read(out.file).find("class=\"leader\""), std::string::npos) << "no label went to the band";
    std::filesystem::copy_file(out.file, artifacts / "lap_chart_390.HTM",
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace
} // namespace quen
