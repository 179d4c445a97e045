// The message box (a message, or a yes/no question) and the one-line text input.
#pragma once

#include "screens/small_window.h"

#include <QString>

#include <string>

class QLabel;
class QLineEdit;
class QTimer;

namespace quen {

// A box that tells what came of an action shows a success in the frame's
// ordinary text colour and a failure (or a question) in red.
enum class MessageTone { kFailure, kSuccess };

class MessageBoxWindow final : public SmallWindow {
public:
    // The text has room for three lines; a longer message makes the box
    // taller by the lines it needs, up to kMostLines.
    static constexpr int kMostLines = 16;

    explicit MessageBoxWindow(QWidget* parent = nullptr);
    // Shows text modally; 1 for yes or OK, 2 for no.
    int Ask(const std::string& text, MessageTone tone = MessageTone::kFailure);
    // Shows text without waiting (OpenModal).
    void Open(const std::string& text, MessageTone tone = MessageTone::kFailure);
    QLabel* Help() const { return help_; }
    QLabel* Text() const { return text_; }
    // The message shown, whole: its line breaks, not the ones made to fit.
    const QString& Message() const { return message_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    // Files under the program folder named from inside it, the lines fitted,
    // the box sized to them.
    void Fill(const std::string& text, MessageTone tone);
    QLabel* help_;
    QLabel* text_;
    QString message_;
    QTimer* blink_; // kept off: the message is shown steadily
};

class InputStringWindow final : public SmallWindow {
public:
    explicit InputStringWindow(QWidget* parent = nullptr);
    // True when closed with Enter; text then holds the edit's text.
    bool Ask(const std::string& title, const std::string& initial, std::string* text);
    // Shows it without waiting (OpenModal); Typed() is the text once it closed with Enter.
    void Open(const std::string& title, const std::string& initial);
    std::string Typed() const;
    QLabel* Title() const { return title_; }
    QLineEdit* Edit() const { return edit_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void Fill(const std::string& title, const std::string& initial);
    QLabel* title_;
    QLineEdit* edit_;
};

// The process-wide windows, made on first use (start-up makes them early).
MessageBoxWindow& TheMessageBox();
InputStringWindow& TheInputString();

// 1 for yes or OK (Enter, Y, S), 2 for no (ESC, N). A carriage return in the
// text starts a new line.
int ShowMessageBox(const std::string& text, MessageTone tone = MessageTone::kFailure);
// A failure in plain words: the text upper-cased on the second line, " ! [ENTER]".
void ShowFailure(const std::string& text);
// A success told: the text upper-cased on the second line, " [ENTER]".
void ShowSuccess(const std::string& text);
// From now on every failed write of config.ini is shown at once in the words
// of its log line (the folder left out of the file name so that the reason
// fits the box). Callers that tell the operator themselves save without it.
void TellConfigurationSaveFailures();
// accepted = closed with Enter; the text typed is then in *text.
bool InputString(const std::string& title, const std::string& initial, std::string* text);

} // namespace quen
