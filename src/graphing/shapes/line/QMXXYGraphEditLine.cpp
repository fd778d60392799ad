/*
 * Grades a straight line from its first two stored points. EndPoints feeds the geometry methods,
 * most of which fall back to the general treatment when a point is missing, and EvaluateLineName
 * builds its answers on them. Tolerance is a fraction of an axis range, so it is either multiplied
 * by the range or compared in scaled coordinates.
 */
#include "graphing/shapes/line/QMXXYGraphEditLine.h"

#include "expr/QMXValueKinds.h"

#include <cmath>
#include <limits>

using EditGeometry::Divide;
using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

constexpr TQMXEditProperty kLineProperties[] = {
    {"HasYIntercept", 1}, {"Slope", 0},         {"HasSlope", 1},         {"IsHorizontal", 0}, {"IsVertical", 0},
    {"HasNegativeSlope", 0}, {"HasPositiveSlope", 0}, {"HasZeroSlope", 0}, {"HasInfSlope", 0}, {"IsParallelTo", 1},
    {"IsLinear", 0},      {"IsLine", 2},        {"IsConcave", 0},        {"IsConvex", 0},
};

// Relative comparison: the allowed gap shrinks with the values, so 0 and 1e-15 differ. The `a ==
// b` test also covers equal infinities, whose difference is not a number.
bool nearlyEqual(double a, double b) { return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b)); }

} // namespace

TQMXXYGraphEditLine::TQMXXYGraphEditLine(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
{
    TypeName = QStringLiteral("line");
}

// On false p0 and p1 are left as they were, so callers must test the result before using them.
// Points after the second are ignored.
bool TQMXXYGraphEditLine::EndPoints(TKXGraphPt &p0, TKXGraphPt &p1) const
{
    if (GetPointCount() < 2)
        return false;
    p0 = GetPoint(0)->GetValue();
    p1 = GetPoint(1)->GetValue();
    return true;
}

TKXGraphPtArray TQMXXYGraphEditLine::GetDefiningPoints()
{
    TKXGraphPt p0, p1;
    if (!EndPoints(p0, p1))
        return GetPointValues();
    TKXGraphPtArray samples;
    samples.reserve(100);
    // Dividing by 99 puts sample 0 on p0 and sample 99 on p1: from x = 0 to x = 99, sample 10 has
    // x = 10.
    for (int i = 0; i < 100; ++i)
        samples.push_back({p0.X + (p1.X - p0.X) * i / 99.0, p0.Y + (p1.Y - p0.Y) * i / 99.0});
    // Overwrites the computed last sample so that rounding cannot move it off the end point.
    samples.back() = p1;
    return samples;
}

TKXGraphPtArray TQMXXYGraphEditLine::GetShapePoints()
{
    TKXGraphPt p0, p1;
    if (!EndPoints(p0, p1))
        return GetPointValues();
    return {p0, p1};
}

double TQMXXYGraphEditLine::Slope()
{
    TKXGraphPt p0, p1;
    if (!EndPoints(p0, p1))
        return std::numeric_limits<double>::quiet_NaN();
    return Divide(p1.Y - p0.Y, p1.X - p0.X);
}

// Gives NaN when y lies beyond the ends by more than the tolerance; within that margin the line is
// extrapolated. For (0,0) and (4,2), y = 1 gives 0 + 1 * 4/2 = 2. A horizontal line within reach
// of y raises the division error.
double TQMXXYGraphEditLine::GetXAtY(double y)
{
    TKXGraphPt p0, p1;
    if (!EndPoints(p0, p1))
        return TQMXXYGraphEditObject::GetXAtY(y);
    const TQMXAxisRanges r = GetAxisRanges();
    const double tol = Tolerance * (r.YMax - r.YMin);
    if (y < std::min(p0.Y, p1.Y) - tol || y > std::max(p0.Y, p1.Y) + tol)
        return std::numeric_limits<double>::quiet_NaN();
    return p0.X + (y - p0.Y) * Divide(p1.X - p0.X, p1.Y - p0.Y);
}

// The counterpart of GetXAtY, with the margin taken from the x range. A vertical line raises the
// division error in Slope, but only if x is within the margin; otherwise NaN is returned first.
double TQMXXYGraphEditLine::GetYAtX(double x)
{
    TKXGraphPt p0, p1;
    if (!EndPoints(p0, p1))
        return TQMXXYGraphEditObject::GetYAtX(x);
    const TQMXAxisRanges r = GetAxisRanges();
    const double tol = Tolerance * (r.XMax - r.XMin);
    if (x < std::min(p0.X, p1.X) - tol || x > std::max(p0.X, p1.X) + tol)
        return std::numeric_limits<double>::quiet_NaN();
    return p0.Y + Slope() * (x - p0.X);
}

Variant TQMXXYGraphEditLine::GetMidPoint()
{
    TKXGraphPt p0, p1;
    if (!EndPoints(p0, p1))
        return TQMXXYGraphEditObject::GetMidPoint();
    return PointVariant({(p0.X + p1.X) / 2, (p0.Y + p1.Y) / 2});
}

bool TQMXXYGraphEditLine::PassesThrough(double x, double y)
{
    TKXGraphPt p0, p1;
    if (!EndPoints(p0, p1))
        return TQMXXYGraphEditObject::PassesThrough(x, y);
    // Distances are measured in scaled coordinates so that one Tolerance serves both axes whatever
    // their ranges.
    const TKXGraphPt q = ScalePt({x, y});
    TKXGraphPt a = ScalePt(p0);
    TKXGraphPt b = ScalePt(p1);
    if (nearlyEqual(a.X, b.X) && nearlyEqual(a.Y, b.Y)) {
        // A line drawn as one point stands for the vertical line through it.
        const TQMXAxisRanges r = GetAxisRanges();
        // Only the heights are replaced; the shared x stays, and the segment now spans the whole y
        // axis.
        a.Y = ScaleY(r.YMin);
        b.Y = ScaleY(r.YMax);
    }
    return EditGeometry::SegmentDistance(q, a, b) <= Tolerance;
}

void TQMXXYGraphEditLine::CheckProperty(const QString &name, int argCount)
{
    if (!CheckNameIn(kLineProperties, name, argCount))
        TQMXXYGraphEditObject::CheckProperty(name, argCount);
}

void TQMXXYGraphEditLine::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    EvaluateAfterBase(name, args, result,
                      [&](const TQMXEditArgs &list, Variant &out) { return EvaluateLineName(name, list, out); });
}

bool TQMXXYGraphEditLine::EvaluateLineName(const QString &name, const TQMXEditArgs &args, Variant &result)
{
    const auto is = NameMatcher(name, int(args.size()));
    TKXGraphPt p0, p1;
    // Evaluated once for all names. The results are used only behind `twoPoints`, since p0 and p1
    // are not filled in otherwise.
    const bool twoPoints = EndPoints(p0, p1);

    if (is("HasYIntercept", 1)) {
        // The line must reach x = 0 within the tolerance, otherwise GetYAtX gives NaN and the
        // answer is false. For (-1,1) and (1,3) the intercept is 1 + 1 * 1 = 2.
        const double yi = GetYAtX(0);
        result = Variant(!std::isnan(yi) && std::fabs(ScaleY(args[0].toDouble()) - ScaleY(yi)) <= Tolerance);
    } else if (is("Slope")) {
        result = Variant(Slope());
    } else if (is("HasSlope", 1)) {
        result = Variant(HasSlopeKind(4, args[0].toDouble()));
    } else if (is("IsHorizontal") || is("HasZeroSlope")) {
        result = Variant(HasSlopeKind(0));
    } else if (is("IsVertical") || is("HasInfSlope")) {
        result = Variant(HasSlopeKind(3));
    } else if (is("HasNegativeSlope")) {
        result = Variant(HasSlopeKind(2));
    } else if (is("HasPositiveSlope")) {
        result = Variant(HasSlopeKind(1));
    } else if (is("IsParallelTo", 1)) {
        result = Variant(twoPoints && IsParallelTo(p0, p1, name, args));
    } else if (is("IsLinear")) {
        result = Variant(true);
    } else if (is("IsLine", 2)) {
        result = Variant(twoPoints && IsLine(p0, p1, args[0].toDouble(), args[1].toDouble()));
    } else {
        return false;
    }
    return true;
}
