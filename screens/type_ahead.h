// Type-ahead in a name field: as the operator types at the end of the text,
// the register's best completion is shown in grey after the cursor; Tab or
// Right takes it into the text, any other key goes on as if it were not
// there. The field's own text is only ever what was typed or taken, so
// whoever reads the field never sees a completion left untaken.
//
//     AttachTypeAhead(edit, names);   // names null: the field stays plain
#pragma once

#include <QObject>
#include <QString>

#include <string>

class QLabel;
class QLineEdit;

namespace quen {

class NameRegister;

class TypeAhead final : public QObject {
public:
    TypeAhead(QLineEdit* edit, const NameRegister& names);

    // The completion shown after the cursor, in the field's letters; empty: none.
    QString Shown() const { return shown_; }
    // Takes the completion into the text; false when none was shown.
    bool Take();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Edited(const QString& text);
    void Show(const QString& rest);
    void Drop() { Show({}); }

    QLineEdit* edit_;
    const NameRegister& names_;
    QLabel* ghost_;
    QString shown_;
    QString typed_;         // the text as the operator last left it
    bool deleting_ = false; // the last key rubs out
};

// The type-ahead of edit (owned by it); null when names is null.
TypeAhead* AttachTypeAhead(QLineEdit* edit, const NameRegister* names);
// The type-ahead attached to edit, if any.
TypeAhead* TypeAheadOf(const QLineEdit* edit);

} // namespace quen
