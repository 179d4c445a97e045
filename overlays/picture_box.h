// A plain area that shows one picture stretched over its whole rectangle, or
// black when it has none. Used as the content of the image and video overlays.
#pragma once

#include <QImage>
#include <QWidget>

namespace quen {

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    void Clear();
    bool HasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace quen
