#pragma once

#include <QString>

namespace pluginform {

// A text built at run time from UTF-8. A plug-in library hands its texts on
// to widgets and files that outlive it, so none of them may point into the
// library's own read-only data (as QStringLiteral would) once the host has
// unloaded it.
inline QString txt(const char *utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace pluginform
