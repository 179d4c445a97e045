/*
 * Shows the last listing as plain text and prints exactly what is shown. ShowListingOnPrinterPage
 * renews the titles, loads the file into the text box and only then brings the page up. F6 runs
 * Print, which takes the lines back out of the text box and hands them to print_, a replaceable
 * function that starts as PrintListingLines. The process uses one shared page, so the text stays
 * loaded between showings.
 */
#include "results/screens/printer_page.h"

#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/text_codec.h"
#include "results/listings/listing_writer.h"
#include "results/listings/printer_page_text.h"
#include "results/screens/listing_printing.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <optional>

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

// The scroll action of a cursor or page key; none for other keys.
std::optional<QAbstractSlider::SliderAction> ScrollOfKey(std::uint16_t k)
{
    // The result is optional so that KeyDown can tell a scroll key from one it has to leave
    // unhandled.
    switch (k) {
    case key::Up: return QAbstractSlider::SliderSingleStepSub;
    case key::Down: return QAbstractSlider::SliderSingleStepAdd;
    case key::PageUp: return QAbstractSlider::SliderPageStepSub;
    case key::PageDown: return QAbstractSlider::SliderPageStepAdd;
    case key::Home: return QAbstractSlider::SliderToMinimum;
    case key::End: return QAbstractSlider::SliderToMaximum;
    default: return std::nullopt;
    }
}

} // namespace

PrinterPage::PrinterPage(QWidget* parent) : FramePage(parent), print_(PrintListingLines)
{
    setWindowTitle(QStringLiteral("Quenvarith - printer"));
    MakeStaticText(this, {56, 127, 913, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(Word("word_viewer"))));
    text_ = new QPlainTextEdit(this);
    text_->setGeometry(56, 166, 913, 507);
    text_->setReadOnly(true);
    // Each listing line stays on one screen line, so columns lined up with blanks in the
    // fixed-width face stay lined up.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont face(ListingFontFamily());
    // A size in pixels fits the fixed geometry of the box whatever the screen's resolution; a size
    // in points would vary with it.
    face.setPixelSize(16);
    text_->setFont(face);
    SetPageTexts();
}

void PrinterPage::SetPageTexts()
{
    SetTitleA(OwnerTitle());
    SetTitleB(Word("word_printer"));
    SetMessages("[ESC] " + Word("word_close") + "  [F6] " + Word("word_print"));
}

void PrinterPage::LoadListing()
{
    if (std::optional<std::string> shown = LoadListingText(ListingFilePath())) {
        text_->setPlainText(ToQt(*shown));
        text_->verticalScrollBar()->setValue(0);
    }
}

// Reading the box rather than the file means that a printer.txt rewritten after loading does not
// change what F6 prints.
std::vector<std::string> PrinterPage::ShownLines() const
{
    // The box holds the text with LF line ends; the lines are the same.
    return ListingLines(FromQt(text_->toPlainText()));
}

void PrinterPage::Print()
{
    const QString kept = Messages()->text();
    SetMessages(UpperCase(Word("word_printing")) + ", " + Word("word_wait") + "...");
    // Painted at once, because print_ runs on this thread and no paint event is handled until it
    // returns.
    Messages()->repaint();
    std::string error;
    // SetPrinter may have stored an empty function, and calling one would throw; it counts as not
    // printed instead.
    const bool printed = print_ && print_(ShownLines(), &error);
    Messages()->setText(kept);
    if (printed) {
        ShowSuccess(Word("word_printed"));
        return;
    }
    // Nothing reached the printer: the operator is told what and why.
    LogEvent("printing failed: " + error);
    ShowMessageBox("\r" + UpperCase(Word("word_printer") + ": " + error) + " ! [ENTER]");
}

bool PrinterPage::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        hide();
        return true;
    }
    if (key.key == key::F6) {
        Print();
        return true;
    }
    if (auto action = ScrollOfKey(key.key)) {
        text_->verticalScrollBar()->triggerAction(*action);
        return true;
    }
    return false;
}

PrinterPage& ThePrinterPage()
{
    // Made with new and never deleted, so the widget is not destroyed among the statics at exit,
    // when the application object may be gone. The first call needs that object to exist already.
    static PrinterPage* page = new PrinterPage;
    return *page;
}

void ShowListingOnPrinterPage()
{
    PrinterPage& page = ThePrinterPage();
    // The owner's name may have been edited since the page was made.
    page.SetPageTexts();
    page.LoadListing();
    page.ShowPage();
}

} // namespace quen
