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

    // Replaces the entries of the user's catalogue with these in one step,
    // making the data folder when it is missing. Everything else the file
    // read last holds (other sections, other keys, comments, blank lines)
    // is kept as it was. False, with the reason in `error`, when it cannot
    // be written; the old file is then left as it was.
    bool write(const QVector<PersonalEntry> &entries, QString *error) const;

    // The file's bytes for these entries: GB2312, CR LF line ends.
    static QByteArray Format(const QVector<PersonalEntry> &entries);
    // `base`, a catalogue file's bytes, with the entries of its section
    // "[Personal]" replaced by these: Number and the keys Personal001 up to
    // the larger of the old and the new Number go, the new ones take the
    // place of the first of them (or follow the section's line), and every
    // other line stays byte for byte, in its order. A file without the
    // section gets it at its end. A UTF-16 file stays UTF-16; any other is
    // written as GB2312, as the reader reads it.
    static QByteArray Format(const QByteArray &base, const QVector<PersonalEntry> &entries);

private:
    QString m_programFolder;
    QString m_readPath; // the file read() read last
    bool m_unreadable = false;
};
