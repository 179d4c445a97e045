// The colours the session screens share and the lane style of their cells.
#pragma once

#include "screens/screen_cell.h"

#include <QColor>

namespace quen {

// The colours the session screens share.
namespace session_colors {
// The title cells: steel blue, colour value 10841658.
QColor Title();
// "Dim" text: the frame's background.
QColor Dim();
// A lane's colour from the colour table (LaneColorValue).
QColor OfLane(int lane);
} // namespace session_colors

// A lane's cell: black with the lane's colour, or inverted, the lane's colour
// with black.
void StyleForLane(Cell& cell, int lane, bool inverted);

} // namespace quen
