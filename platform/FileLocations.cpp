/*
 * Builds every path from two roots, the XDG data or cache location with "quillary/" added, and the
 * program folder passed in. Functions that look in two places return the first existing path, each
 * with its own fallback when neither exists.
 */
#include "platform/FileLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// The folders are named after the program, not after the application
// object's name, which is the test's or tool's own in anything but the
// program.
const QString kFolderName = QStringLiteral("quillary/");

QString WithSlash(QString folder) {
    // Gives one slash before kFolderName whatever writableLocation returns, so later paths join by
    // plain concatenation.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool Exists(const QString &path) {
    const QFileInfo info(path);
    // A dangling symbolic link, for which exists() is false, still counts, so the lookup stops at
    // the link instead of falling through to the other folder.
    return info.exists() || info.isSymLink();
}

} // namespace

QString UserDataFolder() {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           kFolderName;
}

QString UserImagesFolder() {
    return UserDataFolder() + QStringLiteral("images/");
}

QString ImageFilePath(const QString &name, const QString &programFolder) {
    QString own = programFolder + QStringLiteral("images/") + name;
    if (Exists(own))
        return own;
    const QString users = UserImagesFolder() + name;
    // With the name in neither folder, the program folder's path is the answer, not the user's.
    return Exists(users) ? users : own;
}

QString PreviewFolder() {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)) +
           kFolderName + QStringLiteral("preview/");
}

QString PreviewPagePath() {
    return PreviewFolder() + QStringLiteral("example.htm");
}

QString UserPersonalCataloguePath() {
    return UserDataFolder() + QStringLiteral("personal.tvo");
}

QString ShippedPersonalCataloguePath(const QString &programFolder) {
    return programFolder + QStringLiteral("system/personal.tvo");
}

QString PersonalCataloguePath(const QString &programFolder) {
    const QString own = UserPersonalCataloguePath();
    return Exists(own) ? own : ShippedPersonalCataloguePath(programFolder);
}

QString PersonalCodeFolder() {
    return UserDataFolder() + QStringLiteral("personal/");
}

QString PersonalCodeTarget(const QString &fileName) {
    return QStringLiteral("personal/") + fileName;
}

QString PersonalCodePath(const QString &target, const QString &programFolder) {
    // Empty and absolute targets return before any folder is consulted.
    if (target.isEmpty() || QDir::isAbsolutePath(target))
        return target;
    QString own = UserDataFolder() + target;
    if (Exists(own))
        return own;
    const QString shipped = programFolder + target;
    // With neither existing, the answer is the path under the data folder, where
    // PersonalCodeFolder keeps new code files.
    return Exists(shipped) ? shipped : own;
}

} // namespace platform
