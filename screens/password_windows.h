// The operator password: the prompt that guards protected entries, the
// window that changes it, and the gate the menus put before an entry.
#pragma once

#include "screens/small_window.h"

#include <string>
#include <string_view>

class QLabel;
class QLineEdit;

namespace quen {

class PasswordPromptWindow final : public SmallWindow {
public:
    explicit PasswordPromptWindow(QWidget* parent = nullptr);
    // Modal: 1 when the typed password is right, 2 otherwise (ESC included).
    int Ask();
    // The same without waiting (OpenModal): finished() gives 1 or 2.
    void Open();
    QLineEdit* Edit() const { return pass_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    QLineEdit* pass_;
};

class PasswordChangeWindow final : public SmallWindow {
public:
    explicit PasswordChangeWindow(QWidget* parent = nullptr);
    // Shown without blocking; it closes itself when the new password is stored.
    void Open();
    QLineEdit* Current() const { return current_; }
    QLineEdit* New() const { return new_; }
    QLineEdit* Confirm() const { return confirm_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void Store();
    QLineEdit* current_;
    QLineEdit* new_;
    QLineEdit* confirm_;
};

PasswordPromptWindow& ThePasswordPrompt();
PasswordChangeWindow& ThePasswordChange();

// True when the stored password is this text (already upper-cased by the edits).
bool PasswordMatches(const std::string& typed);

// The access check before a protected entry: granted at once when the
// parameter is exactly "0", otherwise only on the right password.
bool PasswordGate(std::string_view parameterKey);

} // namespace quen
