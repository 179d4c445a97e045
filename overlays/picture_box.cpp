/*
 * Keeps one image and paints it scaled to the widget's rectangle; changing the image only requests
 * a repaint.
 */
#include "overlays/picture_box.h"

#include <QPainter>

namespace quen {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // This promises Qt that every pixel gets painted, which is why paintEvent must fill black
    // without a picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PictureBox::Clear()
{
    if (picture_.isNull())
        return;
    picture_ = QImage();
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
}

} // namespace quen
