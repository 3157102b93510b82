#pragma once

#include "PersonalEntry.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The personal catalogue: the one section "[Personal]" with its Number and
// its keys Personal001, ... It is read from where the Personal category reads
// it, with the main program's own private-profile reader, so the box and the
// category always see the same entries: the user's own catalogue in the data
// folder, or before the first change the one in the program folder. Changes
// are always written to the user's own, which then takes over with every
// entry the other one held.
class PersonalCatalogue {
public:
    // Entries trusted from a damaged Number, as the category list trusts it.
    static constexpr int MaxEntries = 100000;

    explicit PersonalCatalogue(const QString &programFolder);

    // The file changes are written to.
    QString path() const;

    // Reads the entries 1 to Number; a missing file has none. A file that is
    // there but cannot be read as a catalogue (a folder, too large) also
    // gives none, and then write() refuses to write, so that nothing of it
    // is lost.
    QVector<PersonalEntry> read();

    // Replaces the user's catalogue with these entries in one step, making
    // the data folder when it is missing. False, with the reason in `error`,
    // when it cannot be written; the old file is then left as it was.
    bool write(const QVector<PersonalEntry> &entries, QString *error) const;

    // The file's bytes for these entries: GB2312, CR LF line ends.
    static QByteArray Format(const QVector<PersonalEntry> &entries);

private:
    QString m_programFolder;
    QString m_readPath; // the file read() read last
    bool m_unreadable = false;
};
