/*
 * Offers the rest of a name in a grey label laid over the edit, and changes the edit only when the
 * offer is taken. Typing runs Edited, which asks the register and hands the remainder to Show; the
 * event filter turns Tab or Right into Take. Drop withdraws the offer when the text, cursor or
 * focus changes in another way. The member typed_ tells the operator's changes from the program's,
 * and shown_ is what Take appends.
 */
#include "screens/type_ahead.h"

#include "screens/name_register.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace quen {

// The edit owns both this object and the label, so they go when it goes. The register is held by
// reference and must outlive them.
TypeAhead::TypeAhead(QLineEdit* edit, const NameRegister& names)
    : QObject(edit), edit_(edit), names_(names), ghost_(new QLabel(edit))
{
    // TypeAheadOf finds the object by this name, so the two must stay the same.
    setObjectName(QStringLiteral("typeAhead"));
    ghost_->setObjectName(QStringLiteral("typeAheadShown"));
    ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
    ghost_->setTextFormat(Qt::PlainText);
    // The font is copied once, so the edit should have its final font before the type-ahead is
    // attached.
    ghost_->setFont(edit->font());
    ghost_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = ghost_->palette();
    palette.setColor(QPalette::WindowText, colors::kGray);
    ghost_->setPalette(palette);
    ghost_->hide();
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, &TypeAhead::Edited);
    // A text set by the program, or the cursor moved off the end: nothing to complete.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != typed_)
            Drop();
    });
    connect(edit, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (now != edit_->text().size())
            Drop();
    });
}

void TypeAhead::Edited(const QString& text)
{
    // Stored before any return, so that the textChanged handler recognises typed text and leaves
    // its offer standing.
    typed_ = text;
    // Rubbing out asks for nothing: what was typed is what stays.
    if (deleting_ || text.isEmpty() || edit_->cursorPosition() != text.size() || edit_->hasSelectedText()) {
        Drop();
        return;
    }
    const std::string rest = names_.Completion(FromQt(text));
    if (rest.empty()) {
        Drop();
        return;
    }
    // In the field's own letters (an upper-case field shows it upper-cased).
    QString whole = text + ToQt(rest);
    if (const QValidator* validator = edit_->validator()) {
        int position = static_cast<int>(whole.size());
        validator->validate(whole, position);
    }
    // The validator sees the whole text, and only the part after the typed letters is shown: "RO"
    // with the rest "ssi" becomes "ROSSI" in an upper-case field, and "SSI" is shown.
    Show(whole.mid(text.size()));
}

void TypeAhead::Show(const QString& rest)
{
    shown_ = rest;
    if (rest.isEmpty()) {
        ghost_->hide();
        return;
    }
    // Where the edit draws the end of its text: its margins, the toolkit's
    // own two pixels, then the text.
    constexpr int kEditMargin = 2;
    const int left = edit_->contentsMargins().left() + edit_->textMargins().left() + kEditMargin +
                     QFontMetrics(edit_->font()).horizontalAdvance(edit_->text());
    ghost_->setText(rest);
    // The width stops at 0 when the text already reaches past the edit's right side.
    ghost_->setGeometry(left, 0, std::max(0, edit_->width() - left), edit_->height());
    ghost_->show();
    ghost_->raise();
}

bool TypeAhead::Take()
{
    if (shown_.isEmpty())
        return false;
    // Joined before Drop, which empties shown_.
    const QString whole = edit_->text() + shown_;
    Drop();
    // Set before setText, so that the textChanged handler does not take the new text for one set
    // by the program.
    typed_ = whole;
    edit_->setText(whole);
    edit_->setCursorPosition(static_cast<int>(whole.size()));
    return true;
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The keypad flag is ignored, so Right on the keypad counts too; Shift+Tab and Ctrl+Right
        // keep their usual work.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // With nothing on offer Take returns false, and Tab or Right goes on to the edit as usual.
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Right) && Take())
            return true;
        // The filter runs before the edit handles the key, so Edited already finds this flag set
        // for the change that follows.
        deleting_ = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->matches(QKeySequence::Cut);
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide: Drop(); break;
    default: break;
    }
    return false;
}

TypeAhead* AttachTypeAhead(QLineEdit* edit, const NameRegister* names)
{
    if (!edit || !names)
        return nullptr;
    // A second call returns the first type-ahead and ignores the register passed with it; two on
    // one edit would draw over each other.
    if (TypeAhead* attached = TypeAheadOf(edit))
        return attached;
    return new TypeAhead(edit, *names);
}

TypeAhead* TypeAheadOf(const QLineEdit* edit)
{
    return edit ? edit->findChild<TypeAhead*>(QStringLiteral("typeAhead"), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace quen
