/*
 * Renders finished season standings as an HTML page and saves it among the GP reports. No scores
 * are worked out here: positions follow the order of the rows and points come from the standings.
 * The GP columns are made by two loops, one for the titles and one within each row, and both must
 * skip the same uncounted GPs or points would stand under the wrong title. The skipped GPs are
 * listed below the table with their problem.
 */
#include "results/reports/season_report.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "results/reports/html_page.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

// A data cell as in the GP report: a hard space, then the escaped text.
void DataCell(HtmlPage& page, const std::string& text) { page.CellMarkup("&nbsp;" + EscapeHtml(text)); }

// A GP without a name is headed by its file, so its column still has a title.
std::string GpHeading(const seasons::SeasonGpColumn& gp)
{
    std::string heading = UpperCase(gp.name.empty() ? gp.file : gp.name);
    if (gp.state == seasons::GpState::Provisional)
        heading += " (" + UpperText("word_provisional") + ")";
    return heading;
}

} // namespace

std::string SeasonReportName(const std::string& seasonName)
{
    // The joined name is cleaned, so a separator in the translated word is replaced too.
    std::string name = Word("word_season") + " - " + seasonName + ".HTM";
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '-';
    return name;
}

std::string SeasonReportPage(const std::string& seasonName, const seasons::SeasonStandings& standings)
{
    HtmlPage page;
    page.Element("h2", GetParameter("text_owner"));
    std::string heading = UpperText("word_season") + " - " + UpperCase(seasonName);
    if (standings.Provisional())
        heading += " - " + UpperText("word_provisional");
    page.Element("h2", heading);
    page.Rule();

    page.Element("h3", UpperText("word_result") + " " + UpperText("word_season"));
    page.BeginTable();
    page.BeginRow();
    // The row loop below fills these seven columns in the same order; a change here needs its
    // counterpart there.
    for (const char* key :
         {"word_position", "word_name", "word_points", "word_counted", "word_dropped", "word_wins", "word_best"})
        page.Cell(UpperText(key));
    for (const seasons::SeasonGpColumn& gp : standings.gps)
        if (gp.Counted())
            page.Cell(GpHeading(gp));
    page.EndRow();
    int position = 0;
    for (const seasons::SeasonRow& row : standings.rows) {
        page.BeginRow();
        // Numbered by place in the list, so the rows must arrive sorted, and drivers level on
        // points still get successive numbers.
        DataCell(page, std::to_string(++position));
        DataCell(page, row.name);
        DataCell(page, std::to_string(row.points));
        DataCell(page, std::to_string(row.resultsCounted));
        // The points in parentheses appear only when something was dropped: 2 results with 7
        // dropped points give "2 (7)", no dropped result gives "0".
        DataCell(page, std::to_string(row.resultsDropped) +
                           (row.resultsDropped > 0 ? " (" + std::to_string(row.droppedPoints) + ")" : ""));
        DataCell(page, std::to_string(row.wins));
        DataCell(page, row.BestText());
        // g runs over all GPs, the uncounted ones included, because ScoreIn is asked with the
        // index in the full list.
        for (std::size_t g = 0; g < standings.gps.size(); ++g) {
            if (!standings.gps[g].Counted())
                continue;
            const seasons::GpScore* score = row.ScoreIn(g);
            // No score in this GP shows "-", a counted 12 shows "12" and a dropped 12 shows
            // "(12)". A counted 0 is still a score and shows "0".
            if (!score)
                DataCell(page, "-");
            else if (score->counted)
                DataCell(page, std::to_string(score->points));
            else
                DataCell(page, "(" + std::to_string(score->points) + ")");
        }
        page.EndRow();
    }
    page.EndTable();
    page.Element("h5", "(n) = " + UpperText("word_dropped"));
    for (const seasons::SeasonGpColumn& gp : standings.gps)
        if (!gp.Counted())
            page.Element("h5", UpperCase(LanguageText("frase_season_left_out")) + ": " + gp.file + ": " + gp.problem);
    page.Rule();
    return page.Finish();
}

ReportOutcome WriteSeasonReport(const std::string& seasonName, const seasons::SeasonStandings& standings)
{
    return WriteReportFile("gp", SeasonReportName(seasonName), SeasonReportPage(seasonName, standings));
}

} // namespace quen
