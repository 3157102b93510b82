// Damaged and hostile catalogue files through the real main window: the
// list shows what the file really holds, bounded, the first entry still
// loads, nothing hangs or crashes, and the file is never changed.
#include "app/TForm_Main.h"
#include "catalogue/CategoryBrowser.h"
#include "platform/AppMessageBox.h"
#include "platform/Gb2312.h"
#include "platform/PrivateProfile.h"
#include "support/MainWindowFixture.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Turns a UTF-8 source literal into the bytes platform::toGb gives, so rows can spell file
// contents as readable text.
QByteArray Gb(const char *utf8) {
    return platform::toGb(QString::fromUtf8(utf8));
}

// Writes each UTF-16 unit as two bytes, high byte first when bigEndian: 'A' (0x0041) gives 00 41
// big-endian and 41 00 little-endian. No byte-order mark is added; rows prepend it themselves.
QByteArray Utf16(const QString &text, bool bigEndian) {
    QByteArray bytes;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

// A fixed seed gives the same bytes on every run, so a failing row repeats exactly; the two rows
// use seeds 1 and 2.
QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

const QByteArray kOneEntry = Gb("[Good]\nNumber=1\nGood001=0|一|0|\n");

} // namespace

// Drives the real main window over one catalogue file per data row, plus a single case for the
// personal category.
class TestBadCatalogues : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listShowsWhatTheFileHolds_data();
    void listShowsWhatTheFileHolds();
    void personalCatalogueIsBoundedToo();

private:
    // Looked up by object name on every call, because the fixture and its window are rebuilt for
    // each row.
    QListView *list() const {
        return m_f->form()->findChild<QListView *>(QStringLiteral("ListView_EfxName"));
    }
    QString countLabel() const;
    // Created by init and destroyed by cleanup, around every test function and data row.
    std::unique_ptr<MainWindowFixture> m_f;
};

// A fresh fixture per row, so no file written by one row is seen by the next; 001.bos holds the
// code the first entry loads.
void TestBadCatalogues::init() {
    m_f = std::make_unique<MainWindowFixture>();
    m_f->writeGb(QStringLiteral("system/001.bos"), QStringLiteral("<p>一</p>"));
}

void TestBadCatalogues::cleanup() {
    m_f.reset();
}

QString TestBadCatalogues::countLabel() const {
    return m_f->form()->findChild<QLabel *>(QStringLiteral("Label_EfxNumber"))->text();
}

void TestBadCatalogues::listShowsWhatTheFileHolds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("captions"); // the first ones, in order

    // "0|" plus 397 single-byte letters is 399 bytes, the length every caption is cut to.
    const QString a397 = QString(397, QLatin1Char('a'));
    const QStringList none;
    QTest::newRow("empty") << QByteArray() << 0 << none;
    // A byte-order mark alone, of either kind, gives an empty list rather than a stray entry.
    QTest::newRow("UTF-8 byte-order mark only") << QByteArray("\xEF\xBB\xBF") << 0 << none;
    QTest::newRow("UTF-16 byte-order mark only") << QByteArray("\xFF\xFE") << 0 << none;
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + kOneEntry << 1 << QStringList{QStringLiteral("一")};

    const QString utf16 = QStringLiteral("[Good]\r\nNumber=2\r\nGood001=0|一号|0|\r\n"
                                         "Good002=0|二号|0|\r\n");
    QTest::newRow("UTF-16 little-endian")
        << QByteArray("\xFF\xFE") + Utf16(utf16, false) << 2
        << QStringList{QStringLiteral("一号"), QStringLiteral("二号")};
    QTest::newRow("UTF-16 big-endian")
        << QByteArray("\xFE\xFF") + Utf16(utf16, true) << 2
        << QStringList{QStringLiteral("一号"), QStringLiteral("二号")};
    // Without a mark the bytes are not read as UTF-16: each ASCII character is followed by a zero
    // byte, so no "[Good]" header appears.
    QTest::newRow("UTF-16 without byte-order mark") << Utf16(utf16, false) << 0 << none;
    // A lone surrogate is written as one substitution byte: the cut keeps
    // 399 bytes and no more.
    QTest::newRow("UTF-16, lone surrogate before the cut")
        << QByteArray("\xFF\xFE") + Utf16(QStringLiteral("[Good]\r\nNumber=1\r\nGood001=0|") +
                                              QString(395, QLatin1Char('a')) + QChar(0xD800) +
                                              QStringLiteral("bcdef\r\n"),
                                          false)
        << 1
        << QStringList{QStringLiteral("0|") + QString(395, QLatin1Char('a')) + QChar(0xD800) +
                       QLatin1Char('b')};

    // 64 KiB of noise before the header does not hide the section; noise after it adds no entries,
    // and Number stays the count.
    QTest::newRow("random bytes, then a section")
        << RandomBytes(64 * 1024, 1) + Gb("\n[Good]\nNumber=1\nGood001=0|可见|0|\n") << 1
        << QStringList{QStringLiteral("可见")};
    QTest::newRow("a section, then random bytes")
        << Gb("[Good]\nNumber=2\nGood001=0|前|0|\n") + RandomBytes(64 * 1024, 2) << 2
        << QStringList{QStringLiteral("前")};
    // The NUL byte stays in the caption as QChar(0) instead of ending the value.
    QTest::newRow("NUL inside a value")
        << Gb("[Good]\nNumber=2\nGood001=0|前") + QByteArray(1, '\0') +
               Gb("后|0|\nGood002=0|乙|0|\n")
        << 2
        << QStringList{QStringLiteral("前") + QChar(0) + QStringLiteral("后"),
                       QStringLiteral("乙")};
    // A 1 MiB file of zero bytes holds no section.
    QTest::newRow("NUL bytes only") << QByteArray(1024 * 1024, '\0') << 0 << none;
    QTest::newRow("NUL bytes before the section")
        << QByteArray(3, '\0') + "\n" + kOneEntry << 1 << QStringList{QStringLiteral("一")};

    const QByteArray tenMegabytes(10 * 1024 * 1024, 'x');
    // The 10 MiB run sits in the fourth field, so the caption stays "长" and the next key is still
    // read.
    QTest::newRow("10 MB line in a value")
        << Gb("[Good]\nNumber=2\nGood001=0|长|0|") + tenMegabytes + Gb("|\nGood002=0|短|0|\n") << 2
        << QStringList{QStringLiteral("长"), QStringLiteral("短")};
    // With no second bar the whole value is the caption, cut to 399 bytes: "0|" plus 397 of the
    // x's.
    QTest::newRow("10 MB value without a bar")
        << Gb("[Good]\nNumber=1\nGood001=0|") + tenMegabytes + "\n"
        << 1 << QStringList{QStringLiteral("0|") + QString(397, QLatin1Char('x'))};
    QTest::newRow("10 MB line before the section")
        << tenMegabytes + "\n" + kOneEntry << 1 << QStringList{QStringLiteral("一")};

    // Values of 399, 400 and 401 bytes; no bar from position 3 on, so the
    // caption is the value as read, cut to 399 bytes, never inside a
    // character.
    auto value = [](const QString &v) {
        // A file whose only entry has the raw value `v`.
        return Gb("[Good]\nNumber=1\nGood001=") + platform::toGb(v);
    };
    QTest::newRow("399 bytes") << value(QStringLiteral("0|") + a397) << 1
                               << QStringList{QStringLiteral("0|") + a397};
    // One byte over: the last 'a' is dropped, giving the same 399-byte caption as the row above.
    QTest::newRow("400 bytes") << value(QStringLiteral("0|") + a397 + QStringLiteral("a")) << 1
                               << QStringList{QStringLiteral("0|") + a397};
    QTest::newRow("401 bytes") << value(QStringLiteral("0|") + a397 + QStringLiteral("aa")) << 1
                               << QStringList{QStringLiteral("0|") + a397};
    const QString a395 = QString(395, QLatin1Char('a'));
    const QString a396 = QString(396, QLatin1Char('a'));
    // "0|" and 395 letters take 397 bytes, so the two-byte character ends exactly at byte 399 and
    // is kept.
    QTest::newRow("399 bytes, double-byte character at 398-399")
        << value(QStringLiteral("0|") + a395 + QStringLiteral("中")) << 1
        << QStringList{QStringLiteral("0|") + a395 + QStringLiteral("中")};
    // With 396 letters the character would take bytes 399 and 400; it is dropped whole, leaving
    // 398 bytes rather than half a character.
    QTest::newRow("400 bytes, double-byte character across 399")
        << value(QStringLiteral("0|") + a396 + QStringLiteral("中")) << 1
        << QStringList{QStringLiteral("0|") + a396};
    QTest::newRow("401 bytes, double-byte character across 399")
        << value(QStringLiteral("0|") + a396 + QStringLiteral("中b")) << 1
        << QStringList{QStringLiteral("0|") + a396};
    // A four-byte character starting at byte 398 would end past 399, so it is dropped whole too.
    QTest::newRow("four-byte character across 399")
        << value(QStringLiteral("0|") + a395 + QString::fromUtf8("😀")) << 1
        << QStringList{QStringLiteral("0|") + a395};

    // A lead byte with nothing after it decodes to U+FFFD.
    QTest::newRow("lone lead byte at the end of the file")
        << Gb("[Good]\nNumber=1\nGood001=0|尾") + "\xB0" << 1
        << QStringList{QStringLiteral("0|尾") + QChar(0xFFFD)};
    // The CR LF after the lone lead byte still ends the line: the caption gets U+FFFD and Good002
    // is read normally.
    QTest::newRow("lone lead byte at the end of a line")
        << Gb("[Good]\r\nNumber=2\r\nGood001=0|甲") + "\xB0\r\n" + Gb("Good002=0|乙|0|\r\n") << 2
        << QStringList{QStringLiteral("0|甲") + QChar(0xFFFD), QStringLiteral("乙")};
    // As in code page 936, a lead byte takes the bar after it as its trail
    // byte.
    QTest::newRow("lead byte before a bar")
        << Gb("[Good]\nNumber=1\nGood001=0|甲") + "\xB0|0|\n"
        << 1 << QStringList{QStringLiteral("甲") + QChar(0x7698) + QLatin1Char('0')};

    // A lone CR ends a line just as LF does.
    QTest::newRow("CR-only line ends")
        << Gb("[Good]\rNumber=2\rGood001=0|一|0|\rGood002=0|二|0|\r") << 2
        << QStringList{QStringLiteral("一"), QStringLiteral("二")};
    // CR LF, LF and CR mix in one file, blank lines between them are skipped, and a last line
    // without a line end is still read.
    QTest::newRow("mixed line ends")
        << Gb("[Good]\r\nNumber=3\nGood001=0|一|0|\rGood002=0|二|0|\r\n\n\rGood003=0|三|0|") << 3
        << QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    // LF CR reads as two line ends with an empty line between, not as a broken key.
    QTest::newRow("LF CR pairs") << Gb("[Good]\n\rNumber=1\n\rGood001=0|一|0|\n\r") << 1
                                 << QStringList{QStringLiteral("一")};

    // An unclosed "[abc" still starts its own section, so its Number=5 and Good001 are not taken
    // for the Good section that follows.
    QTest::newRow("[abc without ]")
        << Gb("[abc\nNumber=5\nGood001=0|错|0|\n[Good]\nNumber=1\nGood001=0|一|0|\n") << 1
        << QStringList{QStringLiteral("一")};
    // An unclosed "[Good" still opens the Good section.
    QTest::newRow("[Good without ]")
        << Gb("[Good\nNumber=1\nGood001=0|一|0|\n") << 1 << QStringList{QStringLiteral("一")};
    QTest::newRow("text after ]") << Gb("[Good] ; note\nNumber=1\nGood001=0|一|0|\n") << 1
                                  << QStringList{QStringLiteral("一")};
    // Only the first Good section counts; later ones, in any letter case, add neither entries nor
    // a new Number.
    QTest::newRow("duplicate sections")
        << Gb("[Good]\nNumber=1\nGood001=0|一|0|\n[GOOD]\nNumber=3\nGood002=0|后|0|\n"
              "[Good]\nNumber=9\n")
        << 1 << QStringList{QStringLiteral("一")};
    // Section and key names match regardless of case, and a repeated key keeps its first value:
    // GOOD001 gives "甲", and number=2 beats NUMBER=5.
    QTest::newRow("keys differing in case")
        << Gb("[good]\nnumber=2\nGOOD001=0|甲|0|\ngood001=0|重复|0|\nGood002=0|乙|0|\nNUMBER=5\n")
        << 2 << QStringList{QStringLiteral("甲"), QStringLiteral("乙")};

    // Numbers above this bound are expected to be cut down to it, in both the list and the count
    // label.
    const int bound = CategoryBrowser::MaxListedEntries;
    // An entry missing from the file still gets a row with an empty caption, as the second caption
    // shows.
    QTest::newRow("Number 2,000,000,000") << Gb("[Good]\nNumber=2000000000\nGood001=0|一|0|\n")
                                          << bound << QStringList{QStringLiteral("一"), QString()};
    // A Number too large for int is also clamped to the bound, not wrapped or read as zero.
    QTest::newRow("Number beyond int")
        << Gb("[Good]\nNumber=99999999999999999999\nGood001=0|一|0|\n") << bound
        << QStringList{QStringLiteral("一")};
    // A negative or non-numeric Number gives an empty list.
    QTest::newRow("negative Number") << Gb("[Good]\nNumber=-3\nGood001=0|一|0|\n") << 0 << none;
    QTest::newRow("Number not a number")
        << Gb("[Good]\nNumber=abc\nGood001=0|一|0|\n") << 0 << none;
    // Keys past Number are not listed.
    QTest::newRow("entries beyond Number")
        << Gb("[Good]\nNumber=1\nGood001=0|一|0|\nGood002=0|二|0|\n") << 1
        << QStringList{QStringLiteral("一")};
    // Only indexes up to Number are read: Good999999999 and Good2147483648, one past the int
    // range, neither fill slot 2 nor add rows.
    QTest::newRow("huge entry index")
        << Gb("[Good]\nNumber=2\nGood001=0|一|0|\nGood999999999=0|远|0|\nGood2147483648=0|溢|0|\n")
        << 2 << QStringList{QStringLiteral("一"), QString()};

    // 100,000 small sections before Good; finding Good among them must neither fail nor stall.
    QByteArray manySections;
    for (int i = 0; i < 100000; ++i)
        manySections += "[s" + QByteArray::number(i) + "]\nk=v\n";
    QTest::newRow("100,000 other sections")
        << manySections + kOneEntry << 1 << QStringList{QStringLiteral("一")};
}

// For each row, writes the catalogue, opens the window and checks rows and captions. It then loads
// the first and last entries, refills the category, and checks that the file bytes are untouched.
void TestBadCatalogues::listShowsWhatTheFileHolds() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QStringList, captions);
    m_f->writeBytes(QStringLiteral("system/efx.tvo"), bytes);
    m_f->open();

    QAbstractItemModel *model = list()->model();
    QCOMPARE(model->rowCount(), count);
    // The label repeats the listed count, so it is capped by the same bound.
    QCOMPARE(countLabel(), QStringLiteral("妙码特效：%1个").arg(count));
    // Only the leading captions a row gives are checked.
    for (int row = 0; row < captions.size(); ++row)
        QCOMPARE(model->index(row, 0).data().toString(), captions.at(row));

    if (count > 0) {
        // The first entry still loads; one far down the list has no code
        // file and says so.
        m_f->form()->browser()->SelectItem(0);
        // Entry 0 loads system/001.bos from init, whatever encoding or damage the catalogue had.
        QCOMPARE(m_f->codeText(), QStringLiteral("<p>一</p>"));
        QVERIFY(m_f->takeMessages().isEmpty());
        // Message text, caption and icon flags must match exactly, and the code view is left
        // empty.
        if (count > 1) {
            m_f->form()->browser()->SelectItem(count - 1);
            const auto messages = m_f->takeMessages();
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].text, QStringLiteral("加载该特效失败！"));
            QCOMPARE(messages[0].caption, QStringLiteral("警告"));
            QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);
            QCOMPARE(m_f->codeText(), QString());
        }
    }
    // Refilling reads the same again; the file is only ever read.
    m_f->clickCategory("ToolButton_Time");
    // Switching to another category and back rebuilds the list from the file.
    m_f->clickCategory("ToolButton_Good");
    QCOMPARE(list()->model()->rowCount(), count);
    // The catalogue bytes must be exactly as written: reading never rewrites or re-encodes the
    // file.
    QCOMPARE(m_f->readBytes(QStringLiteral("system/efx.tvo")), bytes);
    QVERIFY(m_f->takeMessages().isEmpty());
}

// The personal category obeys the same bound, here with CR LF line ends.
void TestBadCatalogues::personalCatalogueIsBoundedToo() {
    // The text of system/001.bos follows the entry's third bar, and selecting entry 0 is expected
    // to show that text.
    const QByteArray bytes = Gb("[Personal]\r\nNumber=2000000000\r\nPersonal001=0|我的|0|") +
                             platform::toGb(m_f->file(QStringLiteral("system/001.bos"))) + "|\r\n";
    m_f->writeBytes(QStringLiteral("system/personal.tvo"), bytes);
    m_f->open();
    m_f->clickCategory("ToolButton_Personal");
    QCOMPARE(list()->model()->rowCount(), CategoryBrowser::MaxListedEntries);
    QCOMPARE(countLabel(), QStringLiteral("个人特效：%1个").arg(CategoryBrowser::MaxListedEntries));
    m_f->form()->browser()->SelectItem(0);
    QCOMPARE(m_f->codeText(), QStringLiteral("<p>一</p>"));
    QVERIFY(m_f->takeMessages().isEmpty());
    QCOMPARE(m_f->readBytes(QStringLiteral("system/personal.tvo")), bytes);
}

// QtTest runs the private slots in order, calling init and cleanup around each test function and
// each data row.
QTEST_MAIN(TestBadCatalogues)
#include "TestBadCatalogues.moc"
