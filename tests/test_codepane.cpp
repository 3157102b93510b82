// The code pane as the user sees it: the chosen background colour and font
// in the drawn pixels, the output buttons' enabled state, and the help key. Everything is read from
// grabbed pictures of the real window.
#include "app/TForm_Main.h"
#include "highlight/CodeHighlighter.h"
#include "host/EffectHost.h"
#include "support/MainWindowFixture.h"
#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

const char *kCatalogue = "[Good]\n"
                         "Number=4\n"
                         "Good001=0|第一个|0|\n"
                         "Good002=0|第二个|0|\n"
                         "Good003=0|网页|0|\n"
                         "Good004=1|菜单|0|slipmenu.tvo|\n";

// An effect with a tag, an attribute, plain text, and a script.
const char *kPage = "<p class=\"x\">文字文字文字</p>\n"
                    "<script>\n"
                    "var n = 1; if (n) { n = 2; }\n"
                    "</script>\n";

const QColor kDesignBackground(0xE6, 0xE6, 0xFF);

// The colour of the pane's empty area: a pixel well below the last line.
QColor EmptyAreaColour(QPlainTextEdit *code) {
    const QImage shot = code->viewport()->grab().toImage();
    return shot.pixelColor(shot.width() - 8, shot.height() - 8);
}

// How many pixels of the pane show `colour`.
int Pixels(QPlainTextEdit *code, const QColor &colour) {
    const QImage shot = code->viewport()->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixelColor(x, y) == colour;
    return n;
}

QColor RoleColour(CodeHighlighter::Role role, bool dark = false) {
    return CodeHighlighter::RoleColour(role, dark);
}

const QColor kPlainText(0xAB, 0x54, 0x54);

// Rows of the pane's first text lines that hold pixels other than the
// background: the height of the ink of the drawn text.
int InkHeight(QPlainTextEdit *code) {
    const QImage shot = code->viewport()->grab().toImage();
    const QColor background = shot.pixelColor(shot.width() - 8, shot.height() - 8);
    int first = -1;
    int last = -1;
    for (int y = 0; y < shot.height() / 2; ++y) {
        for (int x = 0; x < shot.width() / 2; ++x) {
            if (shot.pixelColor(x, y) != background) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

class TestCodePane : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chosenBackgroundIsDrawnForEveryEffect();
    void chosenFontIsDrawn();
    void disabledOutputButtonsAreDrawnGrey();
    void countLabelIsDrawnInItsColour();
    void f1OpensTheHelp();
    void codeIsColouredAndCanBeTurnedOff();
    void darkBackgroundGetsTheLightColours();
    void colouringLeavesTheTextAlone();
    void generatedPageIsColoured();
    void firstScreenIsColouredAtOnce();
    void typedCodeIsColoured();

private:
    // Runs `answer` on the next visible modal dialog of type T.
    template <typename T> void onDialog(std::function<void(T *)> answer) {
        m_modal->onNext<T>(std::move(answer));
    }
    std::unique_ptr<MainWindowFixture> m_f;
    std::unique_ptr<ModalAnswerer> m_modal;
};

void TestCodePane::init() {
    m_modal = std::make_unique<ModalAnswerer>();
    m_f = std::make_unique<MainWindowFixture>();
    m_f->writeGb(QStringLiteral("system/efx.tvo"), QString::fromUtf8(kCatalogue));
    m_f->writeGb(QStringLiteral("system/001.bos"), QStringLiteral("第一个特效"));
    m_f->writeGb(QStringLiteral("system/002.bos"), QStringLiteral("第二个特效"));
    m_f->writeGb(QStringLiteral("system/003.bos"), QString::fromUtf8(kPage));
    m_f->installLibrary(QStringLiteral(SLIPMENU_LIBRARY), QStringLiteral("slipmenu.tvo"));
    m_f->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->form()));
}

void TestCodePane::cleanup() {
    m_f.reset();
    m_modal.reset();
}

void TestCodePane::chosenBackgroundIsDrawnForEveryEffect() {
    QCOMPARE(EmptyAreaColour(m_f->code()), kDesignBackground);
    const QColor chosen(0xFF, 0xFF, 0xCC);
    onDialog<QColorDialog>([&](QColorDialog *d) {
        d->setCurrentColor(chosen);
        d->accept();
    });
    m_f->action("Set_Color")->trigger();
    QCOMPARE(EmptyAreaColour(m_f->code()), chosen);
    m_f->select(0);
    QCOMPARE(m_f->codeText(), QStringLiteral("第一个特效"));
    QCOMPARE(EmptyAreaColour(m_f->code()), chosen);
    m_f->select(1);
    QCOMPARE(m_f->codeText(), QStringLiteral("第二个特效"));
    QCOMPARE(EmptyAreaColour(m_f->code()), chosen);

    // A cancelled dialog leaves what is drawn alone.
    onDialog<QColorDialog>([&](QColorDialog *d) {
        d->setCurrentColor(Qt::red);
        d->reject();
    });
    m_f->action("Set_Color")->trigger();
    QCOMPARE(EmptyAreaColour(m_f->code()), chosen);
}

void TestCodePane::chosenFontIsDrawn() {
    m_f->select(0);
    const int before = InkHeight(m_f->code());
    QVERIFY(before > 0 && before <= 12);
    onDialog<QFontDialog>([&](QFontDialog *d) {
        d->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        d->accept();
    });
    m_f->action("Set_Font")->trigger();
    QVERIFY2(InkHeight(m_f->code()) >= 20, qPrintable(QString::number(InkHeight(m_f->code()))));
    m_f->select(1);
    QVERIFY(InkHeight(m_f->code()) >= 20);
}

void TestCodePane::disabledOutputButtonsAreDrawnGrey() {
    // The darkest pixel of a button as it shows on its panel: black text when
    // it is on, grey when it is off.
    const auto darkest = [](QWidget *button) {
        const QImage shot = button->parentWidget()->grab(button->geometry()).toImage();
        int dark = 255;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark = qMin(dark, qGray(shot.pixel(x, y)));
        return dark;
    };
    const char *const names[] = {"SpeedButton_Preview", "SpeedButton_Copy", "SpeedButton_Save"};
    m_f->select(0);
    for (const char *name : names) {
        QAbstractButton *b = m_f->button(name);
        QVERIFY(b->isEnabled());
        QVERIFY2(darkest(b) < 0x40, name);
    }
    // The personal effects box in the pane leaves nothing to put out: the
    // output buttons are off, and drawn so.
    m_f->installLibrary(QStringLiteral(PERSONALADD_LIBRARY), QStringLiteral("personaladd.tvo"));
    m_f->action("Personal_Efx")->trigger();
    QVERIFY(m_f->takeMessages().isEmpty());
    for (const char *name : names) {
        QAbstractButton *b = m_f->button(name);
        QVERIFY(!b->isEnabled());
        QVERIFY2(darkest(b) >= 0x70, qPrintable(QString::number(darkest(b), 16)));
    }
}

void TestCodePane::countLabelIsDrawnInItsColour() {
    // The text's darkest pixel is the label's colour, #804040 (its edges are
    // smoothed into the panel's grey).
    auto *label = m_f->form()->findChild<QWidget *>(QStringLiteral("Label_EfxNumber"));
    QVERIFY(label);
    const QImage shot = label->parentWidget()->grab(label->geometry()).toImage();
    QColor darkest(Qt::white);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < qGray(darkest.rgb()))
                darkest = shot.pixelColor(x, y);
    QVERIFY2(qAbs(darkest.red() - 0x80) <= 8 && qAbs(darkest.green() - 0x40) <= 8 &&
                 qAbs(darkest.blue() - 0x40) <= 8,
             qPrintable(darkest.name()));
}

void TestCodePane::f1OpensTheHelp() {
    QVERIFY(QFile::copy(QStringLiteral(QUILLARY_SOURCE_DIR "/content/ghelp.chm"),
                        m_f->file(QStringLiteral("ghelp.chm"))));
    m_f->form()->activateWindow();
    QTest::keyClick(m_f->form(), Qt::Key_F1);
    QWidget *help = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible())
            help = w;
    }
    QVERIFY(help);
    help->close();
}

void TestCodePane::codeIsColouredAndCanBeTurnedOff() {
    using Role = CodeHighlighter::Role;
    QAction *item = m_f->action("Set_Highlight");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("语法着色(&H)"));
    QVERIFY(item->isCheckable() && item->isChecked());
    m_f->select(2);
    QCOMPARE(m_f->codeText(), QString::fromUtf8(kPage));
    const int plain = Pixels(m_f->code(), kPlainText);
    QVERIFY(plain > 20); // the text between the tags keeps the pane's colour
    for (Role role :
         {Role::Tag, Role::AttributeName, Role::AttributeValue, Role::Keyword, Role::Number})
        QVERIFY2(Pixels(m_f->code(), RoleColour(role)) > 5, qPrintable(RoleColour(role).name()));

    item->trigger(); // off: everything in the pane's one colour
    QVERIFY(!item->isChecked());
    for (Role role : {Role::Tag, Role::AttributeName, Role::Keyword, Role::Number})
        QCOMPARE(Pixels(m_f->code(), RoleColour(role)), 0);
    QVERIFY(Pixels(m_f->code(), kPlainText) > plain);
    m_f->select(0);
    m_f->select(2); // stays off for the next effect
    QCOMPARE(Pixels(m_f->code(), RoleColour(Role::Tag)), 0);

    item->trigger(); // on again
    QVERIFY(Pixels(m_f->code(), RoleColour(Role::Tag)) > 5);
    QCOMPARE(Pixels(m_f->code(), kPlainText), plain);

    // Not stored: a new window starts with it on.
    m_f->open();
    QVERIFY(m_f->action("Set_Highlight")->isChecked());
}

void TestCodePane::darkBackgroundGetsTheLightColours() {
    using Role = CodeHighlighter::Role;
    m_f->select(2);
    onDialog<QColorDialog>([&](QColorDialog *d) {
        d->setCurrentColor(QColor(0x20, 0x20, 0x40));
        d->accept();
    });
    m_f->action("Set_Color")->trigger();
    QCOMPARE(EmptyAreaColour(m_f->code()), QColor(0x20, 0x20, 0x40));
    QVERIFY(Pixels(m_f->code(), RoleColour(Role::Tag, true)) > 5);
    QVERIFY(Pixels(m_f->code(), RoleColour(Role::Keyword, true)) > 5);
    QCOMPARE(Pixels(m_f->code(), RoleColour(Role::Tag, false)), 0);

    onDialog<QColorDialog>([&](QColorDialog *d) {
        d->setCurrentColor(QColor(0xFF, 0xFF, 0xCC));
        d->accept();
    });
    m_f->action("Set_Color")->trigger();
    QVERIFY(Pixels(m_f->code(), RoleColour(Role::Tag, false)) > 5);
    QCOMPARE(Pixels(m_f->code(), RoleColour(Role::Tag, true)), 0);
}

void TestCodePane::colouringLeavesTheTextAlone() {
    m_f->select(2);
    const QString text = QString::fromUtf8(kPage);
    // The whole effect, as 复制特效 copies it.
    QTest::mouseClick(m_f->button("SpeedButton_Copy"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), text);
    // A selection, as 复制 copies it: no colours go with it.
    m_f->code()->selectAll();
    m_f->action("Code_Copy")->trigger();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), text);
    const QString html = data->html().toLower();
    for (int r = 0; r < CodeHighlighter::RoleCount; ++r)
        QVERIFY(!html.contains(RoleColour(CodeHighlighter::Role(r)).name()));
}

void TestCodePane::generatedPageIsColoured() {
    m_f->select(3);
    QVERIFY(m_f->form()->host()->PluginActive());
    QTest::mouseClick(m_f->button("SpeedButton_Copy"), Qt::LeftButton);
    QVERIFY(m_f->codeText().contains(QStringLiteral("<script")));
    QCOMPARE(QApplication::clipboard()->text(), m_f->codeText());
    // The copy leaves the page selected; a click in the pane drops that.
    QTest::mouseClick(m_f->code()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!m_f->code()->textCursor().hasSelection());
    QVERIFY(Pixels(m_f->code(), RoleColour(CodeHighlighter::Role::Tag)) > 5);
}

// Pixels of the tags' blue in the lowest quarter of the pane, the edges of
// small letters, blended with the background, included: clearly bluer than
// the lavender background, which the plain text's red never is.
int TagInkAtTheFoot(QPlainTextEdit *code) {
    const QImage shot = code->viewport()->grab().toImage();
    int n = 0;
    for (int y = shot.height() * 3 / 4; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += c.blue() - c.red() > 60 && c.blue() - c.green() > 40;
        }
    }
    return n;
}

void TestCodePane::firstScreenIsColouredAtOnce() {
    // An effect far longer than a screen: the first picture drawn after the
    // click, before the program has been idle once, is coloured down to the
    // pane's foot, with the pane's font and with a smaller one.
    QString page;
    for (int i = 0; i < 500; ++i)
        page += QStringLiteral("<p class=\"x\">文字</p>\n");
    m_f->writeGb(QStringLiteral("system/002.bos"), page);
    m_f->select(1);
    QCOMPARE(m_f->codeText(), page);
    QVERIFY(TagInkAtTheFoot(m_f->code()) > 20);

    m_f->select(0);
    const int spacing = m_f->code()->fontMetrics().lineSpacing();
    QFont small = m_f->code()->font();
    small.setPointSize(6);
    onDialog<QFontDialog>([&](QFontDialog *d) {
        d->setCurrentFont(small);
        d->accept();
    });
    m_f->action("Set_Font")->trigger();
    QVERIFY(m_f->code()->fontMetrics().lineSpacing() < spacing); // more lines a screen
    m_f->select(1);
    QVERIFY(TagInkAtTheFoot(m_f->code()) > 20);

    // The lines past the first screen are coloured while the program is
    // idle: the last screen is coloured once that is done.
    const auto *highlighter = m_f->form()->findChild<CodeHighlighter *>();
    QVERIFY(highlighter->HasPendingLines());
    while (highlighter->HasPendingLines())
        QCoreApplication::processEvents();
    m_f->code()->moveCursor(QTextCursor::End);
    m_f->code()->ensureCursorVisible();
    QVERIFY(TagInkAtTheFoot(m_f->code()) > 20);
}

void TestCodePane::typedCodeIsColoured() {
    // What the user types over an effect is coloured as it is typed, a
    // comment opened on one line carrying on to the next.
    using Role = CodeHighlighter::Role;
    m_f->select(2);
    QVERIFY(Pixels(m_f->code(), RoleColour(Role::Keyword)) > 5);
    m_f->code()->setFocus();
    m_f->code()->selectAll();
    QTest::keyClicks(m_f->code(), QStringLiteral("<b>bold</b>"));
    QCOMPARE(m_f->codeText(), QStringLiteral("<b>bold</b>"));
    QVERIFY(Pixels(m_f->code(), RoleColour(Role::Tag)) > 5);
    QCOMPARE(Pixels(m_f->code(), RoleColour(Role::Keyword)), 0);
    QCOMPARE(Pixels(m_f->code(), RoleColour(Role::Comment)), 0);

    m_f->code()->moveCursor(QTextCursor::Start);
    QTest::keyClicks(m_f->code(), QStringLiteral("<!--"));
    QTest::keyClick(m_f->code(), Qt::Key_Return);
    QCOMPARE(m_f->codeText(), QStringLiteral("<!--\n<b>bold</b>"));
    QVERIFY(Pixels(m_f->code(), RoleColour(Role::Comment)) > 5);
    QCOMPARE(Pixels(m_f->code(), RoleColour(Role::Tag)), 0); // inside the comment now
}

QTEST_MAIN(TestCodePane)
#include "test_codepane.moc"
