#pragma once

#include "MenuItem.h"
#include "MenuPageColors.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace menuform {

// What makes one sliding-menu generator differ from another: the page it
// writes. The form is the same for every generator; it keeps the writer's
// template in its hidden template control and hands it back, with the bar
// text, the seven colours and the rows, whenever the page is asked for.
struct MenuPageWriter {
    // The template's lines without line ends.
    QStringList (*TemplateLines)();
    // The page (or a message in its place) for these settings and rows,
    // filled into `templateText` (the template's lines, each ending in CR LF).
    QString (*WritePage)(const QString &menuBarText, const MenuPageColors &colors,
                         const QList<MenuItem> &rows, const QString &templateText);
};

} // namespace menuform
