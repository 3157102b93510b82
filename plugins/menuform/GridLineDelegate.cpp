#include "GridLineDelegate.h"

#include <QPainter>

#include <algorithm>

namespace menuform {

namespace {

// Free pixels between a row's text and the grid lines above and below it.
constexpr int TextClearance = 2;

} // namespace

GridLineDelegate::GridLineDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void GridLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(QColor(0xD0, 0xD0, 0xD0));
    const QRect r = option.rect;
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

QSize GridLineDelegate::sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The text's full height (descenders such as the "_" of "_blank"
    // included), the clearance on both sides and the grid line below.
    const int needed = option.fontMetrics.height() + 2 * TextClearance + 1;
    size.setHeight(std::max(size.height(), needed));
    return size;
}

} // namespace menuform
