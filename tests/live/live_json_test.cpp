/*
 * Pins down the exact text the live-timing code hands to browsers: the snapshot JSON, single
 * string literals and the HTML page. Expected strings are written out in full where order and
 * format matter, so a renamed or moved key fails here. Program texts go in as Windows-1252 and
 * must come out as escaped UTF-8.
 */
#include "live/live_json.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

// The colour has red in its low byte, so 0x0000FF comes out as #ff0000. Times count
// ten-thousandths of a second: 43210 is written 04.3210, and 0 as 00.0000.
LiveSnapshot Race()
{
    LiveSnapshot s;
    s.mode = SessionMode::Race;
    s.state = SessionState::Running;
    s.title = "RACE - SESSION";
    s.status = "Run";
    s.clock = "00:02:31";
    s.lanes = {{3, 0x0000FF, "RED", 12, 43210, 41000}, {1, 0xFF0000, "BLUE", 10, 45000, 0}};
    return s;
}

TEST(SnapshotJson, RaceLanesInScreenOrderWithTheirGaps)
{
    // Positions follow the order of the lanes, not their numbers. The second driver's gap is 12 -
    // 10 = 2 laps; the leader's stays empty.
    EXPECT_EQ(SnapshotJson(Race(), 7),
              R"({"seq":7,"mode":"race","state":13,"title":"RACE - SESSION","status":"Run","clock":"00:02:31",)"
              R"("lanes":[{"pos":1,"lane":3,"color":"#ff0000","driver":"RED","laps":12,"gap":"","last":"04.3210",)"
              R"("best":"04.1000"},{"pos":2,"lane":1,"color":"#0000ff","driver":"BLUE","laps":10,"gap":"+2",)"
              R"("last":"04.5000","best":"00.0000"}]})");
    LiveSnapshot q = Race();
    q.mode = SessionMode::Qualifying;
    EXPECT_EQ(SnapshotJson(q, 1).find("\"gap\":\"+"), std::string::npos) << "gaps are laps behind in a race only";
    EXPECT_EQ(SnapshotJson({}, 0), R"({"seq":0,"mode":"race","state":0,"title":"","status":"","clock":"","lanes":[]})");
}

TEST(JsonString, TextsBecomeSafeUtf8Literals)
{
    const std::pair<std::string, std::string> cases[] = {
        {"JOS\xC9", "\"JOS\xC3\x89\""},                  // Windows-1252 in, UTF-8 out
        {"say \"hi\" \\o/", R"("say \"hi\" \\o/")"},
        {"a\tb\r\n", R"("a\u0009b\u000d\u000a")"},
        {"<script>&", R"("\u003cscript\u003e\u0026")"}, // never markup
        {"\x80", "\"\xE2\x82\xAC\""},                    // the euro sign
    };
    for (const auto& [text, json] : cases)
        EXPECT_EQ(JsonString(text), json) << text;
}

TEST(LivePage, HeadingsAreEscapedAndRowsAreNeverMarkup)
{
    std::string page = LivePage({"CLUB <B&B>", "POS", "DRIVER", "LAPS", "GAP", "LAST", "BEST\xC7"});
    EXPECT_NE(page.find("<title>CLUB &lt;B&amp;B&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<th>BEST\xC3\x87</th>"), std::string::npos);
    // The page's script must not build rows through innerHTML, where a driver's name could turn
    // into markup.
    EXPECT_EQ(page.find("innerHTML"), std::string::npos);
    EXPECT_NE(page.find("\"/live\""), std::string::npos);
}

} // namespace
} // namespace quen
