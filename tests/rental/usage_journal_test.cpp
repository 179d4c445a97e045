/*
 * Checks how a journal left by an interrupted session is turned into records in the usage file at
 * the next start. Each recovery test writes a usage file and a journal, closes the usage file,
 * runs Recover and then reads the whole file back to compare it. A journal can carry running
 * stints, finished records still on their way, or both, and recovery removes it once its content
 * is written. The last test covers the journal's text form alone, including lines that must be
 * dropped.
 */
#include "foundation/atomic_file.h"
#include "rental/usage_file.h"
#include "rental/usage_journal.h"
#include "rental/usage_spool.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace quen {
namespace {

using testing_support::TempFolder;

// Reads from the first record until a read fails. A file that cannot be opened gives an empty
// list, the same as an empty file, so a comparison with expected records still fails.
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

// The start-up's recovery of a journal left behind, on a usage file opened
// as the program opens it.
UsageRecovery Recover(const std::filesystem::path& journal, const std::filesystem::path& usage)
{
    UsageFile file;
    if (!file.Open(usage, nullptr))
        return {0, 0, 0, "cannot open"};
    UsageSpool spool(journal, file);
    return spool.Recover();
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
    // In each stint the first number ends up as the record's lane, the second as its first number
    // and the fourth as its amount; the third does not appear in the records. So {3, 4, 120000,
    // 5400} gives {4, 5400, 3} and, as a practice stint, also {12, 1, 3}, while {6, 2, 90000, 600}
    // gives {2, 600, 6}: three records from two stints.
    ASSERT_TRUE(WriteUsageJournal(journal, {"14/03/2010", {{3, 4, 120000, 5400}, {6, 2, 90000, 600}}}, &error))
        << error;
    UsageJournal read;
    ASSERT_TRUE(ReadUsageJournal(journal, read));
    EXPECT_EQ(read.date, "14/03/2010");
    EXPECT_EQ(read.stints.size(), 2u);

    EXPECT_EQ(Recover(journal, usage).written, 3u);
    EXPECT_FALSE(std::filesystem::exists(journal));
    // Dated as the session; a practice stint writes its "off" record too.
    EXPECT_EQ(
        Records(usage),
        (std::vector<UsageRecord>{
            {"14/03/2010", 7, 1, 3}, {"14/03/2010", 4, 5400, 3}, {"14/03/2010", 12, 1, 3}, {"14/03/2010", 2, 600, 6}}));
    // A second start must not add the same stints again; the file stays at its four records.
    EXPECT_EQ(Recover(journal, usage).written, 0u) << "no journal, nothing written";
    EXPECT_EQ(Records(usage).size(), 4u);
}

// A journal of records on their way, left by a cut: those already found in
// rental.dat from the record it names on are not written again.
TEST(UsageJournal, RecordsFoundWhereTheJournalSaysAreNotWrittenAgain)
{
    const std::vector<UsageRecord> due{
        {"14/03/2010", 2, 180, 1}, {"14/03/2010", 2, 180, 2}, {"14/03/2010", 4, 75, 3}, {"14/03/2010", 12, 1, 3}};
    const UsageRecord other{"13/03/2010", 1, 30, 5};
    struct Case {
        const char* what;
        std::vector<UsageRecord> found; // in rental.dat after its 2 earlier records
        std::optional<std::size_t> at;  // where the journal says the records go
        std::size_t repeated;           // recognised as written
    };
    // The position counts from zero, so 2 points just past the two earlier records. After a cut
    // with two written, those two match the start of the due list and only the last two are
    // appended. With an unrelated record at that place nothing matches and all four follow it.
    // Without a position even identical records prove nothing, so all four are written again,
    // giving ten in total.
    for (const Case& c : std::vector<Case>{
             {"cut after all were written", due, 2, 4},
             {"cut after two were written", {due[0], due[1]}, 2, 2},
             {"cut before any was written", {}, 2, 0},
             {"other records where they would be", {other}, 2, 0},
             {"a journal that names no record", due, std::nullopt, 0},
         }) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const auto journal = dir.Path() / kUsageJournalName, usage = dir.Path() / "rental.dat";
        UsageFile file;
        ASSERT_TRUE(file.Open(usage, nullptr));
        ASSERT_TRUE(file.AppendAll({other, other}));
        if (!c.found.empty()) {
            ASSERT_TRUE(file.AppendAll(c.found));
        }
        file.Close();
        std::string error;
        ASSERT_TRUE(WriteUsageJournal(journal, {"14/03/2010", {}, due, c.at}, &error)) << error;

        const UsageRecovery out = Recover(journal, usage);
        EXPECT_EQ(out.repeated, c.repeated);
        EXPECT_EQ(out.written, due.size() - c.repeated);
        std::vector<UsageRecord> expected{other, other};
        expected.insert(expected.end(), c.found.begin(), c.found.end());
        // Only the part of the due list that was not recognised is added behind what was found, in
        // its original order.
        expected.insert(expected.end(), due.begin() + static_cast<std::ptrdiff_t>(c.repeated), due.end());
        EXPECT_EQ(Records(usage), expected);
        EXPECT_FALSE(std::filesystem::exists(journal));
    }
}

TEST(UsageJournal, NoStintRemovesTheJournalAndDamagedLinesAreSkipped)
{
    TempFolder dir;
    const auto journal = dir.Path() / kUsageJournalName;
    std::string error;
    ASSERT_TRUE(WriteUsageJournal(journal, {"14/03/2010", {{1, 1, 0, 30}}}, &error));
    // Writing a journal with neither stints nor records deletes the one from the line before, so
    // nothing is left to recover.
    ASSERT_TRUE(WriteUsageJournal(journal, {"14/03/2010", {}}, &error));
    EXPECT_FALSE(std::filesystem::exists(journal));

    // Only the first stint line and the first record line are well formed. The other stints have a
    // lane of 9, a second number of 7, a missing field, a letter, a negative number or one too
    // large for 32 bits; the other records include a negative amount, a lane of 0 and a date of 11
    // characters. The last line breaks off without a line end, as a cut during writing would leave
    // it.
    std::ofstream(journal, std::ios::binary) << "date=14/03/2010\r\nstint=3,4,1,9\r\nstint=9,4,1,9\r\n"
                                                "stint=2,7,1,9\r\nstint=2,2,1\r\nstint=2,2,x,9\r\nstint=4,2,1,-5\r\n"
                                                "stint=5,1,1,99999999999\r\n"
                                                "records_at=12\r\nrecord=12,1,3,14/03/2010\r\nrecord=15,1,3,x\r\n"
                                                "record=2,-1,3,x\r\nrecord=2,5,0,x\r\nrecord=2,5,3,14/03/20100\r\n"
                                                "record=2,5,x\r\nstint=1,2,5,";
    UsageJournal read;
    // Damaged lines do not make the read fail, so the good ones around them are still recovered.
    ASSERT_TRUE(ReadUsageJournal(journal, read));
    EXPECT_EQ(read.stints, (std::vector<RunningStint>{{3, 4, 1, 9}}));
    // A record line puts the date last, whereas the struct has it first.
    EXPECT_EQ(read.records, (std::vector<UsageRecord>{{"14/03/2010", 12, 1, 3}}));
    EXPECT_EQ(read.recordsAt, 12u);
}

} // namespace
} // namespace quen
