/*
 * Checks the usage log from both sides: the fixed 24-byte form of a single record, and the file
 * object that appends such records and reads them back. The codec tests work on strings in memory,
 * while the file tests each use a temporary folder or no file at all. Sizes on disk are compared
 * with multiples of 24, so a change to the record layout breaks both groups.
 */
#include "rental/usage_file.h"

#include "foundation/atomic_file.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace quen {
namespace {

using testing_support::TempFolder;

TEST(UsageRecordBytes, LayoutIsTwentyFourLittleEndianBytes)
{
    // Byte 0 holds the date's length, bytes 1 to 10 its text, and three 32-bit numbers start at
    // offsets 12, 16 and 20. Byte 11 lies between them and is not checked.
    std::string bytes = EncodeUsageRecord({"15/03/2010", 4, 330, 3});
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes.substr(1, 10), "15/03/2010");
    EXPECT_EQ(bytes.substr(12, 4), std::string("\x04\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(16, 4), std::string("\x4a\x01\x00\x00", 4)); // 330
    EXPECT_EQ(bytes.substr(20, 4), std::string("\x03\x00\x00\x00", 4));

    // A longer date text is cut to ten bytes; a negative amount survives.
    UsageRecord back = DecodeUsageRecord(EncodeUsageRecord({"2010-03-15 10:00", 2, -1, 8}));
    EXPECT_EQ(back, (UsageRecord{"2010-03-15", 2, -1, 8}));

    // Bytes after the date length are of no meaning; a length past 10 is held to 10.
    std::string odd = EncodeUsageRecord({"1/3/2010", 1, 5, 1});
    // The date has 8 characters and fills bytes 1 to 8, so byte 9 is the first one past it.
    odd[9] = 'x';
    EXPECT_EQ(DecodeUsageRecord(odd).date, "1/3/2010");
    odd[0] = 40;
    EXPECT_EQ(DecodeUsageRecord(odd).date.size(), 10u);
}

TEST(UsageFileOnDisk, CreatedEmptyThenAppendedAndReadBackInOrder)
{
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "rental.dat";
    UsageFile usage;
    std::string error;
    ASSERT_TRUE(usage.Open(file, &error)) << error;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    EXPECT_TRUE(usage.AtEnd());

    const UsageRecord records[] = {{"15/03/2010", 8, 1, 3}, {"15/03/2010", 4, 300, 3}, {"15/03/2010", 12, 1, 3}};
    for (const auto& r : records)
        ASSERT_TRUE(usage.Append(r, &error)) << error;
    // Three records of 24 bytes each.
    EXPECT_EQ(std::filesystem::file_size(file), 72u);

    // Appending does not move the reading position.
    UsageRecord read;
    ASSERT_TRUE(usage.Read(read));
    EXPECT_EQ(read, records[0]);
    usage.Close();

    UsageFile again;
    ASSERT_TRUE(again.Open(file, &error));
    std::vector<UsageRecord> all;
    while (!again.AtEnd()) {
        ASSERT_TRUE(again.Read(read));
        all.push_back(read);
    }
    // A read at the end must report failure, since loops elsewhere rely on it to stop.
    EXPECT_FALSE(again.Read(read));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2], records[2]);
    again.Rewind();
    EXPECT_FALSE(again.AtEnd());
}

TEST(UsageFileOnDisk, TornRecordAtTheEndIsReplacedByTheNextAppend)
{
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "rental.dat";
    // One whole record plus 6 bytes of a second, 30 in all. The literal is split so that the
    // digits of the date are not taken as part of the hex escape.
    std::string bytes = EncodeUsageRecord({"14/03/2010", 2, 600, 1}) + std::string("\x0a"
                                                                                   "15/03",
                                                                                   6);
    ASSERT_TRUE(WriteFileAtomically(file, bytes, nullptr));

    UsageFile usage;
    ASSERT_TRUE(usage.Open(file, nullptr));
    EXPECT_EQ(usage.RecordCount(), 1u);
    ASSERT_TRUE(usage.Append({"15/03/2010", 2, 601, 2}));
    // 48 is two whole records; appending behind the torn bytes would give 54 and shift every later
    // record.
    EXPECT_EQ(std::filesystem::file_size(file), 48u);
    UsageRecord read;
    ASSERT_TRUE(usage.Read(read));
    ASSERT_TRUE(usage.Read(read));
    EXPECT_EQ(read, (UsageRecord{"15/03/2010", 2, 601, 2}));
    EXPECT_TRUE(usage.AtEnd());
}

TEST(UsageFileOnDisk, ClosedFileRefusesAppendsAndUnopenableFolderIsAnError)
{
    UsageFile usage;
    std::string error;
    EXPECT_FALSE(usage.Append({"15/03/2010", 1, 1, 1}, &error));
    EXPECT_FALSE(error.empty());
    // With no file open the end counts as reached, so a loop on AtEnd finishes.
    EXPECT_TRUE(usage.AtEnd());
    EXPECT_FALSE(usage.Open("/nonexistent-folder/rental.dat", &error));
    EXPECT_NE(error.find("rental.dat"), std::string::npos);
}

} // namespace
} // namespace quen
