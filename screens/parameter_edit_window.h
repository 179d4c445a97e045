// The one-value edit dialog: a read-only name and the value to edit.
#pragma once

#include "screens/small_window.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace quen {

class ParameterEditWindow final : public SmallWindow {
public:
    explicit ParameterEditWindow(QWidget* parent = nullptr);
    // Takes a typed value, possibly rewritten to the text to store, or
    // refuses it (after telling the operator why): the dialog then stays open.
    using Acceptor = std::function<bool(std::string& value)>;
    // Modal; true when closed with Enter on an accepted value, which is then
    // in *value.
    bool Ask(const std::string& name, const std::string& initial, std::string* value, Acceptor accept = {});
    // Values to pick for the next Ask only, shown under the value with a
    // note above them: Up and Down put the next or the previous one into
    // the value, which can still be typed.
    void OfferChoices(const std::string& note, std::vector<std::string> choices);
    QListWidget* Choices() const { return choices_; }
    QLabel* Note() const { return note_; }
    QLineEdit* Name() const { return name_; }
    QLineEdit* Value() const { return value_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    QLineEdit* name_;
    QLineEdit* value_;
    QLabel* note_;
    QListWidget* choices_;
    Acceptor accept_;
    std::string accepted_;
};

ParameterEditWindow& TheParameterEdit();

} // namespace quen
