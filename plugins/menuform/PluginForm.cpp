#include "PluginForm.h"

#include "EncodePageGb.h"
#include "TForm_MultilayerSlipmMenu.h"

#include <QApplication>
#include <QPointer>

namespace menuform {

namespace {

// Held weakly: the host's panel may destroy the form before the library is
// unloaded.
QPointer<TForm_MultilayerSlipmMenu> Form_MultilayerSlipmMenu;

bool applicationExists() {
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void CreatePluginForm(const MenuPageWriter &writer) {
    if (applicationExists())
        Form_MultilayerSlipmMenu = new TForm_MultilayerSlipmMenu(writer);
}

void DestroyPluginForm() {
    if (applicationExists())
        delete Form_MultilayerSlipmMenu.data();
}

void ShowPluginForm(QWidget *parent) {
    if (Form_MultilayerSlipmMenu)
        Form_MultilayerSlipmMenu->ShowIn(parent);
}

QByteArray *OutputPluginCode(QByteArray *text) {
    if (Form_MultilayerSlipmMenu && text)
        *text = EncodePageGb(Form_MultilayerSlipmMenu->GenerateCode());
    return text;
}

void ClosePluginForm() {
    if (Form_MultilayerSlipmMenu)
        Form_MultilayerSlipmMenu->hide();
}

} // namespace menuform
