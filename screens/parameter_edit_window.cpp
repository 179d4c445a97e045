/*
 * Asks for one value in a modal dialog. Ask loads the fields and blocks in exec(); KeyDown puts
 * the text typed or picked into accepted_ and ends the loop, after which Ask hands accepted_ to
 * the caller. OfferChoices, when used, must come before Ask, which takes the note and the list
 * away again on its way out.
 */
#include "screens/parameter_edit_window.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace quen {

ParameterEditWindow::ParameterEditWindow(QWidget* parent) : SmallWindow(689, 137, parent)
{
    MakeStaticText(this, {32, 32, 121, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText("word_name"))));
    name_ = MakeEdit(this, {159, 32, 496, 33}, 24);
    name_->setReadOnly(true);
    name_->setFocusPolicy(Qt::NoFocus);
    MakeStaticText(this, {32, 71, 121, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText("word_value"))));
    value_ = MakeEdit(this, {159, 71, 496, 33}, 24);
    note_ = MakeStaticText(this, {32, 110, 623, 33}, colors::kSteelBlue, colors::kWhite, 24, QString());
    choices_ = new QListWidget(this);
    choices_->setGeometry(32, 149, 623, 4 * 33 + 4);
    choices_->setFont(ScreenFont(20));
    choices_->setFocusPolicy(Qt::NoFocus);
    note_->hide();
    choices_->hide();
}

void ParameterEditWindow::OfferChoices(const std::string& note, std::vector<std::string> choices)
{
    note_->setText(ToQt(UpperCase(note)));
    FitStaticText(note_, 24, Qt::AlignHCenter | Qt::AlignTop);
    choices_->clear();
    for (const std::string& choice : choices)
        choices_->addItem(ToQt(choice));
    note_->show();
    choices_->setVisible(!choices.empty());
    // 176 leaves room for the note; with choices the list's 4 * 33 + 4 = 136 is added, giving 312.
    // Without choices the note stands alone.
    setFixedSize(689, choices.empty() ? 176 : 176 + 4 * 33 + 4);
    CentreOnScreen(this);
}

bool ParameterEditWindow::Ask(const std::string& name, const std::string& initial, std::string* value, Acceptor accept)
{
    name_->setText(ToQt(name));
    value_->setText(ToQt(initial));
    value_->setFocus();
    value_->selectAll();
    accept_ = std::move(accept);
    const bool accepted = exec() == kResultYes;
    accept_ = {}; // the dialog is shared: the next caller brings its own
    // isHidden() gives the note's own state; isVisible() would be false here, as the dialog itself
    // has closed.
    if (!note_->isHidden()) {
        note_->hide();
        choices_->hide();
        setFixedSize(689, 137);
        CentreOnScreen(this);
    }
    if (accepted && value)
        *value = accepted_;
    return accepted;
}

bool ParameterEditWindow::KeyDown(const KeyPress& key)
{
    if ((key.key == key::Up || key.key == key::Down) && choices_->isVisible() && choices_->count() > 0) {
        // With no row current yet currentRow() is -1: Down gives 0, and Up gives -2, clamped to 0.
        // At either end the row stays put instead of wrapping round.
        const int row = choices_->currentRow() + (key.key == key::Down ? 1 : -1);
        choices_->setCurrentRow(std::clamp(row, 0, choices_->count() - 1));
        value_->setText(choices_->currentItem()->text());
        value_->selectAll();
        return true;
    }
    if (key.key == key::Escape) {
        done(kResultNo);
    } else if (key.key == key::Enter && focusWidget() == value_) {
        accepted_ = FromQt(value_->text());
        // The acceptor may rewrite accepted_ in place, so what Ask returns can differ from what
        // was typed.
        if (accept_ && !accept_(accepted_)) {
            value_->setFocus();
            value_->selectAll();
            return true;
        }
        done(kResultYes);
    }
    return false;
}

ParameterEditWindow& TheParameterEdit()
{
    static ParameterEditWindow* edit = new ParameterEditWindow;
    return *edit;
}

} // namespace quen
