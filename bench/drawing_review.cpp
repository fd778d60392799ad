// Taking a large drawing off the graph, as saving the review data and
// grading do: N points drawn on a 450 x 450 XY graph, gathered into the
// drawing grapher's objects, and the same drawing told as text (the
// control's "drawing" property). Per gathering, at 2,500 to 20,000 points;
// the time per point stays flat when the cost grows with the drawing.
// BM_SaveDrawingReview is the whole of a page's "ReviewData" read: saved
// work of N drawn points reopened in a problem shown in the player's frames,
// then graded and written again.
#include "bench/BenchApp.h"
#include "graph/KXGraphAxis.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/GraphObjects.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXObjectManager.h"
#include "player/ProblemDisplay.h"
#include "player/ReviewData.h"
#include "problem/QMXProblem.h"

#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

struct Drawing {
    TQMXProblem problem;
    TQMXSDGrapher *grapher = nullptr;
    TQMXXYGraphControl control;

    explicit Drawing(int points)
    {
        grapher = qobject_cast<TQMXSDGrapher *>(problem.ObjectManager()->AddObject(TQMXObjectKind::SDGrapher, QStringLiteral("G1")));
        grapher->LoadFromBytes("<sdgrapher><reqobject name=\"A\" type=\"point\"/></sdgrapher>");
        control.resize(450, 450);
        control.Model()->AxisX()->SetRange(0, 10);
        control.Model()->AxisY()->SetRange(0, 10);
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

const char kDrawingProblem[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<qmx version="4.1"><objects>
<xygraph name="drawing" grid="0"><xaxis min="0" max="10" tickspacing="1" labelspacing="5" format="#"/><yaxis min="0" max="10" tickspacing="1" labelspacing="5" format="#" vertical="1"/></xygraph>
<sdgrapher name="SDG1" graph="drawing" maxtries="2"><reqobject name="A" type="point"/></sdgrapher>
</objects><windows><window name="main"><step name="Question"><rvxml><document><text>Draw:</text><control data="name='drawing'"/><control data="name='SDG1'"/></document></rvxml></step></window></windows>
<layout type="full"><frame window="main"/></layout><controller><display step="Question"/></controller></qmx>)";

QByteArray drawingReview(int points)
{
    QByteArray xml = R"(<nvxreviewdata version="1.0" state="waiting" attempted="1" step="Question" tries="1"><data name="SDG1">)";
    for (int i = 0; i < points; ++i)
        xml += "<object type=\"point\" color=\"clBlue\"><point x=\"" + QByteArray::number((i % 100) / 10.0) +
               "\" y=\"" + QByteArray::number((i / 100 % 100) / 10.0) + "\"/></object>";
    return xml + "</data></nvxreviewdata>";
}

void BM_SaveDrawingReview(benchmark::State &state)
{
    benchapp::withObjectKinds();
    PlayerLibraryStartup();
    TQMXProblem problem;
    problem.Modes.Recording = true;
    problem.LoadFromBytes(kDrawingProblem);
    ReviewData::LoadFromBytes(problem, drawingReview(int(state.range(0))));
    QWidget host;
    host.resize(900, 700);
    CreateDefaultProblemDisplay()->Display(problem, &host);
    QByteArray saved;
    for (auto _ : state) {
        problem.QueryResult(true);
        saved = problem.SaveReviewDataToBytes();
        benchmark::DoNotOptimize(saved.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The saved work holds every point read back (a check that the run saved
    // what it was given).
    state.counters["objects"] = double(saved.count("<object"));
}
BENCHMARK(BM_SaveDrawingReview)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
