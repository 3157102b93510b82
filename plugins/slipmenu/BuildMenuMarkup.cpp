/*
 * Turns a flat list of menu rows into HTML list items for a slip menu. Each main-menu row starts
 * an item. The sub-menu rows directly after it become a nested list that the main item controls
 * through matching numbered ids. Rows of other kinds, and sub-menu rows with no main row above
 * them, are dropped. Texts are escaped, URLs get forward slashes, and lines end in CR LF.
 */
#include "BuildMenuMarkup.h"

#include "HtmlEscape.h"

#include "menuform/BackslashToSlash.h"

namespace slipmenu {

using menuform::MenuItem;

namespace {

bool isMainMenu(const MenuItem &row) {
    return row.Kind == QStringView(menuform::MainMenuKind);
}
bool isSubMenu(const MenuItem &row) {
    return row.Kind == QStringView(menuform::SubMenuKind);
}
bool hasLink(const MenuItem &row) {
    // A row links unless its target is the no-link value.
    return row.Target != QStringView(menuform::NoLink);
}

void appendLinkAttributes(QString &out, const MenuItem &row) {
    out += QStringView(uR"sm( href=")sm");
    // Backslashes in the URL become slashes before escaping.
    AppendHtmlEscaped(out, menuform::BackslashToSlash(row.Url));
    out += QStringView(uR"sm(" target=")sm");
    AppendHtmlEscaped(out, row.Target);
    out += u'"';
}

// The menu item of a main menu: a link, or text the keyboard reaches.
// `panel` numbers the sub-menu panel it opens, 0 for none.
void appendMainItem(QString &out, const MenuItem &row, int panel) {
    const bool link = hasLink(row);
    out += QStringView(link ? uR"sm(<a class="qsm-item" role="menuitem")sm"
                            : uR"sm(<span class="qsm-item" role="menuitem" tabindex="0")sm");
    if (link)
        appendLinkAttributes(out, row);
    // Panel 3 gives id="qsm-head-3" and aria-controls="qsm-sub-3", matching the list's id and
    // aria-labelledby.
    if (panel > 0) {
        const QString n = QString::number(panel);
        out += QStringView(uR"sm( id="qsm-head-)sm");
        out += n;
        out += QStringView(
            uR"sm(" aria-haspopup="menu" aria-expanded="false" aria-controls="qsm-sub-)sm");
        out += n;
        out += u'"';
    }
    out += u'>';
    AppendHtmlEscaped(out, row.Name);
    out += QStringView(link ? u"</a>" : u"</span>");
}

void appendSubItem(QString &out, const MenuItem &row) {
    out += QStringView(uR"sm(<li role="none"><a class="qsm-item" role="menuitem" tabindex="-1")sm");
    appendLinkAttributes(out, row);
    out += u'>';
    AppendHtmlEscaped(out, row.Name);
    out += QStringView(u"</a></li>\r\n");
}

// Room for the fixed text of a row, besides its own texts (which may grow
// a few times when escaped).
constexpr qsizetype FixedTextRoom = 200;

} // namespace

QString BuildMenuMarkup(const QList<MenuItem> &rows) {
    qsizetype room = 0;
    // A row with a 4-character name, 10-character URL and 6-character target adds 220. This is
    // only a hint, and the string still grows when escaping needs more.
    for (const MenuItem &row : rows)
        room += FixedTextRoom + row.Name.size() + row.Url.size() + row.Target.size();
    QString out;
    out.reserve(room);

    int panels = 0;
    const qsizetype count = rows.size();
    for (qsizetype i = 0; i < count; ++i) {
        const MenuItem &row = rows[i];
        if (!isMainMenu(row))
            continue; // sub-menus are written with their main menu
        // A main row that is last, or not followed by a sub-menu row, becomes a plain item and
        // takes no panel number.
        if (i + 1 >= count || !isSubMenu(rows[i + 1])) {
            out += QStringView(uR"sm(<li role="none">)sm");
            appendMainItem(out, row, 0);
            out += QStringView(u"</li>\r\n");
            continue;
        }
        // Only main rows with sub-menus are counted, so the numbers run without gaps. For rows A,
        // B, b1, C, c1, item A is plain, B gets panel 1 and C gets panel 2.
        const QString n = QString::number(++panels);
        out += QStringView(uR"sm(<li class="qsm-parent" role="none">)sm");
        appendMainItem(out, row, panels);
        out += QStringView(u"\r\n");
        out += QStringView(uR"sm(<ul class="qsm-sub" id="qsm-sub-)sm");
        out += n;
        out += QStringView(uR"sm(" role="menu" aria-labelledby="qsm-head-)sm");
        out += n;
        out += QStringView(u"\">\r\n");
        // The nested list stops at the first row that is not a sub-menu. The outer loop then
        // passes over these rows because they are not main rows.
        for (qsizetype j = i + 1; j < count && isSubMenu(rows[j]); ++j)
            appendSubItem(out, rows[j]);
        out += QStringView(u"</ul></li>\r\n");
    }
    return out;
}

} // namespace slipmenu
