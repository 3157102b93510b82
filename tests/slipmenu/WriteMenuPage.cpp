// slipmenu_page <library> <out.htm> [<menu.txt>]
//
// Writes the page a generator library gives for a menu, as Preview writes
// it: the library is opened as the host opens it, its form shown in a
// panel, the menu of <menu.txt> (see MenuFormDriver.h; without it, the
// demonstration menu) entered through the form's controls, and OutputCode's
// GB2312 bytes written unchanged to <out.htm>. The browser checks and the
// page benchmark run their pages through it.
#include "support/MenuFormDriver.h"
#include "support/PluginLibrary.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <cstdio>

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "slipmenu_page: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: slipmenu_page <library> <out.htm> [<menu.txt>]\n");
        return 2;
    }
    std::optional<MenuDefinition> menu;
    QString error;
    if (args.size() == 4) {
        QFile file(args[3]);
        if (!file.open(QIODevice::ReadOnly))
            return fail(args[3] + QStringLiteral(": ") + file.errorString());
        menu = ParseMenuDefinition(QString::fromUtf8(file.readAll()), &error);
        if (!menu)
            return fail(args[3] + QStringLiteral(": ") + error);
    }

    PluginLibrary library(args[1]);
    if (!library.load(&error))
        return fail(error);
    int status = 0;
    {
        QWidget panel;
        panel.resize(600, 480);
        library.showForm(&panel);
        if (menu && !MenuFormDriver(&panel).enter(*menu, &error)) {
            status = fail(error);
        } else {
            QFile out(args[2]);
            if (!out.open(QIODevice::WriteOnly) || out.write(library.outputCode()) < 0 ||
                !out.flush())
                status = fail(args[2] + QStringLiteral(": ") + out.errorString());
        }
        library.closeForm();
    }
    library.unload();
    return status;
}
