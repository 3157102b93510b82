#include "LibraryForm.h"

#include "EmbeddedForm.h"

#include <QApplication>
#include <QPointer>

namespace pluginform {

namespace {

// Held weakly: the host's panel may destroy the form before the library is
// unloaded.
QPointer<EmbeddedForm> &form() {
    static QPointer<EmbeddedForm> theForm;
    return theForm;
}

bool applicationExists() {
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void CreateLibraryForm(const std::function<EmbeddedForm *()> &make) {
    if (applicationExists())
        form() = make();
}

void DestroyLibraryForm() {
    if (applicationExists())
        delete form().data();
}

EmbeddedForm *LibraryForm() {
    return form().data();
}

void ShowLibraryForm(QWidget *parent) {
    if (form())
        form()->ShowIn(parent);
}

void CloseLibraryForm() {
    if (form())
        form()->CloseIn();
}

} // namespace pluginform
