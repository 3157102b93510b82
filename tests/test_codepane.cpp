// The code pane as the user sees it: the chosen background colour and font
// in the drawn pixels, the title buttons' frames after a menu command, and
// the help key. Everything is read from grabbed pictures of the real window.
#include "app/TForm_Main.h"
#include "support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

const char *kCatalogue = "[Good]\n"
                         "Number=2\n"
                         "Good001=0|第一个|0|\n"
                         "Good002=0|第二个|0|\n";

const QColor kDesignBackground(0xE6, 0xE6, 0xFF);
const QColor kHoverFrame(0x6F, 0x8F, 0xC8);

// The colour of the pane's empty area: a pixel well below the last line.
QColor EmptyAreaColour(QPlainTextEdit *code) {
    const QImage shot = code->viewport()->grab().toImage();
    return shot.pixelColor(shot.width() - 8, shot.height() - 8);
}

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

// Whether the button's top edge is drawn in the hover frame's colour.
bool Framed(QWidget *button) {
    const QImage shot = button->grab().toImage();
    return shot.pixelColor(shot.width() / 2, 0) == kHoverFrame;
}

} // namespace

class TestCodePane : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chosenBackgroundIsDrawnForEveryEffect();
    void chosenFontIsDrawn();
    void menuTitleLosesItsFrameAfterADialog_data();
    void menuTitleLosesItsFrameAfterADialog();
    void f1OpensTheHelp();

private:
    // Runs `answer` on the next visible modal dialog of type T.
    template <typename T> void onDialog(std::function<void(T *)> answer);
    std::unique_ptr<MainWindowFixture> m_f;
};

template <typename T> void TestCodePane::onDialog(std::function<void(T *)> answer) {
    auto *timer = new QTimer(m_f->form());
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, m_f->form(), [timer, answer] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(dialog);
    });
    timer->start();
}

void TestCodePane::init() {
    m_f = std::make_unique<MainWindowFixture>();
    m_f->writeGb("system/efx.tvo", QString::fromUtf8(kCatalogue));
    m_f->writeGb("system/001.bos", QStringLiteral("第一个特效"));
    m_f->writeGb("system/002.bos", QStringLiteral("第二个特效"));
    m_f->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->form()));
}

void TestCodePane::cleanup() {
    m_f.reset();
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

void TestCodePane::menuTitleLosesItsFrameAfterADialog_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("item");
    QTest::newRow("代码字体") << "ToolButton_Set"
                              << "Set_Font";
    QTest::newRow("背景颜色") << "ToolButton_Set"
                              << "Set_Color";
}

void TestCodePane::menuTitleLosesItsFrameAfterADialog() {
    QFETCH(QString, title);
    QFETCH(QString, item);
    auto *button = m_f->form()->findChild<QToolButton *>(title);
    QAction *action = m_f->action(item.toLatin1().constData());
    QVERIFY(button && action);

    // The mouse comes onto the title: it is framed.
    const QPoint onButton = button->rect().center();
    QCursor::setPos(button->mapToGlobal(onButton));
    QTest::mouseMove(button, onButton);
    QVERIFY(Framed(button));

    // The user clicks the title, then the item in its menu; the dialog opens
    // where the mouse goes next, and is closed there.
    bool dialogSeen = false;
    auto *timer = new QTimer(m_f->form());
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, m_f->form(), [&, timer] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        const QPoint onItem = menu->actionGeometry(action).center();
        QCursor::setPos(menu->mapToGlobal(onItem));
        QTest::mouseMove(menu, onItem);
        QTest::mouseClick(menu, Qt::LeftButton, {}, onItem);
    });
    timer->start();
    onDialog<QDialog>([&](QDialog *d) {
        dialogSeen = true;
        const QPoint inDialog = d->rect().center();
        QCursor::setPos(d->mapToGlobal(inDialog));
        QTest::mouseMove(d, inDialog);
        d->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, onButton);
    QVERIFY(dialogSeen);
    QVERIFY(!QApplication::activeModalWidget());

    // The mouse is no longer on the title: no frame is left on it.
    QVERIFY(!Framed(button));
    // The mouse comes back onto the window elsewhere, onto another title.
    auto *help = m_f->form()->findChild<QToolButton *>(QStringLiteral("ToolButton_Help"));
    QCursor::setPos(help->mapToGlobal(help->rect().center()));
    QTest::mouseMove(help, help->rect().center());
    QVERIFY(Framed(help));
    QVERIFY(!Framed(button));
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

QTEST_MAIN(TestCodePane)
#include "test_codepane.moc"
