// The straight segment between two points, and the base of the two arrow
// lines. Its own geometry replaces the general polyline treatment: exact
// interpolation (widened by the tolerance at both ends), a 100-point sampled
// form for side and containment tests, slope and intercept properties, and a
// test against a given line equation.
#pragma once

#include "graphing/shapes/QMXXYGraphEditObject.h"

// The colour of the arrow lines, as the student draws them and as they read
// without a colour of their own.
inline constexpr TColor kArrowColor = RGBColor(255, 0, 0);

class TQMXXYGraphEditLine : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditLine(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okLine; }
    // A line, and the arrows that derive from it.
    bool IsKind(const QString &word) const override
    {
        return word.compare(QLatin1String("line"), Qt::CaseInsensitive) == 0 || TQMXXYGraphEditObject::IsKind(word);
    }

    void CheckProperty(const QString &name, int argCount) override;
    void EvaluateProperty(const QString &name, const Variant &args, Variant &result) override;
    // 100 points evenly spaced from the first point to the second.
    TKXGraphPtArray GetDefiningPoints() override;
    // The two end points.
    TKXGraphPtArray GetShapePoints() override;
    bool PassesThrough(double x, double y) override;
    double GetXAtY(double y) override;
    double GetYAtX(double x) override;
    Variant GetMidPoint() override;

    // (y1 - y0) / (x1 - x0); a vertical line raises the division error.
    double Slope();


protected:
    // The two stored points evaluated; false when the line has fewer.
    bool EndPoints(TKXGraphPt &p0, TKXGraphPt &p1) const;
    // The line's own names after the base evaluation left the result empty;
    // false when the name is none of them.
    bool EvaluateLineName(const QString &name, const TQMXEditArgs &args, Variant &result);
};
