#pragma once

#include "MenuItem.h"

#include <QList>
#include <QString>

namespace menuform {

// The two messages a generator returns in place of a page.
QString NoRowsMessage();
QString FirstRowNotMainMenuMessage();

// The message for rows that make no menu: "你怎么什么也不设？" for no rows
// at all, "第一个菜单必须为主菜单！" when the first row is not a main menu;
// an empty text when the rows are fine.
QString MenuRowsRefusal(const QList<MenuItem> &rows);

} // namespace menuform
