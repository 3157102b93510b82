// Quillary: a catalogue of ready-made web-page effects.
#include "app/QuillaryApplication.h"
#include "app/TForm_About.h"
#include "app/TForm_Main.h"
#include "platform/AppMessageBox.h"
#include "platform/FileLocations.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

bool HasDisplay() {
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Only whole arguments from argv[1] on are compared, at any position, so "-vh" or "--version=1"
// match neither option.
bool HasOption(int argc, char **argv, const char *shortName, const char *longName) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], shortName) == 0 || std::strcmp(argv[i], longName) == 0)
            return true;
    }
    return false;
}

// The text is converted to the locale's 8-bit encoding before it goes to stdout.
void PrintLine(const QString &line) {
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

// Both answers need no display: they print and the program ends.
void PrintHelp(int argc, char **argv) {
    // A QCoreApplication exists while the help and the folder paths below are worked out, with no
    // GUI platform loaded.
    QCoreApplication core(argc, argv);
    // Paths are printed with the platform's separators, so on Windows "a/b" is shown as "a\b".
    const auto shown = [](const QString &path) { return QDir::toNativeSeparators(path); };
    PrintLine(QStringLiteral("用法：quillary [选项]"));
    PrintLine(
        QStringLiteral("妙码工坊v4.0（Quillary）：现成网页特效的代码库。挑选特效，看它的代码，"
                       "在浏览器中预览，复制或保存为网页。"));
    PrintLine(QString());
    PrintLine(QStringLiteral("选项："));
    PrintLine(QStringLiteral("  -h, --help     显示这段说明"));
    PrintLine(QStringLiteral("  -v, --version  显示版本"));
    PrintLine(QString());
    PrintLine(QStringLiteral("程序的文件（只读）：%1").arg(shown(platform::ProgramFolder())));
    PrintLine(QStringLiteral("个人特效目录：%1").arg(shown(platform::UserPersonalCataloguePath())));
    PrintLine(QStringLiteral("个人特效代码：%1").arg(shown(platform::PersonalCodeFolder())));
    PrintLine(QStringLiteral("预览网页：%1").arg(shown(platform::PreviewPagePath())));
}

} // namespace

int main(int argc, char **argv) {
    // The version is checked before the help, so "-h -v" prints only the version; both come before
    // the display check, so they work without a display.
    if (HasOption(argc, argv, "-v", "--version")) {
        std::printf("quillary %s\n", QUILLARY_VERSION);
        return 0;
    }
    if (HasOption(argc, argv, "-h", "--help")) {
        PrintHelp(argc, argv);
        return 0;
    }
    // The check runs before QuillaryApplication is made and ends the program with status 1.
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "quillary: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start it on a desktop, or under a virtual X server:\n"
                     "  xvfb-run -a -s '-screen 0 1024x768x24' %s\n",
                     argv[0]);
        return 1;
    }
    QuillaryApplication app(argc, argv);
    try {
        TForm_Main main;
        TForm_About about;
        main.SetAboutBox(&about);
        main.show();
        app.exec();
    } catch (const std::exception &error) {
        // Exceptions from building the windows or from the event loop are reported here; the
        // program still returns 0, and the result of exec is not used.
        platform::ReportApplicationError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // Exceptions that are not std::exception are reported with an empty message.
        platform::ReportApplicationError(QString());
    }
    return 0;
}
