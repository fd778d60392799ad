/*
 * Answers grading questions about a circle defined by its first two points. Nearly every test
 * starts with Geometry, which derives centre and radius afresh, and gives false when the points
 * are not there. CheckProperty vets a name and its argument count, while EvaluateProperty lets the
 * base class answer first and then dispatches to the predicates here. The tests measure closeness
 * differently: some compare scaled values with Tolerance, IsCircle turns Tolerance into a fraction
 * of each axis range, and containment and side tests use small fixed margins.
 */
#include "graphing/shapes/circle/QMXXYGraphEditCircle.h"

#include "expr/QMXValueKinds.h"

#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

constexpr TQMXEditProperty kCircleProperties[] = {
    {"HasCenter", 1}, {"HasRadius", 1}, {"CenterX", 0},        {"CenterY", 0},
    {"Radius", 0},    {"Contains", 1},  {"DoesNotContain", 1}, {"IsCircle", 1},
};

// Whether a curve crosses the box around a point, judged by the signs of
// its residual at the four corners: all of one strict sign means it misses.
// An exact zero at the first corner is a hit.
bool crossesBox(const double (&d)[4])
{
    if (d[0] == 0)
        return true;
    bool allPositive = true, allNegative = true;
    for (double v : d) {
        allPositive = allPositive && v > 0;
        allNegative = allNegative && v < 0;
    }
    // Residuals {1, 2, -1, 3} are mixed, so the curve crosses; {1, 2, 1, 3} miss. A zero at a
    // later corner clears both flags and so also counts as a hit.
    return !(allPositive || allNegative);
}

} // namespace

TQMXXYGraphEditCircle::TQMXXYGraphEditCircle(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
{
    TypeName = QStringLiteral("circle");
}

bool TQMXXYGraphEditCircle::Geometry(TKXGraphPt &center, TKXGraphPt &onCircle, double &radius) const
{
    // On false the outputs are left untouched. Callers pass an uninitialised radius, so they must
    // test the result before reading it.
    if (GetPointCount() < 2)
        return false;
    center = GetPoint(0)->GetValue();
    onCircle = GetPoint(1)->GetValue();
    radius = std::hypot(onCircle.X - center.X, onCircle.Y - center.Y);
    return true;
}

bool TQMXXYGraphEditCircle::HasCenter(double x, double y)
{
    TKXGraphPt c, p;
    double r;
    // The axes are compared separately, so the accepted area is a box around the centre, not a
    // disc.
    return Geometry(c, p, r) && std::fabs(ScaleX(x) - ScaleX(c.X)) <= Tolerance &&
           std::fabs(ScaleY(y) - ScaleY(c.Y)) <= Tolerance;
}

bool TQMXXYGraphEditCircle::HasRadius(double radius)
{
    TKXGraphPt c, p;
    double r;
    // Both radii go through the X scale, so the tolerance is relative to the X axis alone.
    return Geometry(c, p, r) && std::fabs(ScaleX(radius) - ScaleX(r)) <= Tolerance;
}

bool TQMXXYGraphEditCircle::PassesThrough(double x, double y)
{
    TKXGraphPt c, p;
    double r;
    // A point is on the circle when its distance from the centre would pass as the radius: for
    // centre (0, 0) and radius 5, (3, 4) gives exactly 5.
    return Geometry(c, p, r) && HasRadius(std::hypot(x - c.X, y - c.Y));
}

bool TQMXXYGraphEditCircle::ContainmentTest(const Variant &what, bool inside)
{
    TKXGraphPt c, p;
    double r;
    if (!Geometry(c, p, r))
        return false;
    // The margin is taken off the radius for inside and added for outside. Points in the band
    // between the two limits satisfy neither test, so Contains and DoesNotContain are not
    // opposites.
    const double limit = inside ? r - ScaleLengthX(0.005) : r + ScaleLengthX(0.005);
    auto holds = [&](const TKXGraphPt &q) {
        const double d = std::hypot(q.X - c.X, q.Y - c.Y);
        return inside ? d <= limit : d >= limit;
    };
    if (IsObjectReference(what)) {
        TQMXXYGraphEditObject *other = FindEditObject(what.toString());
        if (!other)
            return false;
        // One failing point settles it. An object without defining points passes both the inside
        // and the outside test.
        for (const TKXGraphPt &q : other->GetDefiningPoints())
            if (!holds(q))
                return false;
        return true;
    }
    if (VarIsOrderedPair(what))
        return holds({PointValueX(what), PointValueY(what)});
    return false;
}

bool TQMXXYGraphEditCircle::Contains(const Variant &what) { return ContainmentTest(what, true); }

bool TQMXXYGraphEditCircle::DoesNotContain(const Variant &what) { return ContainmentTest(what, false); }

bool TQMXXYGraphEditCircle::IsCircle(const Variant &center, double radius)
{
    TKXGraphPt c, p;
    double r;
    if (!VarIsOrderedPair(center) || !Geometry(c, p, r))
        return false;
    const TQMXAxisRanges ranges = GetAxisRanges();
    // Tolerance is a fraction of the axis range here: 0.02 on an axis from -10 to 10 would allow
    // 0.4 graph units.
    const double tx = Tolerance * (ranges.XMax - ranges.XMin);
    const double ty = Tolerance * (ranges.YMax - ranges.YMin);
    const double cx = PointValueX(center), cy = PointValueY(center);
    if (std::fabs(cx - c.X) > tx || std::fabs(cy - c.Y) > ty)
        return false;
    // Signed distance to the expected circle, negative inside it. The box is centred on the drawn
    // rim point, so the drawn radius is accepted when the expected circle crosses that box.
    auto d = [&](double x, double y) { return std::hypot(x - cx, y - cy) - radius; };
    const double corners[4] = {d(p.X - tx, p.Y - ty), d(p.X - tx, p.Y + ty), d(p.X + tx, p.Y - ty),
                               d(p.X + tx, p.Y + ty)};
    return crossesBox(corners);
}

bool TQMXXYGraphEditCircle::IsOnSide(int side, const Variant &other)
{
    TQMXXYGraphEditObject *object = FindReferenced(other);
    TKXGraphPt c, p;
    double r;
    // Only a one-point object is handled with the exact circle; anything else goes to the base
    // class test.
    if (!object || object->GetPointCount() != 1 || !Geometry(c, p, r))
        return TQMXXYGraphEditObject::IsOnSide(side, other);
    // The whole circle on that side of the one point.
    const TKXGraphPt q = object->GetPoint(0)->GetValue();
    // Sides 0 to 3 mean the circle lies right of, left of, above or below the point. With centre
    // (3, 0) and r = 2, point (0, 0) passes side 0 because the circle starts at x = 1.
    switch (side) {
    case 0: return q.X + ScaleLengthX(0.0001) < c.X - r;
    case 1: return q.X - ScaleLengthX(0.0001) > c.X + r;
    case 2: return q.Y + ScaleLengthY(0.0001) < c.Y - r;
    case 3: return q.Y - ScaleLengthY(0.0001) > c.Y + r;
    }
    return false;
}

bool TQMXXYGraphEditCircle::IsTangentTo(const TQMXEditArgs &args)
{
    TKXGraphPt c, p;
    double r;
    if (args.size() != 1 || !Geometry(c, p, r))
        return false;
    TQMXXYGraphEditObject *other = FindReferenced(args[0]);
    if (!other)
        return false;
    const TKXGraphPtArray s = ScalePoints(other->GetShapePoints());
    const TKXGraphPt center = ScalePt(c);
    const TKXGraphPt point = ScalePt(p);
    // The radius is measured between the scaled points, so it is in the same units as the scaled
    // segments below.
    const double rs = std::hypot(point.X - center.X, point.Y - center.Y);
    for (size_t k = 1; k < s.size(); ++k) {
        const double dx = s[k].X - s[k - 1].X;
        double distance;
        // A vertical line has no slope, so its distance is the horizontal gap. Two coinciding
        // points also take this branch.
        if (std::fabs(dx) <= 1e-16) {
            distance = std::fabs(s[k].X - center.X);
        } else {
            // The segment's whole line y = m x + b.
            const double m = (s[k].Y - s[k - 1].Y) / dx;
            const double b = s[k].Y - m * s[k].X;
            // Point-to-line distance: for y = x + 2 and centre (0, 0) it is 2 / sqrt(2), about
            // 1.414.
            distance = std::fabs(m * center.X - center.Y + b) / std::sqrt(m * m + 1);
        }
        if (std::fabs(distance - rs) <= Tolerance)
            return true;
    }
    return false;
}

void TQMXXYGraphEditCircle::CheckProperty(const QString &name, int argCount)
{
    // Names this table does not accept are passed on to the base class check.
    if (!CheckNameIn(kCircleProperties, name, argCount))
        TQMXXYGraphEditObject::CheckProperty(name, argCount);
}

void TQMXXYGraphEditCircle::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    TQMXXYGraphEditObject::EvaluateProperty(name, args, result);
    // A name the base class has answered is final; the circle's own names are tried only on an
    // empty result.
    if (!result.isEmpty())
        return;
    const TQMXEditArgs list = ArgumentList(args);
    const auto is = NameMatcher(name, int(list.size()));
    TKXGraphPt c, p;
    double r = 0;
    // Without two points the predicates still answer false, but CenterX, CenterY and Radius leave
    // the result empty and end in the invalid-property error.
    const bool valid = Geometry(c, p, r);
    if (is("HasCenter", 2))
        result = Variant(HasCenter(list[0].toDouble(), list[1].toDouble()));
    else if (is("HasRadius", 1))
        result = Variant(HasRadius(list[0].toDouble()));
    else if (is("CenterX") && valid)
        result = Variant(c.X);
    else if (is("CenterY") && valid)
        result = Variant(c.Y);
    else if (is("Radius") && valid)
        result = Variant(r);
    else if (is("Contains", 1))
        result = Variant(Contains(list[0]));
    else if (is("DoesNotContain", 1))
        result = Variant(DoesNotContain(list[0]));
    else if (is("IsCircle", 2))
        result = Variant(IsCircle(list[0], list[1].toDouble()));
    if (result.isEmpty())
        RaiseInvalidProperty(name);
}
