// An image or video overlay: a black window placed for a timing mode with a
// 320 x 240 content area, showing a file named by a parameter of that mode.
//
// Usage (what a session screen's toggle does):
//     if (w.isVisible()) w.hide();
//     else { w.Place(mode); w.Load(mode); w.show(); /* focus back to the screen */ }
// Each show re-reads the parameter and the file, so a replaced file or a
// changed name takes effect the next time. A missing file, or one that
// cannot be decoded or played, leaves the window black without a message.
#pragma once

#include "overlays/overlay_placement.h"
#include "overlays/overlay_window.h"

namespace quen {

class PictureBox;

class MediaOverlay : public OverlayWindow {
public:
    explicit MediaOverlay(OverlayPane which);

    OverlayPane Which() const { return which_; }

    // Window position and size for the mode, content offset inside it.
    void Place(OverlayMode mode);
    // Reads the file for the mode and starts showing it.
    virtual void Load(OverlayMode mode) = 0;

    // The content area, for a look at what is shown.
    const PictureBox& Content() const { return *content_; }

protected:
    PictureBox& Surface() { return *content_; }

private:
    OverlayPane which_;
    PictureBox* content_;
};

} // namespace quen
