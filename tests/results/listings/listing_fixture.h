// A program folder in a temporary place with the English texts, lanes 1 and
// 2 active and the clock fixed, for listings written to its printer.txt.
#pragma once

#include "foundation/atomic_file.h"
#include "foundation/lanes.h"
#include "foundation/short_date.h"
#include "foundation/startup.h"
#include "results/listings/listing_writer.h"
#include "tests/support/test_configuration.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace quen::testing_support {

class ListingFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quen-listings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Program().folder = folder;
        SetSystemShortDateFormat(ShortDateFormat{});
        SetLocalClock([] { return CivilDateTime{{2010, 3, 15}, 18, 30, 5}; });
        std::string slots;
        for (int lane = 3; lane <= 8; ++lane)
            slots += "active_" + std::to_string(lane) + "=0\n";
        OpenDefaultConfiguration("[parameters]\nlanguage=language_us\n[slots]\n" + slots);
        LoadColors();
        LoadLanes();
    }
    void TearDown() override
    {
        ListingClose();
        SetLocalClock({});
        Program().folder.clear();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static std::string Read(const std::filesystem::path& file)
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(file, bytes)) << file;
        return bytes;
    }
    std::string Listed() const { return Read(ListingFilePath()); }
    // Compares with a golden file; a mismatch leaves the actual bytes in the
    // test's working folder for review.
    static void ExpectGolden(const std::string& actual, const std::string& goldenName)
    {
        std::string golden = Read(std::filesystem::path(QUEN_LISTINGS_TEST_DATA) / "golden" / goldenName);
        if (actual != golden)
            std::ofstream(goldenName + ".actual", std::ios::binary) << actual;
        EXPECT_EQ(actual, golden) << "actual bytes written to " << goldenName << ".actual";
    }
    std::filesystem::path folder;
};

// The data lines after which a page feed stands: counted as lines ended
// with CR LF, page feeds not counted.
inline std::vector<int> LinesBeforePageFeeds(const std::string& listing)
{
    std::vector<int> at;
    int lines = 0;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (listing[i] == '\n')
            ++lines;
        else if (listing[i] == '\f')
            at.push_back(lines);
    }
    return at;
}

} // namespace quen::testing_support
