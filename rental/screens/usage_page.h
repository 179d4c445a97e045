// The lane usage page: two date fields (the machine's short date format) and,
// on ENTER in the end field, the usage totals of that range kept in
// rental.ini and listed on the printer page.
#pragma once

#include "rental/usage_report.h"
#include "screens/frame_page.h"

#include <functional>

class QLineEdit;

namespace quen {

class SystemMenuPage;

class UsagePage final : public FramePage {
public:
    // showListing shows printer.txt on the printer page once it is written.
    explicit UsagePage(std::function<void()> showListing, QWidget* parent = nullptr);
    // Before each showing: the practice sale lengths as the parameters hold them now.
    void LoadSaleLengths();
    // Shows the page with the focus in the start field.
    void Open();
    QLineEdit* StartField() const { return start_; }
    QLineEdit* EndField() const { return end_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void Report();

    std::function<void()> showListing_;
    PracticeSaleLengths lengths_;
    QLineEdit* start_;
    QLineEdit* end_;
};

// Makes the page (its dates are those of the program's start) and puts it
// behind the system menu's F4.
UsagePage& PlugUsagePage(SystemMenuPage& systemMenu, std::function<void()> showListing);

} // namespace quen
