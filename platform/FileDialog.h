#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace platform {

// The program's file dialogs: always Qt's own dialog, never the desktop's,
// so that they look alike everywhere and speak the program's Chinese.
// Every file dialog of the program and its plug-in libraries is asked
// through here, which gives tests one place to answer them.
class FileDialog {
public:
    // Asks for an existing file in `folder` (the current folder when empty);
    // returns its path, or an empty string when the user cancels.
    static QString GetOpenFileName(QWidget *parent, const QString &objectName,
                                   const QString &caption, const QString &folder,
                                   const QStringList &nameFilters);
    // Asks for a file to save to, offering `fileName` in `folder` and adding
    // `defaultSuffix` to a name typed without one; the dialog asks before
    // the user picks a file that exists. Returns the path, or an empty
    // string when the user cancels.
    static QString GetSaveFileName(QWidget *parent, const QString &objectName,
                                   const QString &caption, const QString &folder,
                                   const QStringList &nameFilters, const QString &fileName,
                                   const QString &defaultSuffix);
    // Asks with a dialog the caller set up and keeps, so that it opens in
    // the folder of the last choice; returns the chosen path, or an empty
    // string when the user cancels.
    static QString Ask(QFileDialog &dialog);

    // Tests answer file dialogs through this hook. The next dialog asked is
    // not shown: it answers `fileName`, or, for an empty name, is cancelled.
    // A dialog kept by its caller then opens in the answer's folder, as
    // after a choice of the user. The answer is kept with the application
    // object, so it also reaches the copy of this code that a plug-in
    // library links.
    static void SetNextFileName(const QString &fileName);
    // No answer waits any more: dialogs are shown again.
    static void ClearNextFileName();

    // What the dialogs answered through the hook looked like, the last of
    // them in full.
    struct Asked {
        int count = 0; // dialogs answered through the hook so far
        QString objectName;
        QString caption;
        QStringList nameFilters;
        // The patterns its file list shows.
        QStringList listedPatterns;
        bool nativeDialog = false;
        bool saving = false;
    };
    static Asked LastAsked();
};

} // namespace platform
