#pragma once

#include "PersonalCatalogue.h"
#include "PersonalCodeFolder.h"
#include "PersonalEntry.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The personal collection as the box changes it: its entries, and every
// change to them as one step that either happens whole or leaves the
// catalogue and the code files as they were. New code always goes into a
// new file, the catalogue is replaced in one atomic write, and an old code
// file goes only once the catalogue no longer names it.
class PersonalStore {
public:
    // `programFolder` ends with "/": the shipped personal catalogue and the
    // images are found there.
    explicit PersonalStore(const QString &programFolder);

    // Reads the catalogue afresh.
    const QVector<PersonalEntry> &Reload();
    const QVector<PersonalEntry> &entries() const { return m_entries; }
    QStringList Captions() const;

    const PersonalCatalogue &catalogue() const { return m_catalogue; }
    const PersonalCodeFolder &codeFolder() const { return m_codeFolder; }
    const QString &programFolder() const { return m_programFolder; }

    // Saves the entry at `row` (-1: a new one, appended) with these fields.
    // With `code`, the code goes into a new file of the box's folder and the
    // entry names it; without, the entry keeps its code file. The row saved,
    // or -1 with the reason in `error` (a sentence for the user); nothing
    // has then changed.
    int Save(int row, const QString &caption, const QStringList &images,
             const std::optional<QString> &code, QString *error);
    // Why Save would refuse these fields, as a message for the user; empty
    // when it would not.
    QString Refusal(int row, const QString &caption, const QStringList &images, bool newCode) const;
    // Removes the entry at `row`, and its code file when the box made it and
    // no other entry names it.
    bool Remove(int row, QString *error);
    // Swaps the entry at `row` with the one `step` rows away.
    bool Move(int row, int step, QString *error);

    // Appends `added` to the catalogue in one write; the files they name
    // must be in place. False, with the reason, when it cannot be written.
    bool Append(const QVector<PersonalEntry> &added, QString *error);

private:
    bool commit(const QVector<PersonalEntry> &entries, QString *error);
    static QStringList targetsOf(const QVector<PersonalEntry> &entries);

    QString m_programFolder;
    PersonalCatalogue m_catalogue;
    PersonalCodeFolder m_codeFolder;
    QVector<PersonalEntry> m_entries;
};
