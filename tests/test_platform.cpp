// The platform layer: the private-profile reader, GB2312 text, safe file
// reading and where the user's files live.
#include "platform/FileLocations.h"
#include "platform/FileNames.h"
#include "platform/Gb2312.h"
#include "platform/PrivateProfile.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using platform::PrivateProfile;

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table of rows.
// The slot of the same name without _data then runs once per row and reads the columns through
// QFETCH.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void readerCases_data();
    void readerCases();
    void numberReading_data();
    void numberReading();
    void byteOrderMarksAndEncodings();
    void valuesAreCutAt399BytesWithoutSplittingACharacter();
    void textRoundTripsThroughGb();
    void pageBytesUseCrLfWithoutBom();
    void onlyRegularFilesAreRead();
    void plainFileNames_data();
    void plainFileNames();
    void userFoldersFollowXdgAndHome();
    void personalCatalogueIsTheUsersOnceItExists();
    void personalCodePaths_data();
    void personalCodePaths();
};

namespace {

// Sets the environment for the length of a test and puts it back after.
class ScopedEnv {
public:
    // The constructor saves the current value first so the destructor can put it back. A null
    // QString means "unset the variable", not "set it to empty".
    ScopedEnv(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name)) {
        // This tests isNull, not isEmpty, so an empty but non-null string sets the variable to an
        // empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv() {
        // qgetenv returns a null array for an unset variable. So a variable that was absent before
        // the test is removed again rather than left set to empty.
        if (m_old.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_old);
    }

private:
    // This keeps the pointer, not a copy of the text. Every caller here passes a string literal,
    // which outlives the object.
    const char *m_name;
    QByteArray m_old;
};

// Creates an empty file at path and makes any missing parent folders first. The tests use only the
// fact that the file exists, not what it holds.
void Touch(const QString &path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failing QVERIFY here returns from Touch only, but the calling test is still marked as
    // failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// With the XDG variables unset, the paths fall back to .local/share and .cache under the temporary
// HOME. With them set, the same paths sit directly under the given folders.
void TestPlatform::userFoldersFollowXdgAndHome() {
    QTemporaryDir home;
    const ScopedEnv h("HOME", home.path());
    {
        // These objects live in an inner scope, so they restore the variables at the closing
        // brace, before the outer objects set them again.
        const ScopedEnv d("XDG_DATA_HOME", QString());
        const ScopedEnv c("XDG_CACHE_HOME", QString());
        // Folder results end in a slash, so callers can append a file name directly.
        QCOMPARE(platform::UserDataFolder(),
                 home.path() + QStringLiteral("/.local/share/quillary/"));
        QCOMPARE(platform::PreviewPagePath(),
                 home.path() + QStringLiteral("/.cache/quillary/preview/example.htm"));
    }
    const ScopedEnv d("XDG_DATA_HOME", home.path() + QStringLiteral("/data"));
    const ScopedEnv c("XDG_CACHE_HOME", home.path() + QStringLiteral("/cache"));
    QCOMPARE(platform::UserPersonalCataloguePath(),
             home.path() + QStringLiteral("/data/quillary/personal.tvo"));
    QCOMPARE(platform::PersonalCodeFolder(),
             home.path() + QStringLiteral("/data/quillary/personal/"));
    QCOMPARE(platform::PreviewFolder(), home.path() + QStringLiteral("/cache/quillary/preview/"));
}

// Before the user's copy exists, the catalogue path points into the program folder's system
// subfolder. Once a file exists at the data location, that path is returned instead.
void TestPlatform::personalCatalogueIsTheUsersOnceItExists() {
    QTemporaryDir root;
    const QString program = root.path() + QStringLiteral("/program/");
    const ScopedEnv d("XDG_DATA_HOME", root.path() + QStringLiteral("/data"));
    QCOMPARE(platform::PersonalCataloguePath(program),
             program + QStringLiteral("system/personal.tvo"));
    // Only existence matters here; Touch writes an empty file.
    Touch(root.path() + QStringLiteral("/data/quillary/personal.tvo"));
    QCOMPARE(platform::PersonalCataloguePath(program),
             root.path() + QStringLiteral("/data/quillary/personal.tvo"));
}

// Each row gives a target, the files to create before the call, and the expected result. The
// "data/" and "program/" prefixes in these are rewritten by place() into folders under the
// temporary root.
void TestPlatform::personalCodePaths_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("present"); // files there, "data/..." or "program/..."
    QTest::addColumn<QString>("expected");    // likewise
    // An empty target gives an empty path, not a folder.
    QTest::newRow("empty") << "" << QStringList() << "";
    // An absolute target comes back unchanged even though no file exists there.
    QTest::newRow("absolute, present") << "/elsewhere/x.htm" << QStringList() << "/elsewhere/x.htm";
    // When both copies exist, the data folder wins over the program folder.
    QTest::newRow("relative, in the data folder")
        << QStringLiteral("personal/a.htm")
        << QStringList{QStringLiteral("data/personal/a.htm"),
                       QStringLiteral("program/personal/a.htm")}
        << "data/personal/a.htm";
    QTest::newRow("relative, only in the program folder")
        << QStringLiteral("personal/a.htm") << QStringList{QStringLiteral("program/personal/a.htm")}
        << QStringLiteral("program/personal/a.htm");
    // When neither copy exists, the data-folder path is returned.
    QTest::newRow("relative, nowhere: where the box writes")
        << "personal/a.htm" << QStringList() << "data/personal/a.htm";
}

void TestPlatform::personalCodePaths() {
    QFETCH(QString, target);
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const ScopedEnv d("XDG_DATA_HOME", root.path() + QStringLiteral("/xdg"));
    // Maps a prefix onto the temporary root. For example, "program/personal/a.htm" becomes root +
    // "/program/personal/a.htm". Anything without a known prefix passes through, including
    // absolute paths and the empty string. path is taken by value, so replace edits a copy.
    const auto place = [&](QString path) {
        if (path.startsWith(QStringLiteral("data/")))
            return path.replace(0, 5, root.path() + QStringLiteral("/xdg/quillary/"));
        if (path.startsWith(QStringLiteral("program/")))
            return path.replace(0, 8, root.path() + QStringLiteral("/program/"));
        return path;
    };
    for (const QString &file : present)
        Touch(place(file));
    // The program folder is passed with a trailing slash, the same form the folder functions
    // return.
    QCOMPARE(platform::PersonalCodePath(target, root.path() + QStringLiteral("/program/")),
             place(expected));
}

// Each row feeds raw file bytes to the reader and names the section and key to look up. An
// expected empty string also stands for "not found".
void TestPlatform::readerCases_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("[Good]\r\nGood001=0|a|0|\r\n") << "Good"
                           << "Good001"
                           << "0|a|0|";
    QTest::newRow("names ignore case") << QByteArray("[gOOD]\nGOOD001=x\n") << "Good"
                                       << "good001"
                                       << "x";
    QTest::newRow("blanks trimmed") << QByteArray("  [ Good ]  \n  Key  =   v a l   \n") << "Good"
                                    << "Key"
                                    << "v a l";
    QTest::newRow("missing key") << QByteArray("[Good]\nA=1\n") << "Good"
                                 << "B"
                                 << "";
    QTest::newRow("missing section") << QByteArray("[Good]\nA=1\n") << "Time"
                                     << "A"
                                     << "";
    // A key before the first section header belongs to no section and is never found.
    QTest::newRow("key before any section") << QByteArray("A=1\n[Good]\n") << "Good"
                                            << "A"
                                            << "";
    // Keys match without regard to case, so K duplicates k, and the first one read is returned.
    QTest::newRow("first duplicate key wins") << QByteArray("[S]\nk=first\nK=second\n") << "S"
                                              << "k"
                                              << "first";
    QTest::newRow("first duplicate section wins") << QByteArray("[S]\na=1\n[s]\na=2\nb=3\n") << "S"
                                                  << "a"
                                                  << "1";
    // A repeated header, even in different case, does not reopen the section. Keys that appear
    // only under the later header cannot be found.
    QTest::newRow("keys of a later duplicate section are not read")
        << QByteArray("[S]\na=1\n[s]\nb=3\n") << "S"
        << "b"
        << "";
    // Only a semicolon as the first non-blank character on a line makes it a comment.
    QTest::newRow("comment at line start") << QByteArray("[S]\n;a=1\n  ;b=2\n") << "S"
                                           << "a"
                                           << "";
    QTest::newRow("semicolon inside a value stays") << QByteArray("[S]\na=x;y\n") << "S"
                                                    << "a"
                                                    << "x;y";
    QTest::newRow("quotes removed") << QByteArray("[S]\na=\"q v\"\n") << "S"
                                    << "a"
                                    << "q v";
    QTest::newRow("single quotes removed") << QByteArray("[S]\na='q'\n") << "S"
                                           << "a"
                                           << "q";
    // Quotes are removed only when the first and last characters are the same quote mark.
    QTest::newRow("unmatched quotes kept") << QByteArray("[S]\na=\"q'\n") << "S"
                                           << "a"
                                           << "\"q'";
    QTest::newRow("CR-only lines") << QByteArray("[S]\ra=1\rb=2\r") << "S"
                                   << "b"
                                   << "2";
    QTest::newRow("mixed line ends") << QByteArray("[S]\r\na=1\nb=2\rc=3") << "S"
                                     << "c"
                                     << "3";
    QTest::newRow("line without equals ignored") << QByteArray("[S]\nnonsense\na=1\n") << "S"
                                                 << "a"
                                                 << "1";
    QTest::newRow("equals inside value") << QByteArray("[S]\na=b=c\n") << "S"
                                         << "a"
                                         << "b=c";
    // A header without its closing bracket still opens a section named by the rest of the line.
    QTest::newRow("section without bracket") << QByteArray("[abc\nk=v\n") << "abc"
                                             << "k"
                                             << "v";
    // The explicit length of 13 keeps the embedded NUL and everything after it. Without it, the
    // constructor would stop at the NUL and the b line would be lost.
    QTest::newRow("NUL bytes do not end the file") << QByteArray("[S]\na=1\0\nb=2\n", 13) << "S"
                                                   << "b"
                                                   << "2";
    // Bytes not preceded by a byte-order mark are decoded as GB2312.
    QTest::newRow("GB2312 value") << QByteArray("[S]\na=\xCA\xB1\xBC\xE4\n") << "S"
                                  << "a" << QString::fromUtf8("时间");
}

void TestPlatform::readerCases() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // fromBytes parses the whole buffer at once. readString returns an empty string for any
    // section or key it cannot find.
    QCOMPARE(PrivateProfile::fromBytes(file).readString(section, key), expected);
}

// Values are read as unsigned leading digits. Trailing text is ignored, and a value not starting
// with a digit, including a minus sign, gives 0. Values beyond int clamp to INT_MAX.
void TestPlatform::numberReading_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << QByteArray("12") << 12;
    QTest::newRow("leading digits") << QByteArray("12abc") << 12;
    QTest::newRow("not a number") << QByteArray("abc") << 0;
    QTest::newRow("negative") << QByteArray("-5") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("two billion") << QByteArray("2000000000") << 2000000000;
    QTest::newRow("beyond int") << QByteArray("99999999999999") << INT_MAX;
}

void TestPlatform::numberReading() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // The key is written as "Number" but read as "number", so readInt is checked to ignore case
    // too.
    const auto profile = PrivateProfile::fromBytes("[S]\nNumber=" + value + "\n");
    QCOMPARE(profile.readInt(QStringLiteral("S"), QStringLiteral("number")), expected);
    // A key that is not there reads as 0.
    QCOMPARE(
        PrivateProfile::fromBytes("[S]\n").readInt(QStringLiteral("S"), QStringLiteral("Number")),
        0);
}

void TestPlatform::byteOrderMarksAndEncodings() {
    // A UTF-8 byte-order mark is skipped; the rest is still GB2312.
    QCOMPARE(PrivateProfile::fromBytes("\xEF\xBB\xBF[S]\na=\xCE\xC4\n").readString(u"S", u"a"),
             QString::fromUtf8("文"));
    // A UTF-16 file with its mark is read as UTF-16.
    QString text = QStringLiteral("[S]\r\na=文字\r\n");
    // FF FE is the UTF-16 little-endian byte-order mark. The string's UTF-16 code units are
    // appended after it.
    QByteArray utf16("\xFF\xFE");
    // size() counts UTF-16 code units, so doubling it gives the byte length.
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QCOMPARE(PrivateProfile::fromBytes(utf16).readString(u"S", u"a"), QString::fromUtf8("文字"));
    // Only a mark, or garbage: nothing to read, and no trouble.
    QCOMPARE(PrivateProfile::fromBytes("\xEF\xBB\xBF").readString(u"S", u"a"), QString());
    // 4096 bytes taken from (i * 7919) % 251, so every value lies between 0 and 250. The call
    // below is not compared; the test only needs it to return.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919) % 251));
    PrivateProfile::fromBytes(garbage).readString(u"S", u"a");
    // A lone lead byte at the end of the file decodes to a replacement.
    QCOMPARE(PrivateProfile::fromBytes("[S]\na=x\xB0").readString(u"S", u"a").left(1),
             QStringLiteral("x"));
}

// Each value is re-encoded with toGb, so its length is checked in GB2312 bytes, not in characters.
void TestPlatform::valuesAreCutAt399BytesWithoutSplittingACharacter() {
    struct Case {
        QByteArray value;
        int expectedBytes;
    };
    const QByteArray a398(398, 'a');
    // After 398 single-byte letters, a two-byte character would take bytes 399 and 400. It does
    // not fit, so it is dropped whole and 398 bytes remain.
    const QList<Case> cases = {
        {QByteArray(399, 'a'), 399},
        {QByteArray(400, 'a'), 399},
        {QByteArray(401, 'a'), 399},
        // A double-byte character across byte 399 is dropped whole.
        {a398 + "\xCE\xC4" + "b", 398},
        // A double-byte character ending at byte 399 stays.
        {QByteArray(397, 'a') + "\xCE\xC4" + "b", 399},
    };
    for (const Case &c : cases) {
        const QString value =
            PrivateProfile::fromBytes("[S]\nk=" + c.value + "\n").readString(u"S", u"k");
        QCOMPARE(platform::toGb(value).size(), c.expectedBytes);
        // The kept bytes must be a prefix of the input: the value is only cut, never altered.
        QVERIFY(c.value.startsWith(platform::toGb(value)));
    }
    // fromText takes text that is already decoded. A 100000-character value of single-byte
    // characters is cut to 399 characters.
    QString longValue(100000, QLatin1Char('x'));
    QCOMPARE(PrivateProfile::fromText(QStringLiteral("[S]\nk=") + longValue)
                 .readString(u"S", u"k")
                 .size(),
             399);
}

void TestPlatform::textRoundTripsThroughGb() {
    // ASCII, CJK, typographic punctuation, a character outside the Basic Multilingual Plane (a
    // surrogate pair in QString) and an accented letter must all come back unchanged.
    const QString text = QStringLiteral("妙码工坊 ABC “引号” —— ★ 𠀀 é");
    QCOMPARE(platform::fromGb(platform::toGb(text)), text);
    // Pinning the exact bytes checks the encoding direction on its own, not only the round trip.
    QCOMPARE(platform::toGb(QStringLiteral("妙码")), QByteArray("\xC3\xEE\xC2\xEB"));
}

void TestPlatform::pageBytesUseCrLfWithoutBom() {
    // Each LF becomes CR LF, and the text is encoded as GB2312 with nothing in front of it.
    QCOMPARE(platform::PageBytes(QStringLiteral("a\n文\n")), QByteArray("a\r\n\xCE\xC4\r\n"));
}

// ReadTextFile's result tests false when a file is refused and dereferences to the text otherwise.
// Reading turns CR LF and a lone CR into LF and decodes GB2312.
void TestPlatform::onlyRegularFilesAreRead() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.bos"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("line1\r\nline2\rline3\n\xCE\xC4");
    f.close();
    QCOMPARE(*platform::ReadTextFile(file), QStringLiteral("line1\nline2\nline3\n文"));
    // The second argument is a size limit in bytes. The file is larger than 5 bytes, so it is
    // refused.
    QVERIFY(!platform::ReadTextFile(file, 5));    // larger than allowed
    QVERIFY(!platform::ReadTextFile(dir.path())); // a folder
    QVERIFY(!platform::ReadTextFile(dir.filePath(QStringLiteral("missing"))));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // mkfifo returns 0 on success. Opening a FIFO for reading would wait for a writer.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!platform::ReadTextFile(fifo)); // refused without opening, so it cannot block
    // /dev/zero is a character device with no end, so reading it would never finish.
    QVERIFY(!platform::ReadTextFile(QStringLiteral("/dev/zero")));
}

// Only a single path component counts as plain. Empty, "." and "..", and any name with a forward
// or back slash are rejected; non-ASCII names pass.
void TestPlatform::plainFileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("name") << "tierglide.tvo" << true;
    QTest::newRow("chinese") << "图片.png" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dotdot") << ".." << false;
    QTest::newRow("up and out") << "../x.tvo" << false;
    QTest::newRow("slash") << "sub/x.tvo" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash") << "..\\x.tvo" << false;
}

void TestPlatform::plainFileNames() {
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(platform::IsPlainFileName(name), plain);
}

// QTEST_APPLESS_MAIN runs the tests without a QApplication, which none of these tests needs.
QTEST_APPLESS_MAIN(TestPlatform)
#include "test_platform.moc"
