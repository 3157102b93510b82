// The page generator on its own: colour text, link addresses, placeholder
// replacement, the main and sub-menu lists and the whole default page.
#include "BuildMenuLists.h"
#include "Fixture.h"
#include "GenerateMenuPage.h"
#include "MenuPageTemplate.h"
#include "ReplaceFirstPlaceholder.h"

#include "menuform/BackslashToSlash.h"
#include "menuform/ColorToHtmlHex.h"
#include "support/MenuRows.h"

#include <QFile>
#include <QtTest>

using menuform::MenuItem;

// Registering the list type lets QTest use QList<MenuItem> as a data column type in the data
// functions below.
Q_DECLARE_METATYPE(QList<menuform::MenuItem>)

namespace {

// Converts a UTF-8 literal, so the Chinese names and messages in this file reach the code as the
// right characters.
QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// The pieces of the generated lists, written out as the page shows them.
const char *const PlainMainHead =
    R"x(<tr><td class=normal onMouseDown="this.className='down'" onMouseOver="this.className='up',high(this)" onMouseOut="this.className='normal',low(this)" style="filter:alpha(opacity=50)"onMouseUp="this.className='up'">)x";
// The head of each sub-menu row breaks its attributes over two CRLF lines, unlike the one-line
// main-menu heads, and every expected list is compared character for character.
const char *const SubRowHead =
    "<tr><td class=normal onMouseDown=\"this.className='down'\" \r\n"
    R"x(onMouseOver="this.className='up',high(this)" onMouseOut="this.className='normal',low(this)" style="filter:alpha(opacity=50)" onMouseUp="this.className='up'">)x"
    "\r\n";
// Ends one sub-menu panel; each panel in a sub-menu list is an opening, its rows and this closing.
const char *const Closing = "</table></div>\r\n";

// The head of a main-menu row that owns panel n shows that panel on mouse-over and hides it on
// mouse-out. For example, n = 2 gives Show(menu2) and menu2.style.visibility='hidden'.
QString mainHeadWithPanel(int n) {
    return u8(R"x(<tr><td class=normal onMouseDown="this.className='down'" onMouseOver="this.className='up',high(this),Show(menu)x") +
           QString::number(n) + u8(R"x()" onMouseOut="this.className='normal',low(this),menu)x") +
           QString::number(n) +
           u8(R"x(.style.visibility='hidden'" style="filter:alpha(opacity=50)" onMouseUp="this.className='up'">)x");
}

// Opens hidden panel n at the given top offset, with bk as the table background; bk is written
// without a leading '#'. In the expectations below, top is 24 plus 20 for each earlier main menu:
// the first main menu gives 24, the second 44 and the third 64.
QString opening(int n, int top, const char *bk = "F4F4F4") {
    return u8(R"x(<div id="menu)x") + QString::number(n) +
           u8(R"x(" style="position:absolute;top:)x") + QString::number(top) +
           u8(R"x(px;left:96px; z-index:1; visibility: hidden; width: 105" onMouseOver=this.style.visibility='visible' onMouseOut=this.style.visibility='hidden' class="menuv">)x") +
           u8("\r\n") +
           u8(R"x(<table cellspacing=2 width=100 border=0 style="BORDER:#999999 1px solid;cursor:hand" cellpadding="0" bgcolor=")x") +
           u8(bk) + u8("\" align=\"right\">\r\n");
}

// The cell body of a row that links: a centred anchor with the address and target, then the row's
// closing tags and CRLF.
QString link(const char *url, const char *target, const char *name) {
    return u8("<div align=\"center\"><a href=\"") + u8(url) + u8("\" target=\"") + u8(target) +
           u8("\">") + u8(name) + u8("</a></div></td></tr>\r\n");
}

// The cell body of a row without a link: only the centred name.
QString text(const char *name) {
    return u8("<div align=\"center\">") + u8(name) + u8("</div></td></tr>\r\n");
}

// The demonstration menu the form starts with.
QList<MenuItem> demonstrationRows() {
    // One address serves as a sub-menu in the first block and as the linked last main menu. The 20
    // rows, with four main menus, must produce the default_page.htm fixture, and the plugin test
    // expects a freshly loaded form to hold exactly 20 rows.
    const char *mail = "mailto:support@hechuan.example";
    return {MainMenuRow("禾川软件"),
            SubMenuRow("妙笔网页助手", "http://www.hechuan.example/products/miaobi.htm"),
            SubMenuRow("禾川图片管家", "http://www.hechuan.example/products/tupian.htm"),
            SubMenuRow("禾川记事本", "http://www.hechuan.example/products/jishi.htm"),
            SubMenuRow("联系我们", mail, "_top"),
            MainMenuRow("光影电影网"),
            SubMenuRow("动作片", "http://www.guangying.example/dongzuo/"),
            SubMenuRow("喜剧片", "http://www.guangying.example/xiju/"),
            SubMenuRow("爱情片", "http://www.guangying.example/aiqing/"),
            SubMenuRow("科幻片", "http://www.guangying.example/kehuan/"),
            SubMenuRow("恐怖片", "http://www.guangying.example/kongbu/"),
            SubMenuRow("战争片", "http://www.guangying.example/zhanzheng/"),
            SubMenuRow("动画片", "http://www.guangying.example/donghua/"),
            MainMenuRow("常去的网站"),
            SubMenuRow("星河门户", "http://www.xinghe.example/"),
            SubMenuRow("云帆门户", "http://www.yunfan.example/"),
            SubMenuRow("飞速下载", "http://www.feisu-download.example/"),
            SubMenuRow("华夏软件园", "http://www.huaxia-soft.example/"),
            SubMenuRow("光影论坛", "http://bbs.guangying.example/"),
            MainMenuRow("联系我们", mail, "_top")};
}

} // namespace

// Checks the generator functions directly, with no widgets. Each data function feeds its test one
// row at a time, and the QString columns take the narrow literals as UTF-8 text.
class TestGenerator : public QObject {
    Q_OBJECT

private slots:
    void colorToHtmlHex_data();
    void colorToHtmlHex();
    void backslashToSlash_data();
    void backslashToSlash();
    void replaceFirstPlaceholder_data();
    void replaceFirstPlaceholder();
    void refusedLists_data();
    void refusedLists();
    void menuLists_data();
    void menuLists();
    void listsFillTheFirstPlaceholders_data();
    void listsFillTheFirstPlaceholders();
    void defaultPageIsTheFixture();
    void barTextHoldingMainMenuPlaceholder();
    void coloursLandInTheirPlaces();
};

// The expected text is six upper-case hex digits, red then green then blue, with no '#'. Each
// channel keeps two digits, so (1, 2, 3) gives "010203".
void TestGenerator::colorToHtmlHex_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("hex");
    QTest::newRow("red") << QColor(255, 0, 0) << "FF0000";
    QTest::newRow("mixed") << QColor(64, 128, 255) << "4080FF";
    QTest::newRow("black") << QColor(0, 0, 0) << "000000";
    QTest::newRow("white") << QColor(255, 255, 255) << "FFFFFF";
    QTest::newRow("red first, blue last") << QColor(0x12, 0x34, 0x56) << "123456";
    QTest::newRow("leading zeros kept") << QColor(1, 2, 3) << "010203";
    QTest::newRow("only blue") << QColor(0, 0, 0x0A) << "00000A";
    QTest::newRow("upper case") << QColor(0xAB, 0xCD, 0xEF) << "ABCDEF";
}

void TestGenerator::colorToHtmlHex() {
    QFETCH(QColor, color);
    QFETCH(QString, hex);
    QCOMPARE(menuform::ColorToHtmlHex(color), hex);
}

// Every backslash becomes a slash, including both leading ones of a share path. Text without
// backslashes, including the empty string, comes back unchanged, and non-ASCII characters survive.
void TestGenerator::backslashToSlash_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("local path") << R"(C:\web\a.htm)"
                                << "C:/web/a.htm";
    QTest::newRow("share") << R"(\\server\share\x.html)"
                           << "//server/share/x.html";
    QTest::newRow("web address") << "http://www.a.example/b/"
                                 << "http://www.a.example/b/";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("Chinese") << u8("D:\\网页\\首页.htm") << u8("D:/网页/首页.htm");
}

void TestGenerator::backslashToSlash() {
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(menuform::BackslashToSlash(url), expected);
}

// Only the first exact occurrence is replaced. The inserted value is not scanned again, so a
// placeholder inside it stays.
void TestGenerator::replaceFirstPlaceholder_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first only") << "a*X*b*X*c"
                                << "*X*"
                                << "1"
                                << "a1b*X*c";
    QTest::newRow("absent") << "abc"
                            << "*X*"
                            << "1"
                            << "abc";
    // Matching is case-sensitive: "*x*" is skipped and the later "*X*" is replaced.
    QTest::newRow("case-sensitive") << "*x* *X*"
                                    << "*X*"
                                    << "1"
                                    << "*x* 1";
    QTest::newRow("inside a word") << "ab*X*cd"
                                   << "*X*"
                                   << ""
                                   << "abcd";
    // A value holding quotes, a backslash or the placeholder itself goes in unchanged and is not
    // replaced in turn.
    QTest::newRow("value verbatim") << "<*X*>"
                                    << "*X*"
                                    << "\"*X*\"\\"
                                    << "<\"*X*\"\\>";
    QTest::newRow("at the start") << "*X*tail"
                                  << "*X*"
                                  << "head"
                                  << "headtail";
    // The closing asterisk keeps a short name from matching inside a longer one: "*MENUBK*" needs
    // '*' after K, but "*MENUBKCOLOR*" has C there, so nothing changes.
    QTest::newRow("longer name first") << "*MENUBKCOLOR*"
                                       << "*MENUBK*"
                                       << "1"
                                       << "*MENUBKCOLOR*";
}

void TestGenerator::replaceFirstPlaceholder() {
    QFETCH(QString, text);
    QFETCH(QString, placeholder);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(tierglide::ReplaceFirstPlaceholder(text, placeholder, value), expected);
}

// Lists the generator refuses: GenerateMenuPage then returns only the message text instead of a
// page.
void TestGenerator::refusedLists_data() {
    QTest::addColumn<QList<MenuItem>>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("no rows") << QList<MenuItem>{} << u8("你怎么什么也不设？");
    QTest::newRow("sub-menu first")
        << QList<MenuItem>{SubMenuRow("a1", "http://a.example/"), MainMenuRow("A")}
        << u8("第一个菜单必须为主菜单！");
    QTest::newRow("sub-menus only")
        << QList<MenuItem>{SubMenuRow("a1", "http://a.example/")} << u8("第一个菜单必须为主菜单！");
    // The kind must match exactly. "主菜单+" lacks the space that main-menu rows carry (as "主菜单 +" in
    // the long-page test), so this row counts as no main menu and draws the first-row message.
    QTest::newRow("kind without the blank")
        << QList<MenuItem>{{u8("主菜单+"), u8("A"), u8("-"), u8("-")}}
        << u8("第一个菜单必须为主菜单！");
}

void TestGenerator::refusedLists() {
    QFETCH(QList<MenuItem>, rows);
    QFETCH(QString, message);
    // The whole return value is compared with the message, so a refused list yields no page text
    // around it.
    QCOMPARE(tierglide::GenerateMenuPage(u8("bar"), DefaultMenuColors(), rows,
                                         tierglide::MenuPageTemplate()),
             message);
}

// Each row gives the expected main list and sub list. An empty sub list is a null QString.
void TestGenerator::menuLists_data() {
    QTest::addColumn<QList<MenuItem>>("rows");
    QTest::addColumn<QString>("mainList");
    QTest::addColumn<QString>("subList");

    QTest::newRow("one main menu without link")
        << QList<MenuItem>{MainMenuRow("A")} << u8(PlainMainHead) + text("A") << QString();

    QTest::newRow("one main menu with link")
        << QList<MenuItem>{MainMenuRow("A", "http://a.example/", "_self")}
        << u8(PlainMainHead) + link("http://a.example/", "_self", "A") << QString();

    // A and C own sub-menus and get panels 1 and 2, placed at 24 and 64 because C is the third
    // main menu. B has none and gets the plain head. A sub-menu row made without a target is
    // expected with _blank.
    QTest::newRow("A a1 a2 B C c1")
        << QList<MenuItem>{MainMenuRow("A"),
                           SubMenuRow("a1", "http://a.example/1.htm"),
                           SubMenuRow("a2", "http://a.example/2.htm", "_top"),
                           MainMenuRow("B"),
                           MainMenuRow("C"),
                           SubMenuRow("c1", "http://c.example/", "_parent")}
        << mainHeadWithPanel(1) + text("A") + u8(PlainMainHead) + text("B") + mainHeadWithPanel(2) +
               text("C")
        << opening(1, 24) + u8(SubRowHead) + link("http://a.example/1.htm", "_blank", "a1") +
               u8(SubRowHead) + link("http://a.example/2.htm", "_top", "a2") + u8(Closing) +
               opening(2, 64) + u8(SubRowHead) + link("http://c.example/", "_parent", "c1") +
               u8(Closing);

    // Panels are numbered by main menus that own sub-menus, but placed by the index among all main
    // menus: B is panel 1, yet sits at 44 as the second main menu.
    QTest::newRow("panel numbered by blocks, placed by main menus")
        << QList<MenuItem>{MainMenuRow("A"), MainMenuRow("B"),
                           SubMenuRow("b1", "http://b.example/")}
        << u8(PlainMainHead) + text("A") + mainHeadWithPanel(1) + text("B")
        << opening(1, 44) + u8(SubRowHead) + link("http://b.example/", "_blank", "b1") +
               u8(Closing);

    // A main menu can both own a panel and link: the panel head is followed by a link body.
    QTest::newRow("main menu with sub-menus and link")
        << QList<MenuItem>{MainMenuRow("A", "http://a.example/", "_top"),
                           SubMenuRow("a1", "http://a.example/1")}
        << mainHeadWithPanel(1) + link("http://a.example/", "_top", "A")
        << opening(1, 24) + u8(SubRowHead) + link("http://a.example/1", "_blank", "a1") +
               u8(Closing);

    // Only the target decides whether a row links. An address of "-" is still written as a link
    // when the target is real.
    QTest::newRow("link whose address is a dash")
        << QList<MenuItem>{MainMenuRow("A", "-", "_blank")}
        << u8(PlainMainHead) + link("-", "_blank", "A") << QString();

    // A target of "-" drops the link even though an address is given.
    QTest::newRow("address without target is no link")
        << QList<MenuItem>{MainMenuRow("A", "http://a.example/", "-")}
        << u8(PlainMainHead) + text("A") << QString();

    // Only the address has its backslashes turned; the name and target keep theirs.
    QTest::newRow("backslashes turned in addresses only")
        << QList<MenuItem>{MainMenuRow(R"(A\B)", R"(C:\web\a.htm)", R"(_t\x)"),
                           SubMenuRow(R"(s\1)", R"(D:\x\y\z.html)", R"(_q\r)")}
        << mainHeadWithPanel(1) + link("C:/web/a.htm", R"(_t\x)", R"(A\B)")
        << opening(1, 24) + u8(SubRowHead) + link("D:/x/y/z.html", R"(_q\r)", R"(s\1)") +
               u8(Closing);

    // Empty fields and HTML in names are written without escaping. An empty address with a target
    // still yields a link, and the sub-menu falls back to _blank.
    QTest::newRow("empty and HTML texts written as they are")
        << QList<MenuItem>{MainMenuRow("", "", "_self"), SubMenuRow("<b>\"x\"</b>", "")}
        << mainHeadWithPanel(1) + link("", "_self", "")
        << opening(1, 24) + u8(SubRowHead) + link("", "_blank", "<b>\"x\"</b>") + u8(Closing);
}

void TestGenerator::menuLists() {
    QFETCH(QList<MenuItem>, rows);
    QFETCH(QString, mainList);
    QFETCH(QString, subList);
    // "F4F4F4" is the same background as opening()'s default, so the panel openings match.
    const tierglide::MenuLists lists = tierglide::BuildMenuLists(rows, u8("F4F4F4"));
    QCOMPARE(lists.MainMenuList, mainList);
    QCOMPARE(lists.SubMenuList, subList);

    // The same lists in a page: right after the bar row, and on line 51.
    const QString page = tierglide::GenerateMenuPage(u8("bar"), DefaultMenuColors(), rows,
                                                     tierglide::MenuPageTemplate());
    // The main list follows the bar row's closing </tr>. "</table>" and a blank line separate it
    // from the sub list, so with no sub-menus that line stays empty.
    QVERIFY(page.contains(u8("</tr>\r\n") + mainList + u8("</table>\r\n\r\n") + subList +
                          u8("\r\n</div>\r\n<body>\r\n")));
    // The sub list is the last generated text; only the closing div and body tags follow it.
    QVERIFY(page.endsWith(u8("\r\n</div>\r\n<body>\r\n")));
}

// FillMenuLists is tested with a fixed sub list "[s]", so only the main list varies.
void TestGenerator::listsFillTheFirstPlaceholders_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mainList");
    QTest::addColumn<QString>("expected");
    const QString m = u8("<m>\r\n");
    QTest::newRow("in template order") << "A*MAINMENULIST*B*SUBMENULIST*C" << m << "A<m>\r\nB[s]C";
    QTest::newRow("sub-menus first") << "*SUBMENULIST*x*MAINMENULIST*" << m << "[s]x<m>\r\n";
    QTest::newRow("only the first of each")
        << "*MAINMENULIST**MAINMENULIST**SUBMENULIST**SUBMENULIST*" << m
        << "<m>\r\n*MAINMENULIST*[s]*SUBMENULIST*";
    // The main list goes in first, and the sub list then fills the first "*SUBMENULIST*" of the
    // updated text, which here lies inside the main list. The template's own placeholder is left.
    QTest::newRow("placeholder inside the main list")
        << "X*MAINMENULIST*Y*SUBMENULIST*" << u8("<a*SUBMENULIST*b>\r\n")
        << "X<a[s]b>\r\nY*SUBMENULIST*";
    QTest::newRow("no main list placeholder") << "x*SUBMENULIST*" << m << "x[s]";
    QTest::newRow("no sub-menu placeholder") << "A*MAINMENULIST*B" << m << "A<m>\r\nB";
    // Lists that could join a placeholder across their edges.
    QTest::newRow("empty main list joins the text")
        << "*SUB*MAINMENULIST*MENULIST*" << QString() << "[s]";
    // Replacement happens one placeholder after the other on the growing text, so a list can
    // complete a placeholder. "*SUBMENU" + "LIST*" forms "*SUBMENULIST*", which then becomes
    // "[s]". Likewise an empty main list joins "*SUB" and "MENULIST*".
    QTest::newRow("main list completes a placeholder")
        << "*SUBMENU*MAINMENULIST*" << u8("LIST*") << "[s]";
}

void TestGenerator::listsFillTheFirstPlaceholders() {
    QFETCH(QString, text);
    QFETCH(QString, mainList);
    QFETCH(QString, expected);
    // The braces build the MenuLists value: main list first, then the sub list.
    QCOMPARE(tierglide::FillMenuLists(text, {mainList, u8("[s]")}), expected);
}

// The demonstration rows, the default bar text and DefaultMenuColors must give the fixture byte
// for byte.
void TestGenerator::defaultPageIsTheFixture() {
    const QString expected = readFixture("default_page.htm");
    const QString page =
        tierglide::GenerateMenuPage(u8("多级滑动菜单"), DefaultMenuColors(), demonstrationRows(),
                                    tierglide::MenuPageTemplate());
    // Compare line by line first for a readable failure, then as a whole.
    const QStringList got = page.split(u8("\r\n"));
    const QStringList want = expected.split(u8("\r\n"));
    // Stops at the first differing line. The size check after the loop catches a page that is only
    // longer or shorter.
    for (qsizetype i = 0; i < qMin(got.size(), want.size()); ++i)
        QCOMPARE(got[i], want[i]);
    QCOMPARE(got.size(), want.size());
    QCOMPARE(page, expected);
    // Every line feed must follow a carriage return, so the page uses only CRLF breaks.
    QVERIFY(!page.contains(QRegularExpression(u8("[^\r]\n"))));
}

void TestGenerator::barTextHoldingMainMenuPlaceholder() {
    // The bar text is filled in before the lists. The first "*MAINMENULIST*" is then the one
    // inside the bar text, and the main list lands there instead.
    const QList<MenuItem> rows{MainMenuRow("A")};
    const QString page = tierglide::GenerateMenuPage(u8("[*MAINMENULIST*]"), DefaultMenuColors(),
                                                     rows, tierglide::MenuPageTemplate());
    const QStringList lines = page.split(u8("\r\n"));
    // Line 46 receives the row (and its line break); the template's own
    // placeholder on line 49 is left as it is.
    QCOMPARE(lines[45], u8("<div align=\"center\"><font color=\"#000000\">[") + u8(PlainMainHead) +
                            u8("<div align=\"center\">A</div></td></tr>"));
    QCOMPARE(lines[46], u8("]</font></div>"));
    QCOMPARE(lines[49], u8("*MAINMENULIST*</table>"));
    // Index 51 is where the sub list goes; with no sub-menu rows it is an empty line.
    QCOMPARE(lines[51], QString()); // no sub-menus: line 51 is empty
    // The page has 54 CRLF-ended lines; splitting adds one empty piece after the final break.
    QCOMPARE(lines.size(), 54 + 1);
}

void TestGenerator::coloursLandInTheirPlaces() {
    // Each colour has distinct channel bytes, so any colour written in the wrong place shows up as
    // a wrong hex value.
    menuform::MenuPageColors c;
    c.MenuBarBkColor = QColor(0x11, 0x12, 0x13);
    c.MenuBarBorderColor = QColor(0x21, 0x22, 0x23);
    c.MenuBarFontColor = QColor(0x31, 0x32, 0x33);
    c.MenuBkColor = QColor(0x41, 0x42, 0x43);
    c.MenuOverBorderColor = QColor(0x51, 0x52, 0x53);
    c.MenuOverBkColor = QColor(0x61, 0x62, 0x63);
    c.MenuFontColor = QColor(0xA1, 0xB2, 0xC3);
    const QList<MenuItem> rows{MainMenuRow("A"), SubMenuRow("a1", "http://a.example/")};
    const QString page =
        tierglide::GenerateMenuPage(u8(""), c, rows, tierglide::MenuPageTemplate());
    const QStringList lines = page.split(u8("\r\n"));
    // MenuFontColor sets the text colour of body, cells and links.
    QCOMPARE(lines[2], u8("body,td,a {font-size:9pt;color:#A1B2C3;text-decoration:none}"));
    // The hover style takes MenuOverBorderColor for the border and MenuOverBkColor for the
    // background.
    QCOMPARE(lines[4], u8(".up {padding:1px;border:#515253 1px solid;background:#616263}"));
    // MenuBkColor goes into the main-list table as bare hex.
    QCOMPARE(
        lines[42],
        u8(R"x(<table id="td123" cellspacing=2 width=100 border=0 style="BORDER:#999999 1px solid;cursor:hand" cellpadding="0" bgcolor="414243">)x"));
    // The bar cell takes MenuBarBkColor as its background and MenuBarBorderColor as its border,
    // both with '#'.
    QCOMPARE(
        lines[44],
        u8(R"x(<td bgcolor="#111213" height="20" style="BORDER:#212223 1px solid;cursor:move">)x"));
    // MenuBarFontColor colours the bar text, which is empty here.
    QCOMPARE(lines[45], u8(R"x(<div align="center"><font color="#313233"></font></div>)x"));
    // The same MenuBkColor, again without '#', becomes the sub-menu panel's background.
    QVERIFY(page.contains(opening(1, 24, "414243")));
}

// The generator needs no widgets, so no QApplication is created.
QTEST_APPLESS_MAIN(TestGenerator)
#include "TestGenerator.moc"
