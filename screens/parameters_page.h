// The parameters page: every parameter by its description with its value,
// one value edited at a time in the parameter edit dialog, and the list
// printed on F6. An accepted edit is written to config.ini at once; the
// language and parameter lists are read again when the page hides.
#pragma once

#include "console/port_finder.h"
#include "screens/frame_page.h"

#include <functional>
#include <string>
#include <vector>

class QTableWidget;

namespace quen {

class ParametersPage final : public FramePage {
public:
    // showListing shows printer.txt on the printer page once it is written.
    explicit ParametersPage(std::function<void()> showListing, QWidget* parent = nullptr);
    // One row per entry of the parameter list, in list order.
    void Fill();
    QTableWidget* Grid() const { return grid_; }
    // Where the console row looks for ports (a scratch folder in tests).
    void SetDeviceRoots(DeviceRoots roots) { deviceRoots_ = std::move(roots); }

protected:
    bool KeyDown(const KeyPress& key) override;
    void hideEvent(QHideEvent* event) override;

private:
    void EditRow(int row);
    // The console row's pick list: the ports and USB consoles found, and
    // whether the port set now is there.
    std::vector<ConsoleChoice> OfferConsoles(const std::string& port);
    void SetRowValue(const std::string& key, const std::string& value);
    // Home and End: the first or last row current and in sight.
    void ShowRow(int row);
    void PrintList();

    std::function<void()> showListing_;
    QTableWidget* grid_;
    std::vector<std::string> keys_; // the parameter of each row
    DeviceRoots deviceRoots_;
};

} // namespace quen
