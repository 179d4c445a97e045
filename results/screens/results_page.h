// The results pages: a saved classification shown ten rows at a time on
// the screen frame. A header row of column titles at top 81, then ten rows
// of yellow text on black, the highlighted column black on yellow. Page
// Down and Page Up move by ten rows, ESC hides the page.
//
// A page is configured by its columns and row tops; what a row shows comes
// from the derived page's RowCells. The GP page (gp_results_page.h) is one;
// the qualifying and race pages are built the same way.
#pragma once

#include "screens/frame_page.h"
#include "screens/screen_cell.h"

#include <string>
#include <vector>

namespace quen {

struct ResultsColumn {
    int left = 0, width = 0;
    std::string title; // shown as given
};

class ResultsPage : public FramePage {
public:
    static constexpr int kRowsShown = 10;

    ResultsPage(const std::vector<ResultsColumn>& columns, const std::vector<int>& rowTops, QWidget* parent = nullptr);

    int Top() const { return top_; }
    // The text of page row i (0..9), column c.
    std::string CellText(int row, int column) const;
    const Cell& DataCell(int row, int column) const;

protected:
    bool KeyDown(const KeyPress& key) override;

    // Rows of the classification; the cells of classification row k.
    virtual int RowCount() const = 0;
    virtual std::vector<std::string> RowCells(int k) const = 0;

    void SetTop(int top) { top_ = top; }
    // Column c black on yellow, the others yellow on black.
    void Highlight(int column);
    // Empties every cell, then fills the rows from the top row on.
    void Draw();

private:
    std::vector<Cell> titles_;
    std::vector<std::vector<Cell>> cells_; // [row][column]
    int top_ = 0;
};

// "POS", as the first column's title: word_position cut to three characters.
std::string PositionTitle();

} // namespace quen
