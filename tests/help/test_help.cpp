// The program's help: the CHM reader, the help window and ShowProgramHelp,
// run on the shipped ghelp.chm in a temporary program folder.

#include "app/QuillaryApplication.h"
#include "help/ChmFile.h"
#include "help/HelpBrowser.h"
#include "help/HelpWindow.h"
#include "help/ProgramHelp.h"
#include "platform/AppMessageBox.h"
#include "platform/Gb2312.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

namespace {

// QUILLARY_SOURCE_DIR must be defined by the build. These paths read from the source tree, not
// from the temporary program folder.
const QString SourceDir = QStringLiteral(QUILLARY_SOURCE_DIR);
const QString ShippedChm = SourceDir + QStringLiteral("/content/ghelp.chm");
const QString HelpSources = SourceDir + QStringLiteral("/content/help/");

// This title is expected both inside the archive and as the help window's caption.
const QString HelpTitle = QStringLiteral("妙码工坊 使用帮助");

// Returns an empty array if the file cannot be opened; callers check isEmpty to catch this.
QByteArray FileBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Only top-level widgets are scanned, which finds the help window because it is made with no
// parent.
QList<HelpWindow *> HelpWindows() {
    QList<HelpWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<HelpWindow *>(widget))
            windows.append(window);
    }
    return windows;
}

void CloseHelpWindows() {
    for (HelpWindow *window : HelpWindows())
        window->close();
    // Closing may only schedule deletion. Flushing DeferredDelete events here means the windows
    // are gone by the time this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A point inside the first character of the first link to `href` on the
// page, in viewport coordinates, after scrolling it into view.
QPoint LinkPoint(QTextBrowser *browser, const QString &href) {
    QTextDocument *document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref() != href)
                continue;
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            // Placing the cursor and calling ensureCursorVisible scrolls the link into view before
            // anything is measured.
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            const QRect before = browser->cursorRect(cursor);
            // The cursor rectangles at the link's start and one character later bound its first
            // character. For lefts of 100 and 112, the point's x is 106, taken at the line's
            // vertical centre.
            cursor.setPosition(fragment.position() + 1);
            const QRect after = browser->cursorRect(cursor);
            return QPoint((before.left() + after.left()) / 2, before.center().y());
        }
    }
    // (-1, -1) means the page has no such link; callers check x >= 0.
    return {-1, -1};
}

// Searches every level of the tree for an exact caption and returns the first match, or nullptr
// when nothing matches.
QTreeWidgetItem *ContentsItem(QTreeWidget *tree, const QString &caption) {
    const QList<QTreeWidgetItem *> found =
        tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// Covers the CHM reader's parsing helpers, the silent failures of ShowProgramHelp, and the help
// window on a copy of the shipped file.
class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void systemRecords_data();
    void systemRecords();
    void pageDecoding_data();
    void pageDecoding();

    void missingLibraryShowsNothing_data();
    void missingLibraryShowsNothing();
    void missingOrBadHelpFileShowsNothing_data();
    void missingOrBadHelpFileShowsNothing();

    void readsTheShippedHelpFile();
    void showsTheDefaultTopic();
    void pagesAreDrawnSmoothedInTheProgramFont();
    void linksPicturesAndStyleSheetLoadFromTheHelpFile();
    void contentsTreeFollowsAndOpensPages();
    void backAndHomeReturnToEarlierPages();
    void secondCallReusesTheWindowOnTheDefaultTopic();
    void closedWindowIsMadeAnew();
    void escapeClosesTheWindow();

private:
    void installShippedHelp();

    // Recreated in init and made the program folder, so every test starts with no ghelp.chm
    // present.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Collects the texts of message boxes raised during a test. The checks require it to stay
    // empty, because failures must be silent.
    QStringList m_messages;
};

void TestHelp::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    platform::SetProgramFolder(m_folder->path());
    m_messages.clear();
    // The hook records each message and answers OK at once, so no dialog can block the test.
    platform::SetMessageBoxHook([this](const QString &text, const QString &, int) {
        m_messages.append(text);
        return platform::ID_OK;
    });
    // An empty name selects the default library; the library test shows that this is libchm.so.1.
    ChmFile::SetLibraryName({});
}

void TestHelp::cleanup() {
    // Windows are closed first, while the temporary folder and its help file still exist; the
    // folder is removed last.
    CloseHelpWindows();
    ChmFile::SetLibraryName({});
    platform::SetMessageBoxHook(nullptr);
    platform::SetProgramFolder({});
    m_folder.reset();
}

void TestHelp::installShippedHelp() {
    // QVERIFY2 prints the path when the source tree has no shipped help file.
    QVERIFY2(QFile::exists(ShippedChm), qPrintable(ShippedChm));
    QVERIFY(QFile::copy(ShippedChm, m_folder->filePath(QStringLiteral("ghelp.chm"))));
}

// ---------------------------------------------------------------------------
// The "/#SYSTEM" records: a 4-byte version, then code, length and data.

namespace {

// Builds one record with the code and length as little-endian 16-bit values, followed by the data.
// Record(2, "index.htm\0") gives 02 00 0A 00 and then the ten data bytes.
QByteArray Record(quint16 code, const QByteArray &data) {
    QByteArray record;
    record.append(char(code & 0xFF)).append(char(code >> 8));
    record.append(char(data.size() & 0xFF)).append(char(data.size() >> 8));
    return record + data;
}

// Every well-formed blob below starts with this 4-byte version field, ahead of its first record.
const QByteArray Version("\x03\x00\x00\x00", 4);

} // namespace

void TestHelp::systemRecords_data() {
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("found");

    const QByteArray topic = Record(2, QByteArray("index.htm\0", 10));
    const QByteArray title = Record(3, QByteArray("Help\0", 5));
    QTest::newRow("first record") << Version + topic + title << 2 << QByteArray("index.htm")
                                  << true;
    // To reach code 3, the reader must step over record 10 using its four-byte length.
    QTest::newRow("after another record")
        << Version + Record(10, "abcd") + topic + title << 3 << QByteArray("Help") << true;
    // A missing code gives a null array, which the test tells apart from an empty text that is
    // present.
    QTest::newRow("absent code") << Version + topic << 3 << QByteArray() << false;
    // When two records carry code 3, the first one wins.
    QTest::newRow("first of two with the code")
        << Version + title + Record(3, QByteArray("Other\0", 6)) << 3 << QByteArray("Help") << true;
    // Without a NUL, the text runs to the end of the record.
    QTest::newRow("data without a NUL")
        << Version + Record(3, "Plain") << 3 << QByteArray("Plain") << true;
    QTest::newRow("text stops at the first NUL")
        << Version + Record(3, QByteArray("Ab\0cd\0", 6)) << 3 << QByteArray("Ab") << true;
    // A lone NUL gives an empty but non-null result, so found stays true.
    QTest::newRow("empty text") << Version + Record(3, QByteArray("\0", 1)) << 3 << QByteArray("")
                                << true;
    // left(6) keeps the 4-byte header and two of the four data bytes. The declared length then
    // runs past the end, and the record is rejected.
    QTest::newRow("record longer than the file")
        << Version + topic + Record(3, "Help").left(6) << 3 << QByteArray() << false;
    // Only the code and one byte of the length remain, which is too short for a header.
    QTest::newRow("length field cut off")
        << Version + topic + QByteArray("\x03\x00\x05", 3) << 3 << QByteArray() << false;
    QTest::newRow("version only") << Version << 2 << QByteArray() << false;
    QTest::newRow("nothing") << QByteArray() << 2 << QByteArray() << false;
    // 0x0103 has a low byte of 3, so the reader must compare all 16 bits and move on to the real
    // code-3 record.
    QTest::newRow("code above 255") << Version + Record(0x0103, QByteArray("no\0", 3)) + title << 3
                                    << QByteArray("Help") << true;
}

void TestHelp::systemRecords() {
    QFETCH(QByteArray, system);
    QFETCH(int, code);
    QFETCH(QByteArray, expected);
    QFETCH(bool, found);

    const QByteArray text = ChmFile::SystemString(system, quint16(code));
    // Comparing isNull against found separates an absent record from a present but empty one.
    QCOMPARE(text.isNull(), !found);
    QCOMPARE(text, expected);
}

void TestHelp::pageDecoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const QString chinese = QStringLiteral("妙码工坊");
    // The meta tag comes back as text; DecodeText converts the bytes and does not strip markup.
    QTest::newRow("GB2312 page") << QByteArray("<meta charset=\"gb2312\">") +
                                        platform::toGb(chinese)
                                 << QStringLiteral("<meta charset=\"gb2312\">") + chinese;
    // With no charset declared, the bytes are still read as GB2312.
    QTest::newRow("undeclared page is GB2312") << platform::toGb(chinese) << chinese;
    // A declared UTF-8 charset switches the decoding, so the UTF-8 bytes come back as the same
    // four characters.
    QTest::newRow("UTF-8 declared")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">") +
               chinese.toUtf8()
        << QStringLiteral(
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">") +
               chinese;
    // The byte-order mark selects UTF-8 and is dropped from the result.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + chinese.toUtf8() << chinese;
}

void TestHelp::pageDecoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(HelpBrowser::DecodeText(bytes), expected);
}

// ---------------------------------------------------------------------------
// Every failure is silent: false, no window, no message.

void TestHelp::missingLibraryShowsNothing_data() {
    QTest::addColumn<QByteArray>("library");
    // No library has this name, so loading fails outright.
    QTest::newRow("library missing") << QByteArray("libquillary-no-such-chm.so.1");
    // A real library that loads but has none of the CHM functions.
    QTest::newRow("functions missing") << QByteArray("libm.so.6");
}

void TestHelp::missingLibraryShowsNothing() {
    QFETCH(QByteArray, library);
    installShippedHelp();

    // The library is set after the help file is installed, so only the library can cause the
    // failure.
    ChmFile::SetLibraryName(library);
    QCOMPARE(ChmFile::LibraryName(), library);
    QVERIFY(!ChmFile::LibraryAvailable());
    // Even the shipped file cannot be opened while the library is unusable.
    QVERIFY(ChmFile::Open(ShippedChm) == nullptr);
    QVERIFY(!ShowProgramHelp(nullptr));
    QVERIFY(HelpWindows().isEmpty());
    QVERIFY(m_messages.isEmpty());

    // With the real library back, the same folder shows its help.
    ChmFile::SetLibraryName({});
    // Resetting to the default takes effect on the next call, so the earlier failure is not
    // remembered.
    QCOMPARE(ChmFile::LibraryName(), QByteArray("libchm.so.1"));
    QVERIFY(ShowProgramHelp(nullptr));
    QCOMPARE(HelpWindows().size(), 1);
}

void TestHelp::missingOrBadHelpFileShowsNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no ghelp.chm") << QStringLiteral("none");
    QTest::newRow("not a CHM archive") << QStringLiteral("text");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("a folder named ghelp.chm") << QStringLiteral("folder");
    QTest::newRow("help file in another folder") << QStringLiteral("elsewhere");
}

void TestHelp::missingOrBadHelpFileShowsNothing() {
    QFETCH(QString, kind);
    // The library must work here, so each row can fail only because of the help file; the "none"
    // row creates nothing at all.
    QVERIFY(ChmFile::LibraryAvailable());
    const QString help = m_folder->filePath(QStringLiteral("ghelp.chm"));
    // Opening for writing creates the file. The empty row writes nothing, leaving zero bytes.
    if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
        QFile file(help);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            file.write("<html><body>not compiled help</body></html>\r\n");
    } else if (kind == QLatin1String("folder")) {
        // A folder with the help file's name must not be taken for the help file.
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("ghelp.chm")));
    } else if (kind == QLatin1String("elsewhere")) {
        // A real help file in a subfolder is ignored; only the program folder's own ghelp.chm
        // counts.
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("system")));
        QVERIFY(QFile::copy(ShippedChm, m_folder->filePath(QStringLiteral("system/ghelp.chm"))));
    }

    QVERIFY(!ShowProgramHelp(nullptr));
    QVERIFY(HelpWindows().isEmpty());
    QVERIFY(m_messages.isEmpty());
}

// ---------------------------------------------------------------------------
// The shipped help file.

void TestHelp::readsTheShippedHelpFile() {
    // Reads straight from the source tree, with no window or program folder involved.
    const std::unique_ptr<ChmFile> chm = ChmFile::Open(ShippedChm);
    QVERIFY(chm != nullptr);
    QCOMPARE(chm->path(), ShippedChm);
    QCOMPARE(chm->title(), HelpTitle);
    // The default topic and the contents file come back as archive paths with a leading slash.
    QCOMPARE(chm->defaultTopic(), QStringLiteral("/index.htm"));
    QCOMPARE(chm->contentsFile(), QStringLiteral("/ghelp.hhc"));

    // Objects come back byte for byte, the large compressed picture too: the
    // unit record handed to the library carries the right length.
    for (const QString &name :
         {QStringLiteral("index.htm"), QStringLiteral("slipmenu.htm"), QStringLiteral("style.css"),
          QStringLiteral("images/mainwindow.png"), QStringLiteral("images/slipmenu.png")}) {
        // Each archive object is compared with the file it was built from. The isEmpty check stops
        // a missing source file from making both sides empty and passing.
        const QByteArray source = FileBytes(HelpSources + name);
        QVERIFY2(!source.isEmpty(), qPrintable(name));
        QCOMPARE(chm->object(QLatin1Char('/') + name), source);
    }
    // An upper-case path must find the same object.
    QCOMPARE(chm->object(QStringLiteral("/INDEX.HTM")), FileBytes(HelpSources + "index.htm"));

    // Failed lookups give a null array, not just an empty one.
    QVERIFY(chm->object(QStringLiteral("/no-such-page.htm")).isNull());
    QVERIFY(chm->object(QStringLiteral("index.htm")).isNull()); // not an archive path
    QVERIFY(chm->object(QStringLiteral("/images/")).isNull());  // a folder
    QVERIFY(chm->object(QStringLiteral("/")).isNull());
    QVERIFY(chm->object(QString()).isNull());
}

void TestHelp::showsTheDefaultTopic() {
    installShippedHelp();
    QWidget owner;
    owner.resize(300, 200);
    owner.show();

    // An owner is passed, yet the window must come out with no parent.
    QVERIFY(ShowProgramHelp(&owner));
    QVERIFY(m_messages.isEmpty());
    const QList<HelpWindow *> windows = HelpWindows();
    QCOMPARE(windows.size(), 1);
    HelpWindow *window = windows.first();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // A window of its own, which does not keep the program running.
    QVERIFY(window->parentWidget() == nullptr);
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(window->windowTitle(), HelpTitle);
    // The open archive must be the copy in the temporary program folder.
    QCOMPARE(window->chm().path(), m_folder->filePath(QStringLiteral("ghelp.chm")));

    HelpBrowser *browser = window->browser();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/index.htm")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("妙码工坊概述"));
    const QString text = browser->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("妙码工坊概述")));
    QVERIFY(text.contains(QStringLiteral("四步用好一个特效")));
    // U+FFFD in the text would mean some bytes failed to decode.
    QVERIFY(!text.contains(QChar(0xFFFD)));
}

void TestHelp::pagesAreDrawnSmoothedInTheProgramFont() {
    // The program's font is drawn from the Song bitmaps, which exist for a
    // few sizes only; the pages' headings and key names use others.
    const QFont before = QApplication::font();
    // The application font is set before the window exists, so the browser is created under it.
    QApplication::setFont(QuillaryApplication::SongFont(12));
    installShippedHelp();
    QVERIFY(ShowProgramHelp(nullptr));
    HelpWindow *window = HelpWindows().value(0);
    QVERIFY(window);
    // The font is read first and the application font restored before the checks, so a failing
    // check cannot leave the test font in place.
    const QFont font = window->browser()->font();
    QApplication::setFont(before);
    // A clear NoAntialias bit means the page text is smoothed; the family must still be the Song
    // font.
    QVERIFY(!(font.styleStrategy() & QFont::NoAntialias));
    QCOMPARE(font.family(), QuillaryApplication::SongFont(12).family());
}

void TestHelp::linksPicturesAndStyleSheetLoadFromTheHelpFile() {
    installShippedHelp();
    QVERIFY(ShowProgramHelp(nullptr));
    HelpWindow *window = HelpWindows().value(0);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    HelpBrowser *browser = window->browser();

    // The overview's picture, as the page itself refers to it.
    QTextDocument *document = browser->document();
    QString pictureName;
    // The outer condition stops once a name is found and the inner break leaves only the fragment
    // loop, so this is the first image on the page.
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
    // 490 by 354 is the picture's stored size, showing it was decoded in full.
    QCOMPARE(shown.size(), QSize(490, 354));

    // Resources asked for by relative and by full address.
    const QImage picture =
        browser->loadResource(QTextDocument::ImageResource, QUrl(pictureName)).value<QImage>();
    QVERIFY(!picture.isNull());
    QVERIFY(browser
                ->loadResource(QTextDocument::ImageResource,
                               QUrl(QStringLiteral("chm:/images/slipmenu.png")))
                .value<QImage>()
                .size() == QSize(486, 374));
    const QString css =
        browser->loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("style.css")))
            .toString();
    QVERIFY(css.contains(QStringLiteral("宋体")));
    // A name the archive lacks gives an invalid QVariant.
    QVERIFY(
        !browser
             ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/none.png")))
             .isValid());
    // A file: URL to a picture that exists on disk is refused, because resources come only from
    // the archive.
    QVERIFY(!browser
                 ->loadResource(QTextDocument::ImageResource,
                                QUrl::fromLocalFile(HelpSources + "images/mainwindow.png"))
                 .isValid());

    // A click on a link of the page opens the linked page from the file.
    const QPoint link = LinkPoint(browser, QStringLiteral("browse.htm"));
    // LinkPoint returns (-1, -1) when the link is not on the page.
    QVERIFY(link.x() >= 0);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, link);
    // QTRY_COMPARE polls with the event loop running, since the click may be handled after
    // mouseClick returns.
    QTRY_COMPARE(browser->source(), QUrl(QStringLiteral("chm:/browse.htm")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("浏览特效分类"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("调整列表和代码窗的宽度")));

    // The next page's links work the same way.
    const QPoint next = LinkPoint(browser, QStringLiteral("slipmenu.htm"));
    QVERIFY(next.x() >= 0);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, next);
    QTRY_COMPARE(browser->source(), QUrl(QStringLiteral("chm:/slipmenu.htm")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("【添加】")));
    // The picture is read from the document, so it must have been loaded while the page was laid
    // out.
    QVERIFY(
        !browser->document()
             ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/slipmenu.png")))
             .value<QImage>()
             .isNull());
    QVERIFY(m_messages.isEmpty());
}

void TestHelp::contentsTreeFollowsAndOpensPages() {
    installShippedHelp();
    QVERIFY(ShowProgramHelp(nullptr));
    HelpWindow *window = HelpWindows().value(0);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTreeWidget *tree = window->contents();
    QVERIFY(tree->isVisible());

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
    // The heading at index 3 has three children; clicking it later must not change the page.
    QTreeWidgetItem *group = tree->topLevelItem(3);
    QCOMPARE(group->childCount(), 3);
    QCOMPARE(group->child(1)->text(0), QStringLiteral("多级滑动菜单"));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));

    // Clicking an entry opens its page; a heading without a page opens none.
    QTreeWidgetItem *menu = ContentsItem(tree, QStringLiteral("多级滑动菜单"));
    QVERIFY(menu != nullptr);
    // Scrolling first gives visualItemRect an on-screen rectangle to click.
    tree->scrollToItem(menu);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(menu).center());
    QTRY_COMPARE(window->browser()->source(), QUrl(QStringLiteral("chm:/slipmenu.htm")));
    QCOMPARE(window->browser()->documentTitle(), QStringLiteral("多级滑动菜单"));

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(group).center());
    // Checked right after the click with no polling: the previous page stays.
    QCOMPARE(window->browser()->source(), QUrl(QStringLiteral("chm:/slipmenu.htm")));

    // A page reached another way is marked in the tree.
    window->showTopic(QStringLiteral("/KEYS.HTM"));
    QCOMPARE(window->browser()->documentTitle(), QStringLiteral("键盘和菜单速查"));
    QCOMPARE(tree->currentItem(), ContentsItem(tree, QStringLiteral("键盘和菜单速查")));
}

void TestHelp::backAndHomeReturnToEarlierPages() {
    installShippedHelp();
    QVERIFY(ShowProgramHelp(nullptr));
    HelpWindow *window = HelpWindows().value(0);
    QVERIFY(window != nullptr);
    HelpBrowser *browser = window->browser();
    // The actions are found by object name.
    auto *back = window->findChild<QAction *>(QStringLiteral("Action_Back"));
    auto *forward = window->findChild<QAction *>(QStringLiteral("Action_Forward"));
    auto *home = window->findChild<QAction *>(QStringLiteral("Action_Home"));
    QVERIFY(back != nullptr && forward != nullptr && home != nullptr);
    QVERIFY(!back->isEnabled());

    window->showTopic(QStringLiteral("/output.htm"));
    window->showTopic(QStringLiteral("/settings.htm"));
    QVERIFY(back->isEnabled());
    // After two showTopic calls the history holds three pages, and back steps to output.htm.
    back->trigger();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/output.htm")));
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/settings.htm")));
    // Home returns to the default topic.
    home->trigger();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/index.htm")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("妙码工坊概述"));
}

void TestHelp::secondCallReusesTheWindowOnTheDefaultTopic() {
    installShippedHelp();
    QVERIFY(ShowProgramHelp(nullptr));
    // The QPointer turns null if the window is deleted, so reuse can be told apart from a new
    // window.
    const QPointer<HelpWindow> window = HelpWindows().value(0);
    QVERIFY(window != nullptr);
    window->showTopic(QStringLiteral("/personal.htm"));
    window->showMinimized();

    QVERIFY(ShowProgramHelp(nullptr));
    // Flushing deferred deletions makes a window scheduled for deletion disappear before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window.isNull());
    QCOMPARE(HelpWindows(), QList<HelpWindow *>{window.data()});
    // The reused window goes back to the default topic and is restored from minimized.
    QCOMPARE(window->browser()->source(), QUrl(QStringLiteral("chm:/index.htm")));
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());

    // Another program folder has its own help file: the window follows it.
    QTemporaryDir other;
    QVERIFY(QFile::copy(ShippedChm, other.filePath(QStringLiteral("ghelp.chm"))));
    platform::SetProgramFolder(other.path());
    // With the folder changed, the window must follow the new folder's help file while the count
    // stays at one.
    QVERIFY(ShowProgramHelp(nullptr));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<HelpWindow *> windows = HelpWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->chm().path(), other.filePath(QStringLiteral("ghelp.chm")));
    // The windows are closed before `other` is removed at the end of the scope.
    CloseHelpWindows();
}

void TestHelp::closedWindowIsMadeAnew() {
    installShippedHelp();
    QVERIFY(ShowProgramHelp(nullptr));
    QCOMPARE(HelpWindows().size(), 1);
    CloseHelpWindows();
    QVERIFY(HelpWindows().isEmpty());

    // The help file vanished meanwhile: nothing, silently.
    QVERIFY(QFile::remove(m_folder->filePath(QStringLiteral("ghelp.chm"))));
    // With the file gone, the call fails silently and creates no window.
    QVERIFY(!ShowProgramHelp(nullptr));
    QVERIFY(HelpWindows().isEmpty());

    // Once the file is back, a new window opens on the default topic.
    installShippedHelp();
    QVERIFY(ShowProgramHelp(nullptr));
    const QList<HelpWindow *> windows = HelpWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->browser()->source(), QUrl(QStringLiteral("chm:/index.htm")));
    QVERIFY(m_messages.isEmpty());
}

void TestHelp::escapeClosesTheWindow() {
    installShippedHelp();
    QVERIFY(ShowProgramHelp(nullptr));
    QPointer<HelpWindow> window = HelpWindows().value(0);
    QVERIFY(window);
    // Key presses reach the focused widget only when the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Wherever the focus is: the contents tree or the page.
    window->browser()->setFocus();
    QTest::keyClick(window->browser(), Qt::Key_Escape);
    // The window may be deleted already or only hidden when the key returns.
    QVERIFY(window.isNull() || !window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once deferred deletions are flushed, closing must have deleted the window.
    QVERIFY(window.isNull());

    QVERIFY(ShowProgramHelp(nullptr));
    window = HelpWindows().value(0);
    QVERIFY(window && window->isVisible());
    // Activating the new window lets the tree take focus and receive the key.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->contents()->setFocus();
    QTest::keyClick(window->contents(), Qt::Key_Escape);
    QVERIFY(window.isNull() || !window->isVisible());
}

// QTEST_MAIN builds a main that creates the application object and runs each private slot in turn.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
