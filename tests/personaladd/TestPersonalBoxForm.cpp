// The personal effects box's form in the host's panel: how it fills the
// panel, what it lists from the catalogue it reads, and how it shows a
// long code file path.
#include "PersonalBoxFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaType>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

#include <dlfcn.h>

class TestPersonalBoxForm : public PersonalBoxFixture {
    Q_OBJECT

private slots:
    void formFillsThePanelAndFollowsIt();
    void shippedCatalogueIsReadUntilTheFirstChange();
    void imagesMissingFromTheFolderAreKept();
    void longFilePathIsElidedInTheMiddle();
    void unloadingLeavesQtNoTypeOfTheLibrary();
};

void TestPersonalBoxForm::formFillsThePanelAndFollowsIt() {
    QPointer<QWidget> f = form();
    QVERIFY(f->isVisible());
    QVERIFY(!f->isWindow());
    QCOMPARE(f->geometry(), m_panel->rect());
    QCOMPARE(f->font().family(), u8("宋体"));
    QCOMPARE(f->font().pixelSize(), 12);
    QCOMPARE(f->palette().color(QPalette::Window), QColor(0xDD, 0xDD, 0xDD));
    QVERIFY(!m_panel->layout()); // the host's panel keeps no layout of its own
    for (const char *name : {"SpeedButton_NewEfx", "SpeedButton_SaveEfx", "SpeedButton_DelEfx",
                             "SpeedButton_MoveUp", "SpeedButton_MoveDown", "SpeedButton_Import"}) {
        auto *button = control<QToolButton>(name);
        QVERIFY(button->autoRaise());
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }

    m_panel->resize(700, 520);
    QCOMPARE(f->geometry(), QRect(0, 0, 700, 520));

    // Closed, it is hidden and no longer follows the panel; unloaded, it is
    // gone.
    m_closeForm();
    QVERIFY(!f->isVisible());
    m_panel->resize(660, 500);
    QCOMPARE(f->geometry(), QRect(0, 0, 700, 520));
    QCOMPARE(dlclose(m_library), 0);
    m_library = nullptr;
    QVERIFY(!f);
    QVERIFY(!isLoaded());
}

void TestPersonalBoxForm::shippedCatalogueIsReadUntilTheFirstChange() {
    // A catalogue in the program folder, as shipped or as an older copy of
    // the program kept it there, with a code file named relative to the
    // program folder and one named by its absolute path.
    const QString mine = m_f->file(u8("elsewhere/mine.htm"));
    m_f->writeBytes(mine, "mine");
    m_f->writeGb(u8("personal/old.htm"), u8("<p>旧的</p>"));
    const QString old = u8("0|旧的|1|a.gif|personal/old.htm|");
    const QString absolute = u8("0|我的|0|") + mine + u8("|");
    const QByteArray shipped = catalogueBytes({old, absolute});
    m_f->writeBytes(u8("system/personal.tvo"), shipped);
    unload();
    load();
    QCOMPARE(listedCaptions(), (QStringList{u8("旧的"), u8("我的")}));
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 1), old);
    QCOMPARE(PersonalEntryPath(1), m_f->file(u8("personal/old.htm")));
    QCOMPARE(PersonalEntryPath(2), mine);
    selectEntry(0);
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("<p>旧的</p>"));

    // The first change goes to the user's own catalogue, with every entry
    // the shipped one held; that one stays as it was.
    click("SpeedButton_NewEfx");
    control<QLineEdit>("Edit_Caption")->setText(u8("新的"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("new"));
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    QCOMPARE(catalogue(), catalogueBytes({old, absolute, u8("0|新的|0|") + target(3) + u8("|")}));
    QCOMPARE(m_f->readBytes(u8("system/personal.tvo")), shipped);
    QCOMPARE(QDir(m_f->file(u8("personal"))).entryList(QDir::Files), QStringList{u8("old.htm")});
    // The Personal category now reads the user's, and still finds the old
    // entries' code.
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 3)), u8("新的"));
    QCOMPARE(PersonalEntryPath(1), m_f->file(u8("personal/old.htm")));
    QCOMPARE(PersonalEntryPath(2), mine);
}

void TestPersonalBoxForm::imagesMissingFromTheFolderAreKept() {
    const QString value = u8("0|图|2|gone.gif|a.gif|/elsewhere/x.htm|");
    seed({value});
    unload();
    load();
    selectEntry(0);
    auto *images = control<QListWidget>("ListBox_Images");
    const QList<QListWidgetItem *> gone = images->findItems(u8("gone.gif"), Qt::MatchExactly);
    QCOMPARE(gone.size(), 1);
    QCOMPARE(gone.first()->checkState(), Qt::Checked);
    // Saved again, the entry keeps its images in their order.
    control<QLineEdit>("Edit_Caption")->setText(u8("图二"));
    click("SpeedButton_SaveEfx");
    QCOMPARE(catalogue(), catalogueBytes({u8("0|图二|2|gone.gif|a.gif|/elsewhere/x.htm|")}));
}

void TestPersonalBoxForm::longFilePathIsElidedInTheMiddle() {
    const QString name = u8("efx20261212-132729.htm");
    const QString path =
        m_f->file(u8("elsewhere/一个很长很长的文件夹名字/又一层很长很长的文件夹/") + name);
    m_f->writeBytes(path, "<p>x</p>");
    seed({u8("0|长路径|0|") + path + u8("|")});
    unload();
    m_panel->resize(488, 399); // the code pane's size
    load();
    selectEntry(0);
    auto *label = control<QLabel>("Label_File");
    const auto drawnWidth = [label] {
        return QFontMetrics(label->font()).horizontalAdvance(label->text());
    };
    // The caption and the file's name stay; the folders between give way.
    QVERIFY(label->text().startsWith(u8("代码文件（特效箱以外）：")));
    QVERIFY2(label->text().endsWith(name), qPrintable(label->text()));
    QVERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY2(drawnWidth() <= label->contentsRect().width(),
             qPrintable(u8("%1 > %2").arg(drawnWidth()).arg(label->contentsRect().width())));
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(path));

    // With room enough the whole path shows again.
    m_panel->resize(1600, 399);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(label->text(), u8("代码文件（特效箱以外）：") + QDir::toNativeSeparators(path));
    QVERIFY(drawnWidth() <= label->contentsRect().width());
    m_panel->resize(488, 399);
    QCoreApplication::sendPostedEvents();
    QVERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY(drawnWidth() <= label->contentsRect().width());
}

void TestPersonalBoxForm::unloadingLeavesQtNoTypeOfTheLibrary() {
    // Closing reads the image ticks. Qt keeps every type it is told about
    // for the rest of the process, so none may live in the library: the
    // next time the box is opened Qt would read it from unloaded memory.
    tick(u8("a.gif"));
    unload();
    const QMetaType type = QMetaType::fromName("Qt::CheckState");
    if (type.isValid()) {
        Dl_info info{};
        QVERIFY2(dladdr(type.iface(), &info) != 0, "Qt holds the type of an unloaded library");
    }
}

QTEST_MAIN(TestPersonalBoxForm)
#include "TestPersonalBoxForm.moc"
