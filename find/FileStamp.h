#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace find {

// What tells whether a file changed since it was read: its identity, size
// and modification time. A missing or unreadable file has the null stamp.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;

    bool operator==(const FileStamp &other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedNs == other.modifiedNs;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

// The stamp of `name` in the folder open as `folderFd` (or, with AT_FDCWD,
// of the path `name`). Looking names up from an open folder spares walking
// the whole path for each of thousands of files.
FileStamp StampAt(int folderFd, const QByteArray &name);

} // namespace find
