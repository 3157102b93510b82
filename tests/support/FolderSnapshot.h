#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Every file, folder and link under `root`, with the files' bytes: what a
// test compares before and after to see that nothing was written. Folders
// are named with a trailing "/", links by their target.
QMap<QString, QByteArray> FolderSnapshot(const QString &root);
