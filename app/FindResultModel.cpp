/*
 * Holds the matches for one query and answers the view's role requests from them, looking each
 * effect up in the shared EffectIndex by the match's effect number. setMatches resets the model
 * and both caches together: m_rows, one lazily filled excerpt per row, and m_thumbnails, pictures
 * loaded by path. A row's excerpt is worked out by the index on the first request of any of the
 * three excerpt roles for it. Pictures are read from disk once per path until the next setMatches.
 */
#include "app/FindResultModel.h"

#include "catalogue/CatalogueEntry.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

FindResultModel::FindResultModel(find::EffectIndex *index, QObject *parent)
    : QAbstractListModel(parent), m_index(index) {}

void FindResultModel::setIcons(const QIcon &plain, const QIcon &plugin) {
    m_plainIcon = plain;
    m_pluginIcon = plugin;
}

void FindResultModel::setMatches(QVector<find::EffectIndex::Match> matches, const QString &query) {
    beginResetModel();
    m_matches = std::move(matches);
    // Fresh rows all have excerptDone false, so no excerpt of the previous query survives the
    // reset.
    m_rows = QVector<Row>(m_matches.size());
    m_query = query;
    // A thumbnail may have been made afresh since it was loaded.
    m_thumbnails.clear();
    endResetModel();
}

const find::EffectIndex::Effect &FindResultModel::effect(int row) const {
    return m_index->effects()[m_matches[row].effect];
}

QString FindResultModel::ThumbnailPath(const find::EffectIndex::Effect &effect) {
    if (effect.plugin || effect.category == EffectCategory::Personal)
        return QString();
    return platform::ProgramFolder() + QStringLiteral("thumbs/") + CategoryFolder(effect.category) +
           PadEntryIndex(effect.index) + QStringLiteral(".png");
}

QPixmap FindResultModel::Thumbnail(const find::EffectIndex::Effect &effect) const {
    const QString path = ThumbnailPath(effect);
    if (path.isEmpty())
        return QPixmap();
    auto it = m_thumbnails.constFind(path);
    if (it != m_thumbnails.constEnd())
        return *it;
    QPixmap picture;
    // A missing file leaves the pixmap null and it is cached as such, so painting does not probe
    // the disk for it again.
    if (QFileInfo(path).isFile())
        picture.load(path, "PNG");
    m_thumbnails.insert(path, picture);
    return picture;
}

int FindResultModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_matches.size());
}

QVariant FindResultModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_matches.size())
        return QVariant();
    const find::EffectIndex::Effect &e = effect(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.caption;
    case Qt::ToolTipRole:
        return e.caption + QStringLiteral(" — ") + CategoryCaption(e.category);
    case Qt::DecorationRole:
        return e.plugin ? m_pluginIcon : m_plainIcon;
    case CategoryCaptionRole:
        return CategoryCaption(e.category);
    case ExcerptLineRole:
    case ExcerptStartRole:
    case ExcerptLengthRole: {
        // data is const; m_rows is mutable so the excerpt can be stored on first use.
        Row &row = m_rows[index.row()];
        if (!row.excerptDone) {
            row.excerpt = m_index->MatchExcerpt(m_matches[index.row()], m_query);
            row.excerptDone = true;
        }
        if (role == ExcerptLineRole)
            return row.excerpt.line;
        return int(role == ExcerptStartRole ? row.excerpt.start : row.excerpt.length);
    }
    case ThumbnailRole:
        return Thumbnail(e);
    case PluginRole:
        return e.plugin;
    default:
        return QVariant();
    }
}
