// The drivers of a championship ([pilots]): numbers given out as the last
// number plus one, names renamed in place, deletion refused once the
// qualifying order or the races have any entry. F5 finds a driver by his
// exact name, F10 speaks the selected name, F6 prints the list.
#pragma once

#include "gp/screens/numbered_list_screen.h"

#include <filesystem>
#include <functional>
#include <string>

namespace quen {

class Announcer;

class GpDriversScreen final : public NumberedListScreen {
public:
    // showListing shows printer.txt on the printer page.
    GpDriversScreen(Announcer& announcer, std::function<void()> showListing, QWidget* parent = nullptr);

private:
    void Delete();
    void Print();
    void Pronounce();
    void Locate();

    Announcer& announcer_;
    std::function<void()> showListing_;
};

} // namespace quen
