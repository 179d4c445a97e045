/*
 * Applies the fixed placement of a pane and mode to the window and its content area; the
 * constructor uses the race layout so both have geometry before the first Place call.
 */
#include "overlays/media_overlay.h"

#include "overlays/picture_box.h"
#include "screens/page_scale.h"

namespace quen {

MediaOverlay::MediaOverlay(OverlayPane which) : which_(which), content_(new PictureBox(this))
{
    Place(OverlayMode::Race);
}

void MediaOverlay::Place(OverlayMode mode)
{
    OverlayPlacement p = PlacementOf(PositionOf(which_), mode);
    setGeometry(QRect(p.left, p.top, p.width, p.height).translated(PageOrigin()));
    content_->setGeometry(p.contentLeft, p.contentTop, kOverlayContentWidth, kOverlayContentHeight);
}

} // namespace quen
