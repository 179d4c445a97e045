/*
 * Feeds a chart one race of four laps on two lanes and searches the page it returns as plain text
 * for the encoding, the titles and the labels of best laps. A second session start must then empty
 * the same chart.
 */
#include "live/live_chart.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

// Times are in ten-thousandths of a second, so 35000 is shown as 03.5000.
CountedLap Lap(int lane, std::string driver, int lap, SessionTime time, bool best, bool first = false)
{
    return {lane, std::move(driver), lap, time, 0, false, best, first};
}

TEST(LiveLapChart, DrawsTheSessionsLapsWithTheReportsBestLapsInUtf8)
{
    LiveLapChart chart;
    chart.SessionStarted({SessionMode::Race, "GP_1.INI", "1", 3, "WINTER CUP"});
    // Lap 1 is the fastest but never a best in a race: the timer's flag says.
    chart.LapCounted(Lap(2, "JOS\xC9", 1, 30000, false, true));
    // Marked as best although slower than lap 1; lap 3 is marked after it, so 03.5000 has to be
    // the label in the end.
    chart.LapCounted(Lap(2, "JOS\xC9", 2, 40000, true));
    chart.LapCounted(Lap(2, "JOS\xC9", 3, 35000, true));
    chart.LapCounted(Lap(5, "ANA", 1, 45000, false, true));
    EXPECT_EQ(chart.Laps(), 4);
    LiveSubject subject;
    subject.gp = "WINTER CUP";
    subject.race = "SPRINT";
    subject.session = 3;
    const std::string page = chart.Page(subject);
    EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
    EXPECT_EQ(page.find("windows-1252"), std::string::npos);
    // The byte C9 is an accented E in Windows-1252; in UTF-8 the same letter takes the two bytes
    // C3 89.
    EXPECT_NE(page.find("JOS\xC3\x89"), std::string::npos);
    EXPECT_NE(page.find("WINTER CUP - SPRINT - "), std::string::npos) << "the GP, race and session named";
    EXPECT_NE(page.find("03.5000</text>"), std::string::npos) << "lane 2's best: its last marked lap";
    EXPECT_EQ(page.find("03.0000</text>"), std::string::npos) << "lap 1 labelled as a best";
    EXPECT_EQ(page.find("04.5000</text>"), std::string::npos) << "a lane with no best has no label";
    EXPECT_NE(page.find("data-laps=\"4\""), std::string::npos);
    EXPECT_NE(page.find("\"/live\""), std::string::npos) << "it asks for itself again after a lap";
    EXPECT_LT(page.find("<body"), page.find("<svg"));
    EXPECT_LT(page.find("</body>"), page.find("</html>"));

    // The lanes' lines must go too: a page drawn now has no polyline left.
    chart.SessionStarted({SessionMode::Practice, {}, "", 0, ""});
    EXPECT_EQ(chart.Laps(), 0) << "a new session, a new chart";
    EXPECT_EQ(chart.Page({}).find("<polyline"), std::string::npos);
}

} // namespace
} // namespace quen
