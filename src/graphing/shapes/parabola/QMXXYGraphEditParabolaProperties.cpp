// The property names of the parabola: its orientation, vertex and equation
// tests, and the line's slope names, which it answers for its straight
// (level or plumb) forms.
#include "graphing/shapes/parabola/QMXXYGraphEditParabola.h"

#include "expr/QMXValueKinds.h"

#include <cmath>

using EditGeometry::TKXGraphPt;

namespace {

// Its own ten names, then the line's fourteen.
constexpr TQMXEditProperty kParabolaProperties[] = {
    {"IsUp", 0},          {"IsDown", 0},        {"IsLeft", 0},       {"IsRight", 0},
    {"HasVertex", 2},     {"VertexX", 0},       {"VertexY", 0},      {"IsParabola", 3},
    {"IsVertical", 0},    {"IsHorizontal", 0},  {"HasYIntercept", 1}, {"Slope", 0},
    {"HasSlope", 1},      {"IsHorizontal", 0},  {"IsVertical", 0},   {"HasNegativeSlope", 0},
    {"HasPositiveSlope", 0}, {"HasZeroSlope", 0}, {"HasInfSlope", 0}, {"IsParallelTo", 1},
    {"IsLinear", 0},      {"IsLine", 2},        {"IsConcave", 0},    {"IsConvex", 0},
};

} // namespace

// The parabola's own table is consulted first and the base class judges the rest, so a name added
// to EvaluateOwnName belongs in kParabolaProperties too.
void TQMXXYGraphEditParabola::CheckProperty(const QString &name, int argCount)
{
    if (!CheckNameIn(kParabolaProperties, name, argCount))
        TQMXXYGraphEditObject::CheckProperty(name, argCount);
}

void TQMXXYGraphEditParabola::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    EvaluateAfterBase(name, args, result,
                      [&](const TQMXEditArgs &list, Variant &out) { return EvaluateOwnName(name, list, out); });
}

// Tests the equation with the requested vertex and factor a, not the stored curve: the axis must
// agree, the stored vertex must lie near the requested one, and the requested curve must pass near
// the second point.
bool TQMXXYGraphEditParabola::IsParabola(const Variant &axis, const Variant &vertex, double a)
{
    const QString word = axis.toString();
    const bool vertical = word.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
    // An unknown axis word throws before the points are looked at, so a badly written test is
    // reported even for an incomplete parabola.
    if (!vertical && word.compare(QLatin1String("H"), Qt::CaseInsensitive) != 0)
        throw EQMXEditObjectError(QStringLiteral("IsParabola test needs \"H\" or \"V\" as first argument"));
    if (vertical != (ParabolaType == TParabolaType::ptUpDown))
        return false;
    TKXGraphPt v, q;
    if (!VarIsOrderedPair(vertex) || GetPointCount() < 2)
        return false;
    v = GetPoint(0)->GetValue();
    q = GetPoint(1)->GetValue();
    const TQMXAxisRanges r = GetAxisRanges();
    const double tx = Tolerance * (r.XMax - r.XMin);
    const double ty = Tolerance * (r.YMax - r.YMin);
    const double h = PointValueX(vertex), k = PointValueY(vertex);
    if (std::fabs(h - v.X) > tx || std::fabs(k - v.Y) > ty)
        return false;
    // The standard form must cross the box around the second point.
    auto d = [&](double x, double y) { return vertical ? k + a * (x - h) * (x - h) - y : h + a * (y - k) * (y - k) - x; };
    // Corners of the tolerance box around the second point. With a = 2, vertex (0,0), second point
    // (1,2) and margins of 0.1, the first gives 1.62 - 1.9 = -0.28 and the third 2.42 - 1.9 =
    // 0.52; the signs differ, so the curve crosses the box.
    const double corners[4] = {d(q.X - tx, q.Y - ty), d(q.X - tx, q.Y + ty), d(q.X + tx, q.Y - ty),
                               d(q.X + tx, q.Y + ty)};
    if (corners[0] == 0)
        return true;
    bool allPositive = true, allNegative = true;
    for (double value : corners) {
        allPositive = allPositive && value > 0;
        allNegative = allNegative && value < 0;
    }
    return !(allPositive || allNegative);
}

bool TQMXXYGraphEditParabola::HasYIntercept(double b)
{
    // Besides ruling out curves, this guarantees two points for the GetPoint calls below. The
    // later comparison is relative: 5 and 5.0004 agree, since the gap stays under 0.0005, while an
    // intercept of 0 needs an exact match.
    if (!IsLevel())
        return false;
    const TKXGraphPt v = GetPoint(0)->GetValue();
    const TKXGraphPt q = GetPoint(1)->GetValue();
    // Compared in single precision, relative to the smaller magnitude.
    if (float(std::fabs(v.Y - b)) > float(std::min(std::fabs(v.Y), std::fabs(b)) * 0.0001))
        return false;
    // A left-right form is only a ray, so it must head for or start on the Y axis. From (-3,2)
    // towards (1,2) it has the intercept; from (3,2) towards (5,2) it does not.
    if (ParabolaType == TParabolaType::ptUpDown)
        return true; // the horizontal line y = y0
    // The horizontal ray from the vertex towards the second point.
    return (v.X <= 0 && q.X > v.X) || (v.X >= 0 && q.X < v.X);
}

// Returns whether the name was recognised, separately from the value. IsVertical and IsHorizontal
// have two readings: for a straight form they describe the line, otherwise the direction of the
// parabola's axis.
bool TQMXXYGraphEditParabola::EvaluateOwnName(const QString &name, const TQMXEditArgs &args, Variant &result)
{
    const auto is = NameMatcher(name, int(args.size()));
    const bool twoPoints = GetPointCount() >= 2;
    // Default points stand in when two are not present. Branches that use v or q therefore check
    // twoPoints first, or a test such as IsLevel that is false without both points; keep that
    // order in the conditions.
    const TKXGraphPt v = twoPoints ? GetPoint(0)->GetValue() : TKXGraphPt();
    const TKXGraphPt q = twoPoints ? GetPoint(1)->GetValue() : TKXGraphPt();

    if (is("IsUp"))
        result = Variant(IsUp());
    else if (is("IsDown"))
        result = Variant(IsDown());
    else if (is("IsLeft"))
        result = Variant(IsLeft());
    else if (is("IsRight"))
        result = Variant(IsRight());
    else if (is("HasVertex", 2))
        result = Variant(twoPoints && std::fabs(ScaleX(args[0].toDouble()) - ScaleX(v.X)) <= Tolerance &&
                         std::fabs(ScaleY(args[1].toDouble()) - ScaleY(v.Y)) <= Tolerance);
    else if (is("VertexX")) {
        // Without two points the name still counts as handled, but result is left as it came in.
        if (twoPoints)
            result = Variant(v.X);
    } else if (is("VertexY")) {
        if (twoPoints)
            result = Variant(v.Y);
    } else if (is("IsParabola", 3))
        result = Variant(IsParabola(args[0], args[1], args[2].toDouble()));
    else if (is("IsVertical"))
        result = Variant(IsDegenerate() ? IsPlumb() : IsUp() || IsDown());
    else if (is("IsHorizontal"))
        result = Variant(IsDegenerate() ? IsLevel() : IsLeft() || IsRight());
    else if (is("HasYIntercept", 1))
        result = Variant(HasYIntercept(args[0].toDouble()));
    else if (is("Slope")) {
        // Only the level form yields a number; a plumb line has no finite slope and a true curve
        // no single one, so result stays untouched. Straight forms are only level or plumb, which
        // is why the signed slope names below are constantly false.
        if (IsLevel())
            result = Variant(0);
    } else if (is("HasSlope", 1))
        result = Variant(float(std::fabs(args[0].toDouble())) <= 0.0001f && IsLevel());
    else if (is("HasNegativeSlope") || is("HasPositiveSlope"))
        result = Variant(false);
    else if (is("HasZeroSlope"))
        result = Variant(IsLevel());
    else if (is("HasInfSlope"))
        result = Variant(IsPlumb());
    else if (is("IsParallelTo", 1))
        result = Variant(IsDegenerate() && IsParallelTo(v, q, name, args));
    else if (is("IsLinear"))
        result = Variant(IsDegenerate());
    else if (is("IsLine", 2))
        result = Variant(IsLevel() && IsLine(v, q, args[0].toDouble(), args[1].toDouble()));
    else
        return false;
    return true;
}
