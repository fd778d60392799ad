// Reading, measuring and painting an equation of about 200 nodes, and a small
// one of 9, with the real fonts, offscreen.
#include "bench/EqBenchSample.h"
#include "equation/KXEqDocument.h"
#include "platform/graphics/Bitmap.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

QGuiApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_eq_layout";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *a;
}

using eqbench::countNodes;
using eqbench::equationText;

void parseMeasurePaint(benchmark::State &state, const QString &text)
{
    app();
    Bitmap bmp(4000, 120);
    int nodes = 0;
    for (auto _ : state) {
        TKXEqDocument doc;
        doc.SetText(text);
        doc.UpdateLayout();
        doc.Paint(bmp.canvas());
        nodes = countNodes(&doc);
        benchmark::DoNotOptimize(doc.GetWidth());
    }
    state.counters["nodes"] = nodes;
}

void BM_ParseMeasurePaint(benchmark::State &state) { parseMeasurePaint(state, equationText()); }
BENCHMARK(BM_ParseMeasurePaint)->Unit(benchmark::kMicrosecond);

void BM_ParseMeasurePaintSmall(benchmark::State &state) { parseMeasurePaint(state, eqbench::smallEquationText()); }
BENCHMARK(BM_ParseMeasurePaintSmall)->Unit(benchmark::kMicrosecond);

void BM_ParseOnly(benchmark::State &state)
{
    app();
    const QString text = equationText();
    for (auto _ : state) {
        TKXEqDocument doc;
        doc.SetText(text);
        benchmark::DoNotOptimize(doc.GetCount());
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);

} // namespace
