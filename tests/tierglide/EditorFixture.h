#pragma once

#include "menuform/TForm_MultilayerSlipmMenu.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <memory>

inline QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// The kinds the list shows for a main menu and a sub-menu.
inline const char *const MainKind = "主菜单 +";
inline const char *const SubKind = "子菜单 -";

// The sliding-menu form with the classic page writer, shown in a panel of
// its own, and what a user does with its controls: buttons clicked, text
// typed, combo choices made with the keyboard, rows clicked in the list.
class EditorFixture : public QObject {
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    template <typename T> T *child(const char *name) const {
        T *w = m_form->findChild<T *>(u8(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QTreeWidget *list() const { return child<QTreeWidget>("ListView1"); }
    QLineEdit *nameEdit() const { return child<QLineEdit>("Edit_MenuText"); }
    QLineEdit *urlEdit() const { return child<QLineEdit>("Edit_MenuURL"); }
    QComboBox *typeCombo() const { return child<QComboBox>("ComboBox_MenuType"); }
    QComboBox *targetCombo() const { return child<QComboBox>("ComboBox_URLType"); }

    QStringList row(int i) const;
    QList<QStringList> rows() const;
    // The selected row; -1 for none, -2 for more than one.
    int selectedRow() const;
    void click(const char *button);
    void typeInto(QLineEdit *edit, const QString &text);
    void choose(QComboBox *combo, int index);
    void clickRow(int i);
    void addRow(int type, const QString &name, const QString &url, int target);

    std::unique_ptr<QWidget> m_panel;
    menuform::TForm_MultilayerSlipmMenu *m_form = nullptr;
};
