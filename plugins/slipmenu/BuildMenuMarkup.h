#pragma once

#include "menuform/MenuItem.h"

#include <QList>
#include <QString>

namespace slipmenu {

// The entries of the menu's main list, one list item per main menu in menu
// order, each line ending in CR LF. A main menu whose next row is a
// sub-menu carries the panel of the sub-menus right below it; a main menu
// with a link (its target is not "-") is a link, one without is plain text
// that the keyboard still reaches. Names, addresses and targets are escaped
// for HTML; backslashes in addresses become slashes. Rows before the first
// main menu, and rows of any other kind, are left out, as the classic page
// leaves them out.
QString BuildMenuMarkup(const QList<menuform::MenuItem> &rows);

} // namespace slipmenu
