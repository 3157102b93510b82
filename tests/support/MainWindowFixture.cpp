/*
 * Builds on the program-folder fixture: the constructor installs three test plug-in builds and a
 * text file posing as one under system, and points the plug-in log at a file in the folder. The
 * window is made only by open(), and every lookup helper searches its children by object name, so
 * they need open() first.
 */
#include "support/MainWindowFixture.h"

#include "app/TForm_Main.h"
#include "catalogue/CategoryBrowser.h"
#include "platform/FileDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QListView>
#include <QPlainTextEdit>
#include <QtTest>

MainWindowFixture::MainWindowFixture() {
    // Clearing first keeps an answer left by an earlier test from answering this test's first
    // dialog; the count noted next is what saveDialog subtracts.
    platform::FileDialog::ClearNextFileName();
    m_dialogsBefore = platform::FileDialog::LastAsked().count;
    m_log = file(QStringLiteral("plugin.log"));
    // takePluginLog reads and deletes the file this variable names.
    qputenv("QUILLARY_TEST_PLUGIN_LOG", QFile::encodeName(m_log));
    installLibrary(QStringLiteral(TEST_PLUGIN_COMPLETE), QStringLiteral("complete.tvo"));
    installLibrary(QStringLiteral(TEST_PLUGIN_NO_OUTPUT), QStringLiteral("nooutput.tvo"));
    installLibrary(QStringLiteral(TEST_PLUGIN_THROWS), QStringLiteral("throws.tvo"));
    writeBytes(QStringLiteral("system/notalibrary.tvo"), "this is text, not a library\n");
}

MainWindowFixture::~MainWindowFixture() {
    close();
    platform::FileDialog::ClearNextFileName();
    qunsetenv("QUILLARY_TEST_PLUGIN_LOG");
}

TForm_Main *MainWindowFixture::open() {
    m_form = std::make_unique<TForm_Main>();
    m_form->show();
    return m_form.get();
}

void MainWindowFixture::close() {
    m_form.reset();
}

QPlainTextEdit *MainWindowFixture::code() const {
    return m_form->findChild<QPlainTextEdit *>(QStringLiteral("RichEdit_Code"));
}

QAbstractButton *MainWindowFixture::button(const char *name) const {
    return m_form->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

QAction *MainWindowFixture::action(const char *name) const {
    return m_form->findChild<QAction *>(QString::fromLatin1(name));
}

void MainWindowFixture::clickCategory(const char *buttonName) const {
    QTest::mouseClick(button(buttonName), Qt::LeftButton);
}

void MainWindowFixture::select(int row) const {
    auto *list = m_form->findChild<QListView *>(QStringLiteral("ListView_EfxName"));
    const QModelIndex index = list->model()->index(row, 0);
    // Clicks the centre of the row's rectangle inside the viewport, so the list handles it as a
    // real mouse click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

QString MainWindowFixture::codeText() const {
    return code()->toPlainText();
}

QStringList MainWindowFixture::takePluginLog() {
    QFile f(m_log);
    QStringList lines;
    if (f.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    f.close();
    // Deleting the file makes the next call return only what was logged after this one.
    QFile::remove(m_log);
    return lines;
}

void MainWindowFixture::answerSaveDialog(const QString &path) {
    platform::FileDialog::SetNextFileName(path);
}

MainWindowFixture::SaveDialogSeen MainWindowFixture::saveDialog() const {
    const platform::FileDialog::Asked asked = platform::FileDialog::LastAsked();
    SaveDialogSeen seen;
    // shown counts dialogs since the fixture was made; name and filters are copied only when at
    // least one appeared, so with none they stay empty.
    seen.shown = asked.count - m_dialogsBefore;
    if (seen.shown > 0) {
        seen.objectName = asked.objectName;
        seen.nameFilters = asked.nameFilters;
    }
    return seen;
}
