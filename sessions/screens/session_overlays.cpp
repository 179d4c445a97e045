/*
 * Translates the plain numbers used by the prompts into the overlay library's types and forwards
 * each call to one OverlaySet per screen. The library's headers are included here and not in the
 * class's header, so whatever needs the complete types is defined in this file.
 */
#include "sessions/screens/session_overlays.h"

#include "overlays/media_overlay.h"
#include "overlays/overlay_set.h"
#include "overlays/overlay_windows.h"

namespace quen {
namespace {

// Plain cast without a range check: callers must pass 0 to 3.
OverlayPane OverlayOf(int index) { return static_cast<OverlayPane>(index); }
BarChart ChartOf(int index) { return index == 0 ? BarChart::Vertical : BarChart::Horizontal; }

BarValues ValuesOf(const std::array<int, 8>& laps, int scale)
{
    BarValues values;
    values.laps = laps;
    values.scale = scale;
    return values;
}

} // namespace

// Defined where OverlayWindows is complete, since deleting a merely declared type would not run
// its destructor properly.
void OverlayWindowsDeleter::operator()(OverlayWindows* windows) const { delete windows; }

OverlayWindowsPtr MakeOverlayWindows() { return OverlayWindowsPtr(new OverlayWindows); }

QWidget* OverlayWidget(OverlayWindows& windows, int overlay) { return &windows.Media(OverlayOf(overlay)); }

struct SessionOverlays::Set {
    OverlaySet overlays;
};

SessionOverlays::SessionOverlays(OverlayWindows& windows, int mode, QWidget* screen)
    : set_(std::make_unique<Set>(Set{OverlaySet(windows, static_cast<OverlayMode>(mode), screen)}))
{}

// Defaulted here because destroying set_ needs the full Set.
SessionOverlays::~SessionOverlays() = default;

void SessionOverlays::Toggle(int overlay) { set_->overlays.Toggle(OverlayOf(overlay)); }
bool SessionOverlays::BarsVisible(int chart) const { return set_->overlays.IsVisible(ChartOf(chart)); }
void SessionOverlays::HideBars(int chart) { set_->overlays.HideBars(ChartOf(chart)); }

void SessionOverlays::ShowBars(int chart, const std::array<int, 8>* laps, int scale)
{
    // A null pointer becomes an empty value, and scale is then ignored. Otherwise ValuesOf copies
    // the laps, so the pointer is needed only during the call.
    if (laps)
        set_->overlays.ShowBars(ChartOf(chart), ValuesOf(*laps, scale));
    else
        set_->overlays.ShowBars(ChartOf(chart), std::nullopt);
}

void SessionOverlays::ResetBars() { set_->overlays.ResetBars(); }
void SessionOverlays::RefreshBars(const std::array<int, 8>& laps, int scale)
{
    set_->overlays.RefreshBars(ValuesOf(laps, scale));
}
void SessionOverlays::FocusBackIfCovered() { set_->overlays.FocusBackIfCovered(); }
void SessionOverlays::HideAll() { set_->overlays.HideAll(); }

} // namespace quen
