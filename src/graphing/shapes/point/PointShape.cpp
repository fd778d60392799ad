/*
 * Draws the single point and the region marker, measures how far a position is from them, copies
 * them, and registers both shapes. The point paints itself, while the region leaves its filling to
 * TKXGraphRegion and hands its current point over as the seed before each paint.
 * RegisterShapes_point joins the pieces: each row ties a word to the factories for the drawn
 * object, the tool and the edit object.
 */
#include "graphing/shapes/point/PointShape.h"

#include "graph/GraphHandle.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXVectorDraw.h"
#include "graphing/shapes/point/QMXXYGraphEditPoint.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphLabels.h"

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

constexpr TColor32 kPointToolColor = Color32(255, 0, 0, 150);
constexpr TColor32 kRegionToolColor = Color32(64, 128, 255);

} // namespace

// ---- the drawn point ----

TGraphPointObject::TGraphPointObject(QObject *owner) : TAbstractGraphObject(owner, 1)
{
    CanChangeStyle = false;
    SetNoClip(true);
}

// Paints in layers: guide lines, then values, then the disc on top. The caller must pass at least
// one point, because the first is read before any check.
void TGraphPointObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen)
{
    const TKXGraphPt &p = points[0];
    const TArrayOfFixedPoint at = ToFixed({p});
    if (at.empty())
        return;
    // A mask pass skips lines and text, so the mask holds only the disc.
    if (!pen.mask) {
        const TGraphRanges r = GraphRangesOf(*this);
        if (DrawLines) {
            // The guides start at the lower ends of the axis ranges, not at zero, so they reach
            // the plot's left and bottom edges even when zero is out of view.
            DrawPolyline(bmp, ToFixed({{r.xMin, p.Y}, p}), pen.color, grDotted, 1.2f);
            DrawPolyline(bmp, ToFixed({{p.X, r.yMin}, p}), pen.color, grDotted, 1.2f);
        }
        if (DrawValues) {
            const TKXRect &plot = GetGraph()->GetPlotRect();
            const int px = FixedFloor(at[0].X), py = FixedFloor(at[0].Y);
            bmp.setFont(GetXAxis()->GetLabelFont());
            const QString xText = GetXAxis()->FormatValue(p.X);
            const QSize xs = TextExtentAA(bmp, xText, 2);
            // The X text goes right of the guide unless it would cross the plot's right edge. With
            // px = 290, width 20 and an edge at 300, 313 is too far, so it starts at 267 instead.
            const int xLeft = px + 3 + xs.width() > plot.Right ? px - xs.width() - 3 : px + 3;
            QRect xr(xLeft, plot.Bottom - xs.height() - 3, xs.width(), xs.height());
            DrawTextAA(bmp, xText, 2, pen.color, xr, TextFlags::DT_SINGLELINE | TextFlags::DT_NOPREFIX);
            bmp.setFont(GetYAxis()->GetLabelFont());
            const QString yText = GetYAxis()->FormatValue(p.Y);
            const QSize ys = TextExtentAA(bmp, yText, 2);
            // The Y text sits above the guide, or below it when there is no room. With py = 12,
            // height 15 and the top at 0, 12 - 15 - 3 is negative, so it starts at 15.
            const int yTop = py - ys.height() - 3 < plot.Top ? py + 3 : py - ys.height() - 3;
            QRect yr(plot.Left + 3, yTop, ys.width(), ys.height());
            DrawTextAA(bmp, yText, 2, pen.color, yr, TextFlags::DT_SINGLELINE | TextFlags::DT_NOPREFIX);
        }
    }
    DrawSymbol(bmp, grCircle, at[0].X, at[0].Y, pen.color, pen.color, true, 3);
}

// Returns -1 when there is no point to measure from.
int TGraphPointObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    return p.empty() ? -1 : PixelPointDistance(*this, {x, y}, p[0]);
}

// Only the display switches are carried over here; a new switch must be added too, or copies would
// fall back to its default.
std::unique_ptr<TAbstractGraphObject> TGraphPointObject::NewOfKind(QObject *owner) const
{
    auto copy = std::make_unique<TGraphPointObject>(owner);
    copy->DrawLines = DrawLines;
    copy->DrawValues = DrawValues;
    return copy;
}

// ---- the drawn region ----

TGraphRegionObject::TGraphRegionObject(QObject *owner) : TKXGraphRegion(owner) { DrawMarker = true; }

// Releases the label while the derived object still exists, before the base destructors run.
TGraphRegionObject::~TGraphRegionObject() { freeLabel(); }

void TGraphRegionObject::PlaceLabel()
{
    TGraphObjectLabel *label = GetLabel();
    const TKXGraphPtArray points = GetPointValues();
    if (!label || points.empty())
        return;
    size_t ref = 0;
    // Using >= lets the later point win a tie: X values 1, 4, 4 select the third.
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].X >= points[ref].X)
            ref = i;
    label->SetPoint(0, points[ref].X, points[ref].Y);
    label->HAlignment = taLeftJustify;
    label->VAlignment = taMiddle;
}

// Measures to the marker's point, not to the filled surface, so a position deep in the colour can
// still be far away.
int TGraphRegionObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray points = GetPointValues();
    if (points.empty())
        return -1;
    return PixelPointDistance(*this, {x, y}, points[0]);
}

// The colour argument is ignored; the marker uses the handle's line and focus colours. Without a
// graph there are no axes to convert the values, so nothing is drawn.
void TGraphRegionObject::DrawObject(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32)
{
    if (points.empty() || !GetGraph())
        return;
    DrawRegionMarker(bmp, GetXAxis()->ValueToPixel(points[0].X), GetYAxis()->ValueToPixel(points[0].Y), HandleLineColor,
                     true, HandleFocusColor);
}

// Refreshes the seed before the base class fills. Without this step, a moved point would leave the
// fill starting from the earlier location.
void TGraphRegionObject::Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor)
{
    const TKXGraphPtArray points = GetPointValues();
    if (points.empty() || !GetGraph())
        return;
    // The seed follows the point without a repaint of its own.
    StoreLocation(points[0].X, points[0].Y);
    TKXGraphRegion::Draw(bmp, maskOnly, maskColor);
}

void TGraphRegionObject::PaintMarker(Bitmap32 &bmp)
{
    const TKXGraphPtArray points = GetPointValues();
    if (points.empty())
        return;
    // The marker can be painted on its own, so the seed is brought up to date here as well.
    StoreLocation(points[0].X, points[0].Y);
    TKXGraphRegion::PaintMarker(bmp);
}

// Each point is created anew in the copy and assigned by value, so moving one region's point does
// not move the other's. The copy starts without an owner.
std::unique_ptr<TKXGraphPart> TGraphRegionObject::Clone() const
{
    auto copy = std::make_unique<TGraphRegionObject>(nullptr);
    AssignBase(*copy);
    copy->TKXGraphRegion::SetColor(TKXGraphRegion::GetColor());
    for (const auto &p : m_points)
        copy->AddPoint()->Assign(*p);
    return copy;
}

// ---- the tools ----

void TRegionGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    // An empty conversion result means the cursor position has no usable pixel location, so no
    // marker is drawn.
    const TArrayOfFixedPoint f = ToFixed({{x, y}});
    if (!f.empty())
        DrawRegionMarker(bmp, FixedFloor(f[0].X), FixedFloor(f[0].Y), kRegionToolColor,
                         false, 0);
}

// ---- the rows ----

void RegisterShapes_point()
{
    // Fields left out of a row keep the struct's defaults, and designated initialisers must follow
    // the order in which the fields are declared.
    DrawnShapes::Register(
        {.word = "point",
         .toolName = "Point",
         .createObject = [](QObject *owner) -> IEditableGraphObject * {
             // Both switches are off by default in the class, so points made through this row show
             // guides and values while directly constructed ones do not.
             auto *point = new TGraphPointObject(owner);
             point->DrawLines = true;
             point->DrawValues = true;
             return point;
         },
         .createTool = [] { return std::unique_ptr<TAbstractGraphTool>(new TPointGraphTool); },
         .createEdit = [](IQMXEditObjectOwner *owner) -> std::unique_ptr<TQMXXYGraphEditObject> {
             return std::make_unique<TQMXXYGraphEditPoint>(owner);
         },
         .requirable = true,
         .kind = okPoint,
         .button = {"btnPoint", "Point Drawing Tool", 2, true, false},
         .color = kPointColor,
         .toolColor = kPointToolColor,
         .selectedColor = kPointToolColor,
         .handle = TDrawnShapeKind::Handle::Round,
         .prompts = {"Click the graph to plot your point."}});
    // The handle is hidden because the region already draws its own marker at the point.
    DrawnShapes::Register(
        {.word = "region",
         .toolName = "Region",
         .createObject = [](QObject *owner) -> IEditableGraphObject * { return new TGraphRegionObject(owner); },
         .createTool = [] { return std::unique_ptr<TAbstractGraphTool>(new TRegionGraphTool); },
         .createEdit = [](IQMXEditObjectOwner *owner) -> std::unique_ptr<TQMXXYGraphEditObject> {
             return std::make_unique<TQMXXYGraphEditRegion>(owner);
         },
         .requirable = true,
         .kind = okRegion,
         .button = {"btnRegion", "Region Fill Tool", 14, false, false},
         .color = kRegionColor,
         .toolColor = kRegionToolColor,
         .handle = TDrawnShapeKind::Handle::Hidden,
         .hideCrossHair = true,
         .prompts = {"Click the region you would like to fill with color."}});
}
