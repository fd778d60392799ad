// Printing a list of problems (a homework's items) at 600 dots per inch to
// the PDF file printing writes without a printer: 10 items and 40 items,
// with the answer sheet. One iteration is the whole printout, from laying
// out the first problem to the last page written; items are problems. The
// counters give the pages and the peak resident memory of the iteration
// (finished pages wait in page files, so it should hardly grow with the list).
#include "platform/settings/RegistryStore.h"
#include "player/PlayerStartup.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemPrintSource.h"
#include "richtext/QMXPrinter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_print_list";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *created = new QApplication(argc, argv);
        InitObjectKinds();
        RegistryStore::setRootFolder(scratch().path());
        RegistryStore().writeString(QStringLiteral("Software\\Norvanta\\kestrin\\players"), QStringLiteral("PrintFile"),
                                    scratch().filePath(QStringLiteral("printout.pdf")));
        return created;
    }();
    return *a;
}

// Peak resident memory since the last reset, in MiB (Linux).
void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}
double PeakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_PrintList(benchmark::State &state)
{
    app();
    const char *examples[] = {"present-value.qmx", "npv.qmx", "journal-entry.qmx", "supply-demand.qmx",
                              "bond-price-choice.qmx"};
    std::vector<std::unique_ptr<TQMXProblem>> problems;
    std::vector<std::unique_ptr<TQMXProblemPrintSource>> sources;
    std::vector<IQMXPrintSource *> list;
    for (int i = 0; i < state.range(0); ++i) {
        problems.push_back(std::make_unique<TQMXProblem>());
        problems.back()->LoadFromFile(QStringLiteral(QB_SOURCE_DIR "/examples/problems/") +
                                      QLatin1String(examples[i % 5]));
        sources.push_back(std::make_unique<TQMXProblemPrintSource>(*problems.back()));
        list.push_back(sources.back().get());
    }
    TQMXPrinter engine;
    engine.Device().setResolution(600);
    engine.AnswerSheet = true;
    double peak = 0;
    int pages = 0;
    for (auto _ : state) {
        ResetPeak();
        engine.ShowPreview = nullptr;
        engine.PrintProblems(list, nullptr, false);
        peak = std::max(peak, PeakMiB());
    }
    // Count the pages of one more build, through the preview hook.
    engine.ShowPreview = [&](TQMXPrinter &e) { pages = e.GetPageCount() + e.GetAnswerPageCount(); };
    engine.PrintProblems(list, nullptr, true);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["pages"] = pages;
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_PrintList)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
