#include "overlays/overlay_windows.h"

#include "overlays/graphic_bars_window.h"
#include "overlays/image_overlay.h"
#include "overlays/video_overlay.h"

namespace quen {

OverlayWindows::OverlayWindows()
    : topImage_(std::make_unique<ImageOverlay>(Overlay::TopImage)),
      bottomImage_(std::make_unique<ImageOverlay>(Overlay::BottomImage)),
      topVideo_(std::make_unique<VideoOverlay>(Overlay::TopVideo)),
      bottomVideo_(std::make_unique<VideoOverlay>(Overlay::BottomVideo)),
      verticalBars_(std::make_unique<GraphicBarsWindow>(BarChart::Vertical)),
      horizontalBars_(std::make_unique<GraphicBarsWindow>(BarChart::Horizontal))
{
}

OverlayWindows::~OverlayWindows() = default;

MediaOverlay& OverlayWindows::Media(Overlay which)
{
    switch (which) {
    case Overlay::TopImage: return *topImage_;
    case Overlay::BottomImage: return *bottomImage_;
    case Overlay::TopVideo: return *topVideo_;
    case Overlay::BottomVideo: return *bottomVideo_;
    }
    return *topImage_;
}

GraphicBarsWindow& OverlayWindows::Bars(BarChart chart)
{
    return chart == BarChart::Vertical ? *verticalBars_ : *horizontalBars_;
}

} // namespace quen
