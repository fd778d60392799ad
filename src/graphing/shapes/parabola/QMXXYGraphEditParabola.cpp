/*
 * Answers geometric questions about a parabola held as two points and an orientation: where
 * another object lies, whether the curve touches it, and what coordinates the given points have.
 * Geometry is the common gate, and without two points the tests that use it return false or fall
 * back to the base class. Residual measures how far a position is from the curve along its axis;
 * Inside and Outside read its sign, and IsOnSide combines those two with the opening direction.
 * PassesThrough and IsTangentTo derive the focal parameter themselves, because they treat straight
 * forms differently.
 */
#include "graphing/shapes/parabola/QMXXYGraphEditParabola.h"

#include "platform/xml/XmlDom.h"

#include <cmath>

using EditGeometry::Divide;
using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

// Relative comparison, so 1000 allows a gap of about 1e-9. Against zero the margin shrinks with
// the other value, and only an exact zero matches.
bool nearlyEqual(double a, double b) { return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b)); }

// The list position is the enum's numeric value: WriteXml indexes it with int(ParabolaType) and
// ReadXml casts back. Reordering the words would change the meaning of saved files.
const QStringList &parabolaTypeWords()
{
    static const QStringList words{QStringLiteral("updown"), QStringLiteral("leftright")};
    return words;
}

} // namespace

TQMXXYGraphEditParabola::TQMXXYGraphEditParabola(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
{
    TypeName = QStringLiteral("parabola");
}

// Copies the points out; when it returns false neither output has been assigned, so callers must
// test the result first.
bool TQMXXYGraphEditParabola::Geometry(TKXGraphPt &vertex, TKXGraphPt &point) const
{
    if (GetPointCount() < 2)
        return false;
    vertex = GetPoint(0)->GetValue();
    point = GetPoint(1)->GetValue();
    return true;
}

void TQMXXYGraphEditParabola::WriteXml(xml::XmlElement &element) const
{
    TQMXXYGraphEditObject::WriteXml(element);
    element.setAttribute("parabolatype", parabolaTypeWords().at(int(ParabolaType)));
}

void TQMXXYGraphEditParabola::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphEditObject::ReadXml(element);
    ParabolaType = TParabolaType(AttrToEnum(element.attribute("parabolatype"), parabolaTypeWords(), 0));
}

// The samples depend on the current axis ranges, so they are computed on each call. With fewer
// than two points the raw points are returned instead.
TKXGraphPtArray TQMXXYGraphEditParabola::GetDefiningPoints()
{
    TKXGraphPt v, p;
    if (!Geometry(v, p))
        return GetPointValues();
    const TQMXAxisRanges r = GetAxisRanges();
    return EditGeometry::ParabolaPoints(ParabolaType, v, p, r.XMin, r.XMax, r.YMin, r.YMax);
}

// ---- orientation and straight forms ----

bool TQMXXYGraphEditParabola::IsUp()
{
    TKXGraphPt v, p;
    // The curve opens from the vertex towards the second point: (0,0) and (2,4) open upwards.
    // Equal heights give neither up nor down.
    return Geometry(v, p) && ParabolaType == TParabolaType::ptUpDown && v.Y < p.Y;
}

bool TQMXXYGraphEditParabola::IsDown()
{
    TKXGraphPt v, p;
    return Geometry(v, p) && ParabolaType == TParabolaType::ptUpDown && v.Y > p.Y;
}

bool TQMXXYGraphEditParabola::IsLeft()
{
    TKXGraphPt v, p;
    return Geometry(v, p) && ParabolaType == TParabolaType::ptLeftRight && v.X > p.X;
}

bool TQMXXYGraphEditParabola::IsRight()
{
    TKXGraphPt v, p;
    return Geometry(v, p) && ParabolaType == TParabolaType::ptLeftRight && v.X < p.X;
}

bool TQMXXYGraphEditParabola::IsLevel()
{
    TKXGraphPt v, p;
    if (!Geometry(v, p))
        return false;
    const TQMXAxisRanges r = GetAxisRanges();
    // The tolerance is a fraction of the axis range, so the permitted height difference grows with
    // the graph. The X values must differ, otherwise coincident points would count as a line.
    return p.X != v.X && std::fabs(p.Y - v.Y) <= Tolerance * (r.YMax - r.YMin);
}

bool TQMXXYGraphEditParabola::IsPlumb()
{
    TKXGraphPt v, p;
    if (!Geometry(v, p))
        return false;
    const TQMXAxisRanges r = GetAxisRanges();
    return std::fabs(p.X - v.X) <= Tolerance * (r.XMax - r.XMin) && p.Y != v.Y;
}

// ---- inside and outside ----

bool TQMXXYGraphEditParabola::Residual(double x, double y, double &residual, double &p)
{
    TKXGraphPt v, q;
    if (!Geometry(v, q))
        return false;
    // The curve in axis-free form: w - w0 = (u - u0)^2 / (4p).
    const bool upDown = ParabolaType == TParabolaType::ptUpDown;
    // Swapping the coordinates here lets one formula serve both orientations: u runs across the
    // axis, w along it.
    const double u = upDown ? x : y, w = upDown ? y : x;
    const double u0 = upDown ? v.X : v.Y, w0 = upDown ? v.Y : v.X;
    const double u1 = upDown ? q.X : q.Y, w1 = upDown ? q.Y : q.X;
    const double dw = w1 - w0;
    // Equal w values would make the next division divide by zero.
    if (dw == 0)
        return false;
    // Vertex (1,2) and point (3,4) on an up-down curve give 4 / (4 * 2) = 0.5, so the curve is 2 +
    // (x - 1)^2 / 2.
    p = (u1 - u0) * (u1 - u0) / (4 * dw);
    // p is zero when the second point lies straight along the axis from the vertex; the residual
    // would then divide by zero.
    if (p == 0 || !std::isfinite(p))
        return false;
    // Positive when the curve has the larger w at this u. With the curve above, (1,5) gives 0 + 2
    // - 5 = -3.
    residual = (u - u0) * (u - u0) / (4 * p) + w0 - w;
    return std::isfinite(residual);
}

bool TQMXXYGraphEditParabola::Inside(double x, double y)
{
    double residual, p;
    if (!Residual(x, y, residual, p))
        return false;
    // The residual runs along the parabola's axis, so the tolerance is scaled for that axis.
    // Positions within the band of this width are neither inside nor outside.
    const double tol = ParabolaType == TParabolaType::ptUpDown ? ScaleLengthY(Tolerance) : ScaleLengthX(Tolerance);
    // The sign of p tells the opening direction, which decides which sign of the residual lies on
    // the focus side.
    return p > 0 ? residual < -tol : residual > tol;
}

bool TQMXXYGraphEditParabola::Outside(double x, double y)
{
    double residual, p;
    if (!Residual(x, y, residual, p))
        return false;
    const double tol = ParabolaType == TParabolaType::ptUpDown ? ScaleLengthY(Tolerance) : ScaleLengthX(Tolerance);
    return p > 0 ? residual > tol : residual < -tol;
}

// Handles only a single-point object; anything else goes to the base class. When the side asked
// about lies along the axis, Inside or Outside alone decides. Across the axis, the point must be
// outside and also beyond the vertex by more than the tolerance.
bool TQMXXYGraphEditParabola::IsOnSide(int side, const Variant &other)
{
    TQMXXYGraphEditObject *object = FindReferenced(other);
    TKXGraphPt v, q;
    if (!object || object->GetPointCount() != 1 || !Geometry(v, q))
        return TQMXXYGraphEditObject::IsOnSide(side, other);
    const TKXGraphPt pt = object->GetPoint(0)->GetValue();
    const double tolX = ScaleLengthX(Tolerance);
    const double tolY = ScaleLengthY(Tolerance);
    const bool left = IsLeft(), right = IsRight(), up = IsUp(), down = IsDown();
    switch (side) {
    case 0: // the parabola right of the point
        if (left)
            return Inside(pt.X, pt.Y);
        if (right)
            return Outside(pt.X, pt.Y);
        return (up || down) && Outside(pt.X, pt.Y) && pt.X - v.X < -tolX;
    case 1:
        if (left)
            return Outside(pt.X, pt.Y);
        if (right)
            return Inside(pt.X, pt.Y);
        return (up || down) && Outside(pt.X, pt.Y) && pt.X - v.X > tolX;
    case 2: // the parabola above the point
        if (up)
            return Outside(pt.X, pt.Y);
        if (down)
            return Inside(pt.X, pt.Y);
        return (left || right) && Outside(pt.X, pt.Y) && pt.Y - v.Y < -tolY;
    case 3:
        if (up)
            return Inside(pt.X, pt.Y);
        if (down)
            return Outside(pt.X, pt.Y);
        return (left || right) && Outside(pt.X, pt.Y) && pt.Y - v.Y > tolY;
    }
    return false;
}

// ---- contact ----

bool TQMXXYGraphEditParabola::PassesThrough(double x, double y)
{
    TKXGraphPt v, q;
    if (!Geometry(v, q))
        return false;
    const TQMXAxisRanges r = GetAxisRanges();
    const bool upDown = ParabolaType == TParabolaType::ptUpDown;
    // Work in (u, w): u along the parabola's cross axis, w along its axis.
    const double tu = Tolerance * (upDown ? r.XMax - r.XMin : r.YMax - r.YMin);
    const double tw = Tolerance * (upDown ? r.YMax - r.YMin : r.XMax - r.XMin);
    const double u = upDown ? x : y, w = upDown ? y : x;
    const double u0 = upDown ? v.X : v.Y, w0 = upDown ? v.Y : v.X;
    const double u1 = upDown ? q.X : q.Y, w1 = upDown ? q.Y : q.X;
    // The position becomes a box, with half-widths taken from each axis range, and contact is
    // tested against that box.
    const double uLo = u - tu, uHi = u + tu, wLo = w - tw, wHi = w + tw;
    if (std::fabs(w1 - w0) <= 1e-6)
        return wLo <= w0 && w0 <= wHi; // the straight line through the vertex
    const double p = (u1 - u0) * (u1 - u0) / (4 * (w1 - w0));
    if (std::fabs(p) <= 1e-6) {
        // A ray from the vertex along the axis towards the second point.
        if (!(uLo <= u0 && u0 <= uHi))
            return false;
        // The ray has only one end, at w0, so the box is compared with that end alone. From w0 = 5
        // towards 0, a box touches when its lower edge is at most 5.
        return w0 >= w1 ? w0 >= wLo : w0 <= wHi;
    }
    auto f = [&](double s) { return (s - u0) * (s - u0) / (4 * p) + w0; };
    // Compares the curve with the four box corners; mixed signs, or a zero, mean contact. For y =
    // x^2 and a box of half-width 0.1 around (1,1), 0.81 - 1.1 is negative and 1.21 - 1.1
    // positive, so it passes.
    const double d[4] = {f(uLo) - wHi, f(uHi) - wHi, f(uLo) - wLo, f(uHi) - wLo};
    bool allPositive = true, allNegative = true;
    for (double value : d) {
        allPositive = allPositive && value > 0;
        allNegative = allNegative && value < 0;
    }
    return !(allPositive || allNegative);
}

// Works in scaled coordinates and takes the line through each consecutive pair of the other
// object's shape points. One tangent line is enough.
bool TQMXXYGraphEditParabola::IsTangentTo(const TQMXEditArgs &args)
{
    TKXGraphPt v, q;
    if (args.size() != 1 || !Geometry(v, q))
        return false;
    TQMXXYGraphEditObject *other = FindReferenced(args[0]);
    if (!other)
        return false;
    const TKXGraphPtArray s = ScalePoints(other->GetShapePoints());
    const TKXGraphPt vs = ScalePt(v);
    const TKXGraphPt qs = ScalePt(q);
    const bool upDown = ParabolaType == TParabolaType::ptUpDown;
    // Straight forms have no focal parameter: the division fails the rule.
    const double ps = upDown ? Divide((qs.X - vs.X) * (qs.X - vs.X), 4 * (qs.Y - vs.Y))
                             : Divide((qs.Y - vs.Y) * (qs.Y - vs.Y), 4 * (qs.X - vs.X));
    constexpr double kDiscriminantTolerance = 0.0009;
    for (size_t k = 1; k < s.size(); ++k) {
        const double dx = s[k].X - s[k - 1].X;
        // A vertical line has no slope to divide out. Only a sideways parabola can be tangent to
        // it, and only at its vertex.
        if (std::fabs(dx) <= 1e-16) {
            if (!upDown && std::fabs(s[k].X - vs.X) <= Tolerance)
                return true;
            continue;
        }
        const double m = (s[k].Y - s[k - 1].Y) / dx;
        const double b = s[k].Y - m * s[k].X;
        // Zero when line and curve meet in a single point, the condition for a vanishing
        // discriminant. For y = x^2 (ps = 0.25) and y = 2x - 1 it is -1 + 0.25 * 4 = 0.
        const double residual = upDown ? b + ps * m * m + m * vs.X - vs.Y : ps - m * b - m * m * vs.X + m * vs.Y;
        if (std::fabs(residual) <= kDiscriminantTolerance)
            return true;
    }
    return false;
}

// The coordinates of the two given points are returned exactly before the base lookup is tried.
// The vertex wins if both match.
double TQMXXYGraphEditParabola::GetXAtY(double y)
{
    TKXGraphPt v, q;
    if (Geometry(v, q)) {
        if (nearlyEqual(y, v.Y))
            return v.X;
        if (nearlyEqual(y, q.Y))
            return q.X;
    }
    return TQMXXYGraphEditObject::GetXAtY(y);
}

// Mirrors GetXAtY, with the same precedence for the vertex.
double TQMXXYGraphEditParabola::GetYAtX(double x)
{
    TKXGraphPt v, q;
    if (Geometry(v, q)) {
        if (nearlyEqual(x, v.X))
            return v.Y;
        if (nearlyEqual(x, q.X))
            return q.Y;
    }
    return TQMXXYGraphEditObject::GetYAtX(x);
}
