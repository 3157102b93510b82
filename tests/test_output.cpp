// Preview, copy and save through the real main window, dialogs and files.
#include "app/TForm_Main.h"
#include "catalogue/CategoryBrowser.h"
#include "host/EffectHost.h"
#include "output/SaveName.h"
#include "platform/AppMessageBox.h"
#include "platform/Gb2312.h"
#include "support/MainWindowFixture.h"
#include "support/ModalAnswerer.h"
#include "support/UrlRecorder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QtTest>

namespace {

// The third field is a resource count followed by that many image names. Good002 lists three
// names, one of which (missing.svg) has no file. Good003 names files outside the images folder, in
// a subfolder, by absolute path, and one named like a page. Good004's count is not a number.
// Good005 has no images. Good001 has 1 in its first field; the later tests treat that entry as a
// plug-in that generates code.
const char *kCatalogue = "[Good]\n"
                         "Number=5\n"
                         "Good001=1|生成器|0|complete.tvo|\n"
                         "Good002=0|带图片|3|a.svg|missing.svg|b.png|\n"
                         "Good003=0|危险名字|4|../evil.svg|sub/x.svg|/tmp/abs.svg|page.htm|\n"
                         "Good004=0|坏数字|x|a.svg|\n"
                         "Good005=0|无图片|0|\n";

// GB2312 bytes of what the test plug-in generates.
const QByteArray kGenerated("\xC9\xFA\xB3\xC9\xB5\xC4\xB4\xFA\xC2\xEB\r\n\xB5\xDA\xB6\xFE\xD0\xD0");

} // namespace

// Each slot gets a new MainWindowFixture from init, so messages, dialog answers and plug-in logs
// do not carry over between tests.
class TestOutput : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveNames_data();
    void saveNames();
    void previewWritesThePageAndOpensIt();
    void previewCopiesTheImagesBesideThePage();
    void previewThatCannotBeWrittenOpensNothing_data();
    void previewThatCannotBeWrittenOpensNothing();
    void copyPutsTheWholeTextOnTheClipboard();
    void saveWritesThePageAndCopiesItsImages();
    void saveDialogShowsItsColumnsWhole();
    void saveDialogOpensWhereThePageWasLastSaved();
    void saveAsksBeforeOverwriting();
    void saveOnlyTouchesTheTarget();
    void saveWithNothingSelectedDoesNothing();
    void saveThatCannotBeWrittenIsReported_data();
    void saveThatCannotBeWrittenIsReported();
    void imagesThatCannotBeCopiedAreNamed();
    void unsafeResourceNamesAreSkipped();
    void badResourceCountIsReportedAfterThePageIsWritten();
    void generatorIsAskedBeforeEveryCommand();
    void disabledWhileNothingIsGenerated();

private:
    void answerSaveDialog(const QString &path) { m_f->answerSaveDialog(path); }
    void save() { QTest::mouseClick(m_f->button("SpeedButton_Save"), Qt::LeftButton); }
    std::unique_ptr<MainWindowFixture> m_f;
    // Holds the URLs the window opens; the tests compare it with the preview page's file URL.
    UrlRecorder m_urls{{QStringLiteral("file")}};
};

void TestOutput::init() {
    m_f = std::make_unique<MainWindowFixture>();
    m_f->writeGb(QStringLiteral("system/efx.tvo"), QString::fromUtf8(kCatalogue));
    // Page sources for entries 002 to 005, one .bos file per three-digit entry number, each with a
    // \n line break that the output tests expect as \r\n. Entry 001 is the generator and has no
    // source file.
    for (const char *n : {"002", "003", "004", "005"})
        m_f->writeGb(QStringLiteral("system/%1.bos").arg(QLatin1String(n)),
                     QStringLiteral("<p>特效 %1</p>\n第二行").arg(QLatin1String(n)));
    m_f->writeBytes(QStringLiteral("images/a.svg"), "<svg>a</svg>");
    // Only a.svg and b.png are written. missing.svg stays absent, so the tests can check that a
    // missing image is skipped.
    m_f->writeBytes(QStringLiteral("images/b.png"), QByteArray("\x89PNG\r\n\x1A\n\0\0", 10));
    m_f->open();
    // Cleared after open(), so only URLs from the test's own actions are counted.
    m_urls.urls.clear();
}

void TestOutput::cleanup() {
    m_f.reset();
}

void TestOutput::saveNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    // The expected targets follow one rule: ".htm" is appended unless the part after the last '/',
    // '\\' or ':' already ends in lowercase ".htm". So ".HTM" and ".html" get it added, a dot in a
    // folder name is ignored, and "page." becomes "page..htm".
    QTest::newRow("no extension") << "/d/page"
                                  << "/d/page.htm";
    QTest::newRow(".htm") << "/d/page.htm"
                          << "/d/page.htm";
    QTest::newRow(".HTM") << "/d/page.HTM"
                          << "/d/page.HTM.htm";
    QTest::newRow(".html") << "/d/page.html"
                           << "/d/page.html.htm";
    QTest::newRow("dot in the folder") << "/d.htm/page"
                                       << "/d.htm/page.htm";
    QTest::newRow("backslash after the dot") << "c.htm\\page"
                                             << "c.htm\\page.htm";
    QTest::newRow("colon after the dot") << "a.b:c"
                                         << "a.b:c.htm";
    QTest::newRow("trailing dot") << "/d/page."
                                  << "/d/page..htm";
    QTest::newRow("chinese") << "/d/网页.htm"
                             << "/d/网页.htm";
}

void TestOutput::saveNames() {
    QFETCH(QString, name);
    QFETCH(QString, target);
    QCOMPARE(SaveTargetName(name), target);
}

void TestOutput::previewWritesThePageAndOpensIt() {
    // Preview needs no selection: it acts on whatever the pane holds. The
    // page goes to the user's preview folder, never into the program folder.
    const QString page = m_f->previewFolder() + QStringLiteral("example.htm");
    m_f->code()->setPlainText(QStringLiteral("<p>第一次</p>\n第二行"));
    QTest::mouseClick(m_f->button("SpeedButton_Preview"), Qt::LeftButton);
    // The pane's \n is written as \r\n and the text as GB2312 bytes.
    QCOMPARE(m_f->readBytes(page), platform::toGb(u"<p>第一次</p>\r\n第二行"));
    QCOMPARE(m_urls.urls, QList<QUrl>{QUrl::fromLocalFile(page)});
    // The page goes only to the preview folder; the program's images folder gets no copy.
    QVERIFY(!QFile::exists(m_f->file(QStringLiteral("images/example.htm"))));
    // The second preview replaces the page with the pane's current text.
    m_f->code()->setPlainText(QStringLiteral("短"));
    m_f->action("Code_Preview")->trigger();
    QCOMPARE(m_f->readBytes(page), platform::toGb(u"短"));
    // Each preview opens the page again, so there are two URLs after two previews.
    QCOMPARE(m_urls.urls.size(), 2);
    QVERIFY(m_f->takeMessages().isEmpty());
}

void TestOutput::previewCopiesTheImagesBesideThePage() {
    const QString folder = m_f->previewFolder();
    // Row 1 is Good002, whose images are a.svg, missing.svg and b.png.
    m_f->select(1);
    QTest::mouseClick(m_f->button("SpeedButton_Preview"), Qt::LeftButton);
    QCOMPARE(m_f->readBytes(folder + QStringLiteral("example.htm")),
             platform::toGb(u"<p>特效 002</p>\r\n第二行"));
    QCOMPARE(m_f->readBytes(folder + QStringLiteral("a.svg")), QByteArray("<svg>a</svg>"));
    QCOMPARE(m_f->readBytes(folder + QStringLiteral("b.png")),
             QByteArray("\x89PNG\r\n\x1A\n\0\0", 10));
    QVERIFY(m_f->takeMessages().isEmpty()); // the missing image is skipped
    // Each preview starts afresh: the images of an earlier effect go.
    m_f->select(4);
    QTest::mouseClick(m_f->button("SpeedButton_Preview"), Qt::LeftButton);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("example.htm")});
    QCOMPARE(m_urls.urls.size(), 2);
}

void TestOutput::previewThatCannotBeWrittenOpensNothing_data() {
    QTest::addColumn<QString>("inTheWay"); // a file or folder where the preview goes
    QTest::addColumn<bool>("folder");
    // An empty name means the preview folder itself is blocked by a plain file.
    QTest::newRow("a file in place of the preview folder") << "" << false;
    QTest::newRow("a folder in place of the page") << "example.htm" << true;
}

void TestOutput::previewThatCannotBeWrittenOpensNothing() {
    QFETCH(QString, inTheWay);
    QFETCH(bool, folder);
    // previewFolder() ends with a separator, and chopped(1) removes it to name the folder as a
    // file path.
    const QString path =
        inTheWay.isEmpty() ? m_f->previewFolder().chopped(1) : m_f->previewFolder() + inTheWay;
    if (folder)
        m_f->writeBytes(path + QStringLiteral("/keep.txt"), "kept");
    else
        m_f->writeBytes(path, "kept");
    m_f->select(1);
    QTest::mouseClick(m_f->button("SpeedButton_Preview"), Qt::LeftButton);
    const auto messages = m_f->takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.startsWith(QStringLiteral("预览特效失败：")),
             qPrintable(messages[0].text));
    QCOMPARE(messages[0].caption, QStringLiteral("警告"));
    QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);
    QVERIFY(m_urls.urls.isEmpty());
    // Whatever blocked the preview keeps its content.
    QCOMPARE(m_f->readBytes(folder ? path + QStringLiteral("/keep.txt") : path),
             QByteArray("kept"));
}

void TestOutput::copyPutsTheWholeTextOnTheClipboard() {
    m_f->select(1);
    QTest::mouseClick(m_f->button("SpeedButton_Copy"), Qt::LeftButton);
    // Copy puts the whole pane text on the clipboard, \n line break included, without the \r\n
    // conversion used for files.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<p>特效 002</p>\n第二行"));
    // Copy also selects the whole text. selectedText() turns the line break into U+2029, which is
    // still one character, so the two sizes match.
    QCOMPARE(m_f->code()->textCursor().selectedText().size(), m_f->codeText().size());
    m_f->code()->setPlainText(QStringLiteral("自己写的"));
    // Code_CopyAll takes the pane's current text, including edits made after the effect was shown.
    m_f->action("Code_CopyAll")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("自己写的"));
}

void TestOutput::saveWritesThePageAndCopiesItsImages() {
    QTemporaryDir out;
    // An old a.svg in the target folder, which the save has to replace.
    QFile stale(out.filePath(QStringLiteral("a.svg")));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old image");
    stale.close();
    m_f->select(1);
    // "page" without an extension is saved as page.htm.
    answerSaveDialog(out.filePath(QStringLiteral("page")));
    save();
    QCOMPARE(m_f->saveDialog().shown, 1);
    QCOMPARE(m_f->saveDialog().objectName, QStringLiteral("SaveDialog_Code"));
    QCOMPARE(m_f->saveDialog().nameFilters, QStringList{QStringLiteral("网页文件(*.htm)")});
    QFile page(out.filePath(QStringLiteral("page.htm")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(page.readAll(), platform::toGb(u"<p>特效 002</p>\r\n第二行"));
    // Images beside the page, an old copy replaced; the missing one skipped.
    QFile a(out.filePath(QStringLiteral("a.svg")));
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("<svg>a</svg>"));
    QVERIFY(QFile::exists(out.filePath(QStringLiteral("b.png"))));
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("missing.svg"))));
    QVERIFY(m_f->takeMessages().isEmpty());

    // An entry without images copies nothing.
    QTemporaryDir out2;
    m_f->select(4);
    // A name that already ends in ".htm" is used as it is, so x.htm is the only file.
    answerSaveDialog(out2.filePath(QStringLiteral("x.htm")));
    save();
    QCOMPARE(QDir(out2.path()).entryList(QDir::Files), QStringList{QStringLiteral("x.htm")});
}

void TestOutput::saveDialogShowsItsColumnsWhole() {
    // A folder with a page in it, as the user sees it in the detail view.
    QTemporaryDir out;
    QFile page(out.filePath(QStringLiteral("旧的网页.htm")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<p>old</p>");
    page.close();
    m_f->select(1);
    QStringList cut;
    bool seen = false;
    ModalAnswerer modal;
    // Handles the next file dialog while it is shown modally, and inspects its detail view before
    // closing it.
    modal.onNext<QFileDialog>([&](QFileDialog *dialog) {
        dialog->setDirectory(out.path());
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view && view->isVisible());
        // The folder is read in the background; wait until the page is listed.
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) == 1);
        // Lets the view finish laying out the newly listed row before the columns are measured.
        QCoreApplication::processEvents();
        seen = true;
        const QModelIndex row = view->model()->index(0, 0, view->rootIndex());
        for (int column = 0; column < view->header()->count(); ++column) {
            if (view->header()->isSectionHidden(column))
                continue;
            const QModelIndex cell = row.siblingAtColumn(column);
            const QString text = cell.data().toString();
            // A column counts as cut when it is narrower than its content needs, or when its right
            // end passes the viewport. Example: a section 150 wide that starts at 300 ends at 450,
            // which is cut in a 420-wide viewport.
            const int needed = view->sizeHintForIndex(cell).width();
            const int shown = view->header()->sectionSize(column);
            const int right = view->header()->sectionViewportPosition(column) + shown;
            if (needed > shown || right > view->viewport()->width())
                cut << QStringLiteral("%1 \"%2\": %3 of %4, ends at %5 of %6")
                           .arg(column)
                           .arg(text)
                           .arg(shown)
                           .arg(needed)
                           .arg(right)
                           .arg(view->viewport()->width());
        }
        // Rejecting the dialog ends the save with nothing written.
        dialog->reject();
    });
    save();
    // seen shows that the handler actually ran, so an empty list of cut columns means something.
    QVERIFY(seen);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestOutput::saveDialogOpensWhereThePageWasLastSaved() {
    QTemporaryDir out;
    m_f->select(1);
    answerSaveDialog(out.filePath(QStringLiteral("page")));
    save();
    QVERIFY(QFile::exists(out.filePath(QStringLiteral("page.htm"))));
    // The next save shows the dialog in that folder, at its full size.
    QString folder;
    QSize size;
    ModalAnswerer modal;
    modal.onNext<QFileDialog>([&](QFileDialog *dialog) {
        folder = dialog->directory().absolutePath();
        size = dialog->size();
        dialog->reject();
    });
    save();
    QCOMPARE(modal.answered(), 1);
    QCOMPARE(modal.unexpected(), 0);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QFileInfo(folder).canonicalFilePath(), QFileInfo(out.path()).canonicalFilePath());
    QVERIFY2(size.width() >= 720 && size.height() >= 440,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void TestOutput::saveAsksBeforeOverwriting() {
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("page.htm"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old page");
    old.close();
    m_f->select(1);

    // The answer is queued before save(), so the overwrite question receives No.
    m_f->queueAnswer(platform::ID_NO);
    answerSaveDialog(target);
    save();
    auto messages = m_f->takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("文件已经存在,是否覆盖?"));
    QCOMPARE(messages[0].caption, QStringLiteral("警告"));
    QCOMPARE(messages[0].flags, platform::MB_QUESTION_YESNO);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old page"));
    old.close();
    // Answering No writes neither the page nor its images.
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("a.svg"))));

    m_f->queueAnswer(platform::ID_YES);
    answerSaveDialog(target);
    save();
    // The overwrite question is asked again, this time answered Yes, and it is the only message.
    QCOMPARE(m_f->takeMessages().size(), 1);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), platform::toGb(u"<p>特效 002</p>\r\n第二行"));
    QVERIFY(QFile::exists(out.filePath(QStringLiteral("a.svg"))));
}

void TestOutput::saveOnlyTouchesTheTarget() {
    // Files that differ from the target only by the ".htm" ending are
    // neither asked about nor touched.
    QTemporaryDir out;
    for (const char *name : {"page", "page.htm.htm"}) {
        QFile f(out.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    // Row 4 has no images, so only page files are involved.
    m_f->select(4);
    answerSaveDialog(out.filePath(QStringLiteral("page.htm")));
    // page.htm does not exist yet, so this first save asks no question.
    save();
    // "page" maps to page.htm, which the first save created, so this save asks and gets Yes.
    answerSaveDialog(out.filePath(QStringLiteral("page")));
    m_f->queueAnswer(platform::ID_YES);
    save();
    QCOMPARE(m_f->takeMessages().size(), 1); // only the second save met an existing page.htm
    for (const char *name : {"page", "page.htm.htm"}) {
        // Each file still holds its own name, written when it was created.
        QFile f(out.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(name));
    }
    QVERIFY(QFile::exists(out.filePath(QStringLiteral("page.htm"))));
}

void TestOutput::saveWithNothingSelectedDoesNothing() {
    QTemporaryDir out;
    answerSaveDialog(out.filePath(QStringLiteral("never.htm")));
    save();
    // Gives any queued dialog a chance to appear before the test checks that none did.
    QTest::qWait(50);
    QCOMPARE(m_f->saveDialog().shown, 0);
    QVERIFY(m_f->takeMessages().isEmpty());
    QVERIFY(QDir(out.path()).isEmpty());
}

void TestOutput::saveThatCannotBeWrittenIsReported_data() {
    QTest::addColumn<QString>("typed"); // relative to the output folder
    QTest::addColumn<QString>("reason");
    // A path under a folder that does not exist, a path under a plain file, and a target taken by
    // a folder.
    QTest::newRow("missing folder") << "not/made/page"
                                    << "不存在";
    QTest::newRow("a file in place of the folder") << "file/page"
                                                   << "不是文件夹";
    QTest::newRow("a folder in place of the page") << "page"
                                                   << "不是普通文件";
}

void TestOutput::saveThatCannotBeWrittenIsReported() {
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QTemporaryDir out;
    m_f->writeBytes(out.filePath(QStringLiteral("file")), "a file");
    m_f->writeBytes(out.filePath(QStringLiteral("page.htm/keep.txt")), "kept");
    const QStringList before = QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    m_f->select(1);
    // "page" maps to page.htm, which already exists as a folder. The overwrite question comes
    // first, and its message is removed before the failure message is checked.
    if (typed == QLatin1String("page"))
        m_f->queueAnswer(platform::ID_YES); // "page.htm" exists: overwrite it
    // A whole path, as a user names a folder not made yet.
    m_f->answerSaveDialog(out.filePath(typed));
    save();
    auto messages = m_f->takeMessages();
    if (typed == QLatin1String("page"))
        messages.removeFirst();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.startsWith(QStringLiteral("保存特效失败：")) &&
                 messages[0].text.contains(reason),
             qPrintable(messages[0].text));
    QCOMPARE(messages[0].caption, QStringLiteral("警告"));
    QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);
    // Nothing written: no page, no images, no folder made.
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(out.filePath(QStringLiteral("page.htm"))).entryList(QDir::Files),
             QStringList{QStringLiteral("keep.txt")});
}

void TestOutput::imagesThatCannotBeCopiedAreNamed() {
    // A folder stands where an image goes: the page and the other image are
    // written, and one message names the image left out.
    QTemporaryDir out;
    // A folder named a.svg stands where that image would be copied.
    m_f->writeBytes(out.filePath(QStringLiteral("a.svg/keep.txt")), "kept");
    m_f->select(1);
    answerSaveDialog(out.filePath(QStringLiteral("page")));
    save();
    QCOMPARE(m_f->readBytes(out.filePath(QStringLiteral("page.htm"))),
             platform::toGb(u"<p>特效 002</p>\r\n第二行"));
    QVERIFY(QFileInfo(out.filePath(QStringLiteral("b.png"))).isFile());
    const auto messages = m_f->takeMessages();
    QCOMPARE(messages.size(), 1);
    // The message names only a.svg. b.png was copied, and missing.svg is skipped without mention.
    QVERIFY2(messages[0].text.contains(QStringLiteral("a.svg")) &&
                 !messages[0].text.contains(QStringLiteral("b.png")) &&
                 !messages[0].text.contains(QStringLiteral("missing.svg")),
             qPrintable(messages[0].text));
    QCOMPARE(messages[0].caption, QStringLiteral("警告"));
    QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);
}

void TestOutput::unsafeResourceNamesAreSkipped() {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("pages/sub"));
    const QString pages = root.filePath(QStringLiteral("pages"));
    // Written one level above images, where "../evil.svg" would lead from the images folder.
    m_f->writeBytes(QStringLiteral("evil.svg"), "outside the images folder");
    m_f->writeBytes(QStringLiteral("images/sub/x.svg"), "in a subfolder");
    // An image with the page's own name, which could otherwise overwrite the saved page.
    m_f->writeBytes(QStringLiteral("images/page.htm"), "an image named like the page");
    // Row 2 is Good003, the entry with the unsafe names.
    m_f->select(2);
    answerSaveDialog(pages + QStringLiteral("/page.htm"));
    save();
    // The root folder holds no files, so "../evil.svg" did not land beside the pages folder.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList());
    QVERIFY(!QFile::exists(pages + QStringLiteral("/sub/x.svg")));
    QFile page(pages + QStringLiteral("/page.htm"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // page.htm holds the page, not the image of the same name.
    QCOMPARE(page.readAll(), platform::toGb(u"<p>特效 003</p>\r\n第二行"));
}

void TestOutput::badResourceCountIsReportedAfterThePageIsWritten() {
    QTemporaryDir out;
    // Row 3 is Good004, whose count "x" is not a number.
    m_f->select(3);
    answerSaveDialog(out.filePath(QStringLiteral("bad.htm")));
    save();
    QVERIFY(QFile::exists(out.filePath(QStringLiteral("bad.htm"))));
    // With an unusable count no image is copied, but the page is already written and the message
    // quotes the bad value.
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("a.svg"))));
    const auto messages = m_f->takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].text.contains(QLatin1String("'x'")));
    QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);
}

void TestOutput::generatorIsAskedBeforeEveryCommand() {
    // Row 0 is the generator. The log is emptied so that only the commands below are counted.
    m_f->select(0);
    m_f->takePluginLog();
    QTest::mouseClick(m_f->button("SpeedButton_Preview"), Qt::LeftButton);
    QCOMPARE(m_f->readBytes(m_f->previewFolder() + QStringLiteral("example.htm")), kGenerated);
    // The pane is cleared before each command, so text appearing again shows that the command
    // asked the generator afresh.
    m_f->code()->clear();
    QTest::mouseClick(m_f->button("SpeedButton_Copy"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("生成的代码\n第二行"));
    m_f->code()->clear();
    answerSaveDialog(QString()); // cancelled: the pane still holds fresh code
    save();
    QCOMPARE(m_f->codeText(), QStringLiteral("生成的代码\n第二行"));
    // One OutputCode call for each of the three commands.
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("OutputCode"), QStringLiteral("OutputCode"),
                          QStringLiteral("OutputCode")}));

    // Another category while the generator is still shown: Preview and Copy
    // still ask it, Save does nothing with nothing selected.
    m_f->clickCategory("ToolButton_Time");
    m_f->code()->clear();
    QTest::mouseClick(m_f->button("SpeedButton_Preview"), Qt::LeftButton);
    QTest::mouseClick(m_f->button("SpeedButton_Copy"), Qt::LeftButton);
    save();
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("OutputCode"), QStringLiteral("OutputCode")}));
    // The count is still 1, from the cancelled save above, so the save with nothing selected
    // opened no dialog.
    QCOMPARE(m_f->saveDialog().shown, 1);
}

void TestOutput::disabledWhileNothingIsGenerated() {
    // A plug-in entry whose library failed to load is never asked for code:
    // the commands act on the emptied pane.
    m_f->writeGb(QStringLiteral("system/efx.tvo"),
                 QStringLiteral("[Good]\nNumber=1\nGood001=1|坏|0|notalibrary.tvo|\n"));
    m_f->clickCategory("ToolButton_Good");
    m_f->select(0);
    // Selecting the entry whose library does not load produces one message.
    QCOMPARE(m_f->takeMessages().size(), 1);
    QVERIFY(m_f->form()->host()->CurrentEffectIsPlugin());
    QVERIFY(!m_f->form()->host()->PluginActive());
    QTest::mouseClick(m_f->button("SpeedButton_Preview"), Qt::LeftButton);
    const QString page = m_f->previewFolder() + QStringLiteral("example.htm");
    // Preview still writes the page, but it is empty, because nothing was generated into the pane.
    QCOMPARE(m_f->readBytes(page), QByteArray());
    QVERIFY(QFile::exists(page));
}

QTEST_MAIN(TestOutput)
#include "test_output.moc"
