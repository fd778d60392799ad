// Rendering of an 800 x 600 XY graph with a grid, four curves closing four
// shaded regions, a shape and forty labels: the whole picture from a stale
// state (layout, region pass, axes, clipped plots, labels), and the region
// pass alone for comparison.
#include "graph/KXGraphCustomPlot.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphRegion.h"
#include "graph/KXGraphShape.h"
#include "graph/KXXYGraph.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// Makes the application once, on first use, with the offscreen platform chosen before the
// constructor reads it. The argument variables are static because QApplication goes on referring
// to them.
QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_graph";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

// A curve through sampled points of a function.
class SampledPlot : public TKXGraphCustomPlot
{
public:
    // Samples f at 201 points from -10 to 10 in steps of 0.1 (i = 150 gives x = 5). This happens
    // once, so the benchmarks time the drawing of the curve and not the evaluation of f.
    SampledPlot(QObject *owner, double (*f)(double)) : TKXGraphCustomPlot(owner)
    {
        for (int i = 0; i <= 200; ++i) {
            const double x = -10 + i * 0.1;
            m_points.push_back({x, f(x)});
        }
    }
    // The points are kept in graph units and converted to bitmap coordinates on every call. A mask
    // drawing uses the caller's maskColor at width 0 in place of the plot's own colour at width
    // 1.5, along the same line.
    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override
    {
        TArrayOfFixedPoint line;
        line.reserve(m_points.size());
        for (const auto &[x, y] : m_points)
            line.push_back(TFixedPoint{XToFixed(x), YToFixed(y)});
        DrawPolyline(bmp, line, maskOnly ? maskColor : Color32FromColor(GetColor()), grSolid, maskOnly ? 0 : 1.5f);
    }

private:
    std::vector<std::pair<double, double>> m_points;
};

struct BenchGraph
{
    // Members are initialised in the order they are declared, so this one must stay above graph.
    QApplication &application = app(); // before any widget
    TKXXYGraph graph;
    BenchGraph()
    {
        graph.resize(800, 600);
        graph.Model()->SetIsotropic(false);
        graph.Model()->SetShowGrid(true);
        graph.Model()->SetTitle(QStringLiteral("Benchmark graph"));
        graph.Model()->AxisX()->SetTickSpacing(1);
        graph.Model()->AxisY()->SetTickSpacing(1);
        graph.Model()->AxisX()->SetShowMaxArrow(true);
        graph.Model()->AxisY()->SetShowMaxArrow(true);
        graph.Model()->AxisX()->SetTitle(QStringLiteral("x"));
        graph.Model()->AxisY()->SetTitle(QStringLiteral("y"));
        new SampledPlot(&graph, [](double x) { return 5 * std::sin(x / 2); });
        new SampledPlot(&graph, [](double x) { return 0.08 * x * x - 4; });
        new SampledPlot(&graph, [](double x) { return x / 2 + 3; });
        new SampledPlot(&graph, [](double x) { return -x / 3 - 6; });
        // One point for each region, chosen against the curves above. At x = 0 these stand at 0,
        // -4, 3 and -6, so the first point (0, 1) falls between the sine and the line x / 2 + 3.
        const double seeds[4][2] = {{0, 1}, {-8, -9}, {8, 8}, {-6, 4}};
        const TColor colours[4] = {Colors::rgb(150, 200, 255), Colors::rgb(255, 210, 150), Colors::rgb(190, 240, 190),
                                   Colors::rgb(240, 190, 240)};
        for (int i = 0; i < 4; ++i) {
            auto *r = new TKXGraphRegion(&graph);
            r->SetLocationX(seeds[i][0]);
            r->SetLocationY(seeds[i][1]);
            r->SetColor(colours[i]);
        }
        auto *shape = new TKXGraphShape(&graph);
        for (const TKXGraphPt &p : {TKXGraphPt{6, -8}, TKXGraphPt{9, -8}, TKXGraphPt{9, -5}})
            shape->AddPoint(p);
        shape->SetFilled(true);
        shape->SetFillColor(Color32(255, 200, 0, 160));
        // Lays the labels out in four rows of ten; i / 10 is an integer division giving the row.
        // Label 23 goes to x = -9.5 + 3 * 2 = -3.5 and y = -8 + 2 * 5 = 2. Six of them (0, 7, 14,
        // 21, 28 and 35) extend to the x axis.
        for (int i = 0; i < 40; ++i) {
            auto *label = new TKXGraphLabel(&graph);
            label->SetLocationX(-9.5 + (i % 10) * 2);
            label->SetLocationY(-8 + (i / 10) * 5);
            label->SetText(QStringLiteral("P%1").arg(i));
            label->SetExtendToXAxis(i % 7 == 0);
        }
    }
};

// The graph is built once, outside the timing. Changed() makes the picture stale again before each
// Render(), so that every iteration pays for the whole picture and not just the first.
void BM_GraphRender800x600(benchmark::State &state)
{
    BenchGraph b;
    for (auto _ : state) {
        b.graph.Model()->Changed();
        b.graph.Render();
        benchmark::DoNotOptimize(b.graph.Buffer().pixel(400, 300));
    }
}
BENCHMARK(BM_GraphRender800x600)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same graph without its regions: the region pass's share of the time.
void BM_GraphRenderNoRegions(benchmark::State &state)
{
    BenchGraph b;
    // The regions are hidden rather than left out, so everything else in the graph is the same as
    // in BM_GraphRender800x600, and the difference between the two times is what the regions cost.
    for (int i = 0; i < b.graph.Model()->GetRegionCount(); ++i)
        b.graph.Model()->GetRegion(i)->SetVisible(false);
    for (auto _ : state) {
        b.graph.Model()->Changed();
        b.graph.Render();
        benchmark::DoNotOptimize(b.graph.Buffer().pixel(400, 300));
    }
}
// Keep the repetitions and unit the same as for BM_GraphRender800x600, since the two results are
// meant to be compared.
BENCHMARK(BM_GraphRenderNoRegions)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
