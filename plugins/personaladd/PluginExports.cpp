// The two entry points the host looks up, and the life of the one form:
// built when the library is loaded, destroyed when it is unloaded.
#include "LibraryProgramFolder.h"
#include "TForm_PersonalAdd.h"

#include "pluginform/LibraryForm.h"

#include <quillary/PluginApi.h>

namespace {

__attribute__((constructor)) void createForm() {
    pluginform::CreateLibraryForm(
        [] { return new personaladd::TForm_PersonalAdd(LibraryProgramFolder()); });
}

__attribute__((destructor)) void destroyForm() {
    pluginform::DestroyLibraryForm();
}

} // namespace

void ShowForm(QWidget *parent) {
    pluginform::ShowLibraryForm(parent);
}

void CloseForm() {
    pluginform::CloseLibraryForm();
}
