// The driver register as a pick list for the drivers screen: a name box with
// type-ahead above the drivers it fits, most recent first. Enter marks the
// highlighted driver (or unmarks him) and empties the box for the next name;
// Up and Down move the highlight; F10 takes the marked drivers (the
// highlighted one when none is marked) in the order they were marked; ESC
// takes none.
#pragma once

#include "screens/small_window.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace quen {

class NameRegister;

class RegisterPicker final : public SmallWindow {
public:
    // leaveOut: drivers not offered (those the championship has already).
    RegisterPicker(const NameRegister& names, std::function<bool(const std::string&)> leaveOut,
                   QWidget* parent = nullptr);

    // Modal; the drivers taken, register spellings, empty when none.
    std::vector<std::string> Ask();

    QLineEdit* Box() const { return box_; }
    QListWidget* List() const { return list_; }
    QLabel* Keys() const { return keys_; }
    const std::vector<std::string>& Marked() const { return marked_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void Refill();
    void ToggleHighlighted();
    std::string Highlighted() const;

    const NameRegister& names_;
    std::function<bool(const std::string&)> leaveOut_;
    QLineEdit* box_;
    QListWidget* list_;
    QLabel* keys_;
    std::vector<std::string> shown_;  // the list's rows
    std::vector<std::string> marked_; // in marking order
};

} // namespace quen
