// A single point, and the region marker that is a kind of point. A point
// answers its own coordinates ("X", "Y", "HasX", "HasY") and "Intersects"
// before the shared property language, and hands side questions against a
// circle or a parabola to that object with the side mirrored.
#pragma once

#include "graphing/shapes/QMXXYGraphEditObject.h"

// The colour of a point the student draws, in which given and sample points
// start too.
inline constexpr TColor kPointColor = RGBColor(255, 0, 0);
// A region is always this pale yellow, whatever its element says.
inline constexpr TColor kRegionColor = RGBColor(255, 255, 166);

class TQMXXYGraphEditPoint : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditPoint(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okPoint; }
    // A point, and the region marker that derives from it.
    bool IsKind(const QString &word) const override
    {
        return word.compare(QLatin1String("point"), Qt::CaseInsensitive) == 0 || TQMXXYGraphEditObject::IsKind(word);
    }

    void CheckProperty(const QString &name, int argCount) override;
    void EvaluateProperty(const QString &name, const Variant &args, Variant &result) override;
    bool IsOnSide(int side, const Variant &other) override;

private:
    // The point's own "Intersects": against a segment, a point or an object.
    bool IntersectsArgs(const TQMXEditArgs &args);
};

// The marker of a region: answers everything exactly as a point there.
class TQMXXYGraphEditRegion : public TQMXXYGraphEditPoint
{
public:
    explicit TQMXXYGraphEditRegion(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okRegion; }
    void ReadXml(const xml::XmlElement &element) override;
};
