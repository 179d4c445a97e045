// Every kind of file and folder the program writes, through its real writers,
// while the process umask is 077 (as the sound library sets it for a moment
// on its own thread): each gets its own mode, config.ini only its owner's.
#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/startup.h"
#include "gp/gp_list.h"
#include "rental/usage_file.h"
#include "rental/usage_journal.h"
#include "rental/usage_prune.h"
#include "rental/usage_report.h"
#include "results/laps/lap_chart.h"
#include "results/laps/lap_log.h"
#include "results/listings/listing_writer.h"
#include "results/listings/text_port.h"
#include "results/reports/report_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quen {
namespace {

namespace fs = std::filesystem;

// The permission bits in octal, "missing" for no file.
std::string ModeOf(const fs::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return "missing";
    char text[8];
    std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(st.st_mode & 07777));
    return text;
}

class FileModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/quen-modes-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        folder_ = root_ / "club";
        old_ = ::umask(077);
    }
    void TearDown() override
    {
        ::umask(old_);
        CloseUsageFile();
        fs::remove_all(root_);
    }
    fs::path root_, folder_;
    mode_t old_ = 022;
};

TEST_F(FileModes, EveryFileAndFolderWrittenGetsItsModeUnderANarrowUmask)
{
    NoMachineActions machine;
    StartupModules modules;
    modules.prepareUsageFile = [] { PrepareUsageFileAtStartup(); };
    std::string error;
    ASSERT_TRUE(RunStartup(folder_, machine, modules, &error)) << error;
    LogEvent("written under umask 077");
    SetParameter("save_data_race", "1");

    // A session's lap log, its report and its lap chart.
    LapLogFile lapLog;
    ASSERT_TRUE(lapLog.Create(folder_ / "laps", "2010-03-15 20-00-00_Race", &error)) << error;
    ASSERT_TRUE(lapLog.Append(LapLogLine({"race", "", "", 0}, {1, "ANA", 1, 30000, 30000, false}), &error)) << error;
    ReportOutcome report = WriteReportFile("race", "2010-03-15 20-00-00_Race.HTM", "<html></html>");
    ASSERT_TRUE(report.written) << report.error;
    ReportOutcome chart = WriteLapChart(lapLog.Path(), {"race", "", "", 0}, LocalNow());
    ASSERT_TRUE(chart.written) << chart.error;

    // Lane usage: a record, the journal of a running stint, the prune's copy, the report's totals.
    ASSERT_TRUE(AppendUsageRecord("15/03/2010", 2, 180, 1, &error)) << error;
    ASSERT_TRUE(WriteUsageJournal(folder_ / kUsageJournalName, {"15/03/2010", {{1, 2, 0, 10}}}, &error)) << error;
    CloseUsageFile();
    ASSERT_TRUE(PruneUsageFile(folder_ / "rental.dat", 100000, LocalNow(), &error)) << error;
    ASSERT_TRUE(SaveUsageTotals(folder_ / "rental.ini", UsageTotals{}, UsageRange{}, &error)) << error;

    // A championship and its export; the listing and a text port that is a file.
    const std::string championship = gp::CreateGp(folder_, gp::NewGpSettings("15/03/2010"),
                                                  std::chrono::system_clock::now(), &error);
    ASSERT_FALSE(championship.empty()) << error;
    ASSERT_TRUE(gp::ExportGp(folder_, championship, &error)) << error;
    ASSERT_TRUE(ListingOpen(&error)) << error;
    ListingPut(1, "LINE");
    ListingClose();
    ASSERT_TRUE(PrintToTextPort({"LINE"}, (root_ / "lpt1.prn").string(), &error)) << error;

    struct Expected {
        fs::path path;
        const char* mode;
    };
    const std::vector<Expected> expected = {
        {folder_, "755"},
        {folder_ / "config.ini", "600"},
        {folder_ / "logs", "755"},
        {folder_ / "logs" / (LogDayName() + ".LOG"), "644"},
        {folder_ / "html", "755"},
        {folder_ / "export", "755"},
        {folder_ / "laps", "755"},
        {lapLog.Path(), "644"},
        {folder_ / "html" / "race", "755"},
        {report.file, "644"},
        {chart.file, "644"},
        {folder_ / "rental.dat", "644"},
        {folder_ / kUsageJournalName, "644"},
        {folder_ / "rental.ini", "644"},
        {folder_ / championship, "644"},
        {folder_ / "export" / "gp.dat", "644"},
        {ListingFilePath(), "644"},
        {root_ / "lpt1.prn", "644"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(ModeOf(e.path), e.mode) << e.path;
}

} // namespace
} // namespace quen
