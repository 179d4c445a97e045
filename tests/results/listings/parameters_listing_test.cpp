/*
 * Checks the printed list of program parameters, which is built from pairs of label and value. One
 * test compares a few awkward rows with a golden text; the other prints the whole configured list
 * and works out where its pages must break.
 */
#include "results/listings/parameters_listing.h"

#include "foundation/configuration.h"
#include "listing_fixture.h"

namespace quen {
namespace {

using testing_support::ListingFolder;

class ParametersListing : public ListingFolder {};

TEST_F(ParametersListing, RowsTrimmedAndCutToTheirColumns)
{
    // The rows cover blanks at both ends, texts longer than their columns, and an empty value.
    std::vector<ParameterRow> rows = {
        {"  Owner name (text) ", " Slot car club  "},
        {std::string(45, 'd'), std::string(50, 'v')},
        {"Empty value", ""},
    };
    ASSERT_TRUE(WriteParametersListing(rows));
    ExpectGolden(Listed(), "parameters_listing.txt");
}

TEST_F(ParametersListing, WholeParameterListOnSeveralPages)
{
    std::vector<ParameterRow> rows = ParameterPageRows();
    ASSERT_EQ(rows.size(), Config().ParameterList().size());
    EXPECT_EQ(rows.front().first, LanguageText("parameter_" + Config().ParameterList().front().first));
    ASSERT_TRUE(WriteParametersListing(rows));
    std::string listing = Listed();
    // Seven head lines, then a page feed once the page passes 60 lines.
    std::vector<int> feeds = testing_support::LinesBeforePageFeeds(listing);
    ASSERT_FALSE(feeds.empty());
    EXPECT_EQ(feeds.front(), 60);
    for (std::size_t i = 1; i < feeds.size(); ++i)
        EXPECT_EQ(feeds[i] - feeds[i - 1], 60);
    // With the seven head lines, 100 rows would make 107 lines, and (107 - 1) / 60 gives one feed.
    EXPECT_EQ(feeds.size(), (rows.size() + 7 - 1) / 60);
}

} // namespace
} // namespace quen
