// A help window: a steel-blue heading with the upper-cased "word_help", then
// one row per key, its name in a yellow cell and what it does in a grey one.
// Shown without waiting; while it is the active window it takes every key
// and only ESC does something: it hides the window.
#pragma once

#include "screens/screen_cell.h"
#include "screens/small_window.h"

#include <QColor>

#include <string>
#include <vector>

namespace quen {

// A key caption and what it does (Windows-1252).
struct HelpLine {
    std::string key, description;
};

struct HelpLayout {
    int width = 0, height = 0;
    int titleLeft = 0;
    int keyLeft = 0, keyWidth = 0;
    int descriptionLeft = 0, descriptionWidth = 0;
    std::vector<int> tops; // one per line
    int titleWidth = 363;
    int titleTop = 32;
    QColor descriptionBackground = QColor(171, 171, 171); // the frame's grey
};

class HelpWindow final : public SmallWindow {
public:
    HelpWindow(const HelpLayout& layout, const std::vector<HelpLine>& lines, QWidget* parent = nullptr);
    // Not modal: the session goes on running underneath.
    void Open();
    const Cell& KeyCell(int row) const { return keys_[static_cast<std::size_t>(row)]; }
    const Cell& DescriptionCell(int row) const { return descriptions_[static_cast<std::size_t>(row)]; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    Cell title_;
    std::vector<Cell> keys_, descriptions_;
};

} // namespace quen
