// The personal collection's file work without the form: the catalogue
// rewrite, export and import, on real files in temporary program and data
// folders, with archives built here as an attacker would build them.
#include "PersonalArchive.h"
#include "PersonalCatalogue.h"
#include "PersonalStore.h"

#include "catalogue/CatalogueEntry.h"
#include "platform/FileLocations.h"
#include "platform/Gb2312.h"
#include "platform/PrivateProfile.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <memory>

namespace {

QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// Encodes a UTF-8 literal in GB2312, the form in which the catalogue and code files are stored.
QByteArray gb(const char *s) {
    return platform::toGb(QString::fromUtf8(s));
}

// The bytes FF FE at the front are the UTF-16 little-endian byte order mark, from which a reader
// can tell the encoding.
QByteArray utf16le(const QString &text) {
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
}

// For a link member, bytes holds the link's target path rather than file content.
struct Member {
    QString name;
    QByteArray bytes;
    // Stored in the top 16 bits of the member's external attributes by writeZip.
    quint32 mode = 0100644; // Unix type and permissions
};

// A ZIP archive with exactly these members, names and modes as given.
bool writeZip(const QString &path, const QVector<Member> &members) {
    // libzip writes nothing until zip_close. The buffer sources are not copied, so each member's
    // bytes must stay alive until then, and the members vector held by the caller ensures that.
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    for (const Member &member : members) {
        zip_source_t *source =
            zip_source_buffer(zip, member.bytes.constData(), zip_uint64_t(member.bytes.size()), 0);
        const zip_int64_t index =
            zip_file_add(zip, member.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that failed to be added is still owned by the caller, so it is freed here.
            // zip_discard then drops the archive without writing it.
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        // With ZIP_OPSYS_UNIX, the high 16 bits of the external attributes carry the Unix file
        // type and permissions. Setting them is how the tests make members that claim to be links
        // or devices.
        zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(member.mode) << 16);
    }
    // Any error from the deferred write shows up only here, as a nonzero result.
    return zip_close(zip) == 0;
}

// A source of `size` zero bytes made as they are read, so a huge member
// costs no memory.
zip_int64_t zeros(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command) {
    // state points at the count of zero bytes still to produce. Each read takes min(length, left):
    // with 5000 left and a request for 8192, it writes 5000 bytes and leaves 0, and the next read
    // returns 0 to end the data.
    auto *left = static_cast<zip_uint64_t *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min(length, *left);
        memset(data, 0, n);
        *left -= n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        // The stat carries no size, so libzip learns the member's size only by reading it through.
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Only these commands are declared, and the default case refuses any other.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// Builds a CRLF [Personal] section whose Number is the count of values. Each value is stored under
// Personal plus PadEntryIndex of its 1-based position, and the whole text is encoded in GB2312.
QByteArray catalogue(const QStringList &values) {
    QString text = u8("[Personal]\r\nNumber=") + QString::number(values.size()) + u8("\r\n");
    for (int i = 0; i < values.size(); ++i)
        text += u8("Personal") + PadEntryIndex(i + 1) + u8("=") + values.at(i) + u8("\r\n");
    return platform::toGb(text);
}

} // namespace

class TestPersonalStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rewriteKeepsWhatIsNotOurs_data();
    void rewriteKeepsWhatIsNotOurs();
    void savingThroughTheStoreKeepsForeignSections();
    void exportThenImportIntoAnEmptyCollection();
    void importIntoACollectionRenamesAndOverwritesNothing();
    void aFolderLaidOutTheSameWayImports();
    void hostileArchivesAreRefusedWhole_data();
    void hostileArchivesAreRefusedWhole();
    void aHugeExpansionIsRefused();
    void exportNeedsEveryCodeFile();

private:
    // Two entries with code files in the box's folder and images from the
    // program's images folder.
    void seedCollection();
    // The name is appended without a separator, which relies on dataFolder() ending in one.
    QString dataFile(const QString &name) const { return m_f->dataFolder() + name; }

    std::unique_ptr<ProgramFolderFixture> m_f;
    // Kept outside the fixture's folders, so that writing an archive does not change the folders
    // whose snapshots the tests compare.
    std::unique_ptr<QTemporaryDir> m_out; // where archives are written
};

void TestPersonalStore::init() {
    m_f = std::make_unique<ProgramFolderFixture>();
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_out->isValid());
    // One image with an ASCII name and one with a Chinese name, so import has to carry non-ASCII
    // names through.
    m_f->writeBytes(u8("images/a.gif"), "GIF89a one");
    m_f->writeBytes(u8("images/花.png"), "png flower");
}

void TestPersonalStore::cleanup() {
    m_out.reset();
    m_f.reset();
}

// The first entry has two images and a two-line code file, and the second has none. Both code
// files lie in the data folder's personal subfolder.
void TestPersonalStore::seedCollection() {
    m_f->writeBytes(dataFile(u8("personal/efx1.htm")), gb("<b>钟</b>\r\n第二行"));
    m_f->writeBytes(dataFile(u8("personal/efx2.htm")), gb("<i>雪</i>"));
    m_f->writeBytes(dataFile(u8("personal.tvo")),
                    catalogue({u8("0|我的时钟|2|a.gif|花.png|personal/efx1.htm|"),
                               u8("0|飘雪|0|personal/efx2.htm|")}));
}

void TestPersonalStore::rewriteKeepsWhatIsNotOurs_data() {
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("expected");
    // The one entry that every row writes, in the form Format is expected to emit.
    const QByteArray e = gb("Personal001=0|新|0|personal/n.htm|");

    // Bytes outside the entries are kept exactly, including a byte pair that is not GB2312. Number
    // is rewritten, the new entry takes the first old entry's place, Personal002 is dropped, and
    // Colour and the non-padded Personal1 are kept.
    QTest::newRow("other sections, comments, unknown keys")
        << QByteArray("; my notes \x81\x30 not even GB2312\r\n[Other]\r\nKey=1\r\n\r\n"
                      "[Personal]\r\n; kept comment\r\nNumber=2\r\nPersonal001=0|a|0|a.htm|\r\n"
                      "Colour=red\r\nPersonal002=0|b|0|b.htm|\r\nPersonal1=odd\r\n\r\n"
                      "[After]\r\nX=y\r\n")
        << QByteArray("; my notes \x81\x30 not even GB2312\r\n[Other]\r\nKey=1\r\n\r\n"
                      "[Personal]\r\n; kept comment\r\nNumber=1\r\n" +
                      e + "\r\nColour=red\r\nPersonal1=odd\r\n\r\n[After]\r\nX=y\r\n");
    // The line ends already in the file are reused, and a missing final line end stays missing.
    QTest::newRow("LF line ends, no last line end")
        << QByteArray("[Personal]\nNumber=1\nPersonal001=x|\nMine=1")
        << QByteArray("[Personal]\nNumber=1\n" + e + "\nMine=1");
    // Key and section names are matched regardless of case. The section keeps its spelling, but
    // Number is written in its usual form, and an entry key numbered past the old Number is left
    // alone.
    QTest::newRow("names in other cases, a key past Number")
        << QByteArray("[personal]\r\nnumber=2\r\npersonal001=a|\r\nPERSONAL002=b|\r\n"
                      "Personal005=z|\r\n")
        << QByteArray("[personal]\r\nNumber=1\r\n" + e + "\r\nPersonal005=z|\r\n");
    // An unterminated last line gets a line end before a new section is appended.
    QTest::newRow("no such section")
        << QByteArray("[Other]\r\nA=1")
        << QByteArray("[Other]\r\nA=1\r\n[Personal]\r\nNumber=1\r\n" + e + "\r\n");
    // Only the first section of that name is rewritten.
    QTest::newRow("a later section of the same name")
        << QByteArray("[Personal]\r\nNumber=0\r\n[Personal]\r\nPersonal001=ghost\r\n")
        << QByteArray("[Personal]\r\nNumber=1\r\n" + e + "\r\n[Personal]\r\nPersonal001=ghost\r\n");
    QTest::newRow("the section line last")
        << QByteArray("[Personal]") << QByteArray("[Personal]\r\nNumber=1\r\n" + e + "\r\n");
    QTest::newRow("new file") << QByteArray()
                              << QByteArray("[Personal]\r\nNumber=1\r\n" + e + "\r\n");
    // A UTF-16 file stays UTF-16, with its byte order mark and its other sections.
    QTest::newRow("UTF-16")
        << utf16le(u8("[X]\r\nA=甲\r\n[Personal]\r\nNumber=0\r\n"))
        << utf16le(u8(
               "[X]\r\nA=甲\r\n[Personal]\r\nNumber=1\r\nPersonal001=0|新|0|personal/n.htm|\r\n"));
}

void TestPersonalStore::rewriteKeepsWhatIsNotOurs() {
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, expected);
    const QVector<PersonalEntry> entries{PersonalEntry(u8("0|新|0|personal/n.htm|"))};
    const QByteArray written = PersonalCatalogue::Format(base, entries);
    QCOMPARE(written, expected);
    // The program's reader finds the entry.
    const platform::PrivateProfile profile = platform::PrivateProfile::fromBytes(written);
    QCOMPARE(profile.readInt(u8("Personal"), u8("Number")), 1);
    QCOMPARE(profile.readString(u8("Personal"), u8("Personal001")), entries.first().value());
}

void TestPersonalStore::savingThroughTheStoreKeepsForeignSections() {
    const QByteArray head("; notes\r\n[Settings]\r\nTheme=dark\r\n\r\n[Personal]\r\n");
    const QByteArray tail("Mine=keep me\r\n\r\n[Later]\r\nA=1\r\n");
    // The head, with a comment and another section, and the tail, with an unknown key and a later
    // section, must survive a save through the store.
    m_f->writeBytes(dataFile(u8("personal.tvo")),
                    head + gb("Number=1\r\nPersonal001=0|旧|0|/elsewhere/x.htm|\r\n") + tail);
    PersonalStore store(m_f->path());
    QCOMPARE(store.Reload().size(), 1);
    QString error;
    // Row -1 makes this save add an entry. With one entry already present, the returned row is 1.
    const int row = store.Save(-1, u8("新"), {}, u8("code"), &error);
    QVERIFY2(row == 1, qPrintable(error));
    // The new entry's code file is named by the store, so the expected bytes take it from the
    // entries.
    const QString target = store.entries().at(1).target();
    QCOMPARE(m_f->readBytes(dataFile(u8("personal.tvo"))),
             head + gb("Number=2\r\nPersonal001=0|旧|0|/elsewhere/x.htm|\r\nPersonal002=0|新|0|") +
                 platform::toGb(target) + "|\r\n" + tail);

    // The shipped catalogue's other sections come along on the first
    // change, too.
    QVERIFY(QFile::remove(dataFile(u8("personal.tvo"))));
    m_f->writeBytes(u8("system/personal.tvo"),
                    QByteArray("[Info]\r\nBy=maker\r\n[Personal]\r\nNumber=0\r\n"));
    QCOMPARE(store.Reload().size(), 0);
    QVERIFY(store.Save(-1, u8("一"), {}, u8("x"), &error) == 0);
    QVERIFY(m_f->readBytes(dataFile(u8("personal.tvo")))
                .startsWith("[Info]\r\nBy=maker\r\n[Personal]\r\nNumber=1\r\n"));
}

void TestPersonalStore::exportThenImportIntoAnEmptyCollection() {
    seedCollection();
    PersonalStore store(m_f->path());
    store.Reload();
    const QString zip = m_out->filePath(u8("集合.zip"));
    QString error;
    QVERIFY2(PersonalArchive::Export(zip, store.entries(), store, &error), qPrintable(error));

    // Another machine: a program folder without the images, an empty data
    // folder.
    const QByteArray code1 = m_f->readBytes(dataFile(u8("personal/efx1.htm")));
    const QByteArray code2 = m_f->readBytes(dataFile(u8("personal/efx2.htm")));
    // The old fixture is dropped before the new one is made, so the two never share the
    // environment.
    m_f.reset(); // the old one puts the environment back as it found it
    m_f = std::make_unique<ProgramFolderFixture>();
    PersonalStore other(m_f->path());
    other.Reload();
    PersonalArchive::ImportResult result;
    QVERIFY2(PersonalArchive::Import(zip, other, &result, &error), qPrintable(error));
    QCOMPARE(result.added, 2);
    QVERIFY(result.renamed.isEmpty());

    other.Reload();
    QCOMPARE(other.Captions(), (QStringList{u8("我的时钟"), u8("飘雪")}));
    QCOMPARE(other.entries().at(0).resources(), (QStringList{u8("a.gif"), u8("花.png")}));
    QCOMPARE(m_f->readBytes(other.codeFolder().Resolve(other.entries().at(0).target())), code1);
    QCOMPARE(m_f->readBytes(other.codeFolder().Resolve(other.entries().at(1).target())), code2);
    QVERIFY(other.codeFolder().Owns(other.entries().at(0).target()));
    // The new program folder has no images, so import puts the entry's images in the data folder's
    // images folder.
    QCOMPARE(m_f->readBytes(dataFile(u8("images/a.gif"))), QByteArray("GIF89a one"));
    QCOMPARE(m_f->readBytes(dataFile(u8("images/花.png"))), QByteArray("png flower"));
    // The main program finds code and images where the entries say.
    QCOMPARE(PersonalEntryPath(1), other.codeFolder().Resolve(other.entries().at(0).target()));
    QCOMPARE(platform::ImageFilePath(u8("a.gif"), m_f->path()), dataFile(u8("images/a.gif")));
}

// Exports the first entry and imports it twice into the same collection. Captions get numbered
// suffixes, an image whose name is taken by different bytes is stored under a new name, and no
// existing file changes.
void TestPersonalStore::importIntoACollectionRenamesAndOverwritesNothing() {
    seedCollection();
    PersonalStore store(m_f->path());
    store.Reload();
    const QString zip = m_out->filePath(u8("one.zip"));
    QString error;
    QVERIFY(PersonalArchive::Export(zip, {store.entries().at(0)}, store, &error));

    // The program's image of that name is now another picture.
    m_f->writeBytes(u8("images/花.png"), "another flower");
    // The program's a.gif is the same picture, so it is used as it is.
    const QMap<QString, QByteArray> before = FolderSnapshot(m_f->dataFolder());
    PersonalArchive::ImportResult result;
    QVERIFY2(PersonalArchive::Import(zip, store, &result, &error), qPrintable(error));
    QCOMPARE(result.added, 1);
    QCOMPARE(result.renamed, QStringList{u8("我的时钟 → 我的时钟（2）")});
    QVERIFY2(PersonalArchive::Import(zip, store, &result, &error), qPrintable(error));
    QCOMPARE(result.renamed, QStringList{u8("我的时钟 → 我的时钟（3）")});

    store.Reload();
    QCOMPARE(store.Captions(),
             (QStringList{u8("我的时钟"), u8("飘雪"), u8("我的时钟（2）"), u8("我的时钟（3）")}));
    // Nothing that was there changed.
    const QMap<QString, QByteArray> after = FolderSnapshot(m_f->dataFolder());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != u8("personal.tvo"))
            QCOMPARE(after.value(it.key()), it.value());
    }
    const QStringList images = store.entries().at(2).resources();
    QCOMPARE(images.at(0), u8("a.gif"));
    // The program's image of that name now holds other bytes, so the imported picture is stored as
    // 花-2.png rather than over it.
    QCOMPARE(images.at(1), u8("花-2.png"));
    QCOMPARE(m_f->readBytes(dataFile(u8("images/花-2.png"))), QByteArray("png flower"));
    // The second import found its own earlier copy and used it.
    QCOMPARE(store.entries().at(3).resources(), images);
    QVERIFY(!QFileInfo::exists(dataFile(u8("images/花-3.png"))));
    // Each entry has a code file of its own.
    QSet<QString> files;
    for (const PersonalEntry &entry : store.entries())
        files.insert(store.codeFolder().Resolve(entry.target()));
    // Four distinct resolved paths mean the two imports did not reuse the seeded code file or each
    // other's.
    QCOMPARE(files.size(), 4);
    QCOMPARE(m_f->readBytes(store.codeFolder().Resolve(store.entries().at(3).target())),
             m_f->readBytes(dataFile(u8("personal/efx1.htm"))));
}

void TestPersonalStore::aFolderLaidOutTheSameWayImports() {
    const QString folder = m_out->filePath(u8("unpacked"));
    m_f->writeBytes(folder + u8("/personal.tvo"),
                    catalogue({u8("0|从文件夹|1|x.gif|personal/a.htm|")}));
    m_f->writeBytes(folder + u8("/personal/a.htm"), "folder code");
    m_f->writeBytes(folder + u8("/images/x.gif"), "x");
    PersonalStore store(m_f->path());
    store.Reload();
    QString error;
    // A null result pointer is accepted when the caller does not want the counts.
    QVERIFY2(PersonalArchive::Import(folder, store, nullptr, &error), qPrintable(error));
    QCOMPARE(store.Captions(), QStringList{u8("从文件夹")});
    QCOMPARE(m_f->readBytes(store.codeFolder().Resolve(store.entries().at(0).target())),
             QByteArray("folder code"));
    QCOMPARE(m_f->readBytes(dataFile(u8("images/x.gif"))), QByteArray("x"));

    // A link inside the folder is refused like one in an archive.
    QVERIFY(QFile::link(u8("/etc/passwd"), folder + u8("/personal/b.htm")));
    const QMap<QString, QByteArray> before = FolderSnapshot(m_f->dataFolder());
    QVERIFY(!PersonalArchive::Import(folder, store, nullptr, &error));
    QVERIFY2(error.contains(u8("链接")), qPrintable(error));
    QCOMPARE(FolderSnapshot(m_f->dataFolder()), before);
}

void TestPersonalStore::hostileArchivesAreRefusedWhole_data() {
    QTest::addColumn<QVector<Member>>("members");
    QTest::addColumn<QString>("says");
    const QByteArray good = catalogue({u8("0|好|0|personal/ok.htm|")});
    // Builds a catalogue with the good entry plus a second entry whose code file is the given
    // target, so one bad entry sits beside a valid one.
    const auto one = [](const QString &target) {
        return catalogue({u8("0|好|0|personal/ok.htm|"), u8("0|坏|0|") + target + u8("|")});
    };
    const Member ok{u8("personal/ok.htm"), "fine"};
    QTest::newRow("absolute member path")
        << QVector<Member>{{u8("personal.tvo"), one(u8("/tmp/evil.htm"))},
                           ok,
                           {u8("/tmp/evil.htm"), "evil"}}
        << u8("绝对路径");
    QTest::newRow("member leading upwards")
        << QVector<Member>{{u8("personal.tvo"), one(u8("personal/../../evil.htm"))},
                           ok,
                           {u8("personal/../../evil.htm"), "evil"}}
        << u8("上级文件夹");
    QTest::newRow("entry naming a file upwards")
        << QVector<Member>{{u8("personal.tvo"), one(u8("../evil.htm"))}, ok} << u8("上级文件夹");
    // 0120777 is the Unix type of a symbolic link with full permissions, and the member's bytes
    // are the link's target.
    QTest::newRow("link") << QVector<Member>{{u8("personal.tvo"), one(u8("personal/link.htm"))},
                                             ok,
                                             {u8("personal/link.htm"), "/etc/passwd", 0120777}}
                          << u8("链接");
    // 020666 is the Unix type of a character device.
    QTest::newRow("device") << QVector<Member>{{u8("personal.tvo"), good},
                                               ok,
                                               {u8("personal/dev"), "", 020666}}
                            << u8("设备");
    QTest::newRow("entry naming a missing file")
        << QVector<Member>{{u8("personal.tvo"), one(u8("personal/missing.htm"))}, ok}
        << u8("不在其中");
    QTest::newRow("no catalogue") << QVector<Member>{ok} << u8("personal.tvo");
    // The members for this row and the next two are built in the test itself, and the rows only
    // give the expected wording.
    QTest::newRow("too many members") << QVector<Member>() << u8("10000");
    QTest::newRow("image name with a path")
        << QVector<Member>{{u8("personal.tvo"),
                            catalogue({u8("0|图|1|../x.gif|personal/ok.htm|")})},
                           ok}
        << u8("文件名");
    QTest::newRow("truncated") << QVector<Member>() << u8("损坏");
    QTest::newRow("not an archive") << QVector<Member>() << u8("损坏");
}

// Every row must fail as a whole. The error carries the row's reason and the note that the
// collection is unchanged, nothing is added, the program, data, output and higher folders keep
// their contents, and the two seeded entries remain.
void TestPersonalStore::hostileArchivesAreRefusedWhole() {
    QFETCH(QVector<Member>, members);
    QFETCH(QString, says);
    seedCollection();
    const QString zip = m_out->filePath(u8("hostile.zip"));
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    if (tag == u8("too many members")) {
        // One member more than MaxMembers, plus the catalogue, takes the archive past the limit.
        members.append({u8("personal.tvo"), catalogue({})});
        for (int i = 0; i <= PersonalArchive::MaxMembers; ++i)
            members.append({u8("personal/%1.htm").arg(i), ""});
    }
    if (tag == u8("truncated")) {
        seedCollection();
        PersonalStore store(m_f->path());
        store.Reload();
        QString error;
        // A real export cut to half its size, so the archive breaks part way through.
        QVERIFY(PersonalArchive::Export(zip, store.entries(), store, &error));
        QFile file(zip);
        QVERIFY(file.resize(file.size() / 2));
    } else if (tag == u8("not an archive")) {
        // The bytes open like a ZIP local file header, but nothing valid follows.
        m_f->writeBytes(zip, "PK\x03\x04 and then nothing of the sort");
    } else {
        QVERIFY(writeZip(zip, members));
    }

    const QMap<QString, QByteArray> program = FolderSnapshot(m_f->path());
    const QMap<QString, QByteArray> data = FolderSnapshot(m_f->dataFolder());
    // Two levels above the data folder, where a path that climbs out of it could land.
    const QMap<QString, QByteArray> above =
        FolderSnapshot(QFileInfo(m_f->dataFolder() + u8("..")).absoluteFilePath() + u8("/.."));
    const QMap<QString, QByteArray> out = FolderSnapshot(m_out->path());
    PersonalStore store(m_f->path());
    store.Reload();
    PersonalArchive::ImportResult result;
    QString error;
    QVERIFY(!PersonalArchive::Import(zip, store, &result, &error));
    QVERIFY2(error.contains(says), qPrintable(error));
    QVERIFY2(error.contains(u8("个人特效没有改变")), qPrintable(error));
    QCOMPARE(result.added, 0);
    QCOMPARE(FolderSnapshot(m_f->dataFolder()), data);
    QCOMPARE(FolderSnapshot(m_f->path()), program);
    QCOMPARE(FolderSnapshot(QFileInfo(m_f->dataFolder() + u8("..")).absoluteFilePath() + u8("/..")),
             above);
    QCOMPARE(FolderSnapshot(m_out->path()), out);
    // An absolute member path must not have been written out as a file.
    QVERIFY(!QFileInfo::exists(u8("/tmp/evil.htm")));
    QCOMPARE(store.Reload().size(), 2);
}

// A deflated member of 1 GiB of zeros. The archive stays under MaxArchiveBytes, so the archive's
// own size cannot trip the check, and only the limit on expanded size can refuse it.
void TestPersonalStore::aHugeExpansionIsRefused() {
    // A gigabyte of zeros packs into about a megabyte.
    const QString zip = m_out->filePath(u8("bomb.zip"));
    const QByteArray cat = catalogue({u8("0|炸弹|0|personal/big.htm|")});
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(archive);
    zip_file_add(archive, "personal.tvo",
                 zip_source_buffer(archive, cat.constData(), zip_uint64_t(cat.size()), 0), 0);
    // 1 << 30 is 1073741824 bytes, counted down by the zeros callback as libzip reads it.
    zip_uint64_t left = zip_uint64_t(1) << 30;
    zip_source_t *big = zip_source_function(archive, zeros, &left);
    const zip_int64_t index = zip_file_add(archive, "personal/big.htm", big, 0);
    QVERIFY(index >= 0);
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    QCOMPARE(zip_close(archive), 0);
    QVERIFY(QFileInfo(zip).size() < PersonalArchive::MaxArchiveBytes);

    const QMap<QString, QByteArray> data = FolderSnapshot(m_f->dataFolder());
    PersonalStore store(m_f->path());
    store.Reload();
    QString error;
    QVERIFY(!PersonalArchive::Import(zip, store, nullptr, &error));
    QVERIFY2(error.contains(u8("64 MB")), qPrintable(error));
    QCOMPARE(FolderSnapshot(m_f->dataFolder()), data);
}

// Exporting with one code file missing fails with the entry's caption in the error. The existing
// archive keeps its old bytes and no other file is left in the output folder.
void TestPersonalStore::exportNeedsEveryCodeFile() {
    seedCollection();
    QVERIFY(QFile::remove(dataFile(u8("personal/efx2.htm"))));
    PersonalStore store(m_f->path());
    store.Reload();
    const QString zip = m_out->filePath(u8("x.zip"));
    m_f->writeBytes(zip, "an older archive");
    QString error;
    QVERIFY(!PersonalArchive::Export(zip, store.entries(), store, &error));
    QVERIFY2(error.contains(u8("飘雪")), qPrintable(error));
    QCOMPARE(m_f->readBytes(zip), QByteArray("an older archive"));
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files), QStringList{u8("x.zip")});
}

QTEST_GUILESS_MAIN(TestPersonalStore)
#include "TestPersonalStore.moc"
