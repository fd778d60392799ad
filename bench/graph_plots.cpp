// An 800 x 600 XY graph with a 10,000-point scatter (lines and symbols),
// three sampled functions (one with asymptotes) and a draggable point: the
// whole picture rendered from a stale state, and one drag step of the point
// (a pointer move with the button held), which repaints only the point's
// layer. The two are alternated in one process, so the drag step can be
// read against the rendering it avoids.
#include "graph/KXGraphFunction.h"
#include "graph/KXGraphScatter.h"
#include "graph/KXGraphShapeBlob.h"
#include "graph/KXXYGraph.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_graph_plots";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

struct PlotsGraph
{
    QApplication &application = app(); // before any widget
    TKXXYGraph graph;
    TKXGraphShapeBlob *blob = nullptr;
    PlotsGraph()
    {
        graph.resize(800, 600);
        graph.Model()->SetIsotropic(false);
        graph.Model()->SetShowGrid(true);
        graph.Model()->AxisX()->SetTickSpacing(1);
        graph.Model()->AxisY()->SetTickSpacing(1);
        auto *scatter = new TKXGraphScatter(&graph);
        scatter->StoreData = true;
        scatter->SetSymbols(grCircle);
        scatter->SetSymbolSize(2);
        scatter->SetColor(Colors::rgb(128, 0, 128));
        for (int i = 0; i < 10000; ++i) {
            const double x = -10 + i * 0.002;
            scatter->AddPoint(-1, x, 6 * std::sin(x * 1.7) + std::sin(i * 0.7));
        }
        const auto add = [this](TColor color, double (*f)(double)) {
            auto *plot = new TKXGraphFunction(&graph);
            plot->SetColor(color);
            plot->OnGetFuncValue = [f](TKXGraphFunction *, double t, TKXGraphPt &pt) {
                pt.Y = f(t);
                return std::isfinite(pt.Y);
            };
        };
        add(Colors::clBlue, [](double x) { return std::tan(x); });
        add(Colors::clRed, [](double x) { return std::sqrt(x + 10) * 2 - 5; });
        add(Colors::rgb(0, 128, 0), [](double x) { return 0.1 * x * x * x - x; });
        blob = new TKXGraphShapeBlob(&graph);
        blob->SetSize(6);
        blob->SetShowVertLine(true);
        blob->SetShowHorzLine(true);
        graph.Render();
    }
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(p), QPointF(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(&graph, &e);
    }
};

void BM_PlotsRender800x600(benchmark::State &state)
{
    PlotsGraph b;
    for (auto _ : state) {
        b.graph.Model()->Changed();
        b.graph.Render();
        benchmark::DoNotOptimize(b.graph.Buffer().pixel(400, 300));
    }
}

void BM_PlotsDragStep(benchmark::State &state)
{
    PlotsGraph b;
    const QPoint start(b.blob->ViewX(), b.blob->ViewY());
    b.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    const int renders = b.graph.RenderCount();
    for (auto _ : state) {
        step = (step + 1) % 200; // to and fro across the plot
        const QPoint to = start + QPoint(step < 100 ? step : 200 - step, 0);
        b.mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        benchmark::DoNotOptimize(b.blob->GetLocationX());
    }
    b.mouse(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    if (b.graph.RenderCount() != renders)
        state.SkipWithError("a drag step rendered the graph");
}

// Alternating: render, drag, render, drag ...
BENCHMARK(BM_PlotsRender800x600)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlotsDragStep)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PlotsRender800x600)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlotsDragStep)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PlotsRender800x600)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlotsDragStep)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
