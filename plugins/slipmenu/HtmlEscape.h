#pragma once

#include <QString>
#include <QStringView>

namespace slipmenu {

// Appends `text` to `out` so that a page shows it as typed, as element text
// or as a quoted attribute value: "&", "<", ">", '"' and "'" become
// character references.
void AppendHtmlEscaped(QString &out, QStringView text);

// `text` escaped as AppendHtmlEscaped does.
QString HtmlEscaped(QStringView text);

} // namespace slipmenu
