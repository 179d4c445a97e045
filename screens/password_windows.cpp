/*
 * Checks and changes the operator password through two small windows. PasswordGate runs the
 * prompt, and both windows judge the typed text with PasswordMatches. The change window collects
 * three fields and does its checking in Store, once Enter is pressed in the last one. Both windows
 * are shared and kept, so each opening clears what was typed before.
 */
#include "screens/password_windows.h"

#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/operator_password.h"
#include "foundation/password_digest.h"
#include "foundation/text_codec.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QLabel>
#include <QLineEdit>

namespace quen {
namespace {

// Upper case applies to each field made here, so a password is set and later checked in the same
// case.
QLineEdit* PasswordEdit(QWidget* parent, int top)
{
    QLineEdit* edit = MakeEdit(parent, {216, top, 178, 33}, 24, LetterCase::Upper);
    MaskAsPassword(edit);
    return edit;
}

void Caption(QWidget* parent, int top, const char* word)
{
    MakeStaticText(parent, {32, top, 178, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText(word))));
}

// Does not clear the field: text left in it is selected, so that typing replaces it.
void FocusEmpty(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

} // namespace

bool PasswordMatches(const std::string& typed)
{
    if (CheckOperatorPassword(Config(), typed))
        return true;
    // A password that could not be checked is not a wrong one: the operator reads why.
    if (const std::string problem = PasswordCryptoProblem(); !problem.empty())
        ShowMessageBox("\r" + UpperCase(problem) + " [ENTER]");
    return false;
}

PasswordPromptWindow::PasswordPromptWindow(QWidget* parent) : SmallWindow(425, 99, parent)
{
    Caption(this, 30, "word_password");
    pass_ = PasswordEdit(this, 30);
}

int PasswordPromptWindow::Ask()
{
    pass_->clear();
    FocusEmpty(pass_);
    // Folds a close with some other result into kResultNo.
    return exec() == kResultYes ? kResultYes : kResultNo;
}

void PasswordPromptWindow::Open()
{
    pass_->clear();
    FocusEmpty(pass_);
    OpenModal();
}

// One try per opening: a wrong password closes the prompt just as Escape does. PasswordMatches
// runs before done(), so its message about a failed check comes while the prompt is still open.
bool PasswordPromptWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape)
        done(kResultNo);
    else if (key.key == key::Enter)
        done(PasswordMatches(FromQt(pass_->text())) ? kResultYes : kResultNo);
    return false;
}

PasswordChangeWindow::PasswordChangeWindow(QWidget* parent) : SmallWindow(425, 175, parent)
{
    Caption(this, 30, "word_password");
    current_ = PasswordEdit(this, 30);
    Caption(this, 69, "word_new");
    new_ = PasswordEdit(this, 69);
    Caption(this, 108, "word_confirm");
    confirm_ = PasswordEdit(this, 108);
}

void PasswordChangeWindow::Open()
{
    current_->clear();
    new_->clear();
    confirm_->clear();
    show();
    FocusEmpty(current_);
}

bool PasswordChangeWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        close();
    } else if (key.key == key::Enter) {
        // Enter only moves on from the first two fields; the current password is not checked until
        // the last.
        if (focusWidget() == current_)
            FocusEmpty(new_);
        else if (focusWidget() == new_)
            FocusEmpty(confirm_);
        else if (focusWidget() == confirm_)
            Store();
    }
    return false;
}

// Each refusal clears only what must be retyped. A wrong current password empties all three
// fields; a mismatch or a failed store keeps the current one, which is checked again on the next
// Enter in the last field.
void PasswordChangeWindow::Store()
{
    if (!PasswordMatches(FromQt(current_->text()))) {
        current_->clear();
        new_->clear();
        confirm_->clear();
        FocusEmpty(current_);
        ShowMessageBox("\r" + UpperCase(LanguageText("frase_pass_wrong")));
        return;
    }
    if (new_->text() != confirm_->text()) {
        new_->clear();
        confirm_->clear();
        FocusEmpty(new_);
        ShowMessageBox("\r" + UpperCase(LanguageText("frase_pass_diferent")));
        return;
    }
    std::string error;
    if (!ChangeOperatorPassword(Config(), FromQt(new_->text()), &error)) {
        // The old password still opens everything; the operator must know.
        new_->clear();
        confirm_->clear();
        FocusEmpty(new_);
        ShowMessageBox("\r" + UpperCase(MessageText("frase_password_not_stored")) + "\r" + UpperCase(error) +
                       " [ENTER]");
        return;
    }
    close();
}

PasswordPromptWindow& ThePasswordPrompt()
{
    static PasswordPromptWindow* prompt = new PasswordPromptWindow;
    return *prompt;
}

PasswordChangeWindow& ThePasswordChange()
{
    static PasswordChangeWindow* change = new PasswordChangeWindow;
    return *change;
}

bool PasswordGate(std::string_view parameterKey)
{
    // The text is compared, not a number: "00" or an empty value still brings up the prompt.
    if (GetParameter(parameterKey) == "0")
        return true;
    return ThePasswordPrompt().Ask() == kResultYes;
}

} // namespace quen
