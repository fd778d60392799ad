// A parabola given by its vertex (first point) and another point of the
// curve (second point), with a vertical axis (`ptUpDown`) or a horizontal one
// (`ptLeftRight`). Its tests use the exact curve; when the two points make a
// straight line ("level" or "plumb" within the tolerance) it answers the
// line's slope properties for that line.
#pragma once

#include "graphing/shapes/QMXXYGraphEditObject.h"

class TQMXXYGraphEditParabola : public TQMXXYGraphEditObject
{
public:
    using TParabolaType = EditGeometry::TParabolaType;

    explicit TQMXXYGraphEditParabola(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override
    {
        return ParabolaType == TParabolaType::ptLeftRight ? okParabolaLeftRight : okParabolaUpDown;
    }

    TParabolaType ParabolaType = TParabolaType::ptUpDown;
    bool IsConic() const override { return true; }
    bool ExtendsToPlotEdges() const override { return true; }
    // The opening follows the drawn object's kind.
    void TakeFromDrawn(const IEditableGraphObject &drawn) override
    {
        ParabolaType = drawn.GetKind() == okParabolaLeftRight ? TParabolaType::ptLeftRight : TParabolaType::ptUpDown;
    }
    // A flat or upright parabola stands for a line.
    bool StandsFor(const QString &word) override
    {
        return IsKind(word) || (word.compare(QLatin1String("line"), Qt::CaseInsensitive) == 0 && IsDegenerate());
    }

    void CheckProperty(const QString &name, int argCount) override;
    void EvaluateProperty(const QString &name, const Variant &args, Variant &result) override;
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    // The 100 points of the curve within the axis ranges, as it is drawn.
    TKXGraphPtArray GetDefiningPoints() override;
    bool IsOnSide(int side, const Variant &other) override;
    bool PassesThrough(double x, double y) override;
    bool IsTangentTo(const TQMXEditArgs &args) override;
    double GetXAtY(double y) override;
    double GetYAtX(double x) override;

    bool IsUp();
    bool IsDown();
    bool IsLeft();
    bool IsRight();
    // The two points make a horizontal (level) or vertical (plumb) line.
    bool IsLevel();
    bool IsPlumb();
    bool IsDegenerate() { return IsLevel() || IsPlumb(); }
    // Strictly inside the curve (on the side of the focus), or outside, by
    // more than the tolerance; false when the curve has no finite form.
    bool Inside(double x, double y);
    bool Outside(double x, double y);
    bool IsParabola(const Variant &axis, const Variant &vertex, double a);
    bool HasYIntercept(double b);

private:
    bool Geometry(TKXGraphPt &vertex, TKXGraphPt &point) const;
    // The curve's residual: f(x) - y for `ptUpDown`, g(y) - x for
    // `ptLeftRight`, with the focal parameter p; false without a finite one.
    bool Residual(double x, double y, double &residual, double &p);
    bool EvaluateOwnName(const QString &name, const TQMXEditArgs &args, Variant &result);
};
