/*
 * Filters a register by the text typed and collects the names marked. Each change of the box runs
 * Refill, which rebuilds shown_ and the list widget in the same order, so a row number serves as
 * an index into shown_. Marks live in marked_, apart from the rows, and so outlast any change of
 * the filter. KeyDown works on the highlighted row and ends the dialog, and Ask returns the marks.
 */
#include "gp/screens/register_picker.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/name_register.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"
#include "screens/type_ahead.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace quen {
namespace {

constexpr int kWidth = 553, kHeight = 520;
constexpr int kLeft = 32, kInner = kWidth - 2 * kLeft;

} // namespace

// names is held by reference and must outlive the picker. An empty leaveOut offers every match.
RegisterPicker::RegisterPicker(const NameRegister& names, std::function<bool(const std::string&)> leaveOut,
                               QWidget* parent)
    : SmallWindow(kWidth, kHeight, parent), names_(names), leaveOut_(std::move(leaveOut))
{
    MakeStaticText(this, {kLeft, 24, kInner, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperText("word_register") + " " + UpperText("word_pilots")));
    box_ = MakeEdit(this, {kLeft, 66, kInner, 33}, 24, LetterCase::Upper);
    AttachTypeAhead(box_, &names_);
    list_ = new QListWidget(this);
    list_->setGeometry(kLeft, 108, kInner, 330);
    list_->setFont(ScreenFont(22));
    // The list takes no focus, so typing stays in the box and KeyDown moves the highlight itself.
    list_->setFocusPolicy(Qt::NoFocus);
    keys_ = MakeStaticText(this, {kLeft, 450, kInner, 46}, colors::kSilver, colors::kWhite, 20,
                           ToQt(UpperCase("[ENTER] " + LanguageText("word_mark") + "  [F10] " +
                                          LanguageText("word_add") + "  [ESC] " + LanguageText("word_close"))));
    connect(box_, &QLineEdit::textChanged, this, [this] { Refill(); });
    Refill();
}

void RegisterPicker::Refill()
{
    shown_.clear();
    for (std::string& name : names_.Matching(FromQt(box_->text())))
        if (!leaveOut_ || !leaveOut_(name))
            shown_.push_back(std::move(name));
    list_->clear();
    for (const std::string& name : shown_) {
        // The star is only in the displayed text; shown_ keeps the bare name that Highlighted
        // returns.
        const bool marked = std::find(marked_.begin(), marked_.end(), name) != marked_.end();
        list_->addItem(ToQt((marked ? "* " : "  ") + name));
    }
    if (!shown_.empty())
        list_->setCurrentRow(0);
}

std::string RegisterPicker::Highlighted() const
{
    const int row = list_->currentRow();
    // Qt gives row -1 when nothing is current, as with an empty list; that yields an empty string.
    return row >= 0 && row < static_cast<int>(shown_.size()) ? shown_[static_cast<std::size_t>(row)] : std::string();
}

void RegisterPicker::ToggleHighlighted()
{
    const std::string name = Highlighted();
    if (name.empty())
        return;
    auto known = std::find(marked_.begin(), marked_.end(), name);
    if (known == marked_.end())
        marked_.push_back(name);
    else
        marked_.erase(known);
    box_->clear();
    // Clearing a box that is already empty emits no textChanged, so the new mark would not show
    // without this call. The highlight returns to the first row.
    Refill();
}

bool RegisterPicker::KeyDown(const KeyPress& key)
{
    switch (key.key) {
    case key::Escape: done(kResultNo); return true;
    case key::Enter: ToggleHighlighted(); return true;
    case key::F10:
        if (marked_.empty() && !Highlighted().empty())
            marked_.push_back(Highlighted());
        done(kResultYes);
        return true;
    case key::Up:
    case key::Down: {
        // A step past either end is dropped: Up on row 0 gives -1 and leaves the highlight there.
        const int row = list_->currentRow() + (key.key == key::Up ? -1 : 1);
        if (row >= 0 && row < list_->count())
            list_->setCurrentRow(row);
        return true;
    }
    default: return false;
    }
}

std::vector<std::string> RegisterPicker::Ask()
{
    // Marks go first, so that Refill draws no stars from the previous call.
    marked_.clear();
    box_->clear();
    Refill();
    CentreOnScreen(this);
    box_->setFocus();
    return exec() == kResultYes ? marked_ : std::vector<std::string>();
}

} // namespace quen
