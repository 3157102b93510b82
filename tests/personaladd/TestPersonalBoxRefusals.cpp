// What the box refuses to write, and writes that fail: the user is told
// why and nothing of the collection is lost.
#include "PersonalBoxFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

#include <dlfcn.h>

// Each private slot is one Qt Test case; the _data slots feed table rows to the test of the same
// name.
class TestPersonalBoxRefusals : public PersonalBoxFixture {
    Q_OBJECT

private slots:
    // Each row gives a caption and a word that the refusal text must contain.
    void entriesThatWouldBreakTheFormatAreRefused_data();
    void entriesThatWouldBreakTheFormatAreRefused();
    void valueLimitIs399GbBytes_data();
    void valueLimitIs399GbBytes();
    void failedWritesAreReportedAndLoseNothing();
};

void TestPersonalBoxRefusals::entriesThatWouldBreakTheFormatAreRefused_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("says");
    // The bar separates the value's fields, so a caption holding one would split the entry.
    QTest::newRow("bar") << u8("左|右") << u8("|");
    QTest::newRow("line feed") << u8("上\n下") << u8("换行");
    QTest::newRow("carriage return") << u8("上\r下") << u8("换行");
    // U+2028 is refused as a line break, just like the line feed and the carriage return.
    QTest::newRow("line separator") << (u8("上") + QChar(0x2028) + u8("下")) << u8("换行");
    QTest::newRow("empty") << QString() << u8("名称");
    // A caption of spaces alone counts as empty.
    QTest::newRow("blank") << u8("   ") << u8("名称");
    // 200 Chinese characters take 400 GB bytes, which is already past the 399 limit before any
    // other field.
    QTest::newRow("too long") << QString(200, QChar(u'长')) << u8("399");
}

void TestPersonalBoxRefusals::entriesThatWouldBreakTheFormatAreRefused() {
    QFETCH(QString, caption);
    QFETCH(QString, says);
    const QString kept = u8("0|原有|0|/elsewhere/x.htm|");
    seed({kept});
    unload();
    load();

    // A new entry, and the same caption on an existing one.
    for (int row : {-1, 0}) {
        if (row >= 0) {
            // Leaving the refused new entry asks first; No drops it.
            selectEntry(row);
            // Nothing was queued, so the question asked on leaving gets the answer No.
            const QList<ModalAnswerer::Box> asked = m_modal->take();
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.first().text, u8("保存修改吗？"));
        }
        control<QLineEdit>("Edit_Caption")->setText(caption);
        control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("code"));
        click("SpeedButton_SaveEfx");
        // Refused before anything else is asked.
        const QList<ModalAnswerer::Box> boxes = m_modal->take();
        QCOMPARE(boxes.size(), 1);
        const ModalAnswerer::Box &refusal = boxes.first();
        QCOMPARE(refusal.title, u8("个人特效箱"));
        QCOMPARE(refusal.icon, QMessageBox::Critical);
        QCOMPARE(refusal.buttons.size(), 1);
        QVERIFY2(refusal.text.contains(says), qPrintable(refusal.text));
        // The refusal wrote nothing: neither the catalogue nor a code file, and the list is
        // unchanged.
        QCOMPARE(catalogue(), catalogueBytes({kept}));
        QVERIFY(personalFiles().isEmpty());
        QCOMPARE(listedCaptions(), QStringList{u8("原有")});
    }
}

void TestPersonalBoxRefusals::valueLimitIs399GbBytes_data() {
    QTest::addColumn<int>("excess");
    // The value has exactly 399 GB bytes at the limit, and 400 with excess 1.
    QTest::newRow("399 bytes") << 0;
    QTest::newRow("400 bytes") << 1;
}

void TestPersonalBoxRefusals::valueLimitIs399GbBytes() {
    QFETCH(int, excess);
    const QString target = m_f->file(u8("elsewhere/x.htm"));
    seed({u8("0|x|0|") + target + u8("|")});
    unload();
    load();
    selectEntry(0);
    // "0|" caption "|0|" target "|": Chinese characters count two bytes each.
    const int captionBytes = 399 + excess - 6 - int(platform::toGb(target).size());
    QString caption(captionBytes / 2, QChar(u'汉'));
    if (captionBytes % 2)
        caption += u'a';
    const QString value = u8("0|") + caption + u8("|0|") + target + u8("|");
    // This checks the arithmetic before anything is saved.
    QCOMPARE(platform::toGb(value).size(), 399 + excess);

    control<QLineEdit>("Edit_Caption")->setText(caption);
    click("SpeedButton_SaveEfx");
    const QList<ModalAnswerer::Box> boxes = m_modal->take();
    if (excess == 0) {
        QVERIFY(boxes.isEmpty());
        QCOMPARE(catalogue(), catalogueBytes({value}));
        QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 1), value);
        QCOMPARE(PersonalEntryPath(1), target);
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY(boxes[0].text.contains(u8("399")));
        // The refused save leaves the entry as seeded.
        QCOMPARE(catalogue(), catalogueBytes({u8("0|x|0|") + target + u8("|")}));
    }
}

void TestPersonalBoxRefusals::failedWritesAreReportedAndLoseNothing() {
    const QString a = u8("0|甲|0|/elsewhere/a.htm|");
    const QString b = u8("0|乙|0|/elsewhere/b.htm|");
    seed({a, b});
    unload();
    load();
    const QByteArray before = catalogue();

    // The catalogue's folder cannot be written (its code folder can).
    QVERIFY(QDir().mkpath(personalFolder()));
    if (!makeImmutable(m_f->dataFolder()))
        QSKIP("this file system cannot make a folder immutable (chattr +i)");
    // Each failed catalogue write shows exactly one Critical box that names personal.tvo.
    auto expectReport = [this](const char *what) {
        const QList<ModalAnswerer::Box> boxes = m_modal->take();
        QVERIFY2(boxes.size() == 1, what);
        QCOMPARE(boxes[0].title, u8("个人特效箱"));
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(boxes[0].text.contains(u8("personal.tvo")), qPrintable(boxes[0].text));
    };
    control<QLineEdit>("Edit_Caption")->setText(u8("新的"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("code"));
    click("SpeedButton_SaveEfx");
    expectReport("add");
    QCOMPARE(catalogue(), before);
    QVERIFY(personalFiles().isEmpty()); // the new code file went again
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙")}));
    // What the user typed is still there to save later.
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("新的"));

    // Leaving the unsaved entry asks; No drops it.
    selectEntry(1);
    const QList<ModalAnswerer::Box> asked = m_modal->take();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, u8("保存修改吗？"));
    // Moving 乙 up needs a catalogue write, so the move fails and the list order stays.
    click("SpeedButton_MoveUp");
    expectReport("move");
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙")}));

    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    // The question about deleting comes first; the failure report comes after the Yes.
    QCOMPARE(m_modal->take().size(), 2); // the question, then the report
    QCOMPARE(catalogue(), before);
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙")}));

    // The catalogue can be written again, but the code folder cannot.
    QCOMPARE(QProcess::execute(u8("chattr"), {u8("-i"), m_f->dataFolder()}), 0);
    // Taken out of m_immutable as well, so that list names only the code folder from here on.
    m_immutable.removeAll(m_f->dataFolder());
    QVERIFY(makeImmutable(personalFolder()));
    click("SpeedButton_NewEfx");
    control<QLineEdit>("Edit_Caption")->setText(u8("新的"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("code"));
    click("SpeedButton_SaveEfx");
    const QList<ModalAnswerer::Box> boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    // The code file cannot be written, so the report names the code folder, and neither the
    // catalogue nor a third entry changes.
    QVERIFY2(boxes[0].text.contains(personalFolder()), qPrintable(boxes[0].text));
    QCOMPARE(catalogue(), before);
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 3), QString());
}

QTEST_MAIN(TestPersonalBoxRefusals)
#include "TestPersonalBoxRefusals.moc"
