#include "results/listings/listing_writer.h"

#include "listing_fixture.h"
#include "results/listings/printer_page_text.h"

namespace quen {
namespace {

using testing_support::ListingFolder;

class Writer : public ListingFolder {};

TEST_F(Writer, ColumnsWidthsAndCodes)
{
    ASSERT_TRUE(ListingOpen());
    ListingPut(5, "AB", 0);
    EXPECT_EQ(Listing().Column(), 7);
    ListingPut(3, "XYZ", 2); // already past column 3: no blanks, cut to two
    EXPECT_EQ(Listing().Column(), 9);
    ListingBoldOn();
    ListingPut(12, "B");
    ListingBoldOff();
    EXPECT_EQ(Listing().Column(), 13); // codes take no column
    EXPECT_EQ(Listing().LineNumber(), 1);
    ListingNewLine();
    EXPECT_EQ(Listing().LineNumber(), 2);
    EXPECT_EQ(Listing().Column(), 1);
    ListingPut(1, "end");
    ListingNewPage();
    EXPECT_EQ(Listing().LineNumber(), 1);
    // Every write is in the file before the listing is closed.
    EXPECT_EQ(Listed(), "\x1b@    ABXY\x1b"
                        "E   B\x1b"
                        "F\r\nend\f");
    ListingClose();

    // Closed: nothing more is written.
    ListingPut(1, "late");
    ListingNewLine();
    EXPECT_EQ(Listed(), "\x1b@    ABXY\x1b"
                        "E   B\x1b"
                        "F\r\nend\f");
}

TEST_F(Writer, OpeningAnOpenListingKeepsIt)
{
    ASSERT_TRUE(ListingOpen());
    ListingPut(1, "first");
    ASSERT_TRUE(ListingOpen());
    ListingPut(1, " second");
    ListingClose();
    EXPECT_EQ(Listed(), "\x1b@first second");
    ASSERT_TRUE(ListingOpen()); // a new listing empties the file
    ListingClose();
    EXPECT_EQ(Listed(), "\x1b@");
}

// The head's first line names the club's own address before its name; the
// placeholder address of a fresh installation is left out.
TEST_F(Writer, HeadShowsOnlyAnAddressTheClubSet)
{
    const std::pair<const char*, const char*> cases[] = {
        {"www.example.org/quenvarith/en", "SLOT CAR CLUB"},
        {"www.example.org/quenvarith/pt", "SLOT CAR CLUB"},
        {"www.slotclub.example", "WWW.SLOTCLUB.EXAMPLE - SLOT CAR CLUB"},
    };
    for (const auto& [address, first] : cases) {
        StoreLanguageText("word_url", address);
        ASSERT_TRUE(ListingOpen());
        ListingHead("Title");
        ListingClose();
        std::string line = first;
        line.resize(64, ' ');
        EXPECT_EQ(Listed(), "\x1b@" + line +
                                "15/03/2010 18:30\r\n\r\n\x1b"
                                "ETITLE\x1b"
                                "F\r\n\r\n")
            << address;
    }
}

TEST_F(Writer, PageFeedOnceTheLineNumberPassesSixty)
{
    ASSERT_TRUE(ListingOpen());
    for (int i = 1; i <= 130; ++i) {
        ListingPut(1, std::to_string(i));
        Listing().EndDataLine();
    }
    ListingClose();
    EXPECT_EQ(testing_support::LinesBeforePageFeeds(Listed()), (std::vector<int>{60, 120}));
}

TEST_F(Writer, UncreatableFileIsReported)
{
    Program().folder = folder / "missing";
    std::string error;
    EXPECT_FALSE(ListingOpen(&error));
    EXPECT_NE(error.find("printer.txt"), std::string::npos);
    EXPECT_FALSE(Listing().IsOpen());
}

TEST(PrinterPageText, ControlCodesRemovedInOrder)
{
    EXPECT_EQ(RemoveListingCodes("\x1b@HEAD\r\n\x1b"
                                 "ETITLE\x1b"
                                 "F\r\n\fNEXT\r\n"),
              "HEAD\r\nTITLE\r\nNEXT\r\n");
    // ESC FF @ only becomes ESC @ once the FF is gone, so the order shows.
    EXPECT_EQ(RemoveListingCodes("a\x1b\f@b"), "ab");
    // ESC ESC F F: the inner pair goes first, leaving ESC F, which stays.
    EXPECT_EQ(RemoveListingCodes("\x1b\x1b"
                                 "FF"),
              "\x1b"
              "F");
    EXPECT_EQ(RemoveListingCodes("\x1bX plain"), "\x1bX plain");
}

TEST_F(Writer, PageTextOfTheListingFileAndItsLines)
{
    EXPECT_FALSE(LoadListingText(folder / "printer.txt")); // the page keeps what it shows
    ASSERT_TRUE(ListingOpen());
    ListingBoldOn();
    ListingPut(1, "TITLE");
    ListingBoldOff();
    ListingNewLine();
    ListingNewLine();
    ListingPut(3, "row");
    Listing().NewLine();
    ListingNewPage();
    ListingPut(1, "last");
    ListingClose();
    auto text = LoadListingText(ListingFilePath());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "TITLE\r\n\r\n  row\r\nlast");
    EXPECT_EQ(ListingLines(*text), (std::vector<std::string>{"TITLE", "", "  row", "last"}));
    EXPECT_EQ(ListingLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ListingLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(ListingLines("").empty());
}

} // namespace
} // namespace quen
