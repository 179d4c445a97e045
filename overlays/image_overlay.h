// The top or bottom image overlay: a picture from the "jpeg" folder in any
// format the toolkit reads, stretched to 320 x 240. Hiding drops the picture.
#pragma once

#include "overlays/media_overlay.h"

namespace quen {

class ImageOverlay : public MediaOverlay {
public:
    explicit ImageOverlay(OverlayPane which) : MediaOverlay(which) {}

    void Load(OverlayMode mode) override;

protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace quen
