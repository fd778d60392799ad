// The geometric predicates of edit objects: tolerant tests of position,
// direction, contact and side that grading rules ask. Distances and
// coordinates are compared in scaled units (fractions of the axis ranges).
#include "graphing/shapes/QMXXYGraphEditObject.h"

#include "expr/QMXValueKinds.h"
#include "graph/DoublePtList.h"

#include <algorithm>
#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

// Lies outside the -1000 to 1000 that toGrid can return, so the far edges that close a region
// never run through a tested point.
constexpr int kGridFar = 2000;

// Scaled coordinates in thousandths: side tests work on this grid so that
// rounding cannot put a point on both sides of a boundary.
struct TGridPt {
    int X = 0;
    int Y = 0;
};

TDoublePtList toPolygon(const std::vector<TGridPt> &points)
{
    TDoublePtList polygon;
    for (const TGridPt &p : points)
        polygon.Add(p.X, p.Y);
    return polygon;
}

// Scaled coordinates in thousandths, clamped to one axis range beyond the
// graph's low end (and none beyond its high end).
int toGrid(double scaled)
{
    // NaN passes through clamp unchanged and has no defined rounding, so it is given a fixed
    // place.
    if (std::isnan(scaled))
        return 0;
    // For example 0.25 becomes 250, 1.7 becomes 1000 and -3 becomes -1000. Clamping comes before
    // rounding, so a huge value cannot overflow the int.
    return int(std::lround(std::clamp(scaled * 1000, -1000.0, 1000.0)));
}

// Side 0: S right of T, 1 left of, 2 above, 3 below; plain comparison.
bool compareOnSide(int side, const TKXGraphPt &s, const TKXGraphPt &t)
{
    switch (side) {
    case 0: return s.X > t.X;
    case 1: return s.X < t.X;
    case 2: return s.Y > t.Y;
    case 3: return s.Y < t.Y;
    }
    return false;
}

// Flipping the lowest bit swaps 0 with 1 (right, left) and 2 with 3 (above, below).
int mirrorSide(int side) { return side ^ 1; }

} // namespace

bool TQMXXYGraphEditObject::PointsMatch(const TKXGraphPt &p, const TKXGraphPt &q) const
{
    // Measures the straight distance, where HasPoint tests each axis by itself. A point off by 0.8
    // of the tolerance on both axes is about 1.13 tolerances away: it fails here but passes
    // HasPoint.
    return std::hypot(ScaleX(p.X) - ScaleX(q.X), ScaleY(p.Y) - ScaleY(q.Y)) <= Tolerance;
}

bool TQMXXYGraphEditObject::HasPoint(double x, double y)
{
    for (const TKXGraphPt &p : GetDefiningPoints())
        if (std::fabs(ScaleX(x) - ScaleX(p.X)) <= Tolerance && std::fabs(ScaleY(y) - ScaleY(p.Y)) <= Tolerance)
            return true;
    return false;
}

bool TQMXXYGraphEditObject::PassesThrough(double x, double y)
{
    // Tests the distance to the drawn polyline. The segments are not lengthened, so a point beyond
    // an end matches only within the tolerance of that end.
    const TKXGraphPtArray s = ScalePoints(GetShapePoints());
    const TKXGraphPt q = ScalePt({x, y});
    if (s.empty())
        return false;
    // A single point forms no segment and the loop below would not run, so it is compared by
    // distance.
    if (s.size() == 1)
        return std::hypot(s[0].X - q.X, s[0].Y - q.Y) <= Tolerance;
    for (size_t k = 1; k < s.size(); ++k)
        if (EditGeometry::SegmentDistance(q, s[k - 1], s[k]) <= Tolerance)
            return true;
    return false;
}

// ---- comparisons of point results ----

bool TQMXXYGraphEditObject::XEquals(const Variant &p, const Variant &q) const
{
    return std::fabs(ScaleX(PointValueX(p)) - ScaleX(PointValueX(q))) <= Tolerance;
}

bool TQMXXYGraphEditObject::YEquals(const Variant &p, const Variant &q) const
{
    return std::fabs(ScaleY(PointValueY(p)) - ScaleY(PointValueY(q))) <= Tolerance;
}

bool TQMXXYGraphEditObject::PointsEqual(const Variant &p, const Variant &q) const
{
    // The kind checks come first, so coordinates are read only from values that are ordered pairs.
    return VarIsOrderedPair(p) && VarIsOrderedPair(q) && XEquals(p, q) && YEquals(p, q);
}

bool TQMXXYGraphEditObject::PointOnSegment(const Variant &p, const Variant &a, const Variant &b) const
{
    if (!VarIsOrderedPair(p) || !VarIsOrderedPair(a) || !VarIsOrderedPair(b))
        return false;
    auto scaled = [this](const Variant &v) { return ScalePt({PointValueX(v), PointValueY(v)}); };
    return EditGeometry::SegmentDistance(scaled(p), scaled(a), scaled(b)) <= Tolerance;
}

bool TQMXXYGraphEditObject::HasVertices(const TQMXEditArgs &args)
{
    // No arguments is a plain no; without this check the loop would pass with nothing tested.
    if (args.empty())
        return false;
    const TKXGraphPtArray vertices = GetVertices();
    // Each wanted point needs a matching vertex, but vertices are not used up: naming the same
    // point twice passes on one vertex. Vertices that are not named do no harm.
    for (const Variant &arg : args) {
        if (!VarIsOrderedPair(arg))
            return false;
        const TKXGraphPt wanted{PointValueX(arg), PointValueY(arg)};
        if (std::none_of(vertices.begin(), vertices.end(), [&](const TKXGraphPt &v) { return PointsMatch(v, wanted); }))
            return false;
    }
    return true;
}

// ---- sides ----

bool TQMXXYGraphEditObject::IsOnSide(int side, const Variant &other)
{
    if (IsObjectReference(other)) {
        TQMXXYGraphEditObject *object = FindEditObject(other.toString());
        return object && IsOnSideOfObject(side, object);
    }
    if (VarIsOrderedPair(other))
        return IsOnSideOfPoint(side, PointValueX(other), PointValueY(other));
    return false;
}

bool TQMXXYGraphEditObject::IsOnSideOfObject(int side, TQMXXYGraphEditObject *other)
{
    TKXGraphPtArray s = GetDefiningPoints();
    TKXGraphPtArray t = other->GetDefiningPoints();
    // Two points are compared directly in graph units, without grid or tolerance; equal
    // coordinates are on neither side.
    if (s.size() == 1 && t.size() == 1)
        return compareOnSide(side, s[0], t[0]);
    bool extended = other->ExtendsToPlotEdges();
    // The region below needs a boundary, which a lone point cannot give. So "line right of point"
    // (side 0) is tested as "point left of line" (side 1), with the roles exchanged.
    if (t.size() == 1) {
        // "This object right of a point" is "the point left of this object".
        std::swap(s, t);
        extended = false;
        side = mirrorSide(side);
    }
    if (t.empty())
        return false;

    // The boundary T closed on the far side opposite to the one asked for:
    // a point of S inside lies on the wrong side.
    std::vector<TGridPt> region;
    region.reserve(t.size() + 2);
    // The limits start reversed at the ends of the grid, so the first point sets all four.
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
    for (const TKXGraphPt &p : t) {
        const TGridPt g{toGrid(ScaleX(p.X)), toGrid(ScaleY(p.Y))};
        minX = std::min(minX, g.X);
        maxX = std::max(maxX, g.X);
        minY = std::min(minY, g.Y);
        maxY = std::max(maxY, g.Y);
        region.push_back(g);
    }
    const TGridPt first = region.front();
    const TGridPt last = region.back();
    // Two far corners close the boundary into a polygon. For side 0 and a boundary from (200,0) to
    // (200,1000), the corners (-2000,1000) and (-2000,0) enclose all that lies left of it. A point
    // at (500,500) is outside and passes; one at (100,500) is inside and fails the whole test.
    switch (side) {
    case 0: region.push_back({-kGridFar, last.Y}); region.push_back({-kGridFar, first.Y}); break;
    case 1: region.push_back({kGridFar, last.Y}); region.push_back({kGridFar, first.Y}); break;
    case 2: region.push_back({last.X, -kGridFar}); region.push_back({first.X, -kGridFar}); break;
    default: region.push_back({last.X, kGridFar}); region.push_back({first.X, kGridFar}); break;
    }

    const TDoublePtList polygon = toPolygon(region);
    // Being outside the region is not enough: at least one point must also lie level with the
    // boundary. For a boundary spanning y 0 to 400, an object wholly at y 900 is not to its right,
    // however far right it stands. An object without points also ends as false.
    bool counted = false;
    for (const TKXGraphPt &p : s) {
        const TGridPt g{toGrid(ScaleX(p.X)), toGrid(ScaleY(p.Y))};
        if (polygon.PointInPolygon(g.X, g.Y))
            return false;
        // A boundary that extends to the plot edges has no end to lie past, so a lone point counts
        // without the span check.
        if (s.size() == 1 && extended)
            counted = true;
        else if (side <= 1 && g.Y >= minY && g.Y <= maxY)
            counted = true;
        else if (side >= 2 && g.X >= minX && g.X <= maxX)
            counted = true;
    }
    return counted;
}

bool TQMXXYGraphEditObject::IsOnSideOfPoint(int side, double x, double y)
{
    const TKXGraphPtArray s = GetDefiningPoints();
    if (s.size() == 1)
        return compareOnSide(side, s[0], {x, y});
    if (s.empty())
        return false;
    // The region on this object's own side; the point must lie outside it.
    std::vector<TGridPt> region;
    region.reserve(s.size() + 4);
    for (const TKXGraphPt &p : s)
        region.push_back({toGrid(ScaleX(p.X)), toGrid(ScaleY(p.Y))});
    const TGridPt first = region.front();
    const TGridPt last = region.back();
    // The ends of the object are carried on straight to the far edge, so the point need not be
    // level with it. For side 0 and an object from (400,200) to (600,800), the added corners are
    // (600,2000), (2000,2000), (2000,-2000) and (400,-2000). A point at (100,900) lies outside, so
    // the object is right of it.
    if (side <= 1) {
        // The extension leaves the last point in the direction the object runs and comes back to
        // the first from the other end; with the signs exchanged the outline would cross itself.
        const int v = last.Y > first.Y ? kGridFar : -kGridFar;
        const int far = side == 0 ? kGridFar : -kGridFar;
        region.push_back({last.X, v});
        region.push_back({far, v});
        region.push_back({far, -v});
        region.push_back({first.X, -v});
    } else {
        // The same closing turned by a quarter: the ends are carried on sideways, and the far edge
        // lies above for side 2 and below for side 3.
        const int h = last.X > first.X ? kGridFar : -kGridFar;
        const int far = side == 2 ? kGridFar : -kGridFar;
        region.push_back({h, last.Y});
        region.push_back({h, far});
        region.push_back({-h, far});
        region.push_back({-h, first.Y});
    }
    return !toPolygon(region).PointInPolygon(toGrid(ScaleX(x)), toGrid(ScaleY(y)));
}

// ---- slopes and tangency ----

bool TQMXXYGraphEditObject::HasSlopeKind(int kind, double slope)
{
    const TKXGraphPtArray s = ScalePoints(GetShapePoints());
    // The wanted slope is turned into a scaled segment, so both angles are measured on the same
    // scaled axes. With an x range of 10 and a y range of 20, slope 2 becomes a step of 0.1 by
    // 0.1, which is 45 degrees.
    const TKXGraphPt refA = ScalePt({0, 0});
    const TKXGraphPt refB = ScalePt({1, slope});
    auto near = [](double d, double target) { return std::fabs(d - target) <= AngleTolerance; };
    for (size_t k = 1; k < s.size(); ++k) {
        bool ok = false;
        if (kind == 4) {
            ok = EditGeometry::AngleBetween(s[k - 1], s[k], refA, refB) <= AngleTolerance;
        } else {
            const double d = EditGeometry::Direction(s[k - 1], s[k]);
            // Each kind accepts a direction and its reverse, so the order of the points does not
            // matter: a falling segment at 135 degrees also passes at 315. The rising and falling
            // kinds stay 2 degrees clear of the axes, so a nearly level or upright segment is
            // neither.
            switch (kind) {
            case 0: ok = near(d, 0) || near(d, 180) || near(d, 360); break;
            case 1: ok = (d > 2 && d < 88) || (d > 182 && d < 268); break;
            case 2: ok = (d > 92 && d < 178) || (d > 272 && d < 358); break;
            case 3: ok = near(d, 90) || near(d, 270); break;
            }
        }
        // One segment that fails decides the result, so a bent shape passes only if all its parts
        // have the wanted slope.
        if (!ok)
            return false;
    }
    return true;
}

bool TQMXXYGraphEditObject::IsTangentTo(const TQMXEditArgs &args)
{
    if (args.size() != 1)
        return false;
    TQMXXYGraphEditObject *other = FindReferenced(args[0]);
    if (!other)
        return false;
    // A conic is asked instead, with this object passed as a reference by name; the segment test
    // below is for shapes without that test of their own.
    if (other->IsConic())
        return other->IsTangentTo({Variant(QLatin1Char('@') + Name)});
    const TKXGraphPtArray s = ScalePoints(GetShapePoints());
    const TKXGraphPtArray t = ScalePoints(other->GetShapePoints());
    using EditGeometry::SegmentDistance;
    for (size_t i = 1; i < s.size(); ++i) {
        for (size_t j = 1; j < t.size(); ++j) {
            // Two outlines count as tangent where a pair of segments runs in the same direction
            // and also touches; a crossing at an angle is passed over.
            if (EditGeometry::AngleBetween(s[i - 1], s[i], t[j - 1], t[j]) > AngleTolerance)
                continue;
            // All four ends are tried because the segments may differ in length. A short one lying
            // against the middle of a long one is near it with its own ends only, while the ends
            // of the long one are far away.
            if (SegmentDistance(s[i - 1], t[j - 1], t[j]) <= Tolerance || SegmentDistance(s[i], t[j - 1], t[j]) <= Tolerance ||
                SegmentDistance(t[j - 1], s[i - 1], s[i]) <= Tolerance || SegmentDistance(t[j], s[i - 1], s[i]) <= Tolerance)
                return true;
        }
    }
    return false;
}

// ---- intersections ----

namespace {

// The first crossing of a segment of `a` with a segment of `b`, in order,
// with each segment reaching 3% of its length beyond its ends.
bool firstCrossing(const TKXGraphPtArray &a, const TKXGraphPtArray &b, TKXGraphPt &at)
{
    // The segments of `a` lead, so with several crossings the one found is the earliest along `a`.
    // Exchanging the two shapes can therefore give another point.
    for (size_t i = 1; i < a.size(); ++i)
        for (size_t j = 1; j < b.size(); ++j)
            if (IntersectSegments(a[i - 1], a[i], b[j - 1], b[j], at, TQMXXYGraphEditObject::Tolerance))
                return true;
    return false;
}

} // namespace

bool TQMXXYGraphEditObject::Intersects(const TQMXEditArgs &args)
{
    TKXGraphPt at;
    // The arguments choose the question. One pair asks whether the shape passes through that
    // point, and one reference whether the two shapes cross. Two pairs are the ends of a segment
    // to cross, and a reference with a pair asks whether both shapes pass through that point.
    if (args.size() == 1) {
        if (VarIsOrderedPair(args[0]))
            return PassesThrough(PointValueX(args[0]), PointValueY(args[0]));
        TQMXXYGraphEditObject *other = FindReferenced(args[0]);
        return other && firstCrossing(GetShapePoints(), other->GetShapePoints(), at);
    }
    if (args.size() == 2) {
        // An object with a single defining point is kept out of the segment test.
        if (VarIsOrderedPair(args[0]) && VarIsOrderedPair(args[1]) && GetDefiningPoints().size() > 1) {
            const TKXGraphPtArray segment{{PointValueX(args[0]), PointValueY(args[0])},
                                          {PointValueX(args[1]), PointValueY(args[1])}};
            return firstCrossing(segment, GetShapePoints(), at);
        }
        TQMXXYGraphEditObject *other = FindReferenced(args[0]);
        if (other && VarIsOrderedPair(args[1])) {
            const double x = PointValueX(args[1]), y = PointValueY(args[1]);
            // No crossing is computed here: it is enough that the point lies within the tolerance
            // of both shapes.
            return other->PassesThrough(x, y) && PassesThrough(x, y);
        }
    }
    return false;
}

Variant TQMXXYGraphEditObject::IntPt(const TQMXEditArgs &args)
{
    if (args.size() != 1)
        return Variant();
    TQMXXYGraphEditObject *other = FindReferenced(args[0]);
    TKXGraphPt at;
    if (other && firstCrossing(GetShapePoints(), other->GetShapePoints(), at))
        return PointVariant(at);
    // An empty value means no crossing, which keeps it apart from a crossing at (0,0).
    return Variant();
}

bool TQMXXYGraphEditObject::IsParallelTo(const TKXGraphPt &p0, const TKXGraphPt &p1, const QString &name,
                                         const TQMXEditArgs &args) const
{
    const TKXGraphPt a = ScalePt(p0);
    const TKXGraphPt b = ScalePt(p1);
    if (args.size() == 2) {
        if (!VarIsOrderedPair(args[0]) || !VarIsOrderedPair(args[1]))
            return false;
        const TKXGraphPt c = ScalePt({PointValueX(args[0]), PointValueY(args[0])});
        const TKXGraphPt d = ScalePt({PointValueX(args[1]), PointValueY(args[1])});
        return EditGeometry::AngleBetween(a, b, c, d) <= AngleTolerance;
    }
    // One or two arguments are valid, and any other count is raised as an error instead of
    // answered with false. The read of args[0] below relies on that call not returning.
    if (args.size() != 1)
        RaiseTooFewArguments(name, 1);
    TQMXXYGraphEditObject *other = FindReferenced(args[0]);
    if (!other)
        return false;
    const TKXGraphPtArray t = ScalePoints(other->GetPointValues());
    // Stays false until a segment has been compared, so an object with a single point is parallel
    // to nothing. Every segment must agree, so one bend in the other shape gives false.
    bool parallel = false;
    for (size_t k = 1; k < t.size(); ++k) {
        if (EditGeometry::AngleBetween(a, b, t[k - 1], t[k]) > AngleTolerance)
            return false;
        parallel = true;
    }
    return parallel;
}

bool TQMXXYGraphEditObject::IsLine(const TKXGraphPt &p0, const TKXGraphPt &p1, double m, double b) const
{
    const TQMXAxisRanges r = GetAxisRanges();
    const double xr = r.XMax - r.XMin;
    const double yr = r.YMax - r.YMin;
    // Both points must satisfy y = m*x + b. For y = 2x + 1 the point (3,7) misses by 2*3 + 1 - 7 =
    // 0. The miss is in graph units, so the tolerance is multiplied by the y range.
    if (std::fabs(m * p0.X + b - p0.Y) > Tolerance * yr || std::fabs(m * p1.X + b - p1.Y) > Tolerance * yr)
        return false;
    // A nearly level line is left out, since the test divides by m. The x miss is the y miss
    // divided by |m|, so with equal ranges this test is the tighter one for |m| below 10: at m =
    // 2, a y miss of 0.5 tolerances is an x miss of 0.25, above the 0.1 allowed.
    if (std::fabs(m) > 1e-12) {
        // The same equation solved for x, ten times stricter: a steep line
        // that passes the y test with room to spare must still meet x.
        // A quotient without a finite value counts as a pass.
        const double tolX = Tolerance / 10 * xr;
        for (const TKXGraphPt &p : {p0, p1}) {
            const double miss = std::fabs((p.Y - b) / m - p.X);
            if (std::isfinite(miss) && miss > tolX)
                return false;
        }
    }
    return true;
}
