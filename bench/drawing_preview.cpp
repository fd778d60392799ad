// One mouse move while a four-point curve is drawn on a 450 x 450 XY graph
// that already shows 20 drawn objects (lines, curves, points, a triangle):
// the drawing cursor follows the pointer, the curve tool draws its spline
// preview through three clicks and the cursor on a copy of the cursor's
// layer kept to the plot, and the control composes its layers again. The
// graph picture itself is not rendered again by a move. Per move, with the
// composition of the layers over the picture that the paint shows; the
// pointer alternates between two places so every move changes the preview.
#include "bench/BenchApp.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXGraphBlob.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/GraphTools.h"
#include "graphing/xy/QMXXYGraphControl.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The drawn shapes are registered by the library's start-up.
QApplication &app() { return benchapp::withObjectKinds(); }

void addObject(TQMXXYGraphControl &control, int kind, std::vector<TKXGraphPt> points)
{
    IEditableGraphObject *object = control.Factory()->CreateObject(&control, kind);
    for (const TKXGraphPt &p : points)
        object->AddPoint()->SetValue(p);
    object->SetColor(TGraphObjectFactory::GetObjectColor(*object));
}

void BM_Curve4PreviewPerMouseMove(benchmark::State &state)
{
    app();
    TQMXXYGraphControl control;
    control.resize(450, 450);
    control.Model()->SetShowGrid(true);
    control.Model()->AxisX()->SetRange(-10, 10);
    control.Model()->AxisY()->SetRange(-10, 10);
    control.Model()->AxisX()->SetTickSpacing(1);
    control.Model()->AxisY()->SetTickSpacing(1);
    for (int i = 0; i < 5; ++i) {
        const double d = i - 2;
        addObject(control, okLine, {{-9, d}, {9, d + 3}});
        addObject(control, okCurve3, {{-8, d - 4}, {0, d}, {8, d - 4}});
        addObject(control, okCurve4, {{-9, d}, {-3, d + 2}, {3, d - 2}, {9, d}});
        addObject(control, i == 4 ? okTriangle : okPoint,
                  i == 4 ? std::vector<TKXGraphPt>{{1, 1}, {4, 1}, {1, 4}} : std::vector<TKXGraphPt>{{d, d}});
    }
    control.show();
    control.Render();
    TGraphManager *manager = control.Manager();
    manager->SelectTool(DrawnShapes::ToolOf(okCurve4));
    for (const TKXGraphPt &p : {TKXGraphPt{-8, -6}, TKXGraphPt{-4, 2}, TKXGraphPt{0, -1}}) {
        double x = p.X, y = p.Y;
        manager->CursorMoved(x, y, gbMouseDown);
    }
    // The cursor's layer is made by the rendering that follows the tool's
    // selection.
    control.Render();
    const int ax = control.Model()->AxisX()->ValueToPixel(5), ay = control.Model()->AxisY()->ValueToPixel(4);
    const int bx = control.Model()->AxisX()->ValueToPixel(7), by = control.Model()->AxisY()->ValueToPixel(-3);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        control.MouseMove(Qt::NoButton, {}, flip ? ax : bx, flip ? ay : by);
        // What the paint shows: the picture with the layers over it.
        benchmark::DoNotOptimize(control.Picture());
    }
    if (manager->GetDrawnObjectCount() != 20 || manager->Tool()->ClickCount() != 3)
        state.SkipWithError("the preview was not drawn with 20 objects and three clicks");
    state.counters["objects"] = manager->GetDrawnObjectCount();
}
BENCHMARK(BM_Curve4PreviewPerMouseMove)->Unit(benchmark::kMillisecond);

} // namespace
