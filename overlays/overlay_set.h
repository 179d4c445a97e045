// What a session screen does with the overlays: the Alt+A .. Alt+D toggles,
// the race's bar charts (Alt+E, Alt+F) and hiding everything when the screen
// itself is hidden. One OverlaySet per session screen, over the shared
// OverlayWindows:
//
//     OverlaySet overlays(windows, OverlayMode::Race, this);
//     case Alt+A: overlays.Toggle(OverlayPane::TopImage); break;
//     case Alt+E: if (overlays.IsVisible(BarChart::Vertical)) overlays.HideBars(BarChart::Vertical);
//                 else if (state == 11) overlays.ShowBars(BarChart::Vertical, std::nullopt);
//                 else if (state == 13) overlays.ShowBars(BarChart::Vertical, values);
//     after each row redraw:  overlays.RefreshBars(values);
//     in preparation:         overlays.ResetBars();
//     after Show/Prepare:     overlays.FocusBackIfCovered();
//     on hide:                overlays.HideAll();
//
// The overlays never take the keyboard: after showing one the session
// screen is made the active window again.
#pragma once

#include "overlays/bar_geometry.h"
#include "overlays/overlay_placement.h"

#include <optional>

class QWidget;

namespace quen {

class OverlayWindows;

class OverlaySet {
public:
    // The session screen is the window that gets the keyboard back; it may be
    // null when there is none.
    OverlaySet(OverlayWindows& windows, OverlayMode mode, QWidget* sessionScreen);

    // Hides the overlay when it is visible; otherwise places it for this
    // mode, loads its file afresh and shows it. Returns whether it is shown.
    bool Toggle(OverlayPane which);

    bool IsVisible(OverlayPane which) const;
    bool IsVisible(BarChart chart) const;

    // Prepares the chart, gives it the values (none: reset, before the
    // session starts), draws and shows it.
    void ShowBars(BarChart chart, const std::optional<BarValues>& values);
    void HideBars(BarChart chart);
    // Visible charts get the values and are redrawn.
    void RefreshBars(const BarValues& values);
    // Both charts reset; visible ones are redrawn.
    void ResetBars();

    // When an image or video overlay is visible, the session screen takes the
    // keyboard back.
    void FocusBackIfCovered();
    // Every overlay hidden (the session screen is being hidden).
    void HideAll();

private:
    void GiveFocusBack();

    OverlayWindows& windows_;
    OverlayMode mode_;
    QWidget* screen_;
};

} // namespace quen
