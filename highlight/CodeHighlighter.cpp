#include "highlight/CodeHighlighter.h"

#include <QStringView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>
#include <cmath>
#include <vector>

namespace {

using Role = CodeHighlighter::Role;

// Where a line leaves the scanner, packed into the block state.
enum Mode {
    Text,        // between tags
    Tag,         // inside a tag, after its name
    Value,       // inside a quoted attribute value
    HtmlComment, // inside <!-- … -->
    Css,         // inside <style> … </style>
    CssComment,  // inside /* … */ of a style sheet
    Js,          // inside <script> … </script>
    JsComment,   // inside /* … */ of a script
    JsTemplate,  // inside a `…` string of a script
};
enum Language { Plain, CssLanguage, JsLanguage };
enum Element { NoElement, StyleElement, ScriptElement };
enum CssContext { Selector, Property, CssValue };

struct State {
    int mode = Text;
    bool singleQuote = false; // the quote that ends the attribute value
    int language = Plain;     // of the attribute value
    int element = NoElement;  // what the tag being read opens
    int cssContext = Selector;
    int cssDepth = 0; // open braces of the style sheet, at most 7

    int Pack() const {
        return mode | int(singleQuote) << 4 | language << 5 | element << 7 | cssContext << 9 |
               cssDepth << 11;
    }
    static State Unpack(int packed) {
        State s;
        if (packed < 0)
            return s;
        s.mode = packed & 0xF;
        s.singleQuote = (packed >> 4) & 1;
        s.language = (packed >> 5) & 3;
        s.element = (packed >> 7) & 3;
        s.cssContext = (packed >> 9) & 3;
        s.cssDepth = (packed >> 11) & 7;
        return s;
    }
};

struct Span {
    int start;
    int length;
    Role role;
};

bool IsSpace(QChar c) {
    return c.isSpace();
}

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

bool IsIdentifierStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'$';
}

bool IsIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool IsJsKeyword(QStringView word) {
    static const QLatin1String keywords[] = {
        QLatin1String("async"),    QLatin1String("await"),      QLatin1String("break"),
        QLatin1String("case"),     QLatin1String("catch"),      QLatin1String("class"),
        QLatin1String("const"),    QLatin1String("continue"),   QLatin1String("debugger"),
        QLatin1String("default"),  QLatin1String("delete"),     QLatin1String("do"),
        QLatin1String("else"),     QLatin1String("export"),     QLatin1String("extends"),
        QLatin1String("false"),    QLatin1String("finally"),    QLatin1String("for"),
        QLatin1String("function"), QLatin1String("if"),         QLatin1String("import"),
        QLatin1String("in"),       QLatin1String("instanceof"), QLatin1String("let"),
        QLatin1String("new"),      QLatin1String("null"),       QLatin1String("return"),
        QLatin1String("super"),    QLatin1String("switch"),     QLatin1String("this"),
        QLatin1String("throw"),    QLatin1String("true"),       QLatin1String("try"),
        QLatin1String("typeof"),   QLatin1String("undefined"),  QLatin1String("var"),
        QLatin1String("void"),     QLatin1String("while"),      QLatin1String("with"),
        QLatin1String("yield")};
    if (word.size() < 2 || word.size() > 10 || !word.front().isLower())
        return false;
    for (const QLatin1String &k : keywords) {
        if (k.size() == word.size() && word == k)
            return true;
    }
    return false;
}

// Reads one line from the state the previous line left, and records the
// coloured ranges.
class LineScanner {
public:
    LineScanner(const QString &text, State state) : m_text(text), m_s(state) {}

    State Run() {
        int pos = 0;
        const int end = int(m_text.size());
        while (pos < end) {
            switch (m_s.mode) {
            case Text:
                pos = ScanText(pos);
                break;
            case Tag:
                pos = ScanTag(pos);
                break;
            case Value:
                pos = ScanValue(pos);
                break;
            case HtmlComment:
                pos = ScanHtmlComment(pos);
                break;
            case Css:
            case CssComment:
                pos = ScanStyleElement(pos);
                break;
            default:
                pos = ScanScriptElement(pos);
                break;
            }
        }
        return m_s;
    }

    const std::vector<Span> &Spans() const { return m_spans; }

private:
    void Mark(int start, int length, Role role) {
        if (length > 0)
            m_spans.push_back({start, length, role});
    }
    bool At(int pos, QLatin1String what) const {
        return QStringView(m_text).mid(pos).startsWith(what, Qt::CaseInsensitive);
    }
    int Find(QLatin1String what, int from, int to) const {
        const int i = int(QStringView(m_text).left(to).indexOf(what, from, Qt::CaseInsensitive));
        return i;
    }

    int ScanText(int pos) {
        const int end = int(m_text.size());
        while (pos < end) {
            const int lt = int(m_text.indexOf(u'<', pos));
            if (lt < 0)
                return end;
            if (At(lt, QLatin1String("<!--"))) {
                Mark(lt, 4, Role::Comment);
                m_s.mode = HtmlComment;
                return lt + 4;
            }
            int p = lt + 1;
            const bool closing = p < end && m_text[p] == u'/';
            if (closing)
                ++p;
            if (p < end && (m_text[p].isLetter() || (!closing && m_text[p] == u'!'))) {
                int nameEnd = p + 1;
                while (nameEnd < end && IsNameChar(m_text[nameEnd]))
                    ++nameEnd;
                Mark(lt, nameEnd - lt, Role::Tag);
                const QStringView name = QStringView(m_text).mid(p, nameEnd - p);
                m_s.element = NoElement;
                if (!closing && name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
                    m_s.element = StyleElement;
                else if (!closing &&
                         name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0)
                    m_s.element = ScriptElement;
                m_s.mode = Tag;
                return nameEnd;
            }
            pos = lt + 1; // a lone "<" is text
        }
        return end;
    }

    int ScanTag(int pos) {
        const int end = int(m_text.size());
        while (pos < end) {
            const QChar c = m_text[pos];
            if (IsSpace(c)) {
                ++pos;
            } else if (c == u'>' || (c == u'/' && pos + 1 < end && m_text[pos + 1] == u'>')) {
                const int length = c == u'>' ? 1 : 2;
                Mark(pos, length, Role::Tag);
                m_s.mode = m_s.element == StyleElement    ? Css
                           : m_s.element == ScriptElement ? Js
                                                          : Text;
                m_s.cssContext = Selector;
                m_s.cssDepth = 0;
                m_s.element = NoElement;
                return pos + length;
            } else if (c == u'=') {
                ++pos;
                while (pos < end && IsSpace(m_text[pos]))
                    ++pos;
                if (pos >= end)
                    return end;
                if (m_text[pos] == u'"' || m_text[pos] == u'\'') {
                    m_s.singleQuote = m_text[pos] == u'\'';
                    Mark(pos, 1, Role::AttributeValue);
                    m_s.mode = Value;
                    return pos + 1;
                }
                const int start = pos;
                while (pos < end && !IsSpace(m_text[pos]) && m_text[pos] != u'>')
                    ++pos;
                Mark(start, pos - start, Role::AttributeValue);
            } else {
                const int start = pos;
                while (pos < end && !IsSpace(m_text[pos]) && m_text[pos] != u'=' &&
                       m_text[pos] != u'>' &&
                       !(m_text[pos] == u'/' && pos + 1 < end && m_text[pos + 1] == u'>'))
                    ++pos;
                if (pos == start) { // a stray "/"
                    ++pos;
                    continue;
                }
                Mark(start, pos - start, Role::AttributeName);
                const QStringView name = QStringView(m_text).mid(start, pos - start);
                m_s.language = Plain;
                if (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
                    m_s.language = CssLanguage;
                else if (name.size() > 2 &&
                         name.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
                    m_s.language = JsLanguage;
            }
        }
        return end;
    }

    int ScanValue(int pos) {
        const int end = int(m_text.size());
        const QChar quote = m_s.singleQuote ? u'\'' : u'"';
        const int close = int(m_text.indexOf(quote, pos));
        const int valueEnd = close < 0 ? end : close;
        if (m_s.language == CssLanguage) {
            State css;
            css.cssContext = Property;
            css.cssDepth = 1;
            ScanCss(pos, valueEnd, css);
        } else if (m_s.language == JsLanguage) {
            State js;
            ScanJs(pos, valueEnd, js);
        } else {
            Mark(pos, valueEnd - pos, Role::AttributeValue);
        }
        if (close < 0)
            return end;
        Mark(close, 1, Role::AttributeValue);
        m_s.mode = Tag;
        m_s.language = Plain;
        return close + 1;
    }

    int ScanHtmlComment(int pos) {
        const int close = Find(QLatin1String("-->"), pos, int(m_text.size()));
        const int stop = close < 0 ? int(m_text.size()) : close + 3;
        Mark(pos, stop - pos, Role::Comment);
        if (close >= 0)
            m_s.mode = Text;
        return stop;
    }

    // The style sheet up to "</style", which ends it wherever it stands.
    int ScanStyleElement(int pos) {
        const int close = Find(QLatin1String("</style"), pos, int(m_text.size()));
        const int stop = close < 0 ? int(m_text.size()) : close;
        ScanCss(pos, stop, m_s);
        if (close >= 0)
            m_s.mode = Text;
        return stop;
    }

    int ScanScriptElement(int pos) {
        const int close = Find(QLatin1String("</script"), pos, int(m_text.size()));
        const int stop = close < 0 ? int(m_text.size()) : close;
        ScanJs(pos, stop, m_s);
        if (close >= 0)
            m_s.mode = Text;
        return stop;
    }

    // Whether a rule's selector starts here rather than a declaration: the
    // first of ";", "{" and "}" after it is a "{".
    bool SelectorAhead(int pos, int to) const {
        for (; pos < to; ++pos) {
            const QChar c = m_text[pos];
            if (c == u'{')
                return true;
            if (c == u';' || c == u'}')
                return false;
        }
        return false;
    }

    void ScanCss(int pos, int to, State &s) {
        if (s.mode == CssComment) {
            const int close = Find(QLatin1String("*/"), pos, to);
            const int stop = close < 0 ? to : close + 2;
            Mark(pos, stop - pos, Role::Comment);
            if (close < 0)
                return;
            s.mode = Css;
            pos = stop;
        }
        while (pos < to) {
            const QChar c = m_text[pos];
            if (IsSpace(c)) {
                ++pos;
            } else if (c == u'/' && pos + 1 < to && m_text[pos + 1] == u'*') {
                const int close = Find(QLatin1String("*/"), pos + 2, to);
                const int stop = close < 0 ? to : close + 2;
                Mark(pos, stop - pos, Role::Comment);
                if (close < 0 && s.mode == Css)
                    s.mode = CssComment;
                pos = stop;
            } else if (c == u'"' || c == u'\'') {
                pos = ScanString(pos, to);
            } else if (c == u'{') {
                s.cssDepth = qMin(s.cssDepth + 1, 7);
                s.cssContext = Property;
                ++pos;
            } else if (c == u'}') {
                s.cssDepth = qMax(s.cssDepth - 1, 0);
                s.cssContext = s.cssDepth == 0 ? Selector : Property;
                ++pos;
            } else if (c == u';') {
                if (s.cssContext == CssValue)
                    s.cssContext = Property;
                ++pos;
            } else if (s.cssContext == Selector ||
                       (s.cssContext == Property && SelectorAhead(pos, to))) {
                s.cssContext = Selector;
                const int start = pos;
                while (pos < to && !IsSpace(m_text[pos]) && m_text[pos] != u'{' &&
                       m_text[pos] != u',' &&
                       !(m_text[pos] == u'/' && pos + 1 < to && m_text[pos + 1] == u'*'))
                    ++pos;
                Mark(start, pos - start, Role::CssSelector);
                if (pos == start)
                    ++pos; // a comma
            } else if (s.cssContext == Property) {
                const int start = pos;
                while (pos < to && (IsIdentifierChar(m_text[pos]) || m_text[pos] == u'-'))
                    ++pos;
                Mark(start, pos - start, Role::CssProperty);
                if (pos == start) {
                    if (c == u':')
                        s.cssContext = CssValue;
                    ++pos;
                }
            } else { // a value
                if (c.isDigit() ||
                    ((c == u'.' || c == u'-') && pos + 1 < to && m_text[pos + 1].isDigit())) {
                    const int start = pos;
                    ++pos;
                    while (pos < to && (m_text[pos].isLetterOrNumber() || m_text[pos] == u'.' ||
                                        m_text[pos] == u'%'))
                        ++pos;
                    Mark(start, pos - start, Role::Number);
                } else if (c == u'#' || IsIdentifierChar(c) || c == u'-' || c == u'!') {
                    const int start = pos;
                    ++pos;
                    while (pos < to && (IsIdentifierChar(m_text[pos]) || m_text[pos] == u'-'))
                        ++pos;
                    Mark(start, pos - start, Role::CssValue);
                } else {
                    ++pos;
                }
            }
        }
    }

    // A quoted string from the quote at `pos`; it ends at its closing quote
    // or with the range.
    int ScanString(int pos, int to) {
        const QChar quote = m_text[pos];
        int p = pos + 1;
        while (p < to && m_text[p] != quote) {
            if (m_text[p] == u'\\')
                ++p;
            ++p;
        }
        const int stop = qMin(p + 1, to);
        Mark(pos, stop - pos, Role::String);
        return stop;
    }

    // A template string from `pos` (after its opening backquote when the
    // line starts inside one); returns where it stops, and whether it closed.
    int ScanTemplate(int pos, int to, bool &closed) {
        int p = pos;
        while (p < to && m_text[p] != u'`') {
            if (m_text[p] == u'\\')
                ++p;
            ++p;
        }
        closed = p < to;
        return qMin(p + 1, to);
    }

    void ScanJs(int pos, int to, State &s) {
        if (s.mode == JsComment) {
            const int close = Find(QLatin1String("*/"), pos, to);
            const int stop = close < 0 ? to : close + 2;
            Mark(pos, stop - pos, Role::Comment);
            if (close < 0)
                return;
            s.mode = Js;
            pos = stop;
        } else if (s.mode == JsTemplate) {
            bool closed = false;
            const int stop = ScanTemplate(pos, to, closed);
            Mark(pos, stop - pos, Role::String);
            if (!closed)
                return;
            s.mode = Js;
            pos = stop;
        }
        while (pos < to) {
            const QChar c = m_text[pos];
            if (IsSpace(c)) {
                ++pos;
            } else if (c == u'/' && pos + 1 < to && m_text[pos + 1] == u'/') {
                Mark(pos, to - pos, Role::Comment);
                return;
            } else if (c == u'/' && pos + 1 < to && m_text[pos + 1] == u'*') {
                const int close = Find(QLatin1String("*/"), pos + 2, to);
                const int stop = close < 0 ? to : close + 2;
                Mark(pos, stop - pos, Role::Comment);
                if (close < 0 && s.mode == Js)
                    s.mode = JsComment;
                pos = stop;
            } else if (c == u'"' || c == u'\'') {
                pos = ScanString(pos, to);
            } else if (c == u'`') {
                bool closed = false;
                const int stop = ScanTemplate(pos + 1, to, closed);
                Mark(pos, stop - pos, Role::String);
                if (!closed && s.mode == Js)
                    s.mode = JsTemplate;
                pos = stop;
            } else if (c.isDigit() || (c == u'.' && pos + 1 < to && m_text[pos + 1].isDigit())) {
                const int start = pos;
                ++pos;
                while (pos < to) {
                    const QChar d = m_text[pos];
                    if ((d == u'+' || d == u'-') &&
                        (m_text[pos - 1] == u'e' || m_text[pos - 1] == u'E') &&
                        !QStringView(m_text).mid(start, 2).startsWith(QLatin1String("0x"),
                                                                      Qt::CaseInsensitive))
                        ++pos;
                    else if (d.isLetterOrNumber() || d == u'.' || d == u'_')
                        ++pos;
                    else
                        break;
                }
                Mark(start, pos - start, Role::Number);
            } else if (IsIdentifierStart(c)) {
                const int start = pos;
                while (pos < to && IsIdentifierChar(m_text[pos]))
                    ++pos;
                // A property name after a dot is no keyword: "x.default".
                const bool member = start > 0 && m_text[start - 1] == u'.';
                if (!member && IsJsKeyword(QStringView(m_text).mid(start, pos - start)))
                    Mark(start, pos - start, Role::Keyword);
            } else {
                ++pos;
            }
        }
    }

    const QString &m_text;
    State m_s;
    std::vector<Span> m_spans;
};

bool OnlySpaces(const QString &text, int from, int to) {
    for (int i = from; i < to; ++i) {
        if (!text[i].isSpace())
            return false;
    }
    return true;
}

// Whether the text between two coloured ranges may take the colour of the
// one before it: spaces, which carry no ink, and the thin marks that join
// or end a word (name=, property:, value;, a list's commas, brackets), whose
// colour hardly shows. Operators and other text keep the widget's colour.
bool Joins(const QString &text, int from, int to) {
    for (int i = from; i < to; ++i) {
        const QChar c = text[i];
        if (!c.isSpace() && c != u'=' && c != u':' && c != u';' && c != u',' && c != u'(' &&
            c != u')' && c != u'{' && c != u'}' && c != u'[' && c != u']')
            return false;
    }
    return true;
}

// Joins, except after a tag's closing '>': what follows is the page's own
// text, where a comma or a bracket is the reader's and keeps the widget's
// colour; only spaces there take the tag's.
bool JoinsAfter(const QString &text, const Span &last, int to) {
    const int from = last.start + last.length;
    if (last.role == Role::Tag && from > 0 && text[from - 1] == u'>')
        return OnlySpaces(text, from, to);
    return Joins(text, from, to);
}

// The coloured ranges of a line as few as what is drawn allows: every change
// of format splits the line into one more piece to shape and draw. Spaces
// before the first range take its colour; what lies between two ranges, and
// after the last one, takes the colour of the range before it where
// JoinsAfter allows; ranges of one colour that then touch become one.
std::vector<Span> InkRuns(const QString &text, const std::vector<Span> &spans) {
    std::vector<Span> runs;
    runs.reserve(spans.size());
    for (Span span : spans) {
        if (runs.empty()) {
            if (OnlySpaces(text, 0, span.start)) {
                span.length += span.start;
                span.start = 0;
            }
            runs.push_back(span);
            continue;
        }
        Span &last = runs.back();
        const int gap = last.start + last.length;
        if (gap <= span.start && JoinsAfter(text, last, span.start)) {
            if (last.role == span.role) {
                last.length = span.start + span.length - last.start;
                continue;
            }
            last.length = span.start - last.start;
        }
        runs.push_back(span);
    }
    if (!runs.empty()) {
        Span &last = runs.back();
        const int end = int(text.size());
        if (JoinsAfter(text, last, end))
            last.length = end - last.start;
    }
    return runs;
}

// Relative luminance as the contrast rules of WCAG define it.
double Luminance(const QColor &c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

CodeHighlighter::CodeHighlighter(QObject *parent) : QSyntaxHighlighter(parent) {
    ApplyColours();
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &CodeHighlighter::ContinuePass);
}

CodeHighlighter::~CodeHighlighter() {
    // Leaving the document clears its colours, which the document reports as
    // a change: the handler of this class must be gone by then.
    Attach(nullptr);
}

void CodeHighlighter::Attach(QTextDocument *document) {
    if (QTextDocument *old = this->document())
        disconnect(old, &QTextDocument::contentsChange, this, nullptr);
    m_idle.stop();
    setDocument(document);
    if (!document)
        return;
    // QSyntaxHighlighter would colour every line of a change at once, all
    // the lines of a new text included; the changes are coloured here
    // instead, a screen of lines at once and the rest while idle.
    disconnect(document, &QTextDocument::contentsChange, this, nullptr);
    connect(document, &QTextDocument::contentsChange, this, &CodeHighlighter::Colour);
    // Colours the document now rather than at the next turn of the event
    // loop, where QSyntaxHighlighter would; an edit made before that turn
    // would otherwise be left to its full pass. The pass done here is the
    // one QSyntaxHighlighter had scheduled: it runs only once.
    ColourAll();
}

bool CodeHighlighter::IsDarkBackground(const QColor &background) {
    // Where black text and white text read equally well.
    return Luminance(background) < 0.179;
}

QColor CodeHighlighter::RoleColour(Role role, bool forDarkBackground) {
    // Deep colours for the pane's lavender and other light backgrounds,
    // pale ones for dark backgrounds; each keeps a contrast of at least 4.5
    // to 1 against its backgrounds.
    static const QRgb onLight[RoleCount] = {
        0x1F3F9F, // tags
        0x7A2E8E, // attribute names
        0x1C6B2A, // attribute values
        0x575C66, // comments
        0x8A4500, // CSS selectors
        0x0A5F78, // CSS properties
        0x2F5F1F, // CSS values
        0x1010B8, // JavaScript keywords
        0x1C6B2A, // strings
        0xA0006A, // numbers
    };
    static const QRgb onDark[RoleCount] = {
        0x8FB8FF, 0xE3A8FF, 0x9BE29B, 0xA8B0BC, 0xFFC27F,
        0x7FDDF0, 0xC3E88D, 0x9AB4FF, 0x9BE29B, 0xFF9ED2,
    };
    return QColor::fromRgb((forDarkBackground ? onDark : onLight)[int(role)]);
}

void CodeHighlighter::SetBackground(const QColor &background) {
    const bool dark = IsDarkBackground(background);
    if (dark == m_forDarkBackground)
        return;
    m_forDarkBackground = dark;
    ApplyColours();
    if (document())
        ColourAll();
}

void CodeHighlighter::ApplyColours() {
    for (int r = 0; r < RoleCount; ++r) {
        m_formats[r].setForeground(RoleColour(Role(r), m_forDarkBackground));
        m_formats[r].setProperty(RoleProperty, r);
    }
}

void CodeHighlighter::ColourAll() {
    m_linesLeft = m_screenLines;
    m_budget = INT_MAX;
    m_colouring = true;
    rehighlight();
    m_colouring = false;
}

void CodeHighlighter::Colour(int from, int charsRemoved, int charsAdded) {
    QTextDocument *doc = document();
    if (m_colouring || !doc)
        return;
    QTextBlock block = doc->findBlock(from);
    if (!block.isValid())
        return;
    const QTextBlock last = doc->findBlock(from + charsAdded + (charsRemoved > 0 ? 1 : 0));
    const int lastNumber = last.isValid() ? last.blockNumber() : doc->blockCount() - 1;
    // A change of the text colours the lines from the change on that a
    // screen shows at once; the rest follows while the program is idle.
    m_linesLeft = m_screenLines;
    m_budget = INT_MAX;
    m_colouring = true;
    while (block.isValid() && block.blockNumber() <= lastNumber) {
        if (m_linesLeft <= 0) {
            // Of the changed lines not reached, all but the last are new
            // and so wait already; the last one keeps its old state and its
            // old colours, which no longer fit its text.
            MarkPending(block.blockNumber());
            if (last.isValid() && last.blockNumber() > block.blockNumber() &&
                last.userState() != Pending) {
                QTextBlock changed = last;
                changed.setUserState(Pending);
                changed.layout()->clearFormats();
                doc->markContentsDirty(changed.position(), changed.length());
            }
            break;
        }
        const int number = block.blockNumber();
        rehighlightBlock(block); // and the lines after it whose state it changes
        block = doc->findBlockByNumber(qMax(m_lastColoured, number) + 1);
    }
    m_colouring = false;
}

void CodeHighlighter::MarkPending(int number) {
    if (!m_idle.isActive() || number < m_firstPending)
        m_firstPending = number;
    if (!m_idle.isActive())
        m_idle.start();
}

void CodeHighlighter::ContinuePass() {
    QTextDocument *doc = document();
    if (!doc)
        return;
    QTextBlock block = doc->findBlockByNumber(m_firstPending);
    while (block.isValid() && block.userState() != Pending)
        block = block.next();
    if (!block.isValid())
        return;
    m_linesLeft = INT_MAX;
    m_budget = SliceBudget;
    m_colouring = true;
    rehighlightBlock(block);
    m_colouring = false;
}

void CodeHighlighter::highlightBlock(const QString &text) {
    const int previous = previousBlockState();
    const int number = currentBlock().blockNumber();
    m_lastColoured = number;
    if ((number > 0 && previous == Pending) || m_linesLeft <= 0 || m_budget <= 0) {
        // Not reached yet: plain until the idle pass comes to it.
        setCurrentBlockState(Pending);
        MarkPending(number);
        return;
    }
    --m_linesLeft;
    m_budget -= int(text.size()) + 1;
    if (text.size() > LongLine) {
        // Left plain; what was open before it is taken to go on after it.
        setCurrentBlockState(State::Unpack(previous).Pack());
        return;
    }
    LineScanner scanner(text, State::Unpack(previous));
    setCurrentBlockState(scanner.Run().Pack());
    // A coloured line is shaped in pieces, one per range; the pieces are
    // kept from the layout to the drawing instead of shaped twice.
    currentBlock().layout()->setCacheEnabled(true);
    for (const Span &span : InkRuns(text, scanner.Spans()))
        setFormat(span.start, span.length, m_formats[int(span.role)]);
}
