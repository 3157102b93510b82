#pragma once

#include <QString>
#include <QStringList>

namespace slipmenu {

// The lines of the modern sliding-menu page, without line ends: a complete
// HTML5 page in GB2312 whose style, menu and one script carry the
// placeholders *MENUNAME*, *MENUBARTEXT*, *MENUITEMS* and the seven
// colours (see WriteMenuPage).
QStringList PageTemplateLines();

// The same lines, each followed by CR LF: the text WriteMenuPage fills.
QString PageTemplate();

} // namespace slipmenu
