// The main window: layout, the category browser on real catalogue files,
// the title-bar drag, the split reset and the code pane's clipboard commands.
#include "app/TForm_Main.h"
#include "catalogue/CategoryBrowser.h"
#include "catalogue/EffectListModel.h"
#include "host/EffectHost.h"
#include "support/ProgramFolderFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

namespace {

// Catalogue written to system/efx.tvo before the window is built, so the opening Good listing
// comes from it. Fields are split on '|': the first becomes the item's UserRole value and the
// second its caption. Good declares Number=3 but has no Good002, so row 1 is built from a missing
// key. Time002's value starts with a blank. Text declares Number=0 although Text001 is present, so
// the declared count, not the lines present, decides what is listed.
const char *kCatalogue = "[Good]\n"
                         "Number=3\n"
                         "Good001=1|多级滑动菜单|0|tierglide.tvo|\n"
                         "Good003=0|第三个|0|\n"
                         "[Time]\n"
                         "Number=2\n"
                         "Time001=0|数字时钟|0|\n"
                         "Time002= 0|空格开头|0|\n"
                         "[Text]\n"
                         "Number=0\n"
                         "Text001=0|不列出|0|\n";

// Looks up a descendant by object name. When none matches it logs the name and returns nullptr, so
// the log shows which control a later failure concerns.
template <typename T> T *child(QWidget *window, const char *name) {
    T *widget = window->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

} // namespace

// QtTest runs init before and cleanup after every private slot, so each test gets a freshly
// written program folder and a new window.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndStartState();
    void everyCommandHasItsControl();
    void categoriesFillListAndLabel();
    void missingAndEmptyCatalogues();
    void absurdNumberIsBounded();
    void upAndDownStopAtTheEnds();
    void toolTipNamesTheSelectedEntry();
    void titleDragFollowsTheMouse();
    void rightButtonStartsNoDrag();
    void splitResetRestoresTheListPane();
    void clipboardCommandsActOnTheSelection();

private:
    // Created before the form in init, so the catalogue files exist when TForm_Main first reads
    // them.
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::unique_ptr<TForm_Main> m_form;
    // The helpers look controls up by object name on every call, so they keep working after a
    // category click refills the list.
    QListView *list() { return child<QListView>(m_form.get(), "ListView_EfxName"); }
    QString label() { return child<QLabel>(m_form.get(), "Label_EfxNumber")->text(); }
    void click(const char *name) {
        QTest::mouseClick(child<QToolButton>(m_form.get(), name), Qt::LeftButton);
    }
    // The browser's current row, or -1 when nothing is selected; the tests rely on -1 after each
    // refill.
    int selectedRow() { return m_form->browser()->ItemIndex(); }
};

void TestMainWindow::init() {
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_folder->writeGb(QStringLiteral("system/efx.tvo"), QString::fromUtf8(kCatalogue));
    m_form = std::make_unique<TForm_Main>();
    m_form->show();
    // Mouse clicks sent before the window is mapped could miss it, so every test waits for the
    // window to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestMainWindow::cleanup() {
    // Torn down in reverse order of creation: the window goes before the folder it read from.
    m_form.reset();
    m_folder.reset();
}

void TestMainWindow::layoutAndStartState() {
    QCOMPARE(m_form->objectName(), QStringLiteral("Form_Main"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("妙码工坊v4.0"));
    QVERIFY(m_form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_form->size(), QSize(700, 507));
    // Equal minimum and maximum sizes fix the frameless window at 700 x 507.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(!child<QLabel>(m_form.get(), "Image_Top")->pixmap().isNull());
    // Three title-bar buttons, 24 pixels apart and 20 wide. The last one starts at 673 and so ends
    // at 693, inside the 700-pixel width.
    for (const auto &[name, x, tip] :
         {std::tuple{"Image_Tarvo", 625, "禾川主页"}, std::tuple{"Image_Minimize", 649, "最小化"},
          std::tuple{"Image_Close", 673, "关闭"}}) {
        QToolButton *area = child<QToolButton>(m_form.get(), name);
        QCOMPARE(area->geometry(), QRect(x, 4, 20, 19));
        QCOMPARE(area->toolTip(), QString::fromUtf8(tip));
    }
    // Panel_Mid leaves 11 pixels on both sides: 11 + 678 + 11 = 700. Its 678 width splits into 185
    // for the left pane, 5 for the splitter handle and 488 for the right pane.
    QCOMPARE(child<QWidget>(m_form.get(), "Panel_Mid")->geometry(), QRect(11, 41, 678, 451));
    QCOMPARE(child<QWidget>(m_form.get(), "Panel_Mid_Left")->width(), 185);
    QCOMPARE(child<QWidget>(m_form.get(), "Panel_Mid_Right")->size(), QSize(488, 399));
    QCOMPARE(child<QToolButton>(m_form.get(), "SpeedButton_Save")->geometry(),
             QRect(206, 4, 88, 23));
    auto *code = child<QPlainTextEdit>(m_form.get(), "RichEdit_Code");
    // The code pane does not start empty: its initial text begins with a line break.
    QVERIFY(code->toPlainText().startsWith(QLatin1Char('\n')));
    QCOMPARE(code->palette().color(QPalette::Base), QColor(0xE6, 0xE6, 0xFF));
    QCOMPARE(QFontInfo(code->font()).pixelSize(), 12);
    // Both fonts are compared after resolution, so a substitution by the system applies to both
    // sides alike.
    QCOMPARE(QFontInfo(code->font()).family(), QFontInfo(QFont(QStringLiteral("宋体"))).family());
    QVERIFY(child<QToolButton>(m_form.get(), "ToolButton_Good")->isChecked());
    // At start the Good category is checked, but no row is selected, no effect has been shown and
    // no plug-in is active.
    QCOMPARE(selectedRow(), -1);
    QCOMPARE(m_form->host()->LastEffectIndex(), -1);
    QVERIFY(!m_form->host()->PluginActive());
}

void TestMainWindow::everyCommandHasItsControl() {
    // QVERIFY2 reports the name, so a failure says which control is missing.
    for (const char *name :
         {"ToolButton_Set",     "ToolButton_Code",      "ToolButton_Tools",   "ToolButton_Help",
          "ToolButton_Good",    "ToolButton_Time",      "ToolButton_Text",    "ToolButton_Mouse",
          "ToolButton_Windows", "ToolButton_Picture",   "ToolButton_Play",    "ToolButton_Menu",
          "ToolButton_Other",   "ToolButton_Personal",  "SpeedButton_Down",   "SpeedButton_Up",
          "SpeedButton_Email",  "SpeedButton_HomePage", "SpeedButton_Change", "SpeedButton_Preview",
          "SpeedButton_Copy",   "SpeedButton_Help"})
        QVERIFY2(m_form->findChild<QAbstractButton *>(QString::fromLatin1(name)), name);
    // Captions are compared verbatim, including the '&' mnemonic markers and the trailing
    // ellipses.
    const std::pair<const char *, const char *> items[] = {
        {"Set_Font", "代码字体(&F)..."},    {"Set_Color", "背景颜色(&C)..."},
        {"menu_Exit", "退出程序(&X)"},      {"Code_Copy", "复制(&C)"},
        {"Code_Paste", "粘贴(&V)"},         {"Code_Cut", "剪切(&X)"},
        {"Code_Preview", "预览特效"},       {"Code_CopyAll", "复制特效(&L)"},
        {"Code_Save", "保存特效(&S)"},      {"Personal_Efx", "个人特效箱(&P)..."},
        {"Soft_Help", "使用方法(&H)"},      {"Write_Mail", "咨询信箱(&E)"},
        {"Tarvo_Homepage", "禾川主页(&H)"}, {"About_Me", "关于本软件(&A)..."}};
    for (const auto &[name, caption] : items) {
        QAction *action = m_form->findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY2(action, name);
        QCOMPARE(action->text(), QString::fromUtf8(caption));
    }
}

void TestMainWindow::categoriesFillListAndLabel() {
    QCOMPARE(label(), QStringLiteral("妙码特效：3个"));
    // The model pointer is taken once and used again after each category click, so the browser has
    // to refill this same model rather than replace it.
    EffectListModel *model = m_form->browser()->model();
    QCOMPARE(model->rowCount(), 3);
    // A missing key still yields an item: empty caption, blank page.
    const QList<std::pair<QString, int>> expected = {
        {QStringLiteral("多级滑动菜单"), 1}, {QString(), 0}, {QStringLiteral("第三个"), 0}};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(model->index(row).data(Qt::DisplayRole).toString(), expected[row].first);
        QCOMPARE(model->index(row).data(Qt::UserRole).toInt(), expected[row].second);
    }

    click("ToolButton_Time");
    // Each click re-reads the catalogue, and the label shows that section's declared Number.
    QCOMPARE(label(), QStringLiteral("时间特效：2个"));
    QCOMPARE(model->index(1).data(Qt::UserRole).toInt(),
             0); // a value starting with a blank... trimmed to "0"

    click("ToolButton_Text");
    QCOMPARE(label(), QStringLiteral("文字特效：0个"));
    // Text declares Number=0, so Text001 is not listed even though it is present.
    QCOMPARE(model->rowCount(), 0);

    // The Personal button reads the personal catalogue.
    m_folder->writeGb(QStringLiteral("system/personal.tvo"),
                      QStringLiteral("[Personal]\nNumber=1\nPersonal001=0|我的特效|0|/x.htm|\n"));
    click("ToolButton_Personal");
    QCOMPARE(label(), QStringLiteral("个人特效：1个"));
    QCOMPARE(model->index(0).data().toString(), QStringLiteral("我的特效"));

    // Clicking the shown category again refills and drops the selection.
    m_form->browser()->SelectItem(0);
    QCOMPARE(selectedRow(), 0);
    click("ToolButton_Personal");
    QCOMPARE(selectedRow(), -1);
    // The list drops its selection on refill, but the host keeps 0 as the index of the last effect
    // shown.
    QCOMPARE(m_form->host()->LastEffectIndex(), 0);
}

void TestMainWindow::missingAndEmptyCatalogues() {
    struct Case {
        const char *name;
        QByteArray bytes;
        int expected;
    };
    // A single entry whose caption is 10 MiB of 'x' between bars, used to check that the line is
    // read in bounded form.
    QByteArray longLine =
        "[Time]\nNumber=1\nTime001=0|" + QByteArray(10 * 1024 * 1024, 'x') + "|0|\n";
    // Each case overwrites efx.tvo and clicks Time again. A section header without ']' still
    // counts as Time, so its Number=2 gives two rows even though no entries follow.
    const QList<Case> cases = {
        {"empty", QByteArray(), 0},
        {"garbage", QByteArray("\x01\xFF\xFE\x00\x80[[[==\n\r\x81", 13), 0},
        {"ten-megabyte line", longLine, 1},
        {"section without bracket", QByteArray("[Time\nNumber=2\n"), 2},
    };
    for (const Case &c : cases) {
        m_folder->writeBytes(QStringLiteral("system/efx.tvo"), c.bytes);
        click("ToolButton_Time");
        // QVERIFY2 with the case name so a failing row says which input failed.
        QVERIFY2(label() == QStringLiteral("时间特效：%1个").arg(c.expected), c.name);
        QCOMPARE(m_form->browser()->model()->rowCount(), c.expected);
    }
    // The 10 MB value is cut to 399 bytes, so its caption (no bar) is those.
    m_folder->writeBytes(QStringLiteral("system/efx.tvo"), longLine);
    click("ToolButton_Time");
    QCOMPARE(m_form->browser()->model()->index(0).data().toString().size(), 399);
    // With the file gone, clicking Good lists nothing and the label reads 0.
    QFile::remove(m_folder->file(QStringLiteral("system/efx.tvo")));
    click("ToolButton_Good");
    QCOMPARE(label(), QStringLiteral("妙码特效：0个"));
}

void TestMainWindow::absurdNumberIsBounded() {
    m_folder->writeGb(QStringLiteral("system/efx.tvo"),
                      QStringLiteral("[Time]\nNumber=2000000000\nTime001=0|一|0|\nTime002=0|二|0|\n"
                                     "Time003=0|三|0|\n"));
    click("ToolButton_Time");
    // Number=2000000000 is capped at MaxListedEntries. Only three entries exist, so any rows past
    // index 2 are blank items. The check on row 2 shows that real entries still fill the first
    // rows.
    const int n = CategoryBrowser::MaxListedEntries;
    QCOMPARE(label(), QStringLiteral("时间特效：%1个").arg(n));
    QCOMPARE(m_form->browser()->model()->rowCount(), n);
    QCOMPARE(m_form->browser()->model()->index(2).data().toString(), QStringLiteral("三"));
}

void TestMainWindow::upAndDownStopAtTheEnds() {
    // Time holds two rows, 0 and 1.
    click("ToolButton_Time");
    click("SpeedButton_Down"); // nothing selected: the first
    QCOMPARE(selectedRow(), 0);
    click("SpeedButton_Down");
    QCOMPARE(selectedRow(), 1);
    click("SpeedButton_Down"); // the last stays
    QCOMPARE(selectedRow(), 1);
    click("SpeedButton_Up");
    QCOMPARE(selectedRow(), 0);
    click("SpeedButton_Up"); // the first stays
    QCOMPARE(selectedRow(), 0);
    // Clicking the shown category again clears the selection, so Up once more starts from no
    // selection.
    click("ToolButton_Time");
    click("SpeedButton_Up"); // nothing selected: the first
    QCOMPARE(selectedRow(), 0);
    // The Text list is empty, so both buttons leave the row at -1.
    click("ToolButton_Text"); // an empty list: nothing happens
    click("SpeedButton_Down");
    click("SpeedButton_Up");
    QCOMPARE(selectedRow(), -1);
}

void TestMainWindow::toolTipNamesTheSelectedEntry() {
    QListView *view = list();
    // The view's own geometry for row 2 gives the click point, so the test does not depend on row
    // height or font.
    const QRect third = view->visualRect(m_form->browser()->model()->index(2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(selectedRow(), 2);
    // The tip counts from one: row 2 gives the number 3.
    QCOMPARE(view->toolTip(), QStringLiteral("第3个特效"));
    // A click on empty space drops the selection and empties the tip.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(5, view->viewport()->height() - 5));
    QCOMPARE(selectedRow(), -1);
    QCOMPARE(view->toolTip(), QString());
}

void TestMainWindow::titleDragFollowsTheMouse() {
    QWidget *title = child<QLabel>(m_form.get(), "Image_Top");
    // Moving the window first gives a known start position.
    m_form->move(100, 80);
    const QPoint start = m_form->pos();
    QPoint mouse(50, 20);
    QTest::mousePress(title, Qt::LeftButton, {}, mouse);
    QVERIFY(m_form->titleDrag().Dragging);
    // Many small moves: each event point is relative to the window at its
    // current position, which has moved with the mouse.
    QPoint total(0, 0);
    for (int step = 0; step < 20; ++step) {
        // Even steps move (3, 1) and odd steps (3, -2), so after 20 steps total is (60, -10). Each
        // move is given in title coordinates. The window has already moved by the earlier steps,
        // so the global offset from the press equals the running total. Example: step 1 sends (3,
        // -2) while the window sits at +(3, 1), which gives (6, -1).
        const QPoint delta(3, step % 2 ? -2 : 1);
        total += delta;
        QTest::mouseMove(title, mouse + delta);
        QCOMPARE(m_form->pos(), start + total);
    }
    QTest::mouseRelease(title, Qt::LeftButton, {}, mouse);
    // Releasing the left button ends the drag.
    QVERIFY(!m_form->titleDrag().Dragging);
    const QPoint end = m_form->pos();
    // Once the drag has ended, mouse moves leave the window where it is.
    QTest::mouseMove(title, mouse + QPoint(40, 40)); // no press: no move
    QCOMPARE(m_form->pos(), end);
}

void TestMainWindow::rightButtonStartsNoDrag() {
    QWidget *title = child<QLabel>(m_form.get(), "Image_Top");
    m_form->move(100, 80);
    // A right press alone starts no drag, so the move after it leaves the window at (100, 80).
    QTest::mousePress(title, Qt::RightButton, {}, QPoint(30, 10));
    QVERIFY(!m_form->titleDrag().Dragging);
    QTest::mouseMove(title, QPoint(60, 30));
    QCOMPARE(m_form->pos(), QPoint(100, 80));
    QTest::mouseRelease(title, Qt::RightButton, {}, QPoint(60, 30));

    // A right press during a left drag takes the press point anew; the drag
    // goes on from there.
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(30, 10));
    // A left press at (30, 10) and a move to (40, 10) shift the window right by 10, to (110, 80).
    QTest::mouseMove(title, QPoint(40, 10));
    QCOMPARE(m_form->pos(), QPoint(110, 80));
    // The right press at (20, 10) becomes the new anchor and records the window's left as 110
    // while the drag goes on.
    QTest::mousePress(title, Qt::RightButton, {}, QPoint(20, 10));
    QCOMPARE(m_form->titleDrag().PressFormLeft, 110);
    QVERIFY(m_form->titleDrag().Dragging);
    // Measured from the new anchor (20, 10), the point (25, 15) is an offset of (5, 5), which puts
    // the window at (115, 85).
    QTest::mouseMove(title, QPoint(25, 15));
    QCOMPARE(m_form->pos(), QPoint(115, 85));
    QTest::mouseRelease(title, Qt::RightButton, {}, QPoint(25, 15)); // any release ends it
    QVERIFY(!m_form->titleDrag().Dragging);
}

void TestMainWindow::splitResetRestoresTheListPane() {
    auto *splitter = child<QSplitter>(m_form.get(), "Splitter1");
    QWidget *pane = child<QWidget>(m_form.get(), "Panel_Mid_Left");
    // Handle 1 lies between the left pane and the right pane.
    QWidget *handle = splitter->handle(1);
    QCOMPARE(handle->geometry().x(), 185);
    QCOMPARE(handle->width(), 5);
    // The handle is dragged right by 120 and then left by 100. Each drag is followed by a reset,
    // so both directions are checked from the same start.
    for (int dx : {120, -100}) {
        // x = 2 falls inside the 5-pixel handle, and half the height keeps the grip clear of its
        // ends.
        const QPoint grip(2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(dx, 0));
        QVERIFY(pane->width() != 185);
        click("SpeedButton_Change");
        QCOMPARE(pane->x(), 0);
        QCOMPARE(pane->width(), 185);
        QCOMPARE(handle->geometry().x(), 185);
        // QRect::right() is x + width - 1. So 677 means the right pane reaches the last column of
        // the 678-wide Panel_Mid. It then starts at 190 and is 488 wide, the same as in the layout
        // test.
        QCOMPARE(child<QWidget>(m_form.get(), "Panel_Mid_Right")->geometry().right(), 677);
    }
}

void TestMainWindow::clipboardCommandsActOnTheSelection() {
    auto *code = child<QPlainTextEdit>(m_form.get(), "RichEdit_Code");
    auto trigger = [this](const char *name) {
        m_form->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    };
    // Positions: 0 and 1 are the first two characters, 2 is the blank, 3 and 4 the middle word, 5
    // the second blank, 6 and 7 the last word.
    code->setPlainText(QStringLiteral("前面 选中 后面"));
    QApplication::clipboard()->setText(QStringLiteral("原来"));
    // No selection: copy and cut change nothing, paste inserts at the caret.
    QTextCursor cursor = code->textCursor();
    // A caret at 2 with no selection. Copy and cut then leave both the clipboard and the text
    // unchanged.
    cursor.setPosition(2);
    code->setTextCursor(cursor);
    trigger("Code_Copy");
    trigger("Code_Cut");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("原来"));
    QCOMPARE(code->toPlainText(), QStringLiteral("前面 选中 后面"));
    trigger("Code_Paste");
    // Pasting at 2 inserts two characters, which moves the middle word from 3–4 to 5–6.
    QCOMPARE(code->toPlainText(), QStringLiteral("前面原来 选中 后面"));
    // With a selection.
    cursor.setPosition(5);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    code->setTextCursor(cursor);
    trigger("Code_Copy");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("选中"));
    QCOMPARE(code->toPlainText(), QStringLiteral("前面原来 选中 后面"));
    trigger("Code_Cut");
    // The cut leaves the two blanks that stood around the word next to each other.
    QCOMPARE(code->toPlainText(), QStringLiteral("前面原来  后面"));
    QApplication::clipboard()->setText(QStringLiteral("新"));
    // The cursor is fetched again after the cut, so the selection below is set on the current
    // document state.
    cursor = code->textCursor();
    cursor.setPosition(0);
    // Selecting 0–2 and then pasting replaces those two characters with the single clipboard
    // character.
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    code->setTextCursor(cursor);
    trigger("Code_Paste");
    QCOMPARE(code->toPlainText(), QStringLiteral("新原来  后面"));
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
