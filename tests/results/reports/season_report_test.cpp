/*
 * Checks the season's standings page and the file it is saved in, both built from the fixture's
 * small season. TableRows reduces a page to one text per row, so whole rows can be compared at
 * once. The second test compares the saved bytes with what SeasonReportPage returns for the same
 * season.
 */
#include "results/reports/season_report.h"

#include "../season_documents_fixture.h"
#include "report_fixture.h"

namespace quen {
namespace {

using testing_support::ReportFolder;

// The cells of the page's table rows, one text per row: "a|b|c".
std::vector<std::string> TableRows(const std::string& page)
{
    std::vector<std::string> rows;
    for (std::size_t at = 0; (at = page.find("<tr>", at)) != std::string::npos;) {
        const std::size_t end = page.find("</tr>", at);
        std::string row;
        // Stops at the row's end; npos is larger than that position, so a page without further
        // cells ends the loop too.
        for (std::size_t cell = at; (cell = page.find("<td align=center>\r\n", cell)) < end;) {
            // 19 is the length of the searched text: 17 characters of tag and the two of the line
            // end.
            cell += 19;
            const std::size_t stop = page.find("\r\n", cell);
            row += (row.empty() ? "" : "|") + page.substr(cell, stop - cell);
        }
        rows.push_back(row);
        at = end;
    }
    return rows;
}

TEST_F(ReportFolder, SeasonReportHasAColumnPerGpWithDroppedResultsMarked)
{
    const std::string page = SeasonReportPage("Winter", testing_support::SmallSeason());
    EXPECT_NE(page.find("<h2>\r\nSEASON - WINTER - PROVISIONAL\r\n</h2>"), std::string::npos);
    const std::vector<std::string> rows = TableRows(page);
    // The heading and two drivers; an ASSERT because the rows are indexed below.
    ASSERT_EQ(rows.size(), 3u);
    // The GP left out has no column; the one still running says so.
    EXPECT_EQ(rows[0], "POSITION|NAME|POINTS|COUNTED|DROPPED|WINS|BEST|WINTER ONE|WINTER TWO (PROVISIONAL)");
    // The dropped 18 stands in brackets in its GP's column and is not added: the points stay 25,
    // not 43.
    EXPECT_EQ(rows[1],
              "&nbsp;1|&nbsp;Ana &amp; Co|&nbsp;25|&nbsp;1|&nbsp;1 (18)|&nbsp;1|&nbsp;05.1234|&nbsp;25|&nbsp;(18)");
    // A GP without a result for the driver shows a dash.
    EXPECT_EQ(rows[2], "&nbsp;2|&nbsp;BIA|&nbsp;25|&nbsp;1|&nbsp;0|&nbsp;1|&nbsp;00.0000|&nbsp;-|&nbsp;25");
    EXPECT_NE(page.find("<h5>\r\nGP LEFT OUT: gp_3.ini: file not found\r\n</h5>"), std::string::npos);
}

TEST_F(ReportFolder, SeasonReportGoesBesideTheGpReportsUnderItsName)
{
    const ReportOutcome outcome = WriteSeasonReport("Summer/Winter", testing_support::SmallSeason());
    ASSERT_TRUE(outcome.written) << outcome.error;
    // The slash becomes a hyphen, otherwise the name would point into a subfolder.
    EXPECT_EQ(outcome.file, folder / "html" / "gp" / "Season - Summer-Winter.HTM");
    EXPECT_EQ(Read(outcome.file), SeasonReportPage("Summer/Winter", testing_support::SmallSeason()));
}

} // namespace
} // namespace quen
