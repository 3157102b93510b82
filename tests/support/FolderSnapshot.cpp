/*
 * Walks every entry below root, hidden and system ones included, and keys each by its path
 * relative to root, so two snapshots compare equal only when names, kinds and contents all match.
 */
#include "FolderSnapshot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QMap<QString, QByteArray> FolderSnapshot(const QString &root) {
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = base.relativeFilePath(info.filePath());
        // Tested before isDir, since isDir is also true for a link to a folder, which is then
        // recorded by target and not as a folder.
        if (info.isSymLink()) {
            tree.insert(name, "link to " + QFile::encodeName(info.symLinkTarget()));
        } else if (info.isDir()) {
            tree.insert(name + u'/', QByteArray());
        } else {
            QFile file(info.filePath());
            tree.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "(unreadable)");
        }
    }
    return tree;
}
