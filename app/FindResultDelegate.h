#pragma once

#include <QStyledItemDelegate>

// Draws the find window's rows. As a list: the thumbnail (or the kind icon),
// the caption, the category's caption and, for a match in the code, the line
// that matched with the match marked. As a gallery: the thumbnail with the
// caption beneath.
class FindResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The colour the matched part of a line is marked with.
    static QColor MarkColor() { return QColor(0xFF, 0xE0, 0x40); }

    explicit FindResultDelegate(QObject *parent = nullptr);

    void setGallery(bool gallery) { m_gallery = gallery; }
    bool gallery() const { return m_gallery; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void PaintPicture(QPainter *painter, const QRect &rect, const QModelIndex &index) const;

    bool m_gallery = false;
};
