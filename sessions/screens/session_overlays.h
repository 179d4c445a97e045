// The overlay windows as one session screen uses them. This header stays
// free of the overlay library's own types, so
// the prompts reach the overlays through plain numbers.
#pragma once

#include <array>
#include <memory>

class QWidget;

namespace quen {

class OverlayWindows;

// The program's overlay windows, made after the application object.
struct OverlayWindowsDeleter {
    void operator()(OverlayWindows* windows) const;
};
using OverlayWindowsPtr = std::unique_ptr<OverlayWindows, OverlayWindowsDeleter>;
OverlayWindowsPtr MakeOverlayWindows();
// The window of overlay 0..3 (numbered as below), for a look at it.
QWidget* OverlayWidget(OverlayWindows& windows, int overlay);

class SessionOverlays {
public:
    // Overlays numbered 0 top image, 1 bottom image, 2 top video, 3 bottom
    // video; charts 0 vertical, 1 horizontal. Mode: 0 qualifying, 1 race,
    // 2 practice.
    SessionOverlays(OverlayWindows& windows, int mode, QWidget* screen);
    ~SessionOverlays();

    void Toggle(int overlay);
    bool BarsVisible(int chart) const;
    void HideBars(int chart);
    // Without laps the chart is shown reset.
    void ShowBars(int chart, const std::array<int, 8>* laps, int scale);
    void ResetBars();
    void RefreshBars(const std::array<int, 8>& laps, int scale);
    void FocusBackIfCovered();
    void HideAll();

private:
    struct Set;
    std::unique_ptr<Set> set_;
};

} // namespace quen
