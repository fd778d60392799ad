// A 320 x 320 XY graph of problem content with five plots (two functions
// of the problem's variables, a linear plot, a parametric curve and a
// 10,000-point data plot) and two labels: filling a control from the
// description and rendering it, after the problem's values changed (the
// data points are evaluated again). The peer draws the same curves with
// the graph's own parts fed by compiled callbacks and stored points, so the
// difference is what the content layer (expressions, evaluation, parts made
// anew) costs. The two run in one process.
#include "bench/BenchApp.h"
#include "graph/KXGraphFunction.h"
#include "graph/KXGraphScatter.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

QApplication &app() { return benchapp::withObjectKinds(); }

double dataY(int i) { return 50 + 30 * std::sin(i * 0.0063) + 8 * std::sin(i * 0.7); }

QByteArray problemText()
{
    QString points;
    points.reserve(10000 * 40);
    for (int i = 0; i < 10000; ++i)
        points += QStringLiteral(R"q(<pt x="%1" y="%2"/>)q").arg(i * 0.008).arg(dataY(i), 0, 'g', 12);
    return QStringLiteral(R"q(<?xml version="1.0"?><qmx version="4.1"><objects>)q"
                          R"q(<var name="a" type="int"><constraint><incl><expr>90</expr></incl></constraint></var>)q"
                          R"q(<var name="c" type="int"><constraint><incl><expr>12</expr></incl></constraint></var>)q"
                          R"q(<xygraph name="g" grid="1" size="xlarge" anisotropic="1" title="Market">)q"
                          R"q(<xaxis min="0" max="80" tickspacing="10" labelspacing="2"/>)q"
                          R"q(<yaxis min="0" max="100" tickspacing="10" labelspacing="2"/>)q"
                          R"q(<plot type="function" fx="~a-2*x" linecolor="clBlue"/>)q"
                          R"q(<plot type="function" fx="~c+x" linecolor="clRed"/>)q"
                          R"q(<plot type="linear" a="1" b="1" c="60" linecolor="clGreen"/>)q"
                          R"q(<plot type="parametric" xt="40+20*cos(t)" yt="50+20*sin(t)" min="0" max="6.3"/>)q"
                          R"q(<plot type="data" drawlines="1" linecolor="clPurple"><data>%1</data></plot>)q"
                          R"q(<label x="26" y="38" text="E" symbols="Circle"/><label x="60" y="90" text="Data"/>)q"
                          R"q(</xygraph></objects></qmx>)q")
        .arg(points)
        .toUtf8();
}

struct ContentGraph
{
    QApplication &application = app();
    TQMXProblem problem;
    TQMXXYGraph *graph = nullptr;
    TQMXXYGraphControl control;
    ContentGraph()
    {
        problem.LoadFromBytes(problemText());
        graph = qobject_cast<TQMXXYGraph *>(problem.ExprContext()->FindObject("g"));
    }
};

struct PeerGraph
{
    QApplication &application = app();
    TQMXXYGraphControl control;
    std::vector<TKXGraphPt> data;
    PeerGraph()
    {
        for (int i = 0; i < 10000; ++i)
            data.push_back({i * 0.008, dataY(i)});
    }
    void Fill()
    {
        control.ClearParts(0);
        control.resize(320, 320);
        control.Model()->SetIsotropic(false);
        control.Model()->SetShowGrid(true);
        control.Model()->SetTitle("Market");
        control.Model()->AxisX()->SetMinimum(0);
        control.Model()->AxisX()->SetMaximum(80);
        control.Model()->AxisX()->SetTickSpacing(10);
        control.Model()->AxisY()->SetMinimum(0);
        control.Model()->AxisY()->SetMaximum(100);
        control.Model()->AxisY()->SetTickSpacing(10);
        const auto add = [this](TColor color, TKXGraphFunctionType type, double (*f)(double)) {
            auto *plot = new TKXGraphFunction(&control);
            plot->SetColor(color);
            plot->SetFunctionType(type);
            plot->OnGetFuncValue = [f, type](TKXGraphFunction *, double t, TKXGraphPt &pt) {
                (type == ftFofY ? pt.X : pt.Y) = f(t);
                return true;
            };
        };
        add(Colors::clBlue, ftFofX, [](double x) { return 90 - 2 * x; });
        add(Colors::clRed, ftFofX, [](double x) { return 12 + x; });
        add(Colors::clGreen, ftFofY, [](double y) { return 60 - y; });
        auto *circle = new TKXGraphFunction(&control);
        circle->SetFunctionType(ftFofT);
        circle->OnGetFuncRange = [](TKXGraphFunction *, double &min, double &max, int &n) {
            min = 0;
            max = 6.3;
            n = 200;
        };
        circle->OnGetFuncValue = [](TKXGraphFunction *, double t, TKXGraphPt &pt) {
            pt = {40 + 20 * std::cos(t), 50 + 20 * std::sin(t)};
            return true;
        };
        auto *scatter = new TKXGraphScatter(&control);
        scatter->SetColor(Colors::clPurple);
        scatter->OnGetDataRange = [this](TKXGraphScatter *, int &start, int &n) {
            start = 0;
            n = int(data.size());
        };
        scatter->OnGetDataValue = [this](TKXGraphScatter *, int i, TKXGraphPt &pt) {
            pt = data[size_t(i)];
            return true;
        };
    }
};

// Values changed: the graph fills the control anew and it is rendered.
void BM_XYGraphFillAndPaint(benchmark::State &state)
{
    ContentGraph g;
    for (auto _ : state) {
        g.graph->ResetValue();
        g.graph->ConfigureControl(&g.control, false);
        g.control.Render();
        benchmark::DoNotOptimize(g.control.Buffer().image().constBits());
    }
    state.counters["plots"] = g.control.Model()->GetPlotCount();
}
BENCHMARK(BM_XYGraphFillAndPaint)->Unit(benchmark::kMillisecond);

// The same picture from the graph's own parts and compiled callbacks.
void BM_XYGraphFillAndPaintPeer(benchmark::State &state)
{
    PeerGraph g;
    for (auto _ : state) {
        g.Fill();
        g.control.Render();
        benchmark::DoNotOptimize(g.control.Buffer().image().constBits());
    }
    state.counters["plots"] = g.control.Model()->GetPlotCount();
}
BENCHMARK(BM_XYGraphFillAndPaintPeer)->Unit(benchmark::kMillisecond);

// Rendering alone, the control already filled (a repaint after a resize).
void BM_XYGraphRepaint(benchmark::State &state)
{
    ContentGraph g;
    g.graph->ConfigureControl(&g.control, false);
    for (auto _ : state) {
        g.control.Model()->Changed();
        g.control.Render();
        benchmark::DoNotOptimize(g.control.Buffer().image().constBits());
    }
}
BENCHMARK(BM_XYGraphRepaint)->Unit(benchmark::kMillisecond);

} // namespace
