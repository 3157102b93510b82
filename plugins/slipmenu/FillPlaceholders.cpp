/*
 * Replaces "*NAME*" placeholders in a template in one left-to-right pass. FillPlaceholders finds
 * each star and asks placeholderAt whether a known name and a closing star follow it. It then
 * copies the template between matches in slices, appending each value once.
 */
#include "FillPlaceholders.h"

namespace slipmenu {

namespace {

// The placeholder whose "NAME*" follows the star at `star`, or null.
const Placeholder *placeholderAt(QStringView text, qsizetype star,
                                 const QList<Placeholder> &placeholders) {
    const QStringView rest = text.mid(star + 1);
    // The size check keeps the index of the closing star inside `rest`; a name that runs on, as
    // "AB" does in "*ABC*", fails on its next character.
    for (const Placeholder &p : placeholders)
        if (rest.size() > p.Name.size() && rest.startsWith(p.Name) && rest[p.Name.size()] == u'*')
            return &p;
    return nullptr;
}

} // namespace

QString FillPlaceholders(QStringView templateText, const QList<Placeholder> &placeholders) {
    // Room for the template plus each value once; a placeholder used twice can still make the
    // string grow past this.
    qsizetype room = templateText.size();
    for (const Placeholder &p : placeholders)
        room += p.Value.size();
    QString page;
    page.reserve(room);
    qsizetype copiedTo = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype star = templateText.indexOf(u'*', from);
        if (star < 0)
            break;
        const Placeholder *p = placeholderAt(templateText, star, placeholders);
        if (!p) {
            // An unknown star stays template text, and the search resumes right after it, so in
            // "a*b*MENUNAME*" the second star still starts a match.
            from = star + 1;
            continue;
        }
        page += templateText.mid(copiedTo, star - copiedTo);
        page += p->Value;
        // Skips NAME and both stars: "*MENUNAME*" at star 5 resumes copying at 5 + 8 + 2 = 15.
        copiedTo = star + p->Name.size() + 2;
        from = copiedTo;
    }
    page += templateText.mid(copiedTo);
    return page;
}

} // namespace slipmenu
