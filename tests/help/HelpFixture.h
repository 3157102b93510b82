#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class HelpWindow;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// A temporary program folder for the help tests, with message boxes
// recorded instead of shown and the CHM library under its own name; undone
// (help windows closed too) when the fixture goes.
class HelpFixture {
public:
    HelpFixture();
    ~HelpFixture();
    HelpFixture(const HelpFixture &) = delete;
    HelpFixture &operator=(const HelpFixture &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    // Copies the shipped help file into the program folder as "ghelp.chm".
    bool installShippedHelp();

    // The texts of the message boxes shown so far.
    QStringList messages;

private:
    QTemporaryDir m_folder;
};

// The shipped help file, its page sources and its title.
QString ShippedChm();
QString HelpSources();
QString HelpTitle();
QByteArray FileBytes(const QString &path);

// The help windows that are open, and closing (and deleting) them all.
QList<HelpWindow *> HelpWindows();
void CloseHelpWindows();

// A point inside the first character of the first link to `href` on the
// page, in viewport coordinates, after scrolling it into view.
QPoint LinkPoint(QTextBrowser *browser, const QString &href);
QTreeWidgetItem *ContentsItem(QTreeWidget *tree, const QString &caption);
