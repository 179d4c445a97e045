/*
 * Lays out a grid of cells under a row of titles and pages a classification through it. The
 * derived page supplies RowCount and RowCells; Draw calls them for the rows from top_ on, and the
 * paging keys move top_ and draw again. SetTop and Highlight do not refill the texts, so a derived
 * page calls Draw after changing the top or its data.
 */
#include "results/screens/results_page.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/screen_style.h"

#include <algorithm>

namespace quen {

// A word shorter than three characters is taken whole, since substr stops at the end of the text.
std::string PositionTitle() { return UpperCase(LanguageText("word_position").substr(0, 3)); }

ResultsPage::ResultsPage(const std::vector<ResultsColumn>& columns, const std::vector<int>& rowTops, QWidget* parent)
    : FramePage(parent)
{
    for (const ResultsColumn& c : columns) {
        titles_.emplace_back(this, QRect(c.left, 81, c.width, 33), 24, colors::kSteelBlue, colors::kWhite);
        titles_.back().SetText(c.title);
    }
    for (int top : rowTops) {
        std::vector<Cell> row;
        for (const ResultsColumn& c : columns)
            row.emplace_back(this, QRect(c.left, top, c.width, 53), 41, colors::kBlack, colors::kYellow);
        cells_.push_back(std::move(row));
    }
}

std::string ResultsPage::CellText(int row, int column) const { return DataCell(row, column).Text(); }

const Cell& ResultsPage::DataCell(int row, int column) const
{
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ResultsPage::Highlight(int column)
{
    for (auto& row : cells_)
        for (std::size_t c = 0; c < row.size(); ++c) {
            const bool lit = static_cast<int>(c) == column;
            row[c].SetColors(lit ? colors::kYellow : colors::kBlack, lit ? colors::kBlack : colors::kYellow);
        }
}

void ResultsPage::Draw()
{
    const int count = RowCount();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const int k = top_ + static_cast<int>(i);
        // RowCells is asked only for rows that exist, so derived pages can index with k unchecked.
        // With 7 rows, screen rows 7 to 9 get an empty list and are blanked.
        const std::vector<std::string> texts = k < count ? RowCells(k) : std::vector<std::string>();
        for (std::size_t c = 0; c < cells_[i].size(); ++c)
            cells_[i][c].SetText(c < texts.size() ? texts[c] : std::string());
    }
}

bool ResultsPage::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        hide();
        return true;
    }
    if (key.key == key::PageDown) {
        // The last page is kept full: with 25 rows the top goes 0, 10, 15 and stays there. With 7
        // rows the inner minimum is -3, which the outer maximum turns into 0.
        top_ = std::max(0, std::min(top_ + kRowsShown, RowCount() - kRowsShown));
        Draw();
        return true;
    }
    if (key.key == key::PageUp) {
        top_ = std::max(0, top_ - kRowsShown);
        Draw();
        return true;
    }
    return false;
}

} // namespace quen
