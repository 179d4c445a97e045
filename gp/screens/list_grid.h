// The grid of a championship list screen: the working copy of one list
// section of the GP file, one row per entry. Texts are Windows-1252.
#pragma once

#include <QTableWidget>

#include <string>
#include <vector>

namespace quen {

class ListGrid final : public QTableWidget {
public:
    using Rows = std::vector<std::vector<std::string>>;

    // Rows 33 high, grid lines, whole rows selected one at a time, no fixed
    // rows or columns, the screens' 24-pixel face.
    ListGrid(QWidget* parent, const QRect& box, std::vector<int> columnWidths);

    // One empty row; the column widths set again.
    void Clear();
    // Clear, then one row per entry (an empty list keeps the one empty row);
    // the first row selected.
    void Fill(const Rows& rows);

    int RowTotal() const { return rowCount(); }
    int Selected() const; // -1 when no row is selected
    // The pattern's guard: the selected row's first cell is empty (so is a
    // grid with no selection).
    bool SelectedIsEmpty() const;
    // No entry: the one empty row of an empty list.
    bool IsEmptyList() const { return rowCount() == 0 || (rowCount() == 1 && Text(0, 0).empty()); }

    std::string Text(int row, int column) const;
    void SetText(int row, int column, const std::string& text);
    std::vector<std::string> Row(int row) const;
    void SetRow(int row, const std::vector<std::string>& cells);
    void Select(int row);

    // The one row when it is the empty list's row, else a new last row; the
    // row is selected and its index returned.
    int AddRow();
    // Rows below move up; the last row left is emptied instead of removed.
    void RemoveRow(int row);

private:
    std::vector<int> widths_;
};

} // namespace quen
