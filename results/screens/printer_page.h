// The printer page: the last listing written to printer.txt, shown without
// its printer control codes, scrolled with the cursor and page keys and
// printed with F6 on the default printer or the printer port.
#pragma once

#include "screens/frame_page.h"

#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace quen {

class PrinterPage final : public FramePage {
public:
    // How the lines are printed; true only when they reached the printer.
    using PrintLines = std::function<bool(const std::vector<std::string>& lines, std::string* error)>;

    explicit PrinterPage(QWidget* parent = nullptr);
    // The titles and key hints, from the current settings and texts.
    void SetPageTexts();
    // Loads printer.txt; a missing file leaves the text shown before.
    void LoadListing();
    // F6: prints the shown lines and tells the operator how it went.
    void Print();
    void SetPrinter(PrintLines print) { print_ = std::move(print); }

    QPlainTextEdit* Text() const { return text_; }
    std::vector<std::string> ShownLines() const;

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    QPlainTextEdit* text_;
    PrintLines print_;
};

// The process-wide page, made on first use (start-up makes it early).
PrinterPage& ThePrinterPage();

// Shows printer.txt of the program folder (the listing just written with the
// listing writer) on the printer page. ESC hides it and the page that was
// showing comes back.
void ShowListingOnPrinterPage();

} // namespace quen
