/*
 * Checks the pieces that join a session to the results, the rental file, the clock and the
 * reports, each through its visible output: panel rows, problem texts and files on disk. The
 * results tables, the local clock and the configuration are shared by the whole process, so the
 * tests set what they need first, and some put it back at the end. The last test follows one race
 * from its counted laps through the lap log feed and the report writer to the published pages.
 */
#include "app/session_adapters.h"
#include "app/system_pc_clock.h"
#include "foundation/configuration.h"
#include "foundation/formats.h"
#include "foundation/short_date.h"
#include "rental/usage_file.h"
#include "rental/usage_journal.h"
#include "results/computation/result_tables.h"
#include "sessions/file_problems.h"

#include "../results/reports/report_fixture.h"
#include "../support/full_disk.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quen {
namespace {

TEST(ResultsModuleSink, PanelsShowTheLiveTables)
{
    auto& tables = results::Results();
    // Results() hands out a shared object; rows left in it would shift the positions and counts
    // expected below.
    tables = {};
    tables.race.push_back({.pilot = "7", .name = "ANA", .laps = 31, .gap = 0});
    tables.race.push_back({.pilot = "8", .name = "BRUNO", .laps = 29, .gap = 2});
    tables.qualifying.push_back({.pilot = "8", .name = "BRUNO", .best = 41234, .gap = 0});
    tables.qualifying.push_back({.pilot = "7", .name = "ANA", .best = 42000, .gap = 766});

    ResultsModuleSink sink;
    auto race = sink.RaceStandings();
    ASSERT_EQ(race.size(), 2u);
    // No position is set in the rows above: the second row pushed reads as "2".
    EXPECT_EQ(race[1].position, "2");
    EXPECT_EQ(race[1].driver, "BRUNO");
    EXPECT_EQ(race[1].value, "29");
    // A race gap is in laps, 31 - 29 = 2, while the qualifying gap below is a time, 42000 - 41234
    // = 766, shown in lap time format.
    EXPECT_EQ(race[1].gap, "+2");

    auto qualifying = sink.QualifyingStandings("7");
    ASSERT_EQ(qualifying.size(), 2u);
    EXPECT_EQ(qualifying[0].value, FormatLapTime(41234));
    EXPECT_EQ(qualifying[1].gap, "+" + FormatLapTime(766));
    EXPECT_FALSE(qualifying[0].current);
    // "7" is matched against the pilot number, not the place: pilot 7 stands second here.
    EXPECT_TRUE(qualifying[1].current) << "the driver now running";
    tables = {};
}

TEST(SystemPcClock, DatesComeFromTheLocalClockInTheShortFormat)
{
    SetLocalClock([] { return CivilDateTime{{2026, 3, 15}, 18, 10, 40}; });
    SystemPcClock clock;
    LocalTime now = clock.Now();
    EXPECT_EQ(now.hour, 18);
    EXPECT_EQ(now.minute, 10);
    // The expected text comes from the same formatter, so this checks which date is used and not
    // how it is laid out.
    EXPECT_EQ(clock.ShortDate(), ShortDateText(CivilDate{2026, 3, 15}));
    // The fixed clock is process-wide and would otherwise outlive this test.
    SetLocalClock({});
}

TEST(UsageFileRecorder, ARecordTheDiskRefusesIsToldNotOnlyLogged)
{
    char name[] = "/tmp/quen-full-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::filesystem::path folder = name;
    Config().OpenInMemory();
    Config().WriteAllDefaults();
    UsageFile usage;
    ASSERT_TRUE(usage.Open(folder / "rental.dat", nullptr));
    UsageSpool spool(folder / kUsageJournalName, usage);
    FileProblems problems;
    UsageFileRecorder recorder(&problems, &spool);
    recorder.AppendUsageRecord("15/03/2010", 2, 60, 1);
    // TakeAll also empties the box, so each later call sees only what was told since.
    EXPECT_TRUE(problems.TakeAll().empty());

    {
        // One record is 24 bytes, so the first already fills rental.dat to the limit and the
        // second finds no room. The limit ends with this block.
        test::FullDisk full(24);
        recorder.AppendUsageRecord("15/03/2010", 2, 61, 2);
        ResultsModuleSink sink(&problems);
        sink.SaveRaceResults(folder / "GP_20100315120000.INI", "1"); // no file: nothing to save, nothing told
    }
    const auto told = problems.TakeAll();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].find(LanguageText("frase_usage_kept") + ": "), 0u) << told[0];
    EXPECT_NE(told[0].find("rental.dat"), std::string::npos) << told[0];
    // Kept, and written with the next record once there is room.
    recorder.AppendUsageRecord("15/03/2010", 2, 62, 3);
    // Amounts 60, 61 and 62: a lost record would leave 2, one written twice would make 4.
    EXPECT_EQ(usage.RecordCount(), 3u);
    EXPECT_TRUE(problems.TakeAll().empty());
    std::filesystem::remove_all(folder);
}

// The end of a GP race session: its lap chart and its report, named for the
// same moment, the report linking to the chart, both naming the session.
class SessionEndFiles : public testing_support::ReportFolder {};

TEST_F(SessionEndFiles, RaceReportLinksToTheChartOfItsSession)
{
    const auto gpFile = folder / "GP_20100315120000.INI";
    std::ofstream(gpFile, std::ios::binary) << "[config]\r\nname=Winter Cup\r\n[races]\r\n1=Sprint\r\n";
    LapLogFeed lapLog;
    SessionReportWriter reports;
    // Joins the writer to the feed's charts; the two objects are otherwise separate, and the
    // report's link depends on both.
    reports.ChartsWith(lapLog.Charts());
    std::vector<std::filesystem::path> published; // what the night's publishing is given
    reports.PublishWith([&](const std::filesystem::path& file) { published.push_back(file); });
    const LapSession session{SessionMode::Race, gpFile, "1", 2, "Winter Cup"};
    lapLog.SessionStarted(session);
    // Lap 1 is the quicker, 39000 against 41000, but the record gives 41000 as the best. The mean
    // still takes in both: (39000 + 41000) / 2 = 40000.
    lapLog.LapCounted({1, "ANA", 1, 39000, 1039000, false, false});
    lapLog.LapCounted({1, "ANA", 2, 41000, 1080000, true, true});
    SessionRecord record;
    record.identity = session;
    record.completed = true;
    record.duration = 600000;
    record.title = "Sprint";
    LaneRecord& ana = record.classification.emplace_back();
    ana.lane = 1;
    ana.number = "7";
    ana.driver = "ANA";
    ana.laps = 2;
    ana.best = 41000;
    ana.mean = 40000;
    ana.colorName = "RED";
    // Copied only once the row is filled in, since later changes through the reference would not
    // reach the copy.
    record.lanes = record.classification;
    reports.Keep(record);
    lapLog.SessionEnded();

    const auto race = folder / "html" / "race";
    const auto chart = race / "2010-03-15-18-30-05_Race_Graphic.HTM";
    ASSERT_TRUE(std::filesystem::exists(chart));
    const std::string report = Read(race / "2010-03-15-18-30-05_Race.HTM");
    EXPECT_NE(report.find("<a href=\"./2010-03-15-18-30-05_Race_Graphic.HTM\">GRAPHIC</a>"), std::string::npos)
        << report;
    EXPECT_NE(report.find("<h2>\r\nWinter Cup - Sprint - Session 2\r\n</h2>"), std::string::npos) << report;
    const std::string page = Read(chart);
    EXPECT_NE(page.find("Winter Cup - Sprint - Session 2"), std::string::npos);
    // Times count ten-thousandths of a second, so 41000 reads 04.1000; lap 1 would have read
    // 03.9000.
    EXPECT_NE(page.find("ANA 2: 04.1000"), std::string::npos) << "the report's best, not lap 1";
    // The order matters too: the chart is published before the page that links to it.
    EXPECT_EQ(published, (std::vector<std::filesystem::path>{chart, race / "2010-03-15-18-30-05_Race.HTM"}));

    // Reports switched off: neither file, and no report links to nothing.
    std::filesystem::remove_all(race);
    // The store is written first and LoadParameters then reads the switch from it, so keep these
    // two calls in this order.
    Config().Store().Write("parameters", "save_data_race", "0");
    Config().LoadParameters();
    const LapSession next{SessionMode::Race, gpFile, "1", 3, "Winter Cup"};
    lapLog.SessionStarted(next);
    record.identity = next;
    record.lanes.clear();
    record.classification.clear();
    reports.Keep(record);
    lapLog.SessionEnded();
    // The folder was removed above, so its absence shows that neither page was written.
    EXPECT_FALSE(std::filesystem::exists(race));
    // Still the two files of the first session.
    EXPECT_EQ(published.size(), 2u) << "nothing unsaved is published";
}

} // namespace
} // namespace quen
