// Code font, background colour, the About box, help and the maker's links,
// through the real dialogs and forms.
#include "app/TForm_About.h"
#include "app/TForm_Main.h"
#include "platform/MakerLinks.h"
#include "support/ModalAnswerer.h"
#include "support/ProgramFolderFixture.h"
#include "support/UrlRecorder.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

// init() gives each test a fresh main form, About box, program-folder fixture and modal answerer,
// and cleanup() destroys them. m_links is the one member that lasts across tests.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fontDialogStartsWithItsOwnFontThenTheLastChosen();
    void colourDialogChangesTheBackground();
    void aboutBoxLayout();
    void aboutBoxShowsCentredAndCloses();
    void aboutBoxDrag();
    void linksOpenHomePageAndMail();
    void helpWithoutItsFileDoesNothing();

private:
    // Runs `answer` on the next modal dialog of type T, once it is shown.
    template <typename T> void onDialog(std::function<void(T *)> answer) {
        // Register the answer before triggering the action that opens the dialog. The tests read
        // results straight after trigger, once the answer has accepted or rejected the dialog.
        m_modal->onNext<T>(std::move(answer));
    }
    QPlainTextEdit *code() const {
        // The pane is looked up by name on every call. So it finds the pane of whatever form
        // m_form holds, including a form replaced partway through a test.
        return m_form->findChild<QPlainTextEdit *>(QStringLiteral("RichEdit_Code"));
    }
    void trigger(const char *name) {
        // Actions are found by object name and fired as if chosen from a menu.
        m_form->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    }

    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::unique_ptr<TForm_Main> m_form;
    std::unique_ptr<TForm_About> m_about;
    std::unique_ptr<ModalAnswerer> m_modal;
    // Records the URLs that would be opened for these three schemes, so the links are checked
    // without starting a browser or mail program.
    UrlRecorder m_links{
        {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")}};
};

void TestSettings::init() {
    // The answerer is created before any window exists, so it is ready for the first dialog.
    m_modal = std::make_unique<ModalAnswerer>();
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_form = std::make_unique<TForm_Main>();
    m_about = std::make_unique<TForm_About>();
    // The form uses this About box, so tests can inspect m_about after the form has shown it.
    m_form->SetAboutBox(m_about.get());
    m_form->show();
    // m_links lives across tests, so URLs recorded by earlier tests are cleared.
    m_links.urls.clear();
}

void TestSettings::cleanup() {
    // Destruction runs in reverse order of creation. The About box goes first, then the form that
    // points at it, then the folder and the answerer.
    m_about.reset();
    m_form.reset();
    m_folder.reset();
    m_modal.reset();
}

void TestSettings::fontDialogStartsWithItsOwnFontThenTheLastChosen() {
    const QFont before = code()->font();
    QFont offered;
    // First time: the dialog's own font, not the code pane's.
    onDialog<QFontDialog>([&](QFontDialog *d) {
        offered = d->currentFont();
        d->reject();
    });
    trigger("Set_Font");
    // MS Sans Serif at 8 points, as near as this system's fonts come to it.
    QCOMPARE(offered.pointSize(), 8);
    QVERIFY(offered.family().contains(QLatin1String("Sans Serif")));
    // The offered font is compared with the pane's resolved family, which shows the dialog was not
    // started from the pane's font.
    QVERIFY(offered.family() != QFontInfo(before).family());
    QCOMPARE(code()->font(), before); // cancelled: nothing changes

    QFont chosen(QStringLiteral("DejaVu Sans"), 15);
    onDialog<QFontDialog>([&](QFontDialog *d) {
        d->setCurrentFont(chosen);
        d->accept();
    });
    trigger("Set_Font");
    // QFontInfo reports the font the system actually resolved, not only the size that was asked
    // for.
    QCOMPARE(QFontInfo(code()->font()).pointSize(), 15);
    // Drawn smoothed, not with the form's bitmap Song strategy it sits in.
    QVERIFY(!(code()->font().styleStrategy() & QFont::NoAntialias));

    // Next time the dialog offers the font chosen last.
    onDialog<QFontDialog>([&](QFontDialog *d) {
        offered = d->currentFont();
        d->reject();
    });
    trigger("Set_Font");
    QCOMPARE(offered.pointSize(), 15);
    QCOMPARE(QFontInfo(code()->font()).pointSize(), 15);

    // A new window starts from the design values again: nothing was stored.
    m_form = std::make_unique<TForm_Main>();
    // A new form starts at the 12-pixel design size, so the 15-point choice above did not carry
    // over.
    QCOMPARE(QFontInfo(code()->font()).pixelSize(), 12);
}

void TestSettings::colourDialogChangesTheBackground() {
    // This is the pane's design background, which a cancelled dialog must leave in place.
    const QColor design(0xE6, 0xE6, 0xFF);
    QColor offered;
    onDialog<QColorDialog>([&](QColorDialog *d) {
        offered = d->currentColor();
        d->setCurrentColor(Qt::green);
        d->reject();
    });
    trigger("Set_Color");
    // The first dialog offers black, not the pane's colour. Setting green and then cancelling
    // leaves the background at its design value.
    QCOMPARE(offered, QColor(Qt::black));
    QCOMPARE(code()->palette().color(QPalette::Base), design);

    onDialog<QColorDialog>([&](QColorDialog *d) {
        d->setCurrentColor(QColor(0x12, 0x34, 0x56));
        d->accept();
    });
    trigger("Set_Color");
    QCOMPARE(code()->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));

    // It opens on the colour chosen last, even after a cancelled change.
    onDialog<QColorDialog>([&](QColorDialog *d) {
        offered = d->currentColor();
        d->setCurrentColor(Qt::red);
        d->reject();
    });
    // The red set before this cancel must not become the next offer; the dialog still opens on the
    // last accepted colour.
    trigger("Set_Color");
    onDialog<QColorDialog>([&](QColorDialog *d) {
        offered = d->currentColor();
        d->reject();
    });
    trigger("Set_Color");
    QCOMPARE(offered, QColor(0x12, 0x34, 0x56));
    QCOMPARE(code()->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
}

void TestSettings::aboutBoxLayout() {
    TForm_About *about = m_about.get();
    QCOMPARE(about->objectName(), QStringLiteral("Form_About"));
    QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
    // All geometry below is in pixels relative to the box, given as x, y, width and height.
    QCOMPARE(about->size(), QSize(311, 156));
    QVERIFY(!about->isVisible());
    const struct {
        const char *name;
        QRect geometry;
    } controls[] = {{"Shape1", {0, 0, 311, 156}},      {"Image_Top", {0, 0, 311, 25}},
                    {"Image_Close", {287, 2, 20, 19}}, {"Image_Tarvo", {13, 35, 123, 65}},
                    {"Bevel1", {4, 104, 305, 9}},      {"SpeedButton_OK", {212, 116, 89, 33}}};
    for (const auto &c : controls) {
        QWidget *w = about->findChild<QWidget *>(QString::fromLatin1(c.name));
        // QVERIFY2 prints the missing child's name if the lookup fails.
        QVERIFY2(w, c.name);
        QCOMPARE(w->geometry(), c.geometry);
    }
    auto *label1 = about->findChild<QLabel *>(QStringLiteral("Label1"));
    QCOMPARE(label1->text(), QStringLiteral("妙码工坊4.0版"));
    QCOMPARE(label1->pos(), QPoint(160, 48));
    // The shadow text: the dark copy one pixel up and left of the white one.
    auto *label3 = about->findChild<QLabel *>(QStringLiteral("Label3"));
    auto *label4 = about->findChild<QLabel *>(QStringLiteral("Label4"));
    QCOMPARE(label3->text(), label4->text());
    QVERIFY(label3->text().startsWith(QStringLiteral("禾川软件 ")));
    QCOMPARE(label3->pos(), QPoint(16, 128));
    QCOMPARE(label4->pos(), QPoint(15, 127));
    QCOMPARE(label3->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(label4->palette().color(QPalette::WindowText), QColor(73, 73, 73));
    // Later siblings are drawn above earlier ones. label4's higher index therefore puts the dark
    // copy over the white one.
    QVERIFY(about->children().indexOf(label4) > about->children().indexOf(label3)); // drawn over it
    QCOMPARE(about->findChild<QToolButton *>(QStringLiteral("SpeedButton_OK"))->text(),
             QStringLiteral(" 确定(&O)"));
    QCOMPARE(about->findChild<QWidget *>(QStringLiteral("Image_Tarvo"))->toolTip(),
             QStringLiteral("禾川软件让你开心赚美圆"));
}

void TestSettings::aboutBoxShowsCentredAndCloses() {
    m_form->move(120, 90);
    // The box is opened twice: first closed with the OK button, then with the close image. Each
    // time it must end hidden.
    for (const char *closer : {"SpeedButton_OK", "Image_Close"}) {
        QPoint centre;
        onDialog<TForm_About>([&](TForm_About *about) {
            // The centre is read while the box is shown, before the click hides it.
            centre = about->frameGeometry().center();
            QTest::mouseClick(about->findChild<QToolButton *>(QString::fromLatin1(closer)),
                              Qt::LeftButton);
        });
        trigger("About_Me");
        QVERIFY(!m_about->isVisible());
        // manhattanLength lets the two centres differ by 2 pixels in x and y combined.
        QVERIFY((centre - m_form->frameGeometry().center()).manhattanLength() <= 2);
    }
}

void TestSettings::aboutBoxDrag() {
    TForm_About *about = m_about.get();
    about->show();
    about->move(200, 150);
    QWidget *strip = about->findChild<QWidget *>(QStringLiteral("Image_Top"));
    // A right press and move does not move the box.
    QTest::mousePress(strip, Qt::RightButton, {}, QPoint(40, 10));
    QTest::mouseMove(strip, QPoint(70, 30));
    QCOMPARE(about->pos(), QPoint(200, 150));
    QTest::mouseRelease(strip, Qt::RightButton, {}, QPoint(70, 30));
    // A left drag moves it by the distance the mouse moved.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseMove(strip, QPoint(55, 18));
    // From the press at (40,10) to (55,18) is (15,8), so the box moves from (200,150) to
    // (215,158).
    QCOMPARE(about->pos(), QPoint(215, 158));
    QTest::mouseMove(strip, QPoint(45, 8)); // relative to the box where it is now
    // Each move adds the mouse offset from the press point: (45,8) - (40,10) = (5,-2), so
    // (215,158) becomes (220,156).
    QCOMPARE(about->pos(), QPoint(220, 156));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(45, 8));
    // The release must clear the drag state, so later moves no longer move the box.
    QVERIFY(!about->titleDrag().Dragging);
    // After the release it stays where it was last moved.
    QTest::mouseMove(strip, QPoint(90, 20));
    QCOMPARE(about->pos(), QPoint(220, 156));
    about->hide();
}

// Four controls open the home page: the form's image and home-page button, the home-page action,
// and the About box's image. Two open mail: the e-mail button and the mail action.
void TestSettings::linksOpenHomePageAndMail() {
    const QUrl home(QString::fromLatin1(platform::MakerHomePage));
    const QUrl mail(QStringLiteral("mailto:") + QString::fromLatin1(platform::MakerMailbox));
    QTest::mouseClick(m_form->findChild<QToolButton *>(QStringLiteral("Image_Tarvo")),
                      Qt::LeftButton);
    QTest::mouseClick(m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton_HomePage")),
                      Qt::LeftButton);
    trigger("Tarvo_Homepage");
    QTest::mouseClick(m_about->findChild<QToolButton *>(QStringLiteral("Image_Tarvo")),
                      Qt::LeftButton);
    QCOMPARE(m_links.urls, (QList<QUrl>{home, home, home, home}));
    m_links.urls.clear();
    QTest::mouseClick(m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton_Email")),
                      Qt::LeftButton);
    trigger("Write_Mail");
    QCOMPARE(m_links.urls, (QList<QUrl>{mail, mail}));
    // The host must end in .example.
    QVERIFY(home.host().endsWith(QLatin1String(".example")));
}

void TestSettings::helpWithoutItsFileDoesNothing() {
    // No ghelp.chm in the program folder: no window, no message.
    const int before = int(QApplication::topLevelWidgets().size());
    QTest::mouseClick(m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton_Help")),
                      Qt::LeftButton);
    trigger("Soft_Help");
    QCOMPARE(int(QApplication::topLevelWidgets().size()), before);
    // The fixture collects messages, so an empty list shows none was raised.
    QVERIFY(m_folder->takeMessages().isEmpty());
}

// QTEST_MAIN creates the QApplication that the forms and dialogs need.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
