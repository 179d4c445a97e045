// The program's six overlay windows: top and bottom image, top and bottom
// video, vertical and horizontal bar chart. One instance is made after the
// application object and before the session screens, lives until the program
// ends and is shared by the three session screens; the windows are created
// hidden and only ever shown and hidden.
#pragma once

#include "overlays/bar_geometry.h"
#include "overlays/overlay_placement.h"

#include <memory>

namespace quen {

class GraphicBarsWindow;
class ImageOverlay;
class MediaOverlay;
class VideoOverlay;

class OverlayWindows {
public:
    OverlayWindows();
    ~OverlayWindows();
    OverlayWindows(const OverlayWindows&) = delete;
    OverlayWindows& operator=(const OverlayWindows&) = delete;

    MediaOverlay& Media(OverlayPane which);
    GraphicBarsWindow& Bars(BarChart chart);

    ImageOverlay& TopImage() { return *topImage_; }
    ImageOverlay& BottomImage() { return *bottomImage_; }
    VideoOverlay& TopVideo() { return *topVideo_; }
    VideoOverlay& BottomVideo() { return *bottomVideo_; }

private:
    std::unique_ptr<ImageOverlay> topImage_;
    std::unique_ptr<ImageOverlay> bottomImage_;
    std::unique_ptr<VideoOverlay> topVideo_;
    std::unique_ptr<VideoOverlay> bottomVideo_;
    std::unique_ptr<GraphicBarsWindow> verticalBars_;
    std::unique_ptr<GraphicBarsWindow> horizontalBars_;
};

} // namespace quen
