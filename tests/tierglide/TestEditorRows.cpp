// Editing the menu rows through the form: adding, changing, moving,
// deleting and clearing rows, clicking a row into the entry fields, and
// the message a row without a name gets.
#include "EditorFixture.h"

#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeWidget>
#include <QtTest>

class TestEditorRows : public EditorFixture {
    Q_OBJECT

private slots:
    void addWritesTheRowTheTypeChoiceSays_data();
    void addWritesTheRowTheTypeChoiceSays();
    void addResetsTheEntryFields();
    void addWithEmptyNameIsRefused();
    void modifyOverwritesTheSelectedRow();
    void modifyWithoutSelectionDoesNothing();
    void modifyWithEmptyNameIsRefused();
    void clickCopiesTheRowIntoTheFields_data();
    void clickCopiesTheRowIntoTheFields();
    void clickThenModifyKeepsTheDashAddress();
    void upAndDownExchangeRows();
    void upOnFirstAndDownOnLastDoNothing();
    void deleteRemovesTheSelectedRowOnly();
    void clearRemovesEverything();
};

void TestEditorRows::addWritesTheRowTheTypeChoiceSays_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("expected");
    // Target indices map 0 to _blank, 1 to _top, 2 to _self and 3 to _parent, as the expected rows
    // show. Type 0 writes "-" for both address and target whatever was entered.
    QTest::newRow("main menu without link ignores the address")
        << 0 << u8("主页") << u8("http://x.example/") << 2
        << QStringList{u8(MainKind), u8("主页"), u8("-"), u8("-")};
    QTest::newRow("main menu with link")
        << 1 << u8("论坛") << u8("http://bbs.example/") << 3
        << QStringList{u8(MainKind), u8("论坛"), u8("http://bbs.example/"), u8("_parent")};
    QTest::newRow("sub-menu keeps the untouched address")
        << 2 << u8("子项") << u8("http://") << 1
        << QStringList{u8(SubKind), u8("子项"), u8("http://"), u8("_top")};
    // A single space counts as a name, and an empty address is stored empty.
    QTest::newRow("a blank is a name")
        << 2 << u8(" ") << u8("") << 2 << QStringList{u8(SubKind), u8(" "), u8(""), u8("_self")};
    QTest::newRow("local path kept as typed")
        << 2 << u8("本地") << u8(R"(C:\web\a.htm)") << 0
        << QStringList{u8(SubKind), u8("本地"), u8(R"(C:\web\a.htm)"), u8("_blank")};
}

void TestEditorRows::addWritesTheRowTheTypeChoiceSays() {
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, url);
    QFETCH(int, target);
    QFETCH(QStringList, expected);
    // The new row goes at the end, and the rows before it are left as they were.
    const QList<QStringList> before = rows();
    addRow(type, name, url, target);
    QCOMPARE(list()->topLevelItemCount(), before.size() + 1);
    QCOMPARE(row(before.size()), expected);
    QCOMPARE(rows().mid(0, before.size()), before);
}

void TestEditorRows::addResetsTheEntryFields() {
    // With row 2 selected, the add appends row 20 without selecting it or moving the selection.
    clickRow(2);
    QCOMPARE(selectedRow(), 2);
    addRow(2, u8("新菜单"), u8("http://n.example/"), 3);
    // After adding, name and address are reset and focus goes to the name box. The type and target
    // combos keep their choices.
    QCOMPARE(nameEdit()->text(), QString());
    QCOMPARE(urlEdit()->text(), u8("http://"));
    QCOMPARE(QApplication::focusWidget(), nameEdit());
    QCOMPARE(typeCombo()->currentIndex(), 2);
    QCOMPARE(targetCombo()->currentIndex(), 3);
    QVERIFY(!list()->topLevelItem(20)->isSelected());
    QCOMPARE(selectedRow(), 2);
}

void TestEditorRows::addWithEmptyNameIsRefused() {
    choose(typeCombo(), 1);
    typeInto(urlEdit(), u8("http://kept.example/"));
    QString text, title;
    // The handler records the message box's text, title and icon, then clicks its first button so
    // the modal loop ends.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalAnswerer watcher;
    watcher.onNext([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    click("SpeedButton_Add");
    QCOMPARE(watcher.answered(), 1);
    QCOMPARE(watcher.unexpected(), 0);
    QCOMPARE(text, u8("特效信息不完整"));
    QCOMPARE(title, u8("错误"));
    QCOMPARE(icon, QMessageBox::Critical);
    // Once refused, the list keeps its twenty rows, and the address and type entered survive.
    QCOMPARE(list()->topLevelItemCount(), 20);
    QCOMPARE(urlEdit()->text(), u8("http://kept.example/"));
    QCOMPARE(typeCombo()->currentIndex(), 1);
}

void TestEditorRows::modifyOverwritesTheSelectedRow() {
    clickRow(3);
    // Type 1 with target 2 makes a main menu with link opening in _self.
    choose(typeCombo(), 1);
    choose(targetCombo(), 2);
    typeInto(nameEdit(), u8("改过的"));
    typeInto(urlEdit(), u8("http://changed.example/"));
    click("SpeedButton_Modify");
    // Row 3 is replaced in place, while the count, the selection and the entered texts stay.
    QCOMPARE(row(3),
             (QStringList{u8(MainKind), u8("改过的"), u8("http://changed.example/"), u8("_self")}));
    QCOMPARE(list()->topLevelItemCount(), 20);
    QCOMPARE(selectedRow(), 3);
    QCOMPARE(nameEdit()->text(), u8("改过的"));
    QCOMPARE(urlEdit()->text(), u8("http://changed.example/"));
}

void TestEditorRows::modifyWithoutSelectionDoesNothing() {
    const QList<QStringList> before = rows();
    ModalAnswerer watcher;
    // Any message box would be closed. answered() staying 0 shows that none appeared, with or
    // without a name.
    watcher.onNext([](QWidget *w) { w->close(); });
    click("SpeedButton_Modify"); // empty name, nothing selected: not even a message
    typeInto(nameEdit(), u8("x"));
    click("SpeedButton_Modify");
    QTest::qWait(50);
    QCOMPARE(watcher.answered(), 0);
    QCOMPARE(rows(), before);
}

void TestEditorRows::modifyWithEmptyNameIsRefused() {
    clickRow(1);
    const QStringList before = row(1);
    // The name is emptied after the click copied the row into the fields.
    typeInto(nameEdit(), QString());
    QString text;
    ModalAnswerer watcher;
    watcher.onNext([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        text = box->text();
        box->accept();
    });
    click("SpeedButton_Modify");
    QCOMPARE(watcher.answered(), 1);
    QCOMPARE(watcher.unexpected(), 0);
    QCOMPARE(text, u8("特效信息不完整"));
    // The row is left exactly as it was before the refused change.
    QCOMPARE(row(1), before);
}

void TestEditorRows::clickCopiesTheRowIntoTheFields_data() {
    QTest::addColumn<int>("rowIndex");
    QTest::addColumn<int>("targetBefore");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("target");
    // targetBefore is chosen before the click, and a null url means the address box must show the
    // row's own address. Row 0 shows "-" and, having no target, keeps the earlier choice 1. Row 1
    // opens in _blank and row 19 in _top.
    QTest::newRow("main menu without link keeps the target choice") << 0 << 1 << u8("-") << 0 << 1;
    QTest::newRow("sub-menu") << 1 << 3 << QString() << 2 << 0;
    QTest::newRow("main menu with link") << 19 << 0 << QString() << 1 << 1;
}

void TestEditorRows::clickCopiesTheRowIntoTheFields() {
    QFETCH(int, rowIndex);
    QFETCH(int, targetBefore);
    QFETCH(QString, url);
    QFETCH(int, type);
    QFETCH(int, target);
    choose(targetCombo(), targetBefore);
    clickRow(rowIndex);
    QCOMPARE(selectedRow(), rowIndex);
    QCOMPARE(nameEdit()->text(), row(rowIndex)[1]);
    QCOMPARE(urlEdit()->text(), url.isNull() ? row(rowIndex)[2] : url);
    QCOMPARE(typeCombo()->currentIndex(), type);
    QCOMPARE(targetCombo()->currentIndex(), target);

    // A sub-menu opening with "_self" selects that target.
    addRow(2, u8("自身"), u8("http://self.example/"), 2);
    // Row 20 is the new sub-menu. The combos are moved away first, so the click must set both back
    // to 2.
    choose(targetCombo(), 0);
    choose(typeCombo(), 0);
    clickRow(20);
    QCOMPARE(typeCombo()->currentIndex(), 2);
    QCOMPARE(targetCombo()->currentIndex(), 2);
}

void TestEditorRows::clickThenModifyKeepsTheDashAddress() {
    clickRow(5); // a main menu without link: the address box shows "-"
    choose(typeCombo(), 1);
    choose(targetCombo(), 3);
    click("SpeedButton_Modify");
    // The "-" in the address box is written as the address and index 3 as _parent; the name is
    // unchanged.
    QCOMPARE(row(5), (QStringList{u8(MainKind), row(5)[1], u8("-"), u8("_parent")}));
}

void TestEditorRows::upAndDownExchangeRows() {
    const QList<QStringList> before = rows();
    clickRow(2);
    // The name typed after selecting survives the moves, so moving a row does not reload the
    // fields.
    typeInto(nameEdit(), u8("未改"));
    click("SpeedButton_Up");
    QCOMPARE(row(1), before[2]);
    QCOMPARE(row(2), before[1]);
    QCOMPARE(selectedRow(), 1);
    QCOMPARE(nameEdit()->text(), u8("未改"));
    // After Up, rows 1 and 2 hold before[2] and before[1], with row 1 selected. The first Down
    // restores before[1] and before[2], and the second moves before[2] on to row 3.
    click("SpeedButton_Down");
    click("SpeedButton_Down");
    QCOMPARE(row(1), before[1]);
    QCOMPARE(row(2), before[3]);
    QCOMPARE(row(3), before[2]);
    QCOMPARE(selectedRow(), 3);
    // Moving a main menu moves all four texts.
    clickRow(5);
    click("SpeedButton_Down");
    QCOMPARE(row(6), before[5]);
    QCOMPARE(row(5), before[6]);
}

void TestEditorRows::upOnFirstAndDownOnLastDoNothing() {
    const QList<QStringList> before = rows();
    // With no selection both buttons leave the rows alone. At either end nothing moves and the row
    // stays selected.
    click("SpeedButton_Up"); // nothing selected
    click("SpeedButton_Down");
    QCOMPARE(rows(), before);
    clickRow(0);
    click("SpeedButton_Up");
    QCOMPARE(rows(), before);
    QCOMPARE(selectedRow(), 0);
    clickRow(19);
    click("SpeedButton_Down");
    QCOMPARE(rows(), before);
    QCOMPARE(selectedRow(), 19);
}

void TestEditorRows::deleteRemovesTheSelectedRowOnly() {
    QList<QStringList> expected = rows();
    click("SpeedButton_Del"); // nothing selected
    QCOMPARE(rows(), expected);
    clickRow(4);
    click("SpeedButton_Del");
    // Only row 4 goes, and the later rows shift up by one.
    expected.removeAt(4);
    QCOMPARE(rows(), expected);
    // Afterwards nothing is selected, the fields are reset and focus returns to the name box.
    QCOMPARE(selectedRow(), -1);
    QCOMPARE(nameEdit()->text(), QString());
    QCOMPARE(urlEdit()->text(), u8("http://"));
    QCOMPARE(QApplication::focusWidget(), nameEdit());
}

void TestEditorRows::clearRemovesEverything() {
    typeInto(nameEdit(), u8("名字"));
    typeInto(urlEdit(), u8("http://u.example/"));
    // Clear empties the list and resets the fields, even when they hold typed text.
    click("SpeedButton_Clear");
    QCOMPARE(list()->topLevelItemCount(), 0);
    QCOMPARE(nameEdit()->text(), QString());
    QCOMPARE(urlEdit()->text(), u8("http://"));
    QCOMPARE(QApplication::focusWidget(), nameEdit());
}

QTEST_MAIN(TestEditorRows)
#include "TestEditorRows.moc"
