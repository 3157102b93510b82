#pragma once

#include "menuform/MenuItem.h"
#include "menuform/MenuPageColors.h"

#include <QList>
#include <QString>

namespace slipmenu {

// The modern sliding-menu page: `templateText` with every placeholder filled
// in one pass. *MENUBARTEXT* is the bar text and *MENUNAME* the name of the
// menu for the title and for screen readers (the bar text, or
// "多级滑动菜单" when it is blank), both escaped for HTML; the seven colour
// placeholders are the colours as six hexadecimal digits; *MENUITEMS* is
// the menu's entries (BuildMenuMarkup). The same rows as the classic page
// are refused, with the same messages in place of the page.
QString WriteMenuPage(const QString &menuBarText, const menuform::MenuPageColors &colors,
                      const QList<menuform::MenuItem> &rows, const QString &templateText);

} // namespace slipmenu
