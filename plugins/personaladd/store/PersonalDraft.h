#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// An edit the box could not ask about: when the main program closes the box
// (a selection in its effect list, the program closing) the edit in the
// editor is kept here, in the user's data folder, and shown again the next
// time the box opens.
struct PersonalDraft {
    int row = -1;       // the entry edited; -1 for a new one
    QString entryValue; // that entry's value then, to find it again
    QString caption;
    QStringList images;
    QString code;

    // The file the draft is kept in.
    static QString Path();
    // The draft kept, if any and readable.
    static std::optional<PersonalDraft> Load();
    // Keeps this draft in place of any other; false with the reason when it
    // cannot be written.
    bool Keep(QString *error) const;
    static void Discard();
};
