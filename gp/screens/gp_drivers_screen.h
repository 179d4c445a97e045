// The drivers of a championship ([pilots]): numbers given out as the last
// number plus one, names renamed in place, deletion refused once the
// qualifying order or the races have any entry. F5 finds a driver by his
// exact name, F10 speaks the selected name, F6 prints the list. With the
// club's register the name editor completes names as they are typed and F7
// adds drivers picked from the register, several in one go.
#pragma once

#include "gp/screens/numbered_list_screen.h"

#include <filesystem>
#include <functional>
#include <string>

namespace quen {

class Announcer;
class NameRegister;

class GpDriversScreen final : public NumberedListScreen {
public:
    // showListing shows printer.txt on the printer page.
    // names: the register (none: no type-ahead and no F7).
    GpDriversScreen(Announcer& announcer, std::function<void()> showListing, const NameRegister* names = nullptr,
                    QWidget* parent = nullptr);

private:
    void Delete();
    void Print();
    void Pronounce();
    void Locate();
    void AddFromRegister();

    Announcer& announcer_;
    std::function<void()> showListing_;
    const NameRegister* names_;
};

} // namespace quen
