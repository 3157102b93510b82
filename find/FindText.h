#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// How a query meets the text it looks in. Both sides are folded the same
// way before they are compared, so that
// - Latin letters match without regard to case,
// - full-width Latin letters, digits and signs match their half-width forms
//   (and the ideographic space is a blank),
// - everything else, Chinese included, matches itself as a substring.
// Nothing of a query has a special meaning: no wildcards, no patterns.
namespace find {

// One UTF-16 unit folded; never changes the length of a text.
char16_t FoldChar(char16_t c);

// `text` folded unit by unit: the same length as `text`, so a position in
// the folded text is the same position in `text`.
QString FoldText(QStringView text);

// `text` folded and written as UTF-8, appended to `out`. UTF-8 keeps the
// mostly-ASCII code compact, and a substring of folded UTF-8 is a substring
// of the folded text.
// With `unifyLineEnds`, CR LF and a lone CR are written as LF, as a code
// file's text reads once loaded.
void AppendFoldedUtf8(QStringView text, QByteArray &out, bool unifyLineEnds = false);
QByteArray FoldedUtf8(QStringView text);

// The words of a query: folded, split on blanks, empty words dropped.
QList<QByteArray> QueryWords(QStringView query);

} // namespace find
