/*
 * Draws a lane colour sample over the standard cell, with the lane number parsed from the cell
 * text.
 */
#include "gp/screens/lane_sample.h"

#include "foundation/lanes.h"
#include "screens/screen_style.h"

#include <QPainter>

namespace quen {

int SampledLane(const QString& cellText)
{
    bool ok = false;
    const int lane = cellText.trimmed().toInt(&ok);
    // With four active lanes "4" gives 4, while "5", "0", "x" and an empty text give 0.
    if (!ok || lane < 1 || lane > 8 || lane > ActiveLaneCount())
        return 0;
    return lane;
}

void LaneSampleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const int lane = SampledLane(index.data().toString());
    if (lane == 0)
        return;
    const QRect r = option.rect;
    painter->save();
    // In a cell 150 wide the frame runs from 35 to 134 and the colour from 60 to 109, counted from
    // the left edge.
    painter->fillRect(QRect(QPoint(r.left() + 35, r.top() + 3), QPoint(r.right() - 15, r.bottom() - 3)),
                      colors::kSilver);
    painter->fillRect(QRect(QPoint(r.left() + 60, r.top() + 6), QPoint(r.right() - 40, r.bottom() - 6)),
                      ColorOfValue(LaneColorValue(lane)));
    painter->restore();
}

} // namespace quen
