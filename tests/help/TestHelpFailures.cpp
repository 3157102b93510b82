// Help that cannot be shown: a missing or unusable CHM library, a missing or
// bad help file. Every failure is silent for the user: false, no window, no
// message.
#include "HelpFixture.h"
#include "help/ChmFile.h"
#include "help/HelpWindow.h"
#include "help/ProgramHelp.h"
#include "support/LogRecorder.h"

#include <QDir>
#include <QFile>

#include <QtTest>

#include <dlfcn.h>

#include <memory>

// Drives ShowProgramHelp through each way help can fail and checks the result is false, with no
// window and nothing caught by the fixture's message-box hook; the last test reads the warnings
// logged under quillary.help instead.
class TestHelpFailures : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingLibraryShowsNothing_data();
    void missingLibraryShowsNothing();
    void missingOrBadHelpFileShowsNothing_data();
    void missingOrBadHelpFileShowsNothing();
    void failuresTellTheLogWhy();

private:
    std::unique_ptr<HelpFixture> m_f;
};

void TestHelpFailures::init() {
    m_f = std::make_unique<HelpFixture>();
    QVERIFY(m_f->isValid());
}

void TestHelpFailures::cleanup() {
    m_f.reset();
}

void TestHelpFailures::missingLibraryShowsNothing_data() {
    QTest::addColumn<QByteArray>("library");
    // No library file has this name, so loading fails inside the dynamic loader.
    QTest::newRow("library missing") << QByteArray("libquillary-no-such-chm.so.1");
    // A real library that loads but has none of the CHM functions.
    QTest::newRow("functions missing") << QByteArray("libm.so.6");
}

void TestHelpFailures::missingLibraryShowsNothing() {
    QFETCH(QByteArray, library);
    QVERIFY(m_f->installShippedHelp());

    ChmFile::SetLibraryName(library);
    // The name set is reported back exactly.
    QCOMPARE(ChmFile::LibraryName(), library);
    QVERIFY(!ChmFile::LibraryAvailable());
    // Opening the shipped file fails as well, not only loading the library.
    QVERIFY(ChmFile::Open(ShippedChm()) == nullptr);
    QVERIFY(!ShowProgramHelp(nullptr));
    QVERIFY(HelpWindows().isEmpty());
    QVERIFY(m_f->messages.isEmpty());

    // With the real library back, the same folder shows its help.
    ChmFile::SetLibraryName({});
    // An empty name restores this default, and the same folder then shows help, so the failure
    // came from the library name alone.
    QCOMPARE(ChmFile::LibraryName(), QByteArray("libchm.so.1"));
    QVERIFY(ShowProgramHelp(nullptr));
    QCOMPARE(HelpWindows().size(), 1);
}

void TestHelpFailures::missingOrBadHelpFileShowsNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no ghelp.chm") << QStringLiteral("none");
    QTest::newRow("not a CHM archive") << QStringLiteral("text");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("a folder named ghelp.chm") << QStringLiteral("folder");
    QTest::newRow("help file in another folder") << QStringLiteral("elsewhere");
}

void TestHelpFailures::missingOrBadHelpFileShowsNothing() {
    QFETCH(QString, kind);
    // A working library is needed so that each failure comes from the help file.
    QVERIFY(ChmFile::LibraryAvailable());
    const QString help = m_f->filePath(QStringLiteral("ghelp.chm"));
    // The empty case writes nothing, leaving a zero-byte ghelp.chm.
    if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
        QFile file(help);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            file.write("<html><body>not compiled help</body></html>\r\n");
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(m_f->path()).mkdir(QStringLiteral("ghelp.chm")));
    } else if (kind == QLatin1String("elsewhere")) {
        // A good help file under system/ is not used; help is read from ghelp.chm in the program
        // folder itself.
        QVERIFY(QDir(m_f->path()).mkdir(QStringLiteral("system")));
        QVERIFY(QFile::copy(ShippedChm(), m_f->filePath(QStringLiteral("system/ghelp.chm"))));
    }

    QVERIFY(!ShowProgramHelp(nullptr));
    QVERIFY(HelpWindows().isEmpty());
    QVERIFY(m_f->messages.isEmpty());
}

void TestHelpFailures::failuresTellTheLogWhy() {
    // What the dynamic loader itself says about the missing library.
    const QByteArray missing("libquillary-no-such-chm.so.1");
    QVERIFY(dlopen(missing.constData(), RTLD_NOW | RTLD_LOCAL) == nullptr);
    // dlerror is read straight after the failing dlopen, before another loader call can replace
    // its text.
    const QString loaderMessage = QString::fromLocal8Bit(dlerror());
    QVERIFY(!loaderMessage.isEmpty());

    ChmFile::SetLibraryName(missing);
    {
        // Scoped so that only messages from this one call are counted; exactly one warning is
        // expected.
        const LogRecorder log;
        QVERIFY(!ShowProgramHelp(nullptr));
        const QList<LogRecorder::Message> messages = log.in(QStringLiteral("quillary.help"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].type, QtWarningMsg);
        QVERIFY2(messages[0].text.contains(loaderMessage), qPrintable(messages[0].text));
    }

    // With the library there, a missing help file is named.
    ChmFile::SetLibraryName({});
    // No ghelp.chm was installed in this test, so the single warning has to name that path.
    const LogRecorder log;
    QVERIFY(!ShowProgramHelp(nullptr));
    const QList<LogRecorder::Message> messages = log.in(QStringLiteral("quillary.help"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].type, QtWarningMsg);
    QVERIFY2(messages[0].text.contains(m_f->filePath(QStringLiteral("ghelp.chm"))),
             qPrintable(messages[0].text));
    // Neither failure shows a message box.
    QVERIFY(m_f->messages.isEmpty());
}

QTEST_MAIN(TestHelpFailures)
#include "TestHelpFailures.moc"
