/*
 * Shows messages, yes/no questions and a one-line text input in two shared windows. Fill prepares
 * the text and, for a message, the size of the box; then Ask runs the window modally, or Open
 * shows it and returns at once. KeyDown closes the window with a result, which Ask turns into its
 * answer. Because the shared windows are reused, Fill must set everything that an earlier call may
 * have changed.
 */
#include "screens/message_box.h"

#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "screens/message_fit.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace quen {
namespace {

// The size of the text label in a box of ordinary height. The constructor uses the same numbers,
// and Fill grows the box from them.
constexpr int kTextWidth = 419;
constexpr int kTextHeight = 99; // three lines

QString WithLineBreaks(const std::string& text)
{
    QString shown = ToQt(WithinProgramFolder(text, Program().folder));
    // The pair goes first: if single carriage returns were replaced before it, each "\r\n" would
    // become two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar('\r'), QChar('\n'));
    return shown;
}

} // namespace

MessageBoxWindow::MessageBoxWindow(QWidget* parent) : SmallWindow(480, 201, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    help_ = MakeStaticText(this, {30, 32, 419, 33}, colors::kSteelBlue, colors::kWhite, 24,
                           ToQt(UpperCase(LanguageText("word_message"))));
    text_ = MakeStaticText(this, {30, 71, 419, 99}, colors::kWhite, colors::kRed, 24, QString());
    blink_ = new QTimer(this);
    blink_->setInterval(200);
}

void MessageBoxWindow::Fill(const std::string& text, MessageTone tone)
{
    // Measured with the label's own font, so the breaks found here match what the label draws.
    const FittedMessage fitted = FitMessage(WithLineBreaks(text), text_->font(), kTextWidth, kMostLines);
    message_ = fitted.text;
    const QString shown = fitted.lines.join(QChar('\n'));
    // The rectangle is made far taller than any fitted message, so that the height measured is
    // that of the text itself.
    const int needed = QFontMetrics(text_->font())
                           .boundingRect(QRect(0, 0, kTextWidth, 1 << 20), Qt::AlignHCenter | Qt::TextWordWrap, shown)
                           .height();
    // Text 132 high gives 33 extra, so a box of 234. Text of 99 or less gives 0, which also brings
    // the box back to its ordinary height after a long message.
    const int extra = std::max(0, needed - kTextHeight);
    setFixedSize(480, 201 + extra);
    text_->setGeometry(30, 71, kTextWidth, kTextHeight + extra);
    // The lines are broken here, so the label draws them as they are.
    text_->setWordWrap(false);
    text_->setText(shown);
    PaintStaticText(text_, colors::kWhite, tone == MessageTone::kSuccess ? colors::kBlack : colors::kRed);
    // Centred last, because the height may just have changed.
    CentreOnScreen(this);
}

int MessageBoxWindow::Ask(const std::string& text, MessageTone tone)
{
    Fill(text, tone);
    blink_->stop();
    const int result = exec();
    blink_->stop();
    // Any result other than yes counts as no, so callers have two values to deal with.
    return result == kResultYes ? kResultYes : kResultNo;
}

void MessageBoxWindow::Open(const std::string& text, MessageTone tone)
{
    Fill(text, tone);
    blink_->stop();
    OpenModal();
}

bool MessageBoxWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape || key.key == 'N')
        done(kResultNo);
    else if (key.key == key::Enter || key.key == 'Y' || key.key == 'S')
        done(kResultYes);
    // Every key is used up, also those that do nothing, so none goes further while the box is
    // open.
    return true;
}

InputStringWindow::InputStringWindow(QWidget* parent) : SmallWindow(553, 97, parent)
{
    // Both texts here are replaced by Fill before Ask or Open shows the window.
    title_ = MakeStaticText(this, {32, 31, 210, 33}, colors::kSteelBlue, colors::kWhite, 24, "TITLE");
    edit_ = MakeEdit(this, {248, 31, 273, 33}, 24, LetterCase::Upper);
    edit_->setText("EDITTEXT");
}

void InputStringWindow::Fill(const std::string& title, const std::string& initial)
{
    title_->setText(ToQt(title));
    edit_->setText(ToQt(initial));
    edit_->setFocus();
}

bool InputStringWindow::Ask(const std::string& title, const std::string& initial, std::string* text)
{
    Fill(title, initial);
    const bool accepted = exec() == kResultYes;
    // After Escape *text is left untouched; a null text is allowed when only the answer matters.
    if (accepted && text)
        *text = Typed();
    return accepted;
}

void InputStringWindow::Open(const std::string& title, const std::string& initial)
{
    Fill(title, initial);
    OpenModal();
}

std::string InputStringWindow::Typed() const { return FromQt(edit_->text()); }

bool InputStringWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        done(kResultNo);
        return true;
    }
    if (key.key == key::Enter) {
        // Enter closes the window only from the edit; with the focus elsewhere it is used up
        // without effect.
        if (focusWidget() == edit_)
            done(kResultYes);
        return true;
    }
    return false;
}

// Made on the first call, which must come after the QApplication exists. The window is never
// deleted, so no widget is destroyed during static clean-up, when the application object may be
// gone.
MessageBoxWindow& TheMessageBox()
{
    static MessageBoxWindow* box = new MessageBoxWindow;
    return *box;
}

InputStringWindow& TheInputString()
{
    static InputStringWindow* input = new InputStringWindow;
    return *input;
}

int ShowMessageBox(const std::string& text, MessageTone tone) { return TheMessageBox().Ask(text, tone); }

// "disk full" is shown as "DISK FULL ! [ENTER]" under a blank first line.
void ShowFailure(const std::string& text) { ShowMessageBox("\r" + UpperCase(text) + " ! [ENTER]"); }

void ShowSuccess(const std::string& text)
{
    ShowMessageBox("\r" + UpperCase(text) + " [ENTER]", MessageTone::kSuccess);
}

void TellConfigurationSaveFailures()
{
    Config().SetSaveFailureHandler([](const std::string& reason) {
        std::string shown = reason;
        const std::string path = Config().File().string();
        // An empty path has to be ruled out, since find would match it at position 0 and the file
        // name would be put in front of the reason. Otherwise the first occurrence of the full
        // path is cut to its file name.
        if (std::size_t at = path.empty() ? std::string::npos : shown.find(path); at != std::string::npos)
            shown.replace(at, path.size(), Config().File().filename().string());
        ShowFailure(MessageText("frase_configurations_not_saved") + " : " + shown);
    });
}

bool InputString(const std::string& title, const std::string& initial, std::string* text)
{
    return TheInputString().Ask(title, initial, text);
}

} // namespace quen
