/*
 * Checks the rows before a page is written: no rows, or a first row whose kind is not exactly the
 * main-menu text, gives a message; otherwise an empty text.
 */
#include "MenuRowsRefusal.h"

namespace menuform {

QString NoRowsMessage() {
    return QString::fromUtf8("你怎么什么也不设？");
}

QString FirstRowNotMainMenuMessage() {
    return QString::fromUtf8("第一个菜单必须为主菜单！");
}

QString MenuRowsRefusal(const QList<MenuItem> &rows) {
    if (rows.isEmpty())
        return NoRowsMessage();
    if (rows.first().Kind != QStringView(MainMenuKind))
        return FirstRowNotMainMenuMessage();
    return QString();
}

} // namespace menuform
