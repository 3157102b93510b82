#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace slipmenu {

// A placeholder of the page template, "*NAME*", and the text it stands for.
struct Placeholder {
    QStringView Name; // NAME, without the stars
    QString Value;
};

// `templateText` with every placeholder it holds replaced by its value, in
// one pass from the start. Values are inserted as they are and never
// searched again, so a menu text that reads like a placeholder stays as
// typed; a "*" that begins no known placeholder is kept.
QString FillPlaceholders(QStringView templateText, const QList<Placeholder> &placeholders);

} // namespace slipmenu
