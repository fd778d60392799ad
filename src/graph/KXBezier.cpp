// Bezier chains: flattening, ellipses, arcs, pies, smooth curves and
// rounded corners (see KXVectorDraw.h).
#include "graph/KXVectorDraw.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace {

// Builds shapes as chains of cubic Bezier segments and turns them into point lists for polygon
// drawing. A chain holds a start point and then three points per segment, two handles and an end,
// so neighbouring segments share a point. The builders for ellipses, arcs, smooth curves and
// rounded corners produce such chains; the drawing functions flatten them against the bitmap's
// area and pass the points on. Y grows downward, while arc angles grow counterclockwise on screen.
constexpr std::int64_t kTolerance = 2 * std::int64_t(FixedOne); // control-polygon length
constexpr int kMaxDepth = 32;

enum OutCode { Inside = 0, Right, Below, Left, Above };

struct Flattener
{
    TFixedRect clip;
    bool culling = false;
    // Holds the start point, then three points per flattened piece, so indices 0, 3, 6 and so on
    // lie on the curve and the rest are handles.
    TArrayOfFixedPoint buffer;

    // Returns one side, not a set of bits: a point both right of and below the clip gives Right.
    // Equal codes for several points therefore prove that they all lie beyond the same edge.
    OutCode outCode(TFixedPoint p) const
    {
        if (p.X > clip.Right)
            return Right;
        if (p.Y > clip.Bottom)
            return Below;
        if (p.X < clip.Left)
            return Left;
        if (p.Y < clip.Top)
            return Above;
        return Inside;
    }

    // Adds in 64 bits, as the sum of two coordinates can overflow TFixed.
    static TFixedPoint mid(TFixedPoint a, TFixedPoint b)
    {
        return TFixedPoint{TFixed((std::int64_t(a.X) + b.X) / 2), TFixed((std::int64_t(a.Y) + b.Y) / 2)};
    }
    // Distance along the axes, which is never shorter than the straight one, so the length test in
    // split errs toward more pieces.
    static std::int64_t leg(TFixedPoint a, TFixedPoint b)
    {
        return std::llabs(std::int64_t(a.X) - b.X) + std::llabs(std::int64_t(a.Y) - b.Y);
    }

    void addThree(TFixedPoint p1, TFixedPoint p2, TFixedPoint p3)
    {
        buffer.push_back(p1);
        buffer.push_back(p2);
        buffer.push_back(p3);
    }

    // Halves the segment and flattens each half further while its control
    // polygon is longer than the tolerance.
    void split(TFixedPoint p0, TFixedPoint p1, TFixedPoint p2, TFixedPoint p3, int depth)
    {
        // Repeated midpoints cut the curve at its middle m: p0, l1, l2, m is the first half and m,
        // r1, r2, p3 the second. Each half is tested on its own, so only the long one goes deeper.
        const TFixedPoint l1 = mid(p0, p1), h = mid(p1, p2), r2 = mid(p2, p3);
        const TFixedPoint l2 = mid(l1, h), r1 = mid(h, r2), m = mid(l2, r1);
        if (depth < kMaxDepth && leg(p0, l1) + leg(l1, l2) + leg(l2, m) > kTolerance)
            split(p0, l1, l2, m, depth + 1);
        else
            addThree(l1, l2, m);
        if (depth < kMaxDepth && leg(m, r1) + leg(r1, r2) + leg(r2, p3) > kTolerance)
            split(m, r1, r2, p3, depth + 1);
        else
            addThree(r1, r2, p3);
    }

    void segment(TFixedPoint p0, TFixedPoint p1, TFixedPoint p2, TFixedPoint p3)
    {
        // Both handles sit on the end points, so the segment is a straight line and one piece is
        // exact.
        if (p0 == p1 && p2 == p3) {
            addThree(p1, p2, p3);
            return;
        }
        if (culling) {
            const OutCode c = outCode(p0);
            // A curve stays within the hull of its four points, so it cannot enter the clip when
            // all of them lie beyond one edge. It is still added as one piece, to keep the outline
            // connected for filling.
            if (c != Inside && outCode(p1) == c && outCode(p2) == c && outCode(p3) == c) {
                addThree(p1, p2, p3);
                return;
            }
        }
        split(p0, p1, p2, p3, 0);
    }
};

// One per thread, so threads do not share the buffer and its capacity is reused between calls.
thread_local Flattener t_flattener;

TFixedRect bitmapClip(const Bitmap32 &bmp)
{
    return TFixedRect{0, 0, Fixed(bmp.width()), Fixed(bmp.height())};
}

// Rounds the offset, adds it in 64 bits and clamps, so a far point stops at the limit of the range
// instead of wrapping round.
TFixedPoint offsetRounded(TFixedPoint c, double dx, double dy)
{
    return TFixedPoint{TFixed(std::clamp<std::int64_t>(std::int64_t(c.X) + GuardedRound(dx), INT32_MIN, INT32_MAX)),
                       TFixed(std::clamp<std::int64_t>(std::int64_t(c.Y) + GuardedRound(dy), INT32_MIN, INT32_MAX))};
}

} // namespace

TArrayOfFixedPoint FlattenBezierChain(const TArrayOfFixedPoint &chain, const TFixedRect &clip)
{
    if (!IsValidBezierChain(chain.size()))
        return {};
    Flattener &f = t_flattener;
    f.clip = clip;
    // An all-zero clip means no culling.
    f.culling = clip.Left != 0 || clip.Top != 0 || clip.Right != 0 || clip.Bottom != 0;
    if (f.culling) {
        const OutCode first = f.outCode(chain.front());
        if (first != Inside &&
            std::all_of(chain.begin(), chain.end(), [&](TFixedPoint p) { return f.outCode(p) == first; }))
            return {};
    }
    f.buffer.clear();
    f.buffer.push_back(chain.front());
    for (size_t i = 0; i + 3 < chain.size(); i += 3)
        f.segment(chain[i], chain[i + 1], chain[i + 2], chain[i + 3]);
    TArrayOfFixedPoint out;
    out.reserve(f.buffer.size() / 3 + 1);
    // Keeps the points on the curve and drops the handles. Two straight segments leave 7 points in
    // the buffer, of which indices 0, 3 and 6 are kept.
    for (size_t i = 0; i < f.buffer.size(); i += 3)
        out.push_back(f.buffer[i]);
    return out;
}

void DrawBezierChain(Bitmap32 &bmp, const TArrayOfFixedPoint &chain, TColor32 color, int flags, bool closed,
                     int fillMode)
{
    const TArrayOfFixedPoint pts = FlattenBezierChain(chain, bitmapClip(bmp));
    if (!pts.empty())
        DrawPolygon(bmp, pts, color, flags, closed, fillMode);
}

void DrawBezierChainEx(Bitmap32 &bmp, const TArrayOfFixedPoint &chain, bool closed, const TKXVectorPen &pen,
                       const TKXVectorBrush &brush, bool antialiased, int fillMode)
{
    const TArrayOfFixedPoint pts = FlattenBezierChain(chain, bitmapClip(bmp));
    if (!pts.empty())
        DrawPolygonEx(bmp, pts, closed, pen, brush, antialiased, fillMode);
}

void DrawBezierChains(Bitmap32 &bmp, const TArrayOfArrayOfFixedPoint &chains, TColor32 color, int flags, bool closed,
                      int fillMode)
{
    TArrayOfArrayOfFixedPoint all;
    all.reserve(chains.size());
    // A chain that flattens to nothing still takes its place as an empty entry.
    for (const auto &chain : chains)
        all.push_back(FlattenBezierChain(chain, bitmapClip(bmp)));
    DrawPolyPolygon(bmp, all, color, flags, closed, fillMode);
}

TArrayOfFixedPoint EllipseChain(const TFixedRect &r)
{
    const TFixed l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom;
    const TFixed cx = TFixed((std::int64_t(l) + rt) / 2), cy = TFixed((std::int64_t(t) + b) / 2);
    // The factor applies to the full width and height, not to the radii. Widening to double first
    // keeps the difference from overflowing.
    const TFixed hx = GuardedRound((double(rt) - l) * kBezierCircleHandle);
    const TFixed hy = GuardedRound((double(b) - t) * kBezierCircleHandle);
    return {{l, cy},       {l, cy - hy},  {cx - hx, t}, {cx, t},      {cx + hx, t},  {rt, cy - hy}, {rt, cy},
            {rt, cy + hy}, {cx + hx, b},  {cx, b},      {cx - hx, b}, {l, cy + hy},  {l, cy}};
}

void DrawEllipse(Bitmap32 &bmp, const TFixedRect &r, TColor32 color, int flags)
{
    DrawBezierChain(bmp, EllipseChain(r), color, flags, true, 0);
}

void DrawEllipseEx(Bitmap32 &bmp, const TFixedRect &r, const TKXVectorPen &pen, const TKXVectorBrush &brush,
                   bool antialiased)
{
    DrawBezierChainEx(bmp, EllipseChain(r), true, pen, brush, antialiased, 0);
}

TArrayOfFixedPoint RotatedEllipseChain(TFixedPoint centre, TFixed width, TFixed height, double angle)
{
    const TFixed w2 = width / 2, h2 = height / 2;
    const TFixed hx = GuardedRound(double(width) * kBezierCircleHandle);
    const TFixed hy = GuardedRound(double(height) * kBezierCircleHandle);
    const TFixedPoint rel[13] = {{-w2, 0}, {-w2, -hy}, {-hx, -h2}, {0, -h2}, {hx, -h2}, {w2, -hy}, {w2, 0},
                                 {w2, hy}, {hx, h2},   {0, h2},    {-hx, h2}, {-w2, hy}, {-w2, 0}};
    const double c = std::cos(angle), s = std::sin(angle);
    TArrayOfFixedPoint out;
    out.reserve(13);
    // Turns counterclockwise on screen: at a quarter turn the point (w2, 0) moves to (0, -w2),
    // straight up.
    for (const TFixedPoint &p : rel)
        out.push_back(offsetRounded(centre, c * p.X + s * p.Y, c * p.Y - s * p.X));
    return out;
}

void DrawRotatedEllipse(Bitmap32 &bmp, TFixedPoint centre, TFixed width, TFixed height, double angle, TColor32 color,
                        int flags)
{
    DrawBezierChain(bmp, RotatedEllipseChain(centre, width, height, angle), color, flags, true, 0);
}

// Appends to a chain that already ends at the arc's start; only an empty chain gets the start
// point. An arc whose angle times the sum of the radii is below 100 adds nothing, so callers must
// cope with an unchanged chain.
void AppendArcBezier(TFixedPoint centre, TFixed rx, TFixed ry, double s, double e, TArrayOfFixedPoint &chain)
{
    // Also stops NaN angles: the comparison fails and nothing is appended.
    if (!(std::fabs(e - s) * (double(rx) + double(ry)) >= 100))
        return;
    // One segment covers less than half a turn. A full circle is halved twice and becomes four
    // quarters.
    if (std::fabs(e - s) >= std::numbers::pi) {
        const double m = (s + e) / 2;
        AppendArcBezier(centre, rx, ry, s, m, chain);
        AppendArcBezier(centre, rx, ry, m, e, chain);
        return;
    }
    const double h = (e - s) / 2;
    // Handle length as a share of the radius. A quarter turn has h = 45 degrees, giving 0.4142 * 4
    // / 3 = 0.5523. A negative span makes k negative, which turns the handles round.
    const double k = (1 - std::cos(h)) * (4.0 / 3.0) / std::sin(h);
    const double cs = std::cos(s), ss = std::sin(s), ce = std::cos(e), se = std::sin(e);
    if (chain.empty())
        chain.push_back(offsetRounded(centre, rx * cs, -ry * ss));
    chain.push_back(offsetRounded(centre, rx * (cs - k * ss), -ry * (ss + k * cs)));
    chain.push_back(offsetRounded(centre, rx * (ce + k * se), -ry * (se - k * ce)));
    chain.push_back(offsetRounded(centre, rx * ce, -ry * se));
}

void DrawArc(Bitmap32 &bmp, TFixedPoint centre, TFixed rx, TFixed ry, double s, double e, TColor32 color, int flags)
{
    TArrayOfFixedPoint chain;
    AppendArcBezier(centre, rx, ry, s, e, chain);
    DrawBezierChain(bmp, chain, color, flags, false, 0);
}

void DrawEllipsePie(Bitmap32 &bmp, TFixedPoint centre, TFixed rx, TFixed ry, double s, double e, TColor32 color,
                    int flags)
{
    TArrayOfFixedPoint chain;
    AppendArcBezier(centre, rx, ry, s, e, chain);
    if (chain.empty())
        return;
    // A straight segment from the arc's end to the centre, its handles on its end points; closing
    // the polygon draws the other side.
    chain.push_back(chain.back());
    chain.push_back(centre);
    chain.push_back(centre);
    DrawBezierChain(bmp, chain, color, flags, true, 0);
}

void DrawPie(Bitmap32 &bmp, TFixedPoint centre, TFixed radius, double s, double e, TColor32 color, int flags)
{
    DrawEllipsePie(bmp, centre, radius, radius, s, e, color, flags);
}

TArrayOfFixedPoint BuildSmoothCurve(const TArrayOfFixedPoint &points, bool closed, double tension)
{
    const int n = int(points.size());
    if (n < 3)
        return {};
    // Tension 0 gives handles of a sixth of the distance between a point's neighbours; tension 1
    // gives straight lines. With points at x = 0, 60 and 120 and tension 0, the middle handles lie
    // at 40 and 80.
    const double d = (1 - tension) / 6;
    // Wraps both ways, so at(-1) is the last point.
    const auto at = [&](int i) -> const TFixedPoint & { return points[size_t((i % n + n) % n)]; };
    const auto control = [&](const TFixedPoint &base, const TFixedPoint &to, const TFixedPoint &from, double f) {
        return offsetRounded(base, f * (double(to.X) - from.X), f * (double(to.Y) - from.Y));
    };
    TArrayOfFixedPoint chain;
    chain.reserve(size_t(3 * n + 1));
    chain.push_back(points[0]);
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const TFixedPoint &p = at(i), &q = at(i + 1);
        // The ends of an open curve have a neighbour on one side only, so their handle stays on
        // the point itself.
        const bool firstOpen = !closed && i == 0;
        const bool lastOpen = !closed && i == n - 2;
        chain.push_back(firstOpen ? p : control(p, at(i + 1), at(i - 1), d));
        chain.push_back(lastOpen ? q : control(q, at(i + 2), at(i), -d));
        chain.push_back(q);
    }
    return chain;
}

void DrawSmoothCurves(Bitmap32 &bmp, const TArrayOfArrayOfFixedPoint &points, TColor32 color, double tension,
                      bool closed, int flags)
{
    TArrayOfArrayOfFixedPoint chains;
    chains.reserve(points.size());
    for (const auto &p : points)
        chains.push_back(BuildSmoothCurve(p, closed, tension));
    DrawBezierChains(bmp, chains, color, flags, closed, 0);
}

TKXCornerFillet CornerFillet(TFixedPoint a, TFixedPoint b, TFixedPoint c, TFixed r)
{
    TKXCornerFillet f;
    f.T1 = f.T2 = f.Centre = b;
    if (a == b || b == c || a == c || r <= 0)
        return f;
    const double bax = double(a.X) - b.X, bay = double(a.Y) - b.Y;
    const double bcx = double(c.X) - b.X, bcy = double(c.Y) - b.Y;
    const double la = std::hypot(bax, bay), lc = std::hypot(bcx, bcy);
    const double ux = bax / la, uy = bay / la, vx = bcx / lc, vy = bcy / lc;
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const double theta = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
    const double half = theta / 2;
    // A straight or folded-back corner has no tangent circle.
    if (!(std::sin(half) > 1e-9) || !(theta < std::numbers::pi - 1e-9))
        return f;
    // Distance from the corner to each tangent point, set by r and the angle alone, not by the
    // length of the legs. At a right angle t is r and the centre lies 1.414 r away along the
    // bisector.
    const double t = r * std::fabs(std::cos(half) / std::sin(half));
    const double dc = r / std::fabs(std::sin(half));
    double bx = ux + vx, by = uy + vy;
    const double bl = std::hypot(bx, by);
    bx /= bl;
    by /= bl;
    f.T1 = offsetRounded(b, ux * t, uy * t);
    f.T2 = offsetRounded(b, vx * t, vy * t);
    f.Centre = offsetRounded(b, bx * dc, by * dc);
    // The angles use the unrounded centre and tangent points, so rounding to fixed point does not
    // tilt them.
    const double cx = b.X + bx * dc, cy = b.Y + by * dc;
    const auto screenAngle = [&](double px, double py) { return std::atan2(-(py - cy), px - cx); };
    f.StartAngle = screenAngle(b.X + ux * t, b.Y + uy * t);
    const double end = screenAngle(b.X + vx * t, b.Y + vy * t);
    // Gives only the direction, taking the short way round: from 170 to -170 degrees the raw
    // difference of -340 becomes +20. The size comes from theta.
    double diff = std::remainder(end - f.StartAngle, 2 * std::numbers::pi);
    f.Sweep = std::copysign(std::numbers::pi - theta, diff);
    return f;
}

// Corners are appended in path order, with openNext true wherever another follows. It leaves the
// first handle of the joining line, and the next call adds T1 twice as second handle and end. Two
// right-angled corners with normal arcs give 1, 4, 5, 7 and 10 points.
void AppendRoundedCorner(TFixedPoint a, TFixedPoint b, TFixedPoint c, TFixed r, TArrayOfFixedPoint &chain,
                         bool openNext)
{
    const TKXCornerFillet f = CornerFillet(a, b, c, r);
    if (chain.empty()) {
        chain.push_back(f.T1);
    } else {
        chain.push_back(f.T1);
        chain.push_back(f.T1);
    }
    if (f.Sweep != 0)
        AppendArcBezier(f.Centre, r, r, f.StartAngle, f.StartAngle + f.Sweep, chain);
    // The arc ends at T2 up to rounding; continue from where the chain is.
    if (openNext)
        chain.push_back(chain.back());
}
