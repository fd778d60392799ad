/*
 * Evaluates the properties of a single point and lets a region marker reuse them. EvaluateProperty
 * answers Intersects, X and Y itself, then gives the base class its turn, and tries HasX and HasY
 * only if the result is still empty. Side questions against a conic are turned round and asked of
 * the conic.
 */
#include "graphing/shapes/point/QMXXYGraphEditPoint.h"

#include "expr/QMXValueKinds.h"

#include <cmath>

namespace {

constexpr TQMXEditProperty kPointProperties[] = {
    {"X", 0}, {"Y", 0}, {"HasX", 1}, {"HasY", 1}, {"Intersects", 1},
};

// Right of <-> left of, above <-> below.
int mirrorSide(int side) { return side ^ 1; }

} // namespace

TQMXXYGraphEditPoint::TQMXXYGraphEditPoint(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
{
    TypeName = QStringLiteral("point");
    // Given and sample points start in the drawing layer's point colour;
    // an element's "color" still wins.
    Color = kPointColor;
}

void TQMXXYGraphEditPoint::CheckProperty(const QString &name, int argCount)
{
    if (!CheckNameIn(kPointProperties, name, argCount))
        TQMXXYGraphEditObject::CheckProperty(name, argCount);
}

bool TQMXXYGraphEditPoint::IntersectsArgs(const TQMXEditArgs &args)
{
    const TKXGraphPtArray pts = GetPointValues();
    if (pts.empty() || args.empty())
        return false;
    const TKXGraphPt p = pts.front();
    // Two ordered pairs mean a segment. All three points are scaled first, so that one tolerance
    // fits both axes.
    if (args.size() == 2 && VarIsOrderedPair(args[0]) && VarIsOrderedPair(args[1])) {
        const TKXGraphPt a = ScalePt({PointValueX(args[0]), PointValueY(args[0])});
        const TKXGraphPt b = ScalePt({PointValueX(args[1]), PointValueY(args[1])});
        return EditGeometry::SegmentDistance(ScalePt(p), a, b) <= Tolerance;
    }
    if (VarIsOrderedPair(args[0]))
        return HasPoint(PointValueX(args[0]), PointValueY(args[0]));
    // The other object decides contact by its own rule, given this point's unscaled coordinates.
    if (TQMXXYGraphEditObject *other = FindReferenced(args[0]))
        return other->PassesThrough(p.X, p.Y);
    return false;
}

void TQMXXYGraphEditPoint::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    result = Variant();
    const TQMXEditArgs list = ArgumentList(args);
    // Falls back to a default point when none is stored, so the branches below never read from an
    // empty array.
    auto point = [this]() {
        const TKXGraphPtArray pts = GetPointValues();
        return pts.empty() ? TKXGraphPt{} : pts.front();
    };
    if (SameName(name, "Intersects")) {
        result = Variant(IntersectsArgs(list));
        return;
    }
    if (SameName(name, "X")) {
        result = Variant(point().X);
        return;
    }
    if (SameName(name, "Y")) {
        result = Variant(point().Y);
        return;
    }
    TQMXXYGraphEditObject::EvaluateProperty(name, args, result);
    // A non-empty result means the base class has answered; the names below must not overwrite it.
    if (!result.isEmpty())
        return;
    if (SameName(name, "HasX")) {
        if (list.empty())
            RaiseTooFewArguments(name, 1);
        result = Variant(std::fabs(ScaleX(PointValueX(list[0])) - ScaleX(point().X)) <= Tolerance);
    } else if (SameName(name, "HasY")) {
        if (list.empty())
            RaiseTooFewArguments(name, 1);
        result = Variant(std::fabs(ScaleY(PointValueY(list[0])) - ScaleY(point().Y)) <= Tolerance);
    } else {
        RaiseInvalidProperty(name);
    }
}

bool TQMXXYGraphEditPoint::IsOnSide(int side, const Variant &other)
{
    TQMXXYGraphEditObject *object = FindReferenced(other);
    // Flipping the lowest bit swaps 0 with 1 and 2 with 3, so "point right of parabola" becomes
    // "parabola left of point". The point passes itself as a reference, "@" plus its name, which
    // the conic has to resolve.
    if (object && object->IsConic())
        return object->IsOnSide(mirrorSide(side), Variant(QLatin1Char('@') + Name));
    return TQMXXYGraphEditObject::IsOnSide(side, other);
}

TQMXXYGraphEditRegion::TQMXXYGraphEditRegion(IQMXEditObjectOwner *owner) : TQMXXYGraphEditPoint(owner)
{
    TypeName = QStringLiteral("region");
    // The point constructor has already set its red, so the default colour is restored here.
    Color = DefaultColor;
}

void TQMXXYGraphEditRegion::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphEditPoint::ReadXml(element);
    // Must follow the base read, which may take a colour from the element; this assignment
    // overrides it.
    Color = kRegionColor;
}
