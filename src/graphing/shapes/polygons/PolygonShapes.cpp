/*
 * Fills and hit-tests polygons, triangles and rectangles, previews them while their points are
 * being clicked, and registers one row for each shape. A tool gathers clicks in graph coordinates,
 * and its preview treats the cursor as the point still to come. The makers in each row tie a drawn
 * object, its tool and its edit object together for the registry. A rectangle is held as two
 * opposite corners, and the other two are worked out wherever they are needed, while triangle and
 * polygon hold their vertices themselves.
 */
#include "graphing/shapes/polygons/PolygonShapes.h"

#include "graph/DoublePtList.h"
#include "graph/GraphModel.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXVectorDraw.h"
#include "graphing/shapes/polygons/QMXXYGraphEditShapes.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphManager.h"

#include <algorithm>
#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

// Filled kinds are drawn translucent, so the grid shows through.
constexpr int kFillAlpha = 200;

// Replaces the top byte and keeps the lower three, so alpha must lie in 0 to 255: 0xFF3C70E0 with
// alpha 200 (0xC8) becomes 0xC83C70E0.
TColor32 withAlpha(TColor32 color, int alpha) { return (color & 0x00FFFFFFu) | (TColor32(alpha) << 24); }

void fillPolygon(Bitmap32 &bmp, const TArrayOfFixedPoint &points, TColor32 color)
{
    // One or two points enclose no area, so nothing is drawn for them.
    if (points.size() >= 3)
        DrawPolygon(bmp, points, color, DrawFlags::FillAA, true, 0);
}

} // namespace

// ---- the drawn polygon and triangle ----

void TGraphPolygonObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen)
{
    // In a mask pass the pen colour goes in untouched, because a changed alpha would alter the
    // value written to the mask.
    fillPolygon(bmp, ToFixed(points), pen.mask ? pen.color : withAlpha(pen.color, kFillAlpha));
}

// The answer is only 0 for a point inside or -1 for a miss; there is no near-the-edge distance as
// the rectangle has.
int TGraphPolygonObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    const int needed = RequiredPoints();
    // A required count of 0 accepts any number of vertices from three up, while a triangle asks
    // for exactly 3 and cannot be hit before it has them.
    if (p.size() < 3 || (needed > 0 && int(p.size()) != needed))
        return -1;
    TDoublePtList list;
    for (const TKXGraphPt &q : p)
        list.AddPoint(q);
    return list.PointInPolygon(x, y) ? 0 : -1;
}

std::unique_ptr<TAbstractGraphObject> TGraphPolygonObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphPolygonObject>(owner);
}

// Without this override a triangle would make a plain polygon, which has no fixed number of
// points.
std::unique_ptr<TAbstractGraphObject> TGraphTriangleObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphTriangleObject>(owner);
}

// ---- the drawn rectangle ----

void TGraphRectangleObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen)
{
    // Both corners are read without a size check, so the caller must pass two points.
    const TKXGraphPt &a = points[0], &b = points[1];
    if (!SameGraphValue(a.X, b.X) && !SameGraphValue(a.Y, b.Y)) {
        // The corners must go round the outline: (1, 2) and (4, 6) give (1, 2), (4, 2), (4, 6),
        // (1, 6). Putting b second would make two sides cross.
        fillPolygon(bmp, ToFixed({a, {b.X, a.Y}, b, {a.X, b.Y}}),
                    pen.mask ? pen.color : withAlpha(pen.color, kFillAlpha));
        return;
    }
    // A rectangle without area is the segment between its corners, in the
    // object's own colour.
    const TColor32 own = pen.mask ? pen.color : Color32FromColor(TKXGraphCustomPlot::GetColor());
    // On screen the line is at least 1.2 wide, so a thin pen still leaves a flat rectangle
    // visible; the mask ignores the pen's style and width.
    DrawPolyline(bmp, ToFixed(points), own, pen.mask ? grSolid : pen.style,
                 pen.mask ? 0 : std::max(pen.width, 1.2f));
}

// Gives 0 inside or on the border, otherwise the pixel distance to the nearest corner or side, and
// -1 when there are not two corners or no graph to measure on.
int TGraphRectangleObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() != 2 || !GetGraph())
        return -1;
    // The corners may have been clicked in any order, so they are sorted into low and high bounds
    // first.
    const double xlo = std::min(p[0].X, p[1].X), xhi = std::max(p[0].X, p[1].X);
    const double ylo = std::min(p[0].Y, p[1].Y), yhi = std::max(p[0].Y, p[1].Y);
    const TKXGraphPt c{x, y};
    if (x >= xlo && x <= xhi && y >= ylo && y <= yhi)
        return 0;
    // Left or right of the rectangle. With bounds 1 to 4 by 2 to 6, the point (5, 7) is also above
    // it and is measured to the corner (4, 6), while (5, 3) is measured to the right side.
    if (x < xlo || x > xhi) {
        const double edge = x < xlo ? xlo : xhi;
        if (y > yhi || y < ylo)
            return PixelPointDistance(*this, c, {edge, y > yhi ? yhi : ylo});
        return PixelSegmentDistance(*this, {edge, yhi}, {edge, ylo}, false, c);
    }
    // Here x lies within the bounds, so the point is straight above or below: (2, 7) is measured
    // to the top side at y = 6.
    const double edge = y > yhi ? yhi : ylo;
    return PixelSegmentDistance(*this, {xhi, edge}, {xlo, edge}, false, c);
}

std::unique_ptr<TAbstractGraphObject> TGraphRectangleObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphRectangleObject>(owner);
}

// ---- the tools ----

void TTriangleGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    DrawLinePreview(bmp, x, y);
    // After two clicks the cursor stands in for the third vertex. While it rests on either click
    // the triangle would have no area, so the line between the clicks is drawn instead.
    if (ClickCount() == 2) {
        const TKXGraphPt cursor{x, y};
        ClippedPreview(bmp, [&](Bitmap32 &b) {
            if (SameGraphPoint(cursor, GetClick(0)) || SameGraphPoint(cursor, GetClick(1)))
                PreviewLine(b, {GetClick(0), GetClick(1)});
            else
                DrawPolygon(b, ToFixed({GetClick(0), GetClick(1), cursor}), PreviewColor(), DrawFlags::FillAA,
                            true, 0);
        });
    }
    // The handles come last so that the translucent fill does not cover them.
    DrawClickHandles(bmp);
}

void TRectangleGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    // Uses the same corner order and the same no-area test as the rectangle's Paint, so the
    // preview has the form the finished object will take.
    if (ClickCount() == 1) {
        const TKXGraphPt a = GetClick(0);
        ClippedPreview(bmp, [&](Bitmap32 &b) {
            if (!SameGraphValue(a.X, x) && !SameGraphValue(a.Y, y))
                DrawPolygon(b, ToFixed({a, {x, a.Y}, {x, y}, {a.X, y}}), PreviewColor(), DrawFlags::FillAA, true,
                            0);
            else
                PreviewLine(b, {a, {x, y}});
        });
    }
    DrawClickHandles(bmp);
}

// Either adds a vertex or closes the polygon, never both: the closing click is not stored, so the
// first vertex does not appear twice.
void TPolygonGraphTool::AddClickPoint(bool &complete, double x, double y)
{
    complete = false;
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    // Three vertices must already be there, so the fourth click is the first that can close.
    // Without a manager or model there are no pixels to measure, and the click is simply added.
    if (ClickCount() >= 3 && model) {
        const int dx = model->AxisX()->ValueToPixel(x) - model->AxisX()->ValueToPixel(GetClick(0).X);
        const int dy = model->AxisY()->ValueToPixel(y) - model->AxisY()->ValueToPixel(GetClick(0).Y);
        // The distance is taken in pixels, so the closing zone looks the same at any axis scale.
        // An offset of 5 by 5 gives 7 and closes; 6 by 6 gives 8 and adds a vertex.
        complete = GuardedRound(std::hypot(double(dx), double(dy)), CloseDistance) < CloseDistance;
    }
    if (!complete)
        AddClick({x, y});
}

IEditableGraphObject *TPolygonGraphTool::CreateObject()
{
    // The base tool has no fixed click count here, so the minimum of three is enforced at this
    // point.
    return ClickCount() >= 3 ? TFixedClicksTool::CreateObject() : nullptr;
}

void TPolygonGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    if (ClickCount() >= 1) {
        // The cursor is appended to a copy, leaving the stored clicks unchanged by a mere mouse
        // move.
        TKXGraphPtArray points = Clicks;
        points.push_back({x, y});
        ClippedPreview(bmp, [&](Bitmap32 &b) { PreviewLine(b, points); });
    }
    DrawClickHandles(bmp);
}

void TPolygonGraphTool::KeyDown(int &key)
{
    // With two clicks or fewer there is no polygon to finish, so the key is left as it was for
    // others to handle.
    if (key != Qt::Key_Escape || ClickCount() <= 2 || !Manager)
        return;
    // Zeroing marks the key as used, and it is done first because the call below must be the last
    // step.
    key = 0;
    // The manager replaces this tool; nothing of it is touched afterwards.
    Manager->FinishObject();
}

// ---- the rows ----

namespace {

// The rows store plain function pointers, and each instantiation of these three templates supplies
// one with the signature the row expects.
template <class Drawn> IEditableGraphObject *drawn(QObject *owner) { return new Drawn(owner); }
template <class Tool> std::unique_ptr<TAbstractGraphTool> tool() { return std::make_unique<Tool>(); }
template <class Edit> std::unique_ptr<TQMXXYGraphEditObject> edit(IQMXEditObjectOwner *owner)
{
    return std::make_unique<Edit>(owner);
}

} // namespace

// Each row names its own kind, so the order of these calls does not decide the places. The
// designated initialisers must follow the order of the fields in TDrawnShapeKind, or the code will
// not compile.
void RegisterShapes_polygons()
{
    // No colour is given, so a triangle takes the default shape colour, unlike the two rows below.
    DrawnShapes::Register({.word = "triangle",
                           .toolName = "Triangle",
                           .createObject = &drawn<TGraphTriangleObject>,
                           .createTool = &tool<TTriangleGraphTool>,
                           .createEdit = &edit<TQMXXYGraphEditTriangle>,
                           .requirable = true,
                           .kind = okTriangle,
                           .button = {"btnTriangle", "Triangle Drawing Tool", 8, true, false},
                           .prompts = {"Click the graph to plot the first point of your triangle.",
                                       "Click the graph to plot the second point of your triangle.",
                                       "Click the graph to plot the last point of your triangle."}});
    // Button place 7 puts the rectangle before the triangle at 8, although it is registered after
    // it.
    DrawnShapes::Register({.word = "rectangle",
                           .toolName = "Rectangle",
                           .createObject = &drawn<TGraphRectangleObject>,
                           .createTool = &tool<TRectangleGraphTool>,
                           .createEdit = &edit<TQMXXYGraphEditRectangle>,
                           .requirable = true,
                           .kind = okRectangle,
                           .button = {"btnRectangle", "Rectangle Drawing Tool", 7, true, false},
                           .color = kFilledShapeColor,
                           .prompts = {"Click the graph to plot one corner of your rectangle.",
                                       "Click the graph to plot the opposite corner of your rectangle."}});
    // The fourth prompt serves every click from the fourth on, which is also when closing becomes
    // possible.
    DrawnShapes::Register(
        {.word = "polygon",
         .toolName = "Polygon",
         .createObject = &drawn<TGraphPolygonObject>,
         .createTool = &tool<TPolygonGraphTool>,
         .createEdit = &edit<TQMXXYGraphEditPolygon>,
         .requirable = true,
         .kind = okPolygon,
         .button = {"btnPOlygon", "Polygon Drawing Tool", 9, true, true},
         .color = kFilledShapeColor,
         .prompts = {"Click the graph to plot the first point of your polygon.",
                     "Click the graph to plot the second point of your polygon.",
                     "Click the graph to plot the third point of your polygon.",
                     "Click the graph to plot next point of polygon. Click at first point or hit ESC to finish "
                     "plotting."}});
}
