#pragma once

#include "MenuPageWriter.h"

#include <QByteArray>

class QWidget;

namespace menuform {

// The one form of a generator library and what its three exports do with
// it. The library creates the form when it is loaded, with the writer of its
// own page, and destroys it when it is unloaded; its exports call the other
// three functions.
void CreatePluginForm(const MenuPageWriter &writer);
void DestroyPluginForm();

// ShowForm: the form becomes a child of `parent`, fills it and shows.
void ShowPluginForm(QWidget *parent);
// OutputCode: the page (or a message) as GB2312 bytes in *text.
QByteArray *OutputPluginCode(QByteArray *text);
// CloseForm: the form hides and keeps its settings and rows.
void ClosePluginForm();

} // namespace menuform
