/*
 * Keeps every effect of all categories in memory so that text search stays fast. ReadCatalogues
 * builds one Effect per catalogue entry and shares a Code record between entries naming the same
 * file. Refresh re-reads the code files that a folder watch or a changed file stamp points to, and
 * it bumps a generation counter whenever anything changed. Find checks each query word against the
 * folded caption first and then against the folded code, where byte and pair bitsets reject most
 * effects before a full search. When the generation is unchanged and the new query narrows the
 * last one, Find searches only the last hits. MatchExcerpt turns a code match back into one
 * displayed line.
 */
#include "find/EffectIndex.h"

#include "catalogue/CatalogueEntry.h"
#include "catalogue/CategoryBrowser.h"
#include "find/FindText.h"
#include "platform/FileLocations.h"
#include "platform/Gb2312.h"
#include "platform/PrivateProfile.h"
#include "platform/TextFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <string.h>

namespace find {

namespace {

// The bit of a pair of bytes in a Code's pair set.
inline unsigned PairBit(unsigned char a, unsigned char b) {
    // Joins the two bytes into one 16-bit value, multiplies it in wrapping unsigned arithmetic and
    // keeps the high bits as a bit number, selecting a word (bit >> 6) and a bit within it (bit &
    // 63). Different pairs can share a bit, so a set bit only means the pair may occur, while a
    // clear bit means it does not.
    return ((unsigned(a) << 8 | b) * 2654435761u) >> 20; // 12 bits: 0..4095
}

// Returns false as soon as an adjacent pair of the word is missing from the set, which proves the
// word is absent. A true result still needs a real search. A word of one byte has no pairs and
// passes.
bool HasAllPairs(const std::array<quint64, 64> &pairs, const QByteArray &word) {
    const auto *p = reinterpret_cast<const unsigned char *>(word.constData());
    for (qsizetype i = 0; i + 1 < word.size(); ++i) {
        const unsigned bit = PairBit(p[i], p[i + 1]);
        if (!(pairs[bit >> 6] & (quint64(1) << (bit & 63))))
            return false;
    }
    return true;
}

qsizetype FindBytes(const QByteArray &haystack, const QByteArray &needle) {
    if (needle.size() > haystack.size())
        return -1;
    const void *hit =
        ::memmem(haystack.constData(), size_t(haystack.size()), needle.constData(), needle.size());
    return hit ? static_cast<const char *>(hit) - haystack.constData() : -1;
}

// True when every word of `previous` lies inside the word at the same place
// of `words`: then whatever `words` finds, `previous` found too.
bool Narrows(const QList<QByteArray> &words, const QList<QByteArray> &previous) {
    // For example, previous {"sn"} and words {"snow", "x"} narrow, while previous {"snow"} and
    // words {"sn"} do not.
    if (previous.isEmpty() || words.size() < previous.size())
        return false;
    for (qsizetype i = 0; i < previous.size(); ++i) {
        if (!words[i].contains(previous[i]))
            return false;
    }
    return true;
}

} // namespace

EffectIndex::EffectIndex() = default;
EffectIndex::~EffectIndex() = default;

QString EffectIndex::CodeFolderPath(EffectCategory category) {
    return platform::ProgramFolder() + CategoryFolder(category);
}

// Returns false without reading anything when both paths and both file stamps match the last
// successful read. Every category except Personal is read from the file whose path the Good
// category gives.
bool EffectIndex::ReadCatalogues() {
    const QString efxPath = CataloguePath(EffectCategory::Good);
    const QString personalPath = CataloguePath(EffectCategory::Personal);
    const FileStamp efxStamp = StampAt(AT_FDCWD, QFile::encodeName(efxPath));
    const FileStamp personalStamp = StampAt(AT_FDCWD, QFile::encodeName(personalPath));
    if (m_cataloguesRead && efxPath == m_efxPath && personalPath == m_personalPath &&
        efxStamp == m_efxStamp && personalStamp == m_personalStamp)
        return false;

    // Code already read is kept for every file the new catalogue still names.
    QHash<QString, std::shared_ptr<Code>> known;
    // Maps each path to its Code, so that bytes, bitsets and stamps already read survive the
    // rebuild. Code that the new catalogues no longer name is not carried into the new list.
    for (const Effect &effect : std::as_const(m_effects)) {
        if (effect.code)
            known.insert(effect.code->path, effect.code);
    }

    const platform::PrivateProfile efx = platform::PrivateProfile::fromFile(efxPath);
    const platform::PrivateProfile personal = platform::PrivateProfile::fromFile(personalPath);
    QVector<Effect> effects;
    for (int c = 0; c < EffectCategoryCount; ++c) {
        const auto category = static_cast<EffectCategory>(c);
        const platform::PrivateProfile &profile =
            category == EffectCategory::Personal ? personal : efx;
        const QString section = CategorySection(category);
        // The count is capped the same way the category list caps it.
        const int number =
            std::min(profile.readInt(section, u"Number"), int(CategoryBrowser::MaxListedEntries));
        const QString folder = CodeFolderPath(category);
        for (int i = 1; i <= number; ++i) {
            const QString value = ReadCatalogueEntry(profile, category, i);
            Effect effect;
            effect.category = category;
            effect.index = i;
            effect.plugin = value.startsWith(u'1');
            effect.caption = EntryCaption(value);
            effect.foldedCaption = FoldedUtf8(effect.caption);
            if (!effect.plugin) {
                const bool personalEntry = category == EffectCategory::Personal;
                // A plain entry's file is named by its padded index, for example entry 7 gives
                // "007.bos" in the category folder. A Personal entry's file comes from its target
                // field.
                const QString path = personalEntry
                                         ? platform::PersonalCodePath(EntryTargetField(value))
                                         : folder + PadEntryIndex(i) + QStringLiteral(".bos");
                // operator[] inserts an empty pointer for a new path, so entries naming the same
                // file end up sharing one Code.
                std::shared_ptr<Code> &code = known[path];
                if (!code) {
                    code = std::make_shared<Code>();
                    code->path = path;
                    // The folder keeps its trailing slash. A path without any slash gives an empty
                    // folder, since lastIndexOf returns -1 and -1 + 1 is 0.
                    code->folder = path.left(path.lastIndexOf(u'/') + 1);
                    code->native = QFile::encodeName(path);
                }
                effect.code = code;
            }
            effects.append(std::move(effect));
        }
    }
    m_effects = std::move(effects);
    m_efxPath = efxPath;
    m_personalPath = personalPath;
    m_efxStamp = efxStamp;
    m_personalStamp = personalStamp;
    m_cataloguesRead = true;
    return true;
}

// Everything is cleared and read is set first, so a failed read leaves an empty Code. Refresh then
// tries it again only when its stamp changes.
void EffectIndex::ReadCode(Code &code) {
    code.read = true;
    code.bytes.clear();
    code.folded.clear();
    code.byteSet.fill(0);
    code.pairs.fill(0);
    if (code.path.isEmpty())
        return;
    // A missing, unreadable or oversized file has no text to find.
    std::optional<QByteArray> bytes =
        platform::ReadRegularFile(code.path, platform::MaxCodeFileBytes);
    if (!bytes)
        return;
    code.bytes = std::move(*bytes);
    // Read in pieces, the bytes may sit in a larger buffer than they need.
    code.bytes.squeeze();
    const QString text = platform::fromGb(code.bytes);
    code.folded.reserve(code.bytes.size() * 3 / 2 + 16);
    AppendFoldedUtf8(text, code.folded, true);
    code.folded.squeeze();
    const auto *p = reinterpret_cast<const unsigned char *>(code.folded.constData());
    const qsizetype n = code.folded.size();
    // byteSet holds 256 bits in four words, and p[i] >> 6 picks words 0 to 3. The pair bits are
    // the same ones HasAllPairs tests.
    for (qsizetype i = 0; i < n; ++i) {
        code.byteSet[p[i] >> 6] |= quint64(1) << (p[i] & 63);
        if (i + 1 < n) {
            const unsigned bit = PairBit(p[i], p[i + 1]);
            code.pairs[bit >> 6] |= quint64(1) << (bit & 63);
        }
    }
}

// Returns true when the effect list was rebuilt or any code file was read again. The generation
// bump that follows makes Find stop narrowing from hits found before the change.
bool EffectIndex::Refresh() {
    m_filesRead = 0;
    // Taken first: whatever changes while the files are read shows next time.
    const FolderWatch::Changes changes = m_watch.TakeChanges();
    const bool rebuilt = ReadCatalogues();
    bool changed = rebuilt;

    // Watches are set up again only when the effect list is new or the watcher reports that
    // everything may have changed. m_unwatched counts the code files whose folder could not be
    // watched.
    if (rebuilt || changes.everything) {
        m_unwatched = 0;
        for (Effect &effect : m_effects) {
            if (!effect.code)
                continue;
            effect.code->watched = m_watch.Watch(effect.code->folder);
            m_unwatched += !effect.code->watched;
        }
    }
    // Nothing written in the watched folders, and every code file is in one.
    if (!rebuilt && !changes.everything && changes.paths.isEmpty() && m_unwatched == 0)
        return false;

    for (Effect &effect : m_effects) {
        if (!effect.code)
            continue;
        Code &code = *effect.code;
        // A file already read, in a watched folder and not named in the changes is skipped without
        // a stat. Files in unwatched folders are stamped on every refresh.
        if (code.read && code.watched && !changes.everything && !changes.paths.contains(code.path))
            continue;
        const FileStamp stamp = StampAt(AT_FDCWD, code.native);
        if (code.read && stamp == code.stamp)
            continue;
        // Stamped before reading: a change while it is read shows next time.
        code.stamp = stamp;
        ReadCode(code);
        ++m_filesRead;
        changed = true;
    }
    if (changed)
        ++m_generation;
    return changed;
}

bool EffectIndex::WordInCode(const Code &code, const QByteArray &word, qsizetype *offset) const {
    // For a single byte, the byte set rules the word out before memchr looks for its first
    // position.
    if (word.size() == 1) {
        const auto b = static_cast<unsigned char>(word[0]);
        if (!(code.byteSet[b >> 6] & (quint64(1) << (b & 63))))
            return false;
        const void *hit = std::memchr(code.folded.constData(), b, size_t(code.folded.size()));
        *offset = hit ? static_cast<const char *>(hit) - code.folded.constData() : -1;
        return hit != nullptr;
    }
    // The offset is written only when the pair filter passes.
    if (!HasAllPairs(code.pairs, word))
        return false;
    *offset = FindBytes(code.folded, word);
    return *offset >= 0;
}

QVector<EffectIndex::Match> EffectIndex::Find(QStringView query) {
    const QList<QByteArray> words = QueryWords(query);
    if (words.isEmpty()) {
        m_lastWords.clear();
        m_lastHits.clear();
        return {};
    }
    // Narrowing is sound only when the effects have not changed since the last search. swap moves
    // the last hits out, and they are replaced again after the search.
    const bool narrow = m_lastGeneration == m_generation && Narrows(words, m_lastWords);
    QVector<int> candidates;
    if (narrow)
        candidates.swap(m_lastHits);

    QVector<Match> inCaption;
    QVector<Match> inCode;
    QVector<int> hits;
    // A word missing from the caption has to be found in the code, or the effect is dropped.
    // inCaption stays true only when every word is in the caption. lineWord and offset record the
    // first word found only in the code, which MatchExcerpt later uses.
    const auto look = [&](int e) {
        const Effect &effect = m_effects[e];
        Match match;
        match.effect = e;
        match.inCaption = true;
        for (int w = 0; w < words.size(); ++w) {
            if (FindBytes(effect.foldedCaption, words[w]) >= 0)
                continue;
            match.inCaption = false;
            qsizetype offset = -1;
            if (!effect.code || !WordInCode(*effect.code, words[w], &offset))
                return;
            if (match.lineWord < 0) {
                match.lineWord = w;
                match.offset = offset;
            }
        }
        hits.append(e);
        (match.inCaption ? inCaption : inCode).append(match);
    };
    if (narrow) {
        for (int e : std::as_const(candidates))
            look(e);
    } else {
        for (int e = 0; e < m_effects.size(); ++e)
            look(e);
    }
    m_lastWords = words;
    m_lastHits = std::move(hits);
    m_lastGeneration = m_generation;
    // Caption matches come first and code matches after them, each group in the order the effects
    // were looked at.
    inCaption += inCode;
    return inCaption;
}

QVector<EffectIndex::Match> EffectIndex::Category(EffectCategory category) const {
    QVector<Match> matches;
    for (int e = 0; e < m_effects.size(); ++e) {
        if (m_effects[e].category == category) {
            Match match;
            match.effect = e;
            match.inCaption = true;
            matches.append(match);
        }
    }
    return matches;
}

EffectIndex::Excerpt EffectIndex::MatchExcerpt(const Match &match, QStringView query) const {
    Excerpt excerpt;
    if (match.effect < 0 || match.effect >= m_effects.size() || match.lineWord < 0)
        return excerpt;
    const Effect &effect = m_effects[match.effect];
    if (!effect.code || match.offset < 0 || match.offset > effect.code->folded.size())
        return excerpt;
    const Code &code = *effect.code;
    // Folding keeps the line ends, so the match's line has the same number in
    // the text as it is.
    qsizetype line = 0;
    for (const char *p = code.folded.constData(), *end = p + match.offset;;) {
        p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!p)
            break;
        ++line;
        ++p;
    }
    // The line as the code pane shows it: decoded, with LF line ends.
    QString whole = platform::fromGb(code.bytes);
    // CRLF is replaced before any lone CR, because replacing CR first would turn each CRLF into
    // two line ends and shift every line number after it.
    whole.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    whole.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qsizetype start = 0;
    // start becomes -1 when the text has fewer lines than the count, and then no excerpt is
    // returned.
    for (qsizetype l = 0; l < line && start >= 0; ++l) {
        start = whole.indexOf(u'\n', start);
        if (start >= 0)
            ++start;
    }
    if (start < 0)
        return excerpt;
    qsizetype end = whole.indexOf(u'\n', start);
    if (end < 0)
        end = whole.size();
    const QString text = whole.mid(start, end - start);

    const QList<QByteArray> words = QueryWords(query);
    const QString word =
        match.lineWord < words.size() ? QString::fromUtf8(words[match.lineWord]) : QString();
    const QString folded = FoldText(text);
    // When the word is not found in the folded line, the highlight starts at 0. Its length is
    // clipped to the end of the folded text.
    qsizetype at = word.isEmpty() ? -1 : folded.indexOf(word);
    if (at < 0)
        at = 0;
    const qsizetype length = at < folded.size() ? std::min(word.size(), folded.size() - at) : 0;

    // A long line is shown around the match; leading blanks are dropped.
    constexpr qsizetype kBefore = 30;
    constexpr qsizetype kAfter = 120;
    // For example, with at = 100 and length 4, the excerpt spans 70 to at most 224. Blanks right
    // after from are skipped, but never past at.
    qsizetype from = std::max<qsizetype>(0, at - kBefore);
    const qsizetype to = std::min(text.size(), at + length + kAfter);
    while (from < at && text[from].isSpace())
        ++from;
    excerpt.line = text.mid(from, to - from);
    excerpt.start = at - from;
    excerpt.length = length;
    // The leading ellipsis shifts the highlight one character to the right.
    if (from > 0) {
        excerpt.line.prepend(QStringLiteral("…"));
        ++excerpt.start;
    }
    if (to < text.size())
        excerpt.line.append(QStringLiteral("…"));
    return excerpt;
}

qsizetype EffectIndex::MemoryBytes() const {
    // The result is an estimate: QString capacities count two bytes per character, and a Code
    // shared by several effects is counted once for each of them.
    qsizetype bytes = qsizetype(m_effects.capacity()) * qsizetype(sizeof(Effect));
    for (const Effect &effect : m_effects) {
        bytes += effect.caption.capacity() * 2 + effect.foldedCaption.capacity();
        if (effect.code)
            bytes += sizeof(Code) + effect.code->bytes.capacity() + effect.code->folded.capacity() +
                     effect.code->native.capacity() +
                     (effect.code->path.capacity() + effect.code->folder.capacity()) * 2;
    }
    return bytes;
}

} // namespace find
