// The editor dialogs of the championship list screens: a small modal window
// without border, centred, one row per field with its caption in a
// steel-blue cell on the left, the field, and an optional help cell (white
// on silver) on the right.
//
//     ListEditor dialog({553, 97, 32, 153, 191, 330},
//                       {{31, UpperCase(LanguageText("word_name")), FieldKind::Upper}});
//     dialog.SetValue(0, name);
//     if (dialog.Ask()) name = dialog.Value(0);
//
// When the dialog opens the first editable field takes the focus with its
// whole text selected. Enter moves to the next editable field and confirms
// on the last; in a whole-number field it does nothing (no message) unless
// the text converts to a whole number, a leading sign allowed. ESC cancels
// from any field. Neither character ever reaches a field.
#pragma once

#include "screens/small_window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;

namespace quen {

enum class FieldKind {
    Text,               // any text
    Upper,              // any text, letters shown and kept upper-case
    WholeNumber,        // Enter only on a 32-bit whole number
    WholeNumberOrEmpty, // the same, or an empty field
    EntryKey,           // upper-case; Enter only on a text that, trimmed, reads back
                        // as an INI key (IniStore::KeyReadsBack)
};

struct EditorField {
    int top = 0;
    std::string caption; // shown as given
    FieldKind kind = FieldKind::Text;
    std::string help; // the help cell's text; none when empty
    int width = 0;    // 0: the layout's field width
};

struct EditorLayout {
    int width = 0, height = 0;
    int captionLeft = 0, captionWidth = 0;
    int fieldLeft = 0, fieldWidth = 0;
    int helpLeft = 0, helpWidth = 0;
};

// True for what a whole-number field lets through.
bool ConvertsToWholeNumber(std::string_view text);

class ListEditor final : public SmallWindow {
public:
    ListEditor(const EditorLayout& layout, const std::vector<EditorField>& fields, QWidget* parent = nullptr);

    // Windows-1252 texts; an upper-case field shows the text upper-cased.
    void SetValue(int field, const std::string& text);
    std::string Value(int field) const;
    // A field that cannot be edited is skipped by the focus.
    void SetEditable(int field, bool editable);

    // Modal; true when confirmed.
    bool Ask();

    // A key the editor hands on while it is open (F10 of the settings
    // editor): the editor closes, the action runs, then the editor is shown
    // again with its fields and focus as they were.
    void SetSideKey(std::uint16_t key, std::function<void()> action);

    QLineEdit* Field(int field) const { return fields_[static_cast<std::size_t>(field)]; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    int FocusedField() const;
    int NextEditable(int after) const;
    void FocusField(int field);

    std::vector<QLineEdit*> fields_;
    std::vector<FieldKind> kinds_;
    std::uint16_t sideKey_ = 0;
    std::function<void()> sideAction_;
    int sideFocus_ = -1;
};

} // namespace quen
