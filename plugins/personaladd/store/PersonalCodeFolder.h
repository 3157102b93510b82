#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The folder "personal/" in the user's data folder, where the box keeps the
// code of the effects it creates, one GB2312 page per effect. Code files
// anywhere else belong to the user and are never written or removed.
class PersonalCodeFolder {
public:
    // `programFolder` is where relative targets of older entries are found.
    explicit PersonalCodeFolder(const QString &programFolder);

    QString path() const; // ends with "/"

    // The file an entry's target names, found as the main program finds it
    // (platform::PersonalCodePath).
    QString Resolve(const QString &target) const;
    // The target an entry stores for `path`, one of this folder's files: a
    // path relative to the data folder, which stays true when the data
    // folder or the program moves.
    static QString TargetOf(const QString &path);

    // True when the target is a file the box created: it lies directly in
    // this folder.
    bool Owns(const QString &target) const;

    // The file's text with "\n" line ends; nothing when it cannot be read.
    std::optional<QString> ReadCode(const QString &target) const;

    // The absolute path of a file of this folder that does not exist yet,
    // for the code of a new effect; the entry stores TargetOf() it.
    QString NewCodeFilePath() const;

    // Writes `code` as a GB2312 page with CR LF line ends to `path`, one of
    // this folder's files, creating the folder when it is missing. False,
    // with the reason in `error`, when it cannot be written.
    bool WriteCodeFile(const QString &file, const QString &code, QString *error) const;

    // Removes a file the box created, unless one of `stillUsed` (targets of
    // the remaining entries) names it too.
    void RemoveCodeFile(const QString &target, const QStringList &stillUsed) const;

private:
    QString m_programFolder;
};
