/*
 * Sets up and tears down the personal effects box around each test and supplies helpers that drive
 * its form. init builds a program folder, copies the library into system/, writes sample images,
 * shows a 640×480 panel and loads the library into it. cleanup clears immutable attributes before
 * unloading and dropping the folder, so the folders can be removed. load pairs dlopen with
 * ShowForm, unload pairs CloseForm with dlclose, and isLoaded checks whether the library has left
 * the process.
 */
#include "PersonalBoxFixture.h"

#include <QListWidget>
#include <QProcess>

#include <dlfcn.h>

void PersonalBoxFixture::init() {
    m_f = std::make_unique<ProgramFolderFixture>();
    m_libraryPath = m_f->file(u8("system/personaladd.tvo"));
    m_f->installLibrary(QStringLiteral(PERSONALADD_LIBRARY), u8("personaladd.tvo"));
    QVERIFY(QFileInfo(m_libraryPath).isFile());
    m_f->writeBytes(u8("images/a.gif"), "GIF89a");
    m_f->writeBytes(u8("images/b.jpg"), "jpg");
    m_f->writeBytes(u8("images/花.png"), "png");
    m_f->writeBytes(u8("images/example.htm"), "preview page");
    m_f->writeBytes(u8("images/bad|name.gif"), "a name the catalogue cannot hold");
    m_panel = std::make_unique<QWidget>();
    m_panel->resize(640, 480);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // It is created before load so that boxes the form raises while opening are answered. It is
    // deleted in cleanup so that queued answers and recorded boxes never pass from one test to the
    // next.
    m_modal = new ModalAnswerer(this);
    load();
}

void PersonalBoxFixture::cleanup() {
    for (const QString &path : std::as_const(m_immutable))
        QProcess::execute(u8("chattr"), {u8("-i"), path});
    m_immutable.clear();
    if (m_library)
        unload();
    delete m_modal;
    m_modal = nullptr;
    m_panel.reset();
    m_f.reset();
}

void PersonalBoxFixture::load() {
    QVERIFY(!isLoaded());
    // RTLD_NOW resolves every symbol at open, so a missing symbol fails here and not on a later
    // call.
    m_library = dlopen(QFile::encodeName(m_libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_library, dlerror());
    m_showForm = reinterpret_cast<quillary::ShowFormFn>(dlsym(m_library, "ShowForm"));
    m_closeForm = reinterpret_cast<quillary::CloseFormFn>(dlsym(m_library, "CloseForm"));
    QVERIFY(m_showForm && m_closeForm);
    m_showForm(m_panel.get());
    QVERIFY(form());
}

void PersonalBoxFixture::unload() {
    m_closeForm();
    QCOMPARE(dlclose(m_library), 0);
    m_library = nullptr;
    QVERIFY(!isLoaded());
    QCoreApplication::sendPostedEvents();
}

bool PersonalBoxFixture::isLoaded() const {
    // RTLD_NOLOAD returns a handle only when the library is already in the process, and it raises
    // the reference count; the dlclose balances that.
    void *h = dlopen(QFile::encodeName(m_libraryPath).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

void PersonalBoxFixture::selectEntry(int row) const {
    auto *list = control<QListWidget>("ListBox_Efx");
    QVERIFY(row < list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}

QStringList PersonalBoxFixture::listedCaptions() const {
    auto *list = control<QListWidget>("ListBox_Efx");
    QStringList captions;
    for (int i = 0; i < list->count(); ++i)
        captions.append(list->item(i)->text());
    return captions;
}

void PersonalBoxFixture::tick(const QString &image) const {
    const QList<QListWidgetItem *> items =
        control<QListWidget>("ListBox_Images")->findItems(image, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(Qt::Checked);
}

bool PersonalBoxFixture::makeImmutable(const QString &path) {
    if (QProcess::execute(u8("chattr"), {u8("+i"), path}) != 0)
        return false;
    // The path is recorded before the probe, so cleanup clears the attribute even when the probe
    // shows it had no effect.
    m_immutable.append(path);
    QFile probe(path + u8("/probe"));
    return !probe.open(QIODevice::WriteOnly);
}

void PersonalBoxFixture::seedOwnEntries() const {
    m_f->writeBytes(personalFolder() + u8("/a.htm"), platform::toGb(u8("甲的代码")));
    m_f->writeBytes(personalFolder() + u8("/b.htm"), platform::toGb(u8("乙的代码")));
    seed({u8("0|甲|0|personal/a.htm|"), u8("0|乙|0|personal/b.htm|")});
}
