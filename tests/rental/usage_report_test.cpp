/*
 * Takes the rental usage report from typed dates to the written listing. Two date texts are
 * checked into a range, the usage records inside it are summed by kind and lane, and the sums go
 * to rental.ini and the listing file. The fixture works on program-wide objects (program folder,
 * configuration, clock, usage file), so SetUp fills them in order and TearDown resets the clock
 * and folder for the next test. A fixed clock and an in-memory configuration keep the results
 * independent of the machine.
 */
#include "rental/usage_report.h"

#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/ini_store.h"
#include "foundation/lanes.h"
#include "foundation/startup.h"
#include "results/listings/listing_writer.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace quen {
namespace {

using testing_support::TempFolder;

class UsageReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default format reads and writes day/month/year, which the date texts in these tests
        // rely on.
        SetSystemShortDateFormat(ShortDateFormat{});
        SetLocalClock([] { return CivilDateTime{{2010, 3, 16}, 9, 30, 0}; });
        Program().folder = folder.Path();
        Config().OpenInMemory("[parameters]\nlanguage=language_us\n");
        // The defaults go into the store before LoadParameters reads it; the sale lengths of 300
        // and 600 s used further down come from them.
        Config().WriteAllDefaults();
        Config().LoadParameters();
        LoadColors();
        LoadLanes();
        // A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(OpenUsageFile());
    }
    void TearDown() override
    {
        // The folder member outlives TearDown, so the usage file is closed while its fixture still
        // holds the folder.
        CloseUsageFile();
        SetLocalClock({});
        Program().folder.clear();
    }
    void Add(const char* date, std::int32_t kind, std::int32_t amount, std::int32_t lane)
    {
        // ASSERT returns from this helper only; the calling test goes on, already marked as
        // failed.
        ASSERT_TRUE(usage.Append({date, kind, amount, lane}));
    }
    UsageRange Range(const char* start, const char* end)
    {
        UsageDateCheck check = CheckUsageDates(start, end);
        EXPECT_EQ(check.fieldToFix, UsageDateField::kNone) << start << " " << end;
        return check.range;
    }
    TempFolder folder;
    // Bound before SetUp runs; the reference stays valid because SetUp opens this same object
    // rather than making a new one.
    UsageFile& usage = Usage();
};

TEST_F(UsageReport, DateChecksNameTheFieldToFix)
{
    // Five past midnight on the first of a month: yesterday as the start has to step back over the
    // month's end, to 28 February in 2010.
    SetLocalClock([] { return CivilDateTime{{2010, 3, 1}, 0, 5, 0}; });
    UsageDateTexts initial = InitialUsageDateTexts();
    EXPECT_EQ(initial.start, "28/02/2010");
    EXPECT_EQ(initial.end, "01/03/2010");

    // The start is judged first, so "xx" with "yy" names the start although both are bad. Only the
    // start may carry a time of day. Both dates are taken at midnight otherwise, which makes 14/03
    // 12:00 later than an end of 14/03.
    struct Case {
        const char* start;
        const char* end;
        UsageDateField fix;
    } cases[] = {
        {"14/03/2010", "15/03/2010", UsageDateField::kNone},
        {"15/03/2010", "15/03/2010", UsageDateField::kNone},
        {"14/03/2010 12:00", "15/03/2010", UsageDateField::kNone},
        {"14/03/2010 12:00", "14/03/2010", UsageDateField::kStart}, // the end is that day's midnight
        {"16/03/2010", "15/03/2010", UsageDateField::kStart},
        {"32/03/2010", "15/03/2010", UsageDateField::kStart},
        {"", "15/03/2010", UsageDateField::kStart},
        {"xx", "yy", UsageDateField::kStart},
        {"14/03/2010", "15/03/2010 23:00", UsageDateField::kEnd},
        {"14/03/2010", "", UsageDateField::kEnd},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckUsageDates(c.start, c.end).fieldToFix, c.fix) << c.start << " | " << c.end;
}

TEST_F(UsageReport, TotalsCountOnlyTheRangeAndTheKnownKindsAndLanes)
{
    // Kind 1 on lane 1 has one amount per day from 13 to 16 March, all different, so a wrong sum
    // tells which day slipped in or was left out.
    Add("13/03/2010", 1, 100, 1);
    Add("14/03/2010", 1, 200, 1);
    Add("14/03/2010", 2, 50, 6);
    Add("15/03/2010", 1, 300, 1);
    Add("15/03/2010", 2, 70, 6);
    Add("15/03/2010", 0, 999, 1); // unknown kinds and lanes change nothing
    Add("15/03/2010", 15, 999, 1);
    // Lanes 9 and 0 lie just outside the known lanes 1 to 8, as kinds 0 and 15 do for kinds 1 to
    // 14.
    Add("15/03/2010", 1, 999, 9);
    Add("15/03/2010", 1, 999, 0);
    // The file accepts a text that is no date; the record is passed over when the totals are made.
    Add("bad date", 1, 999, 1);
    Add("16/03/2010", 1, 400, 1);

    // Start and end are both included, so equal dates cover that one day. One stray 999 would turn
    // the sum of 300 into 1299.
    UsageTotals sameDay = TotalUsage(usage, Range("15/03/2010", "15/03/2010"));
    EXPECT_EQ(sameDay.At(1, 1), 300);
    EXPECT_EQ(sameDay.At(2, 6), 70);
    EXPECT_EQ(sameDay.Sum(1), 300);

    // 200 + 300 = 500 for kind 1 and 50 + 70 = 120 for kind 2.
    UsageTotals twoDays = TotalUsage(usage, Range("14/03/2010", "15/03/2010"));
    EXPECT_EQ(twoDays.At(1, 1), 500);
    EXPECT_EQ(twoDays.Sum(2), 120);

    // Record dates are at midnight, so a start at noon leaves that day out.
    UsageTotals fromNoon = TotalUsage(usage, Range("14/03/2010 12:00", "15/03/2010"));
    EXPECT_EQ(fromNoon.At(1, 1), 300);
    EXPECT_EQ(fromNoon.At(2, 6), 70);

    for (int kind = 3; kind <= 14; ++kind)
        EXPECT_EQ(twoDays.Sum(kind), 0);
}

TEST_F(UsageReport, CoinsAndTimeTexts)
{
    // Only whole sales count: 1300 s at 600 s each gives 2 and drops the remaining 100 s.
    EXPECT_EQ(Coins(3600, 300), 12);
    EXPECT_EQ(Coins(1300, 600), 2);
    EXPECT_EQ(Coins(650, 600), 1);
    EXPECT_EQ(Coins(599, 600), 0);
    EXPECT_EQ(Coins(3600, 0), 0); // a sale length of 0 sells nothing
    EXPECT_EQ(Coins(3600, -5), 0);

    // Hours are not wrapped into days and may grow past two digits: 359999 s is 99:59:59, one
    // second more gives 100:00:00.
    struct Case {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"}, {3725, "01:02:05"}, {1950, "00:32:30"}, {359999, "99:59:59"}, {360000, "100:00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(UsageTimeText(c.seconds), c.text);
}

TEST_F(UsageReport, SalesLengthsComeFromTheParameters)
{
    Config().Store().Write("parameters", "time_session_practice_b", "450");
    Config().Store().Write("parameters", "time_session_practice_c", "ten");
    Config().LoadParameters();
    PracticeSaleLengths lengths = ReadPracticeSaleLengths();
    // 1800 and 300 are the defaults left alone. "ten" is no number and becomes 0, a length for
    // which Coins gives no sales.
    EXPECT_EQ(lengths.seconds, (std::array<std::int64_t, 4>{1800, 300, 450, 0}));
}

TEST_F(UsageReport, ReportWritesRentalIniAndTheListing)
{
    Add("14/03/2010", 1, 330, 1);
    Add("14/03/2010", 2, 3725, 1);
    Add("14/03/2010", 2, 3725, 2);
    Add("15/03/2010", 4, 3600, 2); // practice [A]: 12 sales of 300 s
    Add("15/03/2010", 8, 1, 2);
    Add("15/03/2010", 12, 1, 2);
    Add("15/03/2010", 5, 1300, 3); // practice [B]: 2 and 1 sales of 600 s
    Add("15/03/2010", 5, 650, 4);
    Add("15/03/2010", 9, 1, 3);
    Add("15/03/2010", 9, 1, 4);
    Add("15/03/2010", 13, 1, 3);
    Add("12/03/2010", 3, 999, 1); // outside the range

    UsageReportResult made = MakeUsageReport("14/03/2010", "15/03/2010", ReadPracticeSaleLengths());
    ASSERT_EQ(made.fieldToFix, UsageDateField::kNone);
    EXPECT_TRUE(made.listed);
    EXPECT_TRUE(made.problems.empty()) << made.problems;

    IniStore ini;
    ASSERT_TRUE(ini.Load(folder.Path() / "rental.ini", nullptr));
    // One section per kind is expected even where nothing was used, in the order of
    // kUsageKindNames after the dates.
    std::vector<std::string> expectedSections{"date"};
    for (const char* name : kUsageKindNames)
        expectedSections.push_back(name);
    EXPECT_EQ(ini.Sections(), expectedSections);
    EXPECT_EQ(ini.Read("date", "start"), "14/03/2010");
    EXPECT_EQ(ini.Read("date", "end"), "15/03/2010");
    EXPECT_EQ(ini.Keys("off C"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(ini.Read("race", "2"), "3725");
    // The file keeps the seconds themselves, not the 12 sales they make.
    EXPECT_EQ(ini.Read("practice A", "2"), "3600");
    EXPECT_EQ(ini.Read("practice +", "1"), "0");
    EXPECT_EQ(ini.Read("off B", "3"), "1");

    std::string listing, golden;
    ASSERT_TRUE(ReadWholeFile(ListingFilePath(), listing));
    ASSERT_TRUE(ReadWholeFile(std::string(QUEN_RENTAL_GOLDEN) + "/usage_listing.txt", golden));
    // On a mismatch the listing is kept for comparison, in binary so that its line ends stay as
    // they were.
    if (listing != golden)
        std::ofstream("usage_listing.actual.txt", std::ios::binary) << listing;
    EXPECT_EQ(listing, golden) << "actual output written to usage_listing.actual.txt";

    // A bad range writes nothing new.
    std::filesystem::remove(folder.Path() / "rental.ini");
    // With the earlier rental.ini removed, its absence afterwards shows that the dates are checked
    // before anything is written.
    made = MakeUsageReport("15/03/2010", "14/03/2010", ReadPracticeSaleLengths());
    EXPECT_EQ(made.fieldToFix, UsageDateField::kStart);
    EXPECT_FALSE(made.listed);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "rental.ini"));

    // Without its usage file the report still prints, but says the zeros are no totals.
    CloseUsageFile();
    made = MakeUsageReport("14/03/2010", "15/03/2010", ReadPracticeSaleLengths());
    EXPECT_EQ(made.fieldToFix, UsageDateField::kNone);
    EXPECT_TRUE(made.listed);
    // The problem text has to name the file that is not open, while the date fields stay accepted.
    EXPECT_NE(made.problems.find("rental.dat"), std::string::npos) << made.problems;
}

} // namespace
} // namespace quen
