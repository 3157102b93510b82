/*
 * Builds MenuItem rows and a colour set in one call, turning the UTF-8 literals tests write into
 * QStrings.
 */
#pragma once

#include "menuform/MenuItem.h"
#include "menuform/MenuPageColors.h"

#include <QColor>
#include <QString>

// Rows and colours of sliding menus, as tests write them.

inline menuform::MenuItem MainMenuRow(const char *name, const char *url = "-",
                                      const char *target = "-") {
    // MainMenuRow("Home") gives kind MainMenuKind, name Home, and url and target both "-".
    return {QStringView(menuform::MainMenuKind).toString(), QString::fromUtf8(name),
            QString::fromUtf8(url), QString::fromUtf8(target)};
}

inline menuform::MenuItem SubMenuRow(const char *name, const char *url,
                                     const char *target = "_blank") {
    // A sub-menu row must name its url; only the target has a default, "_blank".
    return {QStringView(menuform::SubMenuKind).toString(), QString::fromUtf8(name),
            QString::fromUtf8(url), QString::fromUtf8(target)};
}

// The colours a freshly loaded form holds.
inline menuform::MenuPageColors DefaultMenuColors() {
    menuform::MenuPageColors c;
    c.MenuBarBkColor = QColor(0xCC, 0xCC, 0xCC);
    c.MenuBarBorderColor = QColor(0x99, 0x99, 0x99);
    c.MenuBarFontColor = QColor(0, 0, 0);
    c.MenuBkColor = QColor(0xF4, 0xF4, 0xF4);
    c.MenuOverBorderColor = QColor(0x99, 0x99, 0x99);
    c.MenuOverBkColor = QColor(0xCC, 0xCC, 0xCC);
    c.MenuFontColor = QColor(0, 0, 0);
    return c;
}
