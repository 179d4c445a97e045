/*
 * Wraps one label and skips writes that would change nothing. Text and box changes go through Fit,
 * as either can alter the font size needed. A default-made Cell has no label and must be assigned
 * a built one before use.
 */
#include "screens/screen_cell.h"

#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QLabel>

namespace quen {

Cell::Cell(QWidget* parent, const QRect& box, int pixelSize, const QColor& background, const QColor& text,
           Qt::Alignment alignment)
    : label_(MakeStaticText(parent, box, background, text, pixelSize, QString())), background_(background), text_(text),
      pixelSize_(pixelSize), alignment_(alignment)
{
    label_->setAlignment(alignment);
    label_->setWordWrap(false);
}

bool Cell::SetText(const std::string& text)
{
    const QString shown = ToQt(text);
    if (label_->text() == shown)
        return false;
    label_->setText(shown);
    Fit();
    return true;
}

void Cell::Fit() { FitStaticText(label_, pixelSize_, alignment_); }

void Cell::SetColors(const QColor& background, const QColor& text)
{
    if (background == background_ && text == text_)
        return;
    background_ = background;
    text_ = text;
    PaintStaticText(label_, background, text);
}

void Cell::Place(const QRect& box)
{
    if (label_->geometry() == box)
        return;
    // The new box must be in place before Fit sizes the text to it.
    label_->setGeometry(box);
    Fit();
}

void Cell::SetVisible(bool visible)
{
    // Asks about the label's own state: isVisible() would be false for each cell of a hidden page.
    if (label_->isVisibleTo(label_->parentWidget()) != visible)
        label_->setVisible(visible);
}

std::string Cell::Text() const { return FromQt(label_->text()); }

bool Cell::IsVisible() const { return label_->isVisibleTo(label_->parentWidget()); }

} // namespace quen
