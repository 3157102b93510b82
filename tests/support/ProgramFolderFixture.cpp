/*
 * Prepares the fixture's program folder with its subfolders, points the platform layer and the XDG
 * data and cache variables at the fixture's folders, and replaces message boxes with a hook that
 * records each one and returns queued answers. The destructor undoes each step, restoring the XDG
 * variables to their earlier values or removing them.
 */
#include "support/ProgramFolderFixture.h"

#include "platform/AppMessageBox.h"
#include "platform/Gb2312.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ProgramFolderFixture::ProgramFolderFixture() {
    QDir root(m_dir.path());
    for (const char *folder : {"system", "time", "text", "mouse", "windows", "picture", "play",
                               "Menu", "other", "images"})
        root.mkpath(QString::fromLatin1(folder));
    platform::SetProgramFolder(m_dir.path());
    // qgetenv gives a null array for an unset variable, which the destructor uses to unset it
    // rather than set it empty.
    m_oldData = qgetenv("XDG_DATA_HOME");
    m_oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_user.path() + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_user.path() + QStringLiteral("/cache")));
    platform::SetMessageBoxHook([this](const QString &text, const QString &caption, int flags) {
        m_messages.append({text, caption, flags});
        // With no queued answer every box returns ID_OK.
        if (m_answers.empty())
            return platform::ID_OK;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

ProgramFolderFixture::~ProgramFolderFixture() {
    platform::SetMessageBoxHook(nullptr);
    platform::SetProgramFolder(QString());
    for (const auto &[name, old] :
         {std::pair{"XDG_DATA_HOME", m_oldData}, std::pair{"XDG_CACHE_HOME", m_oldCache}}) {
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
}

QString ProgramFolderFixture::path() const {
    return m_dir.path() + QLatin1Char('/');
}

void ProgramFolderFixture::writeGb(const QString &relative, const QString &text) const {
    QString crlf = text;
    // Converting CRLF to LF first and then every LF to CRLF leaves one CRLF per line: "a\r\nb\n"
    // becomes "a\r\nb\r\n" instead of gaining a second CR.
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    writeBytes(relative, platform::toGb(crlf));
}

void ProgramFolderFixture::writeBytes(const QString &relative, const QByteArray &bytes) const {
    // Relative paths are taken inside the program folder, and the parent folders are made before
    // writing.
    const QString target = QDir::isAbsolutePath(relative) ? relative : file(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile f(target);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray ProgramFolderFixture::readBytes(const QString &relative) const {
    QFile f(QDir::isAbsolutePath(relative) ? relative : file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ProgramFolderFixture::installLibrary(const QString &builtPath, const QString &name) const {
    const QString target = file(QStringLiteral("system/") + name);
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    QFile::copy(builtPath, target);
}

QList<ProgramFolderFixture::Message> ProgramFolderFixture::takeMessages() {
    QList<Message> messages;
    messages.swap(m_messages);
    return messages;
}
