/*
 * Opens the program's help file in a single help window, or reuses the one already open. A
 * function-local static QPointer tracks that window; it becomes null when the window is deleted on
 * close or at quit, so the next call builds a new one. A reused window goes back to its default
 * topic.
 */
#include "help/ProgramHelp.h"

#include "help/ChmFile.h"
#include "help/HelpLog.h"
#include "help/HelpWindow.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<HelpWindow> &OpenHelpWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

bool ShowProgramHelp(QWidget *owner) {
    if (!ChmFile::LibraryAvailable())
        return false;
    const QString path = platform::ProgramFolder() + QStringLiteral("ghelp.chm");
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcHelp).noquote() << QStringLiteral("Help not shown, no help file %1").arg(path);
        return false;
    }

    QPointer<HelpWindow> &window = OpenHelpWindow();
    // Deleting the window nulls the QPointer, so the branch below builds a window for the new
    // path.
    if (!window.isNull() && window->chm().path() != path)
        delete window.data();
    if (window.isNull()) {
        std::unique_ptr<ChmFile> chm = ChmFile::Open(path);
        if (chm == nullptr)
            return false;
        window = new HelpWindow(std::move(chm));
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Like the system's help viewer, the window does not hold the program
        // open once the main window has closed.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        // Deletes the window at quit, since closing the main window does not close it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window.data(),
                         &QObject::deleteLater);
        if (owner != nullptr) {
            QRect frame = window->frameGeometry();
            frame.moveCenter(owner->window()->frameGeometry().center());
            window->move(frame.topLeft());
        }
    } else {
        window->showDefaultTopic();
    }
    // show() alone would leave a minimised window minimised.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return true;
}
