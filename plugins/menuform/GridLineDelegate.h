#pragma once

#include <QStyledItemDelegate>

namespace menuform {

// Paints the cells of the menu list with light grid lines on their right and
// bottom edges, so that the list reads as a table, and makes each row tall
// enough that its text, underscores included, stays clear of the lines.
class GridLineDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridLineDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace menuform
