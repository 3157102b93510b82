#include "PersonalCatalogue.h"

#include "catalogue/CatalogueEntry.h"
#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/Gb2312.h"
#include "platform/PrivateProfile.h"
#include "platform/TextFile.h"
#include "pluginform/PluginText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

using pluginform::txt;

QString SectionName() {
    return txt("Personal");
}

} // namespace

PersonalCatalogue::PersonalCatalogue(const QString &programFolder)
    : m_programFolder(programFolder) {}

QString PersonalCatalogue::path() const {
    return platform::UserPersonalCataloguePath();
}

QVector<PersonalEntry> PersonalCatalogue::read() {
    const QString path = platform::PersonalCataloguePath(m_programFolder);
    m_readPath = path;
    const QFileInfo info(path);
    m_unreadable = info.exists() && (!info.isFile() || !info.isReadable() ||
                                     info.size() > platform::PrivateProfile::MaxFileBytes);
    QVector<PersonalEntry> entries;
    if (m_unreadable)
        return entries;
    const platform::PrivateProfile profile = platform::PrivateProfile::fromFile(path);
    const QString section = SectionName();
    const int number = std::min(profile.readInt(section, txt("Number")), MaxEntries);
    entries.reserve(number);
    for (int i = 1; i <= number; ++i)
        entries.append(PersonalEntry(profile.readString(section, section + PadEntryIndex(i))));
    return entries;
}

QByteArray PersonalCatalogue::Format(const QVector<PersonalEntry> &entries) {
    return Format(QByteArray(), entries);
}

namespace {

// One line of a catalogue file: its bytes, its line end as it was, and its
// text as the reader sees it.
struct Line {
    QByteArray bytes;
    QByteArray end;
    QString text;
};

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView Trimmed(QStringView s) {
    while (!s.isEmpty() && IsBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && IsBlank(s.back()))
        s.chop(1);
    return s;
}

// Splits at CR LF, LF and CR, as the reader does; `decode` turns a line's
// bytes into its text.
template <typename Decode>
QVector<Line> SplitLines(const QByteArray &bytes, qsizetype unit, Decode decode) {
    QVector<Line> lines;
    const auto at = [&](qsizetype i) -> int {
        // A code unit as a number: one byte, or two in the file's order.
        if (unit == 1)
            return uchar(bytes[i]);
        return unit == 2 ? uchar(bytes[i]) | uchar(bytes[i + 1]) << 8
                         : uchar(bytes[i]) << 8 | uchar(bytes[i + 1]);
    };
    const qsizetype step = unit == 1 ? 1 : 2;
    const qsizetype n = bytes.size() - bytes.size() % step;
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && at(end) != '\r' && at(end) != '\n')
            end += step;
        Line line;
        line.bytes = bytes.mid(pos, end - pos);
        line.text = decode(line.bytes);
        pos = end;
        if (pos < n && at(pos) == '\r') {
            pos += step;
            if (pos < n && at(pos) == '\n')
                pos += step;
        } else if (pos < n) {
            pos += step;
        }
        line.end = bytes.mid(end, pos - end);
        lines.append(line);
    }
    return lines;
}

// The index an entry key of the section names, when it is written as the
// box writes it (Personal001, Personal1000); -1 for any other key.
int EntryKeyIndex(QStringView key) {
    const QString section = SectionName();
    if (key.size() <= section.size() ||
        !platform::PrivateProfile::sameName(key.left(section.size()), section))
        return -1;
    const QStringView digits = key.sliced(section.size());
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    bool ok = false;
    const int index = digits.toInt(&ok);
    return ok && PadEntryIndex(index) == digits ? index : -1;
}

} // namespace

QByteArray PersonalCatalogue::Format(const QByteArray &base,
                                     const QVector<PersonalEntry> &entries) {
    // The encoding the reader takes the file in, kept for the lines that
    // are replaced.
    QByteArray bom;
    qsizetype unit = 1;
    QStringConverter::Encoding utf16 = QStringConverter::Utf16LE;
    if (base.startsWith("\xFF\xFE") || base.startsWith("\xFE\xFF")) {
        bom = base.left(2);
        unit = base.startsWith("\xFF\xFE") ? 2 : 3;
        utf16 = unit == 2 ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
    } else if (base.startsWith("\xEF\xBB\xBF")) {
        bom = base.left(3);
    }
    const auto encode = [&](const QString &text) {
        if (unit == 1)
            return platform::toGb(text);
        QStringEncoder encoder(utf16);
        return QByteArray(encoder.encode(text));
    };
    const auto decode = [&](const QByteArray &bytes) {
        if (unit == 1)
            return platform::fromGb(bytes);
        QStringDecoder decoder(utf16);
        return QString(decoder.decode(bytes));
    };
    const QByteArray body = base.sliced(bom.size());
    const QVector<Line> lines = SplitLines(body, unit, decode);
    // A UTF-16 file of an odd length: the byte left over stays last, so
    // that the lines written stay aligned.
    const QByteArray leftOver = unit == 1 ? QByteArray() : body.right(body.size() % 2);

    const QString section = SectionName();
    const int oldNumber = platform::PrivateProfile::fromBytes(base).readInt(section, txt("Number"));
    const int lastManaged = std::max<int>(oldNumber, int(entries.size()));

    // New lines end as the file's lines do; CR LF in a new file, and in
    // place of a lone CR, which a line starting with LF after it would
    // swallow.
    const QByteArray cr = encode(txt("\r"));
    QByteArray crlf = encode(txt("\r\n"));
    for (const Line &line : lines) {
        if (!line.end.isEmpty()) {
            if (line.end != cr)
                crlf = line.end;
            break;
        }
    }
    QByteArray block;
    block += encode(txt("Number=") + QString::number(entries.size())) + crlf;
    for (qsizetype i = 0; i < entries.size(); ++i)
        block += encode(section + PadEntryIndex(int(i + 1)) + u'=' + entries.at(i).value()) + crlf;

    QByteArray out = bom;
    bool seen = false;   // the first "[Personal]" has been met
    bool inside = false; // the lines now read belong to it
    bool placed = false;
    for (const Line &line : lines) {
        const QStringView text = Trimmed(line.text);
        if (!text.isEmpty() && text.front() == u'[') {
            if (inside && !placed) {
                out += block;
                placed = true;
            }
            const qsizetype close = text.lastIndexOf(u']');
            const QStringView name =
                Trimmed(close > 0 ? text.sliced(1, close - 1) : text.sliced(1));
            inside = !seen && platform::PrivateProfile::sameName(name, section);
            seen = seen || inside;
            out += line.bytes;
            // The new keys follow on lines of their own.
            out += line.end.isEmpty() && inside ? crlf : line.end;
            continue;
        }
        if (inside && !text.isEmpty() && text.front() != u';') {
            const qsizetype eq = text.indexOf(u'=');
            if (eq >= 0) {
                const QStringView key = Trimmed(text.left(eq));
                const int index = EntryKeyIndex(key);
                if (platform::PrivateProfile::sameName(key, txt("Number")) ||
                    (index >= 1 && index <= lastManaged)) {
                    if (!placed) {
                        out += block;
                        placed = true;
                    } else if (out.endsWith(cr)) {
                        // A line after it may start with LF: dropping this
                        // line whole would join the two line ends into one.
                        out += line.end;
                    }
                    continue;
                }
            }
        }
        out += line.bytes;
        out += line.end;
    }
    if (inside && !placed) {
        if (!out.isEmpty() && !out.endsWith(crlf) && !lines.isEmpty() && lines.last().end.isEmpty())
            out += crlf;
        out += block;
        placed = true;
    }
    if (!placed) {
        if (out.size() > bom.size() && !lines.isEmpty() && lines.last().end.isEmpty())
            out += crlf;
        out += encode(u'[' + section + u']') + crlf + block;
    }
    return out + leftOver;
}

bool PersonalCatalogue::write(const QVector<PersonalEntry> &entries, QString *error) const {
    if (m_unreadable) {
        if (error)
            *error = txt("%1 无法读取，特效箱不会改写个人特效目录，以免其中的内容丢失。")
                         .arg(QDir::toNativeSeparators(m_readPath));
        return false;
    }
    // What the file holds beyond the entries is kept: read afresh, so that
    // a change made meanwhile by another program is not undone.
    QByteArray base;
    const QString current = platform::PersonalCataloguePath(m_programFolder);
    if (QFileInfo::exists(current) || QFileInfo(current).isSymLink()) {
        const std::optional<QByteArray> bytes =
            platform::ReadRegularFile(current, platform::PrivateProfile::MaxFileBytes);
        if (!bytes) {
            if (error)
                *error = txt("%1 无法读取，特效箱不会改写个人特效目录，以免其中的内容丢失。")
                             .arg(QDir::toNativeSeparators(current));
            return false;
        }
        base = *bytes;
    }
    return platform::MakeFolder(platform::UserDataFolder(), error) &&
           platform::WriteFileAtomically(path(), Format(base, entries), error);
}
