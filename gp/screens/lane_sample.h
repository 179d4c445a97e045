// The lane cell of the order grids: the lane number at the left and, when
// the number is a lane not above the active lane count, a silver frame with
// the lane's colour inside it.
#pragma once

#include <QStyledItemDelegate>

namespace quen {

class LaneSampleDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The lane whose colour the cell text shows, 0 for none.
int SampledLane(const QString& cellText);

} // namespace quen
