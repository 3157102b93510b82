/*
 * Runs the library's one form through the shared library-form functions, building it with the
 * generator's page writer. OutputCode reads the form's page and hands it back as GB2312 bytes.
 */
#include "PluginForm.h"

#include "EncodePageGb.h"
#include "TForm_MultilayerSlipmMenu.h"

#include "pluginform/LibraryForm.h"

namespace menuform {

void CreatePluginForm(const MenuPageWriter &writer) {
    pluginform::CreateLibraryForm([&writer] { return new TForm_MultilayerSlipmMenu(writer); });
}

void DestroyPluginForm() {
    pluginform::DestroyLibraryForm();
}

void ShowPluginForm(QWidget *parent) {
    pluginform::ShowLibraryForm(parent);
}

QByteArray *OutputPluginCode(QByteArray *text) {
    auto *form = qobject_cast<TForm_MultilayerSlipmMenu *>(pluginform::LibraryForm());
    // Without a form of this type, or with a null `text`, the buffer is returned untouched.
    if (form && text)
        *text = EncodePageGb(form->GenerateCode());
    return text;
}

void ClosePluginForm() {
    pluginform::CloseLibraryForm();
}

} // namespace menuform
