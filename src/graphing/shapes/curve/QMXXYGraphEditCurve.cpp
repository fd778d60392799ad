/*
 * Answers slope, shape and concavity questions about a drawn curve from its stored points.
 * CheckProperty tests a name and its argument count against the table, and EvaluateProperty passes
 * the curve's own names to EvaluateCurveName. The shape tests read the first m_pointCount points
 * in stored order, without sorting them by x.
 */
#include "graphing/shapes/curve/QMXXYGraphEditCurve.h"

#include <cmath>

namespace {

// "HasSlope" is the last entry: only the kinds that check it see it.
constexpr TQMXEditProperty kCurveProperties[] = {
    {"X", 1},          {"Y", 1},          {"HasNegativeSlope", 0}, {"HasPositiveSlope", 0},
    {"HasZeroSlope", 0}, {"HasInfSlope", 0}, {"IsParallelTo", 1},    {"IsHorizontal", 0},
    {"IsVertical", 0}, {"IsInvertedUShaped", 0}, {"IsUShaped", 0},  {"IsConcave", 0},
    {"IsConvex", 0},   {"IsLinear", 0},   {"HasSlope", 1},
};

} // namespace

TQMXXYGraphEditCurve::TQMXXYGraphEditCurve(IQMXEditObjectOwner *owner, int pointCount, bool checksHasSlope)
    : TQMXXYGraphEditObject(owner), m_pointCount(pointCount), m_checksHasSlope(checksHasSlope)
{
}

int TQMXXYGraphEditCurve::ChordSide() const
{
    try {
        const TKXGraphPtArray p = GetPointValues();
        // Without an inner point the loop below would not run and `above` would stay true, so
        // fewer than three points must leave here.
        if (int(p.size()) < m_pointCount || m_pointCount < 3)
            return 0;
        const TKXGraphPt &first = p.front();
        const TKXGraphPt &last = p[size_t(m_pointCount - 1)];
        // A vertical chord has no slope to divide out, and no side counts as above it.
        if (last.X == first.X)
            return 0;
        const double m = (last.Y - first.Y) / (last.X - first.X);
        bool above = true, below = true;
        for (int i = 1; i + 1 < m_pointCount; ++i) {
            // Chord height minus point height, both measured from the first point. For (0,0),
            // (1,3), (2,2) the slope is 1 and d = 1 - 3 = -2, so the result is -1, concave. A
            // point on the chord gives 0 and clears both flags.
            const double d = (p[size_t(i)].X - first.X) * m - (p[size_t(i)].Y - first.Y);
            above = above && d < 0;
            below = below && d > 0;
        }
        return above ? -1 : below ? 1 : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

bool TQMXXYGraphEditCurve::IsInvertedUShaped() const
{
    const TKXGraphPtArray p = GetPointValues();
    if (int(p.size()) < m_pointCount || m_pointCount < 3)
        return false;
    const double y0 = p.front().Y, yn = p[size_t(m_pointCount - 1)].Y;
    // Strict on both sides: (0,0), (1,2), (2,2) fails because 2 > 2 is false, although ChordSide
    // calls the same points concave.
    for (int i = 1; i + 1 < m_pointCount; ++i)
        if (!(p[size_t(i)].Y > y0 && p[size_t(i)].Y > yn))
            return false;
    return true;
}

bool TQMXXYGraphEditCurve::IsUShaped() const
{
    const TKXGraphPtArray p = GetPointValues();
    if (int(p.size()) < m_pointCount || m_pointCount < 3)
        return false;
    const double y0 = p.front().Y, yn = p[size_t(m_pointCount - 1)].Y;
    for (int i = 1; i + 1 < m_pointCount; ++i)
        if (!(p[size_t(i)].Y < y0 && p[size_t(i)].Y < yn))
            return false;
    return true;
}

void TQMXXYGraphEditCurve::CheckProperty(const QString &name, int argCount)
{
    // Dropping the last entry hides "HasSlope", so a new name must go before it in the table.
    const std::span<const TQMXEditProperty> all(kCurveProperties);
    if (!CheckNameIn(m_checksHasSlope ? all : all.first(all.size() - 1), name, argCount))
        TQMXXYGraphEditObject::CheckProperty(name, argCount);
}

void TQMXXYGraphEditCurve::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    EvaluateAfterBase(name, args, result,
                      [&](const TQMXEditArgs &list, Variant &out) { return EvaluateCurveName(name, list, out); });
}

bool TQMXXYGraphEditCurve::EvaluateCurveName(const QString &name, const TQMXEditArgs &args, Variant &result)
{
    // HasSlopeKind takes 0 for zero, 1 for positive, 2 for negative, 3 for infinite and 4 for the
    // slope given as argument. Returning false leaves `result` untouched.
    const auto is = NameMatcher(name, int(args.size()));
    if (is("HasNegativeSlope"))
        result = Variant(HasSlopeKind(2));
    else if (is("HasPositiveSlope"))
        result = Variant(HasSlopeKind(1));
    else if (is("HasZeroSlope") || is("IsHorizontal"))
        result = Variant(HasSlopeKind(0));
    else if (is("HasInfSlope") || is("IsVertical"))
        result = Variant(HasSlopeKind(3));
    else if (is("IsParallelTo", 1))
        result = Variant(true);
    else if (is("IsInvertedUShaped"))
        result = Variant(IsInvertedUShaped());
    else if (is("IsUShaped"))
        result = Variant(IsUShaped());
    else if (is("IsLinear"))
        result = Variant(IsLinear());
    else if (is("HasSlope", 1))
        result = Variant(HasSlopeKind(4, args[0].toDouble()));
    else if (is("HasNoInflections"))
        result = Variant(HasNoInflections());
    else
        return false;
    return true;
}
