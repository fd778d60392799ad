/*
 * Draws, hit-tests and previews a circle held as two graph points, the centre and a point on the
 * rim. The radius is never stored: painting, hit testing and the preview each take it again as the
 * distance between the two points. The registration at the end ties the drawn object, the tool and
 * the grading object together under one word and one kind.
 */
#include "graphing/shapes/circle/CircleShape.h"

#include "graph/KXVectorDraw.h"
#include "graphing/shapes/circle/QMXXYGraphEditCircle.h"
#include "graphing/tools/DrawnShapeKinds.h"

#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

// ---- the drawn circle ----

void TGraphCircleObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen)
{
    const double r = std::hypot(points[1].X - points[0].X, points[1].Y - points[0].Y);
    // The outline is drawn from its bounding box, given as top left and bottom right in graph
    // units. Centre (1, 2) and rim point (4, 6) give r = 5 and corners (-4, 7) and (6, -3).
    const TArrayOfFixedPoint corners = ToFixed({{points[0].X - r, points[0].Y + r}, {points[0].X + r, points[0].Y - r}});
    if (corners.size() != 2)
        return;
    DrawEllipseOutline(bmp, TFixedRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y}, pen.color, pen.style,
                       pen.width);
}

int TGraphCircleObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() != 2 || !GetGraph())
        return -1;
    const double r = std::hypot(p[1].X - p[0].X, p[1].Y - p[0].Y);
    const double l = std::hypot(x - p[0].X, y - p[0].Y);
    // At the centre itself there is no direction to project along, and l would be a zero divisor;
    // -1 is returned as when there is no graph.
    if (!(l > 0) || !std::isfinite(r / l))
        return -1;
    // Moves the position along its ray from the centre onto the rim: with centre (0, 0) and r = 5,
    // (6, 8) has l = 10 and lands on (3, 4). The distance is then measured in pixels between the
    // two.
    const TKXGraphPt onCircle{p[0].X + (x - p[0].X) * r / l, p[0].Y + (y - p[0].Y) * r / l};
    return PixelPointDistance(*this, {x, y}, onCircle);
}

std::unique_ptr<TAbstractGraphObject> TGraphCircleObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphCircleObject>(owner);
}

// ---- the tool ----

void TCircleGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    if (ClickCount() == 1) {
        const TKXGraphPt c = GetClick(0);
        const double r = std::hypot(x - c.X, y - c.Y);
        const TArrayOfFixedPoint f = ToFixed({{c.X - r, c.Y + r}, {c.X + r, c.Y - r}});
        if (f.size() == 2)
            ClippedPreview(bmp, [&](Bitmap32 &b) {
                DrawEllipseOutline(b, TFixedRect{f[0].X, f[0].Y, f[1].X, f[1].Y}, PreviewColor(), grSolid,
                                   kPreviewLineWidth);
            });
    }
    // Handles come last so that they lie over the preview outline, and are drawn whatever the
    // click count.
    DrawClickHandles(bmp);
}

// ---- the row ----

void RegisterShapes_circle()
{
    // The two prompts match the two clicks the tool is built with, and the kind equals what the
    // edit circle returns from DrawnObjectKind.
    DrawnShapes::Register(
        {.word = "circle",
         .toolName = "Circle",
         .createObject = [](QObject *owner) -> IEditableGraphObject * { return new TGraphCircleObject(owner); },
         .createTool = [] { return std::unique_ptr<TAbstractGraphTool>(new TCircleGraphTool); },
         .createEdit = [](IQMXEditObjectOwner *owner) -> std::unique_ptr<TQMXXYGraphEditObject> {
             return std::make_unique<TQMXXYGraphEditCircle>(owner);
         },
         .requirable = true,
         .kind = okCircle,
         .button = {"btnCircle", "Circle Drawing Tool", 11, false, false},
         .prompts = {"Click the graph to plot the center of your circle.",
                     "Click the graph to plot another point on your circle."}});
}
