#include "output/EffectOutput.h"

#include "catalogue/CatalogueEntry.h"
#include "catalogue/CategoryBrowser.h"
#include "host/EffectHost.h"
#include "output/OutputLog.h"
#include "output/SaveName.h"
#include "platform/AppMessageBox.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopShell.h"
#include "platform/FileDialog.h"
#include "platform/FileLocations.h"
#include "platform/FileNames.h"
#include "platform/Gb2312.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTreeView>

namespace {

constexpr qint64 MaxImageBytes = 256 * 1024 * 1024;

} // namespace

EffectOutput::EffectOutput(EffectHost *host, CategoryBrowser *browser, QPlainTextEdit *code,
                           QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_host(host), m_browser(browser), m_code(code),
      m_dialogParent(dialogParent) {}

QFileDialog *EffectOutput::SaveDialog() {
    if (!m_saveDialog) {
        // Asks nothing itself: the save command asks before it overwrites.
        m_saveDialog = new QFileDialog(m_dialogParent);
        m_saveDialog->setObjectName(QStringLiteral("SaveDialog_Code"));
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        m_saveDialog->setNameFilter(QStringLiteral("网页文件(*.htm)"));
        m_saveDialog->setOptions(QFileDialog::DontConfirmOverwrite |
                                 QFileDialog::DontUseNativeDialog);
        // The detail view's size, type and date columns take the width their
        // texts need in the program's font; the name takes the rest of a
        // dialog wide enough for all four.
        if (auto *view = m_saveDialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
            QHeaderView *header = view->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            for (int column = 1; column < header->count(); ++column)
                header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
        m_saveDialog->resize(m_saveDialog->sizeHint().expandedTo(QSize(720, 440)));
    }
    return m_saveDialog;
}

void EffectOutput::FetchGeneratedCode() {
    if (!m_host->CurrentEffectIsPlugin() || !m_host->PluginActive())
        return;
    QByteArray text;
    m_host->PluginOutputCode()(&text);
    EffectHost::SetCodeText(m_code, platform::fromGb(text));
}

void EffectOutput::SpeedButton_PreviewClick() {
    FetchGeneratedCode();
    // The page goes to the user's own preview folder, never into the
    // program folder, which is read-only once installed. It is written
    // afresh with the images it needs beside it, so it shows what a saved
    // page shows; when it cannot be written the browser is not asked to
    // open anything, so it never shows an older page.
    const QString folder = platform::PreviewFolder();
    const QString page = platform::PreviewPagePath();
    QString error;
    if (!platform::MakeFolder(folder, &error)) {
        ShowFailure(QStringLiteral("预览特效失败：%1").arg(error));
        return;
    }
    ClearPreviewFolder(folder);
    if (!platform::WriteFileAtomically(page, platform::PageBytes(m_code->toPlainText()), &error)) {
        ShowFailure(QStringLiteral("预览特效失败：%1").arg(error));
        return;
    }
    if (m_browser->ItemIndex() >= 0)
        CopyImagesBeside(folder, page);
    platform::ShellOpenFile(page);
}

void EffectOutput::SpeedButton_CopyClick() {
    FetchGeneratedCode();
    m_code->selectAll();
    m_code->copy();
}

void EffectOutput::SpeedButton_SaveClick() {
    if (m_browser->ItemIndex() < 0)
        return;
    FetchGeneratedCode();
    const QString name = platform::FileDialog::Ask(*SaveDialog());
    if (name.isEmpty())
        return;
    const QString target = SaveTargetName(name);
    if (QFileInfo::exists(target) &&
        platform::AppMessageBox(QStringLiteral("文件已经存在,是否覆盖?"), QStringLiteral("警告"),
                                platform::MB_QUESTION_YESNO) != platform::ID_YES)
        return;
    QString error;
    if (!platform::WriteFileAtomically(target, platform::PageBytes(m_code->toPlainText()),
                                       &error)) {
        ShowFailure(QStringLiteral("保存特效失败：%1\n网页没有保存。").arg(error));
        return;
    }
    CopyImagesBeside(QFileInfo(name).absolutePath() + QLatin1Char('/'), target);
}

void EffectOutput::CopyImagesBeside(const QString &pageFolder, const QString &page) {
    QStringList failed;
    try {
        failed = CopyResources(pageFolder, page);
    } catch (const CatalogueConversionError &error) {
        platform::ReportApplicationError(error.message());
        return;
    }
    if (!failed.isEmpty())
        ShowFailure(QStringLiteral("网页已经写好，但以下图片没有复制到“%1”：\n%2")
                        .arg(QDir::toNativeSeparators(QFileInfo(page).absolutePath()),
                             failed.join(QLatin1Char('\n'))));
}

void EffectOutput::ShowFailure(const QString &message) {
    platform::AppMessageBox(message, QStringLiteral("警告"), platform::MB_ICONSTOP_OK);
}

void EffectOutput::ClearPreviewFolder(const QString &folder) {
    // Only the program writes here: whatever an earlier preview left (the
    // page, its images, or anything put in their place) goes. Folders stay.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::System |
                                                             QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if ((entry.isSymLink() || !entry.isDir()) && !QFile::remove(entry.absoluteFilePath()))
            qCWarning(lcOutput).noquote()
                << QStringLiteral("Left from an earlier preview, not removed:")
                << entry.absoluteFilePath();
    }
}

QStringList EffectOutput::CopyResources(const QString &pageFolder, const QString &target) {
    const EffectCategory category = m_browser->CurrentCategory();
    const int index = m_browser->ItemIndex() + 1;
    // A bad count field throws here, after the page was written and before
    // any image is copied; the application's error report shows it.
    const QStringList list = EntryResourceList(category, index);
    const QString targetPath = QFileInfo(target).absoluteFilePath();
    const QString targetFile = QFileInfo(target).canonicalFilePath(); // empty if not written
    QStringList failed;
    for (qsizetype k = 1; k < list.size(); ++k) {
        const QString &resource = list.at(k);
        // Only plain file names: nothing is ever written outside the page's
        // folder, and the page just saved is never overwritten by an image.
        if (!platform::IsPlainFileName(resource)) {
            qCWarning(lcOutput).noquote()
                << QStringLiteral("Image skipped, its name is no plain file name:") << resource;
            continue;
        }
        // The program's own images, or those the user brought in with
        // personal effects.
        const QString source = platform::ImageFilePath(resource);
        const QString destination = pageFolder + resource;
        const QFileInfo destinationInfo(destination);
        if (destinationInfo.absoluteFilePath() == targetPath ||
            (!targetFile.isEmpty() && destinationInfo.canonicalFilePath() == targetFile))
            continue; // the page itself, by its name or through a link
        const QFileInfo sourceInfo(source);
        if (!sourceInfo.exists() && !sourceInfo.isSymLink()) {
            // An image the program does not have is skipped.
            qCWarning(lcOutput).noquote()
                << QStringLiteral("Image skipped, the program has no such file:") << source;
            continue;
        }
        const std::optional<QByteArray> bytes = platform::ReadRegularFile(source, MaxImageBytes);
        QString error;
        if (!bytes)
            error = QStringLiteral("程序的 images 文件夹中的这个文件无法读取。");
        else if (!platform::WriteFileAtomically(destination, *bytes, &error) && error.isEmpty())
            error = QStringLiteral("无法写入。");
        if (!error.isEmpty())
            failed.append(resource + QStringLiteral("：") + error);
    }
    return failed;
}
