// The property language of edit objects: what "@A.IsRightOf(@B)" or
// "@L.YMinEndPt.x(3)" asks of an object. `CheckProperty` validates a
// reference when a rule is parsed; `EvaluateProperty` answers it when the rule
// is evaluated. Kinds add names of their own and hand the rest to these.
#include "graphing/shapes/QMXXYGraphEditObject.h"

#include "expr/QMXValueKinds.h"

#include <cmath>
#include <functional>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

// The names every kind accepts, with their minimum argument counts. A name
// with a suffix (".x", ".y") is listed as written.
constexpr TQMXEditProperty kBaseProperties[] = {
    {"HasPoint", 2},        {"IsRightOf", 1},       {"IsLeftOf", 1},        {"IsAbove", 1},
    {"IsBelow", 1},         {"YMinEndPt", 0},       {"YMaxEndPt", 0},       {"XMinEndPt", 0},
    {"XMaxEndPt", 0},       {"YMinPt", 0},          {"YMaxPt", 0},          {"XMinPt", 0},
    {"XMaxPt", 0},          {"YMinEndPt.x", 0},     {"YMaxEndPt.x", 0},     {"XMinEndPt.x", 0},
    {"XMaxEndPt.x", 0},     {"YMinPt.x", 0},        {"YMaxPt.x", 0},        {"XMinPt.x", 0},
    {"XMaxPt.x", 0},        {"YMinEndPt.y", 0},     {"YMaxEndPt.y", 0},     {"XMinEndPt.y", 0},
    {"XMaxEndPt.y", 0},     {"YMinPt.y", 0},        {"YMaxPt.y", 0},        {"XMinPt.y", 0},
    {"XMaxPt.y", 0},        {"PassesThrough", 1},   {"X", 1},               {"Y", 1},
    {"FofX", 1},            {"FofY", 1},            {"Intersects", 1},      {"MidPt", 0},
    {"MidPt.x", 0},         {"MidPt.y", 0},         {"IntPt", 0},           {"IntPt.x", 0},
    {"IntPt.y", 0},         {"XIntercept", 0},      {"YIntercept", 0},      {"HasVertices", -1},
    {"HasNegativeXIntercept", 0}, {"HasNegativeYIntercept", 0}, {"HasPositiveXIntercept", 0},
    {"HasPositiveYIntercept", 0}, {"IsTangentTo", 1}, {"IsDashed", 0},      {"IsSolid", 0},
    {"HasNoInflections", 0}, {"SlopeIncreasingDecreasing", 0}, {"SlopeDecreasingIncreasing", 0},
};
// The count is pinned here, so adding or removing a name also means changing this number, or the
// build stops.
static_assert(std::size(kBaseProperties) == 54);

// The end point (first or last) or extreme point chosen by `better`; ends
// prefer the last on a tie, extremes the first.
TKXGraphPt endPoint(const TKXGraphPtArray &pts, const std::function<bool(const TKXGraphPt &, const TKXGraphPt &)> &better)
{
    // Only the two ends are looked at, whatever lies between them. `front` and `back` are
    // undefined on an empty list, so the caller must rule that out, as `withPoints` does.
    const TKXGraphPt &first = pts.front();
    const TKXGraphPt &last = pts.back();
    return better(first, last) ? first : last;
}

TKXGraphPt extremePoint(const TKXGraphPtArray &pts,
                        const std::function<bool(const TKXGraphPt &, const TKXGraphPt &)> &better)
{
    // Starting from the first point needs a non-empty list. The tie rule rests on `better` being a
    // strict comparison: for Y values 3, 1, 1 the minimum is the second point, while a "less or
    // equal" test would move on to the third.
    TKXGraphPt best = pts.front();
    for (const TKXGraphPt &p : pts)
        if (better(p, best))
            best = p;
    return best;
}

// NaN is how the intercept getters say that the shape does not reach the axis. As an empty Variant
// it reads as "no answer" to `EvaluateAfterBase`. The positive and negative intercept names
// compare the raw number instead, and NaN makes both of them false, as does an intercept of
// exactly 0.
Variant numberOrEmpty(double value) { return std::isnan(value) ? Variant() : Variant(value); }

} // namespace

bool TQMXXYGraphEditObject::CheckNameIn(std::span<const TQMXEditProperty> table, const QString &name,
                                        int argCount) const
{
    // The whole name is matched, suffix included, so "YMinEndPt.x" needs an entry of its own
    // beside "YMinEndPt".
    for (const TQMXEditProperty &info : table) {
        if (!SameName(name, info.name))
            continue;
        // Only a shortage raises; surplus arguments pass. A minimum of -1 is below every real
        // count, so such a name passes even with no arguments.
        if (info.minArgs > argCount)
            RaiseTooFewArguments(name, info.minArgs);
        return true;
    }
    return false;
}

void TQMXXYGraphEditObject::CheckProperty(const QString &name, int argCount)
{
    // Two errors can leave here: a known name with too few arguments raises inside `CheckNameIn`,
    // and an unknown name raises below.
    if (!CheckNameIn(kBaseProperties, name, argCount))
        RaiseInvalidProperty(name);
}

void TQMXXYGraphEditObject::EvaluateAfterBase(const QString &name, const Variant &args, Variant &result,
                                              const std::function<bool(const TQMXEditArgs &, Variant &)> &own)
{
    // The class is named explicitly to bypass virtual dispatch. A kind's override of
    // `EvaluateProperty` that calls this helper would otherwise be entered again without end.
    TQMXXYGraphEditObject::EvaluateProperty(name, args, result);
    if (!result.isEmpty())
        return;
    // `own` has to return true and also fill `result`. A base name that matched but gave an empty
    // value, such as the midpoint of an object without points, comes this way too and raises
    // unless `own` answers it.
    if (!own(ArgumentList(args), result) || result.isEmpty())
        RaiseInvalidProperty(name);
}

void TQMXXYGraphEditObject::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    // Cleared first, because an empty result is the sign of an unanswered name and a value left by
    // the caller would be taken for an answer.
    result = Variant();
    const TQMXEditArgs list = ArgumentList(args);
    // Only the first dot splits: "YMinEndPt.x" gives "YMinEndPt" and "x", and a name without a dot
    // is all base.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    // A reference without a property name yields the object's own reference text, for example
    // "@B". It starts with "@", so `IsObjectReference` accepts it when it is passed on as an
    // argument of another property.
    if (base.isEmpty()) {
        result = Variant(QLatin1Char('@') + Name);
        return;
    }
    // Set for the end, extreme and middle points only. `FofX`, `FofY` and `IntPt` use their
    // arguments as input, so these must not be compared with the result afterwards.
    bool isPoint = false;
    EvaluateBaseName(name, base, list, result, isPoint);

    // A point result with arguments is compared with them.
    if (isPoint) {
        // For "@L.YMinEndPt.x(3)" on the points (3,1) and (5,4), the base name gives (3,1) and the
        // suffix picks `XEquals` against 3. Without a suffix the whole point is compared.
        if (list.size() == 1) {
            if (suffix.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0)
                result = Variant(XEquals(result, list[0]));
            else if (suffix.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
                result = Variant(YEquals(result, list[0]));
            else if (suffix.isEmpty())
                result = Variant(PointsEqual(result, list[0]));
        } else if (list.size() == 2) {
            // Two arguments are taken as the ends of a segment, and the suffix plays no part. With
            // three or more the point is left as it is.
            result = Variant(PointOnSegment(result, list[0], list[1]));
        }
    }
    // A pair with a component suffix gives that component.
    if (VarIsOrderedPair(result)) {
        // A comparison above has already replaced the pair with a truth value, so this step serves
        // points asked without arguments and the pairs from names such as `FofX`.
        if (suffix.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0)
            result = VarOrderedPairItem1(result);
        else if (suffix.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
            result = VarOrderedPairItem2(result);
    }
}

// Picks the one branch whose word equals `base` and leaves `result` empty when none does; it does
// not raise for an unknown name itself, so that a kind can still try its own names.
void TQMXXYGraphEditObject::EvaluateBaseName(const QString &fullName, const QString &base, const TQMXEditArgs &args,
                                             Variant &result, bool &isPoint)
{
    const int count = int(args.size());
    // The matcher keeps references to `base` and `fullName`, so it must not outlive this call. It
    // matches the base but reports the full name, so an error shows the suffix as the rule wrote
    // it.
    const auto is = NameMatcher(base, count, fullName);
    auto withPoints = [&](auto choose) {
        // The points are fetched only once a name has matched. An object without points still
        // counts as a point answer, but with an empty `result`, and the check below keeps `choose`
        // away from the empty list.
        const TKXGraphPtArray pts = GetDefiningPoints();
        isPoint = true;
        if (!pts.empty())
            result = PointVariant(choose(pts));
    };
    using P = const TKXGraphPt &;

    // In these branches the minimum count given to `is` must cover the highest index read from
    // `args`, since the matcher raises before the branch runs.
    if (is("HasPoint", 2))
        result = Variant(HasPoint(args[0].toDouble(), args[1].toDouble()));
    else if (is("IsRightOf", 1))
        result = Variant(IsOnSide(0, args[0]));
    else if (is("IsLeftOf", 1))
        result = Variant(IsOnSide(1, args[0]));
    else if (is("IsAbove", 1))
        result = Variant(IsOnSide(2, args[0]));
    else if (is("IsBelow", 1))
        result = Variant(IsOnSide(3, args[0]));
    else if (is("YMinEndPt"))
        withPoints([](const TKXGraphPtArray &p) { return endPoint(p, [](P a, P b) { return a.Y < b.Y; }); });
    else if (is("YMaxEndPt"))
        withPoints([](const TKXGraphPtArray &p) { return endPoint(p, [](P a, P b) { return a.Y > b.Y; }); });
    else if (is("XMinEndPt"))
        withPoints([](const TKXGraphPtArray &p) { return endPoint(p, [](P a, P b) { return a.X < b.X; }); });
    else if (is("XMaxEndPt"))
        withPoints([](const TKXGraphPtArray &p) { return endPoint(p, [](P a, P b) { return a.X > b.X; }); });
    else if (is("YMinPt"))
        withPoints([](const TKXGraphPtArray &p) { return extremePoint(p, [](P a, P b) { return a.Y < b.Y; }); });
    else if (is("YMaxPt"))
        withPoints([](const TKXGraphPtArray &p) { return extremePoint(p, [](P a, P b) { return a.Y > b.Y; }); });
    else if (is("XMinPt"))
        withPoints([](const TKXGraphPtArray &p) { return extremePoint(p, [](P a, P b) { return a.X < b.X; }); });
    else if (is("XMaxPt"))
        withPoints([](const TKXGraphPtArray &p) { return extremePoint(p, [](P a, P b) { return a.X > b.X; }); });
    else if (is("Y", 1))
        result = Variant(GetYAtX(PointValueX(args[0])));
    else if (is("X", 1))
        result = Variant(GetXAtY(PointValueY(args[0])));
    else if (is("FofY", 1))
        result = PointVariant({GetXAtY(PointValueY(args[0])), PointValueY(args[0])});
    else if (is("FofX", 1))
        result = PointVariant({PointValueX(args[0]), GetYAtX(PointValueX(args[0]))});
    else if (is("PassesThrough")) {
        // The point may come as one ordered pair or as two numbers: ((2,3)) and (2,3) ask the
        // same. A single plain number gets past the minimum of 1 in the table and is caught only
        // here, where the value can be inspected.
        if (count == 1 && VarIsOrderedPair(args[0]))
            result = Variant(PassesThrough(PointValueX(args[0]), PointValueY(args[0])));
        else if (count == 2)
            result = Variant(PassesThrough(args[0].toDouble(), args[1].toDouble()));
        else
            RaiseTooFewArguments(fullName, 2);
    } else if (is("Intersects", 1))
        result = Variant(Intersects(args));
    else if (is("HasVertices"))
        result = Variant(HasVertices(args));
    else if (is("MidPt")) {
        // The midpoint arrives as a ready pair, or empty, so it bypasses `withPoints` and has to
        // mark itself as a point.
        result = GetMidPoint();
        isPoint = true;
    } else if (is("IntPt", 1))
        result = IntPt(args);
    else if (is("XIntercept"))
        result = numberOrEmpty(GetXIntercept());
    else if (is("YIntercept"))
        result = numberOrEmpty(GetYIntercept());
    else if (is("IsConcave"))
        result = Variant(IsConcave());
    else if (is("IsConvex"))
        result = Variant(IsConvex());
    else if (is("HasNegativeXIntercept"))
        result = Variant(GetXIntercept() < 0);
    else if (is("HasNegativeYIntercept"))
        result = Variant(GetYIntercept() < 0);
    else if (is("HasPositiveXIntercept"))
        result = Variant(GetXIntercept() > 0);
    else if (is("HasPositiveYIntercept"))
        result = Variant(GetYIntercept() > 0);
    else if (is("IsTangentTo", 1))
        result = Variant(IsTangentTo(args));
    else if (is("IsDashed"))
        result = Variant(Dashed == 1);
    else if (is("IsSolid"))
        result = Variant(Dashed != 1);
    else if (is("SlopeIncreasingDecreasing"))
        result = Variant(IsSlopeIncreasingDecreasing());
    else if (is("SlopeDecreasingIncreasing"))
        result = Variant(IsSlopeDecreasingIncreasing());
}
