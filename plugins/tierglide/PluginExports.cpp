// The three entry points the host looks up, and the life of the one form:
// built when the library is loaded, destroyed when it is unloaded. The form
// writes the page of the original template.
#include "GenerateMenuPage.h"
#include "MenuPageTemplate.h"

#include "menuform/PluginForm.h"

#include <quillary/PluginApi.h>

namespace {

__attribute__((constructor)) void createForm() {
    menuform::CreatePluginForm({tierglide::MenuPageTemplateLines, tierglide::GenerateMenuPage});
}

__attribute__((destructor)) void destroyForm() {
    menuform::DestroyPluginForm();
}

} // namespace

void ShowForm(QWidget *parent) {
    menuform::ShowPluginForm(parent);
}

QByteArray *OutputCode(QByteArray *text) {
    return menuform::OutputPluginCode(text);
}

void CloseForm() {
    menuform::ClosePluginForm();
}
