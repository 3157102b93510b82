#pragma once

#include "PersonalEntry.h"

#include <QString>
#include <QStringList>
#include <QVector>

class PersonalStore;

// A personal collection as one file, to take to another machine or give to
// someone: a ZIP archive holding "personal.tvo" (the catalogue of the
// entries it carries, in the catalogue's own format, each entry naming its
// code file by its path inside the archive, "personal/..."), the code files
// and the images the entries list ("images/..."). A folder laid out the same
// way imports as well.
namespace PersonalArchive {

// Limits of what an import reads: an archive (or folder) larger, expanding
// to more, or with more members is refused before anything is written.
constexpr qint64 MaxArchiveBytes = 64 * 1024 * 1024;
constexpr qint64 MaxExpandedBytes = 64 * 1024 * 1024;
constexpr int MaxMembers = 10000;

// The catalogue inside an archive.
QString CatalogueName();

// Writes `entries` of the store's collection, with their code and images,
// to the archive `path` in one step: a file already there is replaced only
// once the new one is complete. False, with the reason for the user in
// `error`, when an entry's code cannot be read or the file cannot be
// written; nothing is then written.
bool Export(const QString &path, const QVector<PersonalEntry> &entries, const PersonalStore &store,
            QString *error);

struct ImportResult {
    int added = 0;
    // Captions the collection had already, as "old → new".
    QStringList renamed;
};

// Appends the entries of the archive (or folder) at `path` to the store's
// collection: their code files go into the box's folder and their images
// into the user's images folder, under names that are not taken, and a
// caption the collection has already gets a number. The archive is not
// trusted: member paths that are absolute or lead upwards, links, devices,
// too much, damage, or entries naming files the archive lacks make the whole
// import fail with the reason in `error`. All or nothing: on failure the
// collection and the data folder are as they were.
bool Import(const QString &path, PersonalStore &store, ImportResult *result, QString *error);

} // namespace PersonalArchive
