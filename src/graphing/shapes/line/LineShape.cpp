/*
 * Draws, hit-tests and registers straight lines with no, one or two arrow heads. One object class
 * and one tool class serve all three shapes, told apart by the StartArrow and EndArrow flags.
 * Registration fixes those flags through template arguments, so the finished object, the tool's
 * preview and the kind in the row must be kept in agreement.
 */
#include "graphing/shapes/line/LineShape.h"

#include "graph/KXGRUtils.h"
#include "graph/KXVectorDraw.h"
#include "graphing/shapes/line/QMXXYGraphEditArrow1.h"
#include "graphing/shapes/line/QMXXYGraphEditArrow2.h"
#include "graphing/tools/DrawnShapeKinds.h"

#include <cmath>

using EditGeometry::TKXGraphPtArray;

// ---- the drawn line ----

std::uint8_t TGraphLineObject::GetKind() const
{
    // Both flags are tested first, because EndArrow alone would otherwise claim the double arrow.
    // A start arrow without an end arrow counts as okLine.
    if (StartArrow && EndArrow)
        return okDblArrow;
    return EndArrow ? okArrow : okLine;
}

void TGraphLineObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, const TShapePen &pen)
{
    TKXGraphPtArray ends = points;
    // Coinciding points have no direction, and the division by their distance below would be by
    // zero.
    if (ExtendLine && !SameGraphPoint(points[0], points[1])) {
        // Far enough beyond both ends to cross the whole plot.
        const TGraphRanges r = GraphRangesOf(*this);
        const double span = std::abs(r.xMax - r.xMin) + std::abs(r.yMax - r.yMin);
        const double dx = points[1].X - points[0].X, dy = points[1].Y - points[0].Y;
        // Moves each end outwards by `span` graph units. With both axes from -10 to 10 the span is
        // 40; for (0,0) and (3,4) the distance is 5 and k is 8, giving (-24,-32) and (27,36).
        const double k = span / std::hypot(dx, dy);
        ends = {{points[0].X - dx * k, points[0].Y - dy * k}, {points[1].X + dx * k, points[1].Y + dy * k}};
    }
    const TArrayOfFixedPoint fixed = ToFixed(ends);
    if (fixed.size() != 2)
        return;
    DrawPolyline(bmp, fixed, pen.color, pen.style, pen.width);
    // Heads are placed from the stored points, not from the extended ends, so they stay where the
    // points were plotted.
    const TArrayOfFixedPoint tips = ToFixed(points);
    if (StartArrow)
        DrawArrowHead(bmp, tips[1], tips[0], pen.color, kArrowHeadSize);
    if (EndArrow)
        DrawArrowHead(bmp, tips[0], tips[1], pen.color, kArrowHeadSize);
}

// Returns -1 when there is no graph or not exactly two points. `ExtendLine` is passed on so that
// the extension can be hit as well as the segment.
int TGraphLineObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() != 2 || !GetGraph())
        return -1;
    // Two coinciding points are hit-tested as the vertical line through them, as
    // TQMXXYGraphEditLine::PassesThrough grades them.
    if (SameGraphPoint(p[0], p[1])) {
        const TGraphRanges r = GraphRangesOf(*this);
        return PixelSegmentDistance(*this, {p[0].X, r.yMax}, {p[0].X, r.yMin}, true, {x, y});
    }
    return PixelSegmentDistance(*this, p[0], p[1], ExtendLine, {x, y});
}

// Carries over just the settings this class adds; a new flag must be copied here too, or the new
// object would fall back to its default.
std::unique_ptr<TAbstractGraphObject> TGraphLineObject::NewOfKind(QObject *owner) const
{
    auto copy = std::make_unique<TGraphLineObject>(owner);
    copy->ExtendLine = ExtendLine;
    copy->StartArrow = StartArrow;
    copy->EndArrow = EndArrow;
    return copy;
}

// ---- the tool ----

void TLineGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    // The handles are drawn after the line so that they lie on top of it.
    DrawLinePreview(bmp, x, y, StartArrow, EndArrow);
    DrawClickHandles(bmp);
}

// ---- the rows ----

namespace {

// The flags are template parameters so that each combination is a plain function whose address
// fits the row's createObject. The caller receives a raw pointer.
template <bool Start, bool End> IEditableGraphObject *line(QObject *owner)
{
    auto *object = new TGraphLineObject(owner);
    object->StartArrow = Start;
    object->EndArrow = End;
    return object;
}

template <bool Start, bool End> std::unique_ptr<TAbstractGraphTool> lineTool()
{
    return std::make_unique<TLineGraphTool>(Start, End);
}

template <class T> std::unique_ptr<TQMXXYGraphEditObject> edit(IQMXEditObjectOwner *owner)
{
    return std::make_unique<T>(owner);
}

// The array holds four prompts but a line needs two clicks, so the last two entries are null
// pointers.
constexpr std::array<const char *, 4> kLinePrompts{"Click the graph to plot the first point on your line.",
                                                    "Click the graph to plot the second point on your line."};
// The same red as kArrowColor with 150 as its fourth component; the arrow rows use it for the tool
// and for the selected state.
constexpr TColor32 kArrowToolColor = Color32(255, 0, 0, 150);

} // namespace

// Registers the line, the single arrow and the double arrow.
void RegisterShapes_line()
{
    // Sets no colours, so the row's defaults apply, unlike the two arrow rows.
    DrawnShapes::Register({.word = "line",
                           .toolName = "Line",
                           .createObject = &line<false, false>,
                           .createTool = &lineTool<false, false>,
                           .createEdit = &edit<TQMXXYGraphEditLine>,
                           .requirable = true,
                           .kind = okLine,
                           .button = {"btnLine", "Line Drawing Tool", 1, true, false},
                           .prompts = kLinePrompts});
    // Only the end flag is set, so the head sits at the second click, the end that
    // TQMXXYGraphEditArrow1 takes as the arrow's direction.
    DrawnShapes::Register({.word = "arrow1",
                           .toolName = "Single Arrow Line",
                           .createObject = &line<false, true>,
                           .createTool = &lineTool<false, true>,
                           .createEdit = &edit<TQMXXYGraphEditArrow1>,
                           .requirable = true,
                           .kind = okArrow,
                           .button = {"btnArrow1", "Single Arrow Line Tool", 5, true, false},
                           .color = kArrowColor,
                           .toolColor = kArrowToolColor,
                           .selectedColor = kArrowToolColor,
                           .prompts = kLinePrompts});
    DrawnShapes::Register({.word = "arrow2",
                           .toolName = "Double Arrow Line",
                           .createObject = &line<true, true>,
                           .createTool = &lineTool<true, true>,
                           .createEdit = &edit<TQMXXYGraphEditArrow2>,
                           .requirable = true,
                           .kind = okDblArrow,
                           .button = {"btnArrow2", "Double Arrow Line Tool", 6, true, false},
                           .color = kArrowColor,
                           .toolColor = kArrowToolColor,
                           .selectedColor = kArrowToolColor,
                           .prompts = kLinePrompts});
}
