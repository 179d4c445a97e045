#include "overlays/image_overlay.h"

#include "overlays/overlay_file.h"
#include "overlays/picture_box.h"

#include <QImage>
#include <QImageReader>

namespace quen {

void ImageOverlay::Load(OverlayMode mode)
{
    QString file = ExistingOverlayFile(Which(), mode);
    // Read straight at the content's size: a large photo then costs little to
    // decode and nothing to paint. An unreadable picture gives a null image
    // and the window stays black.
    QImage picture;
    if (!file.isEmpty()) {
        QImageReader reader(file);
        reader.setScaledSize(QSize(kOverlayContentWidth, kOverlayContentHeight));
        picture = reader.read();
    }
    if (picture.isNull())
        Surface().Clear();
    else
        Surface().SetPicture(picture);
}

void ImageOverlay::hideEvent(QHideEvent* event)
{
    Surface().Clear();
    MediaOverlay::hideEvent(event);
}

} // namespace quen
