#include "host/EffectHost.h"

#include "catalogue/CatalogueEntry.h"
#include "catalogue/CategoryBrowser.h"
#include "host/HostLog.h"
#include "platform/AppMessageBox.h"
#include "platform/FileNames.h"
#include "platform/MakerLinks.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QWidget>

namespace {

const QString kLoadFailed = QStringLiteral("加载该特效失败！");
const QString kWarning = QStringLiteral("警告");

// The library a plug-in entry names: a plain file name inside "system/" that
// is a regular file there. Anything else (a path, "..", a link leading out of
// the folder, a folder or device) gives an empty string and is never opened.
QString PluginPath(const QString &target) {
    if (!platform::IsPlainFileName(target))
        return QString();
    const QString folder = platform::ProgramFolder() + QStringLiteral("system/");
    const QFileInfo info(folder + target);
    if (!info.isFile())
        return QString();
    const QString canonicalFolder = QDir(folder).canonicalPath();
    if (canonicalFolder.isEmpty() || QFileInfo(info.canonicalFilePath()).path() != canonicalFolder)
        return QString();
    return info.absoluteFilePath();
}

// The pane wraps long lines at word boundaries. A line with no place to
// break for many thousand characters (a data: address, packed script) costs
// that wrapping time that grows with the square of its length: a line of
// 1 MB would keep the window busy for minutes. Such text is wrapped anywhere
// instead, which takes time in proportion to its length.
constexpr qsizetype MaxUnbrokenRun = 16 * 1024;

bool HasLongUnbrokenRun(QStringView text) {
    qsizetype run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > MaxUnbrokenRun)
            return true;
    }
    return false;
}

void ShowInPane(QPlainTextEdit *code, const QString &text) {
    code->setWordWrapMode(HasLongUnbrokenRun(text) ? QTextOption::WrapAnywhere
                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
    code->setPlainText(text);
}

} // namespace

EffectHost::EffectHost(CategoryBrowser *browser, QWidget *panelCode, QPlainTextEdit *code,
                       QList<QObject *> outputControls, QObject *parent)
    : QObject(parent), m_browser(browser), m_panelCode(panelCode), m_code(code),
      m_outputControls(std::move(outputControls)) {}

EffectHost::~EffectHost() {
    UnloadPlugin();
}

void EffectHost::ListView_EfxNameChange() {
    const int i = m_browser->ItemIndex() + 1;
    if (i == m_lastEffectIndex)
        return;
    m_lastEffectIndex = i;
    if (m_browser->SelCount() != 1)
        return;

    UnloadPlugin();
    m_currentEffectIsPlugin = false;
    SetOutputEnabled(true);
    m_code->clear();
    if (m_browser->CurrentCategory() == EffectCategory::Personal) {
        const QString path = PersonalEntryPath(i);
        if (!LoadCodeFile(path)) {
            m_code->clear();
            ShowLoadError();
        }
        return;
    }
    LoadSelectedEffect();
}

void EffectHost::LoadSelectedEffect() {
    const int i = m_browser->ItemIndex() + 1;
    const EffectCategory category = m_browser->CurrentCategory();
    if (category == EffectCategory::Personal)
        return; // the change handler's Personal path loads those entries
    m_currentEffectIsPlugin = IsPluginEntry(category, i);

    if (!m_currentEffectIsPlugin) {
        const QString path = platform::ProgramFolder() + CategoryFolder(category) +
                             PadEntryIndex(i) + QStringLiteral(".bos");
        if (!LoadCodeFile(path)) {
            m_code->clear();
            ShowLoadError();
        }
        return;
    }

    if (m_plugin.isShown())
        return;
    const QString target = EntryTargetName(category, i);
    const QString path = PluginPath(target);
    if (path.isEmpty()) {
        qCWarning(lcHost).noquote()
            << QStringLiteral("Plug-in not loaded: %1 is no file in the folder system/")
                   .arg(target);
        ShowLoadError();
        return;
    }
    if (!m_plugin.load(path) || !m_plugin.resolveExports(LoadedPlugin::Exports::FormAndCode) ||
        !m_plugin.show(m_panelCode))
        ShowLoadError();
}

void EffectHost::UnloadPlugin() {
    m_plugin.close();
}

void EffectHost::FormDestroy() {
    UnloadPlugin();
}

void EffectHost::SetInitialState() {
    m_currentEffectIsPlugin = false;
    m_lastEffectIndex = -1;
}

void EffectHost::Personal_EfxClick() {
    UnloadPlugin();
    const QString path = platform::ProgramFolder() + QStringLiteral("system/personaladd.tvo");
    const QString message = QStringLiteral("加载个人特效箱失败！请到禾川主页重新下载本软件：%1")
                                .arg(QString::fromLatin1(platform::MakerDownloadPage));
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcHost).noquote()
            << QStringLiteral("Personal effects box not loaded: %1 is missing").arg(path);
        platform::AppMessageBox(message, kWarning, platform::MB_ICONSTOP_OK);
        return;
    }
    if (!m_plugin.load(path)) {
        platform::AppMessageBox(message, kWarning, platform::MB_ICONSTOP_OK);
        return;
    }
    if (!m_plugin.resolveExports(LoadedPlugin::Exports::FormOnly) || !m_plugin.show(m_panelCode))
        platform::AppMessageBox(message, kWarning, platform::MB_ICONSTOP_OK);
    SetOutputEnabled(false);
}

bool EffectHost::LoadCodeFile(const QString &path) {
    const std::optional<QString> text = platform::ReadTextFile(path);
    if (!text) {
        // The message box does not say why; the log does, as far as it can.
        qCWarning(lcHost).noquote()
            << QStringLiteral("Code file not loaded (missing, no regular file, unreadable or "
                              "larger than %1 bytes):")
                   .arg(platform::MaxCodeFileBytes)
            << path;
        return false;
    }
    ShowInPane(m_code, *text);
    return true;
}

void EffectHost::SetCodeText(QPlainTextEdit *code, const QString &text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ShowInPane(code, lines);
}

void EffectHost::SetOutputEnabled(bool enabled) {
    for (QObject *control : std::as_const(m_outputControls)) {
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setEnabled(enabled);
        else if (auto *action = qobject_cast<QAction *>(control))
            action->setEnabled(enabled);
    }
}

void EffectHost::ShowLoadError() {
    platform::AppMessageBox(kLoadFailed, kWarning, platform::MB_ICONSTOP_OK);
}
