// The menu item editor through its real widgets: buttons clicked, text typed,
// combo choices made with the keyboard, rows clicked in the list, and the
// message box, file dialog and colour dialog answered as a user would.
#include "GenerateMenuPage.h"
#include "MenuPageTemplate.h"
#include "ModalWatcher.h"

#include "app/QuillaryApplication.h"
#include "menuform/TForm_MultilayerSlipmMenu.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Turns UTF-8 literals into QStrings, so the Chinese texts written in this file compare equal to
// what the widgets show.
QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// The type-column texts for a main-menu row and a sub-menu row, compared against column 0 of the
// list.
const char *const MainKind = "主菜单 +";
const char *const SubKind = "子菜单 -";

} // namespace

class TestEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAreNamedAndPlaced_data();
    void controlsAreNamedAndPlaced();
    void listIsAReportOfFourColumns();
    void listRowsLeaveRoomForTheirText();
    void startsWithTheDemonstrationMenu();

    void addWritesTheRowTheTypeChoiceSays_data();
    void addWritesTheRowTheTypeChoiceSays();
    void addResetsTheEntryFields();
    void addWithEmptyNameIsRefused();

    void modifyOverwritesTheSelectedRow();
    void modifyWithoutSelectionDoesNothing();
    void modifyWithEmptyNameIsRefused();

    void clickCopiesTheRowIntoTheFields_data();
    void clickCopiesTheRowIntoTheFields();
    void clickThenModifyKeepsTheDashAddress();

    void upAndDownExchangeRows();
    void upOnFirstAndDownOnLastDoNothing();
    void deleteRemovesTheSelectedRowOnly();
    void clearRemovesEverything();

    void fileButtonPicksAPage();
    void fileButtonIsIdleForMainMenuWithoutLink();
    void cancelledFileDialogChangesNothing();

    void swatchTakesTheChosenColour_data();
    void swatchTakesTheChosenColour();
    void colourDialogOpensOnTheLastChoice();

private:
    // Looks a control up by object name anywhere under the form; a missing name ends the whole run
    // with qFatal, since every caller uses the pointer at once.
    template <typename T> T *child(const char *name) const {
        T *w = m_form->findChild<T *>(u8(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QTreeWidget *list() const { return child<QTreeWidget>("ListView1"); }
    QLineEdit *nameEdit() const { return child<QLineEdit>("Edit_MenuText"); }
    QLineEdit *urlEdit() const { return child<QLineEdit>("Edit_MenuURL"); }
    QComboBox *typeCombo() const { return child<QComboBox>("ComboBox_MenuType"); }
    QComboBox *targetCombo() const { return child<QComboBox>("ComboBox_URLType"); }

    QStringList row(int i) const;
    QList<QStringList> rows() const;
    int selectedRow() const;
    void click(const char *button);
    void typeInto(QLineEdit *edit, const QString &text);
    void choose(QComboBox *combo, int index);
    void clickRow(int i);
    void addRow(int type, const QString &name, const QString &url, int target);

    std::unique_ptr<QWidget> m_panel;
    menuform::TForm_MultilayerSlipmMenu *m_form = nullptr;
};

// The panel is sized before it is shown, so the form that fills it has a known size. The waits for
// exposure and activation matter because key clicks, setFocus and the focusWidget checks need the
// panel to be the active window.
void TestEditor::init() {
    m_panel = std::make_unique<QWidget>();
    m_panel->resize(520, 400);
    m_form = new menuform::TForm_MultilayerSlipmMenu(
        {tierglide::MenuPageTemplateLines, tierglide::GenerateMenuPage});
    m_form->ShowIn(m_panel.get());
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    m_panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
}

// Clearing m_form leaves no dangling pointer; listRowsLeaveRoomForTheirText calls cleanup and init
// itself to rebuild the form partway through the test.
void TestEditor::cleanup() {
    m_panel.reset(); // takes the form with it
    m_form = nullptr;
}

// The four column texts of top-level row i. An index past the end gives an empty list, so a
// comparison fails instead of dereferencing null.
QStringList TestEditor::row(int i) const {
    const QTreeWidgetItem *item = list()->topLevelItem(i);
    if (!item)
        return {};
    return {item->text(0), item->text(1), item->text(2), item->text(3)};
}

QList<QStringList> TestEditor::rows() const {
    QList<QStringList> all;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        all.append(row(i));
    return all;
}

// A row index is returned only when exactly one item is selected; -1 means none and -2 more than
// one.
int TestEditor::selectedRow() const {
    const QList<QTreeWidgetItem *> selected = list()->selectedItems();
    if (selected.size() != 1)
        return selected.isEmpty() ? -1 : -2;
    return list()->indexOfTopLevelItem(selected.first());
}

void TestEditor::click(const char *button) {
    QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton);
}

void TestEditor::typeInto(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    // Latin letters come as key presses; Chinese text as the input method
    // commits it.
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(edit, char(ch.unicode()));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(edit, &commit);
        }
    }
    // Fails if the field filtered or rewrote what was typed.
    QCOMPARE(edit->text(), text);
}

// Home moves to index 0 and each Down one item further, so index 2 is Home, Down, Down. The final
// comparison fails if the combo ignores the keys or has too few items.
void TestEditor::choose(QComboBox *combo, int index) {
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

// Scrolling first brings rows below the visible area, such as row 19 or an added row 20, into the
// viewport, so the rectangle is valid and the click at its centre lands on the row.
void TestEditor::clickRow(int i) {
    QTreeWidgetItem *item = list()->topLevelItem(i);
    QVERIFY(item);
    list()->scrollToItem(item);
    const QRect r = list()->visualItemRect(item);
    QVERIFY(r.isValid());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
}

// Type and target are chosen before the texts are typed, and each step checks its own result, so a
// failure shows which step went wrong before Add is clicked.
void TestEditor::addRow(int type, const QString &name, const QString &url, int target) {
    choose(typeCombo(), type);
    choose(targetCombo(), target);
    typeInto(nameEdit(), name);
    typeInto(urlEdit(), url);
    click("SpeedButton_Add");
}

// One data row per control, tagged with its object name. Positions are relative to each control's
// parent, because they are compared with pos().
void TestEditor::controlsAreNamedAndPlaced_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry"); // an empty size: only the position is fixed
    QTest::addColumn<QString>("text");

    // text defaults to empty, so a control given no text must show none in whichever widget kind
    // is read below.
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

// Exactly one widget may carry each name. The class name is compared exactly, namespace included,
// so a widget of a derived class fails.
void TestEditor::controlsAreNamedAndPlaced() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    const QList<QWidget *> found = m_form->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *w = found.first();
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->pos(), geometry.topLeft());
    if (!geometry.size().isEmpty())
        QCOMPARE(w->size(), geometry.size());
    // The shown text depends on the widget kind: a group box title, a label or edit text, a
    // combo's current item or a button caption. For swatches, frames, the list and the text edit
    // it stays empty and must match the empty expectation.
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
    // Buttons must be auto-raised and show the pointing hand. Combos must be non-editable, show
    // the hand and stay out of Tab focus; the bit test passes ClickFocus and NoFocus but fails
    // StrongFocus, which includes the TabFocus bit.
    if (auto *b = qobject_cast<QToolButton *>(w)) {
        QVERIFY(b->autoRaise());
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        QVERIFY(!c->isEditable());
        QCOMPARE(c->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!(c->focusPolicy() & Qt::TabFocus));
    }
    if (className.endsWith(u8("ColorSwatch")))
        QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
}

// Captions and pixel widths are compared column by column. The header must ignore clicks, rows
// show no expansion decoration, and the list allows one selected row at a time and no in-place
// editing.
void TestEditor::listIsAReportOfFourColumns() {
    QTreeWidget *l = list();
    QCOMPARE(l->columnCount(), 4);
    const QStringList captions{u8("类型"), u8("菜单名称"), u8("链接地址"), u8("打开方式")};
    const int widths[] = {60, 110, 200, 60};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(l->headerItem()->text(c), captions[c]);
        QCOMPARE(l->header()->sectionSize(c), widths[c]);
    }
    QVERIFY(!l->header()->sectionsClickable());
    QVERIFY(!l->rootIsDecorated());
    QCOMPARE(l->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(l->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(l->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(child<QComboBox>("ComboBox_URLType")->count(), 4);
    QCOMPARE(child<QToolButton>("SpeedButton_Down")->toolTip(), u8("向下移动菜单"));
    QCOMPARE(child<QToolButton>("SpeedButton_Up")->toolTip(), u8("向上移动菜单"));
    QVERIFY(!child<QToolButton>("SpeedButton_Up")->icon().isNull());
    QVERIFY(!child<QToolButton>("SpeedButton_Html")->icon().isNull());
    // The form fills its parent and keeps the form's colour and font.
    QCOMPARE(m_form->geometry(), m_panel->rect());
    // pixelSize() returns -1 for a font sized in points, so this also requires the form's font to
    // be set in pixels.
    QCOMPARE(m_form->palette().color(QPalette::Window), QColor(0xDD, 0xDD, 0xDD));
    QCOMPARE(m_form->font().pixelSize(), 12);
    QCOMPARE(m_form->font().family(), u8("宋体"));
    // The template: 53 lines, the maker's credit an HTML comment of its own.
    const QStringList lines = child<QPlainTextEdit>("RichEdit1")->toPlainText().split(QChar(u'\n'));
    // Splitting on '\n' yields one more piece than there are line breaks, so 54 pieces means
    // exactly 53 breaks. Piece 52 must be exactly "<body>", and piece 39 must be a whole HTML
    // comment on one line that contains the expected credit text.
    QCOMPARE(lines.size(), 54);
    QCOMPARE(lines[52], u8("<body>"));
    QVERIFY(lines[39].startsWith(u8("<!--")) && lines[39].endsWith(u8("-->")));
    QVERIFY(lines[39].contains(u8("禾川软件")));
}

void TestEditor::listRowsLeaveRoomForTheirText() {
    // The list as the program shows it, in its 宋体 drawn from the font's
    // bitmaps: in every cell of the first rows the text keeps clear of the
    // grid lines above and below it, and the "_" of "_blank" is drawn in
    // full, not cut off by the line under the row.
    const QFont before = QApplication::font();
    // The substitutions and the SongFont(12) application font are installed before the form is
    // rebuilt through cleanup and init, so the new widgets are created under that font. The
    // previous font is put back straight away so it does not carry into later tests.
    QuillaryApplication::InstallFontSubstitutions();
    QApplication::setFont(QuillaryApplication::SongFont(12));
    cleanup();
    init();
    QApplication::setFont(before);
    QTreeWidget *l = list();
    const QImage shot = l->viewport()->grab().toImage();
    // A pixel counts as ink when its grey value is below 128. The screenshot covers the viewport
    // only, so cell rectangles from visualRect, which are in viewport coordinates, index it
    // directly.
    const auto dark = [&](int x, int y) { return qGray(shot.pixel(x, y)) < 128; };
    // Checks the first four rows in all four columns. top and bottom become the first and last
    // scan lines holding any ink; x stops one short of cell.right().
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QRect cell = l->visualRect(l->model()->index(r, c));
            QVERIFY(cell.height() > 0);
            int top = -1;
            int bottom = -1;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x < cell.right(); ++x)
                    if (dark(x, y)) {
                        if (top < 0)
                            top = y;
                        bottom = y;
                    }
            const QString where = QString::fromLatin1("row %1, column %2").arg(r).arg(c);
            QVERIFY2(top >= 0, qPrintable(where + u8(": no text drawn")));
            // QRect's bottom() is top() + height() - 1. The ink must start below the cell's first
            // line and end at least two lines above its last: for a cell spanning y 20 to 35, top
            // must be 21 or more and bottom 33 or less.
            QVERIFY2(top > cell.top(), qPrintable(where + u8(": text touches the line above")));
            QVERIFY2(bottom < cell.bottom() - 1,
                     qPrintable(where + u8(": text touches the line below")));
        }
    }
    // Row 2 is a sub-menu opened in a new window: its target cell starts with
    // the underscore, a run of dark pixels on the text's lowest line.
    const QRect cell = l->visualRect(l->model()->index(1, 3));
    // Confirms the cell's text first, so the pixel test below really looks at an underscore.
    QCOMPARE(l->topLevelItem(1)->text(3), u8("_blank"));
    const int underscoreWidth = l->fontMetrics().horizontalAdvance(QChar(u'_'));
    // For each scan line, counts the ink in a strip that starts at the cell's left edge and is 4
    // pixels wider than one underscore; run keeps the largest count. With a 6-pixel underscore the
    // strip is 10 pixels wide, and some line must hold at least 3 ink pixels.
    int run = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        int line = 0;
        for (int x = cell.left(); x < cell.left() + 4 + underscoreWidth; ++x)
            line += dark(x, y) ? 1 : 0;
        run = std::max(run, line);
    }
    QVERIFY2(run >= underscoreWidth / 2, "the underscore of _blank is not drawn");
}

// Rows 0, 5, 13 and 19 are main menus and the other 16 are sub-menus. Rows 0, 5 and 13 have no
// link and show "-" as address and target. Row 19 links to the same mailto address as row 4, and
// both open in _top. Every row must have a name.
void TestEditor::startsWithTheDemonstrationMenu() {
    const QList<QStringList> all = rows();
    QCOMPARE(all.size(), 20);
    QCOMPARE(selectedRow(), -1);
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
    for (int i : {0, 5, 13}) {
        QCOMPARE(all[i][2], u8("-"));
        QCOMPARE(all[i][3], u8("-"));
    }
    for (int i : {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18}) {
        QVERIFY(all[i][2].startsWith(u8("http://")));
        QVERIFY(all[i][2].contains(u8(".example/")));
        QCOMPARE(all[i][3], u8("_blank"));
    }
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

// Type index 0 is a main menu without link, 1 a main menu with link and 2 a sub-menu. The target
// indices follow from the expected rows: 0 gives _blank, 1 _top, 2 _self and 3 _parent. Type 0
// writes "-" for address and target whatever was typed or chosen.
void TestEditor::addWritesTheRowTheTypeChoiceSays_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("main menu without link ignores the address")
        << 0 << u8("主页") << u8("http://x.example/") << 2
        << QStringList{u8(MainKind), u8("主页"), u8("-"), u8("-")};
    QTest::newRow("main menu with link")
        << 1 << u8("论坛") << u8("http://bbs.example/") << 3
        << QStringList{u8(MainKind), u8("论坛"), u8("http://bbs.example/"), u8("_parent")};
    QTest::newRow("sub-menu keeps the untouched address")
        << 2 << u8("子项") << u8("http://") << 1
        << QStringList{u8(SubKind), u8("子项"), u8("http://"), u8("_top")};
    // A single space is accepted as a name, and a sub-menu stores an empty address as empty.
    QTest::newRow("a blank is a name")
        << 2 << u8(" ") << u8("") << 2 << QStringList{u8(SubKind), u8(" "), u8(""), u8("_self")};
    QTest::newRow("local path kept as typed")
        << 2 << u8("本地") << u8(R"(C:\web\a.htm)") << 0
        << QStringList{u8(SubKind), u8("本地"), u8(R"(C:\web\a.htm)"), u8("_blank")};
}

// The new row is appended after the existing ones, which must come through unchanged; after the 20
// demonstration rows it becomes row 20.
void TestEditor::addWritesTheRowTheTypeChoiceSays() {
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, url);
    QFETCH(int, target);
    QFETCH(QStringList, expected);
    const QList<QStringList> before = rows();
    addRow(type, name, url, target);
    QCOMPARE(list()->topLevelItemCount(), before.size() + 1);
    QCOMPARE(row(before.size()), expected);
    QCOMPARE(rows().mid(0, before.size()), before);
}

void TestEditor::addResetsTheEntryFields() {
    clickRow(2);
    QCOMPARE(selectedRow(), 2);
    addRow(2, u8("新菜单"), u8("http://n.example/"), 3);
    QCOMPARE(nameEdit()->text(), QString());
    QCOMPARE(urlEdit()->text(), u8("http://"));
    QCOMPARE(QApplication::focusWidget(), nameEdit());
    QCOMPARE(typeCombo()->currentIndex(), 2);
    QCOMPARE(targetCombo()->currentIndex(), 3);
    QVERIFY(!list()->topLevelItem(20)->isSelected());
    QCOMPARE(selectedRow(), 2);
}

// The name field is still empty from init. The callback records the box's text, title and icon
// before clicking its first button, and the checks after the click read those captured values. The
// refused Add leaves 20 rows and keeps the typed address and the type choice.
void TestEditor::addWithEmptyNameIsRefused() {
    choose(typeCombo(), 1);
    typeInto(urlEdit(), u8("http://kept.example/"));
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalWatcher watcher([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    click("SpeedButton_Add");
    QVERIFY(watcher.answered());
    QCOMPARE(watcher.unexpectedWindows(), 0);
    QCOMPARE(text, u8("特效信息不完整"));
    QCOMPARE(title, u8("错误"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(list()->topLevelItemCount(), 20);
    QCOMPARE(urlEdit()->text(), u8("http://kept.example/"));
    QCOMPARE(typeCombo()->currentIndex(), 1);
}

// Row 3, a sub-menu, becomes a main menu with link opening in _self (target index 2). The row
// count, the selection and the entry fields stay as they were.
void TestEditor::modifyOverwritesTheSelectedRow() {
    clickRow(3);
    choose(typeCombo(), 1);
    choose(targetCombo(), 2);
    typeInto(nameEdit(), u8("改过的"));
    typeInto(urlEdit(), u8("http://changed.example/"));
    click("SpeedButton_Modify");
    QCOMPARE(row(3),
             (QStringList{u8(MainKind), u8("改过的"), u8("http://changed.example/"), u8("_self")}));
    QCOMPARE(list()->topLevelItemCount(), 20);
    QCOMPARE(selectedRow(), 3);
    QCOMPARE(nameEdit()->text(), u8("改过的"));
    QCOMPARE(urlEdit()->text(), u8("http://changed.example/"));
}

// No row is selected, so Modify does nothing, whether the name is empty or filled. The callback
// closes any window it is handed, and the 50 ms wait lets pending events run before answered() is
// checked.
void TestEditor::modifyWithoutSelectionDoesNothing() {
    const QList<QStringList> before = rows();
    ModalWatcher watcher([](QWidget *w) { w->close(); });
    click("SpeedButton_Modify"); // empty name, nothing selected: not even a message
    typeInto(nameEdit(), u8("x"));
    click("SpeedButton_Modify");
    QTest::qWait(50);
    QVERIFY(!watcher.answered());
    QCOMPARE(rows(), before);
}

// Typing an empty string clears the name copied from row 1. The refused Modify must show the same
// message as a refused Add and leave the row unchanged.
void TestEditor::modifyWithEmptyNameIsRefused() {
    clickRow(1);
    const QStringList before = row(1);
    typeInto(nameEdit(), QString());
    QString text;
    ModalWatcher watcher([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        text = box->text();
        box->accept();
    });
    click("SpeedButton_Modify");
    QVERIFY(watcher.answered());
    QCOMPARE(watcher.unexpectedWindows(), 0);
    QCOMPARE(text, u8("特效信息不完整"));
    QCOMPARE(row(1), before);
}

// targetBefore is chosen before the row is clicked. A null url means the address box must receive
// the row's own address; otherwise it must show the given text.
void TestEditor::clickCopiesTheRowIntoTheFields_data() {
    QTest::addColumn<int>("rowIndex");
    QTest::addColumn<int>("targetBefore");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("target");
    // Row 0 has "-" as target, so the combo keeps the earlier choice 1. Row 1 opens in _blank and
    // moves the combo from 3 to 0. Row 19, a main menu with link opening in _top, gives type 1 and
    // target 1.
    QTest::newRow("main menu without link keeps the target choice") << 0 << 1 << u8("-") << 0 << 1;
    QTest::newRow("sub-menu") << 1 << 3 << QString() << 2 << 0;
    QTest::newRow("main menu with link") << 19 << 0 << QString() << 1 << 1;
}

void TestEditor::clickCopiesTheRowIntoTheFields() {
    QFETCH(int, rowIndex);
    QFETCH(int, targetBefore);
    QFETCH(QString, url);
    QFETCH(int, type);
    QFETCH(int, target);
    choose(targetCombo(), targetBefore);
    clickRow(rowIndex);
    QCOMPARE(selectedRow(), rowIndex);
    QCOMPARE(nameEdit()->text(), row(rowIndex)[1]);
    QCOMPARE(urlEdit()->text(), url.isNull() ? row(rowIndex)[2] : url);
    QCOMPARE(typeCombo()->currentIndex(), type);
    QCOMPARE(targetCombo()->currentIndex(), target);

    // A sub-menu opening with "_self" selects that target.
    addRow(2, u8("自身"), u8("http://self.example/"), 2);
    // Both combos are moved to index 0 first, so reading 2 and 2 after clicking row 20 can only
    // come from the row.
    choose(targetCombo(), 0);
    choose(typeCombo(), 0);
    clickRow(20);
    QCOMPARE(typeCombo()->currentIndex(), 2);
    QCOMPARE(targetCombo()->currentIndex(), 2);
}

// Choosing a type with link and target _parent (index 3), then modifying, writes the "-" copied
// into the address box as the address. row(5)[1] is read after the modify, so the name is compared
// with itself, and only type, address and target are really checked.
void TestEditor::clickThenModifyKeepsTheDashAddress() {
    clickRow(5); // a main menu without link: the address box shows "-"
    choose(typeCombo(), 1);
    choose(targetCombo(), 3);
    click("SpeedButton_Modify");
    QCOMPARE(row(5), (QStringList{u8(MainKind), row(5)[1], u8("-"), u8("_parent")}));
}

// Starting from rows b0 b1 b2 b3, Up on row 2 gives b0 b2 b1 b3 with row 1 selected. Two Downs
// give b0 b1 b2 b3 with row 2 selected, then b0 b1 b3 b2 with row 3 selected. The name typed
// before moving is neither written into a row nor cleared.
void TestEditor::upAndDownExchangeRows() {
    const QList<QStringList> before = rows();
    clickRow(2);
    typeInto(nameEdit(), u8("未改"));
    click("SpeedButton_Up");
    QCOMPARE(row(1), before[2]);
    QCOMPARE(row(2), before[1]);
    QCOMPARE(selectedRow(), 1);
    QCOMPARE(nameEdit()->text(), u8("未改"));
    click("SpeedButton_Down");
    click("SpeedButton_Down");
    QCOMPARE(row(1), before[1]);
    QCOMPARE(row(2), before[3]);
    QCOMPARE(row(3), before[2]);
    QCOMPARE(selectedRow(), 3);
    // Moving a main menu moves all four texts.
    clickRow(5);
    // Rows 5 and 6 were untouched by the moves above, so before[5] and before[6] still describe
    // them; Down swaps the whole rows, type column included.
    click("SpeedButton_Down");
    QCOMPARE(row(6), before[5]);
    QCOMPARE(row(5), before[6]);
}

// With nothing selected, both buttons do nothing. Up on the first row and Down on the last change
// nothing and keep that row selected.
void TestEditor::upOnFirstAndDownOnLastDoNothing() {
    const QList<QStringList> before = rows();
    click("SpeedButton_Up"); // nothing selected
    click("SpeedButton_Down");
    QCOMPARE(rows(), before);
    clickRow(0);
    click("SpeedButton_Up");
    QCOMPARE(rows(), before);
    QCOMPARE(selectedRow(), 0);
    clickRow(19);
    click("SpeedButton_Down");
    QCOMPARE(rows(), before);
    QCOMPARE(selectedRow(), 19);
}

// Delete with nothing selected changes nothing. Deleting row 4 removes only that row. Afterwards
// nothing is selected, the fields are reset and the name field has focus.
void TestEditor::deleteRemovesTheSelectedRowOnly() {
    QList<QStringList> expected = rows();
    click("SpeedButton_Del"); // nothing selected
    QCOMPARE(rows(), expected);
    clickRow(4);
    click("SpeedButton_Del");
    expected.removeAt(4);
    QCOMPARE(rows(), expected);
    QCOMPARE(selectedRow(), -1);
    QCOMPARE(nameEdit()->text(), QString());
    QCOMPARE(urlEdit()->text(), u8("http://"));
    QCOMPARE(QApplication::focusWidget(), nameEdit());
}

// Clear empties the list, resets both entry fields and returns focus to the name field.
void TestEditor::clearRemovesEverything() {
    typeInto(nameEdit(), u8("名字"));
    typeInto(urlEdit(), u8("http://u.example/"));
    click("SpeedButton_Clear");
    QCOMPARE(list()->topLevelItemCount(), 0);
    QCOMPARE(nameEdit()->text(), QString());
    QCOMPARE(urlEdit()->text(), u8("http://"));
    QCOMPARE(QApplication::focusWidget(), nameEdit());
}

// The temporary folder holds two pages and a text file, each created empty by opening it for
// writing; each QFile closes as it leaves scope. Type 2, a sub-menu, is chosen so the file button
// is active.
void TestEditor::fileButtonPicksAPage() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"a.htm", "b.html", "c.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString picked = dir.filePath(u8("a.htm"));
    choose(typeCombo(), 2);
    QString title, objectName;
    QStringList filters, patterns;
    ModalWatcher watcher([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        objectName = dialog->objectName();
        filters = dialog->nameFilters();
        // Only Qt's own widget-based dialog has the fileNameEdit child and the QFileSystemModel
        // looked up here, so the non-native option is checked first.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        if (auto *model = dialog->findChild<QFileSystemModel *>())
            patterns = model->nameFilters();
        auto *nameBox = dialog->findChild<QLineEdit *>(u8("fileNameEdit"));
        QVERIFY(nameBox);
        // The user goes to the folder, types the file's name and presses Enter.
        dialog->setDirectory(dir.path());
        // Typing the name and pressing Return accepts the dialog; the address box must then hold
        // the full path of a.htm in the temporary folder.
        QTest::keyClicks(nameBox, u8("a.htm"));
        QTest::keyClick(nameBox, Qt::Key_Return);
    });
    click("SpeedButton_Html");
    QVERIFY(watcher.answered());
    QCOMPARE(watcher.unexpectedWindows(), 0);
    QCOMPARE(title, u8("选择网页文件"));
    QCOMPARE(objectName, u8("OpenDialog1"));
    // One filter text names both extensions; the model's patterns show it was parsed into *.htm
    // and *.html.
    QCOMPARE(filters, QStringList{u8("网页文件(*.htm;*.html)")});
    QCOMPARE(patterns, (QStringList{u8("*.htm"), u8("*.html")}));
    QCOMPARE(urlEdit()->text(), picked);
}

void TestEditor::fileButtonIsIdleForMainMenuWithoutLink() {
    choose(typeCombo(), 0);
    ModalWatcher watcher([](QWidget *w) { w->close(); });
    click("SpeedButton_Html");
    QTest::qWait(50);
    QVERIFY(!watcher.answered());
    QCOMPARE(urlEdit()->text(), u8("http://"));
}

// Escape rejects the dialog, and the address typed before must survive unchanged.
void TestEditor::cancelledFileDialogChangesNothing() {
    choose(typeCombo(), 1);
    typeInto(urlEdit(), u8("http://before.example/"));
    ModalWatcher watcher([](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    click("SpeedButton_Html");
    QVERIFY(watcher.answered());
    QCOMPARE(watcher.unexpectedWindows(), 0);
    QCOMPARE(urlEdit()->text(), u8("http://before.example/"));
}

// One data row per swatch, named after it, so each of the seven is tested in turn.
void TestEditor::swatchTakesTheChosenColour_data() {
    QTest::addColumn<QString>("swatch");
    for (const char *name : {"Shape_MenuBkColor", "Shape_MenuFontColor", "Shape_MenuOverBkColor",
                             "Shape_MenuOverBorderColor", "Shape_MenuBarBkColor",
                             "Shape_MenuBarBorderColor", "Shape_MenuBarFontColor"})
        QTest::newRow(name) << u8(name);
}

// Records every swatch's colour first, so the test can show that only the clicked one changed.
void TestEditor::swatchTakesTheChosenColour() {
    QFETCH(QString, swatch);
    QList<QWidget *> swatches;
    QList<QColor> before;
    for (QWidget *w : m_form->findChildren<QWidget *>()) {
        if (w->objectName().startsWith(u8("Shape_"))) {
            swatches.append(w);
            before.append(w->property("color").value<QColor>());
        }
    }
    // Shape1 has no underscore after "Shape" and is not counted, so exactly seven must remain.
    QCOMPARE(swatches.size(), 7);
    QWidget *target = child<QWidget>(qPrintable(swatch));
    // The callback sets this colour and presses Return, which accepts the dialog.
    const QColor chosen(0x12, 0x80, 0xEF);
    QString objectName;
    ModalWatcher watcher([&](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        QVERIFY(dialog);
        objectName = dialog->objectName();
        QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
        dialog->setCurrentColor(chosen);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // Any button and any point of the swatch opens the dialog.
    QTest::mousePress(target, Qt::RightButton, {}, QPoint(2, 15));
    // The dialog is already answered while the button is still held, so it opens on the press; the
    // release comes afterwards.
    QVERIFY(watcher.answered());
    QCOMPARE(watcher.unexpectedWindows(), 0);
    QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(2, 15));
    QCOMPARE(objectName, u8("ColorDialog1"));
    // Only the target swatch takes the chosen colour. Each grab must show that swatch's colour at
    // its centre and black at the top-left pixel, the frame.
    for (qsizetype i = 0; i < swatches.size(); ++i) {
        const QColor expected = swatches[i] == target ? chosen : before[i];
        QCOMPARE(swatches[i]->property("color").value<QColor>(), expected);
        // And what the swatch shows: filled with the colour, inside its frame.
        const QImage shot = swatches[i]->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), expected);
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
    }
}

// answer builds one callback per dialog. The callback captures opened by reference and the pick by
// value; an invalid QColor() means cancel.
void TestEditor::colourDialogOpensOnTheLastChoice() {
    QList<QColor> opened;
    auto answer = [&](const QColor &pick) {
        return [&opened, pick](QWidget *w) {
            auto *dialog = qobject_cast<QColorDialog *>(w);
            QVERIFY(dialog);
            opened.append(dialog->currentColor());
            if (pick.isValid()) {
                dialog->setCurrentColor(pick);
                dialog->accept();
            } else {
                dialog->setCurrentColor(Qt::green); // changed, then cancelled
                dialog->reject();
            }
        };
    };
    // menuBk starts at F4F4F4 and barFont at black, so the colours the dialogs open on can be told
    // apart from the swatches' own.
    QWidget *menuBk = child<QWidget>("Shape_MenuBkColor");
    QWidget *barFont = child<QWidget>("Shape_MenuBarFontColor");
    {
        ModalWatcher w(answer(QColor(0x40, 0x80, 0xFF)));
        QTest::mouseClick(menuBk, Qt::LeftButton);
        QVERIFY(w.answered());
        QCOMPARE(w.unexpectedWindows(), 0);
    }
    {
        ModalWatcher w(answer(QColor())); // cancel
        QTest::mouseClick(barFont, Qt::LeftButton);
        QVERIFY(w.answered());
        QCOMPARE(w.unexpectedWindows(), 0);
    }
    {
        ModalWatcher w(answer(QColor())); // cancel again
        QTest::mouseClick(barFont, Qt::LeftButton);
        QVERIFY(w.answered());
        QCOMPARE(w.unexpectedWindows(), 0);
    }
    // The first dialog opens on black, not on menuBk's F4F4F4. The second opens on the colour
    // accepted for the other swatch. The third still opens on that colour, so the green set before
    // the cancel was not kept. Both cancels leave barFont black.
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened[0], QColor(Qt::black));
    QCOMPARE(opened[1], QColor(0x40, 0x80, 0xFF));
    QCOMPARE(opened[2], QColor(0x40, 0x80, 0xFF));
    QCOMPARE(menuBk->property("color").value<QColor>(), QColor(0x40, 0x80, 0xFF));
    QCOMPARE(barFont->property("color").value<QColor>(), QColor(0, 0, 0));
}

QTEST_MAIN(TestEditor)
#include "TestEditor.moc"
