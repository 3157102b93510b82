#pragma once

#include "platform/ProgramFolder.h"

#include <QString>

// Where each of the program's files lives, in one place.
//
// - The program's own files (catalogue, effect code, images, plug-ins, help)
//   lie in the program folder, ProgramFolder(): the folder the running
//   executable really is in, wherever the program was installed or copied.
//   They are only ever read: an installed program folder belongs to root.
// - What the user makes is kept in the user's data folder, UserDataFolder():
//   the personal catalogue "personal.tvo" and the personal effects' code
//   files in "personal/".
// - The preview page and the images it shows are written to PreviewFolder(),
//   in the user's cache folder, afresh on every preview.
// The user's folders follow the XDG base directories ($XDG_DATA_HOME,
// $XDG_CACHE_HOME, by default ~/.local/share and ~/.cache). Nothing is ever
// written into the program folder.
namespace platform {

// $XDG_DATA_HOME/quillary/, ending with "/"; made when first written to.
QString UserDataFolder();

// $XDG_CACHE_HOME/quillary/preview/, ending with "/".
QString PreviewFolder();
// The preview page, PreviewFolder() + "example.htm".
QString PreviewPagePath();

// The personal catalogue the program reads: the user's own,
// UserPersonalCataloguePath(), once it exists; until then the one in the
// program folder, "system/personal.tvo" (shipped, or left by an older copy
// that kept the user's effects there).
QString PersonalCataloguePath(const QString &programFolder = ProgramFolder());
// Where changes to the personal catalogue are written.
QString UserPersonalCataloguePath();
// The personal catalogue in the program folder, read until the user's own
// exists.
QString ShippedPersonalCataloguePath(const QString &programFolder = ProgramFolder());

// The folder of the personal effects' code files, UserDataFolder() +
// "personal/".
QString PersonalCodeFolder();
// The images of personal effects brought in from elsewhere,
// UserDataFolder() + "images/". Their names never clash with the program's
// own images, so an entry's image name means one file wherever it is found.
QString UserImagesFolder();
// The image file an entry's image name means: the program's images folder
// holds it, or else the user's.
QString ImageFilePath(const QString &name, const QString &programFolder = ProgramFolder());

// What a personal entry stores for a code file of PersonalCodeFolder(): its
// path relative to the data folder, so the entry still finds the file after
// the data folder or the program has moved.
QString PersonalCodeTarget(const QString &fileName);
// The code file a personal entry's target names. An absolute path stands as
// it is. A relative one is taken from the user's data folder when the file
// is there, otherwise from the program folder (where older copies and the
// shipped catalogue took it from); empty stays empty.
QString PersonalCodePath(const QString &target, const QString &programFolder = ProgramFolder());

} // namespace platform
