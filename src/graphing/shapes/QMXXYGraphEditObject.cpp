/*
 * Holds the state and default geometry that the kinds of edit object build on. Points are stored
 * as expression texts and evaluated through the owner; the defining points come from those values,
 * and the shape queries work on them unless a kind overrides a step. Tolerances are applied after
 * dividing by the owner's axis ranges, or are multiplied back into graph units. The XML methods
 * store the texts rather than the values, and the helpers at the end convert arguments and raise
 * the errors of the property language.
 */
#include "graphing/shapes/QMXXYGraphEditObject.h"

#include "expr/QMXValueKinds.h"
#include "platform/xml/XmlDom.h"
#include "utils/KXStrUtils.h"

#include <cmath>
#include <limits>

using EditGeometry::Divide;

namespace {

// The mark for "the shape does not reach this value"; test it with `isnan`, as it equals nothing,
// itself included.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Linear interpolation along a polyline, by x (`alongX`) or by y. The first
// segment is widened by `eps` at its start and the last at its end, so a
// drawing that stops a little short still reaches the value.
double interpolateAlong(const EditGeometry::TKXGraphPtArray &pts, double value, double eps, bool alongX)
{
    const size_t n = pts.size();
    if (n < 2)
        return kNaN;
    // `u` is the coordinate being searched and `v` the one being answered, so one walk serves both
    // directions.
    auto u = [&](size_t i) { return alongX ? pts[i].X : pts[i].Y; };
    auto v = [&](size_t i) { return alongX ? pts[i].Y : pts[i].X; };
    for (size_t k = 1; k < n; ++k) {
        double lo, hi;
        if (k == 1) {
            // For u from 1 to 3 and `eps` 0.3 the segment accepts 0.7 to 3. With v from 2 to 6,
            // the value 0.8 is extrapolated to 1.6. Both `min` and `max` carry `eps`, since the
            // segment may run either way.
            lo = std::min(u(k), u(k - 1) - eps);
            hi = std::max(u(k), u(k - 1) + eps);
        } else if (k == n - 1) {
            lo = std::min(u(k) - eps, u(k - 1));
            hi = std::max(u(k) + eps, u(k - 1));
        } else {
            lo = std::min(u(k), u(k - 1));
            hi = std::max(u(k), u(k - 1));
        }
        // The first segment that covers the value wins. On (0,0), (2,4), (4,0) the search for y =
        // 2 gives x = 1 and does not go on to 3.
        if (lo <= value && value <= hi)
            return v(k - 1) + (value - u(k - 1)) * Divide(v(k) - v(k - 1), u(k) - u(k - 1));
    }
    return kNaN;
}

} // namespace

TQMXXYGraphEditObject::TQMXXYGraphEditObject(IQMXEditObjectOwner *owner) : Owner(owner) {}

TQMXXYGraphEditObject::~TQMXXYGraphEditObject() = default;

// ---- point list ----

TKXGraphExprPt *TQMXXYGraphEditObject::AddPoint()
{
    auto point = std::make_unique<TKXGraphExprPt>();
    if (Owner) {
        // The callback copies the owner pointer instead of reaching through this object. A later
        // change of `Owner` does not affect points already added, and the owner has to outlive
        // their evaluation.
        IQMXEditObjectOwner *owner = Owner;
        point->OnEvaluate = [owner](const QString &text) { return owner->EvaluatePointText(text); };
    }
    // Each point has its own heap allocation, so the returned pointer stays valid when the vector
    // grows. The object keeps ownership.
    m_points.push_back(std::move(point));
    return m_points.back().get();
}

EditGeometry::TKXGraphPtArray TQMXXYGraphEditObject::GetPointValues() const
{
    TKXGraphPtArray values;
    values.reserve(m_points.size());
    for (const auto &point : m_points)
        values.push_back(point->GetValue());
    return values;
}

void TQMXXYGraphEditObject::ResetToValues()
{
    UseExpr = false;
    for (const auto &point : m_points)
        point->SetValue(point->GetValue());
}

// The default vertices and shape points are routed through here, so overriding this one method
// also changes those, and with them interpolation, midpoint and slope tests.
EditGeometry::TKXGraphPtArray TQMXXYGraphEditObject::GetDefiningPoints() { return GetPointValues(); }

// ---- scaling ----

TQMXAxisRanges TQMXXYGraphEditObject::GetAxisRanges() const
{
    TQMXAxisRanges ranges;
    // When the owner reports no ranges, whatever the call left in `ranges` is replaced by the
    // defaults, which also serve an object without an owner.
    if (Owner && !Owner->GetAxisRanges(ranges))
        ranges = TQMXAxisRanges();
    return ranges;
}

double TQMXXYGraphEditObject::ScaleX(double x) const
{
    const TQMXAxisRanges r = GetAxisRanges();
    // On an axis from -10 to 10 the value 5 becomes 0.75. Values off the visible range fall below
    // 0 or above 1 and are not clamped.
    return Divide(x - r.XMin, r.XMax - r.XMin);
}

double TQMXXYGraphEditObject::ScaleY(double y) const
{
    const TQMXAxisRanges r = GetAxisRanges();
    return Divide(y - r.YMin, r.YMax - r.YMin);
}

double TQMXXYGraphEditObject::ScaleLengthX(double length) const
{
    const TQMXAxisRanges r = GetAxisRanges();
    // A length is not shifted by the axis start: 5 on an axis from -10 to 10 is 0.25, where the
    // coordinate 5 would be 0.75. The sign is kept.
    return Divide(length, r.XMax - r.XMin);
}

double TQMXXYGraphEditObject::ScaleLengthY(double length) const
{
    const TQMXAxisRanges r = GetAxisRanges();
    return Divide(length, r.YMax - r.YMin);
}

EditGeometry::TKXGraphPt TQMXXYGraphEditObject::ScalePt(const TKXGraphPt &p) const { return {ScaleX(p.X), ScaleY(p.Y)}; }

EditGeometry::TKXGraphPtArray TQMXXYGraphEditObject::ScalePoints(const TKXGraphPtArray &points) const
{
    TKXGraphPtArray scaled;
    scaled.reserve(points.size());
    for (const TKXGraphPt &p : points)
        scaled.push_back(ScalePt(p));
    return scaled;
}

// ---- lookup ----

TQMXXYGraphEditObject *TQMXXYGraphEditObject::FindEditObject(const QString &reference) const
{
    if (!Owner)
        return nullptr;
    QString name = reference;
    // A lone "@" is kept as it is, so the name does not become empty.
    if (name.size() > 1 && name.startsWith(QLatin1Char('@')))
        name.remove(0, 1);
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return Owner->FindEditObject(name);
    // "@G:A" looks up "A" in "G". Only the first colon splits, so further colons stay in the
    // object name.
    return Owner->FindGrapherEditObject(name.left(colon), name.mid(colon + 1));
}

bool TQMXXYGraphEditObject::IsObjectReference(const Variant &value)
{
    // The "@" is required here although `FindEditObject` also takes bare names; a plain text
    // argument is therefore not mistaken for an object.
    return value.isString() && value.toString().startsWith(QLatin1Char('@'));
}

TQMXXYGraphEditObject *TQMXXYGraphEditObject::FindReferenced(const Variant &value) const
{
    return IsObjectReference(value) ? FindEditObject(value.toString()) : nullptr;
}

// ---- simple geometric queries ----

bool TQMXXYGraphEditObject::IsLinear()
{
    const TKXGraphPtArray pts = GetDefiningPoints();
    if (pts.size() < 2)
        return false;
    if (pts.size() == 2)
        return true;
    // Interior points are measured against the chord between the two ends, in scaled units. On
    // axes 20 wide and high, with a level chord, a middle point 0.5 above it is 0.025 away and
    // passes, while 0.8 gives 0.04 and fails.
    const TKXGraphPt first = ScalePt(pts.front());
    const TKXGraphPt last = ScalePt(pts.back());
    for (size_t i = 1; i + 1 < pts.size(); ++i)
        if (EditGeometry::SegmentDistance(ScalePt(pts[i]), first, last) > Tolerance)
            return false;
    return true;
}

double TQMXXYGraphEditObject::GetYAtX(double x)
{
    const TQMXAxisRanges r = GetAxisRanges();
    // The tolerance is turned back into graph units because the points are not scaled here: a
    // range of 20 gives 0.6.
    return interpolateAlong(GetShapePoints(), x, Tolerance * (r.XMax - r.XMin), true);
}

double TQMXXYGraphEditObject::GetXAtY(double y)
{
    const TQMXAxisRanges r = GetAxisRanges();
    return interpolateAlong(GetShapePoints(), y, Tolerance * (r.YMax - r.YMin), false);
}

Variant TQMXXYGraphEditObject::GetMidPoint()
{
    const TKXGraphPtArray pts = GetShapePoints();
    const size_t n = pts.size();
    if (n == 0)
        return Variant();
    // The middle is found by point count, not by length along the shape. Five points give the
    // third one; four give the average of the second and third.
    if (n % 2 == 1)
        return PointVariant(pts[(n - 1) / 2]);
    const TKXGraphPt &a = pts[n / 2 - 1];
    const TKXGraphPt &b = pts[n / 2];
    return PointVariant({(a.X + b.X) / 2, (a.Y + b.Y) / 2});
}

// ---- slope-shape tests ----

std::vector<int> TQMXXYGraphEditObject::SlopeChanges()
{
    constexpr double kSlopeChange = 0.003;
    const TKXGraphPtArray s = ScalePoints(GetDefiningPoints());
    std::vector<int> changes;
    // Each step needs a point on both sides, so fewer than three points give no changes.
    for (size_t j = 1; j + 1 < s.size(); ++j) {
        const double s1 = Divide(s[j].Y - s[j - 1].Y, s[j].X - s[j - 1].X);
        const double s2 = Divide(s[j + 1].Y - s[j].Y, s[j + 1].X - s[j].X);
        // Dividing by the step in x makes the sign independent of drawing direction. The scaled
        // points (0,0), (0.5,0.25), (1,1) have slopes 0.5 and 1.5, so the result is 2; in reverse
        // order the difference and the step are both negative and it is 2 again.
        const double d = Divide(s2 - s1, s[j + 1].X - s[j].X);
        if (d > kSlopeChange)
            changes.push_back(1);
        else if (d < -kSlopeChange)
            changes.push_back(-1);
    }
    return changes;
}

bool TQMXXYGraphEditObject::HasNoInflections()
{
    bool rise = false, fall = false;
    for (int change : SlopeChanges())
        (change > 0 ? rise : fall) = true;
    // Only a mix of both signs counts as an inflection, so a straight line, which has no changes,
    // passes.
    return !(rise && fall);
}

namespace {

// A run of changes of sign `firstSign` followed only by the other sign.
bool changesInOrder(const std::vector<int> &changes, int firstSign)
{
    // With `firstSign` 1, the changes 1, 1, -1 pass, while 1, -1, 1 fails at the return to the
    // first sign and -1, 1 fails at once.
    bool first = false, second = false;
    for (int change : changes) {
        if (change == firstSign) {
            if (second)
                return false;
            first = true;
        } else {
            if (!first)
                return false;
            second = true;
        }
    }
    // Both runs must occur: a list that is empty or has a single sign is not a change of order.
    return first && second;
}

} // namespace

bool TQMXXYGraphEditObject::IsSlopeIncreasingDecreasing() { return changesInOrder(SlopeChanges(), 1); }

bool TQMXXYGraphEditObject::IsSlopeDecreasingIncreasing() { return changesInOrder(SlopeChanges(), -1); }

// ---- XML ----

void TQMXXYGraphEditObject::WriteXml(xml::XmlElement &element) const
{
    element.setAttribute("type", TypeName);
    // Most settings are written only when they differ from the default, and `ReadXml` gives a
    // missing attribute that same meaning. The colour is written every time, because its default
    // depends on the kind.
    if (UseExpr)
        element.setAttribute("useexpr", QStringLiteral("1"));
    if (!Label.isEmpty())
        element.setAttribute("label", Label);
    if (LabelPositionSet) {
        element.setAttribute("labelpositionset", QStringLiteral("true"));
        element.setAttribute("labeldx", FloatToAttr(LabelOffsetX));
        element.setAttribute("labeldy", FloatToAttr(LabelOffsetY));
        element.setAttribute("labelrefpoint", QString::number(LabelRefPoint));
    }
    if (Dashed == 1)
        element.setAttribute("dashed", QStringLiteral("1"));
    element.setAttribute("color", ColorToAttr(Color));
    if (ShowPoints)
        element.setAttribute("showpoints", QStringLiteral("1"));
    for (const auto &point : m_points) {
        xml::XmlElement child = element.appendElement(QStringLiteral("point"));
        // The texts are stored, not their values, so a point given by an expression can be
        // evaluated afresh after reading.
        child.setAttribute("x", point->XExpr);
        child.setAttribute("y", point->YExpr);
    }
}

void TQMXXYGraphEditObject::ReadXml(const xml::XmlElement &element)
{
    UseExpr = AttrToBool(element.attribute("useexpr"), false);
    Label = element.attribute("label");
    LabelPositionSet = AttrToBool(element.attribute("labelpositionset"), false);
    if (LabelPositionSet) {
        LabelOffsetX = AttrToFloat(element.attribute("labeldx"), 0);
        LabelOffsetY = AttrToFloat(element.attribute("labeldy"), 0);
        LabelRefPoint = AttrToInt(element.attribute("labelrefpoint"), 0);
    }
    // The current colour is the fallback, so a kind that sets its own in the constructor keeps it
    // when the attribute is missing.
    Color = AttrToColor(element.attribute("color"), Color);
    if (AttrToBool(element.attribute("dashed"), false))
        Dashed = 1;
    ShowPoints = AttrToBool(element.attribute("showpoints"), false);
    // Points are appended to those already present, so this expects an object whose list is still
    // empty.
    for (const xml::XmlElement &child : element.childElements()) {
        if (!child.hasTag("point"))
            continue;
        try {
            TKXGraphExprPt *point = AddPoint();
            point->XExpr = child.attribute("x");
            point->YExpr = child.attribute("y");
        } catch (const std::exception &) {
            // One bad point does not stop the others.
        }
    }
}

// ---- helpers ----

void TQMXXYGraphEditObject::RaiseInvalidProperty(const QString &property) const
{
    // Both texts go in with one `arg` call, so a "%2" inside `Name` is not taken for a place
    // marker.
    throw EQMXEditObjectError(QStringLiteral("@%1.%2 is not a valid property").arg(Name, property));
}

void TQMXXYGraphEditObject::RaiseTooFewArguments(const QString &property, int count) const
{
    throw EQMXEditObjectError(QStringLiteral("@%1.%2 needs at least %3 argument.").arg(Name, property).arg(count));
}

double TQMXXYGraphEditObject::PointValueX(const Variant &value)
{
    // This lets a property take a number or a point: asked for Y, both 3 and (3,5) mean x = 3.
    return VarIsOrderedPair(value) ? VarOrderedPairItem1(value).toDouble() : value.toDouble();
}

double TQMXXYGraphEditObject::PointValueY(const Variant &value)
{
    return VarIsOrderedPair(value) ? VarOrderedPairItem2(value).toDouble() : value.toDouble();
}

TQMXEditArgs TQMXXYGraphEditObject::ArgumentList(const Variant &args)
{
    // Callers can rely on the size alone: an empty value gives no arguments, an array its items,
    // and any other value a list of one.
    if (args.isEmpty())
        return {};
    if (args.isArray())
        return args.items();
    return {args};
}

Variant TQMXXYGraphEditObject::PointVariant(const TKXGraphPt &p) { return VarOrderedPairCreate(Variant(p.X), Variant(p.Y)); }
