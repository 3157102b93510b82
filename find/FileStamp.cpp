/*
 * Reads a file's stamp with fstatat; if the call fails, the result is the null stamp.
 */
#include "find/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace find {

FileStamp StampAt(int folderFd, const QByteArray &name) {
    struct stat st;
    if (::fstatat(folderFd, name.constData(), &st, 0) != 0)
        return {};
    FileStamp stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    // For example, 3 s and 7 ns become 3000000007 ns.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace find
