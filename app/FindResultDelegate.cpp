/*
 * Paints each find result in one of two layouts picked by m_gallery, which setGallery changes and
 * which both sizeHint and paint read. In gallery mode a cell holds the thumbnail centred above an
 * elided caption. In list mode a row holds a small picture at the left, then the bold caption with
 * the category beside it, then the matched line with its match on a coloured ground when the model
 * gives a line. PaintPicture serves both layouts and falls back to the row's decoration icon when
 * the thumbnail role yields a null pixmap. Everything drawn comes from FindResultModel's roles.
 */
#include "app/FindResultDelegate.h"

#include "app/FindResultModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

namespace {

constexpr int kListThumbWidth = 80;
constexpr int kListThumbHeight = 50;
constexpr int kListRowHeight = kListThumbHeight + 8;
constexpr int kGalleryCellWidth = FindResultModel::ThumbnailWidth + 12;
constexpr int kGalleryCaptionHeight = 20;

} // namespace

FindResultDelegate::FindResultDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize FindResultDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
    Q_UNUSED(option);
    Q_UNUSED(index);
    // Sizes ignore the index, so every row in a mode has the same size, which lets the find window
    // turn on uniform item sizes: a gallery cell is 200 + 12 = 212 wide and 125 + 20 + 8 = 153
    // high, a list row 300 × 58.
    if (m_gallery)
        return {kGalleryCellWidth, FindResultModel::ThumbnailHeight + kGalleryCaptionHeight + 8};
    return {300, kListRowHeight};
}

void FindResultDelegate::PaintPicture(QPainter *painter, const QRect &rect,
                                      const QModelIndex &index) const {
    const QPixmap thumbnail = index.data(FindResultModel::ThumbnailRole).value<QPixmap>();
    if (!thumbnail.isNull()) {
        painter->drawPixmap(rect, thumbnail);
        // Most pages are white: a frame sets them off from the list.
        painter->setPen(QColor(0xC8, 0xC8, 0xC8));
        // The rect is shrunk by one because a one-pixel outline drawn around a w × h rect covers w
        // + 1 × h + 1 pixels; this keeps the frame inside the picture's area.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    // No picture: the kind icon on a quiet ground.
    painter->fillRect(rect, QColor(0xF2, 0xF2, 0xF2));
    painter->setPen(QColor(0xC8, 0xC8, 0xC8));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // The icon is at most 32 pixels and keeps 2 pixels each side in a smaller area; both areas
    // used here, 80 × 50 and 200 × 125, give 32.
    const int side = std::min(32, std::min(rect.width(), rect.height()) - 4);
    // QRect::center rounds toward the top-left, so the + 1 centres an even side: for an 80-wide
    // rect at x 0 the centre is 39 and the icon starts at 24, leaving 24 pixels each side.
    const QRect iconRect(rect.center().x() - side / 2 + 1, rect.center().y() - side / 2 + 1, side,
                         side);
    icon.paint(painter, iconRect);
}

void FindResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    // Pen, font and, for the excerpt, the clip are changed below; restoring on both exits hands
    // the painter back to the view as it came.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    if (selected)
        painter->fillRect(option.rect, palette.color(QPalette::Active, QPalette::Highlight));
    const QColor textColor =
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    const QString caption = index.data(Qt::DisplayRole).toString();

    if (m_gallery) {
        // Centred across the cell: in a 212-wide cell the picture starts 6 pixels in.
        const QRect picture(
            option.rect.x() + (option.rect.width() - FindResultModel::ThumbnailWidth) / 2,
            option.rect.y() + 4, FindResultModel::ThumbnailWidth, FindResultModel::ThumbnailHeight);
        PaintPicture(painter, picture, index);
        const QRect text(option.rect.x() + 2, picture.bottom() + 3, option.rect.width() - 4,
                         kGalleryCaptionHeight);
        painter->setPen(textColor);
        painter->setFont(option.font);
        painter->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(caption, Qt::ElideRight, text.width()));
        painter->restore();
        return;
    }

    const QRect picture(option.rect.x() + 4, option.rect.y() + 4, kListThumbWidth,
                        kListThumbHeight);
    PaintPicture(painter, picture, index);

    // QRect::right is left + width − 1, so with the picture at 4..83 the text starts at 92; in a
    // row spanning 0..299 the width is 299 − 92 − 4 = 203.
    const int x = picture.right() + 9;
    const int width = option.rect.right() - x - 4;
    const QFontMetrics metrics(option.font);
    const int lineHeight = metrics.height() + 3;

    // Caption, then the category in a quieter colour.
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QString category = index.data(FindResultModel::CategoryCaptionRole).toString();
    const int categoryWidth = metrics.horizontalAdvance(category) + 8;
    painter->setFont(bold);
    painter->setPen(textColor);
    // The caption's rect leaves room for the category, so a long caption is elided before it can
    // run under it.
    const QRect captionRect(x, option.rect.y() + 5, width - categoryWidth, lineHeight);
    const QString shownCaption =
        boldMetrics.elidedText(caption, Qt::ElideRight, captionRect.width());
    painter->drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter, shownCaption);
    painter->setFont(option.font);
    painter->setPen(selected ? textColor : QColor(0x80, 0x40, 0x40));
    // The category starts right after the caption as actually drawn, measured with the bold
    // metrics it was drawn in.
    painter->drawText(QRect(x + boldMetrics.horizontalAdvance(shownCaption) + 8, captionRect.y(),
                            categoryWidth, lineHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, category);

    // The matched line, its match marked.
    const QString line = index.data(FindResultModel::ExcerptLineRole).toString();
    if (!line.isEmpty()) {
        const int start = index.data(FindResultModel::ExcerptStartRole).toInt();
        const int length = index.data(FindResultModel::ExcerptLengthRole).toInt();
        const QRect lineRect(x, captionRect.bottom() + 4, width, lineHeight);
        // The clip keeps the three pieces, each laid out from its own pen position, inside the
        // line's rect when the text runs past the row's end.
        painter->setClipRect(lineRect);
        const QString before = line.left(start);
        const QString marked = line.mid(start, length);
        const QString after = line.mid(start + length);
        int penX = lineRect.x();
        const QColor codeColor = selected ? textColor : QColor(0x50, 0x50, 0x50);
        painter->setPen(codeColor);
        // Keep the match in sight: a long lead is cut from the left.
        QString lead = before;
        // A lead wider than a third of the line is elided from the left to that third, so the
        // match starts no further right than that: in a 203-pixel line the lead gets 67 pixels.
        const int room = lineRect.width() / 3;
        if (metrics.horizontalAdvance(lead) > room)
            lead = metrics.elidedText(lead, Qt::ElideLeft, room);
        painter->drawText(QRect(penX, lineRect.y(), lineRect.width(), lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, lead);
        penX += metrics.horizontalAdvance(lead);
        const int markedWidth = metrics.horizontalAdvance(marked);
        painter->fillRect(QRect(penX, lineRect.y() + 1, markedWidth, lineHeight - 2), MarkColor());
        // The mark colour stays the same in a selected row, so the match is drawn black rather
        // than in the highlighted-text colour.
        painter->setPen(Qt::black);
        painter->drawText(QRect(penX, lineRect.y(), markedWidth + 1, lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, marked);
        penX += markedWidth;
        painter->setPen(codeColor);
        painter->drawText(QRect(penX, lineRect.y(), lineRect.right() - penX, lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, after);
    }
    painter->restore();
}
