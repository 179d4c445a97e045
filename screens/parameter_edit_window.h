// The one-value edit dialog: a read-only name and the value to edit.
#pragma once

#include "screens/small_window.h"

#include <string>

class QLineEdit;

namespace quen {

class ParameterEditWindow final : public SmallWindow {
public:
    explicit ParameterEditWindow(QWidget* parent = nullptr);
    // Modal; true when closed with Enter on the value, which is then in *value.
    bool Ask(const std::string& name, const std::string& initial, std::string* value);
    QLineEdit* Name() const { return name_; }
    QLineEdit* Value() const { return value_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    QLineEdit* name_;
    QLineEdit* value_;
};

ParameterEditWindow& TheParameterEdit();

} // namespace quen
