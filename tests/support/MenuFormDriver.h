#pragma once

#include "menuform/MenuItem.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// A menu to enter into a sliding-menu generator's form: the bar text, the
// seven colours (none: keep the form's) and the rows.
struct MenuDefinition {
    QString barText;
    // Bar background, bar border, bar text, menu background, active border,
    // active background, menu text: the order of the page's placeholders.
    QList<QColor> colors;
    QList<menuform::MenuItem> rows;
};

// Reads a menu written as text, one item a line:
//   line 1   the bar text;
//   line 2   seven colours RRGGBB separated by blanks, or empty;
//   then     one row a line, "M|name|url|target" for a main menu (target
//            "-" for one without link) or "S|name|url|target" for a
//            sub-menu; the target is one of the form's four.
std::optional<MenuDefinition> ParseMenuDefinition(const QString &text, QString *error);

// Enters a menu through the controls of the form that `panel` holds, as a
// user does: the bar text typed, the colours chosen, the list cleared and
// each row added with the type and target choices and the two edit boxes.
class MenuFormDriver {
public:
    explicit MenuFormDriver(QWidget *panel) : m_panel(panel) {}

    bool enter(const MenuDefinition &menu, QString *error) const;
    int rowCount() const;

private:
    QWidget *m_panel;
};
