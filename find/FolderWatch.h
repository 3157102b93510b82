#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace find {

// Tells which files of a few folders were written, made, removed or renamed
// since it was last asked, without looking at each file: the kernel keeps
// the list (inotify). Asked only when the index is brought up to date, so it
// needs no event loop and no thread.
class FolderWatch {
public:
    struct Changes {
        QSet<QString> paths; // folder + file name of every file that changed
        // Events were lost, or a watched folder itself went away: anything may
        // have changed.
        bool everything = false;
    };

    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // Watches `folder` (ending with "/"); false when it cannot be watched
    // (missing, not a folder, no watches left), so its files must be looked
    // at one by one.
    bool Watch(const QString &folder);
    bool IsWatched(const QString &folder) const { return m_folders.contains(folder); }
    // Stops watching every folder.
    void Clear();

    Changes TakeChanges();

private:
    int m_fd = -1;
    QHash<int, QString> m_byWatch;
    QHash<QString, int> m_folders;
};

} // namespace find
