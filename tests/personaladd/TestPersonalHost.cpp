// The personal effects box in the real main window: opened from the tools
// menu into the code panel, closed by the next selection, and the Personal
// category listing, loading and saving what the box wrote.
#include "app/TForm_Main.h"
#include "catalogue/CatalogueEntry.h"
#include "platform/AppMessageBox.h"
#include "platform/Gb2312.h"
#include "support/ModalAnswerer.h"
#include "support/ProgramFolderFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

#include <dlfcn.h>

#include <memory>

namespace {

// Converts a UTF-8 literal to QString. The object names, captions and effect code in these tests
// are compared as QString, and many of them are Chinese, so every literal goes through this.
QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// These three names pair in order with the three action names below. outputEnabled reports the six
// controls in this order, so the expected QList<bool>(6, ...) values depend on it.
const char *const kOutputButtons[] = {"SpeedButton_Preview", "SpeedButton_Copy",
                                      "SpeedButton_Save"};
const char *const kOutputActions[] = {"Code_Preview", "Code_CopyAll", "Code_Save"};

} // namespace

// Each test starts in a fresh program folder with the box's library installed and a new, shown
// main window. cleanup tears these down in an order that lets it check that the library was
// unloaded.
class TestPersonalHost : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void boxOpensInTheCodePanelAndDisablesTheOutput();
    void personalCategoryListsLoadsAndSavesWhatTheBoxSaved();
    void selectingTheEntryStillSelectedKeepsTheBox();
    void openingTwiceLoadsTheBoxAfresh();
    void missingLibraryGivesTheLoadError();
    void hostClosingTheBoxKeepsTheEdit_data();
    void hostClosingTheBoxKeepsTheEdit();
    void closingTheWindowAsksAndCanBeCalledOff();
    void savingFindsImagesThatCameWithImportedEffects();

private:
    QWidget *panel() const { return m_form->findChild<QWidget *>(u8("Panel_Code")); }
    // Returns null while no box is open. Only a direct child of the code panel counts, so a widget
    // of that name anywhere else in the window is not taken for the box.
    QWidget *box() const {
        return panel()->findChild<QWidget *>(u8("Form_PersonalAdd"), Qt::FindDirectChildrenOnly);
    }
    // Stops the whole run with qFatal instead of returning null. Callers therefore need the box to
    // be open, and they dereference the result directly.
    template <typename T> T *boxControl(const char *name) const {
        QWidget *b = box();
        T *w = b ? b->findChild<T *>(u8(name)) : nullptr;
        if (!w)
            qFatal("no control %s in the box", name);
        return w;
    }
    // Returns null when there is no action of that name. Callers such as openBox and outputEnabled
    // dereference it without a check.
    QAction *action(const char *name) const { return m_form->findChild<QAction *>(u8(name)); }
    // A control of the main window itself, never one of the box's.
    QAbstractButton *button(const char *name) const {
        // When the box is open, a button inside it is skipped even if it has the same object name.
        // When no box is open, the first match is taken.
        for (QAbstractButton *b : m_form->findChildren<QAbstractButton *>(u8(name)))
            if (!box() || !box()->isAncestorOf(b))
                return b;
        // qFatal does not return, so the function needs no return statement after it.
        qFatal("no button %s", name);
    }
    QListView *list() const { return m_form->findChild<QListView *>(u8("ListView_EfxName")); }
    QPlainTextEdit *code() const {
        return m_form->findChild<QPlainTextEdit *>(u8("RichEdit_Code"));
    }
    // Opens the box the way the tools menu does, by triggering the menu's action rather than
    // constructing the box here.
    void openBox() const { action("Personal_Efx")->trigger(); }
    // Clicks the centre of the row's visual rectangle instead of setting the current index, so
    // that the main window's own click handling runs. The row must be visible for the click to
    // land on it.
    void select(int row) const {
        const QModelIndex index = list()->model()->index(row, 0);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(index).center());
    }
    // The enabled state of the six output controls, buttons then actions.
    QList<bool> outputEnabled() const;
    // Captions of column 0 in the order the list shows them.
    QStringList listed() const;
    // True while the box's library, at the path init installed it under, is mapped into the
    // process.
    bool libraryLoaded() const;
    // Records a new effect through the box's own controls. An empty image name means no image is
    // checked.
    void addInBox(const QString &caption, const QString &text, const QString &image) const;

    // Destroyed after m_form when the object goes, but cleanup resets both explicitly in the order
    // it needs.
    std::unique_ptr<ProgramFolderFixture> m_f;
    std::unique_ptr<TForm_Main> m_form;
    // Answers the modal dialogs and file dialogs opened during a test and records them for take().
    // It is parented to the test object, but cleanup deletes it after each test.
    ModalAnswerer *m_modal = nullptr;
};

void TestPersonalHost::init() {
    m_f = std::make_unique<ProgramFolderFixture>();
    // The built library is copied in as system/personaladd.tvo. libraryLoaded probes that same
    // path.
    m_f->installLibrary(QStringLiteral(PERSONALADD_LIBRARY), u8("personaladd.tvo"));
    // The program's own image, which the save tests expect to find copied beside a saved page.
    m_f->writeBytes(u8("images/a.gif"), "GIF89a-a");
    m_form = std::make_unique<TForm_Main>();
    m_form->show();
    // The window must be exposed before the simulated mouse clicks can reach its widgets.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_modal = new ModalAnswerer(this);
}

void TestPersonalHost::cleanup() {
    // The window goes first so the host can unload the box's library. The check below then proves
    // that it did, and the fixture's folders outlive everything that might still use them.
    m_form.reset();
    QVERIFY(!libraryLoaded());
    delete m_modal;
    m_modal = nullptr;
    m_f.reset();
}

QList<bool> TestPersonalHost::outputEnabled() const {
    QList<bool> states;
    for (const char *name : kOutputButtons)
        states.append(button(name)->isEnabled());
    for (const char *name : kOutputActions)
        states.append(action(name)->isEnabled());
    return states;
}

QStringList TestPersonalHost::listed() const {
    QStringList captions;
    for (int row = 0; row < list()->model()->rowCount(); ++row)
        captions.append(list()->model()->index(row, 0).data().toString());
    return captions;
}

// RTLD_NOLOAD makes dlopen succeed only if the library is already loaded, and it never loads it. A
// successful call adds a reference, so dlclose gives that reference back and leaves the count as
// it was.
bool TestPersonalHost::libraryLoaded() const {
    const QByteArray path = QFile::encodeName(m_f->file(u8("system/personaladd.tvo")));
    void *h = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

void TestPersonalHost::addInBox(const QString &caption, const QString &text,
                                const QString &image) const {
    // New is clicked first, so the following save adds an entry instead of overwriting the one
    // shown.
    QTest::mouseClick(boxControl<QToolButton>("SpeedButton_NewEfx"), Qt::LeftButton);
    boxControl<QLineEdit>("Edit_Caption")->setText(caption);
    boxControl<QPlainTextEdit>("Memo_Code")->setPlainText(text);
    if (!image.isEmpty()) {
        const auto items =
            boxControl<QListWidget>("ListBox_Images")->findItems(image, Qt::MatchExactly);
        // Exactly one image in the box's list must carry that name before it is checked.
        QCOMPARE(items.size(), 1);
        items.first()->setCheckState(Qt::Checked);
    }
    QTest::mouseClick(boxControl<QToolButton>("SpeedButton_SaveEfx"), Qt::LeftButton);
}

// Before the box opens, all six output controls are enabled. After it opens, the box covers the
// whole panel, the outputs are disabled, the code pane keeps its text and no message box has
// appeared.
void TestPersonalHost::boxOpensInTheCodePanelAndDisablesTheOutput() {
    const QString before = code()->toPlainText();
    QCOMPARE(outputEnabled(), QList<bool>(6, true));
    openBox();
    QVERIFY(libraryLoaded());
    QWidget *b = box();
    QVERIFY(b);
    QVERIFY(b->isVisible());
    // Compared with the panel's rect rather than its geometry, because the box sits at the panel's
    // origin and fills it.
    QCOMPARE(b->geometry(), panel()->rect());
    QCOMPARE(outputEnabled(), QList<bool>(6, false));
    QCOMPARE(code()->toPlainText(), before); // the pane lies beneath, untouched
    QVERIFY(m_f->takeMessages().isEmpty());

    // It follows the panel when the window grows.
    m_form->resize(m_form->width() + 60, m_form->height() + 40);
    // QTRY_COMPARE polls while processing events, because the resize reaches the panel and the box
    // only through events delivered after resize() returns.
    QTRY_COMPARE(b->geometry(), panel()->rect());
}

void TestPersonalHost::personalCategoryListsLoadsAndSavesWhatTheBoxSaved() {
    openBox();
    // The first entry has two lines of code and the image a.gif, so the save below must copy that
    // image.
    addInBox(u8("我的时钟"), u8("<b>钟</b>\n第二行"), u8("a.gif"));
    addInBox(u8("第二个"), u8("<i>2</i>"), QString());
    // Saving in the box raised no modal question.
    QVERIFY(m_modal->take().isEmpty());

    // Choosing the category refills the list and leaves the box shown.
    QTest::mouseClick(button("ToolButton_Personal"), Qt::LeftButton);
    QCOMPARE(listed(), (QStringList{u8("我的时钟"), u8("第二个")}));
    QVERIFY(box());
    QCOMPARE(outputEnabled(), QList<bool>(6, false));

    // Selecting an entry closes the box and loads the entry like any other.
    QPointer<QWidget> shown = box();
    select(0);
    QVERIFY(!shown);
    QVERIFY(!libraryLoaded());
    QCOMPARE(outputEnabled(), QList<bool>(6, true));
    QCOMPARE(code()->toPlainText(), u8("<b>钟</b>\n第二行"));
    QVERIFY(m_f->takeMessages().isEmpty());

    // Saving writes the page and copies the entry's image beside it.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // The file dialog is answered with a name that has no extension. The checks below expect
    // page.htm, so the save adds the extension itself.
    m_modal->answerFileDialog(out.filePath(u8("page")));
    QTest::mouseClick(button("SpeedButton_Save"), Qt::LeftButton);
    QCOMPARE(m_modal->fileDialogs(), 1);
    QFile page(out.filePath(u8("page.htm")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // The pane held LF line ends, but the file on disk is GB-encoded with CRLF line ends.
    QCOMPARE(page.readAll(), platform::toGb(u8("<b>钟</b>\r\n第二行")));
    QFile image(out.filePath(u8("a.gif")));
    QVERIFY(image.open(QIODevice::ReadOnly));
    QCOMPARE(image.readAll(), QByteArray("GIF89a-a"));

    // Copying puts the effect's code on the clipboard.
    select(1);
    QCOMPARE(code()->toPlainText(), u8("<i>2</i>"));
    // Clearing the clipboard first keeps a stale clipboard from making the check pass.
    QApplication::clipboard()->clear();
    QTest::mouseClick(button("SpeedButton_Copy"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), u8("<i>2</i>"));
}

void TestPersonalHost::selectingTheEntryStillSelectedKeepsTheBox() {
    m_f->writeGb(u8("elsewhere/x.htm"), u8("x"));
    // A catalogue in the program's system folder with one entry and no images, whose code file
    // lies outside the program's folders and is named by an absolute path.
    m_f->writeGb(u8("system/personal.tvo"), u8("[Personal]\nNumber=1\nPersonal001=0|旧的|0|%1|\n")
                                                .arg(m_f->file(u8("elsewhere/x.htm"))));
    QTest::mouseClick(button("ToolButton_Personal"), Qt::LeftButton);
    select(0);
    QCOMPARE(code()->toPlainText(), u8("x"));
    openBox();
    QVERIFY(box());
    // Clicking the row that is already selected leaves the box open, visible and loaded, with the
    // outputs still disabled.
    select(0);
    QVERIFY(box());
    QVERIFY(box()->isVisible());
    QVERIFY(libraryLoaded());
    QCOMPARE(outputEnabled(), QList<bool>(6, false));
}

void TestPersonalHost::openingTwiceLoadsTheBoxAfresh() {
    openBox();
    QPointer<QWidget> first = box();
    // The entry is saved, and only the caption edit made after the save is left unsaved.
    addInBox(u8("留下的"), u8("kept"), QString());
    boxControl<QLineEdit>("Edit_Caption")->setText(u8("没保存的"));

    openBox();
    QVERIFY(!first); // the first instance went with its library
    QVERIFY(box());
    QVERIFY(box()->isVisible());
    QVERIFY(libraryLoaded());
    // The host's unload cannot be called off, so the unsaved edit was kept
    // without a question and comes back with a note.
    QCOMPARE(boxControl<QLineEdit>("Edit_Caption")->text(), u8("没保存的"));
    QVERIFY(boxControl<QLabel>("Label_Draft")->isVisible());
    auto *entries = boxControl<QListWidget>("ListBox_Efx");
    QCOMPARE(entries->count(), 1);
    QCOMPARE(entries->item(0)->text(), u8("留下的"));
    QCOMPARE(outputEnabled(), QList<bool>(6, false));
    QVERIFY(m_f->takeMessages().isEmpty());
}

void TestPersonalHost::missingLibraryGivesTheLoadError() {
    // Without the library file, opening the box shows a single stop-icon warning that mentions
    // loading. No box appears, the outputs stay enabled and the pane keeps its text.
    QVERIFY(QFile::remove(m_f->file(u8("system/personaladd.tvo"))));
    const QString before = code()->toPlainText();
    openBox();
    const QList<ProgramFolderFixture::Message> messages = m_f->takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].caption, u8("警告"));
    QCOMPARE(messages[0].flags, platform::MB_ICONSTOP_OK);
    QVERIFY2(messages[0].text.contains(u8("加载")), qPrintable(messages[0].text));
    QVERIFY(!box());
    QCOMPARE(outputEnabled(), QList<bool>(6, true));
    QCOMPARE(code()->toPlainText(), before);
}

// The four ways the host itself closes the box. Each row's value selects a branch in the test
// below.
void TestPersonalHost::hostClosingTheBoxKeepsTheEdit_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("selection in the main list") << u8("main list");
    QTest::newRow("个人特效箱 again") << u8("box again");
    QTest::newRow("close button") << u8("close button");
    QTest::newRow("exit item") << u8("exit item");
}

void TestPersonalHost::hostClosingTheBoxKeepsTheEdit() {
    QFETCH(QString, path);
    // The Good category is given one entry, so that the "main list" path has a row to select that
    // shows its own code.
    m_f->writeGb(u8("system/efx.tvo"), u8("[Good]\nNumber=1\nGood001=0|好|0|\n"));
    m_f->writeGb(u8("system/001.bos"), u8("good code"));
    QTest::mouseClick(button("ToolButton_Good"), Qt::LeftButton);
    openBox();
    addInBox(u8("甲"), u8("a"), QString());
    boxControl<QLineEdit>("Edit_Caption")->setText(u8("甲改"));
    // The catalogue's bytes from before the close, used to show that closing writes nothing to it.
    const QByteArray before = m_f->readBytes(m_f->dataFolder() + u8("personal.tvo"));
    QVERIFY(m_modal->take().isEmpty());

    if (path == u8("main list")) {
        select(0);
        QCOMPARE(code()->toPlainText(), u8("good code"));
    } else if (path == u8("box again")) {
        openBox();
    } else if (path == u8("close button")) {
        QTest::mouseClick(button("Image_Close"), Qt::LeftButton);
    } else {
        action("menu_Exit")->trigger();
    }
    // The host's unload cannot be called off: nothing is asked, nothing
    // saved, and the edit is kept.
    QVERIFY(m_modal->take().isEmpty());
    QCOMPARE(m_f->readBytes(m_f->dataFolder() + u8("personal.tvo")), before);
    // Closing and exiting hide the window. Dropping it and building a new one stands for the
    // program's next start, after which the kept edit must come back.
    if (path == u8("close button") || path == u8("exit item")) {
        QVERIFY(!m_form->isVisible());
        // The next start.
        m_form.reset();
        m_form = std::make_unique<TForm_Main>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // The "box again" path has already reopened the box, so it is opened here only for the other
    // three paths.
    if (path != u8("box again"))
        openBox();
    QCOMPARE(boxControl<QLineEdit>("Edit_Caption")->text(), u8("甲改"));
    // The edited entry is selected again along with its restored caption.
    QCOMPARE(boxControl<QListWidget>("ListBox_Efx")->currentRow(), 0);
    QVERIFY(boxControl<QLabel>("Label_Draft")->isVisible());
    QVERIFY(m_modal->take().isEmpty());
}

// Unlike the host's own unload, a close from the desktop goes through the window's close handling
// and can be refused. Cancel keeps everything, and Yes saves the edit and removes the draft file.
void TestPersonalHost::closingTheWindowAsksAndCanBeCalledOff() {
    openBox();
    addInBox(u8("甲"), u8("a"), QString());
    boxControl<QLineEdit>("Edit_Caption")->setText(u8("甲改"));
    const QByteArray before = m_f->readBytes(m_f->dataFolder() + u8("personal.tvo"));
    QVERIFY(m_modal->take().isEmpty());

    // Closed by the desktop: that can still be called off.
    m_modal->queue(ModalAnswerer::Answer::Cancel);
    // QWidget::close returns false when the close event is ignored.
    QVERIFY(!m_form->close());
    QList<ModalAnswerer::Box> boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u8("保存修改吗？"));
    QCOMPARE(boxes[0].buttons.size(), 3);
    QVERIFY(m_form->isVisible());
    QVERIFY(box()->isVisible());
    QCOMPARE(boxControl<QLineEdit>("Edit_Caption")->text(), u8("甲改"));
    QCOMPARE(m_f->readBytes(m_f->dataFolder() + u8("personal.tvo")), before);

    m_modal->queue(ModalAnswerer::Answer::Yes);
    QVERIFY(m_form->close());
    QCOMPARE(m_modal->take().size(), 1);
    QVERIFY(!m_form->isVisible());
    // Catalogue entries are numbered from 1, so entry 1 is the one added and edited above.
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 1)), u8("甲改"));
    QVERIFY(!QFileInfo::exists(m_f->dataFolder() + u8("personal-draft.json")));
}

void TestPersonalHost::savingFindsImagesThatCameWithImportedEffects() {
    // An imported entry's image lies in the user's images folder; the
    // program's own image of another name stays where it is.
    m_f->writeBytes(m_f->dataFolder() + u8("images/x-2.gif"), "imported picture");
    m_f->writeBytes(m_f->dataFolder() + u8("personal/i.htm"), "imported code");
    m_f->writeBytes(m_f->dataFolder() + u8("personal.tvo"),
                    platform::toGb(u8("[Personal]\r\nNumber=1\r\n"
                                      "Personal001=0|导入的|2|x-2.gif|a.gif|personal/i.htm|\r\n")));
    QTest::mouseClick(button("ToolButton_Personal"), Qt::LeftButton);
    select(0);
    QCOMPARE(code()->toPlainText(), u8("imported code"));
    QTemporaryDir out;
    m_modal->answerFileDialog(out.filePath(u8("page")));
    QTest::mouseClick(button("SpeedButton_Save"), Qt::LeftButton);
    QVERIFY(m_f->takeMessages().isEmpty());
    QCOMPARE(m_f->readBytes(out.filePath(u8("x-2.gif"))), QByteArray("imported picture"));
    // Both images end up beside the saved page, each with the bytes it had in its own folder.
    QCOMPARE(m_f->readBytes(out.filePath(u8("a.gif"))), QByteArray("GIF89a-a"));
}

QTEST_MAIN(TestPersonalHost)
#include "TestPersonalHost.moc"
