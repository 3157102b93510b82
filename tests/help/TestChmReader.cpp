// The help's reading side: the CHM file's system records, the shipped
// ghelp.chm read object by object, and how help pages are decoded.
#include "HelpFixture.h"
#include "help/ChmFile.h"
#include "help/HelpBrowser.h"
#include "platform/Gb2312.h"

#include <QtTest>

#include <memory>

// Checks ChmFile and HelpBrowser against hand-built #SYSTEM data, byte strings in several
// encodings and the help file shipped in the source tree; each test gets a fresh HelpFixture, so
// the library name starts at its default.
class TestChmReader : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void systemRecords_data();
    void systemRecords();
    void pageDecoding_data();
    void pageDecoding();
    void readsTheShippedHelpFile();

private:
    std::unique_ptr<HelpFixture> m_f;
};

void TestChmReader::init() {
    m_f = std::make_unique<HelpFixture>();
    QVERIFY(m_f->isValid());
}

void TestChmReader::cleanup() {
    m_f.reset();
}

// The "/#SYSTEM" records: a 4-byte version, then code, length and data.

namespace {

// Code and length are written as two bytes each, low byte first, e.g. Record(3, "Help\0") is 03 00
// 05 00 followed by the five data bytes.
QByteArray Record(quint16 code, const QByteArray &data) {
    QByteArray record;
    record.append(char(code & 0xFF)).append(char(code >> 8));
    record.append(char(data.size() & 0xFF)).append(char(data.size() >> 8));
    return record + data;
}

// Prefixed to every case but the empty one, since the records only begin after these four bytes.
const QByteArray Version("\x03\x00\x00\x00", 4);

} // namespace

void TestChmReader::systemRecords_data() {
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("found");

    const QByteArray topic = Record(2, QByteArray("index.htm\0", 10));
    const QByteArray title = Record(3, QByteArray("Help\0", 5));
    QTest::newRow("first record") << Version + topic + title << 2 << QByteArray("index.htm")
                                  << true;
    // The reader has to skip this record by its length field, 4 here, to reach the topic and
    // title.
    QTest::newRow("after another record")
        << Version + Record(10, "abcd") + topic + title << 3 << QByteArray("Help") << true;
    QTest::newRow("absent code") << Version + topic << 3 << QByteArray() << false;
    // Only the first record with the wanted code counts; the later text is never returned.
    QTest::newRow("first of two with the code")
        << Version + title + Record(3, QByteArray("Other\0", 6)) << 3 << QByteArray("Help") << true;
    QTest::newRow("data without a NUL")
        << Version + Record(3, "Plain") << 3 << QByteArray("Plain") << true;
    QTest::newRow("text stops at the first NUL")
        << Version + Record(3, QByteArray("Ab\0cd\0", 6)) << 3 << QByteArray("Ab") << true;
    // Empty text is still found: the result is empty but not null, which systemRecords tells apart
    // from absent.
    QTest::newRow("empty text") << Version + Record(3, QByteArray("\0", 1)) << 3 << QByteArray("")
                                << true;
    // left(6) keeps the code and a length of 4 but only two data bytes, so the record runs past
    // the end and counts as absent.
    QTest::newRow("record longer than the file")
        << Version + topic + Record(3, "Help").left(6) << 3 << QByteArray() << false;
    // The length field is one byte short, so nothing is reported found.
    QTest::newRow("length field cut off")
        << Version + topic + QByteArray("\x03\x00\x05", 3) << 3 << QByteArray() << false;
    QTest::newRow("version only") << Version << 2 << QByteArray() << false;
    QTest::newRow("nothing") << QByteArray() << 2 << QByteArray() << false;
    // 0x0103 shares its low byte with 3, so a match needs both bytes; the title after it is still
    // found.
    QTest::newRow("code above 255") << Version + Record(0x0103, QByteArray("no\0", 3)) + title << 3
                                    << QByteArray("Help") << true;
}

void TestChmReader::systemRecords() {
    QFETCH(QByteArray, system);
    QFETCH(int, code);
    QFETCH(QByteArray, expected);
    QFETCH(bool, found);

    const QByteArray text = ChmFile::SystemString(system, quint16(code));
    QCOMPARE(text.isNull(), !found);
    QCOMPARE(text, expected);
}

void TestChmReader::pageDecoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const QString chinese = QStringLiteral("妙码工坊");
    // The declaration passes through unchanged and the GB2312 bytes after it decode to the same
    // characters.
    QTest::newRow("GB2312 page") << QByteArray("<meta charset=\"gb2312\">") +
                                        platform::toGb(chinese)
                                 << QStringLiteral("<meta charset=\"gb2312\">") + chinese;
    // With no declaration and no byte-order mark the bytes are read as GB2312.
    QTest::newRow("undeclared page is GB2312") << platform::toGb(chinese) << chinese;
    QTest::newRow("UTF-8 declared")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">") +
               chinese.toUtf8()
        << QStringLiteral(
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">") +
               chinese;
    // The byte-order mark is dropped and UTF-8 is used though nothing is declared.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + chinese.toUtf8() << chinese;
}

void TestChmReader::pageDecoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(HelpBrowser::DecodeText(bytes), expected);
}

// The shipped help file.

void TestChmReader::readsTheShippedHelpFile() {
    // Opens the file in the source tree, not in the fixture's folder, so this test needs the
    // library but no installed help.
    const std::unique_ptr<ChmFile> chm = ChmFile::Open(ShippedChm());
    QVERIFY(chm != nullptr);
    QCOMPARE(chm->path(), ShippedChm());
    QCOMPARE(chm->title(), HelpTitle());
    QCOMPARE(chm->defaultTopic(), QStringLiteral("/index.htm"));
    QCOMPARE(chm->contentsFile(), QStringLiteral("/ghelp.hhc"));

    // Objects come back byte for byte, the large compressed picture too: the
    // unit record handed to the library carries the right length.
    for (const QString &name :
         {QStringLiteral("index.htm"), QStringLiteral("slipmenu.htm"), QStringLiteral("style.css"),
          QStringLiteral("images/mainwindow.png"), QStringLiteral("images/slipmenu.png")}) {
        const QByteArray source = FileBytes(HelpSources() + name);
        QVERIFY2(!source.isEmpty(), qPrintable(name));
        // Each object must equal the source it was built from, so the source tree and the shipped
        // file have to stay in step.
        QCOMPARE(chm->object(QLatin1Char('/') + name), source);
    }
    // An upper-case path returns the same object, so lookups ignore case.
    QCOMPARE(chm->object(QStringLiteral("/INDEX.HTM")),
             FileBytes(HelpSources() + QLatin1String("index.htm")));

    QVERIFY(chm->object(QStringLiteral("/no-such-page.htm")).isNull());
    // Each of these gives a null array, not an empty one: a path without the leading slash, a
    // folder, the root and an empty name.
    QVERIFY(chm->object(QStringLiteral("index.htm")).isNull()); // not an archive path
    QVERIFY(chm->object(QStringLiteral("/images/")).isNull());  // a folder
    QVERIFY(chm->object(QStringLiteral("/")).isNull());
    QVERIFY(chm->object(QString()).isNull());
}

QTEST_MAIN(TestChmReader)
#include "TestChmReader.moc"
