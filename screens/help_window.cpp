/*
 * Builds a fixed table of keys and their descriptions when constructed, then only shows and hides
 * it. Because ESC hides the window rather than destroying it, Open can bring the same one back.
 */
#include "screens/help_window.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/screen_style.h"

namespace quen {
namespace {

// Also the heading's height; entries in tops closer together than this make rows overlap.
constexpr int kRowHeight = 33;

} // namespace

HelpWindow::HelpWindow(const HelpLayout& layout, const std::vector<HelpLine>& lines, QWidget* parent)
    : SmallWindow(layout.width, layout.height, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    title_ = Cell(this, {layout.titleLeft, layout.titleTop, layout.titleWidth, kRowHeight}, 24, colors::kSteelBlue,
                  colors::kWhite);
    title_.SetText(UpperCase(LanguageText("word_help")));
    // Stops at the shorter list, so a line without a top is left out. Both vectors grow together,
    // which lets one row number index either.
    for (std::size_t i = 0; i < lines.size() && i < layout.tops.size(); ++i) {
        const int top = layout.tops[i];
        keys_.emplace_back(this, QRect(layout.keyLeft, top, layout.keyWidth, kRowHeight), 24, colors::kYellow,
                           colors::kBlack);
        keys_.back().SetText(lines[i].key);
        descriptions_.emplace_back(this, QRect(layout.descriptionLeft, top, layout.descriptionWidth, kRowHeight), 24,
                                   layout.descriptionBackground, colors::kWhite);
        descriptions_.back().SetText(UpperCase(lines[i].description));
    }
}

void HelpWindow::Open()
{
    CentreOnScreen(this);
    show();
}

// ESC counts only without modifiers; Shift+ESC is swallowed like the rest.
bool HelpWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape && key.shift == 0)
        hide();
    return true; // while it is shown no other key does anything
}

} // namespace quen
