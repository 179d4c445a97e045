/*
 * Checks how stints left in a journal are turned into usage records after a session that did not
 * finish normally. WriteUsageJournal and ReadUsageJournal carry the date and stints to and from
 * disk, and RecoverUsageJournal appends the matching records to the usage file and removes the
 * journal. That removal is what keeps a second recovery from adding the same records again.
 */
#include "foundation/atomic_file.h"
#include "rental/usage_file.h"
#include "rental/usage_journal.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace quen {
namespace {

using testing_support::TempFolder;

// Reads through its own UsageFile from the first record on; a file that cannot be opened gives an
// empty list.
std::vector<UsageRecord> Records(const std::filesystem::path& file)
{
    UsageFile usage;
    std::vector<UsageRecord> records;
    if (!usage.Open(file, nullptr))
        return records;
    UsageRecord r;
    while (usage.Read(r))
        records.push_back(r);
    return records;
}

TEST(UsageJournal, ALeftJournalBecomesTheRecordsOfItsStintsOnce)
{
    TempFolder dir;
    const auto journal = dir.Path() / kUsageJournalName, usage = dir.Path() / "rental.dat";
    UsageFile existing;
    ASSERT_TRUE(existing.Open(usage, nullptr));
    ASSERT_TRUE(existing.Append({"14/03/2010", 7, 1, 3}));
    existing.Close();

    std::string error;
    // In a stint the first number becomes the record's lane, the second its kind and the fourth
    // its amount; the third reaches no record.
    ASSERT_TRUE(WriteUsageJournal(journal, {"14/03/2010", {{3, 4, 120000, 5400}, {6, 2, 90000, 600}}}, &error))
        << error;
    UsageJournal read;
    ASSERT_TRUE(ReadUsageJournal(journal, read));
    EXPECT_EQ(read.date, "14/03/2010");
    EXPECT_EQ(read.stints.size(), 2u);

    // Three records from two stints: kind 4 gives its time and an extra record of kind 12, kind 2
    // gives its time only.
    EXPECT_EQ(RecoverUsageJournal(journal, usage, &error), 3) << error;
    EXPECT_FALSE(std::filesystem::exists(journal));
    // Dated as the session; a practice stint writes its "off" record too.
    EXPECT_EQ(Records(usage), (std::vector<UsageRecord>{{"14/03/2010", 7, 1, 3},
                                                        {"14/03/2010", 4, 5400, 3},
                                                        {"14/03/2010", 12, 1, 3},
                                                        {"14/03/2010", 2, 600, 6}}));
    EXPECT_EQ(RecoverUsageJournal(journal, usage, &error), 0) << "no journal, nothing written";
    EXPECT_EQ(Records(usage).size(), 4u);
}

TEST(UsageJournal, NoStintRemovesTheJournalAndDamagedLinesAreSkipped)
{
    TempFolder dir;
    const auto journal = dir.Path() / kUsageJournalName;
    std::string error;
    ASSERT_TRUE(WriteUsageJournal(journal, {"14/03/2010", {{1, 1, 0, 30}}}, &error));
    // Writing a journal without stints deletes the earlier one, so nothing is left to recover.
    ASSERT_TRUE(WriteUsageJournal(journal, {"14/03/2010", {}}, &error));
    EXPECT_FALSE(std::filesystem::exists(journal));

    // Only the first stint is valid. The others have lane 9, kind 7, a missing field, a letter, a
    // negative time, a time too large for 32 bits, and an empty last field.
    std::ofstream(journal, std::ios::binary) << "date=14/03/2010\r\nstint=3,4,1,9\r\nstint=9,4,1,9\r\n"
                                                "stint=2,7,1,9\r\nstint=2,2,1\r\nstint=2,2,x,9\r\nstint=4,2,1,-5\r\n"
                                                "stint=5,1,1,99999999999\r\nstint=1,2,5,";
    UsageJournal read;
    ASSERT_TRUE(ReadUsageJournal(journal, read));
    EXPECT_EQ(read.stints, (std::vector<RunningStint>{{3, 4, 1, 9}}));
}

} // namespace
} // namespace quen
