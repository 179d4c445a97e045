/*
 * Turns a championship INI file into its HTML page and checks the page, its file name and the
 * result lists written back into the INI. The tests that touch the disk put a file in the
 * fixture's temporary folder, by copying the sample or saving an IniStore, and hand its path to
 * WriteGpReport. GpReportPage, GpReportName and FittingFileName are also called directly, with no
 * report file involved.
 */
#include "results/reports/gp_report.h"

#include "foundation/ini_store.h"
#include "report_fixture.h"

namespace quen {
namespace {

using testing_support::ReportFolder;

class GpReport : public ReportFolder {
protected:
    std::filesystem::path CopyFixture()
    {
        std::filesystem::path gp = folder / "GP_20100315120000.INI";
        std::filesystem::copy_file(std::filesystem::path(QUEN_REPORTS_TEST_DATA) / "fixtures" / "championship.ini", gp);
        return gp;
    }
};

TEST_F(GpReport, WholeChampionshipPage)
{
    std::filesystem::path gp = CopyFixture();
    GpReportOutcome out = WriteGpReport(gp);
    ASSERT_TRUE(out.written) << out.error;
    EXPECT_EQ(out.gpName, "Summer/Winter Cup");
    // The slash would start another folder, so it becomes a dash on disk while gpName keeps it.
    EXPECT_EQ(out.file, folder / "html" / "gp" / "2010-03-15 - Summer-Winter Cup.HTM");
    ExpectGolden(Read(out.file), "gp_report.htm");

    // The results went into the GP file first.
    IniStore store;
    ASSERT_TRUE(store.Load(gp, nullptr));
    // Order counts here: 1, 3, 2 is not numeric, so sorting the keys would fail the check.
    EXPECT_EQ(store.Keys("gp_result_pilots"), (std::vector<std::string>{"1", "3", "2"}));
    EXPECT_EQ(store.Keys("race_2_result_pilots"), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(store.Keys("qualifying_result_pilots"), (std::vector<std::string>{"2", "1"}));

    // Written twice, the page is the same.
    EXPECT_EQ(Read(WriteGpReport(gp).file), Read(out.file));
}

TEST_F(GpReport, NoBestLapBlockWhenEveryBestIsZero)
{
    IniStore gp;
    gp.Parse("[config]\nname=Cup\ndate=15/03/2010\n[gp_result_pilots]\n1=ANA\n2=BIA\n"
             "[gp_result_best_times]\n1=0\n2=0\n[gp_result_best_slots]\n1=0\n2=0\n");
    std::string page = GpReportPage(gp);
    EXPECT_EQ(page.find("BEST - LAP"), std::string::npos);
    EXPECT_NE(page.find("RESULT GP"), std::string::npos);

    // One time above zero is enough to bring the block back, although key 1 still has 0.
    gp.Write("gp_result_best_times", "2", "61234");
    page = GpReportPage(gp);
    EXPECT_NE(page.find("<h3>\r\nBEST - LAP\r\n</h3>"), std::string::npos);
}

TEST_F(GpReport, AbsentFileWritesNothing)
{
    GpReportOutcome out = WriteGpReport(folder / "GP_missing.INI");
    EXPECT_FALSE(out.written);
    EXPECT_FALSE(std::filesystem::exists(folder / "html"));
    // Writing the results back must not create the INI file that was asked for.
    EXPECT_FALSE(std::filesystem::exists(folder / "GP_missing.INI"));
}

TEST_F(GpReport, NamesLongerThanTheFileSystemTakesAreCutAndStayApart)
{
    IniStore gp;
    const std::string longName(300, '\xC7'); // two bytes each on disk
    // The two names differ in their last letter alone, which a plain cut at the limit would drop,
    // giving both reports one path.
    gp.Parse("[config]\ndate=15/03/2010\nname=" + longName + "A\n");
    const std::filesystem::path a = folder / "GP_20100315120000.INI", b = folder / "GP_20100315120001.INI";
    ASSERT_TRUE(gp.Save(a, nullptr));
    gp.Write("config", "name", longName + "B");
    ASSERT_TRUE(gp.Save(b, nullptr));
    GpReportOutcome first = WriteGpReport(a), second = WriteGpReport(b);
    ASSERT_TRUE(first.written) << first.error;
    ASSERT_TRUE(second.written) << second.error;
    EXPECT_NE(first.file, second.file);
    EXPECT_LE(first.file.filename().string().size(), 255u);
    EXPECT_EQ(first.file.extension(), ".HTM");
    EXPECT_EQ(first.file.filename().string().rfind("2010-03-15 - \xC3\x87", 0), 0u);
    // A name that fits is kept whole.
    EXPECT_EQ(FittingFileName("2010-03-15 - Cup.HTM", 255), "2010-03-15 - Cup.HTM");
}

TEST(GpReportName, DateAndNameMakeOneFileName)
{
    // Without the fixture the test sets the date format itself, so one left by another test cannot
    // change how 15/03/2010 is read.
    SetSystemShortDateFormat(ShortDateFormat{});
    EXPECT_EQ(GpReportName("15/03/2010", "Summer/Winter Cup"), "2010-03-15 - Summer-Winter Cup.HTM");
    EXPECT_EQ(GpReportName("15/03/2010", "A\\B/C"), "2010-03-15 - A-B-C.HTM");
    // A date that is no short date stays as stored, made safe for a file name.
    EXPECT_EQ(GpReportName("March 2010/1", "Cup"), "March 2010-1 - Cup.HTM");
}

} // namespace
} // namespace quen
