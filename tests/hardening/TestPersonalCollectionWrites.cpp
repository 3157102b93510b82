// Saving an effect and importing a collection when the user's data folder
// is read-only or full: the step fails with the reason, and the catalogue,
// the code files and the images are exactly as they were.
#include "PersonalArchive.h"
#include "PersonalStore.h"
#include "PrivateMounts.h"

#include "catalogue/CatalogueEntry.h"
#include "platform/Gb2312.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramFolderFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <memory>

namespace {

QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// Fills the file system on `folder` until at most `leave` bytes are free.
bool fill(const QString &folder, qint64 leave) {
    struct statvfs fs {};
    if (statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    qint64 toWrite = qint64(fs.f_bavail) * qint64(fs.f_frsize) - leave;
    const int fd =
        ::open(QFile::encodeName(folder + u8("/filler")).constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    while (toWrite > 0 && ::write(fd, block.constData(), size_t(block.size())) > 0)
        toWrite -= block.size();
    ::close(fd);
    return true;
}

} // namespace

class TestPersonalCollectionWrites : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failedWritesChangeNothing_data();
    void failedWritesChangeNothing();

private:
    std::unique_ptr<ProgramFolderFixture> m_f;
    std::unique_ptr<QTemporaryDir> m_out;
    bool m_mounted = false;
};

void TestPersonalCollectionWrites::init() {
    if (!PrivateMounts::Available())
        QSKIP(qPrintable(u8("no private mounts: ") + PrivateMounts::Reason()));
    m_f = std::make_unique<ProgramFolderFixture>();
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_f->dataFolder()));
    QVERIFY(PrivateMounts::MountTmpfs(m_f->dataFolder(), 1024 * 1024));
    m_mounted = true;
}

void TestPersonalCollectionWrites::cleanup() {
    if (m_mounted)
        PrivateMounts::Unmount(m_f->dataFolder());
    m_mounted = false;
    m_out.reset();
    m_f.reset();
}

void TestPersonalCollectionWrites::failedWritesChangeNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("says");
    QTest::newRow("read-only, save") << "read-only"
                                     << "save" << u8("只读");
    QTest::newRow("read-only, import") << "read-only"
                                       << "import" << u8("只读");
    QTest::newRow("full, save") << "full"
                                << "save" << u8("磁盘空间不足");
    // Room for the first code file of the archive, not for the second.
    QTest::newRow("full, import") << "full"
                                  << "import" << u8("磁盘空间不足");
}

void TestPersonalCollectionWrites::failedWritesChangeNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, step);
    QFETCH(QString, says);
    const QString data = m_f->dataFolder();
    // A collection to export, in the program folder's shipped catalogue so
    // that the data folder only has what the user had.
    const QByteArray big(200 * 1024, 'x');
    m_f->writeBytes(u8("elsewhere/one.htm"), big);
    m_f->writeBytes(u8("elsewhere/two.htm"), big);
    m_f->writeGb(u8("system/personal.tvo"),
                 u8("[Personal]\nNumber=2\nPersonal001=0|一|0|%1|\nPersonal002=0|二|0|%2|\n")
                     .arg(m_f->file(u8("elsewhere/one.htm")), m_f->file(u8("elsewhere/two.htm"))));
    PersonalStore store(m_f->path());
    store.Reload();
    const QString zip = m_out->filePath(u8("c.zip"));
    QString error;
    QVERIFY2(PersonalArchive::Export(zip, store.entries(), store, &error), qPrintable(error));

    // The user's own collection, one entry.
    m_f->writeBytes(data + u8("personal/mine.htm"), "mine");
    m_f->writeBytes(
        data + u8("personal.tvo"),
        "; kept\r\n[Personal]\r\nNumber=1\r\nPersonal001=0|mine|0|personal/mine.htm|\r\n");
    store.Reload();
    QCOMPARE(store.entries().size(), 1);

    if (kind == u8("read-only"))
        QVERIFY(PrivateMounts::MakeReadOnly(data));
    else
        QVERIFY(fill(data, step == u8("import") ? 300 * 1024 : 0));
    const QMap<QString, QByteArray> before = FolderSnapshot(data);

    bool done = false;
    if (step == u8("save"))
        done = store.Save(-1, u8("新的"), {}, QString::fromUtf8(big), &error) >= 0;
    else
        done = PersonalArchive::Import(zip, store, nullptr, &error);
    QVERIFY2(!done, "the step reported success");
    QVERIFY2(error.contains(says), qPrintable(error));
    QCOMPARE(FolderSnapshot(data), before);
    QCOMPARE(store.Reload().size(), 1);
}

int main(int argc, char **argv) {
    PrivateMounts::Enter(); // before any thread exists
    QCoreApplication app(argc, argv);
    TestPersonalCollectionWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPersonalCollectionWrites.moc"
