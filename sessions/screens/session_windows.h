// The small windows of the session screens: their help windows, the names
// windows and the zone dialog (modal).
#pragma once

#include "screens/help_window.h"
#include "screens/small_window.h"
#include "sessions/screens/session_cell.h"
#include "sessions/session_prompts.h"

#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace quen {

HelpWindow* MakeRaceHelp();
HelpWindow* MakeQualifyingHelp();
HelpWindow* MakePracticeHelp();

// The names window: one row per lane shown (race: eight; qualifying: one),
// each with its lane number, colour name and a name box.
class NamesWindow final : public SmallWindow {
public:
    // Race: lanes 1..8 in a 481 x 411 window; qualifying: the one lane in a
    // 465 x 138 window.
    static NamesWindow* ForRace();
    static NamesWindow* ForQualifying();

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
    NamesWindow(int width, int height, std::vector<int> lanes);
    void Refresh(); // lane numbers and colour names from the lanes table
    void Fill(const std::vector<NameEntry>& entries);
    QLineEdit* BoxOf(const NameEntry& entry) const;
    int FocusedRow() const;

    std::vector<int> lanes_;
    std::vector<Cell> numbers_, colorNames_;
    std::vector<QLineEdit*> boxes_;
    bool qualifying_;
};

// The zone of a driver who ends his last session of a race.
class ZoneWindow final : public SmallWindow {
public:
    explicit ZoneWindow(QWidget* parent = nullptr);
    // Modal; the whole number typed, or nothing on ESC.
    std::optional<int> Ask(const std::string& driver, int lane);
    // The same without waiting (OpenModal); Typed is the number once it closed with OK.
    void Open(const std::string& driver, int lane);
    std::optional<int> Typed() const;

    QLineEdit* Box() const { return box_; }
    const Cell& DriverCell() const { return driver_; }
    const Cell& ColorCell() const { return color_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void Fill(const std::string& driver, int lane);
    Cell titleDriver_, titleLane_, titleZone_;
    Cell driver_, color_;
    QLineEdit* box_;
};

// A whole number as the zone box takes it: optional sign, digits only.
std::optional<int> WholeNumber(const std::string& text);

} // namespace quen
