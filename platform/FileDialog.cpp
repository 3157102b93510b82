/*
 * Builds Qt's own file dialogs and passes each to Ask, which either shows it or, when a test has
 * left an answer on the application object, returns that answer without showing anything. The
 * waiting answer and the record of the last answered dialog are both application properties under
 * fixed names, so every linked copy of this code shares them. SetNextFileName must come before the
 * dialog is asked, and each answer serves one dialog only.
 */
#include "platform/FileDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QVariant>

namespace platform {

namespace {

// The hook's state lives on the application object: the program and each
// plug-in library link their own copy of this code, and all of them, and
// the tests, see the one application object.
constexpr char NextFileNameProperty[] = "_quillary_nextFileName";
constexpr char AskedProperty[] = "_quillary_fileDialogsAsked";

QVariant applicationProperty(const char *name) {
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object the value is invalid, so Ask reads it as no waiting answer and
    // shows the dialog.
    return app ? app->property(name) : QVariant();
}

void setApplicationProperty(const char *name, const QVariant &value) {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(name, value);
}

// Built at run time: what is kept on the application object may outlive the
// plug-in library whose copy of this code put it there.
QString key(const char *name) {
    return QString::fromLatin1(name);
}

QStringList listedPatterns(const QFileDialog &dialog) {
    // The file list's model is looked up among the dialog's children; with no such model there are
    // no patterns to report.
    if (const auto *model = dialog.findChild<QFileSystemModel *>())
        return model->nameFilters();
    return {};
}

// Notes what the dialog looks like for the tests.
void noteAsked(const QFileDialog &dialog) {
    // Only the count carries over from the earlier record; every other field describes this dialog
    // alone, so the map is rebuilt, not updated.
    const QVariantMap before = applicationProperty(AskedProperty).toMap();
    QVariantMap asked;
    asked.insert(key("count"), before.value(key("count")).toInt() + 1);
    asked.insert(key("objectName"), dialog.objectName());
    asked.insert(key("caption"), dialog.windowTitle());
    asked.insert(key("nameFilters"), dialog.nameFilters());
    asked.insert(key("listedPatterns"), listedPatterns(dialog));
    // setUp always sets DontUseNativeDialog, so dialogs built by this code record false here.
    asked.insert(key("nativeDialog"), !dialog.testOption(QFileDialog::DontUseNativeDialog));
    asked.insert(key("saving"), dialog.acceptMode() == QFileDialog::AcceptSave);
    setApplicationProperty(AskedProperty, asked);
}

void setUp(QFileDialog &dialog, const QString &objectName, const QStringList &nameFilters) {
    dialog.setObjectName(objectName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(nameFilters);
}

// Patterns written as on Windows, "(*.htm;*.html)": Qt reads the patterns of
// a filter as a blank-separated list, so such a filter's patterns are given
// to the file list itself.
void listWindowsPatterns(QFileDialog &dialog, const QStringList &nameFilters) {
    // Only a single filter containing ';' is rewritten; any other list keeps Qt's own reading.
    if (nameFilters.size() != 1 || !nameFilters.first().contains(QLatin1Char(';')))
        return;
    const QString &filter = nameFilters.first();
    // For "Pages (*.htm;*.html)", open is 6 and close is 19, so mid(7, 12) gives "*.htm;*.html",
    // split into "*.htm" and "*.html".
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return;
    const QStringList patterns =
        filter.mid(open + 1, close - open - 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The filter text the user sees stays as given; only the list's patterns change, which
    // noteAsked records apart as listedPatterns.
    if (auto *model = dialog.findChild<QFileSystemModel *>())
        model->setNameFilters(patterns);
}

} // namespace

QString FileDialog::GetOpenFileName(QWidget *parent, const QString &objectName,
                                    const QString &caption, const QString &folder,
                                    const QStringList &nameFilters) {
    QFileDialog dialog(parent, caption, folder);
    setUp(dialog, objectName, nameFilters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Called after setUp has set the filters, so these patterns replace the ones Qt took from the
    // filter text.
    listWindowsPatterns(dialog, nameFilters);
    return Ask(dialog);
}

QString FileDialog::GetSaveFileName(QWidget *parent, const QString &objectName,
                                    const QString &caption, const QString &folder,
                                    const QStringList &nameFilters, const QString &fileName,
                                    const QString &defaultSuffix) {
    QFileDialog dialog(parent, caption, folder);
    setUp(dialog, objectName, nameFilters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    return Ask(dialog);
}

QString FileDialog::Ask(QFileDialog &dialog) {
    const QVariant next = applicationProperty(NextFileNameProperty);
    // Any valid property, even an empty string, is an answer; only an unset one, never set or
    // cleared, lets the dialog be shown.
    if (next.isValid()) {
        // Cleared first, so the answer serves exactly this one dialog.
        ClearNextFileName();
        noteAsked(dialog);
        QString fileName = next.toString();
        // An empty answer stands for cancelling and leaves the folder alone; otherwise a dialog
        // kept by its caller moves to the answer's folder, as after a real choice.
        if (!fileName.isEmpty())
            dialog.setDirectory(QFileInfo(fileName).absolutePath());
        return fileName;
    }
    // Rejecting or closing the dialog gives the empty string, the cancel result.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    // No selected file is also treated as cancelling; otherwise the first path is the answer.
    return files.isEmpty() ? QString() : files.constFirst();
}

void FileDialog::SetNextFileName(const QString &fileName) {
    // QVariant(fileName) is valid even for an empty name, which is how a test asks for a cancel.
    setApplicationProperty(NextFileNameProperty, QVariant(fileName));
}

void FileDialog::ClearNextFileName() {
    setApplicationProperty(NextFileNameProperty, QVariant());
}

FileDialog::Asked FileDialog::LastAsked() {
    // Before any dialog has been answered through the hook the map is empty, and every field keeps
    // its default: count 0, empty strings, false.
    const QVariantMap map = applicationProperty(AskedProperty).toMap();
    Asked asked;
    asked.count = map.value(key("count")).toInt();
    asked.objectName = map.value(key("objectName")).toString();
    asked.caption = map.value(key("caption")).toString();
    asked.nameFilters = map.value(key("nameFilters")).toStringList();
    asked.listedPatterns = map.value(key("listedPatterns")).toStringList();
    asked.nativeDialog = map.value(key("nativeDialog")).toBool();
    asked.saving = map.value(key("saving")).toBool();
    return asked;
}

} // namespace platform
