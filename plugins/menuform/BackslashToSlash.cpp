/*
 * Replaces every backslash with a slash in a copy of the argument.
 */
#include "BackslashToSlash.h"

namespace menuform {

QString BackslashToSlash(const QString &url) {
    QString result = url;
    result.replace(QChar(u'\\'), QChar(u'/'));
    return result;
}

} // namespace menuform
