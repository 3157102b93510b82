// Plug-in entries whose library is damaged, foreign, incomplete, failing or
// named to lead out of "system/": the load message, nothing marked active,
// nothing of the library left in memory, and the next good plug-in loads as
// if nothing had happened.
#include "app/TForm_Main.h"
#include "catalogue/CategoryBrowser.h"
#include "host/EffectHost.h"
#include "platform/AppMessageBox.h"
#include "support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString kLoadFailed = QStringLiteral("加载该特效失败！");

// A 64-bit little-endian ELF header of a shared object for `machine`, padded
// to a page: what a library built for another processor starts with.
QByteArray ElfHeader(quint16 machine, bool is64Bit) {
    // The ELF header fields are set as follows: magic, class (1 = 32-bit, 2 = 64-bit), data
    // encoding and version, then e_type at offset 16, e_machine at 18, e_version at 20 and
    // e_ehsize. Everything else stays zero, so there are no program or section headers.
    QByteArray header(4096, '\0');
    char *h = header.data();
    h[0] = 0x7F;
    h[1] = 'E';
    h[2] = 'L';
    h[3] = 'F';
    h[4] = is64Bit ? 2 : 1;              // class
    h[5] = 1;                            // little-endian
    h[6] = 1;                            // version
    qToLittleEndian<quint16>(3, h + 16); // ET_DYN
    qToLittleEndian<quint16>(machine, h + 18);
    qToLittleEndian<quint32>(1, h + 20);
    // e_ehsize sits after e_entry, e_phoff, e_shoff and e_flags. In 64-bit form that is 24 + 3·8 +
    // 4 = 52, and in 32-bit form 24 + 3·4 + 4 = 40.
    qToLittleEndian<quint16>(is64Bit ? 64 : 52, h + (is64Bit ? 52 : 40)); // header size
    return header;
}

// These are the standard ELF e_machine codes for x86-64 and AArch64.
constexpr quint16 EM_X86_64_ = 62;
constexpr quint16 EM_AARCH64_ = 183;

// Returns an empty array when the file cannot be opened. A negative `count` reads the whole file.
QByteArray FileBytes(const QString &path, qsizetype count = -1) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return count < 0 ? f.readAll() : f.read(count);
}

// Files under `folder` that this process has mapped: libraries still loaded.
QStringList MappedFilesUnder(const QString &folder) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read /proc/self/maps)")};
    // /proc/self/maps shows resolved paths, so both the canonical folder (with a trailing slash)
    // and the folder as given are matched.
    const QString canonical = QDir(folder).canonicalPath() + QLatin1Char('/');
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // The path column starts at the first '/', and anonymous mappings have none, so they are
        // skipped. A library mapped in several segments is listed once.
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash));
        if ((file.startsWith(canonical) || file.startsWith(folder)) && !files.contains(file))
            files.append(file);
    }
    return files;
}

} // namespace

class TestBadPlugins : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void badLibraryIsRefused_data();
    void badLibraryIsRefused();
    void linkWithinSystemLoads();
    void truncatedPersonalBoxIsRefused();

private:
    EffectHost *host() const { return m_f->form()->host(); }
    // The test plug-in's form is looked up by object name among the main form's children. It is
    // null once the plug-in has closed it.
    QWidget *pluginForm() const {
        return m_f->form()->findChild<QWidget *>(QStringLiteral("TestPluginForm"));
    }
    void expectRefused(const QStringList &log);
    void expectGoodPluginShown();
    std::unique_ptr<MainWindowFixture> m_f;
};

void TestBadPlugins::init() {
    m_f = std::make_unique<MainWindowFixture>();
    const QString system = m_f->file(QStringLiteral("system/"));
    const QByteArray complete = FileBytes(QStringLiteral(TEST_PLUGIN_COMPLETE));
    // The checks require more than 1000 bytes, so that `left(1000)` really cuts the library short.
    // `header.tvo` keeps only the first 64 bytes, which is the size of a 64-bit ELF header.
    QVERIFY(complete.size() > 1000);
    m_f->writeBytes(QStringLiteral("system/empty.tvo"), QByteArray());
    m_f->writeBytes(QStringLiteral("system/truncated.tvo"), complete.left(1000));
    m_f->writeBytes(QStringLiteral("system/header.tvo"), complete.left(64));
    m_f->writeBytes(QStringLiteral("system/aarch64.tvo"), ElfHeader(EM_AARCH64_, true));
    m_f->writeBytes(QStringLiteral("system/elf32.tvo"), ElfHeader(EM_X86_64_, false));
    m_f->writeBytes(QStringLiteral("system/nosections.tvo"), ElfHeader(EM_X86_64_, true));
    m_f->installLibrary(QStringLiteral(HARDENING_PLUGIN_UNRESOLVED),
                        QStringLiteral("unresolved.tvo"));
    m_f->installLibrary(QStringLiteral(HARDENING_PLUGIN_NO_EXPORTS),
                        QStringLiteral("noexports.tvo"));
    // This copies an executable rather than a shared library.
    QVERIFY(QFile::copy(QStringLiteral("/bin/true"), system + QStringLiteral("program.tvo")));
    // `outside.tvo` is a good library placed beside "system/", not inside it. It is the target of
    // every link that leads out.
    QVERIFY(QFile::copy(QStringLiteral(TEST_PLUGIN_COMPLETE),
                        m_f->file(QStringLiteral("outside.tvo"))));
    QDir().mkpath(system + QStringLiteral("sub"));
    QVERIFY(QFile::copy(QStringLiteral(TEST_PLUGIN_COMPLETE),
                        system + QStringLiteral("sub/complete.tvo")));
    QVERIFY(
        QFile::link(m_f->file(QStringLiteral("outside.tvo")), system + QStringLiteral("link.tvo")));
    // The relative link resolves against "system/", one level up to `outside.tvo`.
    QVERIFY(QFile::link(QStringLiteral("../outside.tvo"),
                        system + QStringLiteral("relative-link.tvo")));
    // This link reaches outside only through `link.tvo`.
    QVERIFY(QFile::link(system + QStringLiteral("link.tvo"), system + QStringLiteral("chain.tvo")));
    // This link resolves to `complete.tvo` in the same folder and is used by
    // `linkWithinSystemLoads`.
    QVERIFY(QFile::link(QStringLiteral("complete.tvo"), system + QStringLiteral("inside.tvo")));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), system + QStringLiteral("zero.tvo")));
    QVERIFY(QFile::link(system + QStringLiteral("loop.tvo"), system + QStringLiteral("loop.tvo")));
    QDir().mkpath(system + QStringLiteral("folder.tvo"));
    QCOMPARE(::mkfifo(QFile::encodeName(system + QStringLiteral("fifo.tvo")).constData(), 0644), 0);
}

void TestBadPlugins::cleanup() {
    m_f.reset();
}

void TestBadPlugins::badLibraryIsRefused_data() {
    QTest::addColumn<QString>("target");
    // `target` is written verbatim as the bad entry's library name. `log` lists the calls expected
    // from a library that is one of the test plug-ins. For instance, the one lacking OutputCode is
    // loaded and unloaded without ShowForm, while the throwing one still gets CloseForm and
    // unload.
    QTest::addColumn<QStringList>("log"); // the test plug-in's calls, if it is one
    const QStringList none;
    QTest::newRow("empty file") << "empty.tvo" << none;
    QTest::newRow("text file") << "notalibrary.tvo" << none;
    QTest::newRow("the catalogue") << "efx.tvo" << none;
    QTest::newRow("truncated ELF") << "truncated.tvo" << none;
    QTest::newRow("ELF header only") << "header.tvo" << none;
    QTest::newRow("ELF without program headers") << "nosections.tvo" << none;
    QTest::newRow("wrong architecture") << "aarch64.tvo" << none;
    QTest::newRow("32-bit ELF") << "elf32.tvo" << none;
    QTest::newRow("a program, not a library") << "program.tvo" << none;
    QTest::newRow("unresolved symbol") << "unresolved.tvo" << none;
    QTest::newRow("no exports") << "noexports.tvo" << none;
    QTest::newRow("lacks OutputCode")
        << "nooutput.tvo" << QStringList{QStringLiteral("load"), QStringLiteral("unload")};
    QTest::newRow("ShowForm throws")
        << "throws.tvo"
        << QStringList{QStringLiteral("load"), QStringLiteral("ShowForm"),
                       QStringLiteral("CloseForm"), QStringLiteral("unload")};
    QTest::newRow("missing") << "missing.tvo" << none;
    QTest::newRow("folder") << "folder.tvo" << none;
    QTest::newRow("FIFO") << "fifo.tvo" << none;
    QTest::newRow("link to /dev/zero") << "zero.tvo" << none;
    QTest::newRow("link to itself") << "loop.tvo" << none;
    QTest::newRow("empty name") << "" << none;
    QTest::newRow("..") << ".." << none;
    QTest::newRow(".") << "." << none;
    QTest::newRow("parent folder") << "../outside.tvo" << none;
    QTest::newRow("down and up again") << "sub/../complete.tvo" << none;
    QTest::newRow("sub-folder") << "sub/complete.tvo" << none;
    // "OUTSIDE" is replaced in the test by the absolute path of `outside.tvo`.
    QTest::newRow("absolute path") << "OUTSIDE" << none;
    QTest::newRow("backslash") << "..\\outside.tvo" << none;
    QTest::newRow("link out of system") << "link.tvo" << none;
    QTest::newRow("relative link out of system") << "relative-link.tvo" << none;
    QTest::newRow("chain of links out of system") << "chain.tvo" << none;
}

void TestBadPlugins::expectRefused(const QStringList &log) {
    const auto messages = m_f->takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, kLoadFailed);
    QCOMPARE(messages[0].caption, QStringLiteral("警告"));
    QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);
    // No plug-in is active, yet the selected entry still counts as a plug-in entry.
    QVERIFY(!host()->PluginActive());
    QVERIFY(host()->CurrentEffectIsPlugin());
    QVERIFY(!pluginForm());
    QCOMPARE(m_f->codeText(), QString());
    QCOMPARE(m_f->takePluginLog(), log);
    // Nothing of the refused library (nor of one shown before) stays mapped.
    QCOMPARE(MappedFilesUnder(m_f->path()), QStringList());
    QVERIFY(m_f->button("SpeedButton_Save")->isEnabled());
}

void TestBadPlugins::expectGoodPluginShown() {
    QVERIFY(m_f->takeMessages().isEmpty());
    QVERIFY(host()->PluginActive());
    QVERIFY(pluginForm() && pluginForm()->isVisible());
    // The plug-in's form must sit inside the code panel.
    QCOMPARE(pluginForm()->parentWidget(), host()->panelCode());
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("load"), QStringLiteral("ShowForm")}));
    // A non-empty result here proves the mapping check can see loaded libraries, so the empty
    // results in `expectRefused` carry weight.
    QVERIFY(!MappedFilesUnder(m_f->path()).isEmpty()); // the check above sees loaded libraries
}

void TestBadPlugins::badLibraryIsRefused() {
    QFETCH(QString, target);
    QFETCH(QStringList, log);
    target.replace(QLatin1String("OUTSIDE"), m_f->file(QStringLiteral("outside.tvo")));
    m_f->writeGb(QStringLiteral("system/efx.tvo"),
                 QStringLiteral("[Good]\nNumber=2\nGood001=1|坏插件|0|%1|\n"
                                "Good002=1|好插件|0|complete.tvo|\n")
                     .arg(target));
    // The catalogue bytes are kept so the end of the test can show that neither refusal nor
    // preview rewrote them.
    const QByteArray catalogue = m_f->readBytes(QStringLiteral("system/efx.tvo"));
    m_f->open();
    // Known text is put in the pane first, so clearing it on refusal is visible.
    m_f->code()->setPlainText(QStringLiteral("之前的文字"));
    // The plug-in log is drained so that only calls made from the first selection on are compared.
    m_f->takePluginLog();

    m_f->select(0);
    expectRefused(log);
    // The next plug-in loads as if nothing had happened, and is unloaded
    // cleanly before the bad one is tried again.
    m_f->select(1);
    expectGoodPluginShown();
    m_f->select(0);
    // Before the bad library is tried again, the good plug-in gets CloseForm and unload; its calls
    // come before the bad library's own.
    expectRefused(QStringList{QStringLiteral("CloseForm"), QStringLiteral("unload")} + log);

    // Output commands act on the empty pane without asking anything.
    QTest::mouseClick(m_f->button("SpeedButton_Preview"), Qt::LeftButton);
    QCOMPARE(m_f->readBytes(m_f->previewFolder() + QStringLiteral("example.htm")), QByteArray());
    QVERIFY(m_f->takePluginLog().isEmpty());
    QCOMPARE(m_f->readBytes(QStringLiteral("system/efx.tvo")), catalogue);
}

void TestBadPlugins::linkWithinSystemLoads() {
    // A link that stays inside "system/" names a library there like any
    // other name.
    m_f->writeGb(QStringLiteral("system/efx.tvo"),
                 QStringLiteral("[Good]\nNumber=1\nGood001=1|链接|0|inside.tvo|\n"));
    m_f->open();
    m_f->takePluginLog();
    m_f->select(0);
    expectGoodPluginShown();
}

// Before the personal box is tried, the active plug-in is closed and unloaded (CloseForm, unload).
// The refusal then leaves nothing active and no library under the fixture mapped.
void TestBadPlugins::truncatedPersonalBoxIsRefused() {
    // The personal effects box is loaded the same way: cut short, it is
    // refused with its own message.
    m_f->writeBytes(QStringLiteral("system/personaladd.tvo"),
                    FileBytes(QStringLiteral(TEST_PLUGIN_COMPLETE)).left(1000));
    m_f->writeGb(QStringLiteral("system/efx.tvo"),
                 QStringLiteral("[Good]\nNumber=1\nGood001=1|好插件|0|complete.tvo|\n"));
    m_f->open();
    m_f->takePluginLog();
    m_f->select(0);
    expectGoodPluginShown();
    m_f->action("Personal_Efx")->trigger();
    const auto messages = m_f->takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].text.startsWith(QStringLiteral("加载个人特效箱失败！")));
    QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);
    QVERIFY(!host()->PluginActive());
    QCOMPARE(m_f->takePluginLog(),
             (QStringList{QStringLiteral("CloseForm"), QStringLiteral("unload")}));
    QCOMPARE(MappedFilesUnder(m_f->path()), QStringList());
}

QTEST_MAIN(TestBadPlugins)
#include "TestBadPlugins.moc"
