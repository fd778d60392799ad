/*
 * Draws lines, ellipses, symbols, arrow heads and rounded paths on a Bitmap32, mostly from
 * fixed-point coordinates. The functions choose a method by style, width and shape and leave the
 * pixels to the bitmap's line calls or to the polygon, ellipse and band routines. Pen position and
 * stipple live in the bitmap and outlast a call, so dashed drawing has to put the solid style back
 * when it is done.
 */
#include "graph/KXGRUtils.h"

#include "graph/PolylineBand.h"
#include "graph/SymbolSprite.h"

#include <cmath>

namespace {

TFixedPoint offset(TFixedPoint p, double dx, double dy)
{
    return FixedPoint(FixedToDouble(p.X) + dx, FixedToDouble(p.Y) + dy);
}

// Needs at least two points, which DrawPolyline checks. Three or more are drawn as one run of the
// pen; width counts only for a single segment, which is built from three parallel lines.
void drawDashedPolyline(Bitmap32 &bmp, const TArrayOfFixedPoint &points, TColor32 color, TKXGRLineStyle style,
                        float width)
{
    ApplyLineStyle(bmp, style, color);
    if (points.size() > 2) {
        bmp.moveToF(points[0].X, points[0].Y);
        for (size_t i = 1; i + 1 < points.size(); ++i)
            bmp.lineToFS(points[i].X, points[i].Y);
        bmp.lineFS(bmp.penPos().X, bmp.penPos().Y, points.back().X, points.back().Y, true);
    } else {
        const TFixedPoint a = points[0], b = points[1];
        const double dx = FixedToDouble(b.X) - FixedToDouble(a.X), dy = FixedToDouble(b.Y) - FixedToDouble(a.Y);
        const double len = std::hypot(dx, dy);
        // The unit normal stays zero for a segment without length, which avoids dividing by zero.
        double nx = 0, ny = 0;
        if (len > 0) {
            nx = -dy / len;
            ny = dx / len;
        }
        const double h = double(width) / 2;
        // The middle and both edges: a horizontal segment at y = 10 with width 4 gets lines at 10,
        // 12 and 8.
        for (const double side : {0.0, 1.0, -1.0}) {
            const TFixedPoint p = offset(a, side * h * nx, side * h * ny);
            const TFixedPoint q = offset(b, side * h * nx, side * h * ny);
            // Each line starts the pattern afresh, so the dashes lie side by side.
            bmp.resetStippleCounter();
            bmp.lineFS(p.X, p.Y, q.X, q.Y, true);
        }
    }
    ApplyLineStyle(bmp, grSolid, color);
}

} // namespace

void ApplyLineStyle(Bitmap32 &bmp, TKXGRLineStyle style, TColor32 color)
{
    // A style outside the table, a negative one included because of the cast, uses entry 0.
    const char *pattern = DashPatterns[size_t(style) < DashPatterns.size() ? size_t(style) : 0];
    std::vector<TColor32> stipple;
    for (const char *c = pattern; *c; ++c)
        stipple.push_back(*c == '1' ? color : clTransparentWhite32);
    bmp.setStipple(std::move(stipple));
}

namespace {

// size is half the extent, measured from the centre. Polygon shapes leave the switch with their
// corners set and share the drawing at the end; the others draw themselves and return.
void rasteriseSymbol(Bitmap32 &bmp, TKXGRShape shape, TFixed x, TFixed y, TColor32 outline, TColor32 fill,
                     bool filled, int size)
{
    const TFixed s = Fixed(size);
    // Corners are computed in 64 bits and clamped, since a centre near the 32-bit limit plus size
    // would overflow.
    const auto pt = [](std::int64_t px, std::int64_t py) {
        return TFixedPoint{TFixed(std::clamp<std::int64_t>(px, INT32_MIN, INT32_MAX)),
                           TFixed(std::clamp<std::int64_t>(py, INT32_MIN, INT32_MAX))};
    };
    const std::int64_t X = x, Y = y, S = s;
    TArrayOfFixedPoint polygon;
    switch (shape) {
    case grNone:
        return;
    case grCircle: {
        const TFixedRect box{pt(X - S, 0).X, pt(0, Y - S).Y, pt(X + S, 0).X, pt(0, Y + S).Y};
        if (filled)
            DrawEllipse(bmp, box, fill, DrawFlags::FillWithEdge);
        if (!filled || fill != outline)
            DrawEllipse(bmp, box, outline, DrawFlags::Outline);
        return;
    }
    case grSquare:
        polygon = {pt(X - S, Y - S), pt(X + S, Y - S), pt(X + S, Y + S), pt(X - S, Y + S)};
        break;
    case grDiamond:
        polygon = {pt(X, Y - S), pt(X - S, Y), pt(X, Y + S), pt(X + S, Y)};
        break;
    case grTriangle:
        polygon = {pt(X - S, Y + S), pt(X, Y - S), pt(X + S, Y + S)};
        break;
    case grCross: {
        const double px = FixedToDouble(x), py = FixedToDouble(y), ps = FixedToDouble(s);
        // Both strokes start one pixel inside their corner: with size 4 at (10, 10), this one runs
        // from (7, 7) to (14, 14).
        bmp.lineF(px - ps + 1, py - ps + 1, px + ps, py + ps, outline, true, false);
        bmp.lineF(px - ps + 1, py + ps - 1, px + ps, py - ps, outline, true, false);
        return;
    }
    case grPlus: {
        const double px = FixedToDouble(x), py = FixedToDouble(y), ps = FixedToDouble(s);
        bmp.lineF(px - ps, py - 0.5, px + ps, py - 0.5, outline, true, false);
        bmp.lineF(px - 0.5, py - ps, px - 0.5, py + ps, outline, true, false);
        return;
    }
    }
    if (filled)
        DrawPolygon(bmp, polygon, fill, DrawFlags::FillWithEdge, true, 0);
    DrawPolygon(bmp, polygon, outline, DrawFlags::Outline, true, 0);
}

} // namespace

void DrawSymbol(Bitmap32 &bmp, TKXGRShape shape, TFixed x, TFixed y, TColor32 outline, TColor32 fill, bool filled,
                int size)
{
    if (shape == grNone)
        return;
    // Small symbols are stamped from a sprite drawn once for their look.
    const SymbolSprite::Look look{std::uint32_t(shape) * 2 + (filled ? 1 : 0), outline, filled ? fill : 0, size};
    // Target and centre are parameters, so the same drawing can go into a sprite or straight onto
    // the bitmap.
    const auto draw = [&](Bitmap32 &target, TFixed cx, TFixed cy) {
        rasteriseSymbol(target, shape, cx, cy, outline, fill, filled, size);
    };
    if (!SymbolSprite::Stamp(bmp, look, x, y, draw))
        rasteriseSymbol(bmp, shape, x, y, outline, fill, filled, size);
}

void NormalizeRect(QRect &r)
{
    r = r.normalized();
}

void MoveToFixed(Bitmap32 &bmp, TFixed x, TFixed y)
{
    bmp.moveToF(x, y);
}

void LineToFixed(Bitmap32 &bmp, TFixed x, TFixed y)
{
    // Within one pixel nothing is drawn and the pen stays, so tiny steps add up: from x = 10.2 a
    // step to 10.9 is skipped, and the next to 11.1 draws from 10.2.
    const TFixedPoint pen = bmp.penPos();
    if (FixedFloor(pen.X) == FixedFloor(x) && FixedFloor(pen.Y) == FixedFloor(y))
        return;
    bmp.lineToFS(x, y);
}

void DrawPolyline(Bitmap32 &bmp, const TArrayOfFixedPoint &points, TColor32 color, TKXGRLineStyle style, float width)
{
    if (points.size() < 2)
        return;
    if (style != grSolid) {
        drawDashedPolyline(bmp, points, color, style, width);
        return;
    }
    // The negated comparison also sends a NaN width to the thin line.
    if (!(std::fabs(width) > 0.0001f)) {
        for (size_t i = 1; i < points.size(); ++i)
            bmp.lineF(FixedToDouble(points[i - 1].X), FixedToDouble(points[i - 1].Y), FixedToDouble(points[i].X),
                      FixedToDouble(points[i].Y), color, true, i + 1 == points.size());
        return;
    }
    FillPolylineBand(bmp, points, FixedToDouble(Fixed(width)), color);
}

void DrawEllipseOutline(Bitmap32 &bmp, const TFixedRect &r, TColor32 color, TKXGRLineStyle style, float width)
{
    if (width == 0 || style != grSolid)
        DrawEllipse(bmp, r, color, DrawFlags::Outline);
    else
        DrawEllipseEx(bmp, r, TKXVectorPen{color, Fixed(width), 0}, TKXVectorBrush{color, true}, true);
}

// Fills a triangle whose base lies size behind the tip and reaches size / 3 to either side. Tail
// (0, 0), tip (10, 0) and size 6 give the base corners (4, 2) and (4, -2).
void DrawArrowHead(Bitmap32 &bmp, TFixedPoint tail, TFixedPoint tip, TColor32 color, int size)
{
    const double dx = FixedToDouble(tip.X) - FixedToDouble(tail.X);
    const double dy = FixedToDouble(tip.Y) - FixedToDouble(tail.Y);
    double dist;
    if (dx == 0 || dy == 0)
        dist = std::fabs(dx) + std::fabs(dy);
    else
        dist = std::hypot(dx, dy);
    // If tail and tip coincide there is no direction, and all three corners fall on the tip.
    double ux = 0, uy = 0;
    if (dist > 0) {
        ux = dx / dist;
        uy = dy / dist;
    }
    const double l = size, w = size / 3.0;
    const double mx = FixedToDouble(tip.X) - l * ux, my = FixedToDouble(tip.Y) - l * uy;
    const double nx = -uy, ny = ux;
    DrawPolygon(bmp, {tip, FixedPoint(mx + w * nx, my + w * ny), FixedPoint(mx - w * nx, my - w * ny)}, color,
                DrawFlags::FillAA, true, 0);
}

TArrayOfFixedPoint BuildRoundedPath(const TArrayOfFixedPoint &points, const TArrayOfFixed &radii, bool closed)
{
    const size_t n = points.size();
    if (n < 2)
        return {};
    // There may be fewer radii than points; missing and negative ones count as 0.
    const auto radius = [&](size_t i) { return i < radii.size() ? std::max<TFixed>(radii[i], 0) : 0; };
    TArrayOfFixedPoint chain;
    // Neighbours wrap round, so corner 0 of four lies between points 3 and 1. A closed outline
    // that repeats its first point at the end takes the open way below, which leaves that point
    // unrounded.
    if (closed && points.back() != points.front()) {
        // Every point is a corner; the path starts and ends at the first
        // corner's first tangent point.
        for (size_t i = 0; i < n; ++i)
            AppendRoundedCorner(points[(i + n - 1) % n], points[i], points[(i + 1) % n], radius(i), chain, true);
        chain.push_back(chain.front());
        chain.push_back(chain.front());
        return chain;
    }
    // Each end goes in twice, as a point and its control: two points give p0, p0, p1, p1, a cubic
    // that is a straight line.
    chain.push_back(points[0]);
    chain.push_back(points[0]);
    for (size_t i = 1; i + 1 < n; ++i)
        AppendRoundedCorner(points[i - 1], points[i], points[i + 1], radius(i), chain, true);
    chain.push_back(points[n - 1]);
    chain.push_back(points[n - 1]);
    return chain;
}

void DrawRoundedPolygon(Bitmap32 &bmp, const TArrayOfFixedPoint &points, const TArrayOfFixed &radii, TColor32 color,
                        int flags, bool closed, int fillMode)
{
    DrawBezierChain(bmp, BuildRoundedPath(points, radii, closed), color, flags, false, fillMode);
}

// The corner points span x - 5 to x + 10 and y - 9 to y + 5. filled affects the bucket alone; the
// drip takes the outline colour in either case and is painted last, over the rest.
void DrawRegionMarker(Bitmap32 &bmp, int x, int y, TColor32 outline, bool filled, TColor32 fill)
{
    const TArrayOfFixedPoint bucket{FixedPointI(x + 6, y), FixedPointI(x + 1, y + 5), FixedPointI(x - 5, y + 1),
                                    FixedPointI(x - 1, y - 6)};
    if (filled)
        DrawPolygon(bmp, bucket, fill, DrawFlags::FillWithEdge, true, 0);
    DrawPolygon(bmp, bucket, outline, DrawFlags::Outline, true, 0);
    bmp.lineF(x + 2, y - 1, x + 2, y - 9, outline, true, false);
    const TArrayOfFixedPoint drip{FixedPointI(x + 2, y - 2), FixedPointI(x + 7, y - 1), FixedPointI(x + 9, y + 1),
                                  FixedPointI(x + 10, y + 5), FixedPointI(x + 8, y + 5), FixedPointI(x + 7, y + 1),
                                  FixedPointI(x + 4, y - 1)};
    DrawPolygon(bmp, drip, outline, DrawFlags::FillWithEdge, true, 0);
}

// Measures to the line if the foot of the perpendicular counts, otherwise to the nearer end. For
// the line (0, 0) to (10, 0) and the point (12, 3), s is 1.2, so the infinite line gives 3 and the
// segment about 3.6.
double PointSegmentDistance(double x, double y, bool infiniteLine, double x1, double y1, double x2, double y2)
{
    const double l2 = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
    // Ends no more than 0.001 apart are treated as a point, even for an infinite line, because
    // they hardly define a direction.
    if (l2 > 1e-6) {
        const double s = ((x1 - x2) * (x1 - x) + (y1 - y2) * (y1 - y)) / l2;
        if (infiniteLine || (s >= 0 && s <= 1)) {
            const double cross = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
            return std::fabs(cross) / std::sqrt(l2);
        }
    }
    return std::min(std::hypot(x - x1, y - y1), std::hypot(x - x2, y - y2));
}
