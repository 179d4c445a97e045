#include "overlays/image_overlay.h"

#include "overlays/overlay_file.h"
#include "overlays/picture_box.h"

#include <QImage>

namespace quen {

void ImageOverlay::Load(OverlayMode mode)
{
    QString file = ExistingOverlayFile(Which(), mode);
    // An unreadable picture gives a null image: the window stays black.
    QImage picture;
    if (!file.isEmpty())
        picture.load(file);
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
