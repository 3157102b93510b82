// The modern sliding-menu page writer on rows, bar text, colours and
// templates taken from the input (see MenuInput.h).
// Checked: the two messages; the entries' structure against a simple model
// of the rows, and against the same rows with every text made plain
// (escaping lets no text add or remove markup); the one-pass fill (no value
// is searched again, no placeholder of the real template left over); and
// the page's GB2312 bytes against a single conversion.
#include "FuzzCheck.h"
#include "MenuInput.h"

#include "BuildMenuMarkup.h"
#include "FillPlaceholders.h"
#include "PageTemplate.h"
#include "WriteMenuPage.h"
#include "menuform/EncodePageGb.h"
#include "menuform/MenuRowsRefusal.h"
#include "platform/Gb2312.h"

#include <cstdint>

using namespace fuzzmenu;

namespace {

bool IsMain(const MenuItem &row) {
    return row.Kind == QStringView(MainMenuKind);
}
bool IsSub(const MenuItem &row) {
    return row.Kind == QStringView(SubMenuKind);
}

// The characters that make markup in a text of entries.
QString MarkupOnly(const QString &markup) {
    QString out;
    for (QChar c : markup)
        if (c == u'<' || c == u'>' || c == u'"')
            out += c;
    return out;
}

void CheckMarkup(const QList<MenuItem> &rows) {
    const QString markup = slipmenu::BuildMenuMarkup(rows);
    qsizetype mains = 0;
    qsizetype panels = 0;
    qsizetype shownSubs = 0;
    bool afterMain = false; // in the run of sub-menus right below a main menu
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (IsMain(rows[i])) {
            ++mains;
            afterMain = true;
            if (i + 1 < rows.size() && IsSub(rows[i + 1]))
                ++panels;
        } else if (IsSub(rows[i])) {
            if (afterMain)
                ++shownSubs;
        } else {
            afterMain = false;
        }
    }
    FUZZ_CHECK(markup.count(QStringLiteral("<li ")) == mains + shownSubs);
    FUZZ_CHECK(markup.count(QStringLiteral("<li class=\"qsm-parent\"")) == panels);
    FUZZ_CHECK(markup.count(QStringLiteral("</ul></li>\r\n")) == panels);

    // The same rows with plain texts make the same markup.
    QList<MenuItem> plain = rows;
    for (MenuItem &row : plain) {
        row.Name = QStringLiteral("n");
        if (!row.Url.isEmpty())
            row.Url = QStringLiteral("u");
        if (row.Target != QStringView(menuform::NoLink))
            row.Target = QStringLiteral("t");
    }
    FUZZ_CHECK(MarkupOnly(markup) == MarkupOnly(slipmenu::BuildMenuMarkup(plain)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const Input in =
        Parse(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QString templateText = in.ownTemplate ? in.templateText : slipmenu::PageTemplate();
    const QString page = slipmenu::WriteMenuPage(in.barText, in.colors, in.rows, templateText);

    if (in.rows.isEmpty()) {
        FUZZ_CHECK(page == menuform::NoRowsMessage());
        return 0;
    }
    if (!IsMain(in.rows.first())) {
        FUZZ_CHECK(page == menuform::FirstRowNotMainMenuMessage());
        return 0;
    }
    CheckMarkup(in.rows);

    // One pass: a value is never searched again, whatever it holds.
    const QList<slipmenu::Placeholder> echo = {{u"A", QStringLiteral("*A*")}, {u"B", in.barText}};
    FUZZ_CHECK(slipmenu::FillPlaceholders(templateText, {{u"A", QStringLiteral("*A*")}}) ==
               templateText);
    FUZZ_CHECK(slipmenu::FillPlaceholders(QStringLiteral("*B**A*"), echo) ==
               in.barText + QStringLiteral("*A*"));

    if (!in.ownTemplate) {
        bool starred = in.barText.contains(u'*');
        for (const MenuItem &row : in.rows)
            starred = starred || row.Name.contains(u'*') || row.Url.contains(u'*') ||
                      row.Target.contains(u'*');
        if (!starred)
            FUZZ_CHECK(!page.contains(QStringLiteral("*MENU")));
        FUZZ_CHECK(page.contains(slipmenu::BuildMenuMarkup(in.rows)));
        FUZZ_CHECK(page.startsWith(QStringLiteral("<!DOCTYPE html>\r\n")));
    }

    FUZZ_CHECK(menuform::EncodePageGb(page) == platform::toGb(page));
    return 0;
}
