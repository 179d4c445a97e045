// The common kind of every overlay: a borderless black window that stays on
// top of the session screen, hides the mouse pointer and never takes the
// keyboard focus, so the session screen keeps receiving its keys.
#pragma once

#include <QWidget>

namespace quen {

class OverlayWindow : public QWidget {
public:
    OverlayWindow();
};

} // namespace quen
