/*
 * Supplies the shared session colours and pairs a lane's colour with black on a cell, the two
 * swapped when inverted.
 */
#include "sessions/screens/session_cell.h"

#include "foundation/lanes.h"
#include "screens/screen_style.h"

namespace quen {

namespace session_colors {

QColor Title() { return ColorOfValue(10841658); }
QColor Dim() { return colors::kWorkspace; }
QColor OfLane(int lane) { return ColorOfValue(LaneColorValue(lane)); }

} // namespace session_colors

void StyleForLane(Cell& cell, int lane, bool inverted)
{
    const QColor lc = session_colors::OfLane(lane);
    if (inverted)
        cell.SetColors(lc, colors::kBlack);
    else
        cell.SetColors(colors::kBlack, lc);
}

} // namespace quen
