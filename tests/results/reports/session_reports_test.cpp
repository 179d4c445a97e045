/*
 * Checks the qualifying, race and practice reports, both as page text and as files on disk. The
 * Write functions return an outcome with the file's path or an error; the Page functions return
 * the text for a given date and time. Language, switches and club address are shared settings, so
 * a test sets them before it asks for a report. Whole layouts are compared with golden files,
 * single rules by searching the page for a fragment.
 */
#include "results/reports/session_reports.h"

#include "report_fixture.h"
#include "results/reports/html_page.h"

namespace quen {
namespace {

using testing_support::ReportFolder;

// A run whose values agree with each other: three laps, three lap texts, and a best of 51234 that
// is the second text, 05.1234. The driver's name holds an ampersand and a tag, so pages made from
// it exercise the escaping as well.
QualifyingReport SampleQualifying()
{
    QualifyingReport r;
    r.runLength = 1200000; // 2 minutes
    r.driverName = "TOM & JERRY <b>";
    r.best = 51234;
    r.laps = 3;
    r.lapTexts = {"05.2000", "05.1234", "01:02.5"};
    return r;
}

TEST(HtmlEscaping, DataTextsCannotBecomeMarkup)
{
    EXPECT_EQ(EscapeHtml("Tom & Jerry"), "Tom &amp; Jerry");
    EXPECT_EQ(EscapeHtml("<script>x</script>"), "&lt;script&gt;x&lt;/script&gt;");
    // Quotes stay as they are; between tags they need no escaping.
    EXPECT_EQ(EscapeHtml("\"plain\" 'text'"), "\"plain\" 'text'");
}

class SessionReports : public ReportFolder {};

TEST_F(SessionReports, QualifyingPageWithItsLapTable)
{
    ReportOutcome out = WriteQualifyingReport(SampleQualifying());
    ASSERT_TRUE(out.written) << out.error;
    // The name's date and time come from the fixture's fixed clock, which is what makes it
    // predictable.
    EXPECT_EQ(out.file, folder / "html" / "qualifying" / "2010-03-15-18-30-05_Qualifying.HTM");
    ExpectGolden(Read(out.file), "qualifying_report.htm");
}

// A race session of a GP, in a club that has set its own address.
TEST_F(SessionReports, RacePageRanksLanesWithGaps)
{
    // Without an address of its own the page would have no link block, and the golden file would
    // not match.
    SetClubAddress("www.slotclub.example/results");
    RaceReport r;
    r.subject = {"Summer Cup", "Race <A>", 2};
    r.sessionLength = 3005001; // 5 min 0.5001 s is shown as 00:05:01
    // Given in ranking order, so lane 2 leads lane 1, by 42 laps to 40. The angle brackets here
    // and in the race's name put the escaping to work in both places.
    r.ranking = {{2, "ANA", 42, 50500, 58000}, {1, "BRUNO <B>", 40, 52000, 60000}};
    ReportOutcome out = WriteRaceReport(r);
    ASSERT_TRUE(out.written) << out.error;
    EXPECT_EQ(out.file.filename(), "2010-03-15-18-30-05_Race.HTM");
    ExpectGolden(Read(out.file), "race_report.htm");
}

TEST_F(SessionReports, RacePageLinksToItsLapChartBesideIt)
{
    UseLanguage("language_pt");
    RaceReport r;
    r.ranking = {{2, "ANA", 42, 50500, 58000}};
    // The literal is split because a hex escape takes in every hex digit after it: the f of "fico"
    // would otherwise become part of \xa1.
    r.chartFile = "2010-03-15-18-30-05_Corrida_Gr\xc3\xa1"
                  "fico.HTM"; // on disk in UTF-8
    const std::string page = RaceReportPage(r, {{2010, 3, 15}, 18, 30, 5});
    // The same letter appears in two encodings: the link escapes the file name's UTF-8 bytes as
    // %C3%A1, while the visible label has the capital as the single Windows-1252 byte C1. This
    // literal is split for the same reason, F being a hex digit.
    EXPECT_NE(page.find("<a href=\"./2010-03-15-18-30-05_Corrida_Gr%C3%A1fico.HTM\">GR\xc1"
                        "FICO</a>"),
              std::string::npos)
        << page;
    r.chartFile.clear();
    EXPECT_EQ(RaceReportPage(r, {{2010, 3, 15}, 18, 30, 5}).find("<a href=\"./"), std::string::npos)
        << "no chart, no link";
}

TEST_F(SessionReports, PracticePageListsOnlyActiveLanes)
{
    // The braces zero the lanes not set below.
    PracticeReport r{};
    // The best, 49876, is lower than each of the last four laps, so it has to come from its own
    // field.
    r[0] = {12, 49876, {50000, 51000, 52000, 53000}};
    r[1] = {3, 612345, {612345, 700000, 0, 0}};
    // Filled with data so that only its being inactive can keep it off the page.
    r[2] = {99, 1, {1, 1, 1, 1}}; // lane 3 is not active
    ReportOutcome out = WritePracticeReport(r);
    ASSERT_TRUE(out.written) << out.error;
    ExpectGolden(Read(out.file), "practice_report.htm");
}

// After the date line, a heading names the session's GP, race and session,
// in the report's language; a stand-alone session has the date line alone.
TEST_F(SessionReports, HeadingNamesWhatTheReportIsOf)
{
    struct Case {
        const char* language;
        // Chooses the page built below: race if true, qualifying if false.
        bool race;
        ReportSubject subject;
        const char* head; // from the date line to the rule
    };
    // The GP's qualifying row has no race name, and the heading must close up to "Summer Cup -
    // Session 7" without a doubled separator. The Portuguese row also checks the escaped ampersand
    // and the Windows-1252 byte E3 in the word for session.
    const Case cases[] = {
        {"language_us", true, {}, "15/03/2010 18:30 - Race\r\n</h2>\r\n<p><hr></p>"},
        {"language_us",
         true,
         {"Summer Cup", "Final", 3},
         "15/03/2010 18:30 - Race\r\n</h2>\r\n<h2>\r\nSummer Cup - Final - Session 3\r\n</h2>\r\n<p><hr></p>"},
        {"language_pt",
         true,
         {"Copa & Cia", "Final", 1},
         "15/03/2010 18:30 - Corrida\r\n</h2>\r\n<h2>\r\nCopa &amp; Cia - Final - Sess\xe3o 1\r\n</h2>\r\n<p><hr></p>"},
        {"language_us", false, {}, "15/03/2010 18:30 - Qualifying\r\n</h2>\r\n<p><hr></p>"},
        {"language_us",
         false,
         {"Summer Cup", "", 7},
         "15/03/2010 18:30 - Qualifying\r\n</h2>\r\n<h2>\r\nSummer Cup - Session 7\r\n</h2>\r\n<p><hr></p>"},
    };
    for (const Case& c : cases) {
        // Comes before the page is built, as the page takes its words from the language then in
        // use.
        UseLanguage(c.language);
        std::string page;
        if (c.race) {
            RaceReport r;
            r.subject = c.subject;
            page = RaceReportPage(r, {{2010, 3, 15}, 18, 30, 5});
        } else {
            QualifyingReport q = SampleQualifying();
            q.subject = c.subject;
            page = QualifyingReportPage(q, {{2010, 3, 15}, 18, 30, 5});
        }
        // The start of the page is printed on failure, enough to see the heading that was really
        // made.
        EXPECT_NE(page.find(c.head), std::string::npos) << c.head << "\n" << page.substr(0, 400);
    }
}

// The link stands first and last only for an address the club has set: the
// placeholder of either language, however typed, leads nowhere and is left out.
TEST_F(SessionReports, LinkOnlyForTheClubsOwnAddress)
{
    struct Case {
        const char* address;
        const char* link; // nullptr: no link
    };
    const Case cases[] = {
        {"www.example.org/quenvarith/en", nullptr},
        {"www.example.org/quenvarith/pt", nullptr},
        {" WWW.Example.org/quenvarith/EN ", nullptr},
        {"www.slotclub.example",
         R"(<p><a target="_blank" href="http://www.slotclub.example">www.slotclub.example</a></p>)"},
        {"https://club.example/a",
         R"(<p><a target="_blank" href="https://club.example/a">https://club.example/a</a></p>)"},
    };
    for (const Case& c : cases) {
        SetClubAddress(c.address);
        // An empty practice report is enough here, since the link does not depend on the laps.
        const std::string page = PracticeReportPage({}, {{2010, 3, 15}, 18, 30, 5});
        if (!c.link) {
            EXPECT_EQ(page.find("<a "), std::string::npos) << c.address;
            // The heading around the link must go with it, or an empty one would be left on the
            // page.
            EXPECT_EQ(page.find("<h3>"), std::string::npos) << c.address;
            EXPECT_TRUE(page.ends_with("<p></p>\r\n</html>\r\n")) << c.address;
            continue;
        }
        const std::string block = std::string("<h3>\r\n") + c.link + "\r\n</h3>\r\n";
        // The first copy stands directly between the head and the title; the next check wants the
        // second right before the closing tag.
        EXPECT_NE(page.find("</head>\r\n" + block + "<h2>"), std::string::npos) << c.address;
        EXPECT_TRUE(page.ends_with("<p></p>\r\n" + block + "</html>\r\n")) << c.address;
    }
}

TEST_F(SessionReports, SwitchedOffReportsWriteNothing)
{
    // The fixture switches reports on with 1; here 0, the word "yes" and an empty value must each
    // count as off.
    UseLanguage("language_us", "save_data_qualifying=0\nsave_data_race=yes\nsave_data_practice=\n");
    EXPECT_FALSE(WriteQualifyingReport(SampleQualifying()).written);
    EXPECT_FALSE(WriteRaceReport({}).written);
    EXPECT_FALSE(WritePracticeReport({}).written);
    // Not even the folder is made when nothing is to be written.
    EXPECT_FALSE(std::filesystem::exists(folder / "html"));
}

// The clock stands still, so both reports get the same file name and the second must take the
// first one's place.
TEST_F(SessionReports, SameSecondReplacesTheEarlierFile)
{
    QualifyingReport first = SampleQualifying();
    ASSERT_TRUE(WriteQualifyingReport(first).written);
    QualifyingReport second = first;
    second.driverName = "SECOND";
    ReportOutcome out = WriteQualifyingReport(second);
    ASSERT_TRUE(out.written);
    // Counts the entries of the folder: one means that neither a second report nor a temporary
    // file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.file.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_NE(Read(out.file).find("DRIVER = SECOND"), std::string::npos);
}

TEST_F(SessionReports, PortugueseNameIsUtf8OnDiskAndWindows1252Inside)
{
    UseLanguage("language_pt");
    ReportOutcome out = WriteQualifyingReport(SampleQualifying());
    ASSERT_TRUE(out.written) << out.error;
    // On disk the two accented letters take two bytes each, C3 A7 and C3 A3; in the page they are
    // the single bytes E7 and E3.
    EXPECT_EQ(out.file.filename().string(), "2010-03-15-18-30-05_Qualifica\xc3\xa7\xc3\xa3o.HTM");
    EXPECT_TRUE(std::filesystem::exists(out.file));
    std::string bytes = Read(out.file);
    EXPECT_NE(bytes.find("15/03/2010 18:30 - Qualifica\xe7\xe3o\r\n"), std::string::npos);
    // C3 begins the UTF-8 form of both letters, so finding it would mean the text was not
    // converted.
    EXPECT_EQ(bytes.find("\xc3"), std::string::npos); // no UTF-8 inside
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            // Testing i > 0 first keeps a line feed at the very start from reading before the
            // string.
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at " << i;
        }
    }
    EXPECT_TRUE(bytes.ends_with("</html>\r\n"));
}

TEST_F(SessionReports, MissingFoldersAreMadeAndAnUnwritableFolderIsReported)
{
    std::filesystem::create_directories(folder / "html");
    // A plain file of that name blocks the folder even for root, whom missing write permission
    // would not stop. The temporary stream closes at the end of the statement, so the file is
    // there before the report is tried.
    std::ofstream(folder / "html" / "race") << "a file where the folder should be";
    ReportOutcome out = WriteRaceReport({});
    EXPECT_FALSE(out.written);
    EXPECT_FALSE(out.error.empty());
    // The blocked race folder must not affect the other reports.
    EXPECT_TRUE(WritePracticeReport({}).written); // html/practice is made
}

} // namespace
} // namespace quen
