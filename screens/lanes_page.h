// The lanes page: the eight lanes with their active flag, colour, next lane,
// sensor and relay, one lane edited at a time in a small dialog. Every
// accepted edit is written to config.ini at once; the lanes table is read
// again when the page hides, so the next session uses the new values.
#pragma once

#include "screens/frame_page.h"
#include "screens/small_window.h"

#include <array>
#include <string>

class QLineEdit;
class QTableWidget;

namespace quen {

// The six texts of one lane as the grid row and the dialog show them.
enum LaneField { kLaneNumber, kLaneActive, kLaneColor, kLaneNext, kLaneSensor, kLaneRelay, kLaneFieldCount };
using LaneTexts = std::array<std::string, kLaneFieldCount>;

class LaneEditWindow final : public SmallWindow {
public:
    explicit LaneEditWindow(QWidget* parent = nullptr);
    // Modal. True when closed by ENTER in the relay field with every number
    // whole and the colour one of the colour table's names; *texts then holds
    // what was accepted. A field that is refused says why and keeps the focus.
    bool Ask(LaneTexts* texts);
    QLineEdit* Field(LaneField field) const { return edits_[field]; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    // False, after telling the operator why, when the field cannot be stored.
    bool Accepts(LaneField field);
    std::array<QLineEdit*, kLaneFieldCount> edits_{};
};

class LanesPage final : public FramePage {
public:
    explicit LanesPage(QWidget* parent = nullptr);
    // The rows from the lanes table in memory.
    void Fill();
    QTableWidget* Grid() const { return grid_; }
    LaneEditWindow& Editor() { return *editor_; }

protected:
    bool KeyDown(const KeyPress& key) override;
    void hideEvent(QHideEvent* event) override;

private:
    void EditRow(int row);
    QTableWidget* grid_;
    LaneEditWindow* editor_;
};

// Writes one lane into section slots and config.ini: the numbers as
// accepted, the colour as the index of its name in the current language
// (0, no colour, for a name the table does not hold). False with *error when the file
// could not be written; memory then holds the values.
bool StoreLane(int lane, const LaneTexts& texts, std::string* error);

} // namespace quen
