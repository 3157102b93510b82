// The box's file commands: code taken from a file, and the collection
// exported to an archive and imported again.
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

// Each private slot is one Qt Test case; m_modal answers both the file dialogs and the message
// boxes the box opens.
class TestPersonalBoxFiles : public PersonalBoxFixture {
    Q_OBJECT

private slots:
    void importTakesTheCodeFromAFile();
    void exportAndImportThroughTheBox();
};

void TestPersonalBoxFiles::importTakesTheCodeFromAFile() {
    m_f->writeBytes(u8("elsewhere/导入的特效.htm"),
                    platform::toGb(u8("<b>导入</b>\r\n第二行\r\n")));
    const QString file = m_f->file(u8("elsewhere/导入的特效.htm"));
    // answerFileDialog sets the path the next file dialog returns, so no dialog waits for a user.
    m_modal->answerFileDialog(file);
    click("SpeedButton_Import");
    QCOMPARE(m_modal->fileDialogs(), 1);
    QCOMPARE(m_modal->lastFileDialog().objectName, u8("OpenDialog_Code"));
    // The box must use Qt's own dialog; a native one could not be answered this way.
    QVERIFY(!m_modal->lastFileDialog().nativeDialog);
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("<b>导入</b>\n第二行\n"));
    // With no caption typed yet, the caption is the file's name without its .htm suffix.
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("导入的特效"));

    // A caption already typed stays; cancelling leaves the editor alone.
    control<QLineEdit>("Edit_Caption")->setText(u8("自己起的名"));
    m_modal->answerFileDialog(file);
    click("SpeedButton_Import");
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("自己起的名"));
    // An empty answer stands for Cancel.
    m_modal->answerFileDialog(QString());
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("typed"));
    click("SpeedButton_Import");
    // Three dialogs in all, counted across every import click so far.
    QCOMPARE(m_modal->fileDialogs(), 3);
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("typed"));

    // The imported code is saved as a copy in the box; the file is left.
    m_modal->answerFileDialog(file);
    click("SpeedButton_Import");
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    const QString code = PersonalEntryPath(1);
    QCOMPARE(canonical(QFileInfo(code).path()), canonical(personalFolder()));
    // The editor's line feeds become carriage return-line feed pairs again, so the copy matches
    // the source bytes exactly.
    QCOMPARE(readFile(code), platform::toGb(u8("<b>导入</b>\r\n第二行\r\n")));
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 1)), u8("自己起的名"));
}

void TestPersonalBoxFiles::exportAndImportThroughTheBox() {
    // seedOwnEntries supplies 甲 and 乙, whose code lies in the box's own folder.
    seedOwnEntries();
    unload();
    load();
    QTemporaryDir out;
    const QString zip = out.filePath(u8("甲.zip"));
    selectEntry(0);
    // With an entry selected, Yes exports only that one.
    m_modal->queue(ModalAnswerer::Answer::Yes);
    m_modal->answerFileDialog(zip);
    QCOMPARE(control<QToolButton>("SpeedButton_ExportEfx")->text(), u8("导出…"));
    click("SpeedButton_ExportEfx");
    QCOMPARE(m_modal->lastFileDialog().objectName, u8("SaveDialog_Export"));
    QList<ModalAnswerer::Box> boxes = m_modal->take();
    // The first box is the question answered Yes; the second reports the export.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].icon, QMessageBox::Information);
    QVERIFY(QFileInfo(zip).isFile());

    m_modal->answerFileDialog(zip);
    QCOMPARE(control<QToolButton>("SpeedButton_ImportEfx")->text(), u8("导入…"));
    click("SpeedButton_ImportEfx");
    QCOMPARE(m_modal->lastFileDialog().objectName, u8("OpenDialog_Import"));
    boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    // Importing an entry whose caption is already taken gives it the suffix （2）; the report counts
    // one imported entry and names it.
    QVERIFY2(boxes[0].text.contains(u8("已导入 1 条")) && boxes[0].text.contains(u8("甲（2）")),
             qPrintable(boxes[0].text));
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙"), u8("甲（2）")}));
    QCOMPARE(m_f->readBytes(PersonalEntryPath(3)), platform::toGb(u8("甲的代码")));
    // The imported entry gets its own code file rather than sharing entry 1's.
    QVERIFY(PersonalEntryPath(3) != PersonalEntryPath(1));
    // The editor stayed on what it showed.
    QCOMPARE(control<QListWidget>("ListBox_Efx")->currentRow(), 0);

    // A folder laid out the same way is chosen by its catalogue.
    const QString folder = out.filePath(u8("unpacked"));
    // The folder copies the data folder's layout, with a relative path resolved against the
    // folder.
    m_f->writeBytes(folder + u8("/personal.tvo"), catalogueBytes({u8("0|丙|0|personal/c.htm|")}));
    m_f->writeBytes(folder + u8("/personal/c.htm"), platform::toGb(u8("丙的代码")));
    m_modal->answerFileDialog(folder + u8("/personal.tvo"));
    click("SpeedButton_ImportEfx");
    boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Information);
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙"), u8("甲（2）"), u8("丙")}));
    QCOMPARE(m_f->readBytes(PersonalEntryPath(4)), platform::toGb(u8("丙的代码")));

    // A damaged file is refused with the reason and changes nothing.
    m_modal->answerFileDialog(zip);
    const QByteArray before = catalogue();
    // The bytes begin with the ZIP local file header signature, but no valid archive follows.
    m_f->writeBytes(zip, "PK\x03\x04 broken");
    click("SpeedButton_ImportEfx");
    boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY2(boxes[0].text.contains(u8("损坏")), qPrintable(boxes[0].text));
    // The refused import leaves the catalogue byte for byte as it was.
    QCOMPARE(catalogue(), before);
}

QTEST_MAIN(TestPersonalBoxFiles)
#include "TestPersonalBoxFiles.moc"
