// A circle given by its centre (first point) and a point on it (second
// point). Its properties and predicates use the exact circle: centre and
// radius tests, containment, side tests against a point, tangency to the
// lines of another object's segments, and whether it crosses a small box
// around a point.
#pragma once

#include "graphing/shapes/QMXXYGraphEditObject.h"

class TQMXXYGraphEditCircle : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditCircle(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okCircle; }
    bool IsConic() const override { return true; }

    void CheckProperty(const QString &name, int argCount) override;
    void EvaluateProperty(const QString &name, const Variant &args, Variant &result) override;
    bool IsOnSide(int side, const Variant &other) override;
    bool PassesThrough(double x, double y) override;
    // A segment of the other object is tangent when its whole line lies at
    // the radius from the centre, within the distance tolerance (scaled).
    bool IsTangentTo(const TQMXEditArgs &args) override;

    bool HasCenter(double x, double y);
    bool HasRadius(double radius);
    // Every point of an object (or one point) strictly inside, or outside.
    bool Contains(const Variant &what);
    bool DoesNotContain(const Variant &what);
    bool IsCircle(const Variant &center, double radius);

private:
    // Centre, point on the circle and radius; false with fewer than two points.
    bool Geometry(TKXGraphPt &center, TKXGraphPt &onCircle, double &radius) const;
    bool ContainmentTest(const Variant &what, bool inside);
};
