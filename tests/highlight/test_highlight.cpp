// The code highlighter's rules: snippets of effect code and the role of each
// character, as the highlighter formats a real text document; the colour
// sets' contrast on light and dark backgrounds.
#include "highlight/CodeHighlighter.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

using Role = CodeHighlighter::Role;

// One letter per role; "." is text left in the widget's own colour, and a
// space, which has no ink whatever its colour.
const char kLetters[] = "tavcspukqn";

// The roles of every character of `text`, line by line as `text` has them.
QString Roles(const QString &text) {
    QTextDocument document;
    document.setPlainText(text);
    CodeHighlighter highlighter;
    highlighter.setDocument(&document);
    highlighter.rehighlight();
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString lineText = block.text();
        QString line(block.length() - 1, QLatin1Char('.'));
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            const QVariant role = range.format.property(CodeHighlighter::RoleProperty);
            for (int i = range.start; i < range.start + range.length && i < line.size(); ++i) {
                if (!lineText[i].isSpace())
                    line[i] =
                        role.isValid() ? QLatin1Char(kLetters[role.toInt()]) : QLatin1Char('?');
            }
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

double Contrast(const QColor &a, const QColor &b) {
    const auto lum = [](const QColor &c) {
        const auto ch = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double la = lum(a);
    const double lb = lum(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Counts the lines the highlighter reads.
class CountingHighlighter : public CodeHighlighter {
public:
    int lines = 0;

protected:
    void highlightBlock(const QString &text) override {
        ++lines;
        CodeHighlighter::highlightBlock(text);
    }
};

// The roles of line `number` of `document`, one letter per character.
QString LineRoles(const QTextDocument &document, int number) {
    const QTextBlock block = document.findBlockByNumber(number);
    const QString text = block.text();
    QString line(block.length() - 1, QLatin1Char('.'));
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        for (int i = range.start; i < range.start + range.length && i < line.size(); ++i) {
            if (!text[i].isSpace())
                line[i] = QLatin1Char(
                    kLetters[range.format.property(CodeHighlighter::RoleProperty).toInt()]);
        }
    }
    return line;
}

} // namespace

class TestHighlight : public QObject {
    Q_OBJECT
private slots:
    void roles_data();
    void roles();
    void longLinesArePlainAndKeepTheState();
    void largeDocumentsAreFinishedWhileIdle();
    void aScreenOfLinesIsColouredAtOnce();
    void pasteLongerThanAScreenIsColouredToItsEnd();
    void eachLineIsReadOnce();
    void spacesJoinRangesOfOneColour();
    void marksBetweenWordsAreDrawnInTheWordsColour();
    void coloursReadWellOnTheirBackgrounds_data();
    void coloursReadWellOnTheirBackgrounds();
    void darkBackgroundSwitchesTheSet();
};

void TestHighlight::roles_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("roles");
    // t tag, a attribute name, v attribute value, c comment, s CSS selector,
    // p CSS property, u CSS value, k keyword, q string, n number.
    QTest::newRow("tag with an attribute") << "<p class=\"x\">hi</p>"
                                           << "tt.aaaaaavvvt..tttt";
    QTest::newRow("unquoted value, empty element") << "<br id=a />"
                                                   << "ttt.aaav.tt";
    QTest::newRow("comment across lines") << "<!-- a\nb -->x"
                                          << "cccc.c\nc.ccc.";
    QTest::newRow("style element") << "<style>\n"
                                      "a:hover, b { color: #fff; }\n"
                                      "/* c */ p {\n"
                                      "  margin: 0 2px;\n"
                                      "}\n"
                                      "</style>"
                                   << "ttttttt\n"
                                      "ssssssss.s.s.pppppp.uuuuu.u\n"
                                      "cc.c.cc.s.s\n"
                                      "..ppppppp.n.nnnn\n"
                                      ".\n"
                                      "tttttttt";
    QTest::newRow("rules inside @media") << "<style>@media print {\n"
                                            "p { margin: 0 }\n"
                                            "}</style>"
                                         << "tttttttssssss.sssss.s\n"
                                            "s.s.ppppppp.n.n\n"
                                            ".tttttttt";
    QTest::newRow("script element") << "<script>\n"
                                       "var s = 'a' + 12; // note\n"
                                       "/* long\n"
                                       " comment */ if (x.default) return `t\n"
                                       "${y}`;\n"
                                       "</script>"
                                    << "tttttttt\n"
                                       "kkk.....qqq...nnn.cc.cccc\n"
                                       "cc.cccc\n"
                                       ".ccccccc.cc.kk.............kkkkkk.qq\n"
                                       "qqqqqq\n"
                                       "ttttttttt";
    QTest::newRow("script ends inside a string") << "<script>var a = \"</script>"
                                                 << "ttttttttkkk.....qttttttttt";
    QTest::newRow("upper-case tags") << "<SCRIPT>if</SCRIPT>"
                                     << "ttttttttkkttttttttt";
    QTest::newRow("style and event attributes") << "<div style=\"color:red\" onclick=\"go(1)\">"
                                                << "tttt.aaaaaavppppppuuuv.aaaaaaaav...nnvt";
    QTest::newRow("quoted value across lines") << "<a href=\"x\ny\" title=t>z"
                                               << "tt.aaaaavv\nvv.aaaaaavt.";
    QTest::newRow("tag across lines") << "<img\n  src=a.gif>"
                                      << "tttt\n..aaaavvvvvt";
    QTest::newRow("text, entities and a lone <") << "a &lt; b < c"
                                                 << "............";
    QTest::newRow("numbers") << "<script>x = 0x1F + 1.5e-3 + .5;</script>"
                             << "tttttttt....nnnn...nnnnnn...nnnttttttttt";
    QTest::newRow("doctype") << "<!DOCTYPE html>"
                             << "ttttttttt.aaaat";
    // Commas, brackets and the like between two coloured words take the
    // colour of the word before them; operators keep the widget's colour.
    QTest::newRow("marks between coloured words") << "<script>a = [1, 2] + 'x' - 3;</script>"
                                                  << "tttttttt.....nn.n....qqq...nnttttttttt";
    // After a tag the page's own text begins: its marks keep the widget's
    // colour, and only spaces take the tag's.
    QTest::newRow("marks in page text") << "<b>x</b>, <i>y</i> (z)"
                                        << "ttt.tttt..ttt.tttt....";
}

void TestHighlight::roles() {
    QFETCH(QString, code);
    QFETCH(QString, roles);
    QCOMPARE(roles.size(), code.size()); // the table itself
    QCOMPARE(Roles(code), roles);
}

void TestHighlight::longLinesArePlainAndKeepTheState() {
    const QString line(CodeHighlighter::LongLine + 1, QLatin1Char('x'));
    const QString atLimit = QStringLiteral("<b>") + QString(CodeHighlighter::LongLine - 3, u'y');
    const QString roles =
        Roles(QStringLiteral("<!--\n") + line + QStringLiteral("\n-->x\n") + atLimit);
    const QStringList lines = roles.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], QString(line.size(), QLatin1Char('.')));
    QCOMPARE(lines[2], QStringLiteral("ccc."));         // still inside the comment
    QCOMPARE(lines[3].left(4), QStringLiteral("ttt.")); // a line at the limit is read
}

void TestHighlight::largeDocumentsAreFinishedWhileIdle() {
    // Far more than is coloured at once: a script whose comment is opened
    // before the first budget runs out and closed long after it.
    QString code = QStringLiteral("<script>\n/*\n");
    while (code.size() < 2 * CodeHighlighter::SliceBudget)
        code += QStringLiteral("comment line\n");
    code += QStringLiteral("*/ var x = 1;\n</script>\n<p>");
    QTextDocument document;
    // Laid out as the code pane lays it out; changes are reported from now on.
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(code);
    CodeHighlighter highlighter;
    highlighter.Attach(&document);
    const auto lineRoles = [&](int number) { return LineRoles(document, number); };
    const int last = document.blockCount() - 1;
    QCOMPARE(lineRoles(0), QStringLiteral("tttttttt"));
    QCOMPARE(lineRoles(2), QStringLiteral("ccccccc.cccc"));
    QVERIFY(highlighter.HasPendingLines());
    QCOMPARE(lineRoles(last), QStringLiteral("..."));               // not reached yet
    QCOMPARE(lineRoles(last - 2), QStringLiteral(".............")); // plain so far
    int turns = 0;
    while (highlighter.HasPendingLines()) {
        QCoreApplication::processEvents();
        ++turns;
    }
    QVERIFY(turns >= 2); // in slices, not all at once
    QCOMPARE(lineRoles(last - 3), QStringLiteral("ccccccc.cccc"));
    QCOMPARE(lineRoles(last - 2), QStringLiteral("cc.kkk.....nn"));
    QCOMPARE(lineRoles(last - 1), QStringLiteral("ttttttttt"));
    QCOMPARE(lineRoles(last), QStringLiteral("ttt"));

    // An edit near the top colours again from there, and the rest follows.
    QTextCursor cursor(document.findBlockByNumber(1));
    cursor.insertText(QStringLiteral("x = 2; "));
    QCOMPARE(lineRoles(1), QStringLiteral("....nn.cc"));
    while (highlighter.HasPendingLines())
        QCoreApplication::processEvents();
    QCOMPARE(lineRoles(last - 2), QStringLiteral("cc.kkk.....nn"));
    QCOMPARE(lineRoles(last), QStringLiteral("ttt"));
}

void TestHighlight::coloursReadWellOnTheirBackgrounds_data() {
    QTest::addColumn<QColor>("background");
    QTest::newRow("the pane's lavender") << QColor(0xE6, 0xE6, 0xFF);
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("pale yellow") << QColor(0xFF, 0xFF, 0xCC);
    QTest::newRow("light grey") << QColor(0xDD, 0xDD, 0xDD);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("navy") << QColor(0x00, 0x00, 0x80);
    QTest::newRow("dark slate") << QColor(0x2B, 0x2B, 0x3C);
}

void TestHighlight::coloursReadWellOnTheirBackgrounds() {
    QFETCH(QColor, background);
    const bool dark = CodeHighlighter::IsDarkBackground(background);
    for (int r = 0; r < CodeHighlighter::RoleCount; ++r) {
        const QColor c = CodeHighlighter::RoleColour(Role(r), dark);
        const double ratio = Contrast(c, background);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("role %1 (%2) on %3: %4")
                                              .arg(r)
                                              .arg(c.name(), background.name())
                                              .arg(ratio)));
    }
}

void TestHighlight::darkBackgroundSwitchesTheSet() {
    QVERIFY(!CodeHighlighter::IsDarkBackground(QColor(0xE6, 0xE6, 0xFF)));
    QVERIFY(CodeHighlighter::IsDarkBackground(QColor(0x20, 0x20, 0x40)));
    QTextDocument document;
    document.setPlainText(QStringLiteral("<p>"));
    CodeHighlighter highlighter;
    highlighter.setDocument(&document);
    highlighter.rehighlight();
    const auto tagColour = [&] {
        return document.begin().layout()->formats().value(0).format.foreground().color();
    };
    QCOMPARE(tagColour(), CodeHighlighter::RoleColour(Role::Tag, false));
    highlighter.SetBackground(QColor(0x20, 0x20, 0x40));
    QCOMPARE(tagColour(), CodeHighlighter::RoleColour(Role::Tag, true));
    highlighter.SetBackground(QColor(0xFF, 0xFF, 0xCC));
    QCOMPARE(tagColour(), CodeHighlighter::RoleColour(Role::Tag, false));
}

void TestHighlight::aScreenOfLinesIsColouredAtOnce() {
    QString code;
    for (int i = 0; i < 100; ++i)
        code += QStringLiteral("<b>x</b>\n");
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    CodeHighlighter highlighter;
    highlighter.SetScreenLines(10);
    highlighter.Attach(&document);
    document.setPlainText(code); // as a newly chosen effect is shown
    for (int line = 0; line < 10; ++line)
        QCOMPARE(LineRoles(document, line), QStringLiteral("ttt.tttt"));
    QCOMPARE(LineRoles(document, 10), QStringLiteral("........"));
    QVERIFY(highlighter.HasPendingLines());
    while (highlighter.HasPendingLines())
        QCoreApplication::processEvents();
    QCOMPARE(LineRoles(document, 10), QStringLiteral("ttt.tttt"));
    QCOMPARE(LineRoles(document, 99), QStringLiteral("ttt.tttt"));

    // An edit far down colours a screen from there on at once.
    QTextCursor cursor(document.findBlockByNumber(80));
    cursor.insertText(QStringLiteral("<!--"));
    QCOMPARE(LineRoles(document, 89), QStringLiteral("cccccccc"));
    QCOMPARE(LineRoles(document, 90), QStringLiteral("........")); // for the idle pass
    while (highlighter.HasPendingLines())
        QCoreApplication::processEvents();
    QCOMPARE(LineRoles(document, 99), QStringLiteral("cccccccc"));
}

void TestHighlight::pasteLongerThanAScreenIsColouredToItsEnd() {
    // Lines pasted into the middle of coloured code: the line the paste
    // ends in keeps none of the colours of its old text, and is coloured
    // with the rest once the program is idle.
    QString code;
    for (int i = 0; i < 100; ++i)
        code += QStringLiteral("<b>x</b>\n");
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    CodeHighlighter highlighter;
    highlighter.SetScreenLines(10);
    highlighter.Attach(&document);
    document.setPlainText(code);
    while (highlighter.HasPendingLines())
        QCoreApplication::processEvents();
    QString paste = QStringLiteral("<!--\n");
    for (int i = 0; i < 29; ++i)
        paste += QStringLiteral("x\n");
    paste += QStringLiteral("-->");
    QTextCursor cursor(document.findBlockByNumber(20));
    cursor.insertText(paste);
    QCOMPARE(document.findBlockByNumber(50).text(), QStringLiteral("--><b>x</b>"));
    QCOMPARE(LineRoles(document, 20), QStringLiteral("cccc"));
    QCOMPARE(LineRoles(document, 29), QStringLiteral("c"));
    QCOMPARE(LineRoles(document, 30), QStringLiteral("."));
    QCOMPARE(LineRoles(document, 50), QStringLiteral("..........."));
    QVERIFY(highlighter.HasPendingLines());
    while (highlighter.HasPendingLines())
        QCoreApplication::processEvents();
    QCOMPARE(LineRoles(document, 30), QStringLiteral("c"));
    QCOMPARE(LineRoles(document, 49), QStringLiteral("c"));
    QCOMPARE(LineRoles(document, 50), QStringLiteral("cccttt.tttt"));
    QCOMPARE(LineRoles(document, 51), QStringLiteral("ttt.tttt"));
    QCOMPARE(LineRoles(document, 99 + 30), QStringLiteral("ttt.tttt"));
}

void TestHighlight::eachLineIsReadOnce() {
    // Taking on a document, and then a new text in it, reads every line
    // once: no second pass follows at the next turn of the event loop.
    QString code;
    for (int i = 0; i < 20; ++i)
        code += QStringLiteral("<p style=\"color: red\">x</p>\n");
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(code);
    CountingHighlighter highlighter;
    highlighter.Attach(&document);
    QCOMPARE(highlighter.lines, document.blockCount());
    QCOMPARE(LineRoles(document, 0).left(8), QStringLiteral("tt.aaaaa"));
    QTest::qWait(20);
    QCOMPARE(highlighter.lines, document.blockCount());

    // A new text empties the document first: its one empty line is read too.
    highlighter.lines = 0;
    document.setPlainText(code);
    QCOMPARE(highlighter.lines, document.blockCount() + 1);
    QTest::qWait(20);
    QCOMPARE(highlighter.lines, document.blockCount() + 1);
}

void TestHighlight::spacesJoinRangesOfOneColour() {
    // Each change of colour is one more piece of the line to shape and draw;
    // spaces have no ink, so they never make one.
    QTextDocument document;
    document.setPlainText(QStringLiteral("  <b>  <i> x"));
    CodeHighlighter highlighter;
    highlighter.setDocument(&document);
    highlighter.rehighlight();
    const QList<QTextLayout::FormatRange> ranges = document.begin().layout()->formats();
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges[0].start, 0);
    QCOMPARE(ranges[0].length, 10); // up to "<i>": "x" keeps the widget's own colour
    QCOMPARE(LineRoles(document, 0), QStringLiteral("..ttt..ttt.."));
}

void TestHighlight::marksBetweenWordsAreDrawnInTheWordsColour() {
    // Read from the drawn pane: the "=" of an attribute in the attribute
    // name's colour, the ";" after a number in the number's colour, the "+"
    // between two numbers in the pane's own text colour.
    QPlainTextEdit edit;
    QFont font = edit.font();
    font.setPixelSize(40);
    edit.setFont(font);
    edit.resize(700, 200);
    edit.setPlainText(QStringLiteral("<b x=1>\n<script>1 + 2;</script>"));
    CodeHighlighter highlighter;
    highlighter.Attach(edit.document());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QImage shot = edit.viewport()->grab().toImage();
    // The pixels of `colour` in the cell of the character at `position`.
    const auto pixels = [&](int position, const QColor &colour) {
        QTextCursor cursor(edit.document());
        cursor.setPosition(position);
        const QRect left = edit.cursorRect(cursor);
        cursor.setPosition(position + 1);
        const int right = edit.cursorRect(cursor).left();
        int n = 0;
        for (int y = left.top(); y <= left.bottom(); ++y) {
            for (int x = left.left() + 1; x < right; ++x)
                n += shot.pixelColor(x, y) == colour;
        }
        return n;
    };
    const QColor text = edit.palette().color(QPalette::Text);
    const QColor attribute = CodeHighlighter::RoleColour(Role::AttributeName, false);
    const QColor number = CodeHighlighter::RoleColour(Role::Number, false);
    QCOMPARE(edit.document()->characterAt(4), QLatin1Char('='));
    QVERIFY(pixels(4, attribute) > 0);
    QCOMPARE(pixels(4, text), 0);
    QCOMPARE(edit.document()->characterAt(18), QLatin1Char('+'));
    QVERIFY(pixels(18, text) > 0);
    QCOMPARE(pixels(18, number), 0);
    QCOMPARE(edit.document()->characterAt(21), QLatin1Char(';'));
    QVERIFY(pixels(21, number) > 0);
    QCOMPARE(pixels(21, text), 0);
}

QTEST_MAIN(TestHighlight)
#include "test_highlight.moc"
