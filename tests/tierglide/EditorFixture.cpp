/*
 * Builds, for each test, a 520 x 400 panel holding the sliding-menu form made from the page
 * template lines and page generator, and destroys it afterwards; m_form points into that panel and
 * is valid only between init and cleanup. init waits until the panel is exposed and active,
 * because the keyboard helpers and focus checks need an active window. The helpers read the list's
 * rows and selection and act only through simulated clicks, key presses and input-method commits,
 * each checking its own effect; addRow chains them as a user fills in one item.
 */
#include "EditorFixture.h"

#include "GenerateMenuPage.h"
#include "MenuPageTemplate.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QToolButton>
#include <QtTest>

void EditorFixture::init() {
    m_panel = std::make_unique<QWidget>();
    m_panel->resize(520, 400);
    m_form = new menuform::TForm_MultilayerSlipmMenu(
        {tierglide::MenuPageTemplateLines, tierglide::GenerateMenuPage});
    m_form->ShowIn(m_panel.get());
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    m_panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
}

void EditorFixture::cleanup() {
    m_panel.reset(); // takes the form with it
    m_form = nullptr;
}

QStringList EditorFixture::row(int i) const {
    const QTreeWidgetItem *item = list()->topLevelItem(i);
    if (!item)
        return {};
    return {item->text(0), item->text(1), item->text(2), item->text(3)};
}

QList<QStringList> EditorFixture::rows() const {
    QList<QStringList> all;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        all.append(row(i));
    return all;
}

// -1 means nothing is selected and -2 more than one item; a single selected item at index 3 gives
// 3.
int EditorFixture::selectedRow() const {
    const QList<QTreeWidgetItem *> selected = list()->selectedItems();
    if (selected.size() != 1)
        return selected.isEmpty() ? -1 : -2;
    return list()->indexOfTopLevelItem(selected.first());
}

void EditorFixture::click(const char *button) {
    QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton);
}

void EditorFixture::typeInto(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    // Latin letters come as key presses; Chinese text as the input method
    // commits it.
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(edit, char(ch.unicode()));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(edit, &commit);
        }
    }
    QCOMPARE(edit->text(), text);
}

// Home reaches index 0, then one Down per step: choose(combo, 2) sends Home, Down, Down.
void EditorFixture::choose(QComboBox *combo, int index) {
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

void EditorFixture::clickRow(int i) {
    QTreeWidgetItem *item = list()->topLevelItem(i);
    QVERIFY(item);
    list()->scrollToItem(item);
    const QRect r = list()->visualItemRect(item);
    QVERIFY(r.isValid());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
}

void EditorFixture::addRow(int type, const QString &name, const QString &url, int target) {
    choose(typeCombo(), type);
    choose(targetCombo(), target);
    typeInto(nameEdit(), name);
    typeInto(urlEdit(), url);
    click("SpeedButton_Add");
}
