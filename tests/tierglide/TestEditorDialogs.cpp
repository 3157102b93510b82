// The form's dialogs: the file dialog that picks a page for a row's
// address, and the colour dialog behind the seven swatches.
#include "EditorFixture.h"

#include "support/ModalAnswerer.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class TestEditorDialogs : public EditorFixture {
    Q_OBJECT

private slots:
    void fileButtonPicksAPage();
    void fileButtonIsIdleForMainMenuWithoutLink();
    void cancelledFileDialogChangesNothing();
    void swatchTakesTheChosenColour_data();
    void swatchTakesTheChosenColour();
    void colourDialogOpensOnTheLastChoice();
};

// Drives Qt's own file dialog as a user would, typing into its name field;
// every other test answers file dialogs through the platform layer's hook.
void TestEditorDialogs::fileButtonPicksAPage() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"a.htm", "b.html", "c.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString picked = dir.filePath(u8("a.htm"));
    // Index 2 makes the row a sub-menu, a type for which the file button opens its dialog. Only
    // a.htm and b.html match the dialog's filter; c.txt lies beside them as a file the filter
    // leaves out.
    choose(typeCombo(), 2);
    QString title, objectName;
    QStringList filters, patterns;
    ModalAnswerer watcher;
    // The handler runs while the dialog is modal inside click(), so it only copies the dialog's
    // settings into locals. They are compared once click() has returned.
    watcher.onNext([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        objectName = dialog->objectName();
        filters = dialog->nameFilters();
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // The patterns the view applies are read from the dialog's file-system model; if no such
        // model is found, patterns stays empty.
        if (auto *model = dialog->findChild<QFileSystemModel *>())
            patterns = model->nameFilters();
        auto *nameBox = dialog->findChild<QLineEdit *>(u8("fileNameEdit"));
        QVERIFY(nameBox);
        // The user goes to the folder, types the file's name and presses Enter.
        dialog->setDirectory(dir.path());
        QTest::keyClicks(nameBox, u8("a.htm"));
        QTest::keyClick(nameBox, Qt::Key_Return);
    });
    click("SpeedButton_Html");
    // One modal window was answered and no other was seen. The address box then holds the full
    // path as dir.filePath builds it, not just the typed name.
    QCOMPARE(watcher.answered(), 1);
    QCOMPARE(watcher.unexpected(), 0);
    QCOMPARE(title, u8("选择网页文件"));
    QCOMPARE(objectName, u8("OpenDialog1"));
    QCOMPARE(filters, QStringList{u8("网页文件(*.htm;*.html)")});
    QCOMPARE(patterns, (QStringList{u8("*.htm"), u8("*.html")}));
    QCOMPARE(urlEdit()->text(), picked);
}

void TestEditorDialogs::fileButtonIsIdleForMainMenuWithoutLink() {
    // Index 0, a main menu without link, leaves the file button idle.
    choose(typeCombo(), 0);
    ModalAnswerer watcher;
    // Any window that does appear is closed so the test cannot hang. The short wait lets a queued
    // dialog show before answered() is read.
    watcher.onNext([](QWidget *w) { w->close(); });
    click("SpeedButton_Html");
    QTest::qWait(50);
    QCOMPARE(watcher.answered(), 0);
    QCOMPARE(urlEdit()->text(), u8("http://"));
}

void TestEditorDialogs::cancelledFileDialogChangesNothing() {
    // Index 1, a main menu with link, does open the dialog.
    choose(typeCombo(), 1);
    typeInto(urlEdit(), u8("http://before.example/"));
    ModalAnswerer watcher;
    watcher.onNext([](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        // Escape rejects the dialog, so the address typed before must stay as it was.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    click("SpeedButton_Html");
    QCOMPARE(watcher.answered(), 1);
    QCOMPARE(watcher.unexpected(), 0);
    QCOMPARE(urlEdit()->text(), u8("http://before.example/"));
}

void TestEditorDialogs::swatchTakesTheChosenColour_data() {
    QTest::addColumn<QString>("swatch");
    for (const char *name : {"Shape_MenuBkColor", "Shape_MenuFontColor", "Shape_MenuOverBkColor",
                             "Shape_MenuOverBorderColor", "Shape_MenuBarBkColor",
                             "Shape_MenuBarBorderColor", "Shape_MenuBarFontColor"})
        QTest::newRow(name) << u8(name);
}

void TestEditorDialogs::swatchTakesTheChosenColour() {
    QFETCH(QString, swatch);
    QList<QWidget *> swatches;
    QList<QColor> before;
    // Gathers every control whose name begins with "Shape_", together with its colour beforehand.
    // The underscore leaves out the frame named Shape1, so seven swatches remain.
    for (QWidget *w : m_form->findChildren<QWidget *>()) {
        if (w->objectName().startsWith(u8("Shape_"))) {
            swatches.append(w);
            before.append(w->property("color").value<QColor>());
        }
    }
    QCOMPARE(swatches.size(), 7);
    QWidget *target = child<QWidget>(qPrintable(swatch));
    const QColor chosen(0x12, 0x80, 0xEF);
    QString objectName;
    ModalAnswerer watcher;
    watcher.onNext([&](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        QVERIFY(dialog);
        objectName = dialog->objectName();
        QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
        dialog->setCurrentColor(chosen);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // Any button and any point of the swatch opens the dialog.
    QTest::mousePress(target, Qt::RightButton, {}, QPoint(2, 15));
    // The dialog opens on the press itself: it has been answered before the release is sent.
    QCOMPARE(watcher.answered(), 1);
    QCOMPARE(watcher.unexpected(), 0);
    QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(2, 15));
    QCOMPARE(objectName, u8("ColorDialog1"));
    for (qsizetype i = 0; i < swatches.size(); ++i) {
        // Only the clicked swatch takes the new colour; every other one keeps the colour recorded
        // before.
        const QColor expected = swatches[i] == target ? chosen : before[i];
        QCOMPARE(swatches[i]->property("color").value<QColor>(), expected);
        // And what the swatch shows: filled with the colour, inside its frame.
        const QImage shot = swatches[i]->grab().toImage();
        // The centre pixel shows the swatch's colour and pixel (0,0) its black frame.
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), expected);
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
    }
}

void TestEditorDialogs::colourDialogOpensOnTheLastChoice() {
    QList<QColor> opened;
    // answer(pick) builds a handler that records the colour the dialog opened on. A valid pick is
    // set and accepted, while an invalid QColor() stands for a cancel after the colour was changed
    // to green. pick is held by value and opened by reference.
    auto answer = [&](const QColor &pick) {
        return [&opened, pick](QWidget *w) {
            auto *dialog = qobject_cast<QColorDialog *>(w);
            QVERIFY(dialog);
            opened.append(dialog->currentColor());
            if (pick.isValid()) {
                dialog->setCurrentColor(pick);
                dialog->accept();
            } else {
                dialog->setCurrentColor(Qt::green); // changed, then cancelled
                dialog->reject();
            }
        };
    };
    QWidget *menuBk = child<QWidget>("Shape_MenuBkColor");
    QWidget *barFont = child<QWidget>("Shape_MenuBarFontColor");
    {
        ModalAnswerer w;
        w.onNext(answer(QColor(0x40, 0x80, 0xFF)));
        QTest::mouseClick(menuBk, Qt::LeftButton);
        QCOMPARE(w.answered(), 1);
        QCOMPARE(w.unexpected(), 0);
    }
    {
        ModalAnswerer w;
        w.onNext(answer(QColor())); // cancel
        QTest::mouseClick(barFont, Qt::LeftButton);
        QCOMPARE(w.answered(), 1);
        QCOMPARE(w.unexpected(), 0);
    }
    {
        ModalAnswerer w;
        w.onNext(answer(QColor())); // cancel again
        QTest::mouseClick(barFont, Qt::LeftButton);
        QCOMPARE(w.answered(), 1);
        QCOMPARE(w.unexpected(), 0);
    }
    QCOMPARE(opened.size(), 3);
    // The first dialog opens on black, not on the swatch's own F4F4F4, so it starts from the last
    // colour chosen rather than from the swatch. The second and third dialogs open on the colour
    // accepted in the first, though they are for another swatch. The green shown before each
    // cancel is not remembered.
    QCOMPARE(opened[0], QColor(Qt::black));
    QCOMPARE(opened[1], QColor(0x40, 0x80, 0xFF));
    QCOMPARE(opened[2], QColor(0x40, 0x80, 0xFF));
    QCOMPARE(menuBk->property("color").value<QColor>(), QColor(0x40, 0x80, 0xFF));
    // The two cancels leave this swatch on its default black.
    QCOMPARE(barFont->property("color").value<QColor>(), QColor(0, 0, 0));
}

QTEST_MAIN(TestEditorDialogs)
#include "TestEditorDialogs.moc"
