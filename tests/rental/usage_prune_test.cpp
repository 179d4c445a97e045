#include "rental/usage_prune.h"

#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/startup.h"
#include "rental/usage_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

using testing_support::TempFolder;

std::string March(int day) { return (day < 10 ? "0" : "") + std::to_string(day) + "/03/2010"; }

class Prune : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSystemShortDateFormat(ShortDateFormat{});
        file = folder.Path() / "rental.dat";
    }
    void Fill(const std::vector<std::string>& dates)
    {
        UsageFile usage;
        ASSERT_TRUE(usage.Open(file, nullptr));
        std::int32_t lane = 1;
        for (const auto& d : dates)
            ASSERT_TRUE(usage.Append({d, 2, 60, lane++}));
    }
    std::vector<UsageRecord> Records()
    {
        UsageFile usage;
        EXPECT_TRUE(usage.Open(file, nullptr));
        std::vector<UsageRecord> all;
        UsageRecord r;
        while (usage.Read(r))
            all.push_back(r);
        return all;
    }
    TempFolder folder;
    std::filesystem::path file;
    const CivilDateTime now{{2010, 3, 15}, 10, 0, 0};
};

TEST_F(Prune, SevenDaysKeepTheNinthToTheFifteenth)
{
    std::vector<std::string> dates;
    for (int d = 1; d <= 16; ++d)
        dates.push_back(March(d));
    dates.push_back("garbage");
    Fill(dates);

    std::string error;
    ASSERT_TRUE(PruneUsageFile(file, 7, now, &error)) << error;
    std::vector<UsageRecord> kept = Records();
    ASSERT_EQ(kept.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(kept[i].date, March(9 + i));
        EXPECT_EQ(kept[i].lane, 9 + i); // identical copies, in file order
        EXPECT_EQ(kept[i].amount, 60);
    }
    // A date that cannot be read is kept rather than lost.
    EXPECT_EQ(kept[8].date, "garbage");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "temp.dat"));
}

TEST_F(Prune, ZeroDaysKeepNoneAndOneDayKeepsToday)
{
    Fill({March(14), March(15), March(15)});
    ASSERT_TRUE(PruneUsageFile(file, 1, now, nullptr));
    EXPECT_EQ(Records().size(), 2u);
    ASSERT_TRUE(PruneUsageFile(file, 0, now, nullptr));
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(Prune, FailureLeavesTheFileAsItWas)
{
    Fill({March(1), March(15)});
    // temp.dat cannot be created where a folder of that name stands.
    std::filesystem::create_directory(folder.Path() / "temp.dat");
    std::string error;
    EXPECT_FALSE(PruneUsageFile(file, 7, now, &error));
    EXPECT_NE(error.find("temp.dat"), std::string::npos);
    EXPECT_EQ(Records().size(), 2u);
}

// Many blocks' worth of records, as years of a club's use leave them: the
// result is what a copy record by record writes, odd records and torn tail included.
TEST_F(Prune, LargeFileGivesTheSameBytesAsACopyRecordByRecord)
{
    std::string bytes, expected;
    for (int i = 0; i < 100000; ++i) {
        const UsageRecord record{March(1 + (i / 6000) % 16), 1 + i % 14, i, 1 + i % 8};
        std::string raw = EncodeUsageRecord(record);
        if (i % 9973 == 0) {
            raw[0] = static_cast<char>(200); // a length past the date field
            raw[11] = 'x';                   // and a byte past the date
        }
        bytes += raw;
        if (record.date >= March(9))
            expected += EncodeUsageRecord(DecodeUsageRecord(raw));
    }
    bytes += std::string("\x0a"
                         "15/03",
                         6); // a torn last record
    ASSERT_TRUE(WriteFileAtomically(file, bytes, nullptr));

    std::string error;
    ASSERT_TRUE(PruneUsageFile(file, 7, now, &error)) << error;
    std::string after;
    ASSERT_TRUE(ReadWholeFile(file, after));
    EXPECT_EQ(after.size(), expected.size());
    EXPECT_TRUE(after == expected);
}

TEST(PreserveDaysSetting, OnlyWholeNonNegativeNumbers)
{
    EXPECT_EQ(PreserveDays("7"), 7);
    EXPECT_EQ(PreserveDays(" 30 "), 30);
    EXPECT_EQ(PreserveDays("0"), 0);
    for (const char* bad : {"", "-1", "7 days", "1.5", "x"})
        EXPECT_FALSE(PreserveDays(bad)) << bad;
}

TEST(UsageStartup, FirstStartCreatesAnEmptyFileAndLeavesNoTemp)
{
    TempFolder folder;
    SetSystemShortDateFormat(ShortDateFormat{});
    Program().folder = folder.Path();
    Config().OpenInMemory();
    Config().WriteAllDefaults();
    Config().LoadParameters();

    PrepareUsageFileAtStartup();
    EXPECT_TRUE(Usage().IsOpen());
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "rental.dat"), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "temp.dat"));

    // Records appended through the program's file are on disk at once.
    EXPECT_TRUE(AppendUsageRecord(TodayText(), 1, 330, 1));
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "rental.dat"), 24u);

    // A prune while open keeps the program's file usable on the new file.
    EXPECT_TRUE(PruneUsageFile());
    EXPECT_TRUE(AppendUsageRecord(TodayText(), 2, 10, 2));
    RewindUsageFile();
    UsageRecord r;
    int count = 0;
    while (ReadUsageRecord(r))
        ++count;
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(UsageFileAtEnd());
    CloseUsageFile();
    Program().folder.clear();
}

} // namespace
} // namespace quen
