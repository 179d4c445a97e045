// The small windows of the session screens: their help windows, the names
// windows and the zone window (modal).
#pragma once

#include "screens/help_window.h"
#include "screens/small_window.h"
#include "sessions/screens/session_cell.h"
#include "sessions/session_prompts.h"

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace quen {

class NameRegister;

HelpWindow* MakeRaceHelp();
HelpWindow* MakeQualifyingHelp();
HelpWindow* MakePracticeHelp();

// The names window: one row per lane shown (race: eight; qualifying: one),
// each with its lane number, colour name and a name box.
class NamesWindow final : public SmallWindow {
public:
    // Race: lanes 1..8 in a 481 x 411 window; qualifying: the one lane in a
    // 465 x 138 window.
    // names: the register the boxes complete from (none: plain boxes).
    static NamesWindow* ForRace(const NameRegister* names = nullptr);
    static NamesWindow* ForQualifying(const NameRegister* names = nullptr);

    // Fills the boxes of the entries' lanes and shows the window modally
    // without waiting (OpenModal); Typed gives the entries with the boxes'
    // texts once it closed with OK.
    void Open(const std::vector<NameEntry>& entries);
    std::vector<NameEntry> Typed(std::vector<NameEntry> entries) const;

    int LaneOfRow(int row) const { return lanes_[static_cast<std::size_t>(row)]; }
    int RowCount() const { return static_cast<int>(lanes_.size()); }
    QLineEdit* Box(int row) const { return boxes_[static_cast<std::size_t>(row)]; }
    const Cell& ColorCell(int row) const { return colorNames_[static_cast<std::size_t>(row)]; }

protected:
    bool KeyDown(const KeyPress& key) override;
    void showEvent(QShowEvent* event) override;

private:
    NamesWindow(int width, int height, std::vector<int> lanes, const NameRegister* names);
    void Refresh(); // lane numbers and colour names from the lanes table
    void Fill(const std::vector<NameEntry>& entries);
    QLineEdit* BoxOf(const NameEntry& entry) const;
    int FocusedRow() const;

    std::vector<int> lanes_;
    std::vector<Cell> numbers_, colorNames_;
    std::vector<QLineEdit*> boxes_;
    bool qualifying_;
};

// The zones of the drivers who end their race in a session, all in one
// window: a row per driver (his lane and its colour, his name, a zone box set
// to "0"), a line saying what a zone is and the window's keys. Enter on a
// whole number goes to the next row and confirms on the last one; F10
// confirms from any row; ESC closes with "cancel". A box that does not hold a
// whole number keeps the focus.
class ZonesWindow final : public SmallWindow {
public:
    static constexpr int kMostRows = 8;

    explicit ZonesWindow(QWidget* parent = nullptr);
    // One row per entry (up to eight), shown modally without waiting
    // (OpenModal); Typed gives the zones, in the entries' order, once it
    // closed with OK.
    void Open(const std::vector<NameEntry>& drivers);
    std::vector<int> Typed() const;

    int RowCount() const { return rows_; }
    QLineEdit* Box(int row) const { return boxes_[static_cast<std::size_t>(row)]; }
    const Cell& LaneCell(int row) const { return lanes_[static_cast<std::size_t>(row)]; }
    const Cell& ColorCell(int row) const { return colorNames_[static_cast<std::size_t>(row)]; }
    const Cell& DriverCell(int row) const { return drivers_[static_cast<std::size_t>(row)]; }
    QLabel* Meaning() const { return meaning_; }
    QLabel* Keys() const { return keys_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void Lay(); // the window's height and the lines below the rows shown
    int FocusedRow() const;
    void Focus(int row);
    // Confirms when every box shown holds a whole number; otherwise the
    // first that does not takes the focus.
    void Confirm();

    int rows_ = 0;
    std::vector<Cell> lanes_, colorNames_, drivers_;
    std::vector<QLineEdit*> boxes_;
    QLabel* meaning_;
    QLabel* keys_;
};

// A whole number as the zone box takes it: optional sign, digits only.
std::optional<int> WholeNumber(const std::string& text);

} // namespace quen
