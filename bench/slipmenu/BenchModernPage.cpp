// OutputCode of the built modern library (system/slipmenu.tvo) on lists of
// 1,000 and 10,000 rows (and 3,000 and 30,000 to show the curve), half of
// them sub-menus, entered through the form's own controls: the same lists
// as tierglide_bench, so the two generators compare directly. Generation
// should grow linearly with the rows: compare the items/s of the sizes, or
// the fitted complexity printed at the end. BM_WriteMenuPage times the page
// writer alone on the same rows, without the form and the GB2312 step.
#include "PageTemplate.h"
#include "WriteMenuPage.h"

#include "support/MenuFormDriver.h"
#include "support/PluginLibrary.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

PluginLibrary *g_library = nullptr;
QWidget *g_panel = nullptr;

// A main menu with link, then a sub-menu, and so on, as tierglide_bench
// enters them.
MenuDefinition menuOf(int rows) {
    MenuDefinition menu;
    menu.barText = QString::fromUtf8("多级滑动菜单");
    for (int i = 0; i < rows; ++i) {
        const bool sub = i % 2 == 1;
        menu.rows.append(
            {QStringView(sub ? menuform::SubMenuKind : menuform::MainMenuKind).toString(),
             QString::fromUtf8(sub ? "子菜单 %1" : "主菜单 %1").arg(i),
             QStringLiteral("http://www.example.com/menu/%1.htm").arg(i),
             QStringLiteral("_blank")});
    }
    return menu;
}

void fillList(int rows) {
    MenuFormDriver driver(g_panel);
    if (driver.rowCount() == rows)
        return;
    QString error;
    if (!driver.enter(menuOf(rows), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
}

void BM_OutputCode(benchmark::State &state) {
    const int rows = int(state.range(0));
    fillList(rows);
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray text;
        g_library->outputCodeEntry()(&text);
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetComplexityN(rows);
    state.counters["page_bytes"] = double(bytes);
}
BENCHMARK(BM_OutputCode)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_WriteMenuPage(benchmark::State &state) {
    const int rows = int(state.range(0));
    const MenuDefinition menu = menuOf(rows);
    const menuform::MenuPageColors colors{Qt::gray,     Qt::darkGray,  Qt::black, Qt::white,
                                          Qt::darkGray, Qt::lightGray, Qt::black};
    const QString templateText = slipmenu::PageTemplate();
    for (auto _ : state) {
        const QString page = slipmenu::WriteMenuPage(menu.barText, colors, menu.rows, templateText);
        benchmark::DoNotOptimize(page.constData());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetComplexityN(rows);
}
BENCHMARK(BM_WriteMenuPage)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    PluginLibrary library(QStringLiteral(SLIPMENU_LIBRARY));
    QString error;
    if (!library.load(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    g_library = &library;
    {
        auto panel = std::make_unique<QWidget>();
        panel->resize(600, 480);
        panel->show();
        g_panel = panel.get();
        library.showForm(g_panel);

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        library.closeForm();
    }
    library.unload();
    return 0;
}
