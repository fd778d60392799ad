/*
 * Draws, hit-tests, previews and registers parabolas given by a vertex and a second point. The
 * first point is the vertex throughout, and ParabolaType decides which axis the curve opens along.
 * Painting and preview both get their polyline from EditGeometry::ParabolaPoints, while hit
 * testing works from the equation. The two orientations share classes and differ only in the type
 * fixed by their rows.
 */
#include "graphing/shapes/parabola/ParabolaShape.h"

#include "graph/GraphModel.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXVectorDraw.h"
#include "graphing/shapes/parabola/QMXXYGraphEditParabola.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphManager.h"

#include <algorithm>
#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;
using EditGeometry::TParabolaType;

// ---- the drawn parabola ----

std::uint8_t TGraphParabolaObject::GetKind() const
{
    return ParabolaType == EditGeometry::TParabolaType::ptLeftRight ? okParabolaLeftRight : okParabolaUpDown;
}

// Needs two points, vertex first. The samples depend on the current axis ranges, so they are
// worked out anew for each painting.
TKXGraphPtArray TGraphParabolaObject::Samples(const TKXGraphPtArray &points) const
{
    const TGraphRanges r = GraphRangesOf(*this);
    return EditGeometry::ParabolaPoints(ParabolaType, points[0], points[1], r.xMin, r.xMax, r.yMin, r.yMax);
}

void TGraphParabolaObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen)
{
    DrawPolyline(bmp, ToFixed(Samples(points)), pen.color, pen.style, pen.width);
}

// Compares the click with the curve near it and returns -1 for a miss, for a missing graph or for
// a wrong number of points.
int TGraphParabolaObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() != 2 || !GetGraph())
        return -1;
    const bool upDown = ParabolaType == EditGeometry::TParabolaType::ptUpDown;
    // Work in (u, v): v is the axis the parabola opens along.
    const auto u = [&](const TKXGraphPt &q) { return upDown ? q.X : q.Y; };
    // Swapping the coordinates here lets one set of formulas serve both orientations; `pt` swaps
    // them back for the distance calls.
    const auto v = [&](const TKXGraphPt &q) { return upDown ? q.Y : q.X; };
    const auto pt = [&](double pu, double pv) { return upDown ? TKXGraphPt{pu, pv} : TKXGraphPt{pv, pu}; };
    // Five pixels expressed in graph units, separately for each axis because their scales can
    // differ.
    const double du = upDown ? GetXAxis()->PixelSpanToValue(5) : GetYAxis()->PixelSpanToValue(5);
    const double dv = upDown ? GetYAxis()->PixelSpanToValue(5) : GetXAxis()->PixelSpanToValue(5);
    const TKXGraphPt click{x, y};
    const double cu = u(click), cv = v(click);
    // With no height between the points the division for k would fail, so the shape is hit-tested
    // as the straight line through both.
    if (std::abs(v(p[1]) - v(p[0])) <= 1e-6)
        return PixelSegmentDistance(*this, p[0], p[1], true, click);
    // Solves v - v0 = (u - u0)^2 / (4k) for k. Vertex (0,0) and point (2,4) give k = 4 / 16 =
    // 0.25, hence v = u^2. The sign of k tells which way the curve opens.
    const double k = (u(p[1]) - u(p[0])) * (u(p[1]) - u(p[0])) / (4 * (v(p[1]) - v(p[0])));
    // The second point lies straight along the opening axis, so the curve narrows to a ray from
    // the vertex. Clicks on the open side are measured to that line, others to the vertex itself.
    // This must come before `f`, which divides by k.
    if (std::abs(k) <= 1e-6) {
        const bool beyond = v(p[1]) > v(p[0]) ? cv > v(p[0]) : cv < v(p[0]);
        return beyond ? PixelSegmentDistance(*this, p[0], p[1], true, click) : PixelPointDistance(*this, click, p[0]);
    }
    const auto f = [&](double w) { return (w - u(p[0])) * (w - u(p[0])) / (4 * k) + v(p[0]); };
    // Curve height minus corner height for the four corners of a box reaching five pixels each way
    // from the click. If all have the same sign the click is a miss. For v = u^2, a click at (2,4)
    // and margins of 0.1, f(1.9) - 4.1 = -0.49 and f(2.1) - 4.1 = 0.31, so it is not.
    const double d[4] = {f(cu - du) - (cv + dv), f(cu + du) - (cv + dv), f(cu - du) - (cv - dv),
                         f(cu + du) - (cv - dv)};
    const bool allAbove = std::all_of(std::begin(d), std::end(d), [](double e) { return e > 0; });
    const bool allBelow = std::all_of(std::begin(d), std::end(d), [](double e) { return e < 0; });
    if (allAbove || allBelow)
        return -1;
    // Close to the click the curve is replaced by the straight line through its points at either
    // side of the box.
    return PixelSegmentDistance(*this, pt(cu - du, f(cu - du)), pt(cu + du, f(cu + du)), true, click);
}

// ParabolaType must be copied, or a left/right parabola would turn into the default up/down one.
std::unique_ptr<TAbstractGraphObject> TGraphParabolaObject::NewOfKind(QObject *owner) const
{
    auto copy = std::make_unique<TGraphParabolaObject>(owner);
    copy->ParabolaType = ParabolaType;
    return copy;
}

// ---- the tools ----

void TParabolaGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    // The tool may have no manager yet; then only the click handles are drawn.
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    // The curve shows only after the vertex click, with the mouse position standing in for the
    // second point.
    if (model && ClickCount() == 1) {
        const TKXGraphPtArray samples = EditGeometry::ParabolaPoints(
            ParabolaType, GetClick(0), {x, y}, model->AxisX()->GetMinimum(), model->AxisX()->GetMaximum(),
            model->AxisY()->GetMinimum(), model->AxisY()->GetMaximum());
        ClippedPreview(bmp, [&](Bitmap32 &b) { PreviewLine(b, samples); });
    }
    DrawClickHandles(bmp);
}

// ---- the rows ----

namespace {

// The type is a template parameter so that each orientation is a plain function whose address fits
// the row.
template <TParabolaType Type> IEditableGraphObject *parabola(QObject *owner)
{
    auto *object = new TGraphParabolaObject(owner);
    object->ParabolaType = Type;
    return object;
}

template <TParabolaType Type> std::unique_ptr<TAbstractGraphTool> parabolaTool()
{
    return std::make_unique<TParabolaGraphTool>(Type);
}

std::unique_ptr<TQMXXYGraphEditObject> edit(IQMXEditObjectOwner *owner)
{
    return std::make_unique<TQMXXYGraphEditParabola>(owner);
}

// The order of the prompts matters: the first click becomes the vertex. The two unused entries are
// null pointers.
constexpr std::array<const char *, 4> kPrompts{"Click the graph to plot the vertex of your parabola.",
                                                "Click the graph to plot another point on your parabola."};

} // namespace

void RegisterShapes_parabola()
{
    // Both rows carry the same word and edit factory, so the word alone does not tell the
    // orientation; the kind and tool name do. Each row's kind must match what GetKind returns for
    // its template type.
    DrawnShapes::Register({.word = "parabola",
                           .toolName = "Parabola (Up/Down)",
                           .createObject = &parabola<TParabolaType::ptUpDown>,
                           .createTool = &parabolaTool<TParabolaType::ptUpDown>,
                           .createEdit = &edit,
                           .requirable = true,
                           .kind = okParabolaUpDown,
                           .button = {"btnParabolaUpDown", "Parabola Drawing Tool (opening up or down)", 12, false,
                                      false},
                           .prompts = kPrompts});
    DrawnShapes::Register({.word = "parabola",
                           .toolName = "Parabola (Left/Right)",
                           .createObject = &parabola<TParabolaType::ptLeftRight>,
                           .createTool = &parabolaTool<TParabolaType::ptLeftRight>,
                           .createEdit = &edit,
                           .requirable = true,
                           .kind = okParabolaLeftRight,
                           .button = {"btnParabolaLeftRight", "Parabola Drawing Tool (opening left or right)", 13,
                                      false, false},
                           .prompts = kPrompts});
}
