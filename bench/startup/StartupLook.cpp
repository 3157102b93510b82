// Pictures of what start-up builds, to compare the look before and after a
// change of how the windows are built or styled, pixel by pixel:
//   QT_QPA_PLATFORM=offscreen startup_look OUTDIR        writes the pictures
//   startup_look --compare DIR_A DIR_B                   lists the differences
// The pictures: the main window at start, the hover and pressed looks of its
// buttons, each tool-bar menu with each item under the pointer (disabled
// ones too), an effect shown in the code pane, a generator form in the panel,
// the About box, the find window and the font, colour and save dialogs.
#include "app/QuillaryApplication.h"
#include "app/TForm_About.h"
#include "app/TForm_Find.h"
#include "app/TForm_Main.h"
#include "catalogue/CategoryBrowser.h"
#include "host/EffectHost.h"
#include "platform/ProgramFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

QString g_out;

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }
}

void Save(QWidget *widget, const QString &name) {
    Settle();
    widget->grab().toImage().save(g_out + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Whatever modal dialog or message box comes up is grabbed under the name
// given last and closed.
QString g_modalName = QStringLiteral("modal");

void WatchModals() {
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible() || qobject_cast<TForm_About *>(dialog))
            return;
        Save(dialog, g_modalName);
        dialog->close();
    });
    timer->start(50);
}

// Runs `open`, which shows a modal dialog, grabs the dialog and closes it.
void SaveModal(const std::function<void()> &open, const QString &name) {
    g_modalName = name;
    open();
}

void SaveButtonLooks(TForm_Main &main, const char *name) {
    auto *button = main.findChild<QToolButton *>(QString::fromLatin1(name));
    if (button == nullptr)
        return;
    const QString base = QString::fromLatin1(name);
    QTest::mouseMove(button, button->rect().center());
    Save(&main, base + QStringLiteral("-hover"));
    button->setDown(true);
    Save(&main, base + QStringLiteral("-pressed"));
    button->setDown(false);
    QTest::mouseMove(&main, QPoint(350, 300));
    Settle();
}

void SaveMenu(TForm_Main &main, const char *buttonName, const char *menuName) {
    auto *button = main.findChild<QToolButton *>(QString::fromLatin1(buttonName));
    auto *menu = main.findChild<QMenu *>(QString::fromLatin1(menuName));
    if (button == nullptr || menu == nullptr)
        return;
    const QString base = QString::fromLatin1(menuName);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    Save(menu, base);
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        QTest::mouseMove(menu, menu->actionGeometry(action).center());
        Save(menu, base + QLatin1Char('-') + action->objectName());
    }
    menu->hide();
    Settle();
}

int Shoot(int argc, char **argv, const QString &out) {
    platform::SetProgramFolder(QStringLiteral(QUILLARY_PROGRAM_DIR));
    QuillaryApplication app(argc, argv);
    g_out = out;
    QDir().mkpath(out);

    WatchModals();
    TForm_Main main;
    TForm_About about;
    main.SetAboutBox(&about);
    main.show();
    Save(&main, QStringLiteral("main"));

    for (const char *name :
         {"ToolButton_Set", "ToolButton_Time", "ToolButton_Good", "SpeedButton_Down",
          "SpeedButton_Email", "SpeedButton_Change", "SpeedButton_Preview", "Image_Close"})
        SaveButtonLooks(main, name);
    SaveMenu(main, "ToolButton_Set", "PopupMenu_Set");
    SaveMenu(main, "ToolButton_Code", "PopupMenu_Code");
    SaveMenu(main, "ToolButton_Tools", "PopupMenu_Tools");
    SaveMenu(main, "ToolButton_Help", "PopupMenu_Help");

    // An effect in the code pane: the output buttons and items are enabled.
    g_modalName = QStringLiteral("message");
    main.browser()->SelectItem(1);
    Save(&main, QStringLiteral("effect"));
    SaveButtonLooks(main, "SpeedButton_Preview");
    SaveMenu(main, "ToolButton_Code", "PopupMenu_Code-effect");

    // The generators' forms in the code panel.
    auto *list = main.findChild<QListView *>(QStringLiteral("ListView_EfxName"));
    for (int c = 0; c < EffectCategoryCount - 1 && list != nullptr; ++c) {
        if (auto *button = main.findChild<QAbstractButton *>(
                QString::fromLatin1(CategoryInfoOf(static_cast<EffectCategory>(c)).buttonName)))
            button->click();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            main.browser()->SelectItem(row);
            if (main.host()->CurrentEffectIsPlugin())
                Save(&main, QStringLiteral("generator-%1-%2").arg(c).arg(row));
        }
    }

    about.move(main.frameGeometry().center() - about.rect().center());
    about.show();
    Save(&about, QStringLiteral("about"));
    if (auto *ok = about.findChild<QToolButton *>(QStringLiteral("SpeedButton_OK"))) {
        QTest::mouseMove(ok, ok->rect().center());
        Save(&about, QStringLiteral("about-ok-hover"));
    }
    about.hide();

    main.Find_EfxClick();
    if (main.findWindow() != nullptr) {
        Save(main.findWindow(), QStringLiteral("find"));
        main.findWindow()->close();
    }
    SaveModal([&main] { main.Set_FontClick(); }, QStringLiteral("dialog-font"));
    SaveModal([&main] { main.Set_ColorClick(); }, QStringLiteral("dialog-color"));
    return 0;
}

int Compare(const QString &a, const QString &b) {
    int differing = 0;
    const QStringList names = QDir(a).entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString &name : names) {
        const QImage left =
            QImage(a + QLatin1Char('/') + name).convertToFormat(QImage::Format_RGB32);
        const QImage right =
            QImage(b + QLatin1Char('/') + name).convertToFormat(QImage::Format_RGB32);
        if (right.isNull() || left.size() != right.size()) {
            std::printf("%-44s size %dx%d against %dx%d\n", qPrintable(name), left.width(),
                        left.height(), right.width(), right.height());
            ++differing;
            continue;
        }
        int count = 0;
        QRect box;
        for (int y = 0; y < left.height(); ++y) {
            for (int x = 0; x < left.width(); ++x) {
                if (left.pixel(x, y) != right.pixel(x, y)) {
                    ++count;
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        if (count > 0) {
            std::printf("%-44s %6d pixels differ in (%d,%d %dx%d)\n", qPrintable(name), count,
                        box.x(), box.y(), box.width(), box.height());
            ++differing;
        }
    }
    std::printf("%lld pictures, %d differ\n", static_cast<long long>(names.size()), differing);
    return differing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::strcmp(argv[1], "--compare") == 0)
        return Compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_look OUTDIR | startup_look --compare DIR_A DIR_B\n");
        return 2;
    }
    return Shoot(argc, argv, QString::fromLocal8Bit(argv[1]));
}
