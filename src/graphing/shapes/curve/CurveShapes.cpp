/*
 * Draws, hit-tests and previews two kinds of curve by turning their points into samples and
 * joining these as a polyline. The three-point curve also needs the spans of both axes for its
 * samples, so its shape is worked out against the current graph ranges; the other curve needs its
 * points alone. Painting and previews share the same sampling functions and count, so the preview
 * shows the curve that the finished object will have. The registration at the end adds one row for
 * each kind.
 */
#include "graphing/shapes/curve/CurveShapes.h"

#include "graph/GraphModel.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXVectorDraw.h"
#include "graphing/shapes/curve/QMXXYGraphEditCurve3.h"
#include "graphing/shapes/curve/QMXXYGraphEditCurve4.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphManager.h"

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

// Used by both painting and the previews; changing it in only one of them would let the preview
// differ from the finished curve. Hit testing has its own count.
constexpr int kDrawSamples = 100;
constexpr int kHitSamples = 101;

} // namespace

// ---- the drawn curves ----

TKXGraphPtArray TGraphCurve3Object::Samples(const TKXGraphPtArray &points, int count) const
{
    // The spans are read at each call, so a change of axis range is picked up without anything to
    // refresh. The points are indexed directly, so there must be at least three.
    const TGraphRanges r = GraphRangesOf(*this);
    return EditGeometry::Curve3Samples(points[0], points[1], points[2], r.xMax - r.xMin, r.yMax - r.yMin, count);
}

void TGraphCurve3Object::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen)
{
    DrawPolyline(bmp, ToFixed(Samples(points, kDrawSamples)), pen.color, pen.style, pen.width);
}

int TGraphCurve3Object::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    // Samples reads three points and the graph's ranges, so both are checked first; -1 means there
    // is no distance to give.
    if (p.size() != 3 || !GetGraph())
        return -1;
    return PixelPolylineDistance(*this, Samples(p, kHitSamples), {x, y});
}

std::unique_ptr<TAbstractGraphObject> TGraphCurve3Object::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphCurve3Object>(owner);
}

void TGraphCurveXObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen)
{
    // No axis spans are passed here, unlike the three-point curve.
    DrawPolyline(bmp, ToFixed(EditGeometry::Curve4Samples(points, kDrawSamples)), pen.color, pen.style, pen.width);
}

int TGraphCurveXObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    // This object is built with a point count of 0 instead of a fixed number, so the check asks
    // for at least two points, not exactly four.
    if (p.size() < 2 || !GetGraph())
        return -1;
    return PixelPolylineDistance(*this, EditGeometry::Curve4Samples(p, kHitSamples), {x, y});
}

std::unique_ptr<TAbstractGraphObject> TGraphCurveXObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphCurveXObject>(owner);
}

// ---- the tools ----

void TCurve3GraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    DrawLinePreview(bmp, x, y);
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    // The curve appears once two clicks are fixed, with the cursor standing in as the third point.
    // Without a manager or model there are no axis spans, and just the line preview and handles
    // are drawn.
    if (model && ClickCount() == 2) {
        const TKXGraphPt cursor{x, y};
        ClippedPreview(bmp, [&](Bitmap32 &b) {
            // A cursor on either earlier click leaves only two distinct points, so the straight
            // segment between the clicks is shown instead of a curve.
            if (SameGraphPoint(cursor, GetClick(0)) || SameGraphPoint(cursor, GetClick(1))) {
                PreviewLine(b, {GetClick(0), GetClick(1)});
                return;
            }
            const double xSpan = model->AxisX()->GetMaximum() - model->AxisX()->GetMinimum();
            const double ySpan = model->AxisY()->GetMaximum() - model->AxisY()->GetMinimum();
            PreviewLine(b, EditGeometry::Curve3Samples(GetClick(0), GetClick(1), cursor, xSpan, ySpan, kDrawSamples));
        });
    }
    DrawClickHandles(bmp);
}

void TCurve4GraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    DrawLinePreview(bmp, x, y);
    if (ClickCount() >= 2) {
        // A copy takes the cursor as its last point, so the tool's recorded clicks stay unchanged.
        TKXGraphPtArray points = Clicks;
        points.push_back({x, y});
        ClippedPreview(bmp, [&](Bitmap32 &b) {
            // With two clicks the three points are joined by straight lines. From three clicks on
            // the spline is shown, unless the cursor shares its X with the last click: after (0,
            // 0), (1, 2), (2, 1), a cursor at (3, 4) gives the spline and one at (2, 5) gives
            // straight lines.
            if (ClickCount() > 2 && !SameGraphValue(x, Clicks.back().X))
                PreviewLine(b, EditGeometry::Curve4Samples(points, kDrawSamples));
            else
                PreviewLine(b, points);
        });
    }
    // Drawn after the curve so that the handles stay visible on top of it.
    DrawClickHandles(bmp);
}

// ---- the rows ----

void RegisterShapes_curve()
{
    // Each row has as many prompts as its tool takes clicks, three here and four below; the two
    // must be changed together.
    DrawnShapes::Register(
        {.word = "curve3",
         .toolName = "Three-point Curve",
         .createObject = [](QObject *owner) -> IEditableGraphObject * { return new TGraphCurve3Object(owner); },
         .createTool = [] { return std::unique_ptr<TAbstractGraphTool>(new TCurve3GraphTool); },
         .createEdit = [](IQMXEditObjectOwner *owner) -> std::unique_ptr<TQMXXYGraphEditObject> {
             return std::make_unique<TQMXXYGraphEditCurve3>(owner);
         },
         .requirable = true,
         .kind = okCurve3,
         .button = {"btnCurve3", "Three-point Curved Line Drawing Tool", 3, true, false},
         .prompts = {"Click the graph to plot the first point of your curve.",
                     "Click the graph to plot the second point of your curve.",
                     "Click the graph to plot the last point of your curve."}});
    DrawnShapes::Register(
        {.word = "curve4",
         .toolName = "Four-point Curve",
         .createObject = [](QObject *owner) -> IEditableGraphObject * { return new TGraphCurveXObject(owner); },
         .createTool = [] { return std::unique_ptr<TAbstractGraphTool>(new TCurve4GraphTool); },
         .createEdit = [](IQMXEditObjectOwner *owner) -> std::unique_ptr<TQMXXYGraphEditObject> {
             return std::make_unique<TQMXXYGraphEditCurve4>(owner);
         },
         .requirable = true,
         .kind = okCurve4,
         .button = {"btnCurve4", "Four-point Curved Line Drawing Tool", 4, true, false},
         .prompts = {"Click the graph to plot the first point of your curve.",
                     "Click the graph to plot the second point of your curve.",
                     "Click the graph to plot the third point of your curve.",
                     "Click the graph to plot the last point of your curve."}});
}
