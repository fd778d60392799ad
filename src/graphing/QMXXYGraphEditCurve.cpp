/*
 * Answers property queries about a curve given by a fixed number of points, such as whether it is
 * U-shaped or slopes upwards. CheckProperty validates a name and its argument count against a
 * table. EvaluateProperty asks the base class first and turns to EvaluateCurveName only when that
 * gives no result. The shape tests fetch the points through GetPointValues at each call and keep
 * nothing between calls.
 */
#include "graphing/QMXXYGraphEditCurve.h"

#include <cmath>

namespace {

struct CurveProperty {
    const char *name;
    int minArgs;
};

// "HasSlope" is the last entry: only the kinds that check it see it.
constexpr CurveProperty kCurveProperties[] = {
    {"X", 1},          {"Y", 1},          {"HasNegativeSlope", 0}, {"HasPositiveSlope", 0},
    {"HasZeroSlope", 0}, {"HasInfSlope", 0}, {"IsParallelTo", 1},    {"IsHorizontal", 0},
    {"IsVertical", 0}, {"IsInvertedUShaped", 0}, {"IsUShaped", 0},  {"IsConcave", 0},
    {"IsConvex", 0},   {"IsLinear", 0},   {"HasSlope", 1},
};

bool sameName(const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

TQMXXYGraphEditCurve::TQMXXYGraphEditCurve(IQMXEditObjectOwner *owner, int pointCount, bool checksHasSlope)
    : TQMXXYGraphEditObject(owner), m_pointCount(pointCount), m_checksHasSlope(checksHasSlope)
{
}

// The slope m of the chord from the first to the last point gives the chord's height at each inner
// x, and d is that height minus the point's. For (0,0), (1,2), (2,0), m is 0 and d is -2, so the
// point lies above and the result is -1; with (1,-2) in the middle it is 1. Inner points on both
// sides or on the chord, a vertical chord, too few points or an error give 0.
int TQMXXYGraphEditCurve::ChordSide() const
{
    try {
        const TKXGraphPtArray p = GetPointValues();
        if (int(p.size()) < m_pointCount || m_pointCount < 3)
            return 0;
        const TKXGraphPt &first = p.front();
        const TKXGraphPt &last = p[size_t(m_pointCount - 1)];
        if (last.X == first.X)
            return 0;
        const double m = (last.Y - first.Y) / (last.X - first.X);
        bool above = true, below = true;
        for (int i = 1; i + 1 < m_pointCount; ++i) {
            const double d = (p[size_t(i)].X - first.X) * m - (p[size_t(i)].Y - first.Y);
            above = above && d < 0;
            below = below && d > 0;
        }
        return above ? -1 : below ? 1 : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

// The comparison is strict: y values 0, 3, 1 pass, but 0, 1, 1 fail because an inner point must
// exceed both ends. Unlike in ChordSide, errors from GetPointValues pass to the caller.
bool TQMXXYGraphEditCurve::IsInvertedUShaped() const
{
    const TKXGraphPtArray p = GetPointValues();
    if (int(p.size()) < m_pointCount || m_pointCount < 3)
        return false;
    const double y0 = p.front().Y, yn = p[size_t(m_pointCount - 1)].Y;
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
    for (const CurveProperty &info : kCurveProperties) {
        // Without m_checksHasSlope the HasSlope entry is skipped and the name goes on to the base
        // class's check.
        if (!sameName(name, info.name) || (!m_checksHasSlope && sameName(name, "HasSlope")))
            continue;
        if (info.minArgs > argCount)
            RaiseTooFewArguments(name, info.minArgs);
        return;
    }
    TQMXXYGraphEditObject::CheckProperty(name, argCount);
}

void TQMXXYGraphEditCurve::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    TQMXXYGraphEditObject::EvaluateProperty(name, args, result);
    if (!result.isEmpty())
        return;
    if (!EvaluateCurveName(name, ArgumentList(args), result) || result.isEmpty())
        RaiseInvalidProperty(name);
}

bool TQMXXYGraphEditCurve::EvaluateCurveName(const QString &name, const TQMXEditArgs &args, Variant &result)
{
    const int count = int(args.size());
    // The word is matched before the arguments are counted, so a shortage is reported only for the
    // property asked for, and ahead of the read of args[0].
    auto is = [&](const char *word, int minArgs = 0) {
        if (!sameName(name, word))
            return false;
        if (count < minArgs)
            RaiseTooFewArguments(name, minArgs);
        return true;
    };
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
