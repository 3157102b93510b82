// Changing the personal collection through the box: adding, editing,
// deleting and reordering entries, read back with the main program's own
// catalogue reader.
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

// Each private slot is one Qt Test case; the fixture supplies the helpers used below (control,
// click, tick, seed, load, unload, catalogue) and m_modal, which records the message boxes shown
// and answers them.
class TestPersonalBoxEdits : public PersonalBoxFixture {
    Q_OBJECT

private slots:
    void addingWritesTheCatalogueAndTheCodeFile();
    void keysPastNinetyNineAreWrittenInFull();
    void editingChangesCaptionImagesAndCode();
    void foreignCodeFilesAreNeverWritten();
    void deletingAsksAndRemovesOnlyTheBoxsOwnFiles();
    void reorderingRenumbersTheKeysAndKeepsTheValues();
    void editsKeepTheCataloguesOtherSections();
    void newEntriesSurviveMovingTheDataFolder();
};

void TestPersonalBoxEdits::addingWritesTheCatalogueAndTheCodeFile() {
    // The images folder is offered, without the preview page and without a
    // name the catalogue could not hold.
    auto *images = control<QListWidget>("ListBox_Images");
    // Collects every name the images list offers, and requires each one to start unticked.
    QStringList offered;
    for (int i = 0; i < images->count(); ++i) {
        offered.append(images->item(i)->text());
        QCOMPARE(images->item(i)->checkState(), Qt::Unchecked);
    }
    // The comparison is exact and ordered, so any extra file the list picked up from the images
    // folder makes it fail.
    QCOMPARE(offered, (QStringList{u8("a.gif"), u8("b.jpg"), u8("花.png")}));

    // Typed in pieces: Latin letters key by key, the Chinese as an input
    // method commits it.
    QTest::keyClicks(control<QLineEdit>("Edit_Caption"), QStringLiteral("My "));
    // insert() puts the text at the cursor, which keyClicks left after "My ", so the caption ends
    // up as "My 我的时钟".
    control<QLineEdit>("Edit_Caption")->insert(u8("我的时钟"));
    // The editor holds a line feed, while the file must hold GB bytes with a carriage return
    // before it, so saving converts both the encoding and the line ending.
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("<b>钟</b>\n第二行"));
    // 花.png is ticked before a.gif, yet the expected value lists a.gif first, so the saved order
    // follows the list and not the order of ticking.
    tick(u8("花.png"));
    tick(u8("a.gif"));
    click("SpeedButton_SaveEfx");
    // take() returns the boxes shown since the last call and empties the record, so an empty
    // result means this save showed none.
    QVERIFY(m_modal->take().isEmpty());

    // The code file's name is chosen by the box, so the test reads it back from the folder instead
    // of predicting it.
    const QStringList files = personalFiles();
    QCOMPARE(files.size(), 1);
    const QString code = personalFolder() + u8("/") + files.first();
    QCOMPARE(m_f->readBytes(code), platform::toGb(u8("<b>钟</b>\r\n第二行")));

    // The entry names its code file relative to the data folder.
    const QString value = u8("0|My 我的时钟|2|a.gif|花.png|personal/") + files.first() + u8("|");
    // The whole catalogue file is compared, not just this one entry.
    QCOMPARE(catalogue(), catalogueBytes({value}));
    // The main program's reader sees the same entry.
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 1), value);
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 1)), u8("My 我的时钟"));
    // The stored path is relative, and the main program's reader resolves it to the absolute file
    // that was just read.
    QCOMPARE(PersonalEntryPath(1), code);
    // Nothing is written into the program folder.
    QVERIFY(!QFileInfo::exists(m_f->file(u8("personal"))));
    QCOMPARE(m_f->readBytes(u8("system/personal.tvo")), QByteArray());
    // The resource list is the count followed by the image names, as they stand in the value.
    QCOMPARE(EntryResourceList(EffectCategory::Personal, 1),
             (QStringList{u8("2"), u8("a.gif"), u8("花.png")}));
    QCOMPARE(listedCaptions(), QStringList{u8("My 我的时钟")});
    // After saving, the new entry is the selected row.
    QCOMPARE(control<QListWidget>("ListBox_Efx")->currentRow(), 0);

    // New empties the editor; the next save appends a second entry with a
    // file of its own.
    click("SpeedButton_NewEfx");
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), QString());
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), QString());
    QCOMPARE(control<QListWidget>("ListBox_Efx")->selectedItems().size(), 0);
    control<QLineEdit>("Edit_Caption")->setText(u8("second"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("<i>2</i>"));
    click("SpeedButton_SaveEfx");
    QCOMPARE(personalFiles().size(), 2);
    // The second entry gets a new file rather than reusing the first one's.
    QVERIFY(PersonalEntryPath(2) != code);
    // With no images ticked the count is 0 and no image names follow it.
    QCOMPARE(catalogue(), catalogueBytes({value, u8("0|second|0|") + target(2) + u8("|")}));
    QCOMPARE(listedCaptions(), (QStringList{u8("My 我的时钟"), u8("second")}));
}

void TestPersonalBoxEdits::keysPastNinetyNineAreWrittenInFull() {
    QStringList values;
    // Ninety-nine entries use every key from Personal001 up to Personal099.
    for (int i = 1; i <= 99; ++i)
        values.append(u8("0|效果%1|0|/elsewhere/%1.htm|").arg(i));
    seed(values);
    // unload and load make the box read the seeded catalogue again from disk.
    unload();
    load();
    QCOMPARE(listedCaptions().size(), 99);

    // Nothing is selected after loading, so this save appends entry 100 instead of replacing one.
    control<QLineEdit>("Edit_Caption")->setText(u8("第一百"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("100"));
    click("SpeedButton_SaveEfx");
    values.append(u8("0|第一百|0|") + target(100) + u8("|"));
    const QByteArray bytes = catalogue();
    QCOMPARE(bytes, catalogueBytes(values));
    // The leading line break proves each key starts its own line; 99 is padded with one zero and
    // 100 needs none.
    QVERIFY(bytes.contains("\r\nPersonal099=0|"));
    QVERIFY(bytes.contains("\r\nPersonal100=0|"));
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 100)), u8("第一百"));
    // values is zero-based, so index 98 holds entry 99, which must read back unchanged after the
    // append.
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 99), values.at(98));
}

void TestPersonalBoxEdits::editingChangesCaptionImagesAndCode() {
    control<QLineEdit>("Edit_Caption")->setText(u8("旧名"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("旧代码"));
    tick(u8("b.jpg"));
    click("SpeedButton_SaveEfx");
    // Both the absolute path and the stored form are taken now, so the later checks can show that
    // a caption-only edit leaves them alone.
    const QString first = PersonalEntryPath(1);
    const QString firstTarget = target(1);

    // A fresh load lists what was saved and shows it in the editor.
    unload();
    load();
    QCOMPARE(listedCaptions(), QStringList{u8("旧名")});
    // Selecting the row fills the editor with the caption, the code and the ticked images.
    selectEntry(0);
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("旧名"));
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("旧代码"));
    QCOMPARE(control<QListWidget>("ListBox_Images")
                 ->findItems(u8("b.jpg"), Qt::MatchExactly)
                 .first()
                 ->checkState(),
             Qt::Checked);

    // Caption and images only: the code file stays where it is.
    control<QLineEdit>("Edit_Caption")->setText(u8("新名"));
    // Unticking b.jpg and ticking a.gif should leave a count of 1 with only a.gif.
    control<QListWidget>("ListBox_Images")
        ->findItems(u8("b.jpg"), Qt::MatchExactly)
        .first()
        ->setCheckState(Qt::Unchecked);
    tick(u8("a.gif"));
    click("SpeedButton_SaveEfx");
    QCOMPARE(catalogue(), catalogueBytes({u8("0|新名|1|a.gif|") + firstTarget + u8("|")}));
    // The code file's bytes are unchanged, which shows it was not rewritten.
    QCOMPARE(readFile(first), platform::toGb(u8("旧代码")));

    // New code goes to a new file; the old one is removed once the
    // catalogue no longer names it.
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("新代码\n两行"));
    click("SpeedButton_SaveEfx");
    const QString second = PersonalEntryPath(1);
    // Changed code gets a new file name, so the stored path changes too.
    QVERIFY(second != first);
    QVERIFY(!QFileInfo::exists(first));
    // Exactly one file is left in the folder, so the old one was removed.
    QCOMPARE(personalFiles(), QStringList{QFileInfo(second).fileName()});
    QCOMPARE(catalogue(), catalogueBytes({u8("0|新名|1|a.gif|") + target(1) + u8("|")}));
    QCOMPARE(readFile(second), platform::toGb(u8("新代码\r\n两行")));
    QCOMPARE(listedCaptions(), QStringList{u8("新名")});
    // Replacing the code of the box's own file asks nothing.
    QVERIFY(m_modal->take().isEmpty());
}

void TestPersonalBoxEdits::foreignCodeFilesAreNeverWritten() {
    // The file lies outside the personal folder and is named by its absolute path.
    const QString mine = m_f->file(u8("elsewhere/我的.htm"));
    const QByteArray mineBytes = platform::toGb(u8("<p>我自己的</p>\r\n"));
    m_f->writeBytes(u8("elsewhere/我的.htm"), mineBytes);
    seed({u8("0|我的|0|") + mine + u8("|")});
    unload();
    load();
    selectEntry(0);
    // The GB bytes are decoded, and the carriage return-line feed pair shows as a single line
    // feed.
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("<p>我自己的</p>\n"));
    QCOMPARE(control<QLabel>("Label_File")->toolTip(), QDir::toNativeSeparators(mine));

    // Renaming keeps pointing at the user's file, without a question.
    control<QLineEdit>("Edit_Caption")->setText(u8("改名"));
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    QCOMPARE(catalogue(), catalogueBytes({u8("0|改名|0|") + mine + u8("|")}));

    // Changed code is never written there: the box asks to keep a copy.
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("<p>改过的</p>"));
    // A snapshot is taken so the No answer can be shown to change nothing.
    const QByteArray before = catalogue();
    // queue() sets the answer for the next question the box asks.
    m_modal->queue(ModalAnswerer::Answer::No);
    click("SpeedButton_SaveEfx");
    QList<ModalAnswerer::Box> boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, u8("个人特效箱"));
    QCOMPARE(boxes[0].icon, QMessageBox::Question);
    // Two buttons, Yes and No, and the question names the user's file.
    QCOMPARE(boxes[0].buttons.size(), 2);
    QVERIFY(boxes[0].text.contains(mine));
    QCOMPARE(catalogue(), before);
    QCOMPARE(m_f->readBytes(u8("elsewhere/我的.htm")), mineBytes);
    // After No, no copy was made in the personal folder either.
    QVERIFY(personalFiles().isEmpty());

    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_SaveEfx");
    QCOMPARE(m_modal->take().size(), 1);
    // After Yes the user's file still has its first bytes; only the copy holds the new code.
    QCOMPARE(m_f->readBytes(u8("elsewhere/我的.htm")), mineBytes);
    const QString copy = PersonalEntryPath(1);
    // canonical() resolves both folders, so two spellings of the same folder compare equal.
    QCOMPARE(canonical(QFileInfo(copy).path()), canonical(personalFolder()));
    // The entry keeps the new caption and now names the copy by a path in the box's own form.
    QCOMPARE(catalogue(), catalogueBytes({u8("0|改名|0|") + target(1) + u8("|")}));
    QCOMPARE(readFile(copy), platform::toGb(u8("<p>改过的</p>")));
}

void TestPersonalBoxEdits::deletingAsksAndRemovesOnlyTheBoxsOwnFiles() {
    const QString mine = m_f->file(u8("elsewhere/mine.htm"));
    m_f->writeBytes(u8("elsewhere/mine.htm"), "mine");
    const QString aFile = personalFolder() + u8("/a.htm");
    const QString cFile = personalFolder() + u8("/c.htm");
    m_f->writeBytes(aFile, "a");
    m_f->writeBytes(cFile, "c");
    // The box's own files, named by an absolute path as older copies of the
    // box wrote them, and relative to the data folder as it writes them now.
    const QString a = u8("0|甲|0|") + aFile + u8("|");
    // b's file lies outside the box; a and c point into the personal folder.
    const QString b = u8("0|乙|0|") + mine + u8("|");
    const QString c = u8("0|丙|0|personal/c.htm|");
    seed({a, b, c});
    unload();
    load();

    QVERIFY(!control<QToolButton>("SpeedButton_DelEfx")->isEnabled()); // nothing selected
    selectEntry(0);
    m_modal->queue(ModalAnswerer::Answer::No);
    click("SpeedButton_DelEfx");
    QList<ModalAnswerer::Box> boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, u8("个人特效箱"));
    QCOMPARE(boxes[0].icon, QMessageBox::Question);
    QVERIFY(boxes[0].text.contains(u8("甲")));
    // Answering No leaves both the catalogue and a's file as they were.
    QCOMPARE(catalogue(), catalogueBytes({a, b, c}));
    QVERIFY(QFileInfo::exists(aFile));

    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    QCOMPARE(catalogue(), catalogueBytes({b, c}));
    QVERIFY(!QFileInfo::exists(aFile));
    QCOMPARE(listedCaptions(), (QStringList{u8("乙"), u8("丙")}));
    // The remaining entries move up, so 乙 is now read as entry 1.
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 1)), u8("乙"));

    // The user's own file stays where it is.
    selectEntry(0);
    // Row 0 is now 乙, whose file lies outside the box.
    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    QCOMPARE(catalogue(), catalogueBytes({c}));
    QCOMPARE(m_f->readBytes(u8("elsewhere/mine.htm")), QByteArray("mine"));

    selectEntry(0);
    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    QCOMPARE(catalogue(), catalogueBytes({}));
    // The relative path personal/c.htm was resolved to cFile, and that file was removed.
    QVERIFY(!QFileInfo::exists(cFile));
    // The reader returns an empty string for an entry that no longer exists.
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 1), QString());
    // The three Yes deletes each asked once, and no other box was shown.
    QCOMPARE(m_modal->take().size(), 3);
}

void TestPersonalBoxEdits::reorderingRenumbersTheKeysAndKeepsTheValues() {
    // Values the box did not write itself go back exactly as they were read,
    // a count that is no number included.
    const QString a = u8("0|甲|1|a.gif|/elsewhere/a.htm|");
    const QString b = u8("0|乙|x|/elsewhere/b.htm|");
    // The first field is 1 rather than 0, another detail the box must not rewrite on a move.
    const QString c = u8("1|丙|0|/elsewhere/c.htm|");
    seed({a, b, c});
    unload();
    load();

    // Row 2 is 丙; moving it up swaps it with 乙, and the selection follows it to row 1.
    selectEntry(2);
    click("SpeedButton_MoveUp");
    QCOMPARE(catalogue(), catalogueBytes({a, c, b}));
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("丙"), u8("乙")}));
    QCOMPARE(control<QListWidget>("ListBox_Efx")->currentRow(), 1);
    click("SpeedButton_MoveUp");
    // Each move writes the catalogue straight away.
    QCOMPARE(catalogue(), catalogueBytes({c, a, b}));
    // At the top there is nowhere to go.
    QVERIFY(!control<QToolButton>("SpeedButton_MoveUp")->isEnabled());
    // Clicking the disabled button changes nothing.
    click("SpeedButton_MoveUp");
    QCOMPARE(catalogue(), catalogueBytes({c, a, b}));

    // An unsaved edit moves along with its entry and is saved to it.
    control<QLineEdit>("Edit_Caption")->setText(u8("丙二"));
    click("SpeedButton_MoveDown");
    click("SpeedButton_MoveDown");
    // The moves write c as it was read; the caption typed but not saved is not written yet.
    QCOMPARE(catalogue(), catalogueBytes({a, b, c}));
    QVERIFY(!control<QToolButton>("SpeedButton_MoveDown")->isEnabled());
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("丙二"));
    click("SpeedButton_SaveEfx");
    // Saving rewrites only c, and in the box's own form: its first field 1 becomes 0.
    QCOMPARE(catalogue(), catalogueBytes({a, b, u8("0|丙二|0|/elsewhere/c.htm|")}));
    // b's absolute path is kept as written.
    QCOMPARE(PersonalEntryPath(2), u8("/elsewhere/b.htm"));
    QCOMPARE(EntryResourceList(EffectCategory::Personal, 1), (QStringList{u8("1"), u8("a.gif")}));
    QVERIFY(m_modal->take().isEmpty());
}

void TestPersonalBoxEdits::editsKeepTheCataloguesOtherSections() {
    // A comment, another section, and a comment line inside the Personal section all lie before
    // the entries.
    const QByteArray head = platform::toGb(u8("; 我的笔记\r\n[Settings]\r\nTheme=dark\r\n\r\n"
                                              "[Personal]\r\n; 这一行是注释\r\n"));
    // After the entries come a key that is not an entry, a blank line, and a later section.
    const QByteArray tail = platform::toGb(u8("Colour=red\r\n\r\n[Later]\r\nA=乙\r\n"));
    m_f->writeBytes(personalFolder() + u8("/a.htm"), "a");
    // dataFolder() is joined straight to the file name, so it is taken to end in a separator.
    m_f->writeBytes(
        m_f->dataFolder() + u8("personal.tvo"),
        head + platform::toGb(u8("Number=1\r\nPersonal001=0|甲|0|personal/a.htm|\r\n")) + tail);
    unload();
    load();
    selectEntry(0);
    control<QLineEdit>("Edit_Caption")->setText(u8("甲改"));
    click("SpeedButton_SaveEfx");
    click("SpeedButton_NewEfx");
    control<QLineEdit>("Edit_Caption")->setText(u8("丙"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("c"));
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    // Only the Number line and the entry lines change; the new key is inserted right after
    // Personal001, ahead of the tail.
    QCOMPARE(catalogue(),
             head +
                 platform::toGb(u8("Number=2\r\nPersonal001=0|甲改|0|personal/a.htm|\r\n"
                                   "Personal002=0|丙|0|") +
                                target(2) + u8("|\r\n")) +
                 tail);
    selectEntry(0);
    // The selection follows the moved entry, so the delete removes 甲改, and 丙 is renumbered to
    // Personal001.
    click("SpeedButton_MoveDown");
    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    QCOMPARE(catalogue(),
             head +
                 platform::toGb(u8("Number=1\r\nPersonal001=0|丙|0|") + target(1) + u8("|\r\n")) +
                 tail);
}

// The code path is saved relative to the data folder, and that is what lets the entry be found
// after the move.
void TestPersonalBoxEdits::newEntriesSurviveMovingTheDataFolder() {
    control<QLineEdit>("Edit_Caption")->setText(u8("搬家"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("<p>搬家</p>"));
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    unload();

    // The whole data folder moves, as when the user moves their home.
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.path() + u8("/data");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // The data folder lies under XDG_DATA_HOME, so renaming that folder moves everything the box
    // wrote.
    QVERIFY(QDir().rename(QFile::decodeName(oldData), moved));
    qputenv("XDG_DATA_HOME", QFile::encodeName(moved));
    load();
    QCOMPARE(listedCaptions(), QStringList{u8("搬家")});
    // The relative path now resolves under the moved folder's quillary/personal.
    QCOMPARE(PersonalEntryPath(1),
             moved + u8("/quillary/personal/") + QFileInfo(PersonalEntryPath(1)).fileName());
    selectEntry(0);
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("<p>搬家</p>"));
    unload();
    // The variable is set back and the box is loaded again before the function returns.
    qputenv("XDG_DATA_HOME", oldData);
    load();
}

QTEST_MAIN(TestPersonalBoxEdits)
#include "TestPersonalBoxEdits.moc"
