/*
 * Sets up a table widget as a plain grid of text and moves Windows-1252 text into and out of its
 * cells. MakeStringGrid creates the widget and leaves its look to ShapeStringGrid, which also
 * works on a table made elsewhere. FillGridRows replaces the whole content through SetGridCell,
 * and GridCell is the matching read.
 */
#include "screens/string_grid.h"

#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QHeaderView>
#include <QTableWidget>

namespace quen {

QTableWidget* MakeStringGrid(QWidget* parent, const QRect& box, int columns, int columnWidth)
{
    auto* grid = new QTableWidget(parent);
    ShapeStringGrid(grid, box, columns, columnWidth);
    return grid;
}

void ShapeStringGrid(QTableWidget* grid, const QRect& box, int columns, int columnWidth)
{
    grid->setGeometry(box);
    grid->setFrameShape(QFrame::NoFrame);
    // The columns must exist before their widths can be set.
    grid->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, columnWidth);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(33);
    grid->verticalHeader()->setMinimumSectionSize(33);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then moves the focus out of the grid instead of from cell to cell.
    grid->setTabKeyNavigation(false);
    grid->setShowGrid(true);
    grid->setFont(ScreenFont(24));
}

void FillGridRows(QTableWidget* grid, const std::vector<std::vector<std::string>>& rows)
{
    // Deletes the old items but keeps the column setup, so a row shorter than before cannot show a
    // leftover cell.
    grid->clearContents();
    grid->setRowCount(static_cast<int>(rows.size()));
    // Values beyond the grid's last column are dropped. A short row leaves its remaining cells
    // without an item, which GridCell reads as empty text.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size() && static_cast<int>(c) < grid->columnCount(); ++c)
            SetGridCell(grid, static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    // With no rows there is no cell to select, and currentRow() is then -1.
    if (!rows.empty()) {
        grid->setCurrentCell(0, 0);
        grid->selectRow(0);
        grid->scrollToTop();
    }
}

std::string GridCell(const QTableWidget* grid, int row, int column)
{
    // item() returns null for a cell that was never set and for a position outside the grid.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? FromQt(item->text()) : std::string();
}

void SetGridCell(QTableWidget* grid, int row, int column, const std::string& text)
{
    // An existing item is reused and keeps its other properties; a new one belongs to the table
    // once setItem() has taken it.
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(ToQt(text));
    else
        grid->setItem(row, column, new QTableWidgetItem(ToQt(text)));
}

} // namespace quen
