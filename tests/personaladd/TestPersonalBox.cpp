// The personal effects box as the host uses it: the built library copied
// into a temporary program folder's system/ folder, opened with dlopen, its
// form shown in a real panel and driven through its widgets, and what it
// writes into the user's data folder read back with the main program's own
// catalogue reader.
#include "ModalAnswerer.h"

#include "catalogue/CatalogueEntry.h"
#include "platform/Gb2312.h"
#include "support/ProgramFolderFixture.h"

#include <quillary/PluginApi.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <dlfcn.h>

#include <memory>

namespace {

QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// The bytes a catalogue with these values has, as the format lays it out:
// the section, Number, then one key per value, all GB2312 with CR LF.
QByteArray catalogueBytes(const QStringList &values) {
    QString text = u8("[Personal]\r\nNumber=") + QString::number(values.size()) + u8("\r\n");
    // The key number is padded to at least three digits: value 0 becomes Personal001 and value 99
    // becomes Personal100, and from the thousandth value on it grows to four digits.
    for (int i = 0; i < values.size(); ++i)
        text += u8("Personal%1=").arg(i + 1, 3, 10, QLatin1Char('0')) + values.at(i) + u8("\r\n");
    return platform::toGb(text);
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    // A file that cannot be opened yields a marker and not empty bytes, so a missing file never
    // compares equal to an expected empty one, and the failure shows what happened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Types the file's name into an open file dialog, in its folder, as a user
// would, and accepts it.
void chooseFile(QFileDialog *dialog, const QString &path) {
    const QFileInfo info(path);
    dialog->setDirectory(info.path());
    // This line edit belongs to Qt's own widget-based dialog, so the helper works only on a dialog
    // that does not use the native one. Calling accept directly finishes the dialog inside the
    // poll, before ModalAnswerer checks whether it is still visible.
    dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(info.fileName());
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

QString canonical(const QString &path) {
    // canonicalFilePath resolves symbolic links and returns an empty string for a path that does
    // not exist, so two results compare equal only when both paths exist and lead to the same
    // place.
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

// Each private slot is a test. QtTest runs init before and cleanup after every one, so each test
// starts with a fresh program folder, a fresh answerer and a freshly loaded box.
class TestPersonalBox : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formFillsThePanelAndFollowsIt();
    void addingWritesTheCatalogueAndTheCodeFile();
    void keysPastNinetyNineAreWrittenInFull();
    void editingChangesCaptionImagesAndCode();
    void foreignCodeFilesAreNeverWritten();
    void deletingAsksAndRemovesOnlyTheBoxsOwnFiles();
    void reorderingRenumbersTheKeysAndKeepsTheValues();
    void entriesThatWouldBreakTheFormatAreRefused_data();
    void entriesThatWouldBreakTheFormatAreRefused();
    void valueLimitIs399GbBytes_data();
    void valueLimitIs399GbBytes();
    void failedWritesAreReportedAndLoseNothing();
    void importTakesTheCodeFromAFile();
    void imagesMissingFromTheFolderAreKept();
    void shippedCatalogueIsReadUntilTheFirstChange();
    void newEntriesSurviveMovingTheDataFolder();
    void leavingAnEditAsks_data();
    void leavingAnEditAsks();
    void closingByTheHostKeepsTheEditAsADraft();
    void editsKeepTheCataloguesOtherSections();
    void exportAndImportThroughTheBox();
    void longFilePathIsElidedInTheMiddle();

private:
    void load();
    void unload();
    bool isLoaded() const;
    QWidget *form() const {
        return m_panel->findChild<QWidget *>(u8("Form_PersonalAdd"), Qt::FindDirectChildrenOnly);
    }
    template <typename T> T *control(const char *name) const {
        QWidget *f = form();
        T *w = f ? f->findChild<T *>(u8(name)) : nullptr;
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void click(const char *button) const {
        QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
    }
    void selectEntry(int row) const;
    QStringList listedCaptions() const;
    void tick(const QString &image) const;
    QString personalFolder() const { return m_f->dataFolder() + u8("personal"); }
    QStringList personalFiles() const { return QDir(personalFolder()).entryList(QDir::Files); }
    // The user's own catalogue, which the box writes.
    QByteArray catalogue() const { return m_f->readBytes(m_f->dataFolder() + u8("personal.tvo")); }
    void seed(const QStringList &values) const {
        m_f->writeBytes(m_f->dataFolder() + u8("personal.tvo"), catalogueBytes(values));
    }
    // The target field entry `index` stores.
    static QString target(int index) { return EntryTargetName(EffectCategory::Personal, index); }
    // Makes a file or folder impossible to change, even for root; false when
    // the file system offers no such attribute.
    bool makeImmutable(const QString &path);

    // Two entries of the box's own, 甲 and 乙, with code files.
    void seedOwnEntries() const;
    QString draftFile() const { return m_f->dataFolder() + u8("personal-draft.json"); }

    std::unique_ptr<ProgramFolderFixture> m_f;
    std::unique_ptr<QWidget> m_panel;
    ModalAnswerer *m_modal = nullptr;
    QString m_libraryPath;
    void *m_library = nullptr;
    quillary::ShowFormFn m_showForm = nullptr;
    quillary::CloseFormFn m_closeForm = nullptr;
    QStringList m_immutable;
};

void TestPersonalBox::init() {
    m_f = std::make_unique<ProgramFolderFixture>();
    m_libraryPath = m_f->file(u8("system/personaladd.tvo"));
    m_f->installLibrary(QStringLiteral(PERSONALADD_LIBRARY), u8("personaladd.tvo"));
    QVERIFY(QFileInfo(m_libraryPath).isFile());
    m_f->writeBytes(u8("images/a.gif"), "GIF89a");
    m_f->writeBytes(u8("images/b.jpg"), "jpg");
    m_f->writeBytes(u8("images/花.png"), "png");
    // The preview page and the name containing a bar are written so that
    // addingWritesTheCatalogueAndTheCodeFile can check that both are left out of the image list.
    m_f->writeBytes(u8("images/example.htm"), "preview page");
    m_f->writeBytes(u8("images/bad|name.gif"), "a name the catalogue cannot hold");
    m_panel = std::make_unique<QWidget>();
    m_panel->resize(640, 480);
    m_panel->show();
    // Waiting until the panel is exposed makes geometry checks and mouse clicks meaningful from
    // the first step of a test.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // It exists before load so that boxes raised while the form opens are answered, and its parent
    // is the test object.
    m_modal = new ModalAnswerer(this);
    load();
}

void TestPersonalBox::cleanup() {
    // Attributes are taken off first, because until then the temporary folders cannot be changed
    // and m_f.reset() could not remove them.
    for (const QString &path : std::as_const(m_immutable))
        QProcess::execute(u8("chattr"), {u8("-i"), path});
    m_immutable.clear();
    // m_library is already null when a test closed the library itself, as
    // formFillsThePanelAndFollowsIt does.
    if (m_library)
        unload();
    // It is deleted here and not left to its parent, which lives through every test, so queued
    // answers, recorded boxes and the file-dialog count start fresh each time.
    delete m_modal;
    m_modal = nullptr;
    m_panel.reset();
    m_f.reset();
}

void TestPersonalBox::load() {
    // The library must have left the process before each open so that its static state starts
    // anew; this check fails if an earlier dlclose left it mapped.
    QVERIFY(!isLoaded());
    // RTLD_NOW makes a missing symbol fail at open, and RTLD_LOCAL keeps the library's symbols
    // from resolving references in libraries loaded later.
    m_library = dlopen(QFile::encodeName(m_libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_library, dlerror());
    m_showForm = reinterpret_cast<quillary::ShowFormFn>(dlsym(m_library, "ShowForm"));
    m_closeForm = reinterpret_cast<quillary::CloseFormFn>(dlsym(m_library, "CloseForm"));
    QVERIFY(m_showForm && m_closeForm);
    // ShowForm receives the panel, and form() then looks for the form by its object name among the
    // panel's direct children only.
    m_showForm(m_panel.get());
    QVERIFY(form());
}

void TestPersonalBox::unload() {
    // CloseForm runs while the library's code is still mapped. dlclose must then return 0, and the
    // library must really be gone from the process.
    m_closeForm();
    QCOMPARE(dlclose(m_library), 0);
    m_library = nullptr;
    QVERIFY(!isLoaded());
    // Events posted during the close are delivered now, not during some later step.
    QCoreApplication::sendPostedEvents();
}

bool TestPersonalBox::isLoaded() const {
    // A handle returned here means the library is still in the process. The extra reference this
    // call adds is released at once so it does not keep the library mapped.
    void *h = dlopen(QFile::encodeName(m_libraryPath).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

void TestPersonalBox::selectEntry(int row) const {
    auto *list = control<QListWidget>("ListBox_Efx");
    QVERIFY(row < list->count());
    // The click lands on the row's centre as a user's would, so the form's own handling of leaving
    // an edit takes part; the row is then checked to have become current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}

QStringList TestPersonalBox::listedCaptions() const {
    auto *list = control<QListWidget>("ListBox_Efx");
    QStringList captions;
    for (int i = 0; i < list->count(); ++i)
        captions.append(list->item(i)->text());
    return captions;
}

void TestPersonalBox::tick(const QString &image) const {
    const QList<QListWidgetItem *> items =
        control<QListWidget>("ListBox_Images")->findItems(image, Qt::MatchExactly);
    // Exactly one item must carry the name; a missing or doubled image fails here before it is
    // ticked.
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(Qt::Checked);
}

bool TestPersonalBox::makeImmutable(const QString &path) {
    if (QProcess::execute(u8("chattr"), {u8("+i"), path}) != 0)
        return false;
    m_immutable.append(path);
    // If a file can be created inside the folder, the attribute did not stop writes, and the
    // helper reports false.
    QFile probe(path + u8("/probe"));
    return !probe.open(QIODevice::WriteOnly);
}

void TestPersonalBox::formFillsThePanelAndFollowsIt() {
    // QPointer becomes null when the form is destroyed, which the end of this test uses to see
    // that dlclose removed it.
    QPointer<QWidget> f = form();
    QVERIFY(f->isVisible());
    QVERIFY(!f->isWindow());
    // The form covers the whole panel without being a window of its own, and the panel has no
    // layout to place it.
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

    // The form's geometry matches straight after the resize, with no turn of the event loop in
    // between.
    m_panel->resize(700, 520);
    QCOMPARE(f->geometry(), QRect(0, 0, 700, 520));

    // Closed, it is hidden and no longer follows the panel; unloaded, it is
    // gone.
    m_closeForm();
    QVERIFY(!f->isVisible());
    m_panel->resize(660, 500);
    // Once closed, the form keeps its last size of 700×520 although the panel changed.
    QCOMPARE(f->geometry(), QRect(0, 0, 700, 520));
    // The library is closed by hand and m_library cleared so that cleanup does not unload it a
    // second time.
    QCOMPARE(dlclose(m_library), 0);
    m_library = nullptr;
    QVERIFY(!f);
    QVERIFY(!isLoaded());
}

void TestPersonalBox::addingWritesTheCatalogueAndTheCodeFile() {
    // The images folder is offered, without the preview page and without a
    // name the catalogue could not hold.
    auto *images = control<QListWidget>("ListBox_Images");
    // Every offered image starts unticked. Of the five files init wrote, only a.gif, b.jpg and
    // 花.png may be offered.
    QStringList offered;
    for (int i = 0; i < images->count(); ++i) {
        offered.append(images->item(i)->text());
        QCOMPARE(images->item(i)->checkState(), Qt::Unchecked);
    }
    QCOMPARE(offered, (QStringList{u8("a.gif"), u8("b.jpg"), u8("花.png")}));

    // Typed in pieces: Latin letters key by key, the Chinese as an input
    // method commits it.
    QTest::keyClicks(control<QLineEdit>("Edit_Caption"), QStringLiteral("My "));
    // insert puts the whole string in at once, as an input method commits it, while keyClicks sent
    // one key event per Latin character.
    control<QLineEdit>("Edit_Caption")->insert(u8("我的时钟"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("<b>钟</b>\n第二行"));
    // 花.png is ticked first, yet the stored value reads a.gif then 花.png: images are stored in
    // list order, preceded by their count, 2.
    tick(u8("花.png"));
    tick(u8("a.gif"));
    click("SpeedButton_SaveEfx");
    // A save that succeeds raises no box.
    QVERIFY(m_modal->take().isEmpty());

    const QStringList files = personalFiles();
    QCOMPARE(files.size(), 1);
    const QString code = personalFolder() + u8("/") + files.first();
    // The line break typed as a newline is stored as CR LF, and the whole file is GB2312.
    QCOMPARE(m_f->readBytes(code), platform::toGb(u8("<b>钟</b>\r\n第二行")));

    // The entry names its code file relative to the data folder.
    const QString value = u8("0|My 我的时钟|2|a.gif|花.png|personal/") + files.first() + u8("|");
    QCOMPARE(catalogue(), catalogueBytes({value}));
    // The main program's reader sees the same entry.
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 1), value);
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 1)), u8("My 我的时钟"));
    QCOMPARE(PersonalEntryPath(1), code);
    // Nothing is written into the program folder.
    QVERIFY(!QFileInfo::exists(m_f->file(u8("personal"))));
    QCOMPARE(m_f->readBytes(u8("system/personal.tvo")), QByteArray());
    QCOMPARE(EntryResourceList(EffectCategory::Personal, 1),
             (QStringList{u8("2"), u8("a.gif"), u8("花.png")}));
    QCOMPARE(listedCaptions(), QStringList{u8("My 我的时钟")});
    QCOMPARE(control<QListWidget>("ListBox_Efx")->currentRow(), 0);

    // New empties the editor; the next save appends a second entry with a
    // file of its own.
    click("SpeedButton_NewEfx");
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), QString());
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), QString());
    QCOMPARE(control<QListWidget>("ListBox_Efx")->selectedItems().size(), 0);
    control<QLineEdit>("Edit_Caption")->setText(u8("second"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("<i>2</i>"));
    click("SpeedButton_SaveEfx");
    QCOMPARE(personalFiles().size(), 2);
    QVERIFY(PersonalEntryPath(2) != code);
    // The second entry has no images, so its count field is 0, and it names its code through
    // target(2).
    QCOMPARE(catalogue(), catalogueBytes({value, u8("0|second|0|") + target(2) + u8("|")}));
    QCOMPARE(listedCaptions(), (QStringList{u8("My 我的时钟"), u8("second")}));
}

void TestPersonalBox::keysPastNinetyNineAreWrittenInFull() {
    QStringList values;
    // Ninety-nine seeded entries reach Personal099, so the next save has to write Personal100, the
    // first key whose three digits need no padding.
    for (int i = 1; i <= 99; ++i)
        values.append(u8("0|效果%1|0|/elsewhere/%1.htm|").arg(i));
    seed(values);
    // Reloading makes the box open on the seeded catalogue.
    unload();
    load();
    QCOMPARE(listedCaptions().size(), 99);

    control<QLineEdit>("Edit_Caption")->setText(u8("第一百"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("100"));
    click("SpeedButton_SaveEfx");
    values.append(u8("0|第一百|0|") + target(100) + u8("|"));
    const QByteArray bytes = catalogue();
    QCOMPARE(bytes, catalogueBytes(values));
    QVERIFY(bytes.contains("\r\nPersonal099=0|"));
    QVERIFY(bytes.contains("\r\nPersonal100=0|"));
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 100)), u8("第一百"));
    // values.at(98) is the 99th value, stored under Personal099, and it must come back unchanged.
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 99), values.at(98));
}

void TestPersonalBox::editingChangesCaptionImagesAndCode() {
    control<QLineEdit>("Edit_Caption")->setText(u8("旧名"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("旧代码"));
    tick(u8("b.jpg"));
    click("SpeedButton_SaveEfx");
    const QString first = PersonalEntryPath(1);
    const QString firstTarget = target(1);

    // A fresh load lists what was saved and shows it in the editor.
    unload();
    // The reload shows the stored entry as a fresh start reads it, not as the editor still held
    // it.
    load();
    QCOMPARE(listedCaptions(), QStringList{u8("旧名")});
    selectEntry(0);
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("旧名"));
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("旧代码"));
    QCOMPARE(control<QListWidget>("ListBox_Images")
                 ->findItems(u8("b.jpg"), Qt::MatchExactly)
                 .first()
                 ->checkState(),
             Qt::Checked);

    // Caption and images only: the code file stays where it is.
    control<QLineEdit>("Edit_Caption")->setText(u8("新名"));
    control<QListWidget>("ListBox_Images")
        ->findItems(u8("b.jpg"), Qt::MatchExactly)
        .first()
        ->setCheckState(Qt::Unchecked);
    tick(u8("a.gif"));
    click("SpeedButton_SaveEfx");
    // Changing only the caption and images keeps the same code file; a.gif alone gives the count
    // 1.
    QCOMPARE(catalogue(), catalogueBytes({u8("0|新名|1|a.gif|") + firstTarget + u8("|")}));
    QCOMPARE(readFile(first), platform::toGb(u8("旧代码")));

    // New code goes to a new file; the old one is removed once the
    // catalogue no longer names it.
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("新代码\n两行"));
    click("SpeedButton_SaveEfx");
    const QString second = PersonalEntryPath(1);
    QVERIFY(second != first);
    // The earlier code file is deleted once the catalogue names the new one, leaving exactly one
    // file in the personal folder.
    QVERIFY(!QFileInfo::exists(first));
    QCOMPARE(personalFiles(), QStringList{QFileInfo(second).fileName()});
    QCOMPARE(catalogue(), catalogueBytes({u8("0|新名|1|a.gif|") + target(1) + u8("|")}));
    QCOMPARE(readFile(second), platform::toGb(u8("新代码\r\n两行")));
    QCOMPARE(listedCaptions(), QStringList{u8("新名")});
    QVERIFY(m_modal->take().isEmpty());
}

void TestPersonalBox::foreignCodeFilesAreNeverWritten() {
    // A code file outside the box's personal folder stands for a file of the user's own.
    const QString mine = m_f->file(u8("elsewhere/我的.htm"));
    const QByteArray mineBytes = platform::toGb(u8("<p>我自己的</p>\r\n"));
    m_f->writeBytes(u8("elsewhere/我的.htm"), mineBytes);
    seed({u8("0|我的|0|") + mine + u8("|")});
    unload();
    load();
    selectEntry(0);
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("<p>我自己的</p>\n"));
    // The tooltip carries the full path with the platform's separators.
    QCOMPARE(control<QLabel>("Label_File")->toolTip(), QDir::toNativeSeparators(mine));

    // Renaming keeps pointing at the user's file, without a question.
    control<QLineEdit>("Edit_Caption")->setText(u8("改名"));
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    QCOMPARE(catalogue(), catalogueBytes({u8("0|改名|0|") + mine + u8("|")}));

    // Changed code is never written there: the box asks to keep a copy.
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("<p>改过的</p>"));
    const QByteArray before = catalogue();
    // No to keeping a copy leaves everything as it was: the catalogue, the user's file and an
    // empty personal folder.
    m_modal->queue(ModalAnswerer::Answer::No);
    click("SpeedButton_SaveEfx");
    QList<ModalAnswerer::Box> boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, u8("个人特效箱"));
    QCOMPARE(boxes[0].icon, QMessageBox::Question);
    QCOMPARE(boxes[0].buttons.size(), 2);
    QVERIFY(boxes[0].text.contains(mine));
    QCOMPARE(catalogue(), before);
    QCOMPARE(m_f->readBytes(u8("elsewhere/我的.htm")), mineBytes);
    QVERIFY(personalFiles().isEmpty());

    // Yes writes the changed code to a new file inside the personal folder and points the entry
    // there, while the user's file keeps its bytes.
    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_SaveEfx");
    QCOMPARE(m_modal->take().size(), 1);
    QCOMPARE(m_f->readBytes(u8("elsewhere/我的.htm")), mineBytes);
    const QString copy = PersonalEntryPath(1);
    // The folders are compared canonically so that a symbolic link in the temporary path does not
    // make equal folders differ.
    QCOMPARE(canonical(QFileInfo(copy).path()), canonical(personalFolder()));
    QCOMPARE(catalogue(), catalogueBytes({u8("0|改名|0|") + target(1) + u8("|")}));
    QCOMPARE(readFile(copy), platform::toGb(u8("<p>改过的</p>")));
}

void TestPersonalBox::deletingAsksAndRemovesOnlyTheBoxsOwnFiles() {
    const QString mine = m_f->file(u8("elsewhere/mine.htm"));
    m_f->writeBytes(u8("elsewhere/mine.htm"), "mine");
    const QString aFile = personalFolder() + u8("/a.htm");
    const QString cFile = personalFolder() + u8("/c.htm");
    m_f->writeBytes(aFile, "a");
    m_f->writeBytes(cFile, "c");
    // The box's own files, named by an absolute path as older copies of the
    // box wrote them, and relative to the data folder as it writes them now.
    const QString a = u8("0|甲|0|") + aFile + u8("|");
    const QString b = u8("0|乙|0|") + mine + u8("|");
    const QString c = u8("0|丙|0|personal/c.htm|");
    // a names a file inside the personal folder by its absolute path, b a file outside it, and c a
    // file inside it by a relative path.
    seed({a, b, c});
    unload();
    load();

    QVERIFY(!control<QToolButton>("SpeedButton_DelEfx")->isEnabled()); // nothing selected
    selectEntry(0);
    // No to the question leaves both the catalogue and a.htm untouched.
    m_modal->queue(ModalAnswerer::Answer::No);
    click("SpeedButton_DelEfx");
    QList<ModalAnswerer::Box> boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, u8("个人特效箱"));
    QCOMPARE(boxes[0].icon, QMessageBox::Question);
    QVERIFY(boxes[0].text.contains(u8("甲")));
    QCOMPARE(catalogue(), catalogueBytes({a, b, c}));
    QVERIFY(QFileInfo::exists(aFile));

    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    // Deleting the first entry renumbers the others, so 乙 is read back as entry 1.
    QCOMPARE(catalogue(), catalogueBytes({b, c}));
    QVERIFY(!QFileInfo::exists(aFile));
    QCOMPARE(listedCaptions(), (QStringList{u8("乙"), u8("丙")}));
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 1)), u8("乙"));

    // The user's own file stays where it is.
    selectEntry(0);
    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    QCOMPARE(catalogue(), catalogueBytes({c}));
    QCOMPARE(m_f->readBytes(u8("elsewhere/mine.htm")), QByteArray("mine"));

    selectEntry(0);
    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    QCOMPARE(catalogue(), catalogueBytes({}));
    QVERIFY(!QFileInfo::exists(cFile));
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 1), QString());
    // Three questions were asked since the take after the first delete, one for each delete
    // answered Yes.
    QCOMPARE(m_modal->take().size(), 3);
}

void TestPersonalBox::reorderingRenumbersTheKeysAndKeepsTheValues() {
    // Values the box did not write itself go back exactly as they were read,
    // a count that is no number included.
    const QString a = u8("0|甲|1|a.gif|/elsewhere/a.htm|");
    const QString b = u8("0|乙|x|/elsewhere/b.htm|");
    const QString c = u8("1|丙|0|/elsewhere/c.htm|");
    seed({a, b, c});
    unload();
    load();

    selectEntry(2);
    // Moving 丙 up from row 2 writes the new order at once, and the selection follows it to row 1.
    click("SpeedButton_MoveUp");
    QCOMPARE(catalogue(), catalogueBytes({a, c, b}));
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("丙"), u8("乙")}));
    QCOMPARE(control<QListWidget>("ListBox_Efx")->currentRow(), 1);
    click("SpeedButton_MoveUp");
    QCOMPARE(catalogue(), catalogueBytes({c, a, b}));
    // At the top there is nowhere to go.
    QVERIFY(!control<QToolButton>("SpeedButton_MoveUp")->isEnabled());
    // A click on the disabled button does nothing, and the order stays.
    click("SpeedButton_MoveUp");
    QCOMPARE(catalogue(), catalogueBytes({c, a, b}));

    // An unsaved edit moves along with its entry and is saved to it.
    control<QLineEdit>("Edit_Caption")->setText(u8("丙二"));
    // Each move writes 丙's stored value, not the edit. The edit stays in the editor, and the later
    // save writes it to 丙 at its new place.
    click("SpeedButton_MoveDown");
    click("SpeedButton_MoveDown");
    QCOMPARE(catalogue(), catalogueBytes({a, b, c}));
    QVERIFY(!control<QToolButton>("SpeedButton_MoveDown")->isEnabled());
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("丙二"));
    click("SpeedButton_SaveEfx");
    QCOMPARE(catalogue(), catalogueBytes({a, b, u8("0|丙二|0|/elsewhere/c.htm|")}));
    // Only 丙's value changed: b stays second with its path, and a still has its one image.
    QCOMPARE(PersonalEntryPath(2), u8("/elsewhere/b.htm"));
    QCOMPARE(EntryResourceList(EffectCategory::Personal, 1), (QStringList{u8("1"), u8("a.gif")}));
    QVERIFY(m_modal->take().isEmpty());
}

void TestPersonalBox::entriesThatWouldBreakTheFormatAreRefused_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("says");
    // Each row gives a caption that must be refused and a piece of text that the refusal message
    // must contain.
    QTest::newRow("bar") << u8("左|右") << u8("|");
    QTest::newRow("line feed") << u8("上\n下") << u8("换行");
    QTest::newRow("carriage return") << u8("上\r下") << u8("换行");
    QTest::newRow("line separator") << (u8("上") + QChar(0x2028) + u8("下")) << u8("换行");
    QTest::newRow("empty") << QString() << u8("名称");
    QTest::newRow("blank") << u8("   ") << u8("名称");
    // 200 characters of two GB2312 bytes each make 400 bytes for the caption alone, which is past
    // the 399-byte limit for the whole value.
    QTest::newRow("too long") << QString(200, QChar(u'长')) << u8("399");
}

void TestPersonalBox::entriesThatWouldBreakTheFormatAreRefused() {
    QFETCH(QString, caption);
    QFETCH(QString, says);
    const QString kept = u8("0|原有|0|/elsewhere/x.htm|");
    seed({kept});
    unload();
    load();

    // A new entry, and the same caption on an existing one.
    for (int row : {-1, 0}) {
        // The first pass edits the new entry the box opens with, and the second edits the seeded
        // entry in row 0.
        if (row >= 0) {
            // Leaving the refused new entry asks first; No drops it.
            selectEntry(row);
            // The refused new entry is still unsaved, so leaving it asks first; with nothing
            // queued, the question gets No.
            const QList<ModalAnswerer::Box> asked = m_modal->take();
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.first().text, u8("保存修改吗？"));
        }
        control<QLineEdit>("Edit_Caption")->setText(caption);
        control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("code"));
        click("SpeedButton_SaveEfx");
        // Refused before anything else is asked.
        const QList<ModalAnswerer::Box> boxes = m_modal->take();
        QCOMPARE(boxes.size(), 1);
        const ModalAnswerer::Box &refusal = boxes.first();
        QCOMPARE(refusal.title, u8("个人特效箱"));
        QCOMPARE(refusal.icon, QMessageBox::Critical);
        QCOMPARE(refusal.buttons.size(), 1);
        QVERIFY2(refusal.text.contains(says), qPrintable(refusal.text));
        // The refusal leaves the catalogue, the personal folder and the list as they were seeded.
        QCOMPARE(catalogue(), catalogueBytes({kept}));
        QVERIFY(personalFiles().isEmpty());
        QCOMPARE(listedCaptions(), QStringList{u8("原有")});
    }
}

void TestPersonalBox::valueLimitIs399GbBytes_data() {
    QTest::addColumn<int>("excess");
    QTest::newRow("399 bytes") << 0;
    QTest::newRow("400 bytes") << 1;
}

void TestPersonalBox::valueLimitIs399GbBytes() {
    QFETCH(int, excess);
    const QString target = m_f->file(u8("elsewhere/x.htm"));
    seed({u8("0|x|0|") + target + u8("|")});
    unload();
    load();
    selectEntry(0);
    // "0|" caption "|0|" target "|": Chinese characters count two bytes each.
    const int captionBytes = 399 + excess - 6 - int(platform::toGb(target).size());
    QString caption(captionBytes / 2, QChar(u'汉'));
    if (captionBytes % 2)
        caption += u'a';
    const QString value = u8("0|") + caption + u8("|0|") + target + u8("|");
    // The constructed value must have exactly the intended byte length before the box is tested
    // with it.
    QCOMPARE(platform::toGb(value).size(), 399 + excess);

    control<QLineEdit>("Edit_Caption")->setText(caption);
    click("SpeedButton_SaveEfx");
    const QList<ModalAnswerer::Box> boxes = m_modal->take();
    // At exactly 399 bytes the save goes through silently. One byte more is refused with a message
    // naming 399, and the catalogue keeps its seeded value.
    if (excess == 0) {
        QVERIFY(boxes.isEmpty());
        QCOMPARE(catalogue(), catalogueBytes({value}));
        QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 1), value);
        QCOMPARE(PersonalEntryPath(1), target);
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY(boxes[0].text.contains(u8("399")));
        QCOMPARE(catalogue(), catalogueBytes({u8("0|x|0|") + target + u8("|")}));
    }
}

void TestPersonalBox::failedWritesAreReportedAndLoseNothing() {
    const QString a = u8("0|甲|0|/elsewhere/a.htm|");
    const QString b = u8("0|乙|0|/elsewhere/b.htm|");
    seed({a, b});
    unload();
    load();
    const QByteArray before = catalogue();

    // The catalogue's folder cannot be written (its code folder can).
    QVERIFY(QDir().mkpath(personalFolder()));
    // On a file system without the attribute, the test is skipped instead of failing.
    if (!makeImmutable(m_f->dataFolder()))
        QSKIP("this file system cannot make a folder immutable (chattr +i)");
    // Each failed write must bring exactly one error box, and that box must name the catalogue
    // file.
    auto expectReport = [this](const char *what) {
        const QList<ModalAnswerer::Box> boxes = m_modal->take();
        QVERIFY2(boxes.size() == 1, what);
        QCOMPARE(boxes[0].title, u8("个人特效箱"));
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(boxes[0].text.contains(u8("personal.tvo")), qPrintable(boxes[0].text));
    };
    control<QLineEdit>("Edit_Caption")->setText(u8("新的"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("code"));
    click("SpeedButton_SaveEfx");
    expectReport("add");
    QCOMPARE(catalogue(), before);
    QVERIFY(personalFiles().isEmpty()); // the new code file went again
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙")}));
    // What the user typed is still there to save later.
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("新的"));

    // Leaving the unsaved entry asks; No drops it.
    selectEntry(1);
    const QList<ModalAnswerer::Box> asked = m_modal->take();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, u8("保存修改吗？"));
    // Moving 乙 up needs a catalogue write, which fails and leaves the order as it was.
    click("SpeedButton_MoveUp");
    expectReport("move");
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙")}));

    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    QCOMPARE(m_modal->take().size(), 2); // the question, then the report
    QCOMPARE(catalogue(), before);
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙")}));

    // The catalogue can be written again, but the code folder cannot.
    QCOMPARE(QProcess::execute(u8("chattr"), {u8("-i"), m_f->dataFolder()}), 0);
    m_immutable.removeAll(m_f->dataFolder());
    // Now only the personal folder is frozen. The new code file cannot be created there, the error
    // names that folder, and the catalogue gains no third entry.
    QVERIFY(makeImmutable(personalFolder()));
    click("SpeedButton_NewEfx");
    control<QLineEdit>("Edit_Caption")->setText(u8("新的"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("code"));
    click("SpeedButton_SaveEfx");
    const QList<ModalAnswerer::Box> boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY2(boxes[0].text.contains(personalFolder()), qPrintable(boxes[0].text));
    QCOMPARE(catalogue(), before);
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 3), QString());
}

void TestPersonalBox::importTakesTheCodeFromAFile() {
    m_f->writeBytes(u8("elsewhere/导入的特效.htm"),
                    platform::toGb(u8("<b>导入</b>\r\n第二行\r\n")));
    QString dialogName;
    bool nonNative = false;
    // The handler records the dialog's name and whether it is Qt's own dialog, which chooseFile
    // needs in order to find its line edit.
    m_modal->onFileDialog([&](QFileDialog *dialog) {
        dialogName = dialog->objectName();
        nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
        chooseFile(dialog, m_f->file(u8("elsewhere/导入的特效.htm")));
    });
    click("SpeedButton_Import");
    // One import opened exactly one file dialog.
    QCOMPARE(m_modal->fileDialogs(), 1);
    QCOMPARE(dialogName, u8("OpenDialog_Code"));
    QVERIFY(nonNative);
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("<b>导入</b>\n第二行\n"));
    // With the caption empty, the file's name without its extension becomes the caption, and the
    // CR LF lines arrive in the editor as plain line breaks.
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("导入的特效"));

    // A caption already typed stays; cancelling leaves the editor alone.
    control<QLineEdit>("Edit_Caption")->setText(u8("自己起的名"));
    click("SpeedButton_Import");
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("自己起的名"));
    // Without a handler, the answerer rejects the dialog, and the typed code must survive. This
    // third dialog brings the count to 3.
    m_modal->onFileDialog(nullptr);
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("typed"));
    click("SpeedButton_Import");
    QCOMPARE(m_modal->fileDialogs(), 3);
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("typed"));

    // The imported code is saved as a copy in the box; the file is left.
    m_modal->onFileDialog([&](QFileDialog *dialog) {
        chooseFile(dialog, m_f->file(u8("elsewhere/导入的特效.htm")));
    });
    click("SpeedButton_Import");
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    const QString code = PersonalEntryPath(1);
    QCOMPARE(canonical(QFileInfo(code).path()), canonical(personalFolder()));
    // The saved copy holds the imported bytes, CR LF included, in a file belonging to the box,
    // while the caption typed earlier is kept.
    QCOMPARE(readFile(code), platform::toGb(u8("<b>导入</b>\r\n第二行\r\n")));
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 1)), u8("自己起的名"));
}

void TestPersonalBox::imagesMissingFromTheFolderAreKept() {
    const QString value = u8("0|图|2|gone.gif|a.gif|/elsewhere/x.htm|");
    seed({value});
    unload();
    load();
    selectEntry(0);
    auto *images = control<QListWidget>("ListBox_Images");
    const QList<QListWidgetItem *> gone = images->findItems(u8("gone.gif"), Qt::MatchExactly);
    QCOMPARE(gone.size(), 1);
    // gone.gif is not in the images folder, yet it is listed and ticked, so the entry does not
    // lose it.
    QCOMPARE(gone.first()->checkState(), Qt::Checked);
    // Saved again, the entry keeps its images in their order.
    control<QLineEdit>("Edit_Caption")->setText(u8("图二"));
    click("SpeedButton_SaveEfx");
    // Both images stay in their stored order, gone.gif before a.gif, with the count still 2.
    QCOMPARE(catalogue(), catalogueBytes({u8("0|图二|2|gone.gif|a.gif|/elsewhere/x.htm|")}));
}

void TestPersonalBox::shippedCatalogueIsReadUntilTheFirstChange() {
    // A catalogue in the program folder, as shipped or as an older copy of
    // the program kept it there, with a code file named relative to the
    // program folder and one named by its absolute path.
    const QString mine = m_f->file(u8("elsewhere/mine.htm"));
    m_f->writeBytes(mine, "mine");
    m_f->writeGb(u8("personal/old.htm"), u8("<p>旧的</p>"));
    // This value names its code relative to the program folder, where writeGb placed
    // personal/old.htm.
    const QString old = u8("0|旧的|1|a.gif|personal/old.htm|");
    const QString absolute = u8("0|我的|0|") + mine + u8("|");
    const QByteArray shipped = catalogueBytes({old, absolute});
    m_f->writeBytes(u8("system/personal.tvo"), shipped);
    unload();
    load();
    QCOMPARE(listedCaptions(), (QStringList{u8("旧的"), u8("我的")}));
    QCOMPARE(ReadCatalogueEntry(EffectCategory::Personal, 1), old);
    // While the shipped catalogue is the one read, the relative path resolves against the program
    // folder.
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
    // The user's catalogue receives both shipped values unchanged, plus the new entry as the
    // third.
    QCOMPARE(catalogue(), catalogueBytes({old, absolute, u8("0|新的|0|") + target(3) + u8("|")}));
    QCOMPARE(m_f->readBytes(u8("system/personal.tvo")), shipped);
    // The program folder's personal folder still holds only old.htm, because the new code went to
    // the data folder.
    QCOMPARE(QDir(m_f->file(u8("personal"))).entryList(QDir::Files), QStringList{u8("old.htm")});
    // The Personal category now reads the user's, and still finds the old
    // entries' code.
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 3)), u8("新的"));
    QCOMPARE(PersonalEntryPath(1), m_f->file(u8("personal/old.htm")));
    QCOMPARE(PersonalEntryPath(2), mine);
}

void TestPersonalBox::newEntriesSurviveMovingTheDataFolder() {
    control<QLineEdit>("Edit_Caption")->setText(u8("搬家"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("<p>搬家</p>"));
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    unload();

    // The whole data folder moves, as when the user moves their home.
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.path() + u8("/data");
    // The data folder lives under XDG_DATA_HOME. The whole folder is renamed into a temporary one,
    // and the variable is pointed there before the box opens again.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    QVERIFY(QDir().rename(QFile::decodeName(oldData), moved));
    qputenv("XDG_DATA_HOME", QFile::encodeName(moved));
    load();
    QCOMPARE(listedCaptions(), QStringList{u8("搬家")});
    // Because the code was stored relative to the data folder, it now resolves inside the moved
    // folder.
    QCOMPARE(PersonalEntryPath(1),
             moved + u8("/quillary/personal/") + QFileInfo(PersonalEntryPath(1)).fileName());
    selectEntry(0);
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("<p>搬家</p>"));
    unload();
    // The variable is restored and the box loaded again, so cleanup finds it loaded. The moved
    // data goes away with elsewhere.
    qputenv("XDG_DATA_HOME", oldData);
    load();
}

void TestPersonalBox::seedOwnEntries() const {
    // The code files are GB2312 inside the personal folder, and the entries name them relative to
    // the data folder, the way the box writes its own.
    m_f->writeBytes(personalFolder() + u8("/a.htm"), platform::toGb(u8("甲的代码")));
    m_f->writeBytes(personalFolder() + u8("/b.htm"), platform::toGb(u8("乙的代码")));
    seed({u8("0|甲|0|personal/a.htm|"), u8("0|乙|0|personal/b.htm|")});
}

void TestPersonalBox::leavingAnEditAsks_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("caption"); // typed over 甲's
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("left");
    // Answers are stored as int so that the column needs no meta-type for the enum.
    const int yes = int(ModalAnswerer::Answer::Yes);
    const int no = int(ModalAnswerer::Answer::No);
    const int cancel = int(ModalAnswerer::Answer::Cancel);
    // Three ways of leaving an edit times four answers give twelve rows. The saved and left
    // columns say what each row must lead to.
    for (const char *path : {"another entry", "new", "closing the window"}) {
        const QString p = u8(path);
        QTest::newRow(qPrintable(p + u8(", yes"))) << p << yes << u8("甲改") << true << true;
        QTest::newRow(qPrintable(p + u8(", no"))) << p << no << u8("甲改") << false << true;
        QTest::newRow(qPrintable(p + u8(", cancel")))
            << p << cancel << u8("甲改") << false << false;
        // Yes, but the caption cannot be stored: the edit stays.
        QTest::newRow(qPrintable(p + u8(", yes, refused")))
            << p << yes << u8("甲|改") << false << false;
    }
}

void TestPersonalBox::leavingAnEditAsks() {
    QFETCH(QString, path);
    QFETCH(int, answer);
    QFETCH(QString, caption);
    QFETCH(bool, saved);
    QFETCH(bool, left);
    seedOwnEntries();
    unload();
    load();
    const QByteArray before = catalogue();
    selectEntry(0);
    // Typing alone raises no question.
    control<QLineEdit>("Edit_Caption")->setText(caption);
    QVERIFY(m_modal->take().isEmpty());

    m_modal->queue(ModalAnswerer::Answer(answer));
    auto *list = control<QListWidget>("ListBox_Efx");
    // Row 1 is clicked directly instead of through selectEntry, whose check on the current row
    // would fail when the answer keeps the edit. Closing the host's panel is the third way out.
    if (path == u8("another entry"))
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
    else if (path == u8("new"))
        click("SpeedButton_NewEfx");
    else
        m_panel->close();

    const QList<ModalAnswerer::Box> boxes = m_modal->take();
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.first().text, u8("保存修改吗？"));
    QCOMPARE(boxes.first().title, u8("个人特效箱"));
    QCOMPARE(boxes.first().icon, QMessageBox::Question);
    QStringList buttons = boxes.first().buttons; // in the order the style lays them out
    buttons.sort();
    // Sorting both lists compares the button texts without depending on their order.
    QStringList expected{u8("是(&Y)"), u8("否(&N)"), u8("取消")};
    expected.sort();
    QCOMPARE(buttons, expected);
    // A refused save says why, and nothing else is asked.
    QCOMPARE(boxes.size(), caption.contains(u'|') ? 2 : 1);

    if (saved)
        QCOMPARE(catalogue(),
                 catalogueBytes({u8("0|甲改|0|personal/a.htm|"), u8("0|乙|0|personal/b.htm|")}));
    else
        QCOMPARE(catalogue(), before);
    // Leaving through a question never writes a draft, whatever the answer.
    QVERIFY(!QFileInfo::exists(draftFile()));

    if (!left) {
        // Still on the edit, with what was typed.
        QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), caption);
        QCOMPARE(list->currentRow(), 0);
        // Cancel keeps the panel open even when closing it was the way out.
        QVERIFY(m_panel->isVisible());
        return;
    }
    if (path == u8("another entry")) {
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("乙"));
        QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("乙的代码"));
    } else if (path == u8("new")) {
        QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), QString());
        QCOMPARE(list->selectedItems().size(), 0);
    } else {
        QVERIFY(!m_panel->isVisible());
    }
    QCOMPARE(listedCaptions(), (QStringList{saved ? u8("甲改") : u8("甲"), u8("乙")}));
}

void TestPersonalBox::closingByTheHostKeepsTheEditAsADraft() {
    seedOwnEntries();
    unload();
    load();
    const QByteArray before = catalogue();
    selectEntry(1);
    control<QLineEdit>("Edit_Caption")->setText(u8("乙改"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("新代码"));
    tick(u8("a.gif"));

    // The host closes the box: nothing can be called off, nothing is asked.
    unload();
    QVERIFY(m_modal->take().isEmpty());
    QCOMPARE(catalogue(), before);
    // The draft file holds the unsaved edit while the catalogue stays unchanged.
    QVERIFY(QFileInfo::exists(draftFile()));

    // Opened again, the edit is back on its entry, with a note.
    load();
    QVERIFY(m_modal->take().isEmpty());
    // The draft returns to 乙 in row 1 with its caption, code and ticked image, and no question is
    // asked.
    QCOMPARE(control<QListWidget>("ListBox_Efx")->currentRow(), 1);
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("乙改"));
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("新代码"));
    QCOMPARE(control<QListWidget>("ListBox_Images")
                 ->findItems(u8("a.gif"), Qt::MatchExactly)
                 .first()
                 ->checkState(),
             Qt::Checked);
    auto *note = control<QLabel>("Label_Draft");
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains(u8("没有保存")), qPrintable(note->text()));

    // Saving it keeps it and drops the draft.
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    QCOMPARE(EntryCaption(ReadCatalogueEntry(EffectCategory::Personal, 2)), u8("乙改"));
    // The ticked image is saved as count 1 followed by a.gif, and the code goes to the file that
    // entry 2 names.
    QCOMPARE(EntryResourceList(EffectCategory::Personal, 2), (QStringList{u8("1"), u8("a.gif")}));
    QCOMPARE(m_f->readBytes(PersonalEntryPath(2)), platform::toGb(u8("新代码")));
    QVERIFY(!QFileInfo::exists(draftFile()));
    QVERIFY(!note->isVisible());

    // A draft whose entry changed meanwhile comes back as a new entry and
    // changes nothing.
    selectEntry(0);
    control<QLineEdit>("Edit_Caption")->setText(u8("甲改"));
    unload();
    // The catalogue is rewritten while the box is closed, so 甲 no longer has the value the draft
    // was made from.
    seed({u8("0|别处改过|0|personal/a.htm|"), u8("0|乙|0|personal/b.htm|")});
    load();
    // The draft comes back as an unselected new entry. Its code is still 甲's, since only the
    // caption was edited.
    QCOMPARE(control<QListWidget>("ListBox_Efx")->selectedItems().size(), 0);
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), u8("甲改"));
    QCOMPARE(control<QPlainTextEdit>("Memo_Code")->toPlainText(), u8("甲的代码"));
    QVERIFY(control<QLabel>("Label_Draft")->isVisible());
    // Left with No, it is gone for good.
    m_modal->queue(ModalAnswerer::Answer::No);
    // New asks about the draft, and No discards it along with its file, so the next load opens
    // empty without the note.
    click("SpeedButton_NewEfx");
    QCOMPARE(m_modal->take().size(), 1);
    QVERIFY(!QFileInfo::exists(draftFile()));
    unload();
    load();
    QCOMPARE(control<QLineEdit>("Edit_Caption")->text(), QString());
    QVERIFY(!control<QLabel>("Label_Draft")->isVisible());
}

void TestPersonalBox::editsKeepTheCataloguesOtherSections() {
    // A comment and another section come before [Personal], and a comment line sits inside it; all
    // of them must survive every write.
    const QByteArray head = platform::toGb(u8("; 我的笔记\r\n[Settings]\r\nTheme=dark\r\n\r\n"
                                              "[Personal]\r\n; 这一行是注释\r\n"));
    // Colour=red follows the entries inside [Personal], and [Later] follows that; both must stay
    // after the rewritten entries.
    const QByteArray tail = platform::toGb(u8("Colour=red\r\n\r\n[Later]\r\nA=乙\r\n"));
    m_f->writeBytes(personalFolder() + u8("/a.htm"), "a");
    m_f->writeBytes(
        m_f->dataFolder() + u8("personal.tvo"),
        head + platform::toGb(u8("Number=1\r\nPersonal001=0|甲|0|personal/a.htm|\r\n")) + tail);
    unload();
    load();
    selectEntry(0);
    control<QLineEdit>("Edit_Caption")->setText(u8("甲改"));
    click("SpeedButton_SaveEfx");
    click("SpeedButton_NewEfx");
    control<QLineEdit>("Edit_Caption")->setText(u8("丙"));
    control<QPlainTextEdit>("Memo_Code")->setPlainText(u8("c"));
    click("SpeedButton_SaveEfx");
    QVERIFY(m_modal->take().isEmpty());
    // Only Number and the PersonalNNN keys are rewritten, in place between head and tail.
    QCOMPARE(catalogue(),
             head +
                 platform::toGb(u8("Number=2\r\nPersonal001=0|甲改|0|personal/a.htm|\r\n"
                                   "Personal002=0|丙|0|") +
                                target(2) + u8("|\r\n")) +
                 tail);
    selectEntry(0);
    // 丙 moves to row 0 and the selection, 甲改, to row 1. Yes deletes 甲改, so 丙 becomes Personal001
    // with target(1).
    click("SpeedButton_MoveDown");
    m_modal->queue(ModalAnswerer::Answer::Yes);
    click("SpeedButton_DelEfx");
    QCOMPARE(catalogue(),
             head +
                 platform::toGb(u8("Number=1\r\nPersonal001=0|丙|0|") + target(1) + u8("|\r\n")) +
                 tail);
}

void TestPersonalBox::exportAndImportThroughTheBox() {
    seedOwnEntries();
    unload();
    load();
    QTemporaryDir out;
    const QString zip = out.filePath(u8("甲.zip"));
    selectEntry(0);
    // With an entry selected, Yes exports only that one.
    m_modal->queue(ModalAnswerer::Answer::Yes);
    // The first box asks whether to export only the selected entry, and the second reports the
    // export. Every file dialog in this test is checked by its object name.
    m_modal->onFileDialog([&](QFileDialog *dialog) {
        QCOMPARE(dialog->objectName(), u8("SaveDialog_Export"));
        chooseFile(dialog, zip);
    });
    QCOMPARE(control<QToolButton>("SpeedButton_ExportEfx")->text(), u8("导出…"));
    click("SpeedButton_ExportEfx");
    QList<ModalAnswerer::Box> boxes = m_modal->take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].icon, QMessageBox::Information);
    QVERIFY(QFileInfo(zip).isFile());

    m_modal->onFileDialog([&](QFileDialog *dialog) {
        QCOMPARE(dialog->objectName(), u8("OpenDialog_Import"));
        chooseFile(dialog, zip);
    });
    QCOMPARE(control<QToolButton>("SpeedButton_ImportEfx")->text(), u8("导入…"));
    click("SpeedButton_ImportEfx");
    boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    // An imported entry whose caption already exists gets the suffix （2）, and its code is copied
    // to a file of its own.
    QVERIFY2(boxes[0].text.contains(u8("已导入 1 条")) && boxes[0].text.contains(u8("甲（2）")),
             qPrintable(boxes[0].text));
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙"), u8("甲（2）")}));
    QCOMPARE(m_f->readBytes(PersonalEntryPath(3)), platform::toGb(u8("甲的代码")));
    QVERIFY(PersonalEntryPath(3) != PersonalEntryPath(1));
    // The editor stayed on what it showed.
    QCOMPARE(control<QListWidget>("ListBox_Efx")->currentRow(), 0);

    // A folder laid out the same way is chosen by its catalogue.
    const QString folder = out.filePath(u8("unpacked"));
    // The folder holds personal.tvo and personal/ the way the data folder does, and choosing its
    // catalogue imports the entry.
    m_f->writeBytes(folder + u8("/personal.tvo"), catalogueBytes({u8("0|丙|0|personal/c.htm|")}));
    m_f->writeBytes(folder + u8("/personal/c.htm"), platform::toGb(u8("丙的代码")));
    m_modal->onFileDialog(
        [&](QFileDialog *dialog) { chooseFile(dialog, folder + u8("/personal.tvo")); });
    click("SpeedButton_ImportEfx");
    boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Information);
    QCOMPARE(listedCaptions(), (QStringList{u8("甲"), u8("乙"), u8("甲（2）"), u8("丙")}));
    QCOMPARE(m_f->readBytes(PersonalEntryPath(4)), platform::toGb(u8("丙的代码")));

    // A damaged file is refused with the reason and changes nothing.
    m_modal->onFileDialog([&](QFileDialog *dialog) { chooseFile(dialog, zip); });
    const QByteArray before = catalogue();
    // The file now begins the way a zip archive does and then breaks off.
    m_f->writeBytes(zip, "PK\x03\x04 broken");
    click("SpeedButton_ImportEfx");
    boxes = m_modal->take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY2(boxes[0].text.contains(u8("损坏")), qPrintable(boxes[0].text));
    QCOMPARE(catalogue(), before);
}

void TestPersonalBox::longFilePathIsElidedInTheMiddle() {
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
    // This is the width the label's text takes in the label's own font, compared with the room
    // inside the label's frame.
    const auto drawnWidth = [label] {
        return QFontMetrics(label->font()).horizontalAdvance(label->text());
    };
    // The caption and the file's name stay; the folders between give way.
    QVERIFY(label->text().startsWith(u8("代码文件（特效箱以外）：")));
    QVERIFY2(label->text().endsWith(name), qPrintable(label->text()));
    // The ellipsis character U+2026 marks where folders were left out.
    QVERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY2(drawnWidth() <= label->contentsRect().width(),
             qPrintable(u8("%1 > %2").arg(drawnWidth()).arg(label->contentsRect().width())));
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(path));

    // With room enough the whole path shows again.
    m_panel->resize(1600, 399);
    // Layout requests are posted events; delivering them gives the label its new width before its
    // text is checked.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(label->text(), u8("代码文件（特效箱以外）：") + QDir::toNativeSeparators(path));
    QVERIFY(drawnWidth() <= label->contentsRect().width());
    m_panel->resize(488, 399);
    QCoreApplication::sendPostedEvents();
    QVERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY(drawnWidth() <= label->contentsRect().width());
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(TestPersonalBox)
#include "TestPersonalBox.moc"
