#pragma once

#include <functional>

class QWidget;

namespace pluginform {

class EmbeddedForm;

// The one form of a plug-in library and what its exports do with it. The
// library makes the form when it is loaded and destroys it when it is
// unloaded, so every load starts from the form's defaults. Each plug-in
// library links its own copy of this code, so each has its own form.

// Makes the form with `make`, when the process runs a widget application
// (a library loaded only to have its exports looked at makes none).
void CreateLibraryForm(const std::function<EmbeddedForm *()> &make);
// Destroys the form, unless the host's panel took it with it already.
void DestroyLibraryForm();
// The form, or null when there is none.
EmbeddedForm *LibraryForm();

// ShowForm: the form becomes a child of `parent`, fills it and shows.
void ShowLibraryForm(QWidget *parent);
// CloseForm: the form hides and keeps what it holds.
void CloseLibraryForm();

} // namespace pluginform
