/*
 * Builds a modal form from a list of field descriptions and walks the operator through it with
 * Enter. The caller sets the values, calls Ask and reads the values back; KeyDown ends the window
 * with a result code, and Ask turns that into true, false or another round after a side key. A
 * field's number is its index in fields_ and kinds_, which the constructor fills together.
 */
#include "gp/screens/list_editor.h"

#include "foundation/formats.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QLineEdit>

namespace quen {
namespace {

constexpr int kRowHeight = 33;
// Must differ from kResultYes and kResultNo: Ask knows a side key from a real ending by this value
// alone.
constexpr int kResultSideKey = 3;

// The screens store the key trimmed.
bool CanBeEntryKey(std::string_view text) { return IniStore::KeyReadsBack(Trim(text)); }

} // namespace

// Two tests: the shape, one optional sign and then digits only, and the value, which ParseInt must
// accept. "+12" and "-5" have the right shape, while "", "-" and "1 2" fail before any conversion.
bool ConvertsToWholeNumber(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    return ParseInt(text).has_value();
}

ListEditor::ListEditor(const EditorLayout& layout, const std::vector<EditorField>& fields, QWidget* parent)
    : SmallWindow(layout.width, layout.height, parent)
{
    for (const EditorField& f : fields) {
        MakeStaticText(this, {layout.captionLeft, f.top, layout.captionWidth, kRowHeight}, colors::kSteelBlue,
                       colors::kWhite, 24, ToQt(f.caption));
        const bool upper = f.kind == FieldKind::Upper || f.kind == FieldKind::EntryKey;
        QLineEdit* edit = MakeEdit(this,
                                   {layout.fieldLeft, f.top, f.width > 0 ? f.width : layout.fieldWidth, kRowHeight}, 24,
                                   upper ? LetterCase::Upper : LetterCase::AsTyped);
        fields_.push_back(edit);
        kinds_.push_back(f.kind);
        if (!f.help.empty())
            MakeStaticText(this, {layout.helpLeft, f.top, layout.helpWidth, kRowHeight}, colors::kSilver,
                           colors::kWhite, 24, ToQt(f.help));
    }
}

void ListEditor::SetValue(int field, const std::string& text)
{
    const FieldKind kind = kinds_[static_cast<std::size_t>(field)];
    const bool upper = kind == FieldKind::Upper || kind == FieldKind::EntryKey;
    Field(field)->setText(ToQt(upper ? UpperCase(text) : text));
}

std::string ListEditor::Value(int field) const { return FromQt(Field(field)->text()); }

void ListEditor::SetEditable(int field, bool editable)
{
    // NextEditable goes by the read-only flag; the focus policy keeps Tab and the mouse out as
    // well.
    Field(field)->setReadOnly(!editable);
    Field(field)->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

void ListEditor::SetSideKey(std::uint16_t key, std::function<void()> action)
{
    sideKey_ = key;
    sideAction_ = std::move(action);
}

int ListEditor::FocusedField() const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] == focusWidget())
            return static_cast<int>(i);
    return -1;
}

int ListEditor::NextEditable(int after) const
{
    for (int i = after + 1; i < FieldCount(); ++i)
        if (!Field(i)->isReadOnly())
            return i;
    return -1;
}

void ListEditor::FocusField(int field)
{
    if (field < 0)
        return;
    Field(field)->setFocus();
    Field(field)->selectAll();
}

bool ListEditor::Ask()
{
    FocusField(NextEditable(-1));
    for (;;) {
        const int result = exec();
        if (result != kResultSideKey)
            return result == kResultYes;
        if (sideAction_)
            sideAction_();
        // The start focus is set once, before the loop, so a round after the side key resumes at
        // the field the operator left; -1 means no field had the focus then.
        if (sideFocus_ >= 0)
            Field(sideFocus_)->setFocus();
    }
}

bool ListEditor::KeyDown(const KeyPress& key)
{
    // ESC and the side key come before the checks, so a half-typed number stops neither.
    if (key.key == key::Escape) {
        done(kResultNo);
        return true;
    }
    if (sideKey_ != 0 && key.key == sideKey_ && key.shift == 0) {
        // Kept now: while the editor is away the focus may move on.
        sideFocus_ = FocusedField();
        done(kResultSideKey);
        return true;
    }
    if (key.key != key::Enter)
        return false;
    const int field = FocusedField();
    if (field < 0)
        return true;
    const std::string text = Value(field);
    const FieldKind kind = kinds_[static_cast<std::size_t>(field)];
    // An empty text separates the two number kinds: it passes here and fails the next test.
    if (kind == FieldKind::WholeNumberOrEmpty && !text.empty() && !ConvertsToWholeNumber(text))
        return true;
    if (kind == FieldKind::WholeNumber && !ConvertsToWholeNumber(text))
        return true;
    if (kind == FieldKind::EntryKey && !CanBeEntryKey(text))
        return true;
    // Read-only fields do not count: with fields 0 to 2 and field 2 read-only, Enter on field 1
    // confirms.
    const int next = NextEditable(field);
    if (next < 0)
        done(kResultYes);
    else
        FocusField(next);
    return true;
}

} // namespace quen
