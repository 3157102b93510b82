/*
 * Reads and writes the single-section personal catalogue as a private profile. read() takes the
 * entries from the catalogue path found for the program folder, and records whether a file exists
 * there that cannot be taken as a catalogue. write() checks that record, so read() has to run
 * first for the refusal to apply. Otherwise write() formats the entries and replaces the user's
 * catalogue file atomically.
 */
#include "PersonalCatalogue.h"

#include "catalogue/CatalogueEntry.h"
#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/Gb2312.h"
#include "platform/PrivateProfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QString txt(const char *utf8) {
    return QString::fromUtf8(utf8);
}

QString SectionName() {
    return txt("Personal");
}

} // namespace

PersonalCatalogue::PersonalCatalogue(const QString &programFolder)
    : m_programFolder(programFolder) {}

QString PersonalCatalogue::path() const {
    return platform::UserPersonalCataloguePath();
}

QVector<PersonalEntry> PersonalCatalogue::read() {
    const QString path = platform::PersonalCataloguePath(m_programFolder);
    m_readPath = path;
    const QFileInfo info(path);
    // A missing file is not marked unreadable, so write() stays allowed. Only a file that exists
    // yet is a folder, cannot be read or is over the profile's size limit blocks it.
    m_unreadable = info.exists() && (!info.isFile() || !info.isReadable() ||
                                     info.size() > platform::PrivateProfile::MaxFileBytes);
    QVector<PersonalEntry> entries;
    if (m_unreadable)
        return entries;
    const platform::PrivateProfile profile = platform::PrivateProfile::fromFile(path);
    const QString section = SectionName();
    // A Number of zero or below runs the loop no times; a larger one is cut to MaxEntries.
    const int number = std::min(profile.readInt(section, txt("Number")), MaxEntries);
    entries.reserve(number);
    for (int i = 1; i <= number; ++i)
        entries.append(PersonalEntry(profile.readString(section, section + PadEntryIndex(i))));
    return entries;
}

QByteArray PersonalCatalogue::Format(const QVector<PersonalEntry> &entries) {
    const QString section = SectionName();
    QString text =
        u'[' + section + txt("]\r\nNumber=") + QString::number(entries.size()) + txt("\r\n");
    for (qsizetype i = 0; i < entries.size(); ++i)
        text += section + PadEntryIndex(int(i + 1)) + u'=' + entries.at(i).value() + txt("\r\n");
    return platform::toGb(text);
}

bool PersonalCatalogue::write(const QVector<PersonalEntry> &entries, QString *error) const {
    if (m_unreadable) {
        if (error)
            *error = txt("%1 无法读取，特效箱不会改写个人特效目录，以免其中的内容丢失。")
                         .arg(QDir::toNativeSeparators(m_readPath));
        return false;
    }
    return platform::MakeFolder(platform::UserDataFolder(), error) &&
           platform::WriteFileAtomically(path(), Format(entries), error);
}
