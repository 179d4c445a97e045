/*
 * Builds the phone and the board page from texts that contain markup and one non-ASCII byte, then
 * searches the finished HTML string for what must and must not be in it.
 */
#include "live/live_page.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

LivePageTexts Texts()
{
    LivePageTexts t;
    t.owner = "CLUB <B&B>";
    // Byte C7 is Ç in Latin-1. The page has to carry it as the UTF-8 pair C3 87, so copying the
    // texts through byte by byte would fail the check.
    t.best = "BEST\xC7";
    t.driver = "DRIVER";
    t.reconnecting = "</script><script>alert(1)</script>";
    return t;
}

TEST(LivePage, BothPagesAreSelfContainedAndShowTextsNeverAsMarkup)
{
    for (LivePageKind kind : {LivePageKind::Phone, LivePageKind::Board}) {
        const std::string page = LivePage(Texts(), kind);
        EXPECT_NE(page.find("<title>CLUB &lt;B&amp;B&gt;</title>"), std::string::npos);
        EXPECT_NE(page.find("\"BEST\xC3\x87\""), std::string::npos) << "UTF-8 out";
        EXPECT_EQ(page.find("innerHTML"), std::string::npos);
        EXPECT_EQ(page.find("alert(1)</script>"), std::string::npos) << "a text cannot end the script";
        EXPECT_NE(page.find("\"/live\""), std::string::npos);
        EXPECT_EQ(page.find("src="), std::string::npos) << "nothing fetched besides the socket";
        EXPECT_EQ(page.find("class=\"board\"") != std::string::npos, kind == LivePageKind::Board);
    }
    EXPECT_NE(LivePage(Texts(), LivePageKind::Board).find("<span>DRIVER</span>"), std::string::npos)
        << "the scoreboard's column headings";
}

} // namespace
} // namespace quen
