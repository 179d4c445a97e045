#include "overlays/media_overlay.h"

#include "overlays/picture_box.h"

namespace quen {

MediaOverlay::MediaOverlay(OverlayPane which) : which_(which), content_(new PictureBox(this))
{
    Place(OverlayMode::Race);
}

void MediaOverlay::Place(OverlayMode mode)
{
    OverlayPlacement p = PlacementOf(PositionOf(which_), mode);
    setGeometry(p.left, p.top, p.width, p.height);
    content_->setGeometry(p.contentLeft, p.contentTop, kOverlayContentWidth, kOverlayContentHeight);
}

} // namespace quen
