// An unsaved edit is never dropped unasked: leaving it inside the box
// asks, and the host closing the box keeps it as a draft.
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

class TestPersonalBoxDrafts : public PersonalBoxFixture {
    Q_OBJECT

private slots:
    void leavingAnEditAsks_data();
    void leavingAnEditAsks();
    void closingByTheHostKeepsTheEditAsADraft();
};

void TestPersonalBoxDrafts::leavingAnEditAsks_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("caption"); // typed over 甲's
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("left");
    const int yes = int(ModalAnswerer::Answer::Yes);
    const int no = int(ModalAnswerer::Answer::No);
    const int cancel = int(ModalAnswerer::Answer::Cancel);
    for (const char *path : {"another entry", "new", "closing the window"}) {
        const QString p = u8(path);
        QTest::newRow(qPrintable(p + u8(", yes"))) << p << yes << u8("甲改") << true << true;
        QTest::newRow(qPrintable(p + u8(", no"))) << p << no << u8("甲改") << false << true;
        QTest::newRow(qPrintable(p + u8(", cancel")))
            << p << cancel << u8("甲改") << false << false;
        // Yes, but the caption cannot be stored: the edit stays.
        QTest::newRow(qPrintable(p + u8(", yes, refused")))
            << p << yes << u8("甲|改") << false << false;
    }
}

void TestPersonalBoxDrafts::leavingAnEditAsks() {
    QFETCH(QString, path);
    QFETCH(int, answer);
    QFETCH(QString, caption);
    QFETCH(bool, saved);
    QFETCH(bool, left);
    seedOwnEntries();
    unload();
    load();
    const QByteArray before = catalogue();
    selectEntry(0);
    control<QLineEdit>("Edit_Caption")->setText(caption);
    QVERIFY(m_modal->take().isEmpty());

    m_modal->queue(ModalAnswerer::Answer(answer));
    auto *list = control<QListWidget>("ListBox_Efx");
    if (path == u8("another entry"))
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
    else if (path == u8("new"))
        click("SpeedButton_NewEfx");
    else
        m_panel->close();

    const QList<ModalAnswerer::Box> boxes = m_modal->take();
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.first().text, u8("保存修改吗？"));
    QCOMPARE(boxes.first().title, u8("个人特效箱"));
    QCOMPARE(boxes.first().icon, QMessageBox::Question);
    QStringList buttons = boxes.first().buttons; // in the order the style lays them out
    buttons.sort();
    QStringList expected{u8("是(&Y)"), u8("否(&N)"), u8("取消")};
    expected.sort();
    QCOMPARE(buttons, expected);
    // A refused save says why, and nothing else is asked.
    QCOMPARE(boxes.size(), caption.contains(u'|') ? 2 : 1);

    if (saved)
        QCOMPARE(catalogue(),
                 catalogueBytes({u8("0|甲改|0|personal/a.htm|"), u8("0|乙|0|personal/b.htm|")}));
    else
        QCOMPARE(catalogue(), before);
    QVERIFY(!QFileInfo::exists(draftFile()));

    if (!left) {
        // Still on the edit, with what was typed.
        QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), caption);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(m_panel->isVisible());
        return;
    }
    if (path == u8("another entry")) {
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("乙"));
        QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("乙的代码"));
    } else if (path == u8("new")) {
        QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), QString());
        QCOMPARE(list->selectedItems().size(), 0);
    } else {
        QVERIFY(!m_panel->isVisible());
    }
    QCOMPARE(listedCaptions(), (QStringList{saved ? u8("甲改") : u8("甲"), u8("乙")}));
}

void TestPersonalBoxDrafts::closingByTheHostKeepsTheEditAsADraft() {
    seedOwnEntries();
    unload();
    load();
    const QByteArray before = catalogue();
    selectEntry(1);
    control<QLineEdit>("Edit_Caption")->setText(u8("乙改"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("新代码"));
    tick(u8("a.gif"));

    // The host closes the box: nothing can be called off, nothing is asked.
    unload();
    QVERIFY(m_modal->take().isEmpty());
    QCOMPARE(catalogue(), before);
    QVERIFY(QFileInfo::exists(draftFile()));

    // Opened again, the edit is back on its entry, with a note.
    load();
    QVERIFY(m_modal->take().isEmpty());
    QCOMPARE(control<QListWidget>("ListBox_Efx")->currentRow(), 1);
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("乙改"));
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("新代码"));
    QCOMPARE(control<QListWidget>("ListBox_Images")
                 ->findItems(u8("a.gif"), Qt::MatchExactly)
                 .first()
                 ->checkState(),
             Qt::Checked);
    auto *note = control<QLabel>("Label_Draft");
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains(u8("没有保存")), qPrintable(note->text()));

    // Saving it keeps it and drops the draft.
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 2)), u8("乙改"));
    QCOMPARE(EntryResourceList(EffectCategory::Personal, 2), (QStringList{u8("1"), u8("a.gif")}));
    QCOMPARE(m_f->readBytes(PersonalEntryPath(2)), platform::toGb(u8("新代码")));
    QVERIFY(!QFileInfo::exists(draftFile()));
    QVERIFY(!note->isVisible());

    // A draft whose entry changed meanwhile comes back as a new entry and
    // changes nothing.
    selectEntry(0);
    control<QLineEdit>("Edit_Caption")->setText(u8("甲改"));
    unload();
    seed({u8("0|别处改过|0|personal/a.htm|"), u8("0|乙|0|personal/b.htm|")});
    load();
    QCOMPARE(control<QListWidget>("ListBox_Efx")->selectedItems().size(), 0);
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("甲改"));
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("甲的代码"));
    QVERIFY(control<QLabel>("Label_Draft")->isVisible());
    // Left with No, it is gone for good.
    m_modal->queue(ModalAnswerer::Answer::No);
    click("SpeedButton_NewEfx");
    QCOMPARE(m_modal->take().size(), 1);
    QVERIFY(!QFileInfo::exists(draftFile()));
    unload();
    load();
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), QString());
    QVERIFY(!control<QLabel>("Label_Draft")->isVisible());
}

QTEST_MAIN(TestPersonalBoxDrafts)
#include "TestPersonalBoxDrafts.moc"
