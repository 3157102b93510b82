/*
 * Gives each help test its own program folder and silent message boxes. The constructor points the
 * program folder at a temporary directory, records message-box texts in messages and resets the
 * CHM library name, and the destructor closes the help windows before undoing each setting. The
 * free helpers find the shipped help and its page sources in the source tree, list the open help
 * windows, and turn a link or a contents caption into something a test can click.
 */
#include "HelpFixture.h"

#include "help/ChmFile.h"
#include "help/HelpWindow.h"
#include "platform/AppMessageBox.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>

HelpFixture::HelpFixture() {
    platform::SetProgramFolder(m_folder.path());
    // Each text is recorded and OK is returned at once, so nothing waits for a user.
    platform::SetMessageBoxHook([this](const QString &text, const QString &, int) {
        messages.append(text);
        return platform::ID_OK;
    });
    // An empty name restores the default library name, undoing whatever an earlier test set.
    ChmFile::SetLibraryName({});
}

HelpFixture::~HelpFixture() {
    CloseHelpWindows();
    ChmFile::SetLibraryName({});
    platform::SetMessageBoxHook(nullptr);
    platform::SetProgramFolder({});
}

bool HelpFixture::installShippedHelp() {
    // QFile::copy does not overwrite, so a second install into the same fixture fails.
    return QFile::exists(ShippedChm()) &&
           QFile::copy(ShippedChm(), m_folder.filePath(QStringLiteral("ghelp.chm")));
}

QString ShippedChm() {
    return QStringLiteral(QUILLARY_SOURCE_DIR "/content/ghelp.chm");
}

QString HelpSources() {
    return QStringLiteral(QUILLARY_SOURCE_DIR "/content/help/");
}

QString HelpTitle() {
    return QStringLiteral("妙码工坊 使用帮助");
}

QByteArray FileBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<HelpWindow *> HelpWindows() {
    QList<HelpWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<HelpWindow *>(widget))
            windows.append(window);
    }
    return windows;
}

void CloseHelpWindows() {
    for (HelpWindow *window : HelpWindows())
        window->close();
    // Runs the deletions that closing queued, so the windows are gone before HelpWindows is asked
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPoint LinkPoint(QTextBrowser *browser, const QString &href) {
    QTextDocument *document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref() != href)
                continue;
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            // The cursor rectangles at the fragment start and one character on bound the first
            // character; averaging their left edges puts x inside it, e.g. lefts 10 and 18 give
            // 14.
            const QRect before = browser->cursorRect(cursor);
            cursor.setPosition(fragment.position() + 1);
            const QRect after = browser->cursorRect(cursor);
            return QPoint((before.left() + after.left()) / 2, before.center().y());
        }
    }
    return {-1, -1};
}

QTreeWidgetItem *ContentsItem(QTreeWidget *tree, const QString &caption) {
    const QList<QTreeWidgetItem *> found =
        tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
