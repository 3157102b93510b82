// The help window on the shipped ghelp.chm: the default topic, the program's
// font, links, pictures and style sheet from the help file, the contents
// tree, going back, and one window reused until it is closed.
#include "HelpFixture.h"
#include "app/QuillaryApplication.h"
#include "help/ChmFile.h"
#include "help/HelpBrowser.h"
#include "help/HelpWindow.h"
#include "help/ProgramHelp.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>

#include <QtTest>

#include <memory>

// Each help-window check runs on a fresh HelpFixture. Because init and cleanup bracket every test
// function, no window, folder or help file carries over from one test to the next.
class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheDefaultTopic();
    void pagesAreDrawnSmoothedInTheProgramFont();
    void linksPicturesAndStyleSheetLoadFromTheHelpFile();
    void contentsTreeFollowsAndOpensPages();
    void backAndHomeReturnToEarlierPages();
    void secondCallReusesTheWindowOnTheDefaultTopic();
    void closedWindowIsMadeAnew();
    void escapeClosesTheWindow();

private:
    // The fixture is created in init and destroyed in cleanup, so each test function gets its own.
    std::unique_ptr<HelpFixture> m_f;
};

void TestHelpWindow::init() {
    m_f = std::make_unique<HelpFixture>();
    // If this check fails, init fails and QtTest does not run the test function that follows.
    QVERIFY(m_f->isValid());
}

void TestHelpWindow::cleanup() {
    // Resetting here tears the fixture down after every test function, not once when the object is
    // destroyed.
    m_f.reset();
}

void TestHelpWindow::showsTheDefaultTopic() {
    QVERIFY(m_f->installShippedHelp());
    QWidget owner;
    owner.resize(300, 200);
    owner.show();

    // An owner is shown and passed in, yet the checks below require the help window to come out
    // with no parent.
    QVERIFY(ShowProgramHelp(&owner));
    QVERIFY(m_f->messages.isEmpty());
    const QList<HelpWindow *> windows = HelpWindows();
    QCOMPARE(windows.size(), 1);
    HelpWindow *window = windows.first();
    // The window must be on screen before its state is read. qWaitForWindowExposed returns false
    // if it never appears.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // A window of its own, which does not keep the program running.
    QVERIFY(window->parentWidget() == nullptr);
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(window->windowTitle(), HelpTitle());
    // The open archive must be the copy in the fixture's program folder, not the shipped source
    // file.
    QCOMPARE(window->chm().path(), m_f->filePath(QStringLiteral("ghelp.chm")));

    HelpBrowser *browser = window->browser();
    // The default topic is addressed with the chm scheme and an absolute archive path.
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/index.htm")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("妙码工坊概述"));
    const QString text = browser->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("妙码工坊概述")));
    QVERIFY(text.contains(QStringLiteral("四步用好一个特效")));
    // U+FFFD is what a failed decode leaves behind, so its absence shows the page's bytes were
    // read in the right encoding.
    QVERIFY(!text.contains(QChar(0xFFFD)));
}

void TestHelpWindow::pagesAreDrawnSmoothedInTheProgramFont() {
    // The program's font is drawn from the Song bitmaps, which exist for a
    // few sizes only; the pages' headings and key names use others.
    const QFont before = QApplication::font();
    // The application font is set before the window is made, so the browser is created under it.
    QApplication::setFont(QuillaryApplication::SongFont(12));
    QVERIFY(m_f->installShippedHelp());
    QVERIFY(ShowProgramHelp(nullptr));
    HelpWindow *window = HelpWindows().value(0);
    QVERIFY(window);
    // The font is read before the application font is put back. The checks come after the restore,
    // so a failing check cannot leave the test font in place for later tests.
    const QFont font = window->browser()->font();
    QApplication::setFont(before);
    // A clear NoAntialias bit in the style strategy means the text is smoothed, while the family
    // must still match the Song font.
    QVERIFY(!(font.styleStrategy() & QFont::NoAntialias));
    QCOMPARE(font.family(), QuillaryApplication::SongFont(12).family());
}

void TestHelpWindow::linksPicturesAndStyleSheetLoadFromTheHelpFile() {
    QVERIFY(m_f->installShippedHelp());
    QVERIFY(ShowProgramHelp(nullptr));
    HelpWindow *window = HelpWindows().value(0);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    HelpBrowser *browser = window->browser();

    // The overview's picture, as the page itself refers to it.
    QTextDocument *document = browser->document();
    QString pictureName;
    // The outer loop stops after the block that yielded a name, and the inner break leaves only
    // the fragment loop. The name found is therefore the first image in document order.
    for (QTextBlock block = document->begin(); block.isValid() && pictureName.isEmpty();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                pictureName = format.toImageFormat().name();
                break;
            }
        }
    }
    QCOMPARE(pictureName, QStringLiteral("images/mainwindow.png"));
    const QImage shown =
        document->resource(QTextDocument::ImageResource, QUrl(pictureName)).value<QImage>();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.size(), QSize(490, 354));

    // Resources asked for by relative and by full address.
    const QImage picture =
        browser->loadResource(QTextDocument::ImageResource, QUrl(pictureName)).value<QImage>();
    QVERIFY(!picture.isNull());
    // An absolute chm: address must resolve just as a relative name does.
    QVERIFY(browser
                ->loadResource(QTextDocument::ImageResource,
                               QUrl(QStringLiteral("chm:/images/slipmenu.png")))
                .value<QImage>()
                .size() == QSize(486, 374));
    const QString css =
        browser->loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("style.css")))
            .toString();
    QVERIFY(css.contains(QStringLiteral("宋体")));
    // A name missing from the archive gives an invalid QVariant, not an empty image.
    QVERIFY(
        !browser
             ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/none.png")))
             .isValid());
    // A file: URL to a picture that does exist on disk is still refused, so resources come only
    // from the help file.
    QVERIFY(!browser
                 ->loadResource(
                     QTextDocument::ImageResource,
                     QUrl::fromLocalFile(HelpSources() + QLatin1String("images/mainwindow.png")))
                 .isValid());

    // A click on a link of the page opens the linked page from the file.
    const QPoint link = LinkPoint(browser, QStringLiteral("browse.htm"));
    QVERIFY(link.x() >= 0);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, link);
    // QTRY_COMPARE keeps the event loop running until the source changes or the timeout passes,
    // because the click may be handled after mouseClick returns.
    QTRY_COMPARE(browser->source(), QUrl(QStringLiteral("chm:/browse.htm")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("浏览特效分类"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("调整列表和代码窗的宽度")));

    // The next page's links work the same way.
    const QPoint next = LinkPoint(browser, QStringLiteral("slipmenu.htm"));
    QVERIFY(next.x() >= 0);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, next);
    QTRY_COMPARE(browser->source(), QUrl(QStringLiteral("chm:/slipmenu.htm")));
    // Reading the picture through document->resource shows the second page's image was loaded
    // while it was laid out.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("【添加】")));
    QVERIFY(
        !browser->document()
             ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/slipmenu.png")))
             .value<QImage>()
             .isNull());
    QVERIFY(m_f->messages.isEmpty());
}

void TestHelpWindow::contentsTreeFollowsAndOpensPages() {
    QVERIFY(m_f->installShippedHelp());
    QVERIFY(ShowProgramHelp(nullptr));
    HelpWindow *window = HelpWindows().value(0);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTreeWidget *tree = window->contents();
    QVERIFY(tree->isVisible());

    // This collects the captions of the top-level entries in order, leaving out their children.
    const QStringList topLevel = [tree] {
        QStringList captions;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            captions << tree->topLevelItem(i)->text(0);
        return captions;
    }();
    QCOMPARE(topLevel, (QStringList{QStringLiteral("妙码工坊概述"), QStringLiteral("浏览特效分类"),
                                    QStringLiteral("查找特效"), QStringLiteral("使用特效"),
                                    QStringLiteral("软件设置"), QStringLiteral("键盘和菜单速查"),
                                    QStringLiteral("提示信息")}));
    // Entry 3 is a heading with three children. Clicking it later must leave the page unchanged.
    QTreeWidgetItem *group = tree->topLevelItem(3);
    QCOMPARE(group->childCount(), 3);
    QCOMPARE(group->child(1)->text(0), QStringLiteral("多级滑动菜单"));
    // Right after opening, the entry for the default topic is the current one.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));

    // Clicking an entry opens its page; a heading without a page opens none.
    QTreeWidgetItem *menu = ContentsItem(tree, QStringLiteral("多级滑动菜单"));
    QVERIFY(menu != nullptr);
    // Scrolling first gives visualItemRect an on-screen rectangle, so the click lands on the
    // entry.
    tree->scrollToItem(menu);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(menu).center());
    QTRY_COMPARE(window->browser()->source(), QUrl(QStringLiteral("chm:/slipmenu.htm")));
    QCOMPARE(window->browser()->documentTitle(), QStringLiteral("多级滑动菜单"));

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(group).center());
    // A plain QCOMPARE right after the click checks that the source is still the previous page.
    QCOMPARE(window->browser()->source(), QUrl(QStringLiteral("chm:/slipmenu.htm")));

    // A page reached another way is marked in the tree.
    window->showTopic(QStringLiteral("/KEYS.HTM"));
    QCOMPARE(window->browser()->documentTitle(), QStringLiteral("键盘和菜单速查"));
    QCOMPARE(tree->currentItem(), ContentsItem(tree, QStringLiteral("键盘和菜单速查")));
}

void TestHelpWindow::backAndHomeReturnToEarlierPages() {
    QVERIFY(m_f->installShippedHelp());
    QVERIFY(ShowProgramHelp(nullptr));
    HelpWindow *window = HelpWindows().value(0);
    QVERIFY(window != nullptr);
    HelpBrowser *browser = window->browser();
    // The actions are looked up by object name, so renaming them breaks these lookups.
    auto *back = window->findChild<QAction *>(QStringLiteral("Action_Back"));
    auto *forward = window->findChild<QAction *>(QStringLiteral("Action_Forward"));
    auto *home = window->findChild<QAction *>(QStringLiteral("Action_Home"));
    QVERIFY(back != nullptr && forward != nullptr && home != nullptr);
    // On the first page there is no history yet.
    QVERIFY(!back->isEnabled());

    window->showTopic(QStringLiteral("/output.htm"));
    window->showTopic(QStringLiteral("/settings.htm"));
    QVERIFY(back->isEnabled());
    // After two showTopic calls the history holds three pages, and back moves one step to
    // output.htm.
    back->trigger();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/output.htm")));
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/settings.htm")));
    // Home returns to the default topic from any point in the history.
    home->trigger();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/index.htm")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("妙码工坊概述"));
}

void TestHelpWindow::secondCallReusesTheWindowOnTheDefaultTopic() {
    QVERIFY(m_f->installShippedHelp());
    QVERIFY(ShowProgramHelp(nullptr));
    // A QPointer becomes null if the window is deleted, so reuse can be told apart from a
    // replacement.
    const QPointer<HelpWindow> window = HelpWindows().value(0);
    QVERIFY(window != nullptr);
    window->showTopic(QStringLiteral("/personal.htm"));
    window->showMinimized();

    QVERIFY(ShowProgramHelp(nullptr));
    // Flushing deferred deletions makes sure a window scheduled for deletion is already gone when
    // it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window.isNull());
    QCOMPARE(HelpWindows(), QList<HelpWindow *>{window.data()});
    // The reused window goes back to the default topic even though another page was showing, and
    // it comes back from minimized.
    QCOMPARE(window->browser()->source(), QUrl(QStringLiteral("chm:/index.htm")));
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());

    // Another program folder has its own help file: the window follows it.
    QTemporaryDir other;
    QVERIFY(QFile::copy(ShippedChm(), other.filePath(QStringLiteral("ghelp.chm"))));
    // After the program folder changes, the next call opens the copy in the new folder. The count
    // stays at one, so the earlier window does not remain.
    platform::SetProgramFolder(other.path());
    QVERIFY(ShowProgramHelp(nullptr));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<HelpWindow *> windows = HelpWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->chm().path(), other.filePath(QStringLiteral("ghelp.chm")));
    // The windows are closed here while `other` still exists; the temporary folder is removed when
    // it goes out of scope.
    CloseHelpWindows();
}

void TestHelpWindow::closedWindowIsMadeAnew() {
    QVERIFY(m_f->installShippedHelp());
    QVERIFY(ShowProgramHelp(nullptr));
    QCOMPARE(HelpWindows().size(), 1);
    // CloseHelpWindows also flushes deferred deletions, so the list is empty right afterwards.
    CloseHelpWindows();
    QVERIFY(HelpWindows().isEmpty());

    // The help file vanished meanwhile: nothing, silently.
    QVERIFY(QFile::remove(m_f->filePath(QStringLiteral("ghelp.chm"))));
    // With the file gone, the call returns false and creates no window.
    QVERIFY(!ShowProgramHelp(nullptr));
    QVERIFY(HelpWindows().isEmpty());

    // Once the file is restored, the next call succeeds again with a fresh window on the default
    // topic.
    QVERIFY(m_f->installShippedHelp());
    QVERIFY(ShowProgramHelp(nullptr));
    const QList<HelpWindow *> windows = HelpWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->browser()->source(), QUrl(QStringLiteral("chm:/index.htm")));
    QVERIFY(m_f->messages.isEmpty());
}

void TestHelpWindow::escapeClosesTheWindow() {
    QVERIFY(m_f->installShippedHelp());
    QVERIFY(ShowProgramHelp(nullptr));
    QPointer<HelpWindow> window = HelpWindows().value(0);
    QVERIFY(window);
    // Key presses reach the focused widget only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Wherever the focus is: the contents tree or the page.
    window->browser()->setFocus();
    QTest::keyClick(window->browser(), Qt::Key_Escape);
    // When keyClick returns, the window may already be deleted or only hidden; either counts as
    // closed.
    QVERIFY(window.isNull() || !window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After deferred deletions are flushed, the window must be gone, so closing deletes it.
    QVERIFY(window.isNull());

    QVERIFY(ShowProgramHelp(nullptr));
    window = HelpWindows().value(0);
    QVERIFY(window && window->isVisible());
    // The new window is activated explicitly so the tree can take focus and receive the key.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->contents()->setFocus();
    QTest::keyClick(window->contents(), Qt::Key_Escape);
    QVERIFY(window.isNull() || !window->isVisible());
}

QTEST_MAIN(TestHelpWindow)
#include "TestHelpWindow.moc"
