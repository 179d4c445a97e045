/*
 * Carries out one session screen's overlay commands on windows it only refers to, so they must
 * outlive it. The mode picks the place and file of images and videos; the charts do not use it.
 * Visibility is asked of the windows each time and not remembered here, so a window hidden through
 * another set is still seen correctly. Showing ends by giving activation back to the session
 * screen.
 */
#include "overlays/overlay_set.h"

#include "overlays/graphic_bars_window.h"
#include "overlays/media_overlay.h"
#include "overlays/overlay_windows.h"

#include <QWidget>

namespace quen {
namespace {

constexpr OverlayPane kAllMedia[] = {OverlayPane::TopImage, OverlayPane::BottomImage, OverlayPane::TopVideo,
                                     OverlayPane::BottomVideo};
constexpr BarChart kAllCharts[] = {BarChart::Vertical, BarChart::Horizontal};

} // namespace

OverlaySet::OverlaySet(OverlayWindows& windows, OverlayMode mode, QWidget* sessionScreen)
    : windows_(windows), mode_(mode), screen_(sessionScreen)
{}

bool OverlaySet::Toggle(OverlayPane which)
{
    MediaOverlay& window = windows_.Media(which);
    if (window.isVisible()) {
        window.hide();
        return false;
    }
    // Placed and loaded while still hidden, so the window does not first appear with its former
    // position or content.
    window.Place(mode_);
    window.Load(mode_);
    window.show();
    GiveFocusBack();
    return true;
}

bool OverlaySet::IsVisible(OverlayPane which) const { return windows_.Media(which).isVisible(); }

bool OverlaySet::IsVisible(BarChart chart) const { return windows_.Bars(chart).isVisible(); }

void OverlaySet::ShowBars(BarChart chart, const std::optional<BarValues>& values)
{
    GraphicBarsWindow& bars = windows_.Bars(chart);
    // Must come before SetValues, because it clears the values as well as laying out the bars.
    bars.Prepare();
    if (values)
        bars.SetValues(*values);
    else
        bars.Reset();
    // Prepare has already drawn the bars at zero, so the new values need a draw of their own.
    bars.Draw();
    bars.show();
    GiveFocusBack();
}

void OverlaySet::HideBars(BarChart chart) { windows_.Bars(chart).hide(); }

void OverlaySet::RefreshBars(const BarValues& values)
{
    for (BarChart chart : kAllCharts) {
        GraphicBarsWindow& bars = windows_.Bars(chart);
        // A hidden chart can be skipped: ShowBars prepares it again and gives it values when it is
        // next shown.
        if (!bars.isVisible())
            continue;
        bars.SetValues(values);
        bars.Draw();
    }
}

void OverlaySet::ResetBars()
{
    for (BarChart chart : kAllCharts) {
        GraphicBarsWindow& bars = windows_.Bars(chart);
        // Hidden charts are cleared too, so they keep no counts from an earlier session.
        bars.Reset();
        if (bars.isVisible())
            bars.Draw();
    }
}

void OverlaySet::FocusBackIfCovered()
{
    for (OverlayPane which : kAllMedia)
        if (IsVisible(which)) {
            GiveFocusBack();
            return;
        }
}

void OverlaySet::HideAll()
{
    // Hiding a visible image or video also runs its hideEvent, which clears the picture and pauses
    // a playing video.
    for (OverlayPane which : kAllMedia)
        windows_.Media(which).hide();
    for (BarChart chart : kAllCharts)
        windows_.Bars(chart).hide();
}

void OverlaySet::GiveFocusBack()
{
    // A hidden session screen is left alone, and a null one has nothing to activate.
    if (screen_ && screen_->isVisible())
        screen_->activateWindow();
}

} // namespace quen
