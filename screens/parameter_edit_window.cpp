#include "screens/parameter_edit_window.h"

#include "foundation/configuration.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QLineEdit>

namespace quen {

ParameterEditWindow::ParameterEditWindow(QWidget* parent) : SmallWindow(689, 137, parent)
{
    MakeStaticText(this, {32, 32, 121, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText("word_name"))));
    name_ = MakeEdit(this, {159, 32, 496, 33}, 24);
    name_->setReadOnly(true);
    name_->setFocusPolicy(Qt::NoFocus);
    MakeStaticText(this, {32, 71, 121, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText("word_value"))));
    value_ = MakeEdit(this, {159, 71, 496, 33}, 24);
}

bool ParameterEditWindow::Ask(const std::string& name, const std::string& initial, std::string* value,
                              Acceptor accept)
{
    name_->setText(ToQt(name));
    value_->setText(ToQt(initial));
    value_->setFocus();
    value_->selectAll();
    accept_ = std::move(accept);
    const bool accepted = exec() == kResultYes;
    accept_ = {}; // the dialog is shared: the next caller brings its own
    if (accepted && value)
        *value = accepted_;
    return accepted;
}

bool ParameterEditWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        done(kResultNo);
    } else if (key.key == key::Enter && focusWidget() == value_) {
        accepted_ = FromQt(value_->text());
        if (accept_ && !accept_(accepted_)) {
            value_->setFocus();
            value_->selectAll();
            return true;
        }
        done(kResultYes);
    }
    return false;
}

ParameterEditWindow& TheParameterEdit()
{
    static ParameterEditWindow* edit = new ParameterEditWindow;
    return *edit;
}

} // namespace quen
