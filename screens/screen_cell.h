// One static text of a page: its text and colours are written only when
// they change, so a pass that shows the same values repaints nothing. A text
// wider than the cell (a long driver name) is drawn smaller to fit.
#pragma once

#include <QColor>
#include <QRect>
#include <Qt>

#include <string>

class QLabel;
class QWidget;

namespace quen {

class Cell {
public:
    Cell() = default;
    Cell(QWidget* parent, const QRect& box, int pixelSize, const QColor& background, const QColor& text,
         Qt::Alignment alignment = Qt::AlignCenter);

    // Windows-1252 text, shown as given; false when it was already shown.
    bool SetText(const std::string& text);
    void SetColors(const QColor& background, const QColor& text);
    void Place(const QRect& box);
    void SetVisible(bool visible);

    QLabel* Label() const { return label_; }
    std::string Text() const;
    QColor Background() const { return background_; }
    QColor Foreground() const { return text_; }
    bool IsVisible() const;

private:
    void Fit();

    QLabel* label_ = nullptr;
    QColor background_, text_;
    int pixelSize_ = 0;
    Qt::Alignment alignment_;
};

} // namespace quen
