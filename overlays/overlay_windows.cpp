/*
 * Creates the six overlay windows together and hands them out by reference, chosen by pane or
 * chart. Callers share the same objects, which stay owned here and are destroyed with this one.
 */
#include "overlays/overlay_windows.h"

#include "overlays/graphic_bars_window.h"
#include "overlays/image_overlay.h"
#include "overlays/video_overlay.h"

namespace quen {

OverlayWindows::OverlayWindows()
    : topImage_(std::make_unique<ImageOverlay>(OverlayPane::TopImage)),
      bottomImage_(std::make_unique<ImageOverlay>(OverlayPane::BottomImage)),
      topVideo_(std::make_unique<VideoOverlay>(OverlayPane::TopVideo)),
      bottomVideo_(std::make_unique<VideoOverlay>(OverlayPane::BottomVideo)),
      verticalBars_(std::make_unique<GraphicBarsWindow>(BarChart::Vertical)),
      horizontalBars_(std::make_unique<GraphicBarsWindow>(BarChart::Horizontal))
{}

// Defined here because destroying the unique_ptr members needs the complete window classes, which
// the header only declares.
OverlayWindows::~OverlayWindows() = default;

MediaOverlay& OverlayWindows::Media(OverlayPane which)
{
    switch (which) {
    case OverlayPane::TopImage: return *topImage_;
    case OverlayPane::BottomImage: return *bottomImage_;
    case OverlayPane::TopVideo: return *topVideo_;
    case OverlayPane::BottomVideo: return *bottomVideo_;
    }
    // Reached only by a value outside the enumeration; a reference must still be returned.
    return *topImage_;
}

GraphicBarsWindow& OverlayWindows::Bars(BarChart chart)
{
    return chart == BarChart::Vertical ? *verticalBars_ : *horizontalBars_;
}

} // namespace quen
