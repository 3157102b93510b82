#pragma once

#include "find/EffectIndex.h"

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QVector>

// The rows of the find window: the effects a query found, or a category's
// effects as a gallery. Thumbnails and the matched lines are worked out when
// a row is first shown, so a query that finds thousands costs no more than
// the rows on screen.
class FindResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        CategoryCaptionRole = Qt::UserRole + 1, // QString
        ExcerptLineRole,                        // QString: the matched line, empty without
        ExcerptStartRole,                       // int: where the match starts in that line
        ExcerptLengthRole,                      // int
        ThumbnailRole,                          // QPixmap: the effect's picture, null without
        PluginRole,                             // bool: a generator
    };

    // The size the thumbnails are made at.
    static constexpr int ThumbnailWidth = 200;
    static constexpr int ThumbnailHeight = 125;

    explicit FindResultModel(find::EffectIndex *index, QObject *parent = nullptr);

    void setIcons(const QIcon &plain, const QIcon &plugin);
    void setMatches(QVector<find::EffectIndex::Match> matches, const QString &query);
    // The model's own match(row) beside QAbstractItemModel's search, which
    // stays callable.
    using QAbstractListModel::match;
    const find::EffectIndex::Match &match(int row) const { return m_matches[row]; }
    const find::EffectIndex::Effect &effect(int row) const;

    // Where the thumbnail of a plain built-in effect lies in the program
    // folder: "thumbs/", the category's folder, the entry number and ".png".
    // Empty for a generator and for a personal effect.
    static QString ThumbnailPath(const find::EffectIndex::Effect &effect);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Row {
        bool excerptDone = false;
        find::EffectIndex::Excerpt excerpt;
    };
    QPixmap Thumbnail(const find::EffectIndex::Effect &effect) const;

    find::EffectIndex *m_index;
    QVector<find::EffectIndex::Match> m_matches;
    mutable QVector<Row> m_rows;
    QString m_query;
    QIcon m_plainIcon;
    QIcon m_pluginIcon;
    // Pictures already loaded, by path; a null pixmap for a missing file.
    mutable QHash<QString, QPixmap> m_thumbnails;
};
