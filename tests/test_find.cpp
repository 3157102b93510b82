// Finding effects: the find window on the real main window and a temporary
// program folder (queries, ranking, opening a result, the gallery, files
// that change between searches), and the index on bad input.
#include "app/FindResultDelegate.h"
#include "app/FindResultModel.h"
#include "app/TForm_Find.h"
#include "app/TForm_Main.h"
#include "catalogue/CategoryBrowser.h"
#include "find/EffectIndex.h"
#include "find/FindText.h"
#include "host/EffectHost.h"
#include "platform/Gb2312.h"
#include "support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Good001 is a generator: plug-in flag 1, a library as target, and no code file. The other entries
// get code files in init. Captions mix Chinese and Latin, and some words appear in one entry's
// caption and another's code, so the tests can tell caption matches from code matches.
const char *kCatalogue = "[Good]\n"
                         "Number=3\n"
                         "Good001=1|完整插件|0|complete.tvo|\n"
                         "Good002=0|下雪特效|0|\n"
                         "Good003=0|Clock Banner|0|\n"
                         "[Time]\n"
                         "Number=2\n"
                         "Time001=0|数字时钟|0|\n"
                         "Time002=0|走马灯|0|\n"
                         "[Other]\n"
                         "Number=1\n"
                         "Other001=0|Snow Globe|0|\n";

// Rows as the window shows them: caption and category caption.
QStringList Rows(const QAbstractItemModel *model) {
    // Each row as caption/category caption, so one QCOMPARE checks the order and the category of
    // every result.
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        rows << index.data(Qt::DisplayRole).toString() + QLatin1Char('/') +
                    index.data(FindResultModel::CategoryCaptionRole).toString();
    }
    return rows;
}

// Counts pixels within `tolerance` of `color` on each channel, so that colours smoothed at the
// edges of drawn text still count. With the default of 8, a pixel off by 9 on one channel is not
// counted.
int CountColor(const QImage &image, const QColor &color, int tolerance = 8) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance &&
                std::abs(c.green() - color.green()) <= tolerance &&
                std::abs(c.blue() - color.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}

} // namespace

// Each test starts from a fresh MainWindowFixture made in init, so no find window, index or query
// carries over from the test before.
class TestFind : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuItemAndShortcutOpenTheWindowLazily();
    void queries_data();
    void queries();
    void codeMatchShowsTheLineWithTheMatchMarked();
    void openingAResultUnloadsTheGeneratorAndSelectsTheEntry();
    void keysMoveOpenAndClose();
    void emptyQueryShowsTheCurrentCategoryAsAGallery();
    void changedFilesAreSeenOnTheNextKeystroke();
    void reopeningSeesChangesMadeWhileClosed();
    void badInputGivesAClearEmptyResult_data();
    void badInputGivesAClearEmptyResult();
    void badFilesAreHarmless();
    void largeCatalogueAndLargeFile();

private:
    TForm_Find *openFind();
    void type(const QString &text);
    QLineEdit *edit() const;
    QListView *results() const;
    QString countText() const;

    std::unique_ptr<MainWindowFixture> m_f;
};

// Code files go in the category's folder: Good in system/, Time in time/, Other in other/. The
// personal catalogue and its code live in the user's data folder, with the target given relative
// to that folder.
void TestFind::init() {
    m_f = std::make_unique<MainWindowFixture>();
    m_f->writeGb(QStringLiteral("system/efx.tvo"), QString::fromUtf8(kCatalogue));
    // The same word appears as snowFlakes and in full-width letters, so queries can test case and
    // width folding on one file.
    m_f->writeGb(
        QStringLiteral("system/002.bos"),
        QStringLiteral("<script>\nvar snowFlakes = 20; // 雪花飘落\n</script>\n<p>ＳＮＯＷ</p>"));
    m_f->writeGb(QStringLiteral("system/003.bos"), QStringLiteral("<div id=\"clock\">时钟</div>"));
    m_f->writeGb(
        QStringLiteral("time/001.bos"),
        QStringLiteral("<script>\ndocument.write(new Date());\n</script>\n<p>全角ＡＢＣ</p>"));
    m_f->writeGb(QStringLiteral("time/002.bos"),
                 QStringLiteral("<marquee>\n  Let it SNOWFALL * [tick]\n</marquee>"));
    m_f->writeGb(QStringLiteral("other/001.bos"), QStringLiteral("<p>globe</p>"));
    m_f->writeGb(
        m_f->dataFolder() + QStringLiteral("personal.tvo"),
        QStringLiteral("[Personal]\nNumber=1\nPersonal001=0|我的按钮|0|personal/mine.htm|\n"));
    m_f->writeGb(m_f->dataFolder() + QStringLiteral("personal/mine.htm"),
                 QStringLiteral("<button>点我 ButtonX</button>"));
    // Opened last, so the main window reads the files written above.
    m_f->open();
}

void TestFind::cleanup() {
    m_f.reset();
}

// Valid only after openFind: findWindow() is null until the window is first asked for.
QLineEdit *TestFind::edit() const {
    return m_f->form()->findWindow()->findChild<QLineEdit *>(QStringLiteral("Edit_FindText"));
}

QListView *TestFind::results() const {
    return m_f->form()->findWindow()->findChild<QListView *>(QStringLiteral("ListView_FindResult"));
}

QString TestFind::countText() const {
    return m_f->form()
        ->findWindow()
        ->findChild<QLabel *>(QStringLiteral("Label_FindCount"))
        ->text();
}

// A window that never shows only warns here, so the checks that follow fail with their own
// messages.
TForm_Find *TestFind::openFind() {
    m_f->action("Find_Efx")->trigger();
    TForm_Find *find = m_f->form()->findWindow();
    if (find && !QTest::qWaitForWindowExposed(find))
        qWarning("the find window was not exposed");
    return find;
}

// Typed a character at a time, as the user types.
void TestFind::type(const QString &text) {
    // Cleared first, so every call starts a new query rather than adding to the last.
    edit()->clear();
    for (const QChar c : text) {
        // Characters beyond Latin-1 arrive as an input method sends them.
        QTest::sendKeyEvent(QTest::Press, edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The edit must hold exactly what was sent, or the search checks after it would test a
    // different query.
    QCOMPARE(edit()->text(), text);
}

// The find window is made on first use, is a separate non-modal window, and is reused after that.
void TestFind::menuItemAndShortcutOpenTheWindowLazily() {
    // Nothing of the window exists before it is asked for.
    QVERIFY(!m_f->form()->findWindow());
    QVERIFY(!m_f->form()->findChild<QWidget *>(QStringLiteral("Form_Find")));

    // First item of the tools menu, with its caption and shortcut.
    auto *tools = m_f->form()->findChild<QMenu *>(QStringLiteral("PopupMenu_Tools"));
    QVERIFY(tools);
    QCOMPARE(tools->actions().first()->objectName(), QStringLiteral("Find_Efx"));
    QCOMPARE(tools->actions().first()->text(), QStringLiteral("查找特效(&F)..."));
    QCOMPARE(tools->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));

    // Ctrl+F in the code pane, as the user presses it.
    QApplication::setActiveWindow(m_f->form());
    m_f->code()->setFocus();
    QTest::keyClick(m_f->code(), Qt::Key_F, Qt::ControlModifier);
    TForm_Find *find = m_f->form()->findWindow();
    QVERIFY(find);
    QVERIFY(find->isVisible());
    QVERIFY(find->isWindow());
    QVERIFY(!find->isModal());
    QCOMPARE(find->objectName(), QStringLiteral("Form_Find"));
    QVERIFY(edit());
    QVERIFY(results());
    // The main window still takes clicks while it is open.
    m_f->clickCategory("ToolButton_Time");
    QVERIFY(m_f->button("ToolButton_Time")->isChecked());
    // Opened again, it is the same window.
    m_f->action("Find_Efx")->trigger();
    QCOMPARE(m_f->form()->findWindow(), find);
}

// Expected rows, in rank order. Caption matches come first, then code matches in catalogue order:
// for snow, Snow Globe in Other ranks above the Good and Time entries matched in their code.
// Matching ignores case and folds full-width letters and spaces to plain ones, in the query and in
// the text. Every word must be found, in any order, and may sit inside a longer word. Brackets,
// stars and parentheses are plain characters, with no wildcards. A generator is found by its
// caption, never by its library's name.
void TestFind::queries_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("rows");
    const QStringList none;
    QTest::newRow("caption") << QStringLiteral("下雪")
                             << QStringList{QStringLiteral("下雪特效/妙码特效")};
    QTest::newRow("caption ranks above code")
        << QStringLiteral("时钟")
        << QStringList{QStringLiteral("数字时钟/时间特效"),
                       QStringLiteral("Clock Banner/妙码特效")};
    QTest::newRow("code, then catalogue order")
        << QStringLiteral("snow")
        << QStringList{QStringLiteral("Snow Globe/其他特效"), QStringLiteral("下雪特效/妙码特效"),
                       QStringLiteral("走马灯/时间特效")};
    QTest::newRow("upper case") << QStringLiteral("CLOCK")
                                << QStringList{QStringLiteral("Clock Banner/妙码特效")};
    QTest::newRow("several words")
        << QStringLiteral("snow 雪") << QStringList{QStringLiteral("下雪特效/妙码特效")};
    QTest::newRow("words in any order")
        << QStringLiteral("flakes  var") << QStringList{QStringLiteral("下雪特效/妙码特效")};
    QTest::newRow("full-width query")
        << QStringLiteral("ｃｌｏｃｋ") << QStringList{QStringLiteral("Clock Banner/妙码特效")};
    QTest::newRow("full-width code")
        << QStringLiteral("abc") << QStringList{QStringLiteral("数字时钟/时间特效")};
    QTest::newRow("full-width space between words")
        << QStringLiteral("snow　雪") << QStringList{QStringLiteral("下雪特效/妙码特效")};
    QTest::newRow("Chinese inside a word")
        << QStringLiteral("飘") << QStringList{QStringLiteral("下雪特效/妙码特效")};
    QTest::newRow("no match") << "zzqq" << none;
    QTest::newRow("personal code")
        << QStringLiteral("buttonx") << QStringList{QStringLiteral("我的按钮/个人特效")};
    QTest::newRow("personal caption")
        << QStringLiteral("按钮") << QStringList{QStringLiteral("我的按钮/个人特效")};
    QTest::newRow("generator by caption")
        << QStringLiteral("完整") << QStringList{QStringLiteral("完整插件/妙码特效")};
    QTest::newRow("generator's library is not searched") << "complete.tvo" << none;
    QTest::newRow("one word missing") << "snow zzqq" << none;
    QTest::newRow("brackets are plain text")
        << QStringLiteral("[tick]") << QStringList{QStringLiteral("走马灯/时间特效")};
    QTest::newRow("star is plain text")
        << QStringLiteral("*") << QStringList{QStringLiteral("走马灯/时间特效")};
    QTest::newRow("parentheses") << QStringLiteral("date()")
                                 << QStringList{QStringLiteral("数字时钟/时间特效")};
    QTest::newRow("no wildcard") << "s*w" << none;
}

// The count label reads 找到N个特效, or 没有找到特效 when nothing matches, and a query keeps the results in
// list mode.
void TestFind::queries() {
    QFETCH(QString, query);
    QFETCH(QStringList, rows);
    openFind();
    type(query);
    QCOMPARE(Rows(results()->model()), rows);
    QCOMPARE(countText(), rows.isEmpty() ? QStringLiteral("没有找到特效")
                                         : QStringLiteral("找到%1个特效").arg(rows.size()));
    QCOMPARE(results()->viewMode(), QListView::ListMode);
}

// A code match carries the line holding it and the start and length of the match in that line, in
// the line's own letters: the query FLAKES marks Flakes.
void TestFind::codeMatchShowsTheLineWithTheMatchMarked() {
    openFind();
    type(QStringLiteral("FLAKES"));
    QCOMPARE(results()->model()->rowCount(), 1);
    const QModelIndex row = results()->model()->index(0, 0);
    const QString line = row.data(FindResultModel::ExcerptLineRole).toString();
    const int start = row.data(FindResultModel::ExcerptStartRole).toInt();
    const int length = row.data(FindResultModel::ExcerptLengthRole).toInt();
    QCOMPARE(line, QStringLiteral("var snowFlakes = 20; // 雪花飘落"));
    QCOMPARE(line.mid(start, length), QStringLiteral("Flakes"));

    // The mark is on screen, on the row's second line.
    results()->resize(460, 300);
    const QImage image = results()->viewport()->grab().toImage();
    QVERIFY2(CountColor(image, FindResultDelegate::MarkColor()) > 20, "no marked text on screen");

    // A caption match has no line and nothing marked.
    type(QStringLiteral("下雪"));
    const QModelIndex captionRow = results()->model()->index(0, 0);
    QVERIFY(captionRow.data(FindResultModel::ExcerptLineRole).toString().isEmpty());
    QCOMPARE(CountColor(results()->viewport()->grab().toImage(), FindResultDelegate::MarkColor()),
             0);

    // The full-width match is marked in the text as it is.
    type(QStringLiteral("abc"));
    const QModelIndex wide = results()->model()->index(0, 0);
    const QString wideLine = wide.data(FindResultModel::ExcerptLineRole).toString();
    QCOMPARE(wideLine.mid(wide.data(FindResultModel::ExcerptStartRole).toInt(),
                          wide.data(FindResultModel::ExcerptLengthRole).toInt()),
             QStringLiteral("ＡＢＣ"));
}

// Results open in the main window just as picking them there would, and a generator is closed and
// unloaded before another effect is shown.
void TestFind::openingAResultUnloadsTheGeneratorAndSelectsTheEntry() {
    // The generator of Good is shown.
    m_f->takePluginLog();
    m_f->select(0);
    QVERIFY(m_f->form()->host()->PluginActive());
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("load"), QStringLiteral("ShowForm")}));

    openFind();
    type(QStringLiteral("走马"));
    QCOMPARE(Rows(results()->model()), QStringList{QStringLiteral("走马灯/时间特效")});
    // Return in the edit opens the current result; the first row is current after the search.
    QTest::keyClick(edit(), Qt::Key_Return);

    // The Time category, listed as its button lists it, entry 2 selected
    // and loaded; the generator unloaded first.
    QVERIFY(m_f->button("ToolButton_Time")->isChecked());
    QVERIFY(!m_f->button("ToolButton_Good")->isChecked());
    auto *list = m_f->form()->findChild<QListView *>(QStringLiteral("ListView_EfxName"));
    QCOMPARE(list->model()->rowCount(), 2);
    // ItemIndex counts from zero, so 1 is the second entry, the one the tooltip names.
    QCOMPARE(m_f->form()->browser()->ItemIndex(), 1);
    QCOMPARE(list->toolTip(), QStringLiteral("第2个特效"));
    QCOMPARE(m_f->form()->findChild<QLabel *>(QStringLiteral("Label_EfxNumber"))->text(),
             QStringLiteral("时间特效：2个"));
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("CloseForm"), QStringLiteral("unload")}));
    QVERIFY(!m_f->form()->host()->PluginActive());
    QVERIFY(!m_f->form()->host()->CurrentEffectIsPlugin());
    QCOMPARE(m_f->codeText(), QStringLiteral("<marquee>\n  Let it SNOWFALL * [tick]\n</marquee>"));
    // A code effect is now shown, so the output buttons and their menu items are on again.
    for (const char *name : {"SpeedButton_Preview", "SpeedButton_Copy", "SpeedButton_Save"})
        QVERIFY(m_f->button(name)->isEnabled());
    for (const char *name : {"Code_Preview", "Code_CopyAll", "Code_Save"})
        QVERIFY(m_f->action(name)->isEnabled());
    QVERIFY(m_f->takeMessages().isEmpty());

    // Opening a generator from the results loads it as the list would.
    type(QStringLiteral("完整"));
    results()->setFocus();
    const QModelIndex first = results()->model()->index(0, 0);
    // A double click: the first press and release, then the second press.
    QTest::mouseClick(results()->viewport(), Qt::LeftButton, {},
                      results()->visualRect(first).center());
    QVERIFY(m_f->button("ToolButton_Time")->isChecked()); // one click opens nothing
    QTest::mouseDClick(results()->viewport(), Qt::LeftButton, {},
                       results()->visualRect(first).center());
    QVERIFY(m_f->button("ToolButton_Good")->isChecked());
    QCOMPARE(m_f->form()->browser()->ItemIndex(), 0);
    QVERIFY(m_f->form()->host()->PluginActive());
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("load"), QStringLiteral("ShowForm")}));

    // A personal effect opens from its own file.
    type(QStringLiteral("buttonx"));
    // Enter opens a result just as Return does.
    QTest::keyClick(edit(), Qt::Key_Enter);
    QVERIFY(m_f->button("ToolButton_Personal")->isChecked());
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("CloseForm"), QStringLiteral("unload")}));
    QCOMPARE(m_f->codeText(), QStringLiteral("<button>点我 ButtonX</button>"));
}

// Up and Down typed into the edit move the current row of the results, stopping at the last row;
// the edit keeps the focus throughout.
void TestFind::keysMoveOpenAndClose() {
    TForm_Find *find = openFind();
    type(QStringLiteral("snow"));
    QListView *view = results();
    QCOMPARE(view->currentIndex().row(), 0);
    QTest::keyClick(edit(), Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), 1);
    QTest::keyClick(edit(), Qt::Key_Down);
    QTest::keyClick(edit(), Qt::Key_Down); // stays on the last
    QCOMPARE(view->currentIndex().row(), 2);
    QTest::keyClick(edit(), Qt::Key_Up);
    QCOMPARE(view->currentIndex().row(), 1);
    QTest::keyClick(edit(), Qt::Key_Return);
    QVERIFY(m_f->button("ToolButton_Good")->isChecked());
    // Row 1 of the snow results is the Good entry found by its code, the second entry of Good.
    QCOMPARE(m_f->form()->browser()->ItemIndex(), 1);
    QVERIFY(m_f->codeText().contains(QStringLiteral("snowFlakes")));
    // The window stays open beside the main window until Esc.
    QVERIFY(find->isVisible());
    QTest::keyClick(edit(), Qt::Key_Escape);
    QVERIFY(!find->isVisible());
}

// With an empty query the results are a gallery of the main window's current category, Good when
// the window opens. A thumbnail is read from thumbs/ followed by the category's folder and the
// code file's number as a PNG; an entry with no such file, the generator included, gets a null
// pixmap. The count label names the category and its number of entries.
void TestFind::emptyQueryShowsTheCurrentCategoryAsAGallery() {
    // A thumbnail for the second effect of Good; none for the third.
    QImage red(FindResultModel::ThumbnailWidth, FindResultModel::ThumbnailHeight,
               QImage::Format_RGB32);
    red.fill(QColor(0xD0, 0x10, 0x10));
    QDir().mkpath(m_f->file(QStringLiteral("thumbs/system")));
    QVERIFY(red.save(m_f->file(QStringLiteral("thumbs/system/002.png")), "PNG"));

    openFind();
    QListView *view = results();
    QCOMPARE(view->viewMode(), QListView::IconMode);
    QCOMPARE(Rows(view->model()),
             (QStringList{QStringLiteral("完整插件/妙码特效"), QStringLiteral("下雪特效/妙码特效"),
                          QStringLiteral("Clock Banner/妙码特效")}));
    QCOMPARE(countText(), QStringLiteral("妙码特效：3个"));
    const auto *model = static_cast<FindResultModel *>(view->model());
    QVERIFY(model->index(0, 0).data(FindResultModel::ThumbnailRole).value<QPixmap>().isNull());
    QVERIFY(!model->index(1, 0).data(FindResultModel::ThumbnailRole).value<QPixmap>().isNull());
    QVERIFY(model->index(2, 0).data(FindResultModel::ThumbnailRole).value<QPixmap>().isNull());

    // On screen: the picture, whole, and the captions beneath.
    view->window()->resize(700, 560);
    QApplication::processEvents();
    const QRect cell = view->visualRect(model->index(1, 0));
    // The cell must hold the whole picture, and at least nine tenths of the thumbnail's pixels
    // must show its red, leaving room for borders.
    QVERIFY(cell.width() >= FindResultModel::ThumbnailWidth);
    const QImage image = view->viewport()->grab(cell).toImage();
    QVERIFY2(CountColor(image, QColor(0xD0, 0x10, 0x10)) >=
                 FindResultModel::ThumbnailWidth * FindResultModel::ThumbnailHeight * 9 / 10,
             "the thumbnail is not on screen");

    // Typing switches to the list; clearing the query goes back to the
    // gallery, of the category now current.
    type(QStringLiteral("snow"));
    QCOMPARE(view->viewMode(), QListView::ListMode);
    // The category is changed while a query is typed; clearing the query then shows the gallery of
    // the new category, not of Good.
    m_f->clickCategory("ToolButton_Time");
    edit()->clear();
    QCOMPARE(view->viewMode(), QListView::IconMode);
    QCOMPARE(Rows(view->model()),
             (QStringList{QStringLiteral("数字时钟/时间特效"), QStringLiteral("走马灯/时间特效")}));
    // The gallery follows the category picked in the main window.
    m_f->clickCategory("ToolButton_Other");
    QCOMPARE(Rows(view->model()), QStringList{QStringLiteral("Snow Globe/其他特效")});
    QCOMPARE(countText(), QStringLiteral("其他特效：1个"));
    m_f->clickCategory("ToolButton_Time");
    // A gallery result opens like any other.
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(m_f->form()->browser()->ItemIndex(), 1);
}

// Each keystroke checks the files again and reads only those that changed. generation() grows when
// the index is rebuilt, and filesRead() counts the code files read by the last check.
void TestFind::changedFilesAreSeenOnTheNextKeystroke() {
    TForm_Find *find = openFind();
    type(QStringLiteral("snow"));
    QCOMPARE(Rows(results()->model()).size(), 3);
    const quint64 generation = find->index().generation();

    // A code file edited, and the personal box adding an entry.
    m_f->writeGb(QStringLiteral("time/002.bos"),
                 QStringLiteral("<marquee>rain, no more of it</marquee>"));
    m_f->writeGb(
        m_f->dataFolder() + QStringLiteral("personal.tvo"),
        QStringLiteral("[Personal]\nNumber=2\nPersonal001=0|我的按钮|0|personal/mine.htm|\n"
                       "Personal002=0|我的雪景|0|personal/new.htm|\n"));
    m_f->writeGb(m_f->dataFolder() + QStringLiteral("personal/new.htm"),
                 QStringLiteral("<p>snowman</p>"));

    // The space adds no word, so the results are those of snow, now without the Time entry whose
    // code no longer says snow and with the new personal entry.
    QTest::keyClick(edit(), Qt::Key_Space); // "snow " finds what "snow" finds
    QCOMPARE(Rows(results()->model()), (QStringList{QStringLiteral("Snow Globe/其他特效"),
                                                    QStringLiteral("下雪特效/妙码特效"),
                                                    QStringLiteral("我的雪景/个人特效")}));
    // The personal catalogue was changed as well, but only code files are counted: the edited Time
    // file and the new personal one, 2 in all.
    QVERIFY(find->index().generation() > generation);
    // Only the changed and the new code file were read again.
    QCOMPARE(find->index().filesRead(), 2);

    // Nothing changed: nothing is read.
    QTest::keyClick(edit(), Qt::Key_M);
    QCOMPARE(find->index().filesRead(), 0);
    // snow m matches only the new personal entry, whose code holds snowman.
    QCOMPARE(Rows(results()->model()), QStringList{QStringLiteral("我的雪景/个人特效")});

    // Saved the way editors save: a new file renamed over the old one.
    m_f->writeGb(QStringLiteral("other/001.new"), QStringLiteral("<p>a snowman in a globe</p>"));
    // rename puts a new file in place of the old one, and the check must still see it as changed.
    QCOMPARE(::rename(QFile::encodeName(m_f->file(QStringLiteral("other/001.new"))).constData(),
                      QFile::encodeName(m_f->file(QStringLiteral("other/001.bos"))).constData()),
             0);
    QTest::keyClick(edit(), Qt::Key_A); // "snow ma"
    QCOMPARE(Rows(results()->model()), (QStringList{QStringLiteral("Snow Globe/其他特效"),
                                                    QStringLiteral("我的雪景/个人特效")}));
    // Only the replaced file was read; the query is now snow ma.
    QCOMPARE(find->index().filesRead(), 1);

    // A personal entry whose folder is made only later.
    m_f->writeGb(m_f->dataFolder() + QStringLiteral("personal.tvo"),
                 QStringLiteral("[Personal]\nNumber=1\nPersonal001=0|以后的|0|") + m_f->path() +
                     QStringLiteral("later/x.htm|\n"));
    // The entry names a file under later/, which does not exist yet, so nothing is found and
    // nothing fails.
    type(QStringLiteral("zebraq"));
    QCOMPARE(results()->model()->rowCount(), 0);
    m_f->writeGb(QStringLiteral("later/x.htm"), QStringLiteral("<p>ZebraQ</p>"));
    // Typed again from the start, so the search runs once more and reads the file made in the
    // meantime.
    type(QStringLiteral("zebraq"));
    QCOMPARE(Rows(results()->model()), QStringList{QStringLiteral("以后的/个人特效")});
}

// The query stays in the edit while the window is closed, and reopening the window searches again
// with the current files.
void TestFind::reopeningSeesChangesMadeWhileClosed() {
    TForm_Find *find = openFind();
    type(QStringLiteral("globe"));
    QCOMPARE(Rows(results()->model()), QStringList{QStringLiteral("Snow Globe/其他特效")});
    find->close();
    m_f->writeGb(QStringLiteral("system/efx.tvo"),
                 QString::fromUtf8(kCatalogue)
                     .replace(QStringLiteral("Snow Globe"), QStringLiteral("Ice Ball")));
    openFind();
    // Found in its code, not its caption: its excerpt line is not empty.
    QCOMPARE(Rows(results()->model()),
             QStringList{QStringLiteral("Ice Ball/其他特效")}); // found in its code
    QVERIFY(!results()
                 ->model()
                 ->index(0, 0)
                 .data(FindResultModel::ExcerptLineRole)
                 .toString()
                 .isEmpty());
}

// Queries that must give no rows and the not-found label: very long ones, pattern signs and a lone
// surrogate.
void TestFind::badInputGivesAClearEmptyResult_data() {
    QTest::addColumn<QString>("query");
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('x'));
    QTest::newRow("10,000 Chinese characters") << QString(10000, QChar(0x96EA));
    QTest::newRow("pattern signs") << "* ? [ ( \\ . zz";
    QTest::newRow("backslash") << "\\";
    QTest::newRow("dot star") << ".*";
    QTest::newRow("question mark") << "?";
    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
}

void TestFind::badInputGivesAClearEmptyResult() {
    QFETCH(QString, query);
    openFind();
    // setText puts the whole query in as one change, so the search runs once on the full text.
    edit()->setText(query);
    QCOMPARE(results()->model()->rowCount(), 0);
    QCOMPARE(countText(), QStringLiteral("没有找到特效"));
}

// None of these files may stop the search or bring up a message box. A FIFO blocks whoever opens
// it to read until a writer comes, so the test finishing shows it was not read as a code file.
void TestFind::badFilesAreHarmless() {
    // Invalid GB2312 bytes, a missing file, a folder where a file should
    // be, a FIFO, and a personal entry naming nothing.
    m_f->writeGb(QStringLiteral("system/efx.tvo"),
                 QStringLiteral("[Good]\nNumber=5\n"
                                "Good001=0|坏字节|0|\nGood002=0|没有文件|0|\n"
                                "Good003=0|是文件夹|0|\nGood004=0|管道|0|\n"
                                "Good005=0|好的|0|\n"));
    m_f->writeBytes(QStringLiteral("system/001.bos"),
                    QByteArray("abc \xff\xfe\x81 def \xb2\xe2\xca\xd4"));
    QDir().mkpath(m_f->file(QStringLiteral("system/003.bos")));
    QCOMPARE(
        ::mkfifo(QFile::encodeName(m_f->file(QStringLiteral("system/004.bos"))).constData(), 0644),
        0);
    m_f->writeGb(QStringLiteral("system/005.bos"), QStringLiteral("<p>good</p>"));
    m_f->writeGb(
        m_f->dataFolder() + QStringLiteral("personal.tvo"),
        QStringLiteral(
            "[Personal]\nNumber=2\nPersonal001=0|空的|0||\nPersonal002=0|不在|0|nowhere.htm|\n"));

    openFind();
    // The text around the bytes that cannot be decoded is still read and found.
    type(QStringLiteral("def"));
    QCOMPARE(Rows(results()->model()), QStringList{QStringLiteral("坏字节/妙码特效")});
    type(QStringLiteral("测试"));
    QCOMPARE(Rows(results()->model()), QStringList{QStringLiteral("坏字节/妙码特效")});
    type(QStringLiteral("good"));
    QCOMPARE(Rows(results()->model()), QStringList{QStringLiteral("好的/妙码特效")});
    type(QString(
        QChar::ReplacementCharacter)); // undecodable bytes read as the replacement character
    // Only the file with bad bytes holds the replacement character, so exactly one row matches.
    QCOMPARE(results()->model()->rowCount(), 1);
    type(QStringLiteral("不在"));
    // An entry whose file is missing is still found by its caption.
    QCOMPARE(Rows(results()->model()), QStringList{QStringLiteral("不在/个人特效")});
    QVERIFY(m_f->takeMessages().isEmpty());
}

// Uses find::EffectIndex directly, without the window: Refresh reads the catalogues and code
// files, Find returns the matches, and MatchExcerpt gives the line shown for one match.
void TestFind::largeCatalogueAndLargeFile() {
    // A catalogue of 100,000 entries, and a code file of 10 MB.
    QString catalogue = QStringLiteral("[Text]\nNumber=100000\n");
    catalogue.reserve(3000000);
    // Keys are padded to three digits, as the catalogue's keys are: Text001, Text010, then
    // Text100000 as it is.
    for (int i = 1; i <= 100000; ++i)
        catalogue += QStringLiteral("Text%1=0|特效%2|0|\n")
                         .arg(i < 10    ? QStringLiteral("00%1").arg(i)
                              : i < 100 ? QStringLiteral("0%1").arg(i)
                                        : QString::number(i))
                         .arg(i);
    m_f->writeGb(QStringLiteral("system/efx.tvo"), catalogue);
    QByteArray big;
    big.reserve(10 * 1024 * 1024 + 64);
    while (big.size() < 10 * 1024 * 1024)
        big += "<p>padding padding padding padding padding padding padding</p>\r\n";
    big += "<p>needle at the end</p>";
    // Written as raw bytes, with CR LF line ends, so the last line follows about 10 MB of padding.
    m_f->writeBytes(QStringLiteral("text/001.bos"), big);

    find::EffectIndex index;
    index.Refresh();
    QCOMPARE(index.effects().size(), qsizetype(100000 + 1)); // and the personal one
    QCOMPARE(index.Find(u"needle").size(), qsizetype(1));
    QCOMPARE(index.Find(u"特效99999").size(), qsizetype(1));
    QCOMPARE(index.Find(u"特效99999").first().inCaption, true);
    const QVector<find::EffectIndex::Match> needle = index.Find(u"needle at");
    QCOMPARE(needle.size(), qsizetype(1));
    QCOMPARE(index.MatchExcerpt(needle.first(), u"needle at").line,
             QStringLiteral("<p>needle at the end</p>"));
    // A word found on every line of the big file: its line is shown cut.
    const QVector<find::EffectIndex::Match> padding = index.Find(u"padding");
    QCOMPARE(padding.size(), qsizetype(1));
    QVERIFY(index.MatchExcerpt(padding.first(), u"padding").line.size() < 200);
    // A word longer than any text in the index finds nothing.
    QCOMPARE(index.Find(QString(10000, QLatin1Char('p'))).size(), qsizetype(0));
}

// QTEST_MAIN makes a full QApplication, which the windows shown in these tests need.
QTEST_MAIN(TestFind)
#include "test_find.moc"
