/*
 * Stores one draft as a JSON object in a fixed file of the user's data folder. Keep writes the
 * fields under fixed keys, and Load reads them back. Discard deletes the file.
 */
#include "PersonalDraft.h"

#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/TextFile.h"
#include "pluginform/PluginText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using pluginform::txt;

constexpr qint64 MaxDraftBytes = 2 * platform::MaxCodeFileBytes;

} // namespace

QString PersonalDraft::Path() {
    return platform::UserDataFolder() + txt("personal-draft.json");
}

std::optional<PersonalDraft> PersonalDraft::Load() {
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(Path(), MaxDraftBytes);
    if (!bytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    // Bytes that are not JSON, or JSON whose top level is not an object, give no draft.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    PersonalDraft draft;
    // A missing or non-integer row reads as -1, a new entry. Missing texts read empty, and image
    // items that are not strings become empty names.
    draft.row = object.value(txt("row")).toInt(-1);
    draft.entryValue = object.value(txt("entry")).toString();
    draft.caption = object.value(txt("caption")).toString();
    for (const auto &image : object.value(txt("images")).toArray())
        draft.images.append(image.toString());
    draft.code = object.value(txt("code")).toString();
    return draft;
}

bool PersonalDraft::Keep(QString *error) const {
    QJsonObject object;
    object.insert(txt("row"), row);
    object.insert(txt("entry"), entryValue);
    object.insert(txt("caption"), caption);
    object.insert(txt("images"), QJsonArray::fromStringList(images));
    object.insert(txt("code"), code);
    // The whole file is replaced in one atomic write, so it holds either the old draft or the new
    // one.
    return platform::MakeFolder(platform::UserDataFolder(), error) &&
           platform::WriteFileAtomically(Path(), QJsonDocument(object).toJson(), error);
}

void PersonalDraft::Discard() {
    // A missing file, or one that cannot be removed, is passed over silently.
    QFile::remove(Path());
}
