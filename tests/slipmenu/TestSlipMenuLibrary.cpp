// The built modern library as the host uses it: opened with dlopen, its
// three entry points called on real panels, closed with dlclose; beside it
// the classic library, whose form it shares.
#include "PageTemplate.h"
#include "WriteMenuPage.h"

#include "platform/Gb2312.h"
#include "support/MenuFormDriver.h"
#include "support/MenuRows.h"
#include "support/PluginLibrary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

QString u8(const char *s) {
    return QString::fromUtf8(s);
}

QWidget *formIn(QWidget *panel) {
    // Only a direct child counts, so a form found this way sits right under the panel it was shown
    // on.
    return panel->findChild<QWidget *>(u8("Form_MultilayerSlipmMenu"), Qt::FindDirectChildrenOnly);
}

// Stops the whole run with qFatal when the form or the control is missing, so callers always get a
// usable pointer.
template <typename T> T *control(QWidget *panel, const char *name) {
    QWidget *f = formIn(panel);
    T *w = f ? f->findChild<T *>(u8(name)) : nullptr;
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// A visible panel of fixed size, standing in for the host's panel that a form is shown on.
std::unique_ptr<QWidget> makePanel() {
    auto panel = std::make_unique<QWidget>();
    panel->resize(600, 480);
    panel->show();
    return panel;
}

// Every named widget of a form: its class, place and text.
QStringList describeForm(QWidget *form) {
    QStringList lines;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(u8("qt_")))
            continue;
        QString text;
        if (auto *g = qobject_cast<QGroupBox *>(w))
            text = g->title();
        else if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            text = e->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            text = QStringList{c->currentText(), QString::number(c->count())}.join(u'/');
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text() + u'/' + b->toolTip();
        else if (auto *t = qobject_cast<QTreeWidget *>(w))
            text = QString::number(t->topLevelItemCount());
        const QRect g = w->geometry();
        lines.append(QStringLiteral("%1 %2 %3,%4 %5x%6 %7")
                         .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                         .arg(g.x())
                         .arg(g.y())
                         .arg(g.width())
                         .arg(g.height())
                         .arg(text));
    }
    lines.sort();
    return lines;
}

// The rows of the form's list, as the page writer gets them.
QList<menuform::MenuItem> listedRows(QWidget *panel) {
    auto *list = control<QTreeWidget>(panel, "ListView1");
    QList<menuform::MenuItem> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        // Columns 0 to 3 fill the row's four fields in order, starting with the kind.
        rows.append({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return rows;
}

} // namespace

class TestSlipMenuLibrary : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theFormIsTheClassicForm();
    void demonstrationMenuGivesTheModernPage();
    void refusedListsGiveTheMessages();
    void menuEnteredThroughTheFormIsEscaped();
    void unloadIsRealAndReloadStartsAfresh();
    void bothLibrariesLoadedKeepTheirOwnForms();

private:
    std::unique_ptr<PluginLibrary> m_library;
};

// Each test gets the library freshly loaded. The first check confirms it was not already loaded
// before load.
void TestSlipMenuLibrary::init() {
    m_library = std::make_unique<PluginLibrary>(QStringLiteral(SLIPMENU_LIBRARY));
    QVERIFY(!m_library->isLoaded());
    QString error;
    QVERIFY2(m_library->load(&error), qPrintable(error));
}

void TestSlipMenuLibrary::cleanup() {
    m_library.reset();
}

void TestSlipMenuLibrary::theFormIsTheClassicForm() {
    auto modernPanel = makePanel();
    m_library->showForm(modernPanel.get());
    QWidget *modern = formIn(modernPanel.get());
    QVERIFY(modern);
    // The modern form fills the whole panel it is shown on.
    QCOMPARE(modern->geometry(), modernPanel->rect());

    PluginLibrary classic(QStringLiteral(TIERGLIDE_LIBRARY));
    QString error;
    QVERIFY2(classic.load(&error), qPrintable(error));
    auto classicPanel = makePanel();
    classic.showForm(classicPanel.get());
    QWidget *original = formIn(classicPanel.get());
    QVERIFY(original);

    // The same controls, names, places, texts and demonstration menu; only
    // the hidden template differs.
    QVERIFY(describeForm(modern).size() > 35);
    QCOMPARE(describeForm(modern), describeForm(original));
    QCOMPARE(listedRows(modernPanel.get()).size(), 20);
    // The hidden template is held with LF line ends and a final LF, unlike the page, which uses
    // CRLF.
    QCOMPARE(control<QPlainTextEdit>(modernPanel.get(), "RichEdit1")->toPlainText(),
             slipmenu::PageTemplateLines().join(u'\n') + u'\n');
    classic.closeForm();
    classicPanel.reset();
    QVERIFY(classic.unload());
}

void TestSlipMenuLibrary::demonstrationMenuGivesTheModernPage() {
    auto panel = makePanel();
    m_library->showForm(panel.get());
    QByteArray text("held before");
    // The output entry replaces the buffer it is given and returns that same pointer, so the text
    // "held before" must be gone.
    QCOMPARE(m_library->outputCodeEntry()(&text), &text);
    const QString expected = slipmenu::WriteMenuPage(
        u8("多级滑动菜单"), DefaultMenuColors(), listedRows(panel.get()), slipmenu::PageTemplate());
    QVERIFY(expected.startsWith(u8("<!DOCTYPE html>\r\n")));
    QCOMPARE(text, platform::toGb(expected));
    QCOMPARE(platform::fromGb(text), expected);
    // The last row is selected after a page, as with the classic generator.
    auto *list = control<QTreeWidget>(panel.get(), "ListView1");
    // After writing, the selection moves to row 19, the last of the twenty demonstration rows.
    QCOMPARE(list->selectedItems().value(0), list->topLevelItem(19));
    QCOMPARE(m_library->outputCode(), text);
}

void TestSlipMenuLibrary::refusedListsGiveTheMessages() {
    auto panel = makePanel();
    m_library->showForm(panel.get());
    MenuFormDriver driver(panel.get());
    QString error;
    // Entering a bar text with no rows gives the no-rows message. Messages come back
    // GB2312-encoded, the same as pages.
    QVERIFY2(driver.enter({u8("bar"), {}, {}}, &error), qPrintable(error));
    QCOMPARE(platform::fromGb(m_library->outputCode()), u8("你怎么什么也不设？"));
    const std::optional<MenuDefinition> subFirst =
        ParseMenuDefinition(u8("bar\n\nS|s|http://s.example/|_blank\nM|A|-|-\n"), &error);
    QVERIFY2(subFirst, qPrintable(error));
    QVERIFY2(driver.enter(*subFirst, &error), qPrintable(error));
    QCOMPARE(platform::fromGb(m_library->outputCode()), u8("第一个菜单必须为主菜单！"));
}

void TestSlipMenuLibrary::menuEnteredThroughTheFormIsEscaped() {
    auto panel = makePanel();
    m_library->showForm(panel.get());
    QString error;
    const std::optional<MenuDefinition> menu =
        ParseMenuDefinition(u8("我的<菜单>\n"
                               "112233 445566 778899 AABBCC DDEEFF 010203 040506\n"
                               "M|甲<b>&\"|-|-\n"
                               "S|子'一|C:\\web\\a.htm|_self\n"
                               "M|乙|mailto:x@example.com|_top\n"),
                            &error);
    QVERIFY2(menu, qPrintable(error));
    QVERIFY2(MenuFormDriver(panel.get()).enter(*menu, &error), qPrintable(error));
    const QString page = platform::fromGb(m_library->outputCode());
    QVERIFY(page.contains(u8("<div class=\"qsm-bar\">我的&lt;菜单&gt;</div>")));
    QVERIFY(page.contains(u8(">甲&lt;b&gt;&amp;&quot;</span>")));
    QVERIFY(page.contains(u8("href=\"C:/web/a.htm\" target=\"_self\">子&#39;一</a>")));
    QVERIFY(page.contains(u8("href=\"mailto:x@example.com\" target=\"_top\">乙</a>")));
    QVERIFY(page.contains(u8("background: #AABBCC;")));
    QCOMPARE(page, slipmenu::WriteMenuPage(menu->barText,
                                           {menu->colors[0], menu->colors[1], menu->colors[2],
                                            menu->colors[3], menu->colors[4], menu->colors[5],
                                            menu->colors[6]},
                                           menu->rows, slipmenu::PageTemplate()));
}

void TestSlipMenuLibrary::unloadIsRealAndReloadStartsAfresh() {
    auto panel = makePanel();
    m_library->showForm(panel.get());
    QPointer<QWidget> first = formIn(panel.get());
    QVERIFY(QFile::exists(u8(":/menuform/up.svg")));
    QString error;
    QVERIFY(MenuFormDriver(panel.get()).enter({u8("changed"), {}, {}}, &error));
    const QByteArray message = m_library->outputCode();

    // The form is destroyed with the library, which the QPointer going null confirms.
    QVERIFY(m_library->unload()); // without CloseForm: the form goes with the library
    QVERIFY(!m_library->isLoaded());
    QVERIFY(!first);
    // Its pictures went with it: no resource of the library is left
    // registered to point into unmapped memory.
    QVERIFY(!QFile::exists(u8(":/menuform/up.svg")));
    // The message bytes were returned as a QByteArray held by the test, so they can still be read
    // after unloading.
    QCOMPARE(platform::fromGb(message), u8("你怎么什么也不设？")); // outlives the library

    // A reload starts from the demonstration state: twenty rows and the default bar text, not the
    // "changed" text entered before the unload.
    QVERIFY2(m_library->load(&error), qPrintable(error));
    m_library->showForm(panel.get());
    QCOMPARE(control<QTreeWidget>(panel.get(), "ListView1")->topLevelItemCount(), 20);
    QCOMPARE(control<QLineEdit>(panel.get(), "Edit_MenuBarText")->text(), u8("多级滑动菜单"));
    QVERIFY(platform::fromGb(m_library->outputCode()).startsWith(u8("<!DOCTYPE html>")));
}

void TestSlipMenuLibrary::bothLibrariesLoadedKeepTheirOwnForms() {
    // Each library keeps its form, template and writer to itself: loaded side
    // by side, neither answers with the other's page.
    PluginLibrary classic(QStringLiteral(TIERGLIDE_LIBRARY));
    QString error;
    QVERIFY2(classic.load(&error), qPrintable(error));
    auto modernPanel = makePanel();
    auto classicPanel = makePanel();
    m_library->showForm(modernPanel.get());
    classic.showForm(classicPanel.get());
    QVERIFY(formIn(modernPanel.get()) != formIn(classicPanel.get()));
    QVERIFY(platform::fromGb(m_library->outputCode()).startsWith(u8("<!DOCTYPE html>")));
    // The classic writer's page begins at <head> with no doctype, which is how the two outputs are
    // told apart.
    QVERIFY(platform::fromGb(classic.outputCode()).startsWith(u8("<head>\r\n<style>")));

    classic.closeForm();
    QVERIFY(classic.unload());
    QVERIFY(!classic.isLoaded());
    // Unloading the classic library removes only its own form. The modern form and output are left
    // untouched.
    QVERIFY(!formIn(classicPanel.get()));
    QVERIFY(formIn(modernPanel.get()));
    QVERIFY(platform::fromGb(m_library->outputCode()).startsWith(u8("<!DOCTYPE html>")));
}

QTEST_MAIN(TestSlipMenuLibrary)
#include "TestSlipMenuLibrary.moc"
