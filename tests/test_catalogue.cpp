// Catalogue keys, entry accessors and the resource list.
#include "catalogue/CatalogueEntry.h"
#include "support/ProgramFolderFixture.h"

#include <QtTest>

// Checks the functions that take apart one catalogue entry, given as its value text, and those
// that read an entry from the catalogue files of a temporary program folder. QtTest runs each slot
// ending in _data before the slot of the same name, and the rows it adds are what QFETCH reads
// there.
class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void padEntryIndex_data();
    void padEntryIndex();
    void captions_data();
    void captions();
    void targets_data();
    void targets();
    void resourceLists_data();
    void resourceLists();
    void badCountIsAConversionError();
    void entriesAreReadFromTheRightFileAndAfresh();
    void pluginFlag();
};

// The key is the category name followed by the index, padded with zeros to three digits; a wider
// index keeps all its digits, so 1000 gives Good1000.
void TestCatalogue::padEntryIndex_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::newRow("0") << 0 << "Good000";
    QTest::newRow("1") << 1 << "Good001";
    QTest::newRow("9") << 9 << "Good009";
    QTest::newRow("10") << 10 << "Good010";
    QTest::newRow("99") << 99 << "Good099";
    QTest::newRow("100") << 100 << "Good100";
    QTest::newRow("1000") << 1000 << "Good1000";
}

void TestCatalogue::padEntryIndex() {
    QFETCH(int, index);
    QFETCH(QString, key);
    QCOMPARE(EntryKey(EffectCategory::Good, index), key);
    // These two checks run on every row and show that the name part follows the category: 123
    // needs no padding, and 10 gets one zero.
    QCOMPARE(EntryKey(EffectCategory::Menu, 123), QStringLiteral("Menu123"));
    QCOMPARE(EntryKey(EffectCategory::Time, 10), QStringLiteral("Time010"));
}

// A value is fields each closed by a bar: plug-in flag, caption, resource count, then names. The
// caption is the text between the first two bars; when no bar closes it, as in 0|caption or 0|,
// the whole value comes back unchanged.
void TestCatalogue::captions_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    QTest::newRow("plug-in") << "1|Ribbon menu|0|ribbon.tvo|"
                             << "Ribbon menu";
    QTest::newRow("chinese") << "0|数字时钟|0|"
                             << "数字时钟";
    QTest::newRow("empty caption") << "0||0|"
                                   << "";
    QTest::newRow("no bar from position 3") << "0|caption"
                                            << "0|caption";
    QTest::newRow("short") << "0|"
                           << "0|";
    QTest::newRow("one character") << "x"
                                   << "x";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCatalogue::captions() {
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QCOMPARE(EntryCaption(value), caption);
}

// The target is what follows the last bar once the value's last character is taken off, whatever
// that character is, so 0|x|0|abc gives ab. A value with no bar at all comes back whole, as abc
// and 1 show.
void TestCatalogue::targets_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("target");
    QTest::newRow("plug-in") << "1|Ribbon menu|0|ribbon.tvo|"
                             << "ribbon.tvo";
    QTest::newRow("images: last name") << "0|Clock banner|2|clock.gif|face.jpg|"
                                       << "face.jpg";
    QTest::newRow("personal path") << "0|我的|0|/home/u/my.htm|"
                                   << "/home/u/my.htm";
    QTest::newRow("last char not a bar is dropped") << "0|x|0|abc"
                                                    << "ab";
    QTest::newRow("one character") << "1"
                                   << "1";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no bar") << "abc"
                            << "abc";
}

void TestCatalogue::targets() {
    QFETCH(QString, value);
    QFETCH(QString, target);
    QCOMPARE(EntryTargetField(value), target);
}

// The list holds the count field, written back as a number so 02 becomes 2, then the names after
// it, each taken only when a bar closes it and no more than the count. A value without a closed
// count field lists just 0.
void TestCatalogue::resourceLists_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("none") << QStringLiteral("1|Ribbon menu|0|ribbon.tvo|")
                          << QStringList{QStringLiteral("0")};
    QTest::newRow("two") << QStringLiteral("0|Clock banner|2|clock.gif|face.jpg|")
                         << QStringList{QStringLiteral("2"), QStringLiteral("clock.gif"),
                                        QStringLiteral("face.jpg")};
    QTest::newRow("count written 02")
        << QStringLiteral("0|c|02|a.png|b.png|target|")
        << QStringList{QStringLiteral("2"), QStringLiteral("a.png"), QStringLiteral("b.png")};
    QTest::newRow("fewer names than counted")
        << QStringLiteral("0|c|3|a.png|")
        << QStringList{QStringLiteral("3"), QStringLiteral("a.png")};
    QTest::newRow("name without closing bar")
        << QStringLiteral("0|c|2|a.png|b.png")
        << QStringList{QStringLiteral("2"), QStringLiteral("a.png")};
    QTest::newRow("no count field") << QStringLiteral("0|c") << QStringList{QStringLiteral("0")};
    QTest::newRow("count without closing bar")
        << QStringLiteral("0|c|2") << QStringList{QStringLiteral("0")};
    // A negative count reads no names; a count far above the names present stops at the last
    // closed name.
    QTest::newRow("negative count")
        << QStringLiteral("0|c|-1|a.png|") << QStringList{QStringLiteral("-1")};
    QTest::newRow("huge count") << QStringLiteral("0|c|2000000000|a.png|")
                                << QStringList{QStringLiteral("2000000000"),
                                               QStringLiteral("a.png")};
    QTest::newRow("empty") << QString() << QStringList{QStringLiteral("0")};
}

void TestCatalogue::resourceLists() {
    QFETCH(QString, value);
    QFETCH(QStringList, list);
    QCOMPARE(EntryResourceListOf(value), list);
}

// A count that is not a number, is empty, or is too large for an int throws
// CatalogueConversionError with a message, while a missing count field reads as 0. Any other
// exception type escapes the loop and fails the test.
void TestCatalogue::badCountIsAConversionError() {
    for (const char *value : {"0|c|x|a.png|", "0|c||a.png|", "0|c|99999999999|"}) {
        bool thrown = false;
        try {
            EntryResourceListOf(QString::fromLatin1(value));
        } catch (const CatalogueConversionError &error) {
            thrown = true;
            QVERIFY(!error.message().isEmpty());
        }
        QVERIFY2(thrown, value);
    }
}

// Good entries must come from system/efx.tvo and Personal ones from system/personal.tvo; the
// Personal section written into efx.tvo must be passed over.
void TestCatalogue::entriesAreReadFromTheRightFileAndAfresh() {
    ProgramFolderFixture folder;
    folder.writeGb(QStringLiteral("system/efx.tvo"),
                   QStringLiteral("[Good]\nNumber=1\nGood001=0|好|1|g.png|\n"
                                  "[Personal]\nNumber=1\nPersonal001=0|wrong file|0|x|\n"));
    folder.writeGb(QStringLiteral("system/personal.tvo"),
                   QStringLiteral("[Personal]\nNumber=1\nPersonal001=0|我的|0|/tmp/my.htm|\n"));
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Good, 1), QStringLiteral("0|好|1|g.png|"));
    QCOMPARE(PersonalEntryPath(1), QStringLiteral("/tmp/my.htm"));
    // An index past the entries present reads as an empty value.
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Good, 2), QString());
    QCOMPARE(EntryResourceList(EffectCategory::Good, 1),
             (QStringList{QStringLiteral("1"), QStringLiteral("g.png")}));
    // A change to the file shows at the next read.
    folder.writeGb(QStringLiteral("system/efx.tvo"),
                   QStringLiteral("[Good]\nNumber=1\nGood001=1|新|0|n.tvo|\n"));
    // The file is read again on this call, so nothing from the earlier reads is kept.
    QCOMPARE(EntryTargetName(EffectCategory::Good, 1), QStringLiteral("n.tvo"));
    // A missing file reads as empty.
    QFile::remove(folder.file(QStringLiteral("system/efx.tvo")));
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Good, 1), QString());
    // An empty value gives the same list as one without a count field.
    QCOMPARE(EntryResourceList(EffectCategory::Good, 1), QStringList{QStringLiteral("0")});
}

// An entry is a plug-in when its first field is 1.
void TestCatalogue::pluginFlag() {
    ProgramFolderFixture folder;
    folder.writeGb(
        QStringLiteral("system/efx.tvo"),
        QStringLiteral(
            "[Menu]\nNumber=4\nMenu001=1|滑动|0|t.tvo|\nMenu002=0|a|0|\nMenu003= 1|b|0|\n"));
    QVERIFY(IsPluginEntry(EffectCategory::Menu, 1));
    QVERIFY(!IsPluginEntry(EffectCategory::Menu, 2));
    QVERIFY(IsPluginEntry(EffectCategory::Menu, 3));  // blanks before the value are trimmed
    QVERIFY(!IsPluginEntry(EffectCategory::Menu, 4)); // missing
}

// QTEST_GUILESS_MAIN makes only a QCoreApplication, enough here since no widget is shown.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
