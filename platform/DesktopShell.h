#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Asks the desktop to open a local file (the browser for a page) or an
// address (a web page, a new mail for "mailto:"). With nothing registered to
// open it, nothing happens for the user; the refusal is logged.
void ShellOpenFile(const QString &path);
void ShellOpenUrl(const QUrl &url);

} // namespace platform
