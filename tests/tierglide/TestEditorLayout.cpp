// The sliding-menu form as it first shows: every control named and placed,
// the list a report of four columns drawn legibly, the demonstration menu
// and the default colours.
#include "EditorFixture.h"

#include "app/QuillaryApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

class TestEditorLayout : public EditorFixture {
    Q_OBJECT

private slots:
    void controlsAreNamedAndPlaced_data();
    void controlsAreNamedAndPlaced();
    void listIsAReportOfFourColumns();
    void listRowsLeaveRoomForTheirText();
    void startsWithTheDemonstrationMenu();
};

void TestEditorLayout::controlsAreNamedAndPlaced_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry"); // an empty size: only the position is fixed
    QTest::addColumn<QString>("text");

    // add() makes the data tag the control's name. text defaults to empty for controls whose shown
    // text the test does not read.
    auto add = [](const char *name, const char *cls, QRect g, const char *text = "") {
        QTest::newRow(name) << u8(name) << u8(cls) << g << u8(text);
    };
    add("GroupBox1", "QGroupBox", {8, 8, 473, 63}, "多级滑动菜单");
    add("GroupBox2", "QGroupBox", {8, 80, 473, 65}, "基本设置");
    add("GroupBox3", "QGroupBox", {8, 152, 473, 209}, "菜单设置");
    add("Label1", "QLabel", {40, 20, 420, 12},
        "菜单是网页中必备的元素，一个好样式的菜单既增加页面的美观程度，又会给浏");
    add("Label2", "QLabel", {16, 39, 408, 12},
        "览者带去很多方便，多级滑动菜单就是其中的一种样式，堪称菜单中的精品。");
    // Labels from here on carry a zero size, so only their position is compared. pos() is relative
    // to each control's parent widget, not to the form.
    add("Label14", "QLabel", {13, 18, 0, 0}, "菜单设置：背景颜色");
    add("Label13", "QLabel", {149, 18, 0, 0}, "字体颜色");
    add("Label11", "QLabel", {226, 18, 0, 0}, "激活菜单设置：背景颜色");
    add("Label12", "QLabel", {389, 18, 0, 0}, "边框颜色");
    add("Label10", "QLabel", {13, 42, 0, 0}, "导航菜单设置：文字");
    add("Label6", "QLabel", {226, 42, 0, 0}, "背景颜色");
    add("Label5", "QLabel", {309, 42, 0, 0}, "边框颜色");
    add("Label7", "QLabel", {389, 42, 0, 0}, "字体颜色");
    add("Label9", "QLabel", {13, 20, 0, 0}, "菜单名称：");
    add("Label8", "QLabel", {292, 20, 0, 0}, "页面打开方式：");
    add("Label4", "QLabel", {13, 46, 0, 0}, "链接地址：");
    add("Label3", "QLabel", {13, 71, 0, 0}, "类型：");
    // The class name is compared with its namespace, as the meta-object reports it.
    add("Shape_MenuBkColor", "menuform::ColorSwatch", {126, 15, 18, 18});
    add("Shape_MenuFontColor", "menuform::ColorSwatch", {200, 15, 18, 18});
    add("Shape_MenuOverBkColor", "menuform::ColorSwatch", {364, 15, 18, 18});
    add("Shape_MenuOverBorderColor", "menuform::ColorSwatch", {444, 15, 18, 18});
    add("Shape_MenuBarBkColor", "menuform::ColorSwatch", {284, 39, 18, 18});
    add("Shape_MenuBarBorderColor", "menuform::ColorSwatch", {364, 39, 18, 18});
    add("Shape_MenuBarFontColor", "menuform::ColorSwatch", {444, 39, 18, 18});
    add("Edit_MenuBarText", "QLineEdit", {126, 39, 92, 20}, "多级滑动菜单");
    add("Edit_MenuText", "QLineEdit", {75, 16, 206, 20});
    add("ComboBox_URLType", "QComboBox", {384, 17, 80, 20}, "_blank");
    add("Edit_MenuURL", "QLineEdit", {75, 43, 302, 20}, "http://");
    add("SpeedButton_Html", "QToolButton", {384, 43, 78, 20}, "选择文件");
    add("ComboBox_MenuType", "QComboBox", {49, 68, 128, 20}, "主菜单(不带链接)");
    add("SpeedButton_Add", "QToolButton", {184, 68, 52, 22}, "【添加】");
    add("SpeedButton_Modify", "QToolButton", {240, 68, 52, 22}, "【修改】");
    add("SpeedButton_Del", "QToolButton", {296, 68, 52, 22}, "【删除】");
    add("SpeedButton_Clear", "QToolButton", {352, 68, 52, 22}, "【清除】");
    add("SpeedButton_Down", "QToolButton", {415, 68, 22, 22});
    add("SpeedButton_Up", "QToolButton", {440, 68, 22, 22});
    add("Shape1", "QFrame", {8, 95, 457, 105});
    add("ListView1", "QTreeWidget", {9, 96, 455, 103});
    add("RichEdit1", "QPlainTextEdit", {8, 800, 337, 65});
}

void TestEditorLayout::controlsAreNamedAndPlaced() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    // findChildren searches the whole tree under the form; exactly one match means the name is
    // unique there.
    const QList<QWidget *> found = m_form->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *w = found.first();
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->pos(), geometry.topLeft());
    // A 0x0 size is empty, so for such rows only the top-left point is checked.
    if (!geometry.size().isEmpty())
        QCOMPARE(w->size(), geometry.size());
    // Swatches, the frame, the list and the text editor match none of the casts. Their shown text
    // stays empty, matching the empty text of their rows.
    QString shown;
    if (auto *g = qobject_cast<QGroupBox *>(w))
        shown = g->title();
    else if (auto *l = qobject_cast<QLabel *>(w))
        shown = l->text();
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        shown = e->text();
    else if (auto *c = qobject_cast<QComboBox *>(w))
        shown = c->currentText();
    else if (auto *b = qobject_cast<QToolButton *>(w))
        shown = b->text();
    QCOMPARE(shown, text);
    // Tool buttons are flat until hovered and show a pointing hand.
    if (auto *b = qobject_cast<QToolButton *>(w)) {
        QVERIFY(b->autoRaise());
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        QVERIFY(!c->isEditable());
        QCOMPARE(c->cursor().shape(), Qt::PointingHandCursor);
        // The combos are fixed choices that the Tab key does not reach.
        QVERIFY(!(c->focusPolicy() & Qt::TabFocus));
    }
    if (className.endsWith(u8("ColorSwatch")))
        QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
}

void TestEditorLayout::listIsAReportOfFourColumns() {
    QTreeWidget *l = list();
    // The header has four columns with these captions and pixel widths. Clicking a caption does
    // nothing, and rows have no expand decoration.
    QCOMPARE(l->columnCount(), 4);
    const QStringList captions{u8("类型"), u8("菜单名称"), u8("链接地址"), u8("打开方式")};
    const int widths[] = {60, 110, 200, 60};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(l->headerItem()->text(c), captions[c]);
        QCOMPARE(l->header()->sectionSize(c), widths[c]);
    }
    QVERIFY(!l->header()->sectionsClickable());
    QVERIFY(!l->rootIsDecorated());
    // One whole row is selected at a time, and cells cannot be edited in place.
    QCOMPARE(l->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(l->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(l->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The target combo offers four choices.
    QCOMPARE(child<QComboBox>("ComboBox_URLType")->count(), 4);
    QCOMPARE(child<QToolButton>("SpeedButton_Down")->toolTip(), u8("向下移动菜单"));
    QCOMPARE(child<QToolButton>("SpeedButton_Up")->toolTip(), u8("向上移动菜单"));
    QVERIFY(!child<QToolButton>("SpeedButton_Up")->icon().isNull());
    QVERIFY(!child<QToolButton>("SpeedButton_Html")->icon().isNull());
    // The form fills its parent and keeps the form's colour and font.
    QCOMPARE(m_form->geometry(), m_panel->rect());
    QCOMPARE(m_form->palette().color(QPalette::Window), QColor(0xDD, 0xDD, 0xDD));
    QCOMPARE(m_form->font().pixelSize(), 12);
    QCOMPARE(m_form->font().family(), u8("宋体"));
    // The template: 53 lines, the maker's credit an HTML comment of its own.
    const QStringList lines = child<QPlainTextEdit>("RichEdit1")->toPlainText().split(QChar(u'\n'));
    QCOMPARE(lines.size(), 54);
    QCOMPARE(lines[52], u8("<body>"));
    QVERIFY(lines[39].startsWith(u8("<!--")) && lines[39].endsWith(u8("-->")));
    QVERIFY(lines[39].contains(u8("禾川软件")));
}

void TestEditorLayout::listRowsLeaveRoomForTheirText() {
    // The list as the program shows it, in its 宋体 drawn from the font's
    // bitmaps: in every cell of the first rows the text keeps clear of the
    // grid lines above and below it, and the "_" of "_blank" is drawn in
    // full, not cut off by the line under the row.
    const QFont before = QApplication::font();
    // Font substitutions are installed before SongFont(12) is asked for. The form is then rebuilt
    // through cleanup() and init() under that application font, and the previous application font
    // is put back straight after.
    QuillaryApplication::InstallFontSubstitutions();
    QApplication::setFont(QuillaryApplication::SongFont(12));
    cleanup();
    init();
    QApplication::setFont(before);
    QTreeWidget *l = list();
    // Only the viewport is grabbed, and visualRect gives viewport coordinates, so cell rectangles
    // index the image directly.
    const QImage shot = l->viewport()->grab().toImage();
    // A pixel counts as dark when its grey level is below 128 of 255.
    const auto dark = [&](int x, int y) { return qGray(shot.pixel(x, y)) < 128; };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QRect cell = l->visualRect(l->model()->index(r, c));
            QVERIFY(cell.height() > 0);
            int top = -1;
            int bottom = -1;
            // Finds the first and last image rows that hold a dark pixel. The column at
            // cell.right() is not scanned.
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x < cell.right(); ++x)
                    if (dark(x, y)) {
                        if (top < 0)
                            top = y;
                        bottom = y;
                    }
            const QString where = QString::fromLatin1("row %1, column %2").arg(r).arg(c);
            QVERIFY2(top >= 0, qPrintable(where + u8(": no text drawn")));
            // For a cell from y=20 to y=37, text must lie in rows 21 to 35, so the top row and the
            // last two rows of the cell stay clear.
            QVERIFY2(top > cell.top(), qPrintable(where + u8(": text touches the line above")));
            QVERIFY2(bottom < cell.bottom() - 1,
                     qPrintable(where + u8(": text touches the line below")));
        }
    }
    // Row 2 is a sub-menu opened in a new window: its target cell starts with
    // the underscore, a run of dark pixels on the text's lowest line.
    const QRect cell = l->visualRect(l->model()->index(1, 3));
    // The row at index 1 must carry _blank, so that cell's text starts with the underscore.
    QCOMPARE(l->topLevelItem(1)->text(3), u8("_blank"));
    // The underscore's advance in the list's font sets the width to look for.
    const int underscoreWidth = l->fontMetrics().horizontalAdvance(QChar(u'_'));
    int run = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        int line = 0;
        // Scans from the cell's left edge over 4 extra pixels plus that width. It keeps the
        // largest count of dark pixels found on any one image row.
        for (int x = cell.left(); x < cell.left() + 4 + underscoreWidth; ++x)
            line += dark(x, y) ? 1 : 0;
        run = std::max(run, line);
    }
    // With an underscore 6 pixels wide, columns left to left+9 are scanned, and some image row
    // needs at least 3 dark pixels.
    QVERIFY2(run >= underscoreWidth / 2, "the underscore of _blank is not drawn");
}

void TestEditorLayout::startsWithTheDemonstrationMenu() {
    const QList<QStringList> all = rows();
    // The form starts with twenty rows and none selected.
    QCOMPARE(all.size(), 20);
    QCOMPARE(selectedRow(), -1);
    // Rows 0, 5, 13 and 19 are main menus and all others are sub-menus; every row has a name.
    const QList<int> mains{0, 5, 13, 19};
    for (int i = 0; i < 20; ++i) {
        const QStringList &r = all[i];
        QVERIFY2(!r[1].isEmpty(), qPrintable(QString::number(i)));
        if (mains.contains(i)) {
            QCOMPARE(r[0], u8(MainKind));
        } else {
            QCOMPARE(r[0], u8(SubKind));
        }
    }
    // The first three main menus have no link, shown as "-" in both the address and the target
    // column.
    for (int i : {0, 5, 13}) {
        QCOMPARE(all[i][2], u8("-"));
        QCOMPARE(all[i][3], u8("-"));
    }
    // Every sub-menu except row 4 links to an http address in a .example domain and opens in
    // _blank.
    for (int i : {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18}) {
        QVERIFY(all[i][2].startsWith(u8("http://")));
        QVERIFY(all[i][2].contains(u8(".example/")));
        QCOMPARE(all[i][3], u8("_blank"));
    }
    // Row 4 is a mailto address opened in _top, and the last main menu, row 19, shares that
    // address.
    QVERIFY(all[4][2].startsWith(u8("mailto:")));
    QVERIFY(all[4][2].endsWith(u8(".example")));
    QCOMPARE(all[4][3], u8("_top"));
    QCOMPARE(all[19][2], all[4][2]);
    QCOMPARE(all[19][3], u8("_top"));
    QCOMPARE(all[0][1], u8("禾川软件"));

    QCOMPARE(nameEdit()->text(), QString());
    QCOMPARE(urlEdit()->text(), u8("http://"));
    QCOMPARE(typeCombo()->currentIndex(), 0);
    QCOMPARE(targetCombo()->currentIndex(), 0);
    // Default colour of each of the seven swatches.
    const std::pair<const char *, QColor> swatches[] = {
        {"Shape_MenuBkColor", QColor(0xF4, 0xF4, 0xF4)},
        {"Shape_MenuFontColor", QColor(0, 0, 0)},
        {"Shape_MenuOverBkColor", QColor(0xCC, 0xCC, 0xCC)},
        {"Shape_MenuOverBorderColor", QColor(0x99, 0x99, 0x99)},
        {"Shape_MenuBarBkColor", QColor(0xCC, 0xCC, 0xCC)},
        {"Shape_MenuBarBorderColor", QColor(0x99, 0x99, 0x99)},
        {"Shape_MenuBarFontColor", QColor(0, 0, 0)},
    };
    for (const auto &[name, colour] : swatches)
        QCOMPARE(child<QWidget>(name)->property("color").value<QColor>(), colour);
}

QTEST_MAIN(TestEditorLayout)
#include "TestEditorLayout.moc"
