/*
 * Follows a lap from its log line to the chart drawn from it. Lines are formatted, read back, and
 * written to one file per session, either directly through LapLogFile or queued through
 * LapLogWriter, which has to survive a full disk. The chart is built from the log file alone and
 * takes its best laps from the flags stored there, so the log's format and the chart depend on
 * each other. The file tests use the report fixture's folder and parameters.
 */
#include "results/laps/lap_chart.h"
#include "results/laps/lap_log.h"
#include "results/laps/lap_log_writer.h"

#include "../../support/full_disk.h"
#include "../reports/report_fixture.h"

#include <atomic>

#include <gtest/gtest.h>

#include <fstream>

namespace quen {
namespace {

using testing_support::ReportFolder;

TEST(LapLogLine, FieldsAsWrittenAndReadBack)
{
    struct Case {
        LapLogSession session;
        LapLogLap lap;
        std::string line;
    };
    // Times count ten-thousandths of a second: 43219 is 4.3219 s, written 04.3219. 612345 is
    // 61.2345 s, and past a minute only one decimal is written, 01:01.2.
    const Case cases[] = {
        {{"race", "", "", 0},
         {3, "BLUE", 1, 43219, 1012345, false, false},
         "race,,,0,3,BLUE,1,43219,04.3219,1012345,0,0\r\n"},
        // A GP qualifying run; a lap over a minute is written mm:ss.d.
        {{"qualifying", "GP_20101112130000.INI", "", 4},
         {4, "ANA", 2, 612345, 2000000, true, true},
         "qualifying,GP_20101112130000.INI,,4,4,ANA,2,612345,01:01.2,2000000,1,1\r\n"},
        // Names holding the separator or quotes are quoted, quotes doubled.
        {{"race", "GP_1.INI", "2", 3},
         {1, "SILVA, \"ZE\"", 7, 40000, 5, false, true},
         "race,GP_1.INI,2,3,1,\"SILVA, \"\"ZE\"\"\",7,40000,04.0000,5,0,1\r\n"},
        {{"practice", "", "", 0},
         {8, "BRANCO\xC7", 12, 39999, 7, false, false},
         "practice,,,0,8,BRANCO\xC7,12,39999,03.9999,7,0,0\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LapLogLine(c.session, c.lap), c.line);
        // The reader needs the header in front, and takes the session's own fields from the lap
        // lines.
        LapLogContents back = ReadLapLog(LapLogHeader() + c.line);
        ASSERT_EQ(back.laps.size(), 1u) << c.line;
        EXPECT_EQ(back.session.kind, c.session.kind);
        EXPECT_EQ(back.session.gpFile, c.session.gpFile);
        EXPECT_EQ(back.session.race, c.session.race);
        EXPECT_EQ(back.session.session, c.session.session);
        const LapLogLap& lap = back.laps[0];
        // A quoted name has to come back without its outer quotes and with the doubled ones single
        // again.
        EXPECT_EQ(lap.driver, c.lap.driver);
        // The lap time must be read from the raw column: 612345 could not be regained from
        // 01:01.2.
        EXPECT_EQ(std::tie(lap.lane, lap.lap, lap.lapTime, lap.crossing, lap.penalty, lap.best),
                  std::tie(c.lap.lane, c.lap.lap, c.lap.lapTime, c.lap.crossing, c.lap.penalty, c.lap.best));
    }
}

TEST(ReadLapLog, FilesWrittenBeforeTheBestColumnStillRead)
{
    // The older lines end with the penalty flag. A missing best flag reads as false, and the lap
    // itself is kept.
    const std::string older = "kind,gp_file,race,session,lane,driver,lap,lap_time,lap_time_text,crossing,penalty\r\n"
                              "race,,,0,3,BLUE,2,43219,04.3219,1012345,1\r\n";
    LapLogContents back = ReadLapLog(older);
    ASSERT_EQ(back.laps.size(), 1u);
    EXPECT_EQ(back.laps[0].lapTime, 43219);
    EXPECT_TRUE(back.laps[0].penalty);
    EXPECT_FALSE(back.laps[0].best);
    // A flag of 2 drops the whole line rather than counting as set.
    EXPECT_TRUE(ReadLapLog(LapLogHeader() + "race,,,0,3,BLUE,2,43219,04.3219,1012345,0,2\r\n").laps.empty())
        << "a flag is 0 or 1";
}

TEST(ReadLapLog, SkipsTheHeaderAndALineCutByACrash)
{
    LapLogSession s{"race", "", "", 0};
    // The third line breaks off inside the lap time and has no line end. Reading its 4 as a full
    // value would add a false lap, so the line is left out and the two before it stay.
    std::string text = LapLogHeader() + LapLogLine(s, {1, "RED", 1, 40000, 1, false}) +
                       LapLogLine(s, {2, "BLUE", 1, 41000, 2, false}) + "race,,,0,1,RED,2,4";
    LapLogContents back = ReadLapLog(text);
    ASSERT_EQ(back.laps.size(), 2u);
    EXPECT_EQ(back.laps[1].driver, "BLUE");
    EXPECT_TRUE(ReadLapLog(LapLogHeader()).laps.empty());
}

class LapFiles : public ReportFolder {};

TEST_F(LapFiles, EverySessionGetsItsOwnFileAndNoneIsReplaced)
{
    const auto laps = folder / "laps";
    // Both logs stay open together, so the second must neither empty nor share the file of the
    // first.
    LapLogFile first, second;
    std::string error;
    ASSERT_TRUE(first.Create(laps, "2010-03-15-18-30-05_Race", &error)) << error;
    ASSERT_TRUE(first.Append("one\r\n", &error)) << error;
    // The same second again (a restart): a second file beside the first.
    ASSERT_TRUE(second.Create(laps, "2010-03-15-18-30-05_Race", &error)) << error;
    EXPECT_EQ(first.Path().filename(), "2010-03-15-18-30-05_Race.CSV");
    EXPECT_EQ(second.Path().filename(), "2010-03-15-18-30-05_Race_2.CSV");
    // Written lines are in the file at once, without closing it.
    EXPECT_EQ(Read(first.Path()), LapLogHeader() + "one\r\n");
    // Creating a log already writes its header, before any lap arrives.
    EXPECT_EQ(Read(second.Path()), LapLogHeader());
}

TEST_F(LapFiles, AFolderThatCannotBeMadeIsAnError)
{
    // The temporary stream closes at the end of this statement, leaving a plain file that blocks
    // the folder's name.
    std::ofstream(folder / "laps") << "a file where the folder should be";
    LapLogFile file;
    std::string error;
    EXPECT_FALSE(file.Create(folder / "laps", "x", &error));
    EXPECT_NE(error.find("laps"), std::string::npos) << error;
    // Appending to a log that was never created reports failure, so the lost line does not go
    // unnoticed.
    EXPECT_FALSE(file.Append("lost\r\n", &error));
}

// Lane 1's fastest lap is its first, lane 2's is the lap across a pause:
// neither is a best in the race report, nor in the chart.
TEST_F(LapFiles, ChartShowsTheBestLapsTheLogMarksNotTheFastest)
{
    LapLogFile log;
    std::string error;
    ASSERT_TRUE(log.Create(folder / "laps", "s", &error)) << error;
    LapLogSession s{"race", "", "", 0};
    struct Lap {
        int lane, lap;
        std::int64_t time;
        bool best;
    };
    // Lane 1 has its mark on lap 2 with 43000, not on the faster 41000 of lap 1. Lane 2 has two
    // marks, 48000 and then 46000, and the later one holds; its 42000 on lap 3 has none.
    for (Lap l : {Lap{1, 1, 41000, false},
                  {2, 1, 47000, false},
                  {1, 2, 43000, true},
                  {2, 2, 48000, true},
                  {1, 3, 44000, false},
                  {2, 3, 42000, false},
                  {2, 4, 46000, true}})
        ASSERT_TRUE(
            log.Append(LapLogLine(s, {l.lane, l.lane == 1 ? "A&B" : "C", l.lap, l.time, 0, false, l.best}), &error));

    const CivilDateTime now{{2010, 3, 15}, 18, 30, 5};
    ReportOutcome out = WriteLapChart(log.Path(), s, now);
    ASSERT_TRUE(out.written) << out.error;
    // The chart's name comes from the time passed in, not from the name of the log.
    EXPECT_EQ(out.file, folder / "html" / "race" / "2010-03-15-18-30-05_Race_Graphic.HTM");
    EXPECT_EQ(LapChartName("race", now), "2010-03-15-18-30-05_Race_Graphic.HTM");
    std::string page = Read(out.file);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("src="), std::string::npos) << "nothing loaded from elsewhere";
    EXPECT_NE(page.find(R"(<meta name="viewport" content="width=device-width, initial-scale=1">)"), std::string::npos);
    EXPECT_NE(page.find("<title>15/03/2010 18:30 - Race - Graphic</title>"), std::string::npos);
    // One coloured line per lane (and its dark edge), a best-lap mark each.
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<polyline"), 4u);
    EXPECT_EQ(count("<circle"), 2u);
    char color[8];
    // The lane colour holds red in its lowest byte, so the bytes are taken from the low end up to
    // give the page's #rrggbb. Eight characters fit the text and its closing null.
    std::snprintf(color, sizeof color, "#%02x%02x%02x", LaneColorValue(1) & 0xFF, (LaneColorValue(1) >> 8) & 0xFF,
                  (LaneColorValue(1) >> 16) & 0xFF);
    EXPECT_NE(page.find(std::string("stroke=\"") + color + "\""), std::string::npos) << "lane 1's colour";
    // The driver's name must be escaped, or its & would be read as markup.
    EXPECT_NE(page.find("A&amp;B 2: 04.3000"), std::string::npos) << "lane 1's best is its second lap";
    EXPECT_NE(page.find("C 4: 04.6000"), std::string::npos) << "lane 2's best is the last one marked";
    // The closing tag in the pattern ties the time to the end of a drawn text.
    EXPECT_EQ(page.find("04.1000</text>"), std::string::npos) << "lap 1 labelled as a best";
    EXPECT_EQ(page.find("04.2000</text>"), std::string::npos) << "the lap across the pause labelled as a best";

    // With saving of race data switched off, the same log that gave a chart above gives none.
    StoreParameter("save_data_race", "0");
    EXPECT_FALSE(WriteLapChart(log.Path(), s, now).written) << "no report, no chart";
}

TEST_F(LapFiles, ChartHeadingsNameTheChampionshipSession)
{
    const auto gpFile = folder / "GP_20100315120000.INI";
    // Two races with different names show that the race number picks the heading; binary keeps the
    // line ends as given.
    std::ofstream(gpFile, std::ios::binary) << "[config]\r\nname=Winter Cup\r\n[races]\r\n1=Sprint\r\n2=Endurance\r\n";
    const CivilDateTime now{{2010, 3, 15}, 18, 30, 5};
    // A championship session gets a heading line of its own above the dated one. Without a
    // championship file only the dated line is left.
    struct Case {
        LapLogSession session;
        std::filesystem::path gp;
        std::vector<std::string> headings;
    } cases[] = {
        {{"race", "GP_20100315120000.INI", "2", 3},
         gpFile,
         {"Winter Cup - Endurance - Session 3", "15/03/2010 18:30 - Race - Graphic"}},
        {{"qualifying", "GP_20100315120000.INI", "", 4},
         gpFile,
         {"Winter Cup - Qualifying 4", "15/03/2010 18:30 - Qualifying - Graphic"}},
        {{"race", "", "", 0}, {}, {"15/03/2010 18:30 - Race - Graphic"}},
        {{"practice", "", "", 0}, {}, {"15/03/2010 18:30 - Practice - Graphic"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LapChartHeadings(c.session, c.gp, now), c.headings) << c.session.kind;

    LapLogFile log;
    std::string error;
    ASSERT_TRUE(log.Create(folder / "laps", "s", &error)) << error;
    ReportOutcome out = WriteLapChart(log.Path(), cases[0].session, now, gpFile);
    ASSERT_TRUE(out.written) << out.error;
    const std::string page = Read(out.file);
    // The title joins the heading lines with " - ", while on the page each has its own element.
    EXPECT_NE(page.find("<title>Winter Cup - Endurance - Session 3 - 15/03/2010 18:30 - Race - Graphic</title>"),
              std::string::npos);
    EXPECT_NE(page.find("<h2>\r\nWinter Cup - Endurance - Session 3\r\n</h2>"), std::string::npos);
}

// Sessions that follow one another while the disk is full: each log keeps
// its own lines, in order, and gets them once there is room.
TEST_F(LapFiles, LinesTheDiskRefusesGoToTheirOwnLogLater)
{
    // Atomic because the callbacks may run on another thread than the test. Declared before the
    // writer, the counters are destroyed after it, so a late callback still finds them.
    std::atomic<int> failures = 0, recoveries = 0;
    LapLogWriter writer({[&](const std::string&) { ++failures; }, [&] { ++recoveries; }}, std::chrono::milliseconds(5));
    const auto laps = folder / "laps";
    {
        // The disk counts as full only inside this block; leaving it gives the room back and lets
        // the waiting lines through.
        test::FullDisk full(0);
        writer.Open(laps, "first");
        writer.Add("a1\r\n");
        writer.Add("a2\r\n");
        // Opened while both lines of the first log are still waiting, so the writer must remember
        // which log each line belongs to.
        writer.Open(laps, "second"); // the first is complete
        writer.Add("b1\r\n");
        // False means that lines are still waiting, which has to be so while nothing can be
        // written.
        EXPECT_FALSE(writer.WaitWritten(std::chrono::milliseconds(100)));
    }
    ASSERT_TRUE(writer.WaitWritten(std::chrono::seconds(5)));
    // How often writing fails depends on timing, so only a lower bound is certain; the recovery is
    // reported once, not once per log.
    EXPECT_GE(failures, 1);
    EXPECT_EQ(recoveries, 1);
    // Header and lines appear once and in order, so the failed attempts left no doubled or partial
    // text behind.
    EXPECT_EQ(Read(laps / "first.CSV"), LapLogHeader() + "a1\r\na2\r\n");
    EXPECT_EQ(Read(laps / "second.CSV"), LapLogHeader() + "b1\r\n");
    EXPECT_EQ(writer.NewestFile(), laps / "second.CSV");
}

} // namespace
} // namespace quen
