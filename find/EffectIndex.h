#pragma once

#include "catalogue/EffectCategory.h"
#include "find/FileStamp.h"
#include "find/FolderWatch.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVector>

#include <array>
#include <memory>

namespace find {

// Every effect of the ten categories with its caption and the text of its
// code, kept for finding effects as the user types.
//
// Nothing is read until the first Refresh(). Each Refresh() looks at the
// catalogue files and every code file again and rereads only those that
// changed since they were read (another size, time or file), so an entry the
// personal effects box added or a code file edited in the meantime is found
// at the next query, and nothing else is read twice.
//
// Changed code files are known from the folders' change lists
// (find/FolderWatch.h); only files in folders that cannot be watched are
// looked at one by one. The two catalogue files are looked at every time.
//
// A code file is kept as its bytes, for showing the line that matched, and
// as its decoded text folded (find/FindText.h) to UTF-8, for matching; with
// them two small sets (the bytes and, hashed, the pairs of bytes the folded
// text holds) that turn most files away before their text is searched.
class EffectIndex {
public:
    struct Code {
        QString path;      // full path
        QString folder;    // its folder, ending with "/"
        QByteArray native; // the path in the file system's encoding
        FileStamp stamp;
        bool read = false;    // read at least once
        bool watched = false; // its folder is watched for changes
        QByteArray bytes;     // the file as it is (GB2312), for the matched line
        QByteArray folded;    // decoded, folded, as UTF-8
        std::array<quint64, 4> byteSet{};
        std::array<quint64, 64> pairs{};
    };

    struct Effect {
        EffectCategory category = EffectCategory::Good;
        int index = 0; // 1-based entry index in its category
        bool plugin = false;
        QString caption;
        QByteArray foldedCaption;
        std::shared_ptr<Code> code; // null for a generator
    };

    // One effect that a query found.
    struct Match {
        int effect = -1;        // position in effects()
        bool inCaption = false; // every word is in the caption
        int lineWord = -1;      // the first word found only in the code
        qsizetype offset = -1;  // where in the folded code it was found
    };

    // The line of code that holds a code match, with the matched part.
    struct Excerpt {
        QString line;
        qsizetype start = 0;
        qsizetype length = 0;
    };

    EffectIndex();
    ~EffectIndex();
    EffectIndex(const EffectIndex &) = delete;
    EffectIndex &operator=(const EffectIndex &) = delete;

    // Brings the index up to date with the files; true when anything changed.
    bool Refresh();

    // The effects whose caption or code holds every word of the query, those
    // with every word in the caption first, then the others, each group in
    // catalogue order (category, then entry). An empty query finds nothing.
    QVector<Match> Find(QStringView query);

    // Every effect of one category in catalogue order, as a gallery shows it.
    QVector<Match> Category(EffectCategory category) const;

    Excerpt MatchExcerpt(const Match &match, QStringView query) const;

    const QVector<Effect> &effects() const { return m_effects; }
    // Counts changes of the index's content.
    quint64 generation() const { return m_generation; }
    // Bytes held for the captions and code texts and their sets.
    qsizetype MemoryBytes() const;
    // How many files the last Refresh() read.
    int filesRead() const { return m_filesRead; }

    // The effect folder of each built-in category and of the program as
    // the index reads them; for tests and benchmarks that lay out files.
    static QString CodeFolderPath(EffectCategory category);

private:
    bool ReadCatalogues();
    static void ReadCode(Code &code);
    bool WordInCode(const Code &code, const QByteArray &word, qsizetype *offset) const;

    QVector<Effect> m_effects;
    QString m_efxPath;
    QString m_personalPath;
    FileStamp m_efxStamp;
    FileStamp m_personalStamp;
    bool m_cataloguesRead = false;
    FolderWatch m_watch;
    int m_unwatched = 0; // code files whose folder is not watched
    quint64 m_generation = 0;
    int m_filesRead = 0;

    // The last query's words and the effects it found, in catalogue order:
    // a query that only adds to them looks only at those effects.
    QList<QByteArray> m_lastWords;
    QVector<int> m_lastHits;
    quint64 m_lastGeneration = ~quint64(0);
};

} // namespace find
