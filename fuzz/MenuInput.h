#pragma once

// The input of the sliding-menu fuzz targets, one item a line, so seeds stay
// readable:
//   line 1   the menu bar text;
//   line 2   up to seven colours as hexadecimal RRGGBB, blank-separated;
//   then     one row a line, "kind|name|url|target": kind "M" is a main
//            menu, "S" a sub-menu, anything else is taken as the kind text;
//   "#T"     a line of its own: the lines after it are the template in place
//            of the real one (ownTemplate is then true; otherwise the
//            template is left empty for the target to choose).
#include "menuform/MenuItem.h"
#include "menuform/MenuPageColors.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace fuzzmenu {

using menuform::MainMenuKind;
using menuform::MenuItem;
using menuform::MenuPageColors;
using menuform::SubMenuKind;

struct Input {
    QString barText;
    MenuPageColors colors;
    QList<MenuItem> rows;
    QString templateText;
    bool ownTemplate = false;
};

inline QColor ParseColor(const QString &token) {
    bool ok = false;
    const uint rgb = token.toUInt(&ok, 16);
    return ok ? QColor::fromRgb(QRgb(rgb & 0xFFFFFF)) : QColor();
}

inline Input Parse(const QString &text) {
    Input in;
    const QStringList lines = text.split(QLatin1Char('\n'));
    in.barText = lines.value(0);
    const QStringList colours = lines.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QColor *targets[] = {&in.colors.MenuBarBkColor,      &in.colors.MenuBarBorderColor,
                         &in.colors.MenuBarFontColor,    &in.colors.MenuBkColor,
                         &in.colors.MenuOverBorderColor, &in.colors.MenuOverBkColor,
                         &in.colors.MenuFontColor};
    for (int i = 0; i < 7; ++i)
        *targets[i] = ParseColor(colours.value(i, QStringLiteral("808080")));
    qsizetype line = 2;
    for (; line < lines.size(); ++line) {
        if (lines.at(line) == QLatin1String("#T")) {
            in.ownTemplate = true;
            in.templateText = lines.mid(line + 1).join(QLatin1Char('\n'));
            break;
        }
        const QStringList fields = lines.at(line).split(QLatin1Char('|'));
        MenuItem row;
        const QString kind = fields.value(0);
        row.Kind = kind == QLatin1String("M")   ? QString::fromUtf16(MainMenuKind)
                   : kind == QLatin1String("S") ? QString::fromUtf16(SubMenuKind)
                                                : kind;
        row.Name = fields.value(1);
        row.Url = fields.value(2);
        row.Target = fields.value(3);
        in.rows.append(row);
    }
    return in;
}

} // namespace fuzzmenu
