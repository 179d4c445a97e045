// The string grids of the set-up pages: no border, no fixed rows or columns,
// whole rows selected, rows of 33 px in the screens' face. The grid only
// shows and moves its selection; the page reads the current row.
#pragma once

#include <QRect>

#include <string>
#include <vector>

class QTableWidget;
class QWidget;

namespace quen {

// Scrolls vertically when the rows do not fit (the pages leave room for the bar).
QTableWidget* MakeStringGrid(QWidget* parent, const QRect& box, int columns, int columnWidth);
// The same look for a grid of a page's own kind.
void ShapeStringGrid(QTableWidget* grid, const QRect& box, int columns, int columnWidth);

// Replaces every row; the texts are Windows-1252. The first row is current.
void FillGridRows(QTableWidget* grid, const std::vector<std::vector<std::string>>& rows);

// The cell's text (Windows-1252); empty for a cell that holds nothing.
std::string GridCell(const QTableWidget* grid, int row, int column);
void SetGridCell(QTableWidget* grid, int row, int column, const std::string& text);

} // namespace quen
