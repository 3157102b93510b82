/*
 * Keeps the code files the box creates in one folder of the user's data folder, and decides which
 * targets the box may touch. A target becomes a file through the platform path helpers. Owns
 * accepts a target only when the canonical folder of its resolved file is this folder.
 * RemoveCodeFile deletes only what Owns accepts and no remaining target resolves to.
 * NewCodeFilePath picks a timestamped name that is free when it looks, and WriteCodeFile makes the
 * folder before its atomic write.
 */
#include "PersonalCodeFolder.h"

#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/TextFile.h"
#include "pluginform/PluginText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using pluginform::txt;

// A path with symbolic links resolved as far as it exists, so that two
// spellings of one file compare equal.
QString Canonical(const QString &path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so the cleaned absolute path
    // stands in; a file not yet written still compares.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

PersonalCodeFolder::PersonalCodeFolder(const QString &programFolder)
    : m_programFolder(programFolder) {}

QString PersonalCodeFolder::path() const {
    return platform::PersonalCodeFolder();
}

QString PersonalCodeFolder::Resolve(const QString &target) const {
    return platform::PersonalCodePath(target, m_programFolder);
}

QString PersonalCodeFolder::TargetOf(const QString &path) {
    return platform::PersonalCodeTarget(QFileInfo(path).fileName());
}

bool PersonalCodeFolder::Owns(const QString &target) const {
    if (target.isEmpty())
        return false;
    const QFileInfo file(Resolve(target));
    // A target resolving to a path that ends in a separator names no file and is never owned.
    if (file.fileName().isEmpty())
        return false;
    // Only the parent folder is compared, so a file directly in this folder counts even before it
    // exists, while a file in a subfolder does not.
    return Canonical(file.absolutePath()) == Canonical(path());
}

std::optional<QString> PersonalCodeFolder::ReadCode(const QString &target) const {
    if (target.isEmpty())
        return std::nullopt;
    // An empty target gives nothing rather than resolving to the folder itself.
    return platform::ReadTextFile(Resolve(target));
}

QString PersonalCodeFolder::NewCodeFilePath() const {
    // Named after the moment it is made; a number follows when that name is
    // taken already.
    const QString folder = path();
    const QString stem =
        txt("efx") + QDateTime::currentDateTime().toString(txt("yyyyMMdd-hhmmss-zzz"));
    QString file = folder + stem + txt(".htm");
    // exists() follows links and is false for a dangling one, hence the separate link test. Two
    // saves in the same millisecond give stem.htm, then stem-2.htm.
    for (int n = 2; QFileInfo::exists(file) || QFileInfo(file).isSymLink(); ++n)
        file = folder + stem + u'-' + QString::number(n) + txt(".htm");
    return file;
}

bool PersonalCodeFolder::WriteCodeFile(const QString &file, const QString &code,
                                       QString *error) const {
    // When the folder cannot be made, nothing is written and `error` holds MakeFolder's reason.
    return platform::MakeFolder(path(), error) &&
           platform::WriteFileAtomically(file, platform::PageBytes(code), error);
}

void PersonalCodeFolder::RemoveCodeFile(const QString &target, const QStringList &stillUsed) const {
    if (!Owns(target))
        return;
    const QString file = Canonical(Resolve(target));
    for (const QString &other : stillUsed) {
        // Canonical forms are compared, so another entry naming the same file by another spelling
        // keeps it.
        if (!other.isEmpty() && Canonical(Resolve(other)) == file)
            return;
    }
    // A failed removal is not reported.
    QFile::remove(Resolve(target));
}
