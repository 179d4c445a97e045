/*
 * Shows one season's standings on the results-page base and offers to print or save them. Load
 * stores a copy of the standings, and the base then asks RowCount and RowCells for what to draw.
 * SetDocuments decides which document keys work, and the message line names just those.
 */
#include "seasons/screens/season_standings_page.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

// Indexes into Columns(); RowCells must give its cells in the same order.
enum Column { kPos, kDriver, kPoints, kCounted, kDropped, kWins };

std::vector<ResultsColumn> Columns()
{
    return {{8, 81, PositionTitle()},
            {95, 371, UpperText("word_pilot")},
            {472, 150, UpperText("word_points")},
            {628, 130, UpperText("word_counted")},
            {764, 130, UpperText("word_dropped")},
            {900, 116, UpperText("word_wins")}};
}

} // namespace

// With one GP running and two left out, the parts are season, result, provisional, then the phrase
// and "a, b". The reasons are not given here; LeftOut() has them.
std::string SeasonStandingsTitle(const seasons::SeasonStandings& standings)
{
    std::string title = Word("word_season") + " - " + Word("word_result");
    if (standings.Provisional())
        title += " - " + Word("word_provisional");
    std::string leftOut;
    for (const seasons::SeasonGpColumn& gp : standings.gps)
        if (!gp.Counted())
            leftOut += (leftOut.empty() ? "" : ", ") + gp.file;
    if (!leftOut.empty())
        title += " - " + LanguageText("frase_season_left_out") + ": " + leftOut;
    return title;
}

SeasonStandingsPage::SeasonStandingsPage(QWidget* parent)
    : ResultsPage(Columns(), {120, 180, 241, 302, 363, 424, 485, 546, 607, 667}, parent)
{
    setWindowTitle(QStringLiteral("Quenvarith - season standings"));
    // Puts up a message line without F6 and F7 until real actions are set.
    SetDocuments({}, {});
    Highlight(kPoints);
}

void SeasonStandingsPage::SetDocuments(std::function<void()> print, std::function<void()> report)
{
    print_ = std::move(print);
    report_ = std::move(report);
    std::string line = "[ESC] " + Word("word_close") + "  [PGDW] [PGUP] " + Word("word_move");
    if (print_)
        line += "  [F6] " + Word("word_print");
    if (report_)
        line += "  [F7] " + Word("word_save");
    SetMessages(line);
}

void SeasonStandingsPage::Load(const std::string& seasonName, const seasons::SeasonStandings& standings)
{
    // Stored before anything is drawn, since RowCount and RowCells read standings_.
    standings_ = standings;
    SetTop(0);
    SetTitleA(seasonName);
    SetTitleB(SeasonStandingsTitle(standings_));
    Draw();
}

int SeasonStandingsPage::RowCount() const { return static_cast<int>(standings_.rows.size()); }

// k must be below RowCount(). The position is simply k + 1, so drivers level on points still get
// different positions. Two dropped results worth 14 points read "2 (14)", none reads "0".
std::vector<std::string> SeasonStandingsPage::RowCells(int k) const
{
    const seasons::SeasonRow& row = standings_.rows[static_cast<std::size_t>(k)];
    std::string dropped = std::to_string(row.resultsDropped);
    if (row.resultsDropped > 0)
        dropped += " (" + std::to_string(row.droppedPoints) + ")";
    return {std::to_string(k + 1),   row.name, std::to_string(row.points), std::to_string(row.resultsCounted), dropped,
            std::to_string(row.wins)};
}

bool SeasonStandingsPage::KeyDown(const KeyPress& key)
{
    // Without an action set, the key goes on to the base page like any other.
    if (key.shift == 0 && key.key == key::F6 && print_) {
        print_();
        return true;
    }
    if (key.shift == 0 && key.key == key::F7 && report_) {
        report_();
        return true;
    }
    return ResultsPage::KeyDown(key);
}

} // namespace quen
