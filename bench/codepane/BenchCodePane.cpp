// Showing an effect in the code pane of the real main window, from the click
// in the list to the first screen of code drawn, with syntax colouring on
// and off (语法着色). The effects: the largest shipped one, a 1 MB effect
// made of shipped code, the 1 MB one-line file and a 10 MB one-line file of
// the hardening cases. Each iteration first shows a one-line effect, so the
// one measured is loaded afresh.
#include "app/TForm_Main.h"
#include "highlight/CodeHighlighter.h"
#include "platform/Gb2312.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir *folder = nullptr;
TForm_Main *form = nullptr;

void Write(const QString &relative, const QByteArray &bytes) {
    QFile f(folder->filePath(relative));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// The largest effect code file under content/, as UTF-8 text.
QString LargestShippedEffect(QString *name) {
    QFileInfo largest;
    QDirIterator it(QStringLiteral(QUILLARY_SOURCE_DIR "/content"), {QStringLiteral("*.bos")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.size() > largest.size())
            largest = info;
    }
    *name =
        QDir(QStringLiteral(QUILLARY_SOURCE_DIR "/content")).relativeFilePath(largest.filePath());
    QFile f(largest.filePath());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

void SetUpFolder() {
    QDir(folder->path()).mkpath(QStringLiteral("system"));
    QDir(folder->path()).mkpath(QStringLiteral("images"));
    QString name;
    const QString largest = LargestShippedEffect(&name);
    QString oneMegabyte;
    while (oneMegabyte.size() < 1024 * 1024)
        oneMegabyte += largest;
    Write(QStringLiteral("system/001.bos"), "<p>one line</p>");
    Write(QStringLiteral("system/002.bos"), platform::toGb(largest));
    Write(QStringLiteral("system/003.bos"), platform::toGb(oneMegabyte));
    Write(QStringLiteral("system/004.bos"), QByteArray(1024 * 1024, 'x') + "\r\nend");
    Write(QStringLiteral("system/005.bos"), QByteArray(10 * 1024 * 1024, 'x'));
    Write(QStringLiteral("system/efx.tvo"),
          platform::toGb(QStringLiteral("[Good]\r\nNumber=5\r\n"
                                        "Good001=0|一行|0|\r\n"
                                        "Good002=0|最大|0|\r\n"
                                        "Good003=0|1MB|0|\r\n"
                                        "Good004=0|1MB一行|0|\r\n"
                                        "Good005=0|10MB一行|0|\r\n")));
    std::fprintf(stderr, "largest shipped effect: %s, %lld characters; 1 MB effect: %lld lines\n",
                 qPrintable(name), static_cast<long long>(largest.size()),
                 static_cast<long long>(oneMegabyte.count(QLatin1Char('\n')) + 1));
}

void Select(QListView *list, int row) {
    list->setCurrentIndex(list->model()->index(row, 0));
}

// What is measured: the click in the list and the first screen of code drawn
// as the user sees it. Kept out of line, so a profiler can count its
// instructions alone (valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*ShowAndDraw*').
[[gnu::noinline]] void ShowAndDraw(QListView *list, QPlainTextEdit *code, int row) {
    Select(list, row);
    benchmark::DoNotOptimize(code->viewport()->grab());
}

void BM_ShowEffect(benchmark::State &state) {
    const int row = int(state.range(0));
    const bool colour = state.range(1) != 0;
    QAction *highlight = form->findChild<QAction *>(QStringLiteral("Set_Highlight"));
    highlight->setChecked(colour);
    auto *list = form->findChild<QListView *>(QStringLiteral("ListView_EfxName"));
    auto *code = form->findChild<QPlainTextEdit *>(QStringLiteral("RichEdit_Code"));
    for (auto _ : state) {
        state.PauseTiming();
        Select(list, 0);
        code->viewport()->grab();
        QCoreApplication::processEvents(); // what is left of the last one
        state.ResumeTiming();
        ShowAndDraw(list, code, row);
    }
    state.SetLabel(colour ? "coloured" : "plain");
}

// The same, on until the last line is coloured: the lines past the first
// screen are coloured in slices while the program is idle.
void BM_ColourWholeEffect(benchmark::State &state) {
    const int row = int(state.range(0));
    QAction *highlight = form->findChild<QAction *>(QStringLiteral("Set_Highlight"));
    highlight->setChecked(true);
    auto *list = form->findChild<QListView *>(QStringLiteral("ListView_EfxName"));
    auto *code = form->findChild<QPlainTextEdit *>(QStringLiteral("RichEdit_Code"));
    for (auto _ : state) {
        state.PauseTiming();
        Select(list, 0);
        code->viewport()->grab();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        ShowAndDraw(list, code, row);
        const auto *highlighter = form->findChild<CodeHighlighter *>();
        while (highlighter->HasPendingLines())
            QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_ShowEffect)
    ->ArgNames({"effect", "colour"})
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_ColourWholeEffect)
    ->ArgName("effect")
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    SetUpFolder();
    platform::SetProgramFolder(dir.path());
    auto window = std::make_unique<TForm_Main>();
    form = window.get();
    form->show();
    std::fprintf(stderr, "effect 1: the largest shipped, 2: 1 MB of shipped code, "
                         "3: 1 MB one-line file, 4: 10 MB one-line file\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
