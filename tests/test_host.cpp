// The effect host: code files and plug-in libraries loaded into the code
// panel, through the real main window and real libraries.
#include "app/TForm_Main.h"
#include "catalogue/CategoryBrowser.h"
#include "catalogue/EffectListModel.h"
#include "host/EffectHost.h"
#include "platform/AppMessageBox.h"
#include "support/LogRecorder.h"
#include "support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QtTest>

#include <dlfcn.h>

namespace {

// The exact text every failed load must show in its message box. The tests compare it together
// with the warning caption and the stop-icon flags.
const QString kLoadFailed = QStringLiteral("加载该特效失败！");

// In each entry, a first field of 1 marks a plug-in whose library is named in the fourth field,
// and 0 marks a plain effect. The tests bear this out: row 0 loads complete.tvo, row 1 shows
// system/002.bos, row 2 loads second.tvo and row 3 (nooutput.tvo) is refused.
const char *kCatalogue = "[Good]\n"
                         "Number=4\n"
                         "Good001=1|完整插件|0|complete.tvo|\n"
                         "Good002=0|普通特效|0|\n"
                         "Good003=1|第二个插件|0|second.tvo|\n"
                         "Good004=1|缺少导出|0|nooutput.tvo|\n";

} // namespace

class TestHost : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void plainEffectsLoadFromTheirCategoryFolder_data();
    void plainEffectsLoadFromTheirCategoryFolder();
    void pluginFormIsEmbeddedAndUnloadedOnTheNextSelection();
    void secondPluginReplacesTheFirstInOrder();
    void repeatedNotificationsLoadOnce();
    void refillKeepsThePluginAndActsOnTheFirstSelection();
    void personalEntriesLoadTheirOwnFiles();
    void usersOwnPersonalCatalogueTakesOver();
    void failuresShowTheLoadMessage_data();
    void failuresShowTheLoadMessage();
    void closingUnloadsTheOnePluginOnce();
    void destroyingTheWindowUnloadsThePlugin();
    void refusedPluginLogsTheLoadersMessage();
    void debugMessagesAreOffUnlessTurnedOn();

private:
    // A new fixture is made in init() and dropped in cleanup(), so each test function starts from
    // a freshly opened main window and its own files.
    std::unique_ptr<MainWindowFixture> m_f;
    EffectHost *host() const { return m_f->form()->host(); }
    // findChild returns null when no widget has that object name, so a null result means no
    // plug-in form exists anywhere under the main window.
    QWidget *pluginForm() const {
        return m_f->form()->findChild<QWidget *>(QStringLiteral("TestPluginForm"));
    }
};

// The catalogue, the second plug-in library and the plain code file for row 1 are all in place
// before open(). Tests that need other entries rewrite efx.tvo and then click a category button to
// have the list read again.
void TestHost::init() {
    m_f = std::make_unique<MainWindowFixture>();
    // The catalogue's third entry names second.tvo, so the complete test library is copied in
    // under that name as well, giving a second loadable plug-in.
    m_f->installLibrary(QStringLiteral(TEST_PLUGIN_COMPLETE), QStringLiteral("second.tvo"));
    m_f->writeGb(QStringLiteral("system/efx.tvo"), QString::fromUtf8(kCatalogue));
    m_f->writeGb(QStringLiteral("system/002.bos"),
                 QStringLiteral("<meta charset=\"gb2312\">\n<p>普通特效</p>"));
    m_f->open();
}

void TestHost::cleanup() {
    m_f.reset();
}

// Each row pairs a category button and catalogue section with the folder its code files live in.
// The Good section uses system/ and the Menu folder is capitalised. The index checks zero-padding
// at one, two, three and four digits.
void TestHost::plainEffectsLoadFromTheirCategoryFolder_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::newRow("Good 3") << "ToolButton_Good"
                            << "Good"
                            << "system/003.bos" << 3;
    QTest::newRow("Time 7") << "ToolButton_Time"
                            << "Time"
                            << "time/007.bos" << 7;
    QTest::newRow("Text 1") << "ToolButton_Text"
                            << "Text"
                            << "text/001.bos" << 1;
    QTest::newRow("Mouse 10") << "ToolButton_Mouse"
                              << "Mouse"
                              << "mouse/010.bos" << 10;
    QTest::newRow("Windows 2") << "ToolButton_Windows"
                               << "Windows"
                               << "windows/002.bos" << 2;
    QTest::newRow("Picture 99") << "ToolButton_Picture"
                                << "Picture"
                                << "picture/099.bos" << 99;
    QTest::newRow("Play 100") << "ToolButton_Play"
                              << "Play"
                              << "play/100.bos" << 100;
    QTest::newRow("Menu 42") << "ToolButton_Menu"
                             << "Menu"
                             << "Menu/042.bos" << 42;
    QTest::newRow("Other 1000") << "ToolButton_Other"
                                << "Other"
                                << "other/1000.bos" << 1000;
}

void TestHost::plainEffectsLoadFromTheirCategoryFolder() {
    QFETCH(QString, button);
    QFETCH(QString, section);
    QFETCH(QString, file);
    QFETCH(int, index);
    // The key is padded to three digits. For example, 7 becomes Time007, 42 becomes Menu042, and
    // 1000 stays Other1000. The code file carries the same number.
    m_f->writeGb(QStringLiteral("system/efx.tvo"),
                 QStringLiteral("[%1]\nNumber=%2\n%1%3=0|效果|0|\n")
                     .arg(section)
                     .arg(index)
                     .arg(index < 10    ? QStringLiteral("00%1").arg(index)
                          : index < 100 ? QStringLiteral("0%1").arg(index)
                                        : QString::number(index)));
    // A CRLF is written in the middle. The comparison below expects a bare LF there, so line
    // endings must be normalised when the code is loaded.
    m_f->writeGb(file, QStringLiteral("第一行\n%1 的代码\r\n第三行").arg(file));
    m_f->clickCategory(button.toLatin1().constData());
    // SelectItem is zero-based, so the entry numbered index sits at row index - 1.
    m_f->form()->browser()->SelectItem(index - 1);
    QCOMPARE(m_f->codeText(), QStringLiteral("第一行\n%1 的代码\n第三行").arg(file));
    // A successful load must raise no message box.
    QVERIFY(m_f->takeMessages().isEmpty());
}

// Plug-in lifetime is read from the library's call log. Loading must call ShowForm after load, and
// leaving must call CloseForm before unload.
void TestHost::pluginFormIsEmbeddedAndUnloadedOnTheNextSelection() {
    m_f->takePluginLog();
    m_f->select(0);
    QVERIFY(host()->PluginActive());
    QVERIFY(host()->CurrentEffectIsPlugin());
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("load"), QStringLiteral("ShowForm")}));
    QWidget *form = pluginForm();
    QVERIFY(form);
    // The plug-in's form must be reparented into the code panel rather than left as a top-level
    // window.
    QCOMPARE(form->parentWidget(), host()->panelCode());
    QVERIFY(form->isVisible());
    QCOMPARE(m_f->codeText(), QString()); // the pane was emptied before loading

    m_f->select(1);
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("CloseForm"), QStringLiteral("unload")}));
    QVERIFY(!host()->PluginActive());
    QVERIFY(!host()->CurrentEffectIsPlugin());
    QVERIFY(!pluginForm());
    QCOMPARE(m_f->codeText(), QStringLiteral("<meta charset=\"gb2312\">\n<p>普通特效</p>"));
    // After a plain effect replaces a plug-in, the preview button must be usable.
    QVERIFY(m_f->button("SpeedButton_Preview")->isEnabled());
}

void TestHost::secondPluginReplacesTheFirstInOrder() {
    m_f->takePluginLog();
    m_f->select(0);
    m_f->select(2);
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("load"), QStringLiteral("ShowForm"),
                          QStringLiteral("CloseForm"), QStringLiteral("unload"),
                          QStringLiteral("load"), QStringLiteral("ShowForm")}));
    // Exactly one form remains, which proves the first plug-in's form was destroyed and not merely
    // hidden.
    QCOMPARE(m_f->form()->findChildren<QWidget *>(QStringLiteral("TestPluginForm")).size(), 1);
    QVERIFY(host()->PluginActive());
}

void TestHost::repeatedNotificationsLoadOnce() {
    m_f->takePluginLog();
    m_f->select(0);
    m_f->select(0);
    host()->ListView_EfxNameChange(); // a further notification about the same selection
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("load"), QStringLiteral("ShowForm")}));
    // The recorded index is one-based: selecting row 0 stores 1. This is why the refill test sees
    // 0 as "nothing acted on yet".
    QCOMPARE(host()->LastEffectIndex(), 1);
    // The same holds for a plain entry: the user's edits stay.
    m_f->select(1);
    // The second select(1) must not reload the file, or this edited text would be replaced.
    m_f->code()->setPlainText(QStringLiteral("改过的"));
    m_f->select(1);
    QCOMPARE(m_f->codeText(), QStringLiteral("改过的"));
}

void TestHost::refillKeepsThePluginAndActsOnTheFirstSelection() {
    m_f->select(0);
    m_f->takePluginLog();
    m_f->clickCategory("ToolButton_Good");
    // The refill unloads nothing: the form stays until the next selection.
    QVERIFY(host()->PluginActive());
    QVERIFY(pluginForm() && pluginForm()->isVisible());
    // A refill resets the last index to 0. That lets select(0) below act even though row 0 was the
    // last position acted on.
    QCOMPARE(host()->LastEffectIndex(), 0);
    QVERIFY(m_f->takePluginLog().isEmpty());
    // The first selection in the refilled list is acted on, even at the
    // position acted on last.
    m_f->select(0);
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("CloseForm"), QStringLiteral("unload"),
                          QStringLiteral("load"), QStringLiteral("ShowForm")}));

    // Switching category alone must not overwrite text the user typed into the code pane.
    m_f->select(1);
    m_f->code()->setPlainText(QStringLiteral("用户的文字"));
    m_f->clickCategory("ToolButton_Time");
    QCOMPARE(m_f->codeText(), QStringLiteral("用户的文字"));
}

void TestHost::personalEntriesLoadTheirOwnFiles() {
    // An absolute path to a file outside the category folders checks that Personal entries are
    // read from the path they name.
    const QString own = m_f->file(QStringLiteral("elsewhere/我的.htm"));
    m_f->writeGb(QStringLiteral("elsewhere/我的.htm"), QStringLiteral("<b>个人</b>\n第二行"));
    m_f->writeGb(QStringLiteral("system/personal.tvo"),
                 QStringLiteral("[Personal]\nNumber=3\n"
                                "Personal001=0|我的|0|%1|\n"
                                "Personal002=0|丢失|0|%2|\n"
                                "Personal003=0|相对|0|elsewhere/我的.htm|\n")
                     .arg(own, m_f->file(QStringLiteral("missing.htm"))));
    m_f->select(0); // a plug-in shown first is unloaded by the Personal path too
    m_f->takePluginLog();
    m_f->clickCategory("ToolButton_Personal");
    m_f->select(0);
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("CloseForm"), QStringLiteral("unload")}));
    QCOMPARE(m_f->codeText(), QStringLiteral("<b>个人</b>\n第二行"));
    QVERIFY(m_f->takeMessages().isEmpty());

    // The second entry names an absolute path that was never written, so the load fails with the
    // standard message and an empty pane.
    m_f->select(1);
    QCOMPARE(m_f->codeText(), QString());
    const auto messages = m_f->takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, kLoadFailed);
    QCOMPARE(messages[0].caption, QStringLiteral("警告"));
    QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);

    m_f->select(2); // a relative path not in the data folder: the program folder's
    QCOMPARE(m_f->codeText(), QStringLiteral("<b>个人</b>\n第二行"));
}

void TestHost::usersOwnPersonalCatalogueTakesOver() {
    // Once the user has a personal catalogue of their own, the Personal
    // category lists it instead of the program folder's. A relative code
    // file is the data folder's when it is there, else the program folder's.
    m_f->writeGb(QStringLiteral("system/personal.tvo"),
                 QStringLiteral("[Personal]\nNumber=1\nPersonal001=0|附带的|0|x.htm|\n"));
    // The data folder's personal.tvo has two entries and the program folder's has one. A row count
    // of 2 therefore proves the data folder's catalogue was used.
    m_f->writeGb(m_f->dataFolder() + QStringLiteral("personal.tvo"),
                 QStringLiteral("[Personal]\nNumber=2\n"
                                "Personal001=0|新的|0|personal/new.htm|\n"
                                "Personal002=0|旧的|0|personal/old.htm|\n"));
    m_f->writeGb(m_f->dataFolder() + QStringLiteral("personal/new.htm"),
                 QStringLiteral("<p>新的</p>"));
    // old.htm exists only in the program folder, so the second entry checks the fallback.
    m_f->writeGb(QStringLiteral("personal/old.htm"), QStringLiteral("<p>旧的</p>"));
    // A program-folder copy of new.htm with different text proves the data folder's copy wins when
    // both exist.
    m_f->writeGb(QStringLiteral("personal/new.htm"), QStringLiteral("<p>程序文件夹里的</p>"));
    m_f->clickCategory("ToolButton_Personal");
    QCOMPARE(m_f->form()->browser()->model()->rowCount(), 2);
    m_f->select(0);
    QCOMPARE(m_f->codeText(), QStringLiteral("<p>新的</p>"));
    m_f->select(1);
    QCOMPARE(m_f->codeText(), QStringLiteral("<p>旧的</p>"));
    QVERIFY(m_f->takeMessages().isEmpty());
}

void TestHost::failuresShowTheLoadMessage_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("log");
    // The first three rows share one value. The test body picks the Good, Time or Text category
    // from the data tag, so entry 001 resolves to a missing file, a folder, or the oversized file
    // made in the test.
    QTest::newRow("missing code file") << "0|缺|0|" << QStringList();
    QTest::newRow("code file is a folder") << "0|夹|0|" << QStringList();
    QTest::newRow("code file too large") << "0|大|0|" << QStringList();
    QTest::newRow("missing library") << "1|缺|0|missing.tvo|" << QStringList();
    QTest::newRow("not a library") << "1|文本|0|notalibrary.tvo|" << QStringList();
    // The library loads but lacks the export, so it must be freed straight away without ShowForm
    // being called.
    QTest::newRow("lacks OutputCode: freed at once")
        << "1|缺导出|0|nooutput.tvo|"
        << QStringList{QStringLiteral("load"), QStringLiteral("unload")};
    // When ShowForm throws, the host must still close the form and unload the library.
    QTest::newRow("ShowForm throws")
        << "1|异常|0|throws.tvo|"
        << QStringList{QStringLiteral("load"), QStringLiteral("ShowForm"),
                       QStringLiteral("CloseForm"), QStringLiteral("unload")};
    // These rows try to reach a library outside system/ by a parent path, an absolute path, a
    // backslash path, a symbolic link, or a folder named like a library. Each must fail before
    // anything is loaded, so the expected log is empty.
    QTest::newRow("parent folder") << "1|上级|0|../outside.tvo|" << QStringList();
    QTest::newRow("absolute path") << "1|绝对|0|OUTSIDE|" << QStringList();
    QTest::newRow("backslash") << "1|反斜杠|0|..\\outside.tvo|" << QStringList();
    QTest::newRow("link out of system") << "1|链接|0|link.tvo|" << QStringList();
    QTest::newRow("folder as library") << "1|文件夹|0|folder.tvo|" << QStringList();
}

void TestHost::failuresShowTheLoadMessage() {
    QFETCH(QString, value);
    QFETCH(QStringList, log);
    // A real, loadable copy of the test library is placed outside system/. A failure in the escape
    // rows is then due to the path check, not an unloadable file.
    const QString outside = m_f->file(QStringLiteral("outside.tvo"));
    QFile::copy(QStringLiteral(TEST_PLUGIN_COMPLETE), outside);
    QFile::link(outside, m_f->file(QStringLiteral("system/link.tvo")));
    QDir().mkpath(m_f->file(QStringLiteral("system/folder.tvo")));
    // A folder where the Time category's first code file would be.
    QDir().mkpath(m_f->file(QStringLiteral("time/001.bos")));
    {
        QFile big(m_f->file(QStringLiteral("text/001.bos")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(17 * 1024 * 1024)); // sparse, but larger than any code file
    }
    const char *button = "ToolButton_Good";
    QString section = QStringLiteral("Good");
    // Only these two tags need another category, because their bad code files were created in
    // time/ and text/.
    if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("code file is a folder")) {
        button = "ToolButton_Time";
        section = QStringLiteral("Time");
    } else if (QString::fromLatin1(QTest::currentDataTag()) ==
               QLatin1String("code file too large")) {
        button = "ToolButton_Text";
        section = QStringLiteral("Text");
    }
    // The absolute-path row names the outside copy by its full path, which is only known here from
    // the fixture.
    value.replace(QLatin1String("OUTSIDE"), outside);
    m_f->writeGb(QStringLiteral("system/efx.tvo"),
                 QLatin1Char('[') + section + QStringLiteral("]\nNumber=1\n") + section +
                     QStringLiteral("001=") + value + QLatin1Char('\n'));
    m_f->clickCategory(button);
    // Text is placed in the pane beforehand so that the empty comparison below shows a failed load
    // clears it.
    m_f->code()->setPlainText(QStringLiteral("之前的文字"));
    // The log is emptied so that only calls made by this selection are compared.
    m_f->takePluginLog();
    m_f->select(0);
    const auto messages = m_f->takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, kLoadFailed);
    QCOMPARE(messages[0].caption, QStringLiteral("警告"));
    QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);
    QCOMPARE(m_f->codeText(), QString());
    QVERIFY(!host()->PluginActive());
    QCOMPARE(m_f->takePluginLog(), log);
    QVERIFY(!pluginForm());
    QVERIFY(m_f->button("SpeedButton_Save")->isEnabled()); // the output controls stay enabled
}

void TestHost::closingUnloadsTheOnePluginOnce() {
    m_f->select(0);
    m_f->takePluginLog();
    // The close button alone must run CloseForm and unload.
    QTest::mouseClick(m_f->button("Image_Close"), Qt::LeftButton);
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("CloseForm"), QStringLiteral("unload")}));
    QVERIFY(!host()->PluginActive());
    m_f->close(); // the destroy handler finds nothing left to unload
    QVERIFY(m_f->takePluginLog().isEmpty());
}

void TestHost::destroyingTheWindowUnloadsThePlugin() {
    m_f->select(2);
    m_f->takePluginLog();
    m_f->close();
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("CloseForm"), QStringLiteral("unload")}));
}

void TestHost::refusedPluginLogsTheLoadersMessage() {
    // What the dynamic loader itself says about the library's missing export.
    const QString path = m_f->file(QStringLiteral("system/nooutput.tvo"));
    QString loaderMessage;
    {
        // RTLD_NOW makes the loader resolve the library fully at open. The following dlerror()
        // call clears any earlier error, so the next dlerror() returns the one dlsym set.
        void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY(handle);
        dlerror();
        QVERIFY(!dlsym(handle, "OutputCode"));
        loaderMessage = QString::fromLocal8Bit(dlerror());
        dlclose(handle);
    }
    // This guards the check below: the loader's own text must name the symbol for "contains" to
    // mean anything.
    QVERIFY(loaderMessage.contains(QLatin1String("OutputCode")));

    // The recorder is read through in(), filtered by category name. Only the host's category is
    // checked, and it must carry exactly one warning for the refused library.
    const LogRecorder log;
    m_f->select(3);
    QCOMPARE(m_f->takeMessages().size(), 1); // the user still sees only the message box
    const QList<LogRecorder::Message> messages = log.in(QStringLiteral("quillary.host"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].type, QtWarningMsg);
    QVERIFY2(messages[0].text.contains(loaderMessage), qPrintable(messages[0].text));
}

void TestHost::debugMessagesAreOffUnlessTurnedOn() {
    const QString path = m_f->file(QStringLiteral("system/complete.tvo"));
    {
        // Scoped so that its recording ends before the debug rules are switched on.
        const LogRecorder log;
        m_f->select(0);
        m_f->select(1);
        QVERIFY(!host()->PluginActive());
        // With default rules, loading and unloading a plug-in writes nothing to the host's
        // category.
        QVERIFY(log.in(QStringLiteral("quillary.host")).isEmpty());
    }
    // As QT_LOGGING_RULES="quillary.host.debug=true" turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("quillary.host.debug=true"));
    const LogRecorder log;
    m_f->select(0);
    m_f->select(1);
    // The rules are cleared at once so later tests run with default logging.
    QLoggingCategory::setFilterRules(QString());
    const QList<LogRecorder::Message> messages = log.in(QStringLiteral("quillary.host"));
    // One debug line is expected for each of the two selections (loading then unloading
    // complete.tvo), and each must name the library's full path.
    QCOMPARE(messages.size(), 2);
    for (const LogRecorder::Message &message : messages) {
        QCOMPARE(message.type, QtDebugMsg);
        QVERIFY2(message.text.contains(path), qPrintable(message.text));
    }
}

QTEST_MAIN(TestHost)
#include "test_host.moc"
