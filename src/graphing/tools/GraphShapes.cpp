/*
 * Draws the kinds of graph object and tells how near a click lies to each. Paint works on the
 * points it is given, which need not be the stored ones, and the caller must pass as many as the
 * kind needs. HitDistance works on the stored points and returns pixels, with 0 for a click inside
 * a filled shape and -1 for no hit. NewOfKind makes an object with the same kind settings but does
 * not set its points. Geometry is worked out in graph units and turned into pixels last.
 */
#include "graphing/tools/GraphShapes.h"

#include "graph/DoublePtList.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXVectorDraw.h"

#include <algorithm>
#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

constexpr int kArrowSize = 15;
constexpr int kDrawSamples = 100;
constexpr int kHitSamples = 101;
// Filled kinds are drawn translucent, so the grid shows through.
constexpr int kFillAlpha = 200;


// Replaces the top byte and keeps the rest: 0xFF112233 with alpha 200 becomes 0xC8112233.
TColor32 withAlpha(TColor32 color, int alpha) { return (color & 0x00FFFFFFu) | (TColor32(alpha) << 24); }

void fillPolygon(Bitmap32 &bmp, const TArrayOfFixedPoint &points, TColor32 color)
{
    // Fewer than three points enclose no area; the test also covers a short result from ToFixed.
    if (points.size() >= 3)
        DrawPolygon(bmp, points, color, DrawFlags::FillAA, true, 0);
}

// The axis ranges of the part's graph.
struct Ranges {
    double xMin, xMax, yMin, yMax;
};
Ranges rangesOf(const TKXGraphPart &part)
{
    return {part.GetXAxis()->GetMinimum(), part.GetXAxis()->GetMaximum(), part.GetYAxis()->GetMinimum(),
            part.GetYAxis()->GetMaximum()};
}

} // namespace

// ---- line ----

std::uint8_t TGraphLineObject::GetKind() const
{
    // Both flags are tested first, since EndArrow is set for a double arrow too.
    if (StartArrow && EndArrow)
        return okDblArrow;
    return EndArrow ? okArrow : okLine;
}

void TGraphLineObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width,
                             TKXGRLineStyle style, bool)
{
    TKXGraphPtArray ends = points;
    // Two equal points give no direction and would lead to a division by zero below, so they are
    // not extended.
    if (ExtendLine && !(SameGraphValue(points[0].X, points[1].X) && SameGraphValue(points[0].Y, points[1].Y))) {
        // Far enough beyond both ends to cross the whole plot.
        const Ranges r = rangesOf(*this);
        // The sum of both ranges is at least the plot's diagonal. With axes from 0 to 10, span is
        // 20; points (2, 2) and (5, 6) are 5 apart, so k is 4 and the ends become (-10, -14) and
        // (17, 22).
        const double span = std::abs(r.xMax - r.xMin) + std::abs(r.yMax - r.yMin);
        const double dx = points[1].X - points[0].X, dy = points[1].Y - points[0].Y;
        const double k = span / std::hypot(dx, dy);
        ends = {{points[0].X - dx * k, points[0].Y - dy * k}, {points[1].X + dx * k, points[1].Y + dy * k}};
    }
    const TArrayOfFixedPoint fixed = ToFixed(ends);
    if (fixed.size() != 2)
        return;
    DrawPolyline(bmp, fixed, color, style, width);
    // The heads sit at the defining points, not at the extended ends, which may lie outside the
    // plot.
    const TArrayOfFixedPoint tips = ToFixed(points);
    if (StartArrow)
        DrawArrowHead(bmp, tips[1], tips[0], color, kArrowSize);
    if (EndArrow)
        DrawArrowHead(bmp, tips[0], tips[1], color, kArrowSize);
}

int TGraphLineObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() != 2 || !GetGraph())
        return -1;
    // Equal points form no segment, so the distance is taken to the vertical through them.
    if (SameGraphValue(p[0].X, p[1].X) && SameGraphValue(p[0].Y, p[1].Y)) {
        const Ranges r = rangesOf(*this);
        return PixelSegmentDistance(*this, {p[0].X, r.yMax}, {p[0].X, r.yMin}, true, {x, y});
    }
    return PixelSegmentDistance(*this, p[0], p[1], ExtendLine, {x, y});
}

std::unique_ptr<TAbstractGraphObject> TGraphLineObject::NewOfKind(QObject *owner) const
{
    auto copy = std::make_unique<TGraphLineObject>(owner);
    copy->ExtendLine = ExtendLine;
    // GetKind is derived from the arrow flags, so they have to be carried over for the copy to be
    // of the same kind.
    copy->StartArrow = StartArrow;
    copy->EndArrow = EndArrow;
    return copy;
}

// ---- circle ----

void TGraphCircleObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width,
                               TKXGRLineStyle style, bool)
{
    const double r = std::hypot(points[1].X - points[0].X, points[1].Y - points[0].Y);
    // Opposite corners of the box around the circle: centre (4, 5) and point (7, 9) give r = 5 and
    // corners (-1, 10) and (9, 0). Where the axes have different scales, the circle appears as an
    // ellipse.
    const TArrayOfFixedPoint corners = ToFixed({{points[0].X - r, points[0].Y + r}, {points[0].X + r, points[0].Y - r}});
    if (corners.size() != 2)
        return;
    DrawEllipseOutline(bmp, TFixedRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y}, color, style, width);
}

int TGraphCircleObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() != 2 || !GetGraph())
        return -1;
    const double r = std::hypot(p[1].X - p[0].X, p[1].Y - p[0].Y);
    const double l = std::hypot(x - p[0].X, y - p[0].Y);
    // A click on the centre has no direction to the circle. Written as a negation, the test also
    // catches NaN.
    if (!(l > 0) || !std::isfinite(r / l))
        return -1;
    // The click is moved along its ray from the centre onto the circle: with centre (0, 0) and r =
    // 5, a click at (6, 8) has l = 10 and lands on (3, 4).
    const TKXGraphPt onCircle{p[0].X + (x - p[0].X) * r / l, p[0].Y + (y - p[0].Y) * r / l};
    return PixelPointDistance(*this, {x, y}, onCircle);
}

std::unique_ptr<TAbstractGraphObject> TGraphCircleObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphCircleObject>(owner);
}

// ---- parabola ----

std::uint8_t TGraphParabolaObject::GetKind() const
{
    return ParabolaType == EditGeometry::TParabolaType::ptLeftRight ? okParabolaLeftRight : okParabolaUpDown;
}

TKXGraphPtArray TGraphParabolaObject::Samples(const TKXGraphPtArray &points) const
{
    const Ranges r = rangesOf(*this);
    return EditGeometry::ParabolaPoints(ParabolaType, points[0], points[1], r.xMin, r.xMax, r.yMin, r.yMax);
}

void TGraphParabolaObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width,
                                 TKXGRLineStyle style, bool)
{
    DrawPolyline(bmp, ToFixed(Samples(points)), color, style, width);
}

int TGraphParabolaObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() != 2 || !GetGraph())
        return -1;
    const bool upDown = ParabolaType == EditGeometry::TParabolaType::ptUpDown;
    // Work in (u, v): v is the axis the parabola opens along.
    const auto u = [&](const TKXGraphPt &q) { return upDown ? q.X : q.Y; };
    const auto v = [&](const TKXGraphPt &q) { return upDown ? q.Y : q.X; };
    const auto pt = [&](double pu, double pv) { return upDown ? TKXGraphPt{pu, pv} : TKXGraphPt{pv, pu}; };
    // Five pixels in graph units along each axis: half the size of the box around the click that
    // the curve must cross.
    const double du = upDown ? GetXAxis()->PixelSpanToValue(5) : GetYAxis()->PixelSpanToValue(5);
    const double dv = upDown ? GetYAxis()->PixelSpanToValue(5) : GetXAxis()->PixelSpanToValue(5);
    const TKXGraphPt click{x, y};
    const double cu = u(click), cv = v(click);
    // With both points at the same height v the parabola is flat, and the division below would
    // fail. It is treated as the endless line through them.
    if (std::abs(v(p[1]) - v(p[0])) <= 1e-6)
        return PixelSegmentDistance(*this, p[0], p[1], true, click);
    const double k = (u(p[1]) - u(p[0])) * (u(p[1]) - u(p[0])) / (4 * (v(p[1]) - v(p[0])));
    // The second point lies almost straight along the axis from the vertex, so the parabola folds
    // into a ray. On the open side the distance is to the line, behind the vertex to the vertex
    // itself.
    if (std::abs(k) <= 1e-6) {
        const bool beyond = v(p[1]) > v(p[0]) ? cv > v(p[0]) : cv < v(p[0]);
        return beyond ? PixelSegmentDistance(*this, p[0], p[1], true, click) : PixelPointDistance(*this, click, p[0]);
    }
    // The curve as v over u, with its vertex at p[0]. For p[0] = (0, 0) and p[1] = (2, 1), opening
    // upwards, k is 1 and f(w) = w * w / 4, which gives 1 at 2.
    const auto f = [&](double w) { return (w - u(p[0])) * (w - u(p[0])) / (4 * k) + v(p[0]); };
    // Curve height minus corner height for the four corners of the box. Equal signs throughout
    // mean a miss. With f(w) = w * w / 4 and du = dv = 0.1, a click at (2, 1.5) compares 0.9025
    // and 1.1025 with 1.4 and 1.6: all negative, so -1.
    const double d[4] = {f(cu - du) - (cv + dv), f(cu + du) - (cv + dv), f(cu - du) - (cv - dv),
                         f(cu + du) - (cv - dv)};
    const bool allAbove = std::all_of(std::begin(d), std::end(d), [](double e) { return e > 0; });
    const bool allBelow = std::all_of(std::begin(d), std::end(d), [](double e) { return e < 0; });
    if (allAbove || allBelow)
        return -1;
    // So close to the click, the chord between the box's sides stands in for the curve.
    return PixelSegmentDistance(*this, pt(cu - du, f(cu - du)), pt(cu + du, f(cu + du)), true, click);
}

std::unique_ptr<TAbstractGraphObject> TGraphParabolaObject::NewOfKind(QObject *owner) const
{
    auto copy = std::make_unique<TGraphParabolaObject>(owner);
    copy->ParabolaType = ParabolaType;
    return copy;
}

// ---- point ----

TGraphPointObject::TGraphPointObject(QObject *owner) : TAbstractGraphObject(owner)
{
    // Paint ignores width and style, so there is no style to change. Without clipping, a symbol at
    // the plot's edge is drawn whole.
    CanChangeStyle = false;
    SetNoClip(true);
}

void TGraphPointObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float,
                              TKXGRLineStyle, bool mask)
{
    const TKXGraphPt &p = points[0];
    const TArrayOfFixedPoint at = ToFixed({p});
    if (at.empty())
        return;
    // A mask consists of the symbol alone, without guide lines and values.
    if (!mask) {
        const Ranges r = rangesOf(*this);
        if (DrawLines) {
            DrawPolyline(bmp, ToFixed({{r.xMin, p.Y}, p}), color, grDotted, 1.2f);
            DrawPolyline(bmp, ToFixed({{p.X, r.yMin}, p}), color, grDotted, 1.2f);
        }
        if (DrawValues) {
            const TKXRect &plot = GetGraph()->GetPlotRect();
            const int px = FixedFloor(at[0].X), py = FixedFloor(at[0].Y);
            bmp.setFont(GetXAxis()->GetLabelFont());
            const QString xText = GetXAxis()->FormatValue(p.X);
            const QSize xs = TextExtentAA(bmp, xText, 2);
            // The text goes to the right of the guide line unless it would pass the plot's edge.
            // At px = 290 with a width of 20 and Right = 300, 313 is too far, so it starts at 267.
            const int xLeft = px + 3 + xs.width() > plot.Right ? px - xs.width() - 3 : px + 3;
            QRect xr(xLeft, plot.Bottom - xs.height() - 3, xs.width(), xs.height());
            DrawTextAA(bmp, xText, 2, color, xr, TextFlags::DT_SINGLELINE | TextFlags::DT_NOPREFIX);
            bmp.setFont(GetYAxis()->GetLabelFont());
            const QString yText = GetYAxis()->FormatValue(p.Y);
            const QSize ys = TextExtentAA(bmp, yText, 2);
            // Likewise above the guide line, or below it when the top is too near: py = 10, height
            // 12 and Top = 5 give -5, so the text starts at 13.
            const int yTop = py - ys.height() - 3 < plot.Top ? py + 3 : py - ys.height() - 3;
            QRect yr(plot.Left + 3, yTop, ys.width(), ys.height());
            DrawTextAA(bmp, yText, 2, color, yr, TextFlags::DT_SINGLELINE | TextFlags::DT_NOPREFIX);
        }
    }
    DrawSymbol(bmp, grCircle, at[0].X, at[0].Y, color, color, true, 3);
}

int TGraphPointObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    return p.empty() ? -1 : PixelPointDistance(*this, {x, y}, p[0]);
}

std::unique_ptr<TAbstractGraphObject> TGraphPointObject::NewOfKind(QObject *owner) const
{
    auto copy = std::make_unique<TGraphPointObject>(owner);
    copy->DrawLines = DrawLines;
    copy->DrawValues = DrawValues;
    return copy;
}

// ---- polygon and triangle ----

void TGraphPolygonObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float, TKXGRLineStyle,
                                bool mask)
{
    // A mask takes the colour exactly as passed, without the translucent alpha.
    fillPolygon(bmp, ToFixed(points), mask ? color : withAlpha(color, kFillAlpha));
}

int TGraphPolygonObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    const int needed = RequiredPoints();
    // A RequiredPoints above zero is an exact count; otherwise three or more will do.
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

std::unique_ptr<TAbstractGraphObject> TGraphTriangleObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphTriangleObject>(owner);
}

// ---- rectangle ----

void TGraphRectangleObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width,
                                  TKXGRLineStyle style, bool mask)
{
    const TKXGraphPt &a = points[0], &b = points[1];
    if (!SameGraphValue(a.X, b.X) && !SameGraphValue(a.Y, b.Y)) {
        // The corners go round the edge: (1, 1) and (4, 3) give (1, 1), (4, 1), (4, 3), (1, 3).
        // Another order could make the sides cross.
        fillPolygon(bmp, ToFixed({a, {b.X, a.Y}, b, {a.X, b.Y}}), mask ? color : withAlpha(color, kFillAlpha));
        return;
    }
    // A rectangle without area is the segment between its corners, in the
    // object's own colour.
    const TColor32 own = mask ? color : Color32FromColor(TKXGraphCustomPlot::GetColor());
    DrawPolyline(bmp, ToFixed(points), own, mask ? grSolid : style, mask ? 0 : std::max(width, 1.2f));
}

int TGraphRectangleObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() != 2 || !GetGraph())
        return -1;
    // Sorted, because either point may be the left or the lower one.
    const double xlo = std::min(p[0].X, p[1].X), xhi = std::max(p[0].X, p[1].X);
    const double ylo = std::min(p[0].Y, p[1].Y), yhi = std::max(p[0].Y, p[1].Y);
    const TKXGraphPt c{x, y};
    if (x >= xlo && x <= xhi && y >= ylo && y <= yhi)
        return 0;
    // Beside the rectangle, the nearest place is a corner or a side. For X from 1 to 4 and Y from
    // 1 to 3, a click at (6, 5) is measured to the corner (4, 3), and one at (6, 2) to the side at
    // X = 4.
    if (x < xlo || x > xhi) {
        const double edge = x < xlo ? xlo : xhi;
        if (y > yhi || y < ylo)
            return PixelPointDistance(*this, c, {edge, y > yhi ? yhi : ylo});
        return PixelSegmentDistance(*this, {edge, yhi}, {edge, ylo}, false, c);
    }
    // What remains is a click straight above or below, so the nearer horizontal side decides.
    const double edge = y > yhi ? yhi : ylo;
    return PixelSegmentDistance(*this, {xhi, edge}, {xlo, edge}, false, c);
}

std::unique_ptr<TAbstractGraphObject> TGraphRectangleObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphRectangleObject>(owner);
}

// ---- curves ----

TKXGraphPtArray TGraphCurve3Object::Samples(const TKXGraphPtArray &points, int count) const
{
    // The curve's shape depends on the axis spans as well as on its three points, so a change of
    // range can alter it.
    const Ranges r = rangesOf(*this);
    return EditGeometry::Curve3Samples(points[0], points[1], points[2], r.xMax - r.xMin, r.yMax - r.yMin, count);
}

void TGraphCurve3Object::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width,
                               TKXGRLineStyle style, bool)
{
    DrawPolyline(bmp, ToFixed(Samples(points, kDrawSamples)), color, style, width);
}

int TGraphCurve3Object::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() != 3 || !GetGraph())
        return -1;
    // The distance is to a polyline through samples of the curve, as in Paint, though with one
    // sample more.
    return PixelPolylineDistance(*this, Samples(p, kHitSamples), {x, y});
}

std::unique_ptr<TAbstractGraphObject> TGraphCurve3Object::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphCurve3Object>(owner);
}

void TGraphCurveXObject::Paint(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color, float width,
                               TKXGRLineStyle style, bool)
{
    DrawPolyline(bmp, ToFixed(EditGeometry::Curve4Samples(points, kDrawSamples)), color, style, width);
}

int TGraphCurveXObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray p = GetPointValues();
    // Two points are enough here, while the three-point curve needs exactly three.
    if (p.size() < 2 || !GetGraph())
        return -1;
    return PixelPolylineDistance(*this, EditGeometry::Curve4Samples(p, kHitSamples), {x, y});
}

std::unique_ptr<TAbstractGraphObject> TGraphCurveXObject::NewOfKind(QObject *owner) const
{
    return std::make_unique<TGraphCurveXObject>(owner);
}
