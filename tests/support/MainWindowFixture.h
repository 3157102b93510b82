#pragma once

#include "support/ProgramFolderFixture.h"

#include <QString>
#include <QStringList>

#include <memory>

class TForm_Main;
class QAbstractButton;
class QAction;
class QPlainTextEdit;

// A temporary program folder with the test plug-ins installed and the real
// main window on it; plug-in calls are logged to a file the test reads.
class MainWindowFixture : public ProgramFolderFixture {
public:
    MainWindowFixture();
    ~MainWindowFixture();

    // Creates (or re-creates) the window after the catalogue is written.
    TForm_Main *open();
    TForm_Main *form() const { return m_form.get(); }
    void close();

    QPlainTextEdit *code() const;
    QAbstractButton *button(const char *name) const;
    QAction *action(const char *name) const;
    void clickCategory(const char *buttonName) const;
    void select(int row) const; // 0-based, as a click would
    QString codeText() const;

    // The plug-in calls logged since the last call.
    QStringList takePluginLog();

    // Answers the next save dialog with `path`, as if the user chose it
    // there; cancels it when `path` is empty. What the dialog looked like is
    // kept in saveDialog().
    struct SaveDialogSeen {
        int shown = 0;
        QString objectName;
        QStringList nameFilters;
    };
    void answerSaveDialog(const QString &path);
    SaveDialogSeen saveDialog() const;

private:
    std::unique_ptr<TForm_Main> m_form;
    QString m_log;
    // File dialogs answered before this fixture was made.
    int m_dialogsBefore = 0;
};
