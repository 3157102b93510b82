/*
 * Hands a local file or an address to QDesktopServices; when the desktop refuses, the only effect
 * is a warning in the platform log, and the caller goes on either way.
 */
#include "platform/DesktopShell.h"

#include "platform/PlatformLog.h"

#include <QDesktopServices>

namespace platform {

void ShellOpenFile(const QString &path) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("The desktop opened nothing for the file") << path;
}

void ShellOpenUrl(const QUrl &url) {
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("The desktop opened nothing for the address") << url.toString();
}

} // namespace platform
