// The three entry points the host looks up, and the life of the one form:
// built when the library is loaded, destroyed when it is unloaded. The form
// writes the modern page.
#include "PageTemplate.h"
#include "WriteMenuPage.h"

#include "menuform/PluginForm.h"

#include <quillary/PluginApi.h>

namespace {

__attribute__((constructor)) void createForm() {
    menuform::CreatePluginForm({slipmenu::PageTemplateLines, slipmenu::WriteMenuPage});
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
