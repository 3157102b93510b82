/*
 * Keeps one non-blocking inotify descriptor and maps watch descriptors to folder paths in both
 * directions. Watch adds a folder once. TakeChanges drains the queued events without blocking and
 * turns file events into paths. A lost folder or a queue overflow sets the everything flag
 * instead, and a lost folder is dropped from both maps so a later Watch can add it again. If the
 * descriptor cannot be made, every Watch fails and no changes are reported.
 */
#include "find/FolderWatch.h"

#include "find/FindLog.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace find {

namespace {

// These are events on files inside the folder that mark a file as changed.
constexpr uint32_t kFileEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// These events mean the watch itself ended; IN_IGNORED also follows inotify_rm_watch.
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

} // namespace

FolderWatch::FolderWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_fd < 0)
        qCWarning(lcFind).noquote() << QStringLiteral("Folders are not watched for changes:")
                                    << QString::fromLocal8Bit(std::strerror(errno));
}

FolderWatch::~FolderWatch() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderWatch::Watch(const QString &folder) {
    // This check comes first, so an already watched folder costs no system call.
    if (m_folders.contains(folder))
        return true;
    if (m_fd < 0)
        return false;
    const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                       kFileEvents | kFolderGone | IN_ONLYDIR);
    if (wd < 0) {
        // A category folder that does not exist is common; running out of
        // watches (fs.inotify.max_user_watches) is worth telling.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            qCDebug(lcFind).noquote() << QStringLiteral("Not watched, no folder:") << folder;
        else
            qCWarning(lcFind).noquote() << QStringLiteral("Folder not watched for changes:")
                                        << folder << QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    m_byWatch.insert(wd, folder);
    m_folders.insert(folder, wd);
    return true;
}

void FolderWatch::Clear() {
    for (auto it = m_byWatch.constBegin(); it != m_byWatch.constEnd(); ++it)
        ::inotify_rm_watch(m_fd, it.key());
    m_byWatch.clear();
    m_folders.clear();
    // Events of the old watches still queued are read and dropped.
    TakeChanges();
}

FolderWatch::Changes FolderWatch::TakeChanges() {
    Changes changes;
    if (m_fd < 0)
        return changes;
    // The buffer is aligned so the events can be read in place.
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            break; // EAGAIN: nothing more
        }
        // Each record is its header plus len bytes of name, so the next record starts right after
        // them.
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event)) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                changes.everything = true;
                continue;
            }
            // Events of watches already dropped, such as those Clear removed, are skipped.
            const auto folder = m_byWatch.constFind(event->wd);
            if (folder == m_byWatch.constEnd())
                continue;
            if (event->mask & kFolderGone) {
                // The folder is no longer watched; its files are looked at
                // one by one until it is watched again.
                changes.everything = true;
                m_folders.remove(*folder);
                m_byWatch.erase(folder);
                continue;
            }
            // Only events that name a file inside the folder give a path; events on the folder
            // itself carry no name.
            if (event->len > 0)
                changes.paths.insert(*folder + QFile::decodeName(event->name));
        }
    }
    return changes;
}

} // namespace find
