// The modern page writer on its own: escaping, the one-pass placeholder
// fill, the menu's entries for every order of kinds, the whole page and its
// template, and menus of many rows.
#include "BuildMenuMarkup.h"
#include "FillPlaceholders.h"
#include "HtmlEscape.h"
#include "PageTemplate.h"
#include "WriteMenuPage.h"

#include "platform/Gb2312.h"
#include "support/MenuRows.h"

#include <QRegularExpression>
#include <QtTest>

using menuform::MenuItem;

// Registers the row list as a metatype so that QTest data columns and QFETCH can carry whole menus
// from the _data slots.
Q_DECLARE_METATYPE(QList<menuform::MenuItem>)

namespace {

// Reads each literal as UTF-8, so the Chinese texts in these tests reach QString unchanged.
QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// The pieces of the entries, written out as the page shows them.
QString plainText(const char *name) {
    // A top-level entry with no link and no sub-menus: a focusable span (tabindex 0) closed in its
    // own li. Every entry line ends in CRLF, like the page.
    return u8(R"(<li role="none"><span class="qsm-item" role="menuitem" tabindex="0">)") +
           u8(name) + u8("</span></li>\r\n");
}
// A top-level entry whose row has a target: an anchor with no tabindex, so it keeps the browser's
// own focus order.
QString plainLink(const char *url, const char *target, const char *name) {
    return u8(R"(<li role="none"><a class="qsm-item" role="menuitem" href=")") + u8(url) +
           u8(R"(" target=")") + u8(target) + u8(R"(">)") + u8(name) + u8("</a></li>\r\n");
}
// Ties a parent entry to its panel by one number. For n = 2 this gives id="qsm-head-2" and
// aria-controls="qsm-sub-2".
QString popup(int n) {
    const QString k = QString::number(n);
    return u8(R"( id="qsm-head-)") + k +
           u8(R"(" aria-haspopup="menu" aria-expanded="false" aria-controls="qsm-sub-)") + k +
           u8("\"");
}
// Opens a parent's sub-list. Its aria-labelledby points back at the head id with the same number,
// so the two must always be built from the same n.
QString panelOpening(int n) {
    const QString k = QString::number(n);
    return u8(R"(<ul class="qsm-sub" id="qsm-sub-)") + k +
           u8(R"(" role="menu" aria-labelledby="qsm-head-)") + k + u8("\">\r\n");
}
// A main menu with sub-menus but no link. Its li is left open after the panel starts and is closed
// only by PanelClosing, after the sub entries.
QString parentText(int n, const char *name) {
    return u8(R"(<li class="qsm-parent" role="none"><span class="qsm-item" role="menuitem" tabindex="0")") +
           popup(n) + u8(">") + u8(name) + u8("</span>\r\n") + panelOpening(n);
}
// The same as parentText, except that the head is an anchor carrying href and target ahead of the
// popup attributes.
QString parentLink(int n, const char *url, const char *target, const char *name) {
    return u8(R"(<li class="qsm-parent" role="none"><a class="qsm-item" role="menuitem" href=")") +
           u8(url) + u8(R"(" target=")") + u8(target) + u8("\"") + popup(n) + u8(">") + u8(name) +
           u8("</a>\r\n") + panelOpening(n);
}
// Sub entries take tabindex -1, which keeps them out of the Tab order while a script can still
// focus them.
QString subLink(const char *url, const char *target, const char *name) {
    return u8(R"(<li role="none"><a class="qsm-item" role="menuitem" tabindex="-1" href=")") +
           u8(url) + u8(R"(" target=")") + u8(target) + u8(R"(">)") + u8(name) +
           u8("</a></li>\r\n");
}
// Closes the sub-list and the parent's li in one line. It must follow every panel that parentText
// or parentLink opens.
const char *const PanelClosing = "</ul></li>\r\n";

// Each of the seven settings gets a different grey, so a test can tell from the page which setting
// landed where. For example, #444444 can only come from MenuBkColor.
menuform::MenuPageColors distinctColors() {
    menuform::MenuPageColors c;
    c.MenuBarBkColor = QColor(0x11, 0x11, 0x11);
    c.MenuBarBorderColor = QColor(0x22, 0x22, 0x22);
    c.MenuBarFontColor = QColor(0x33, 0x33, 0x33);
    c.MenuBkColor = QColor(0x44, 0x44, 0x44);
    c.MenuOverBorderColor = QColor(0x55, 0x55, 0x55);
    c.MenuOverBkColor = QColor(0x66, 0x66, 0x66);
    c.MenuFontColor = QColor(0x77, 0x77, 0x77);
    return c;
}

// The declarations of the first CSS rule for `selector` in `page`.
QString cssRule(const QString &page, const QString &selector) {
    // Matches only a selector that starts a line and is followed by " {". This means ".qsm-item"
    // does not also find ".qsm-item:hover". If the selector is missing, the result is an empty
    // string, so the later contains checks fail.
    const qsizetype at = page.indexOf(u8("\r\n") + selector + u8(" {"));
    if (at < 0)
        return QString();
    // Takes the text between this rule's braces and collapses its whitespace. For example, "{\r\n
    // color: #333333;\r\n}" gives "color: #333333;".
    const qsizetype open = page.indexOf(u'{', at);
    return page.mid(open + 1, page.indexOf(u'}', open) - open - 1).simplified();
}

} // namespace

// Each *_data slot fills a table, and QtTest then runs the slot of the same name once per row,
// reading its columns through QFETCH.
class TestPageWriter : public QObject {
    Q_OBJECT

private slots:
    void htmlEscaped_data();
    void htmlEscaped();
    void fillPlaceholders_data();
    void fillPlaceholders();
    void menuMarkup_data();
    void menuMarkup();
    void refusedLists_data();
    void refusedLists();
    void pageCarriesTheSettings();
    void blankBarTextStillNamesTheMenu();
    void textsThatLookLikePlaceholdersStayAsTyped();
    void templateIsAStandardsPage();
    void manyRows();
};

// Covers the five characters the escaper rewrites. The rows also show that an existing reference
// is escaped again ("&amp;" becomes "&amp;amp;") and that a character outside GB2312 passes
// through as typed.
void TestPageWriter::htmlEscaped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << u8("菜单 menu") << u8("菜单 menu");
    QTest::newRow("each special") << u8(R"(&<>"')") << u8("&amp;&lt;&gt;&quot;&#39;");
    QTest::newRow("mixed") << u8(R"(a<b>"c"&d)") << u8("a&lt;b&gt;&quot;c&quot;&amp;d");
    QTest::newRow("references are not kept") << u8("&amp;") << u8("&amp;amp;");
    QTest::newRow("outside GB2312 kept") << u8("𠀀<") << u8("𠀀&lt;");
}

// Checks that the returning form and the appending form give the same text, and that appending
// keeps what the string already held ("x").
void TestPageWriter::htmlEscaped() {
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(slipmenu::HtmlEscaped(text), escaped);
    QString appended = u8("x");
    slipmenu::AppendHtmlEscaped(appended, text);
    QCOMPARE(appended, u8("x") + escaped);
}

// Placeholders are *NAME*, filled in one pass from left to right. In "lone stars", "**A***" keeps
// the first star, turns "*A*" into 1 and keeps the two trailing stars, giving "*1**".
void TestPageWriter::fillPlaceholders_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filled");
    QTest::newRow("none") << u8("a * b") << u8("a * b");
    QTest::newRow("every occurrence") << u8("*A*-*A*") << u8("1-1");
    // A closing star is used up by its name. After "*A*", the next star opens "*AB*" instead of
    // being shared, which gives "12".
    QTest::newRow("side by side") << u8("*A**AB*") << u8("12");
    QTest::newRow("at both ends") << u8("*AB*x*A*") << u8("2x1");
    QTest::newRow("unknown name kept") << u8("*C* *A*") << u8("*C* 1");
    QTest::newRow("name without closing star") << u8("*A *AB") << u8("*A *AB");
    QTest::newRow("lone stars") << u8("**A***") << u8("*1**");
    // The value "*A*" inserted for V is not scanned again, so it stays "*A*" rather than becoming
    // 1.
    QTest::newRow("value never searched again") << u8("*V*") << u8("*A*");
    QTest::newRow("empty") << QString() << QString();
}

void TestPageWriter::fillPlaceholders() {
    QFETCH(QString, text);
    QFETCH(QString, filled);
    // A and AB both exist so that the rows prove a whole name between stars is matched, never a
    // prefix of it.
    const QList<slipmenu::Placeholder> placeholders = {
        {u"A", u8("1")}, {u"AB", u8("2")}, {u"V", u8("*A*")}};
    QCOMPARE(slipmenu::FillPlaceholders(text, placeholders), filled);
}

// Each row pairs a menu with the exact entries expected for it. A sub-menu row built without a
// target is expected to come out with target "_blank".
void TestPageWriter::menuMarkup_data() {
    QTest::addColumn<QList<MenuItem>>("rows");
    QTest::addColumn<QString>("markup");

    QTest::newRow("one main menu without link")
        << QList<MenuItem>{MainMenuRow("A")} << plainText("A");
    QTest::newRow("one main menu with link")
        << QList<MenuItem>{MainMenuRow("A", "http://a.example/", "_self")}
        << plainLink("http://a.example/", "_self", "A");
    // Parents are numbered only among main menus that have sub-menus. A gets 1, B stays a plain
    // entry, and C gets 2.
    QTest::newRow("A a1 a2 B C c1")
        << QList<MenuItem>{MainMenuRow("A"),
                           SubMenuRow("a1", "http://a.example/1.htm"),
                           SubMenuRow("a2", "http://a.example/2.htm", "_top"),
                           MainMenuRow("B"),
                           MainMenuRow("C"),
                           SubMenuRow("c1", "http://c.example/", "_parent")}
        << parentText(1, "A") + subLink("http://a.example/1.htm", "_blank", "a1") +
               subLink("http://a.example/2.htm", "_top", "a2") + u8(PanelClosing) + plainText("B") +
               parentText(2, "C") + subLink("http://c.example/", "_parent", "c1") +
               u8(PanelClosing);
    QTest::newRow("main menu with sub-menus and link")
        << QList<MenuItem>{MainMenuRow("A", "http://a.example/", "_top"),
                           SubMenuRow("a1", "http://a.example/1")}
        << parentLink(1, "http://a.example/", "_top", "A") +
               subLink("http://a.example/1", "_blank", "a1") + u8(PanelClosing);
    // An address of "-" is still written as a link when a target is given. In the next row, a
    // target of "-" means no link at all.
    QTest::newRow("link whose address is a dash")
        << QList<MenuItem>{MainMenuRow("A", "-", "_blank")} << plainLink("-", "_blank", "A");
    QTest::newRow("address without target is no link")
        << QList<MenuItem>{MainMenuRow("A", "http://a.example/", "-")} << plainText("A");
    QTest::newRow("sub-menus before the first main menu left out")
        << QList<MenuItem>{SubMenuRow("s", "http://s.example/"), MainMenuRow("A")}
        << plainText("A");
    // A row of any other kind ends the open panel. The a2 row after it is dropped too, because no
    // main menu is open any more.
    QTest::newRow("a row of another kind ends the panel and is left out")
        << QList<MenuItem>{MainMenuRow("A"),
                           SubMenuRow("a1", "http://a.example/"),
                           {u8("其他"), u8("X"), u8("-"), u8("-")},
                           SubMenuRow("a2", "http://a.example/2")}
        << parentText(1, "A") + subLink("http://a.example/", "_blank", "a1") + u8(PanelClosing);
    // Backslashes become slashes only in the href. The name A\B is left as typed.
    QTest::newRow("backslashes turned in addresses only")
        << QList<MenuItem>{MainMenuRow(R"(A\B)", R"(C:\web\a.htm)", "_top")}
        << plainLink("C:/web/a.htm", "_top", R"(A\B)");
    // An empty address with a real target still makes a link, and empty names and targets are
    // written as empty attribute values.
    QTest::newRow("empty texts") << QList<MenuItem>{MainMenuRow("", "", "_self"),
                                                    SubMenuRow("", "", "")}
                                 << parentLink(1, "", "_self", "") + subLink("", "", "") +
                                        u8(PanelClosing);
    QTest::newRow("texts escaped")
        << QList<MenuItem>{MainMenuRow(R"(<b>&"甲"</b>)"),
                           SubMenuRow(R"(it's)", R"(http://x.example/?a=1&b="2")", R"(_"t)")}
        << parentText(1, "&lt;b&gt;&amp;&quot;甲&quot;&lt;/b&gt;") +
               subLink("http://x.example/?a=1&amp;b=&quot;2&quot;", "_&quot;t", "it&#39;s") +
               u8(PanelClosing);
}

// Besides the bare entries, the test checks that the full page places them right after the main
// list's opening tag and right before its closing tags.
void TestPageWriter::menuMarkup() {
    QFETCH(QList<MenuItem>, rows);
    QFETCH(QString, markup);
    QCOMPARE(slipmenu::BuildMenuMarkup(rows), markup);

    // In the page (of a list the writer takes), the entries stand inside the
    // main list.
    if (rows.first().Kind != QStringView(menuform::MainMenuKind))
        return;
    const QString page =
        slipmenu::WriteMenuPage(u8("bar"), distinctColors(), rows, slipmenu::PageTemplate());
    QVERIFY(page.contains(u8("aria-orientation=\"vertical\" aria-label=\"bar\">\r\n") + markup +
                          u8("</ul>\r\n</nav>\r\n")));
}

// A refused list makes the writer return a message in place of the page.
void TestPageWriter::refusedLists_data() {
    QTest::addColumn<QList<MenuItem>>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("no rows") << QList<MenuItem>{} << u8("你怎么什么也不设？");
    QTest::newRow("sub-menu first")
        << QList<MenuItem>{SubMenuRow("a1", "http://a.example/"), MainMenuRow("A")}
        << u8("第一个菜单必须为主菜单！");
    // A kind that only resembles the main-menu kind counts as a non-main first row and gets the
    // same message.
    QTest::newRow("kind without the blank")
        << QList<MenuItem>{{u8("主菜单+"), u8("A"), u8("-"), u8("-")}}
        << u8("第一个菜单必须为主菜单！");
}

void TestPageWriter::refusedLists() {
    QFETCH(QList<MenuItem>, rows);
    QFETCH(QString, message);
    QCOMPARE(slipmenu::WriteMenuPage(u8("bar"), distinctColors(), rows, slipmenu::PageTemplate()),
             message);
}

// The bar text is given all the special characters, so every place it reaches must show it
// escaped.
void TestPageWriter::pageCarriesTheSettings() {
    const QString page = slipmenu::WriteMenuPage(u8(R"(我的<菜单>&")"), distinctColors(),
                                                 {MainMenuRow("A")}, slipmenu::PageTemplate());
    // Any *NAME* left in the page would mean a placeholder was not filled.
    QVERIFY(!page.contains(QRegularExpression(u8(R"(\*[A-Z]+\*)"))));
    const QString name = u8("我的&lt;菜单&gt;&amp;&quot;");
    QVERIFY(page.contains(u8("<title>") + name + u8("</title>")));
    QVERIFY(page.contains(u8("<div class=\"qsm-bar\">") + name + u8("</div>")));
    QVERIFY(page.contains(u8("<nav class=\"qsm-menu\" id=\"qsm-menu\" aria-label=\"") + name));
    // Each colour where the classic page puts it: the menu tables' background
    // and text, the bar's background, border and text, the entry under the
    // mouse.
    const QString menu = cssRule(page, u8(".qsm-menu"));
    QVERIFY2(menu.contains(u8("background: #444444;")), qPrintable(menu));
    QVERIFY(menu.contains(u8("color: #777777;")));
    // #999999 is none of the seven settings, so this border colour is fixed by the template
    // itself.
    QVERIFY(menu.contains(u8("border: 1px solid #999999;")));
    const QString sub = cssRule(page, u8(".qsm-sub"));
    QVERIFY2(sub.contains(u8("background: #444444;")), qPrintable(sub));
    const QString bar = cssRule(page, u8(".qsm-bar"));
    // The bar takes three settings: border MenuBarBorderColor (#222222), background MenuBarBkColor
    // (#111111) and text MenuBarFontColor (#333333).
    QVERIFY2(bar.contains(u8("border: 1px solid #222222; background: #111111;")), qPrintable(bar));
    QVERIFY(bar.contains(u8("color: #333333;")));
    const QString active =
        cssRule(page, u8(".qsm-item:hover, .qsm-item:focus-visible, .qsm-open > .qsm-item"));
    QVERIFY2(active.contains(u8("border-color: #555555; background: #666666;")),
             qPrintable(active));
}

// Bar text made only of spaces makes the title and the menu's label fall back to the default name.
// The bar itself still shows the spaces as typed.
void TestPageWriter::blankBarTextStillNamesTheMenu() {
    const QString page = slipmenu::WriteMenuPage(u8("  "), distinctColors(), {MainMenuRow("A")},
                                                 slipmenu::PageTemplate());
    QVERIFY(page.contains(u8("<title>多级滑动菜单</title>")));
    QVERIFY(page.contains(u8("aria-label=\"多级滑动菜单\"")));
    QVERIFY(page.contains(u8("<div class=\"qsm-bar\">  </div>")));
}

// Menu and bar texts that look like placeholders are inserted after the one-pass fill has read
// past them. If the bar text "*MENUITEMS*" were expanded, a second copy of the menu would appear,
// so exactly one qsm-parent proves it was not.
void TestPageWriter::textsThatLookLikePlaceholdersStayAsTyped() {
    const QList<MenuItem> rows = {MainMenuRow("*MENUBARTEXT*"), SubMenuRow("*MENUITEMS*", "*A*")};
    const QString page = slipmenu::WriteMenuPage(u8("*MENUITEMS*"), distinctColors(), rows,
                                                 slipmenu::PageTemplate());
    QVERIFY(page.contains(u8("<div class=\"qsm-bar\">*MENUITEMS*</div>")));
    QVERIFY(page.contains(u8("<title>*MENUITEMS*</title>")));
    QCOMPARE(page.count(u8("class=\"qsm-parent\"")), 1);
    QVERIFY(page.contains(parentText(1, "*MENUBARTEXT*")));
    QVERIFY(page.contains(subLink("*A*", "_blank", "*MENUITEMS*")));
}

void TestPageWriter::templateIsAStandardsPage() {
    const QStringList lines = slipmenu::PageTemplateLines();
    QVERIFY(lines.size() > 100);
    QCOMPARE(lines.first(), u8("<!DOCTYPE html>"));
    QCOMPARE(lines.last(), u8("</html>"));
    const QString page = slipmenu::PageTemplate();
    // The page is its lines joined by CRLF, plus one final CRLF.
    QCOMPARE(page, lines.join(u8("\r\n")) + u8("\r\n"));
    // Its character set is declared early enough for every browser, and
    // every character of it has a GB2312 form.
    const QByteArray bytes = platform::toGb(page);
    QVERIFY(bytes.indexOf("<meta charset=\"gb2312\">") > 0);
    QVERIFY(bytes.indexOf("<meta charset=\"gb2312\">") < 1024);
    QCOMPARE(platform::fromGb(bytes), page);
    // One script, no handler attributes, every class and id of its own.
    QCOMPARE(page.count(u8("<script")), 1);
    // Rejects any on... attribute (onclick and the like) inside a tag.
    QVERIFY(!page.contains(QRegularExpression(u8(R"(<[^>]*\son[a-z]+\s*=)"))));
    const QRegularExpression names(u8(R"(\b(?:class|id)="([^"]*)\")"));
    for (auto m = names.globalMatch(page); m.hasNext();) {
        // A class attribute can hold several names separated by spaces, so each one is checked on
        // its own.
        for (const QString &name : m.next().captured(1).split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(name.startsWith(u8("qsm-")), qPrintable(name));
    }
    const QRegularExpression selectors(u8(R"(^\.([a-z-]+))"), QRegularExpression::MultilineOption);
    int rules = 0;
    for (auto m = selectors.globalMatch(page); m.hasNext(); ++rules) {
        const QString selector = m.next().captured(1);
        QVERIFY2(selector.startsWith(u8("qsm-")), qPrintable(selector));
    }
    // Requiring more than five selectors makes sure the prefix check above ran on real rules, not
    // on an empty match list.
    QVERIFY(rules > 5);
    // Placeholders it holds, and only those.
    QSet<QString> found;
    const QRegularExpression placeholder(u8(R"(\*([A-Z]+)\*)"));
    for (auto m = placeholder.globalMatch(page); m.hasNext();)
        found.insert(m.next().captured(1));
    const QSet<QString> expected = {u8("MENUNAME"),           u8("MENUBARTEXT"),
                                    u8("MENUITEMS"),          u8("MENUBARBKCOLOR"),
                                    u8("MENUBARBORDERCOLOR"), u8("MENUBARFONTCOLOR"),
                                    u8("MENUBKCOLOR"),        u8("MENUOVERBORDERCOLOR"),
                                    u8("MENUOVERBKCOLOR"),    u8("MENUFONTCOLOR")};
    // Exactly these ten names: none missing, and no stray *WORD* elsewhere in the template.
    QCOMPARE(found, expected);
}

void TestPageWriter::manyRows() {
    // 10,000 rows: a main menu with link, then three sub-menus, and so on.
    QList<MenuItem> rows;
    // With i % 4 == 0 as a main menu, 10,000 rows give 2500 main menus, each followed by three
    // sub-menus.
    for (int i = 0; i < 10000; ++i) {
        const QByteArray n = QByteArray::number(i);
        rows.append(
            i % 4 == 0 ? MainMenuRow(("主" + n).constData(), ("http://m.example/" + n).constData(),
                                     "_self")
                       : SubMenuRow(("子" + n).constData(), ("http://s.example/" + n).constData()));
    }
    const QString page =
        slipmenu::WriteMenuPage(u8("bar"), distinctColors(), rows, slipmenu::PageTemplate());
    // Every main menu has sub-menus, so there are 2500 parents and 2500 panel closings, and 7500
    // sub entries with tabindex -1.
    QCOMPARE(page.count(u8("<li class=\"qsm-parent\"")), 2500);
    QCOMPARE(page.count(u8("tabindex=\"-1\"")), 7500);
    QCOMPARE(page.count(u8("</ul></li>")), 2500);
    // Numbering starts at 1, so the last parent's panel is qsm-sub-2500.
    QVERIFY(page.contains(u8("aria-controls=\"qsm-sub-2500\"")));
    const qsizetype first = page.indexOf(u8(">主0</a>"));
    const qsizetype last = page.indexOf(u8(">子9999</a>"));
    QVERIFY(first > 0 && last > first);
    QVERIFY(page.endsWith(u8("</html>\r\n")));
}

QTEST_APPLESS_MAIN(TestPageWriter)
#include "TestPageWriter.moc"
