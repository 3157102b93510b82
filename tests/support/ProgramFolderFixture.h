#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>

// A temporary program folder (system/, the category folders and images/)
// that the program's code reads through platform::ProgramFolder(), the
// user's data and cache folders in another temporary folder ($XDG_DATA_HOME
// and $XDG_CACHE_HOME while the fixture lives), plus a recorder for message
// boxes that answers them from a queue.
class ProgramFolderFixture {
public:
    struct Message {
        QString text;
        QString caption;
        int flags;
    };

    ProgramFolderFixture();
    ~ProgramFolderFixture();

    QString path() const; // ends with "/"
    QString file(const QString &relative) const { return path() + relative; }
    // The program's folder in the user's data folder, and the preview
    // folder in the user's cache folder; both end with "/".
    QString dataFolder() const { return m_user.path() + QStringLiteral("/data/quillary/"); }
    QString previewFolder() const {
        return m_user.path() + QStringLiteral("/cache/quillary/preview/");
    }

    // Paths are relative to the program folder, or absolute.
    // Writes UTF-8 `text` as GB2312 with CR LF line ends.
    void writeGb(const QString &relative, const QString &text) const;
    void writeBytes(const QString &relative, const QByteArray &bytes) const;
    QByteArray readBytes(const QString &relative) const;
    // Copies a built library into system/ under `name`.
    void installLibrary(const QString &builtPath, const QString &name) const;

    // Message boxes shown since the last call; answered with ID_OK unless an
    // answer was queued.
    QList<Message> takeMessages();
    void queueAnswer(int answer) { m_answers.push_back(answer); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_user;
    QByteArray m_oldData;
    QByteArray m_oldCache;
    QList<Message> m_messages;
    std::deque<int> m_answers;
};
