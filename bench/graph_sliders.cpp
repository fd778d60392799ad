// The slider dialog on a 320 x 320 market graph with three function plots
// that depend on the slider's variable (demand, supply and revenue curves).
// One slider step is released per iteration and its whole animation runs
// (eleven frames, each resetting the values, setting the variable, filling
// the control anew and rendering it); the frame figure is the time of one
// re-plot of the three functions, which has a display frame (16 ms) to run.
#include "bench/BenchApp.h"
#include "graphing/xy/FormInteractions.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <QSlider>
#include <benchmark/benchmark.h>

namespace {

const char *const kProblem =
    R"(<?xml version="1.0"?><qmx version="4.1"><objects>)"
    R"(<var name="p" type="real" format="$#,##0.00" comments="Price of tea"><constraint><incl><expr>2.5</expr></incl></constraint></var>)"
    R"(<xygraph name="g" grid="1" size="xlarge" anisotropic="1" title="Market for coffee">)"
    R"(<xaxis min="0" max="40" tickspacing="5" labelspacing="1"/><yaxis min="0" max="30" tickspacing="5" labelspacing="1"/>)"
    R"(<plot type="function" label="demand" fx="(20+~p-x)/2" linecolor="clBlue">)"
    R"(<interaction><param varname="p" min="0" max="10" inc="0.5"/></interaction></plot>)"
    R"(<plot type="function" label="supply" fx="2+x/4+~p/5" linecolor="clRed"/>)"
    R"(<plot type="function" label="revenue" fx="x*(20+~p-x)/40" linecolor="clGreen"/>)"
    R"(</xygraph></objects></qmx>)";

struct SliderGraph {
    QApplication &application = benchapp::withObjectKinds();
    TQMXProblem problem;
    TQMXXYGraph *graph = nullptr;
    TQMXXYGraphControl control;
    TfrmInteractions *form = nullptr;
    SliderGraph()
    {
        problem.LoadFromBytes(QByteArray(kProblem));
        graph = qobject_cast<TQMXXYGraph *>(problem.ExprContext()->FindObject("g"));
        graph->ConfigureControl(&control, true);
        form = qobject_cast<TfrmInteractions *>(problem.ShowInteractions(graph, &control, 0, 0));
    }
};

// A release of the slider one step further (back to the start after the
// end) and its eleven frames, each rendered.
void BM_SliderStepAnimation(benchmark::State &state)
{
    SliderGraph g;
    QSlider *slider = g.form->Slider(0);
    int position = slider->value();
    for (auto _ : state) {
        position = position >= slider->maximum() ? 0 : position + 1;
        slider->setSliderDown(true);
        slider->setValue(position);
        slider->setSliderDown(false); // frame 0 runs now
        g.control.Render();
        while (g.form->IsAnimating()) {
            g.form->StepAnimation();
            g.control.Render();
        }
        benchmark::DoNotOptimize(g.control.Buffer().image().constBits());
    }
    state.counters["frame_ms"] = benchmark::Counter(double(state.iterations()) * TfrmInteractions::kFrames / 1000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["plots"] = g.control.Model()->GetPlotCount();
}
BENCHMARK(BM_SliderStepAnimation)->Unit(benchmark::kMillisecond);

} // namespace
