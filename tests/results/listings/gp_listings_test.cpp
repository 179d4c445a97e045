/*
 * Checks the listings made from a championship's INI file: drivers, orders, and qualifying, race
 * and overall results. A test calls a listing function on the file and then reads back the listing
 * file they share, comparing it with a golden text or measuring its lines and page feeds. Because
 * a new listing replaces the previous one, the result has to be read before the next call.
 */
#include "results/listings/gp_listings.h"

#include "foundation/ini_store.h"
#include "listing_fixture.h"
#include "results/listings/printer_page_text.h"

namespace quen {
namespace {

using testing_support::ListingFolder;

class GpListings : public ListingFolder {
protected:
    void SetUp() override
    {
        // The base class creates the temporary folder, so it must run before the path is built.
        // Working on a copy matters because the results listings write into the championship file.
        ListingFolder::SetUp();
        gp = folder / "GP_20100315120000.INI";
        std::filesystem::copy_file(QUEN_CHAMPIONSHIP_FIXTURE, gp);
    }
    std::filesystem::path gp;
};

TEST_F(GpListings, ResultsListings)
{
    std::string error;
    ASSERT_TRUE(WriteQualifyingResultsListing(gp, &error)) << error;
    ExpectGolden(Listed(), "qualifying_results.txt");
    ASSERT_TRUE(WriteRaceResultsListing(gp, "1", &error)) << error;
    ExpectGolden(Listed(), "race_results.txt");
    ASSERT_TRUE(WriteGpResultsListing(gp, &error)) << error;
    ExpectGolden(Listed(), "gp_results.txt");

    // Each results listing saved its classification first.
    IniStore store;
    // The file is loaded afresh from disk, so only what was really saved counts. The order of the
    // keys is the classification: 2 before 1 in the race, and 1, 3, 2 overall, which sorted keys
    // would not give.
    ASSERT_TRUE(store.Load(gp, nullptr));
    EXPECT_EQ(store.Keys("race_1_result_pilots"), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(store.Keys("gp_result_pilots"), (std::vector<std::string>{"1", "3", "2"}));
}

TEST_F(GpListings, DriversAndOrders)
{
    std::string error;
    ASSERT_TRUE(WriteDriversListing(gp, &error)) << error;
    ExpectGolden(Listed(), "drivers.txt");
    ASSERT_TRUE(WriteQualifyingOrderListing(gp, &error)) << error;
    ExpectGolden(Listed(), "qualifying_order.txt");
    ASSERT_TRUE(WriteRaceOrderListing(gp, "1", &error)) << error;
    ExpectGolden(Listed(), "race_order.txt");
}

TEST_F(GpListings, NothingToListWritesNothing)
{
    // The text starts as "x" so that the check below proves it was cleared: having nothing to list
    // returns false with an empty error.
    std::string error = "x";
    EXPECT_FALSE(WriteDriversListing(folder / "GP_missing.INI", &error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(WriteGpResultsListing(folder / "GP_missing.INI", &error));
    EXPECT_FALSE(WriteRaceOrderListing(gp, "7", &error)); // no such race
    // Asking for a missing championship must not create its file, nor leave an empty listing
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "GP_missing.INI"));
    EXPECT_FALSE(std::filesystem::exists(ListingFilePath()));
}

TEST_F(GpListings, LongNamesAreCutAndPagesBreakAfterTheFiftyThirdRow)
{
    // 120 qualifying runs, each with its own best.
    IniStore store;
    store.Write("config", "name", "BIG CUP");
    store.Write("config", "qualifying_session_count", "120");
    for (int n = 1; n <= 120; ++n) {
        std::string section = "qualifying_" + std::to_string(n);
        store.Write("pilots", std::to_string(n), "a driver with a long name " + std::to_string(n));
        store.Write(section, "pilot_number", std::to_string(n));
        store.Write(section, "pilot_name", "a driver with a long name " + std::to_string(n));
        // The times rise from 50001 to 50120 without ties, so run n lands on row n.
        store.Write(section, "best", std::to_string(50000 + n));
    }
    std::filesystem::path big = folder / "GP_big.INI";
    ASSERT_TRUE(store.Save(big, nullptr));
    ASSERT_TRUE(WriteQualifyingResultsListing(big));
    std::string listing = Listed();
    // Seven head lines, so the first feed follows row 53 and the next row 113.
    EXPECT_EQ(testing_support::LinesBeforePageFeeds(listing), (std::vector<int>{60, 120}));
    // Printer codes and page feeds are removed first, since they would shift the character
    // positions checked below.
    std::vector<std::string> lines = ListingLines(RemoveListingCodes(listing));
    ASSERT_GT(lines.size(), 8u);
    // The place fills columns 1 to 5, the number and name are cut to 20 characters, and two blanks
    // follow: 27 in all, so the time 50001 starts at offset 27 as 05.0001.
    EXPECT_EQ(lines[7].substr(0, 27), "1    1-A DRIVER WITH A LO  "); // 20 characters from column 6
    EXPECT_EQ(lines[7].substr(27, 7), "05.0001");

    ASSERT_TRUE(WriteDriversListing(big));
    EXPECT_EQ(testing_support::LinesBeforePageFeeds(Listed()), (std::vector<int>{60, 120}));
}

} // namespace
} // namespace quen
