/*
 * Writes a season listing to the temporary printer file, reads it back and checks it as text. The
 * bytes first lose their printer codes and are split into lines; the fields are then cut out by
 * 1-based column and width, so the checks follow the printed layout. The fixture must have fixed
 * the language and the printer's folder before the listing is written.
 */
#include "results/listings/season_listing.h"

#include "../season_documents_fixture.h"
#include "listing_fixture.h"

#include <sstream>
#include <vector>

namespace quen {
namespace {

using testing_support::ListingFolder;

// The listing's lines without the printer codes.
std::vector<std::string> Lines(std::string bytes)
{
    // Each code is searched again from the start after every removal, until none is left.
    for (const char* code : {"\x1b@",
                             "\x1b"
                             "E",
                             "\x1b"
                             "F",
                             "\f"})
        for (std::size_t at; (at = bytes.find(code)) != std::string::npos;)
            bytes.erase(at, std::string(code).size());
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    // getline splits at LF only, so the CR of each CR LF is still at the end and is cut here.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.empty() || line.back() != '\r' ? line : line.substr(0, line.size() - 1));
    return lines;
}

// The text of a line from a 1-based column on, blanks at its end dropped.
std::string At(const std::string& line, int column, int width)
{
    // The size check keeps substr from throwing on a line that ends before the column.
    std::string text = line.size() >= static_cast<std::size_t>(column) ? line.substr(column - 1, width) : "";
    // For a field of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole
    // text is erased.
    return text.erase(text.find_last_not_of(' ') + 1);
}

TEST_F(ListingFolder, SeasonStandingsListTheFiguresAndTheGpsTheyComeFrom)
{
    std::string error;
    ASSERT_TRUE(WriteSeasonListing("Winter", testing_support::SmallSeason(), &error)) << error;
    const std::vector<std::string> lines = Lines(Listed());
    // The highest index read below is 13, so fewer than 14 lines must stop the test here.
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[2], "WINTER - RESULT SEASON - PROVISIONAL");
    EXPECT_EQ(At(lines[4], 1, 3), "POS");
    EXPECT_EQ(At(lines[4], 26, 7), "POINTS");
    EXPECT_EQ(At(lines[4], 43, 12), "DROPPED");
    const std::string ana = lines[7], bia = lines[8];
    EXPECT_EQ(At(ana, 1, 4), "1");
    EXPECT_EQ(At(ana, 5, 20), "ANA & CO");
    EXPECT_EQ(At(ana, 26, 7), "25");
    EXPECT_EQ(At(ana, 34, 8), "1");
    EXPECT_EQ(At(ana, 43, 12), "1 (18)");
    EXPECT_EQ(At(ana, 56, 6), "1");
    EXPECT_EQ(At(ana, 63, 7), "05.1234");
    EXPECT_EQ(At(bia, 5, 20), "BIA");
    EXPECT_EQ(At(bia, 43, 12), "0");
    EXPECT_EQ(lines[10], "GPS");
    EXPECT_EQ(lines[11], "1 - WINTER ONE (gp_1.ini)");
    EXPECT_EQ(lines[12], "2 - WINTER TWO (gp_2.ini) - PROVISIONAL");
    EXPECT_EQ(lines[13], "3 - GP LEFT OUT: gp_3.ini: file not found");
}

} // namespace
} // namespace quen
