// The records pages and exports from a real club.db: the track records, each
// lane's ten fastest laps, a page per driver with his progression chart, the
// CSV files, every name shown as given; and the worker that writes them after
// each session the database's writer committed.
#include "club/club_writer.h"
#include "club/pages/best_chart.h"
#include "club/pages/html_text.h"
#include "club/pages/page_worker.h"
#include "club/pages/record_pages.h"
#include "tests/club/club_folder.h"

#include <gtest/gtest.h>

namespace quen::club {
namespace {

using testing::ClubFolder;
using testing::ReadBytes;

// Markup, both quotes, SQL and a control character: shown as given, acting on nothing.
const std::string kOddName = "<b>Rob's \"x\"</b>'); DROP TABLE drivers;--\x01";
const std::string kOddNameHtml = "&lt;b&gt;Rob&#39;s &quot;x&quot;&lt;/b&gt;&#39;); DROP TABLE drivers;--&#x2401;";

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Sessions on lane 1 (Ana) and lane 2 (the odd name): Ana's laps get faster
// session after session; lap 1 of each never stands as a best.
void RecordNights(ClubStore& store, int nights)
{
    std::string error;
    for (int night = 0; night < nights; ++night) {
        const std::string when = "2025-03-" + std::to_string(10 + night) + " 21:00:00";
        ASSERT_TRUE(store.Begin(&error)) << error;
        const std::int64_t id = store.BeginSession({"race", "", "", "", 0, when, ""}, &error);
        for (int n = 1; n <= 8; ++n) {
            ASSERT_TRUE(
                store.AddLap(id, {1, "Ana", n, 60000 - night * 500 - n, n * 60000, false, n > 1}, when, &error));
            ASSERT_TRUE(store.AddLap(id, {2, kOddName, n, 70000 + n, n * 70000, false, n > 1}, when, &error));
        }
        ASSERT_TRUE(
            store.EndSession(id, {when, "ended", 600000, {{1, "Ana", 8, 0, 0}, {2, kOddName, 8, 0, 0}}}, {}, &error));
        ASSERT_TRUE(store.Commit(&error)) << error;
    }
}

TEST(RecordPages, RecordsPageDriverPagesAndExports)
{
    ClubFolder folder;
    ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
    RecordNights(store, 3);
    RecordPages pages(folder.Db(), folder.Path() / "html" / "records", folder.Path() / "export", PageTexts{});
    std::string error;
    ASSERT_TRUE(pages.WriteRecords(&error)) << error;

    const std::string records = ReadBytes(folder.Path() / "html" / "records" / kRecordsPage);
    EXPECT_NE(records.find("<meta charset=\"utf-8\">"), std::string::npos);
    // The track's record: Ana's last lap of the last night.
    EXPECT_NE(records.find("<tr><td>All</td><td>05.8992</td><td>Ana</td><td>2025-03-12 21:00:00</td>"),
              std::string::npos)
        << records;
    // Ten laps per lane, fastest first; 21 laps stood on each.
    EXPECT_EQ(Count(records, "<h2>Top ten laps - Lane "), 2u);
    EXPECT_NE(records.find("<tr><td>1</td><td>05.8992</td>"), std::string::npos);
    EXPECT_NE(records.find("<tr><td>10</td><td>05.9494</td>"), std::string::npos);
    EXPECT_EQ(records.find("<tr><td>11</td>"), std::string::npos);
    EXPECT_NE(records.find(kOddNameHtml), std::string::npos);
    EXPECT_EQ(records.find("<b>Rob"), std::string::npos);
    EXPECT_NE(records.find("<a href=\"./driver-1.HTM\">Ana</a>"), std::string::npos);

    ASSERT_TRUE(pages.WriteDriver(1, &error)) << error;
    const std::string ana = ReadBytes(folder.Path() / "html" / "records" / DriverPageName(1));
    EXPECT_NE(ana.find("<h1>Ana</h1>"), std::string::npos);
    EXPECT_EQ(Count(ana, "<svg "), 1u);
    // Every lap of hers bettered the one before: 7 laps stood each night.
    EXPECT_EQ(Count(ana, "<circle "), 21u);
    EXPECT_EQ(Count(ana, "<tr><td>2025-03-1"), 3u); // her sessions, latest first
    EXPECT_LT(ana.find("2025-03-12 21:00:00</td><td>Race"), ana.find("2025-03-10 21:00:00</td><td>Race"));
    ASSERT_TRUE(pages.WriteDriver(2, &error)) << error;
    const std::string odd = ReadBytes(folder.Path() / "html" / "records" / DriverPageName(2));
    EXPECT_NE(odd.find("<title>" + kOddNameHtml + "</title>"), std::string::npos);
    EXPECT_EQ(Count(odd, "<circle "), 1u); // his first standing lap was his best
    EXPECT_FALSE(pages.WriteDriver(99, &error));

    const std::string registerCsv = ReadBytes(folder.Path() / "export" / kRegisterCsv);
    EXPECT_EQ(registerCsv.substr(0, registerCsv.find("\r\n")),
              "name,first_seen,last_seen,sessions,best_lap,best_lap_text");
    EXPECT_NE(registerCsv.find("\r\nAna,2025-03-10 21:00:00,2025-03-12 21:00:00,3,58992,05.8992\r\n"),
              std::string::npos)
        << registerCsv;
    EXPECT_NE(registerCsv.find("\"<b>Rob's \"\"x\"\"</b>'); DROP TABLE drivers;--\x01\""), std::string::npos);
    const std::string recordsCsv = ReadBytes(folder.Path() / "export" / kRecordsCsv);
    EXPECT_NE(recordsCsv.find("\r\ntrack,,0,58992,05.8992,Ana,2025-03-12 21:00:00,3\r\n"), std::string::npos)
        << recordsCsv;
    EXPECT_EQ(Count(recordsCsv, "\r\npersonal,Ana,"), 2u); // over every lane and on lane 1
}

TEST(RecordPages, TextsAreShownAsGiven)
{
    EXPECT_EQ(HtmlText("a&b<c>\"d\"'e'"), "a&amp;b&lt;c&gt;&quot;d&quot;&#39;e&#39;");
    EXPECT_EQ(HtmlText("\x1b[0m\x7f"), "&#x241B;[0m&#x2421;");
    EXPECT_EQ(HtmlText("J\xC3\xA3o"), "J\xC3\xA3o");
    const std::pair<const char*, const char*> csv[] = {
        {"Ana", "Ana"},
        {"Silva, Ana", "\"Silva, Ana\""},
        {"Ana \"Turbo\"", "\"Ana \"\"Turbo\"\"\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""}, // never a formula
        {"-1", "'-1"},
        {"@SUM", "'@SUM"},
    };
    for (const auto& [text, field] : csv)
        EXPECT_EQ(CsvField(text), field) << text;
}

TEST(BestChart, ImprovementsAndChart)
{
    const std::vector<BestPoint> laps = {{"d1", 60000}, {"d1", 61000}, {"d2", 59000},
                                         {"d2", 59000}, {"d3", 0},     {"d3", 58000}};
    const std::vector<BestPoint> better = Improvements(laps);
    ASSERT_EQ(better.size(), 3u);
    EXPECT_EQ(better[2].lapTime, 58000);
    EXPECT_EQ(BestChartSvg({}), "");
    const std::string svg = BestChartSvg(better);
    EXPECT_EQ(Count(svg, "<circle "), 3u);
    // Faster is higher: the fastest point on the top line (y 20), the slowest on the bottom (y 220).
    EXPECT_NE(svg.find("points=\"70,220 345,120 620,20\""), std::string::npos) << svg;
    EXPECT_NE(BestChartSvg({{"<x>", 50000}}).find("&lt;x&gt;"), std::string::npos);
}

TEST(PageWorker, WritesAtStartAndAfterEachSession)
{
    ClubFolder folder;
    ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
    RecordNights(store, 1);
    const auto html = folder.Path() / "html" / "records";
    std::vector<std::string> told;
    PageWorker worker(RecordPages(folder.Db(), html, folder.Path() / "export", PageTexts{}),
                      [&told](const std::string& e) { told.push_back(e); });
    worker.Settle();
    EXPECT_TRUE(std::filesystem::exists(html / kRecordsPage));
    EXPECT_TRUE(std::filesystem::exists(html / DriverPageName(2))); // missing pages written at start

    ClubWriter writer(store, {}, [] { return std::string("2025-04-01 20:00:00"); });
    writer.OnSessionWritten([&worker](std::int64_t session) { worker.SessionWritten(session); });
    writer.SessionStarted({"race", "", "", "", 0, "2025-04-01 20:00:00", ""});
    writer.LapCounted({3, "Carla", 1, 50000, 50000, false, false});
    writer.LapCounted({3, "Carla", 2, 40000, 90000, false, true});
    writer.SessionEnded({"2025-04-01 20:05:00", "ended", 100000, {{3, "Carla", 2, 40000, 45000}}});
    writer.Sync();
    worker.Settle();
    EXPECT_NE(ReadBytes(html / DriverPageName(3)).find("<h1>Carla</h1>"), std::string::npos);
    EXPECT_NE(ReadBytes(html / kRecordsPage).find("<tr><td>All</td><td>04.0000</td><td>Carla</td>"), std::string::npos);
    EXPECT_TRUE(told.empty());
}

} // namespace
} // namespace quen::club
