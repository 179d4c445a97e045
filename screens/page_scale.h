// The pages are drawn for a 1024 x 768 screen. Where the display keeps
// another size (the mode is not offered, a Wayland session, --keep-display),
// every window of the program is drawn scaled by one factor so that the page
// fills the screen with its proportions kept, centred between black bars.
// Layouts stay in page pixels: only the drawing is scaled.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quen {

struct PageFit {
    double factor = 1.0; // screen pixels per page pixel
    QRect page;          // where the page lies on the screen, in screen pixels
};

// The largest page of 1024 x 768 proportions that fits the screen, centred.
PageFit FitPageToScreen(QSize screenPixels);

// Before any page is made: scales the program's windows on the primary
// screen of that size (in screen pixels) and, when the page leaves bars,
// puts a black backdrop behind the pages. Nothing changes on a screen of the
// page's own size.
void ScalePagesToScreen(QSize screenPixels);

// The page's top-left corner in the windows' coordinates: (0, 0) unless the
// page is centred on a screen of other proportions. Full-screen pages and
// the overlays laid out on them are placed from here.
QPoint PageOrigin();

} // namespace quen
