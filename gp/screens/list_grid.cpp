/*
 * Wraps a table widget so that a list has at least one row: an empty list is a single row whose
 * first cell is empty. Clear sets up that state, AddRow reuses the row before it appends, and
 * RemoveRow keeps it when nothing else is left. Select moves the current cell and the highlighted
 * row together, and Selected reads the current row.
 */
#include "gp/screens/list_grid.h"

#include "screens/string_grid.h"

#include <QHeaderView>

namespace quen {

ListGrid::ListGrid(QWidget* parent, const QRect& box, std::vector<int> columnWidths)
    : QTableWidget(parent), widths_(std::move(columnWidths))
{
    ShapeStringGrid(this, box, static_cast<int>(widths_.size()), 0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);
    Clear();
}

void ListGrid::Clear()
{
    clearContents();
    setRowCount(1);
    for (std::size_t c = 0; c < widths_.size(); ++c)
        setColumnWidth(static_cast<int>(c), widths_[c]);
    Select(0);
}

void ListGrid::Fill(const Rows& rows)
{
    Clear();
    if (!rows.empty())
        setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        SetRow(static_cast<int>(r), rows[r]);
    Select(0);
}

int ListGrid::Selected() const
{
    const int row = currentRow();
    return row >= 0 && row < rowCount() ? row : -1;
}

bool ListGrid::SelectedIsEmpty() const
{
    const int row = Selected();
    return row < 0 || Text(row, 0).empty();
}

std::string ListGrid::Text(int row, int column) const { return GridCell(this, row, column); }

void ListGrid::SetText(int row, int column, const std::string& text)
{
    if (row >= 0 && row < rowCount() && column >= 0 && column < columnCount())
        SetGridCell(this, row, column, text);
}

std::vector<std::string> ListGrid::Row(int row) const
{
    std::vector<std::string> cells;
    for (int c = 0; c < columnCount(); ++c)
        cells.push_back(Text(row, c));
    return cells;
}

// Fits the cells to the columns: with two columns {"7"} writes 7 and empties the second cell, and
// a third text would be ignored. An empty list therefore blanks the row.
void ListGrid::SetRow(int row, const std::vector<std::string>& cells)
{
    for (int c = 0; c < columnCount(); ++c)
        SetText(row, c, c < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(c)] : std::string());
}

void ListGrid::Select(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    setCurrentCell(row, 0);
    selectRow(row);
}

int ListGrid::AddRow()
{
    // Only the first cell is tested, so a sole row without text there is taken as free even if
    // other cells have text.
    if (rowCount() == 1 && Text(0, 0).empty()) {
        Select(0);
        return 0;
    }
    setRowCount(rowCount() + 1);
    const int last = rowCount() - 1;
    Select(last);
    scrollToBottom();
    return last;
}

void ListGrid::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    if (rowCount() == 1) {
        SetRow(0, {});
        return;
    }
    removeRow(row);
    // Of four rows, removing row 1 selects row 1 again, now the former row 2; removing row 3
    // selects row 2.
    Select(row < rowCount() ? row : rowCount() - 1);
}

} // namespace quen
