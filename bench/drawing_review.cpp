// Taking a large drawing off the graph, as saving the review data and
// grading do: N points drawn on a 450 x 450 XY graph, gathered into the
// drawing grapher's objects, and the same drawing told as text (the
// control's "drawing" property). Per gathering, at 2,500 to 20,000 points;
// the time per point stays flat when the cost grows with the drawing.
#include "bench/BenchApp.h"
#include "graph/KXGraphAxis.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/GraphObjects.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <benchmark/benchmark.h>

namespace {

struct Drawing {
    TQMXProblem problem;
    TQMXSDGrapher *grapher = nullptr;
    TQMXXYGraphControl control;

    explicit Drawing(int points)
    {
        grapher = qobject_cast<TQMXSDGrapher *>(problem.ObjectManager()->AddSDGrapher(QStringLiteral("G1")));
        grapher->LoadFromBytes("<sdgrapher><reqobject name=\"A\" type=\"point\"/></sdgrapher>");
        control.resize(450, 450);
        control.AxisX()->SetRange(0, 10);
        control.AxisY()->SetRange(0, 10);
        for (int i = 0; i < points; ++i) {
            IEditableGraphObject *object = control.Factory()->CreateObject(&control, okPoint);
            object->AddPoint()->SetValue({(i % 100) / 10.0, (i / 100 % 100) / 10.0});
            object->GetObject()->SetTag(-1);
        }
    }
};

void BM_GatherDrawing(benchmark::State &state)
{
    benchapp::withObjectKinds();
    Drawing d(int(state.range(0)));
    for (auto _ : state) {
        TQMXEditObjectList list;
        d.grapher->CollectDrawnObjects(d.control.Manager(), list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GatherDrawing)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_DrawingText(benchmark::State &state)
{
    benchapp::withObjectKinds();
    Drawing d(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(d.control.DrawingText());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawingText)->Arg(2500)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
