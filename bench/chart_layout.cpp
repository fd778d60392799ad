// A bar chart of 500 to 2,000 bars and a pie chart of 10,000 and 100,000
// slices, read from their elements, filled into their view and laid out at
// the size the view takes (no picture rendered): per chart. The time per
// bar stays flat when filling lays the chart out once; "peak_mb" is the
// process's peak resident memory after the runs.
#include "bench/PeakMemory.h"
#include "bench/BenchApp.h"
#include "graph/KXCustomGraph.h"
#include "graphing/charts/QMXBarChart.h"
#include "graphing/charts/QMXPieChart.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

QByteArray barsXml(int n)
{
    QByteArray xml = R"(<barchart name="C1" legend="1" title="Bars"><axis min="0" max="20" tickspacing="5"/>)";
    for (int i = 0; i < n; ++i)
        xml += "<bar value=\"" + QByteArray::number(i % 17 + 1) + "\" text=\"Bar " + QByteArray::number(i) + "\"/>";
    return xml + "</barchart>";
}

QByteArray pieXml(int n)
{
    QByteArray xml = R"(<piechart name="C1" title="Pie"><legend visible="1"/>)";
    for (int i = 0; i < n; ++i)
        xml += "<data value=\"" + QByteArray::number(i % 7 + 1) + "\" desc=\"Slice " + QByteArray::number(i) + "\"/>";
    return xml + "</piechart>";
}

// Reads the chart, makes its view, fills it and lays it out; the view's
// height (to check that it stays within the largest picture).
template <class Object> int placeChart(TQMXObjectKind kind, const QByteArray &xml)
{
    std::unique_ptr<QWidget> view; // outlives the problem, as its host does
    TQMXProblem problem;
    auto *chart = qobject_cast<Object *>(problem.ObjectManager()->AddObject(kind, QStringLiteral("C1")));
    chart->LoadFromBytes(xml);
    view.reset(chart->CreateControl(nullptr, {}, {}));
    int shift = 0;
    chart->PrepareControl(nullptr, view.get(), shift);
    auto *graph = qobject_cast<TKXCustomGraph *>(view.get());
    graph->Model()->Layout(graph->size());
    return view->height();
}

void BM_BarChartLayout(benchmark::State &state)
{
    benchapp::withObjectKinds();
    const QByteArray xml = barsXml(int(state.range(0)));
    int height = 0;
    for (auto _ : state)
        height = placeChart<TQMXBarChart>(TQMXObjectKind::BarChart, xml);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["view_height"] = height;
}
BENCHMARK(BM_BarChartLayout)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PieChartLayout(benchmark::State &state)
{
    benchapp::withObjectKinds();
    const QByteArray xml = pieXml(int(state.range(0)));
    int height = 0;
    for (auto _ : state)
        height = placeChart<TQMXPieChart>(TQMXObjectKind::PieChart, xml);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["view_height"] = height;
    state.counters["peak_mb"] = bench::peakMb();
}
BENCHMARK(BM_PieChartLayout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
