/*
 * Escapes the five HTML-special characters by copying each run of plain characters in one slice
 * and appending a character reference in place of each special one.
 */
#include "HtmlEscape.h"

namespace slipmenu {

void AppendHtmlEscaped(QString &out, QStringView text) {
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        QStringView reference;
        switch (c) {
        case u'&':
            reference = u"&amp;";
            break;
        case u'<':
            reference = u"&lt;";
            break;
        case u'>':
            reference = u"&gt;";
            break;
        case u'"':
            reference = u"&quot;";
            break;
        case u'\'':
            reference = u"&#39;";
            break;
        default:
            // A plain character is not copied here; it stays in the pending run that starts at
            // plainFrom.
            continue;
        }
        out += text.mid(plainFrom, i - plainFrom);
        out += reference;
        plainFrom = i + 1;
    }
    out += text.mid(plainFrom);
}

QString HtmlEscaped(QStringView text) {
    QString out;
    // The escaped text is never shorter than the input.
    out.reserve(text.size());
    AppendHtmlEscaped(out, text);
    return out;
}

} // namespace slipmenu
