/*
 * Turns the menu form's bar text, colours and rows into the modern page. Rows that MenuRowsRefusal
 * refuses return its message instead. Otherwise every placeholder value is computed first, and
 * FillPlaceholders substitutes them all in a single pass over the template.
 */
#include "WriteMenuPage.h"

#include "BuildMenuMarkup.h"
#include "FillPlaceholders.h"
#include "HtmlEscape.h"

#include "menuform/ColorToHtmlHex.h"
#include "menuform/MenuRowsRefusal.h"

namespace slipmenu {

using menuform::ColorToHtmlHex;

QString WriteMenuPage(const QString &menuBarText, const menuform::MenuPageColors &colors,
                      const QList<menuform::MenuItem> &rows, const QString &templateText) {
    QString refusal = menuform::MenuRowsRefusal(rows);
    // A non-empty refusal is the whole result, and the template is left unfilled.
    if (!refusal.isEmpty())
        return refusal;

    // Blankness is judged on the trimmed text, but the escaped value keeps its spaces: a bar text
    // of "  " gives the fallback name while *MENUBARTEXT* stays "  ".
    const QString name = menuBarText.trimmed().isEmpty() ? QString::fromUtf8("多级滑动菜单")
                                                         : HtmlEscaped(menuBarText);
    const QList<Placeholder> placeholders = {
        {u"MENUNAME", name},
        {u"MENUBARTEXT", HtmlEscaped(menuBarText)},
        {u"MENUBARBKCOLOR", ColorToHtmlHex(colors.MenuBarBkColor)},
        {u"MENUBARBORDERCOLOR", ColorToHtmlHex(colors.MenuBarBorderColor)},
        {u"MENUBARFONTCOLOR", ColorToHtmlHex(colors.MenuBarFontColor)},
        {u"MENUBKCOLOR", ColorToHtmlHex(colors.MenuBkColor)},
        {u"MENUOVERBORDERCOLOR", ColorToHtmlHex(colors.MenuOverBorderColor)},
        {u"MENUOVERBKCOLOR", ColorToHtmlHex(colors.MenuOverBkColor)},
        {u"MENUFONTCOLOR", ColorToHtmlHex(colors.MenuFontColor)},
        {u"MENUITEMS", BuildMenuMarkup(rows)},
    };
    return FillPlaceholders(templateText, placeholders);
}

} // namespace slipmenu
