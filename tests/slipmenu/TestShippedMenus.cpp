// The shipped catalogue's sliding menus through the real main window: the
// modern generator under 多级滑动菜单 in 妙码特效 and 菜单特效, the classic one
// at the end of 菜单特效, each previewed as a user previews it.
#include "app/TForm_Main.h"
#include "platform/Gb2312.h"
#include "support/MainWindowFixture.h"
#include "support/UrlRecorder.h"

#include <QAbstractButton>
#include <QFile>
#include <QListView>
#include <QtTest>

#include <memory>

namespace {

QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// Returns an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison rather than an error.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// init builds a fresh main window for each test, and cleanup destroys it, so no selection or
// written file carries over from one test to the next.
class TestShippedMenus : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuCategoryListsBothGenerators();
    void modernGeneratorPreviewsAStandardsPage_data();
    void modernGeneratorPreviewsAStandardsPage();
    void classicGeneratorPreviewsThePageAsBefore();

private:
    QStringList listedCaptions() const;
    QWidget *shownForm() const;
    QByteArray preview();

    std::unique_ptr<MainWindowFixture> m_f;
    // Collects the file URLs that the program asks to open. preview() reads the page from the
    // single one it expects.
    UrlRecorder m_urls{{QStringLiteral("file")}};
};

void TestShippedMenus::init() {
    m_f = std::make_unique<MainWindowFixture>();
    const QString program = QStringLiteral(QUILLARY_PROGRAM_DIR);
    // Copies the shipped catalogue from the program directory into the fixture before opening, so
    // both generators are listed just as they ship.
    m_f->writeBytes(QStringLiteral("system/efx.tvo"), fileBytes(program + u8("/system/efx.tvo")));
    m_f->installLibrary(QStringLiteral(SLIPMENU_LIBRARY), u8("slipmenu.tvo"));
    m_f->installLibrary(QStringLiteral(TIERGLIDE_LIBRARY), u8("tierglide.tvo"));
    m_f->open();
    // Clears any URL recorded while the window was opening, so later checks see only the clicks
    // they make.
    m_urls.urls.clear();
}

void TestShippedMenus::cleanup() {
    m_f.reset();
}

QStringList TestShippedMenus::listedCaptions() const {
    auto *list = m_f->form()->findChild<QListView *>(u8("ListView_EfxName"));
    QStringList captions;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        captions.append(list->model()->index(i, 0).data().toString());
    return captions;
}

QWidget *TestShippedMenus::shownForm() const {
    QWidget *form = m_f->form()->findChild<QWidget *>(u8("Form_MultilayerSlipmMenu"));
    return form && form->isVisible() ? form : nullptr;
}

// Clicks Preview and reads the page the browser is asked to open.
QByteArray TestShippedMenus::preview() {
    m_urls.urls.clear();
    QTest::mouseClick(m_f->button("SpeedButton_Preview"), Qt::LeftButton);
    // Exactly one URL is expected per click. None, or more than one, gives an empty page, which
    // fails the caller's checks.
    if (m_urls.urls.size() != 1)
        return QByteArray();
    return fileBytes(m_urls.urls.first().toLocalFile());
}

void TestShippedMenus::menuCategoryListsBothGenerators() {
    m_f->clickCategory("ToolButton_Menu");
    const QStringList captions = listedCaptions();
    // Fifteen captions: the modern generator first, thirteen plain effects, and the classic
    // generator at index 14, which is the index classicGeneratorPreviewsThePageAsBefore selects.
    QCOMPARE(captions.size(), 15);
    QCOMPARE(captions.first(), u8("多级滑动菜单"));
    // The plain effects keep their places; the classic generator comes last.
    QCOMPARE(captions[1], u8("下拉导航菜单"));
    QCOMPARE(captions[13], u8("底部标签栏"));
    QCOMPARE(captions.last(), u8("多级滑动菜单(经典IE版)"));
}

void TestShippedMenus::modernGeneratorPreviewsAStandardsPage_data() {
    QTest::addColumn<QString>("category");
    QTest::newRow("妙码特效") << u8("ToolButton_Good");
    QTest::newRow("菜单特效") << u8("ToolButton_Menu");
}

// The same modern generator sits first in both categories. Its preview must be GB2312 from the
// very first bytes, and its demonstration menu holds three parents.
void TestShippedMenus::modernGeneratorPreviewsAStandardsPage() {
    QFETCH(QString, category);
    m_f->clickCategory(category.toLatin1().constData());
    QCOMPARE(listedCaptions().value(0), u8("多级滑动菜单"));
    m_f->select(0);
    QVERIFY(shownForm());
    const QByteArray page = preview();
    QVERIFY(page.startsWith("<!DOCTYPE html>\r\n<html lang=\"zh-CN\">\r\n<head>\r\n"
                            "<meta charset=\"gb2312\">\r\n"));
    const QString text = platform::fromGb(page);
    QVERIFY(text.contains(u8("<div class=\"qsm-bar\">多级滑动菜单</div>")));
    QCOMPARE(text.count(u8("class=\"qsm-parent\"")), 3);
    QVERIFY(text.endsWith(u8("</html>\r\n")));
}

void TestShippedMenus::classicGeneratorPreviewsThePageAsBefore() {
    m_f->clickCategory("ToolButton_Menu");
    m_f->select(14);
    QVERIFY(shownForm());
    QFile fixture(QStringLiteral(QUILLARY_SOURCE_DIR) +
                  u8("/tests/tierglide/data/default_page.htm"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // The classic page is compared byte for byte with the stored page after converting that page
    // to GB2312.
    QCOMPARE(preview(), platform::toGb(QString::fromUtf8(fixture.readAll())));
}

QTEST_MAIN(TestShippedMenus)
#include "TestShippedMenus.moc"
