/*
 * Folds UTF-16 text one unit at a time, so a query and the code it searches compare the same way.
 * FoldChar holds the one rule. FoldText keeps every position, and AppendFoldedUtf8 handles ASCII
 * inline and writes the result as UTF-8. QueryWords folds before it splits, so a full-width space
 * also separates words.
 */
#include "find/FindText.h"

#include <QChar>

namespace find {

char16_t FoldChar(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    // Full-width forms of the ASCII signs, digits and letters.
    if (c >= 0xFF01 && c <= 0xFF5E)
        return FoldChar(char16_t(c - 0xFEE0));
    if (c == 0x3000)
        return u' ';
    // Surrogates and CJK have no case: leave them untouched without asking.
    if (c >= 0x2E80 && c <= 0xFE4F)
        return c;
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    // Other units go to Qt's per-unit case folding, which returns a single UTF-16 unit.
    return QChar::toCaseFolded(c);
}

QString FoldText(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = FoldChar(in[i]);
    return folded;
}

void AppendFoldedUtf8(QStringView text, QByteArray &out, bool unifyLineEnds) {
    const qsizetype start = out.size();
    // Each UTF-16 unit needs at most three bytes, and a surrogate pair needs four bytes for two
    // units. The buffer is therefore cut back to what was written at the end.
    out.resize(start + text.size() * 3);
    char *p = out.data() + start;
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = in[i];
        if (c < 0x80) {
            // In CR LF the CR is dropped and the LF is kept. A CR with no LF after it becomes LF.
            if (c == u'\r' && unifyLineEnds) {
                if (i + 1 < n && in[i + 1] == u'\n')
                    continue;
                c = u'\n';
            }
            *p++ = char(c >= u'A' && c <= u'Z' ? c + 0x20 : c);
            continue;
        }
        // A high surrogate with no low one after it falls through and is written as a lone
        // surrogate. A full pair is encoded without folding.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // A pair of surrogates: one character beyond the BMP, four bytes.
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
            ++i;
            continue;
        }
        c = FoldChar(c);
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            // A lone surrogate is kept as its three bytes: it still matches
            // itself and nothing else.
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    out.resize(p - out.constData());
}

QByteArray FoldedUtf8(QStringView text) {
    QByteArray out;
    AppendFoldedUtf8(text, out);
    return out;
}

QList<QByteArray> QueryWords(QStringView query) {
    const QByteArray folded = FoldedUtf8(query);
    QList<QByteArray> words;
    qsizetype start = -1;
    // The loop runs to one past the end so that the last word is closed like the others.
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool blank = i == folded.size() || folded[i] == ' ' || folded[i] == '\t' ||
                           folded[i] == '\n' || folded[i] == '\r' || folded[i] == '\f' ||
                           folded[i] == '\v';
        if (blank) {
            if (start >= 0)
                words.append(folded.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return words;
}

} // namespace find
