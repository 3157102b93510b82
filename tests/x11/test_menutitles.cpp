// The tool-bar menu titles under a real X server: the pointer is moved and
// clicked through the XTEST extension, so the window gets the crossing
// events the server really sends (and the ones it holds back while a dialog
// blocks the window), not events made up inside the toolkit.
#include "app/TForm_About.h"
#include "app/TForm_Main.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <dlfcn.h>

namespace {

const QColor kHoverFrame(0x6F, 0x8F, 0xC8);

// The few Xlib and XTEST calls needed, looked up at run time.
class FakeInput {
public:
    FakeInput() {
        m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_x11 || !m_xtst)
            return;
        m_open = reinterpret_cast<OpenFn>(dlsym(m_x11, "XOpenDisplay"));
        m_close = reinterpret_cast<CloseFn>(dlsym(m_x11, "XCloseDisplay"));
        m_sync = reinterpret_cast<SyncFn>(dlsym(m_x11, "XSync"));
        m_motion = reinterpret_cast<MotionFn>(dlsym(m_xtst, "XTestFakeMotionEvent"));
        m_button = reinterpret_cast<ButtonFn>(dlsym(m_xtst, "XTestFakeButtonEvent"));
        if (m_open && m_close && m_sync && m_motion && m_button)
            m_display = m_open(nullptr);
    }
    ~FakeInput() {
        if (m_display)
            m_close(m_display);
        if (m_xtst)
            dlclose(m_xtst);
        if (m_x11)
            dlclose(m_x11);
    }
    bool ok() const { return m_display != nullptr; }
    void moveTo(QWidget *widget, QPoint pos) {
        const QPoint global = widget->mapToGlobal(pos);
        m_motion(m_display, -1, global.x(), global.y(), 0);
        m_sync(m_display, 0);
    }
    void click() {
        m_button(m_display, 1, 1, 0);
        m_button(m_display, 1, 0, 0);
        m_sync(m_display, 0);
    }

private:
    using OpenFn = void *(*)(const char *);
    using CloseFn = int (*)(void *);
    using SyncFn = int (*)(void *, int);
    using MotionFn = int (*)(void *, int, int, int, unsigned long);
    using ButtonFn = int (*)(void *, unsigned, int, unsigned long);
    void *m_x11 = nullptr;
    void *m_xtst = nullptr;
    void *m_display = nullptr;
    OpenFn m_open = nullptr;
    CloseFn m_close = nullptr;
    SyncFn m_sync = nullptr;
    MotionFn m_motion = nullptr;
    ButtonFn m_button = nullptr;
};

// Whether the button's top edge is drawn in the hover frame's colour.
bool Framed(QWidget *button) {
    const QImage shot = button->grab().toImage();
    return shot.pixelColor(shot.width() / 2, 0) == kHoverFrame;
}

} // namespace

class TestMenuTitles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void titleLosesItsFrameAfterADialog_data();
    void titleLosesItsFrameAfterADialog();

private:
    std::unique_ptr<FakeInput> m_input;
};

void TestMenuTitles::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
    m_input = std::make_unique<FakeInput>();
    QVERIFY2(m_input->ok(), "no XTEST (libXtst.so.6) or no display");
}

void TestMenuTitles::titleLosesItsFrameAfterADialog_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("item");
    QTest::newRow("代码字体") << "ToolButton_Set"
                              << "Set_Font";
    QTest::newRow("背景颜色") << "ToolButton_Set"
                              << "Set_Color";
    QTest::newRow("关于本软件") << "ToolButton_Help"
                                << "About_Me";
}

void TestMenuTitles::titleLosesItsFrameAfterADialog() {
    QFETCH(QString, title);
    QFETCH(QString, item);
    MainWindowFixture f;
    f.writeGb(QStringLiteral("system/efx.tvo"), QStringLiteral("[Good]\nNumber=0\n"));
    TForm_Main *form = f.open();
    TForm_About about;
    form->SetAboutBox(&about);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto *button = form->findChild<QToolButton *>(title);
    QAction *action = f.action(item.toLatin1().constData());
    QVERIFY(button && action);
    auto *other = form->findChild<QToolButton *>(title == QLatin1String("ToolButton_Help")
                                                     ? QStringLiteral("ToolButton_Set")
                                                     : QStringLiteral("ToolButton_Help"));

    // The pointer comes onto the title: it is framed.
    m_input->moveTo(button, button->rect().center());
    QTRY_VERIFY(button->underMouse());
    QVERIFY(Framed(button));

    // A click opens its menu; the pointer goes to the item and clicks it;
    // the dialog opens and the pointer goes onto it; the dialog is closed.
    int step = 0;
    auto *timer = new QTimer(form);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, form, [&, timer] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QWidget *dialog = QApplication::activeModalWidget();
        if (step == 0 && menu && menu->isVisible()) {
            m_input->moveTo(menu, menu->actionGeometry(action).center());
            step = 1;
        } else if (step == 1 && menu && menu->activeAction() == action) {
            m_input->click();
            step = 2;
        } else if (step == 2 && dialog && dialog->isVisible()) {
            m_input->moveTo(dialog, dialog->rect().center());
            step = 3;
        } else if (step == 3 && dialog && dialog->underMouse()) {
            if (auto *d = qobject_cast<QDialog *>(dialog))
                d->reject();
            step = 4;
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    m_input->click();
    QTRY_VERIFY_WITH_TIMEOUT(step == 4 && !QApplication::activeModalWidget(), 20000);

    // The pointer is now over the window, off the title: once the window
    // has the pointer back, the title shows no frame.
    m_input->moveTo(form, QPoint(400, 300));
    QWidget *under = QApplication::widgetAt(form->mapToGlobal(QPoint(400, 300)));
    QVERIFY(under && under->window() == form);
    QTRY_VERIFY(under->underMouse());
    QVERIFY2(!Framed(button), "the title keeps its frame");

    // Onto another title: only that one is framed.
    m_input->moveTo(other, other->rect().center());
    QTRY_VERIFY(other->underMouse());
    QVERIFY(Framed(other));
    QVERIFY2(!Framed(button), "two titles are framed at once");
}

QTEST_MAIN(TestMenuTitles)
#include "test_menutitles.moc"
