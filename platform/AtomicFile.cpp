#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace platform {

namespace {

QString Shown(const QString &path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Why `path` could not be written, told from its folder where that says
// more than the system's own words (`systemError`).
QString WhyNotWritten(const QString &path, qint64 bytes, const QString &systemError) {
    const QString folder = QFileInfo(path).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists())
        return QStringLiteral("文件夹“%1”不存在。").arg(Shown(folder));
    if (!folderInfo.isDir())
        return QStringLiteral("“%1”不是文件夹。").arg(Shown(folder));
    if (!folderInfo.isWritable())
        return QStringLiteral("不能在文件夹“%1”中写入文件：没有写入的权限，或它在只读的磁盘上。")
            .arg(Shown(folder));
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() < bytes + 4096)
        return QStringLiteral("磁盘空间不足，无法写入“%1”。").arg(Shown(path));
    return QStringLiteral("无法写入“%1”：%2").arg(Shown(path), systemError);
}

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile()) {
        if (error)
            *error = QStringLiteral("“%1”不是普通文件，不能用新的内容替换它。").arg(Shown(path));
        return false;
    }
    QSaveFile file(path);
    // Never fall back to writing the file in place: a half-written file would
    // lose what the old one held.
    file.setDirectWriteFallback(false);
    // Unbuffered, so a write that fails (a full disk) fails here. Buffered,
    // the bytes would only be written by commit(), which does not notice that
    // failure and puts the empty new file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = WhyNotWritten(path, bytes.size(), file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = WhyNotWritten(path, bytes.size(), file.errorString());
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = WhyNotWritten(path, bytes.size(), file.errorString());
        return false;
    }
    return true;
}

bool MakeFolder(const QString &folder, QString *error) {
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    if (error)
        *error = QStringLiteral("无法建立文件夹“%1”。").arg(Shown(folder));
    return false;
}

} // namespace platform
