// The lap-count bar chart over the race screen, vertical (Alt+E) or
// horizontal (Alt+F): one bar per active lane in the lane's colour, labelled
// with its lap count.
//
// Usage by the race screen:
//     bars.Prepare();                 // when shown: layout from the active lanes
//     bars.SetValues(values); bars.Draw();   // while running, after each redraw
//     bars.Reset(); bars.Draw();      // before a session
// The window is created once and only shown and hidden afterwards.
#pragma once

#include "overlays/bar_geometry.h"
#include "overlays/overlay_window.h"

#include <array>

class QLabel;

namespace quen {

class GraphicBarsWindow : public OverlayWindow {
public:
    explicit GraphicBarsWindow(BarChart chart);

    // Window position and size, every value and the scale to 0, the bars laid
    // out for the lanes active now, then drawn.
    void Prepare();
    // Every value and the scale to 0, without drawing.
    void Reset();
    void SetValues(const BarValues& values);
    // Sizes and labels the bars from the values and the scale.
    void Draw();

    const BarValues& Values() const { return values_; }
    // The bar of lane 1..8, for a look at what is shown.
    const QLabel& Bar(int lane) const { return *bars_.at(static_cast<std::size_t>(lane - 1)); }

private:
    void Layout();

    BarChart chart_;
    BarValues values_;
    BarLayout layout_{};
    std::array<QLabel*, kBarLanes> bars_{};
};

} // namespace quen
