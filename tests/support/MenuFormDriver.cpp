/*
 * Reads a menu from text and types it into a shown form, finding each control by object name.
 * ParseMenuDefinition stops at the first bad line with a message. enter() fills the bar text and
 * colours, clears the list, adds each row through the type, target and edit controls, and finally
 * checks that the list holds as many rows as the definition.
 */
#include "support/MenuFormDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

namespace {

// Same order as MenuDefinition::colors, so colour i goes to the swatch named at index i.
const char *const SwatchNames[] = {
    "Shape_MenuBarBkColor", "Shape_MenuBarBorderColor",  "Shape_MenuBarFontColor",
    "Shape_MenuBkColor",    "Shape_MenuOverBorderColor", "Shape_MenuOverBkColor",
    "Shape_MenuFontColor",
};

// Each failed lookup overwrites error, so with several controls missing the message names the last
// one looked up.
template <typename T> T *control(QWidget *panel, const char *name, QString *error) {
    T *w = panel->findChild<T *>(QString::fromLatin1(name));
    if (!w && error)
        *error = QStringLiteral("the form has no control %1").arg(QLatin1String(name));
    return w;
}

} // namespace

std::optional<MenuDefinition> ParseMenuDefinition(const QString &text, QString *error) {
    // A trailing CR is dropped from each line, so LF and CRLF files parse alike.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    MenuDefinition menu;
    menu.barText = lines.value(0);
    const QStringList colours = lines.value(1).split(u' ', Qt::SkipEmptyParts);
    if (!colours.isEmpty() && colours.size() != 7) {
        *error = QStringLiteral("line 2: seven colours or none");
        return std::nullopt;
    }
    for (const QString &c : colours) {
        bool ok = false;
        // The length check refuses short forms like "fff" that toUInt accepts; "ff8000" reads as
        // 0xFF8000, giving red 255, green 128, blue 0.
        const uint rgb = c.toUInt(&ok, 16);
        if (!ok || c.size() != 6) {
            *error = QStringLiteral("line 2: \"%1\" is no RRGGBB colour").arg(c);
            return std::nullopt;
        }
        menu.colors.append(QColor::fromRgb(QRgb(rgb)));
    }
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QStringList f = lines[i].split(u'|');
        // Fields are split on every bar, so a name or url containing one yields more than four
        // fields and is refused; messages count lines from 1.
        if (f.size() != 4 || (f[0] != u"M" && f[0] != u"S")) {
            *error = QStringLiteral("line %1: not kind|name|url|target").arg(i + 1);
            return std::nullopt;
        }
        const bool main = f[0] == u"M";
        menu.rows.append(
            {QStringView(main ? menuform::MainMenuKind : menuform::SubMenuKind).toString(), f[1],
             f[2], f[3]});
    }
    return menu;
}

bool MenuFormDriver::enter(const MenuDefinition &menu, QString *error) const {
    auto *barText = control<QLineEdit>(m_panel, "Edit_MenuBarText", error);
    auto *name = control<QLineEdit>(m_panel, "Edit_MenuText", error);
    auto *url = control<QLineEdit>(m_panel, "Edit_MenuURL", error);
    auto *type = control<QComboBox>(m_panel, "ComboBox_MenuType", error);
    auto *target = control<QComboBox>(m_panel, "ComboBox_URLType", error);
    auto *add = control<QToolButton>(m_panel, "SpeedButton_Add", error);
    auto *clear = control<QToolButton>(m_panel, "SpeedButton_Clear", error);
    if (!barText || !name || !url || !type || !target || !add || !clear)
        return false;
    barText->setText(menu.barText);
    for (qsizetype i = 0; i < menu.colors.size() && i < 7; ++i) {
        QWidget *swatch = control<QWidget>(m_panel, SwatchNames[i], error);
        if (!swatch)
            return false;
        swatch->setProperty("color", menu.colors[i]);
    }
    // Clearing first means rows already in the form do not reach the final count.
    clear->click();
    for (const menuform::MenuItem &row : menu.rows) {
        if (row.Name.isEmpty()) {
            *error = QStringLiteral("the form refuses a row without a name");
            return false;
        }
        const bool sub = row.Kind == QStringView(menuform::SubMenuKind);
        const bool link = sub || row.Target != QStringView(menuform::NoLink);
        // Index 2 for a sub-menu, 1 for a main row whose target differs from NoLink, 0 otherwise;
        // a main row with the NoLink target leaves the target combo as it was.
        type->setCurrentIndex(sub ? 2 : link ? 1 : 0);
        if (link) {
            const int t = target->findText(row.Target, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (t < 0) {
                *error = QStringLiteral("no target \"%1\" in the form").arg(row.Target);
                return false;
            }
            target->setCurrentIndex(t);
        }
        name->setText(row.Name);
        url->setText(row.Url);
        add->click();
    }
    // A row the form refused on add leaves the count short; a missing list gives -1, which never
    // matches.
    if (rowCount() != menu.rows.size()) {
        *error =
            QStringLiteral("the list holds %1 rows, not %2").arg(rowCount()).arg(menu.rows.size());
        return false;
    }
    return true;
}

int MenuFormDriver::rowCount() const {
    auto *list = m_panel->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    return list ? list->topLevelItemCount() : -1;
}
