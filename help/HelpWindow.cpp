/*
 * Builds the help window around one opened CHM archive: a table-of-contents tree beside a
 * HelpBrowser, with back, forward and home actions. The tree is filled once from the archive's
 * site map, each entry keeping its object path under TopicRole. Clicking an entry shows its page,
 * and each change of the browser's source selects the matching entry, comparing paths without
 * fragment or letter case. The window owns the ChmFile that every page load reads from.
 */
#include "help/HelpWindow.h"

#include "help/ChmFile.h"
#include "help/HelpBrowser.h"
#include "platform/Gb2312.h"

#include <QAction>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QTreeWidget>

#include <vector>

namespace {

// Entries store their object path under this role; headings store none, which is how FirstTopic
// and openContentsItem tell them apart.
constexpr int TopicRole = Qt::UserRole;

// Attribute `name` of a tag's attribute text, with its entities decoded.
QString Attribute(const QString &attributes, const QString &name) {
    // Accepts a double-quoted, single-quoted or unquoted value; the word boundary keeps "name"
    // from matching inside "typename".
    const QRegularExpression pattern(
        QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(attributes);
    if (!match.hasMatch())
        return {};
    // Only the matched alternative gives a non-null capture, so an empty quoted value stays empty.
    QString value = match.captured(1);
    if (value.isNull())
        value = match.captured(2);
    if (value.isNull())
        value = match.captured(3);
    // Entities are decoded through Qt's HTML parser, so "a&amp;b" gives "a&b".
    return QTextDocumentFragment::fromHtml(value).toPlainText();
}

// Fills `tree` from the site map of a table of contents: nested <UL> lists
// whose <LI> items hold an <OBJECT type="text/sitemap"> with the parameters
// "Name" (the caption) and "Local" (the page, relative to the archive's
// root). An entry without a page is a heading for the entries under it.
void AddContents(QTreeWidget *tree, const QString &siteMap) {
    static const QRegularExpression tag(QStringLiteral("<\\s*(/?)\\s*(ul|object|param)\\b([^>]*)>"),
                                        QRegularExpression::CaseInsensitiveOption);

    std::vector<QTreeWidgetItem *> parents; // the entries whose lists are open
    QTreeWidgetItem *last = nullptr;        // the entry made last, parent of a new list
    bool inEntry = false;
    QString caption;
    QString local;

    auto it = tag.globalMatch(siteMap);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const bool closing = !match.captured(1).isEmpty();
        const QString name = match.captured(2).toLower();
        const QString attributes = match.captured(3);
        if (name == QLatin1String("ul")) {
            if (!closing) {
                // A new list belongs to the entry made just before it; at the start that is
                // nullptr, so the outermost list's entries go at the top level.
                parents.push_back(last);
            } else if (!parents.empty()) {
                // Closing a list makes its owner the last entry again; a close without an open
                // list is ignored.
                last = parents.back();
                parents.pop_back();
            }
        } else if (name == QLatin1String("object")) {
            if (!closing) {
                // Objects of any other type make no entry, and their PARAM tags are skipped.
                inEntry = Attribute(attributes, QStringLiteral("type"))
                              .compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
                caption.clear();
                local.clear();
            } else if (inEntry) {
                inEntry = false;
                QTreeWidgetItem *parent = parents.empty() ? nullptr : parents.back();
                auto *item =
                    parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
                item->setText(0, caption);
                if (!local.isEmpty()) {
                    // A Local of "sub\page.htm" is stored as "/sub/page.htm", the form TopicUrl
                    // and TopicKey expect.
                    QString path = local;
                    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
                    if (!path.startsWith(QLatin1Char('/')))
                        path.prepend(QLatin1Char('/'));
                    item->setData(0, TopicRole, path);
                }
                last = item;
            }
        } else if (name == QLatin1String("param") && inEntry) {
            const QString param = Attribute(attributes, QStringLiteral("name"));
            // Parameter names match in any letter case; a later Name or Local in the same object
            // replaces an earlier one.
            if (param.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                caption = Attribute(attributes, QStringLiteral("value"));
            else if (param.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
                local = Attribute(attributes, QStringLiteral("value"));
        }
    }
}

// Searches depth-first in tree order: the item itself when it has a page, else the first
// descendant with one, else nullptr.
QTreeWidgetItem *FirstTopic(QTreeWidgetItem *item) {
    if (!item->data(0, TopicRole).toString().isEmpty())
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem *found = FirstTopic(item->child(i)))
            return found;
    }
    return nullptr;
}

// The page part of a topic: "/output.htm#save" and "/OUTPUT.HTM" both name
// "/output.htm", as the archive does not mind letter case.
QString TopicKey(const QString &path) {
    return path.section(QLatin1Char('#'), 0, 0).toLower();
}

} // namespace

HelpWindow::HelpWindow(std::unique_ptr<ChmFile> chm, QWidget *parent)
    : QMainWindow(parent), m_chm(std::move(chm)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(m_chm->title().isEmpty() ? QFileInfo(m_chm->path()).fileName() : m_chm->title());
    resize(780, 560);
    // The pages use several sizes and faces; the Song bitmaps of the
    // program's own font exist for only a few of them, so the help is
    // drawn smoothed.
    QFont smooth = font();
    smooth.setStyleStrategy(QFont::PreferDefault);
    setFont(smooth);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter_Help"));
    m_contents = new QTreeWidget(m_splitter);
    m_contents->setObjectName(QStringLiteral("TreeWidget_Contents"));
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    m_browser = new HelpBrowser(*m_chm, m_splitter);
    m_splitter->addWidget(m_contents);
    m_splitter->addWidget(m_browser);
    // The browser takes any extra width on resize; 200 and 580 split the 780-pixel starting width.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({200, 580});
    setCentralWidget(m_splitter);

    auto *toolBar = addToolBar(QStringLiteral("帮助"));
    toolBar->setObjectName(QStringLiteral("ToolBar_Help"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back =
        toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("后退"));
    m_back->setObjectName(QStringLiteral("Action_Back"));
    m_back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_back->setEnabled(false);
    m_forward =
        toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("前进"));
    m_forward->setObjectName(QStringLiteral("Action_Forward"));
    m_forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    m_forward->setEnabled(false);
    m_home =
        toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("主页"));
    m_home->setObjectName(QStringLiteral("Action_Home"));
    m_home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));

    // Esc closes the window, as it does the system's help viewer.
    auto *close = new QAction(this);
    close->setObjectName(QStringLiteral("Action_Close"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_home, &QAction::triggered, this, &HelpWindow::showDefaultTopic);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::markCurrentTopic);
    // A click and an activation by keyboard or double-click both open the entry.
    connect(m_contents, &QTreeWidget::itemClicked, this, &HelpWindow::openContentsItem);
    connect(m_contents, &QTreeWidget::itemActivated, this, &HelpWindow::openContentsItem);

    // The tree is filled first: showDefaultTopic may fall back to its first page, and the
    // sourceChanged that the page load emits selects an entry in it.
    fillContents();
    showDefaultTopic();
}

// Members such as m_chm are destroyed before QMainWindow deletes its child widgets, so without
// this the browser would outlive the help file.
HelpWindow::~HelpWindow() {
    // The browser reads from the help file; it goes first.
    delete m_splitter;
}

void HelpWindow::fillContents() {
    const QString contentsFile = m_chm->contentsFile();
    // With no contents file, or one that is empty or unreadable, the tree stays empty and is
    // hidden, leaving only the pages.
    const QByteArray siteMap = contentsFile.isEmpty() ? QByteArray() : m_chm->object(contentsFile);
    if (!siteMap.isEmpty())
        AddContents(m_contents, HelpBrowser::DecodeText(siteMap));
    m_contents->expandAll();
    m_contents->setVisible(m_contents->topLevelItemCount() > 0);
}

void HelpWindow::showDefaultTopic() {
    QString topic = m_chm->defaultTopic();
    // The archive's default topic wins; otherwise the first page in tree order, and with neither
    // nothing is shown.
    for (int i = 0; topic.isEmpty() && i < m_contents->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem *first = FirstTopic(m_contents->topLevelItem(i)))
            topic = first->data(0, TopicRole).toString();
    }
    if (!topic.isEmpty())
        showTopic(topic);
}

void HelpWindow::showTopic(const QString &objectPath) {
    // setSource adds the page to the browser's history and emits sourceChanged, which selects the
    // matching entry.
    m_browser->setSource(HelpBrowser::TopicUrl(objectPath));
}

void HelpWindow::openContentsItem(QTreeWidgetItem *item) {
    const QString topic = item != nullptr ? item->data(0, TopicRole).toString() : QString();
    if (!topic.isEmpty())
        showTopic(topic);
}

// Keeps the table of contents on the page shown, however it was reached.
void HelpWindow::markCurrentTopic(const QUrl &url) {
    // Example: "chm:/Output.htm#save" gives the key "/output.htm", matching an entry stored as
    // "/output.htm#intro".
    const QString key = TopicKey(HelpBrowser::ObjectPath(url));
    for (QTreeWidgetItemIterator it(m_contents); *it != nullptr; ++it) {
        // The first match in depth-first order is selected; with none, the selection is cleared so
        // no stale entry stays marked.
        if (TopicKey((*it)->data(0, TopicRole).toString()) == key) {
            m_contents->setCurrentItem(*it);
            return;
        }
    }
    m_contents->clearSelection();
}
