/*
 * Keeps the entries last read or written and turns each edit into a whole new list. Save, Remove,
 * Move and Append copy m_entries and change the copy. commit writes it and only on success
 * replaces m_entries. Code files are ordered around that write: a new one is written before it and
 * deleted again if it fails, and an old one is removed only after it, when no remaining entry
 * names it. Edits start from m_entries, so Reload is called first to have it hold the catalogue.
 */
#include "PersonalStore.h"

#include "pluginform/PluginText.h"

#include <QDir>
#include <QFile>

namespace {

using pluginform::txt;

} // namespace

PersonalStore::PersonalStore(const QString &programFolder)
    : m_programFolder(programFolder), m_catalogue(programFolder), m_codeFolder(programFolder) {}

const QVector<PersonalEntry> &PersonalStore::Reload() {
    // The entries are replaced even when read() gives none.
    m_entries = m_catalogue.read();
    return m_entries;
}

QStringList PersonalStore::Captions() const {
    QStringList captions;
    for (const PersonalEntry &entry : m_entries)
        captions.append(entry.caption());
    return captions;
}

QStringList PersonalStore::targetsOf(const QVector<PersonalEntry> &entries) {
    QStringList targets;
    for (const PersonalEntry &entry : entries)
        targets.append(entry.target());
    return targets;
}

bool PersonalStore::commit(const QVector<PersonalEntry> &entries, QString *error) {
    QString reason;
    // On failure m_entries keeps the old list, so the store and the file still agree.
    if (m_catalogue.write(entries, &reason)) {
        m_entries = entries;
        return true;
    }
    if (error)
        *error = txt("无法保存个人特效目录 %1：\n%2\n目录中原有的特效没有改变。")
                     .arg(QDir::toNativeSeparators(m_catalogue.path()), reason);
    return false;
}

int PersonalStore::Save(int row, const QString &caption, const QStringList &images,
                        const std::optional<QString> &code, QString *error) {
    // A row past the end is saved as a new entry, like any negative row.
    if (row >= m_entries.size())
        row = -1;
    const QString oldTarget = row >= 0 ? m_entries.at(row).target() : QString();
    // A new entry always gets its own file, empty when no code is given.
    const bool newFile = row < 0 || code.has_value();
    // The name is only chosen here; nothing is on disk until the refusal check passes.
    const QString file = newFile ? m_codeFolder.NewCodeFilePath() : QString();
    const QString target = newFile ? PersonalCodeFolder::TargetOf(file) : oldTarget;
    // The check uses the target the entry will store, so a new file's name counts toward the byte
    // limit.
    const QString refusal = PersonalEntry::Refusal(caption, images, target);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return -1;
    }
    QString reason;
    // The code is written before the catalogue, so failing here leaves everything unchanged.
    if (newFile && !m_codeFolder.WriteCodeFile(file, code.value_or(QString()), &reason)) {
        if (error)
            *error = txt("无法保存特效代码 %1：\n%2\n个人特效没有改变。")
                         .arg(QDir::toNativeSeparators(file), reason);
        return -1;
    }
    QVector<PersonalEntry> entries = m_entries;
    const PersonalEntry entry = PersonalEntry::Compose(caption, images, target);
    // With three entries and row -1, the entry is appended and 3 is returned.
    const int savedRow = row >= 0 ? row : int(entries.size());
    if (row >= 0)
        entries[row] = entry;
    else
        entries.append(entry);
    if (!commit(entries, error)) {
        // The catalogue still names the old file, so the new one, named by nobody, is removed.
        if (newFile)
            QFile::remove(file);
        return -1;
    }
    // The old file goes only after the catalogue stops naming it. The remaining targets are passed
    // so that a file another entry shares stays.
    if (newFile && row >= 0)
        m_codeFolder.RemoveCodeFile(oldTarget, targetsOf(entries));
    return savedRow;
}

QString PersonalStore::Refusal(int row, const QString &caption, const QStringList &images,
                               bool newCode) const {
    const bool existing = row >= 0 && row < m_entries.size();
    // A new file name is made only to measure the target the same way Save will. Save makes its
    // own name again.
    const QString target = existing && !newCode
                               ? m_entries.at(row).target()
                               : PersonalCodeFolder::TargetOf(m_codeFolder.NewCodeFilePath());
    return PersonalEntry::Refusal(caption, images, target);
}

bool PersonalStore::Remove(int row, QString *error) {
    if (row < 0 || row >= m_entries.size())
        return false;
    QVector<PersonalEntry> entries = m_entries;
    const PersonalEntry removed = entries.takeAt(row);
    if (!commit(entries, error))
        return false;
    // The removed entry's file is deleted only once the catalogue without it is written.
    m_codeFolder.RemoveCodeFile(removed.target(), targetsOf(entries));
    return true;
}

bool PersonalStore::Move(int row, int step, QString *error) {
    const int other = row + step;
    // Moving row 0 up or the last row down returns false without setting `error`.
    if (row < 0 || other < 0 || row >= m_entries.size() || other >= m_entries.size())
        return false;
    QVector<PersonalEntry> entries = m_entries;
    entries.swapItemsAt(row, other);
    return commit(entries, error);
}

bool PersonalStore::Append(const QVector<PersonalEntry> &added, QString *error) {
    QVector<PersonalEntry> entries = m_entries;
    entries.append(added);
    // The combined count is checked, so 99,999 entries plus 2 imported ones are refused before
    // anything is written.
    if (entries.size() > PersonalCatalogue::MaxEntries) {
        if (error)
            *error = txt("个人特效最多 %1 条，导入后会超过这个数目。")
                         .arg(PersonalCatalogue::MaxEntries);
        return false;
    }
    return commit(entries, error);
}
