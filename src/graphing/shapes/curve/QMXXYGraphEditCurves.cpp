// The samples of the two smooth curves.
#include "graphing/shapes/curve/QMXXYGraphEditCurve3.h"
#include "graphing/shapes/curve/QMXXYGraphEditCurve4.h"

#include <cmath>

namespace {

constexpr int kSamples = 100;

} // namespace

TQMXXYGraphEditCurve3::TQMXXYGraphEditCurve3(IQMXEditObjectOwner *owner) : TQMXXYGraphEditCurve(owner, 3, false)
{
    TypeName = QStringLiteral("curve3");
}

EditGeometry::TKXGraphPtArray TQMXXYGraphEditCurve3::GetDefiningPoints()
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() < 3)
        return p;
    // Both axes count alike: the curve is built on coordinates divided by
    // the axis ranges (-10 to 10 without a graph).
    TQMXAxisRanges r{-10, 10, -10, 10};
    if (Owner && !Owner->GetAxisRanges(r))
        r = TQMXAxisRanges{-10, 10, -10, 10};
    return EditGeometry::Curve3Samples(p[0], p[1], p[2], r.XMax - r.XMin, r.YMax - r.YMin, kSamples);
}

TQMXXYGraphEditCurve4::TQMXXYGraphEditCurve4(IQMXEditObjectOwner *owner) : TQMXXYGraphEditCurve(owner, 4, true)
{
    TypeName = QStringLiteral("Curve4");
}

EditGeometry::TKXGraphPtArray TQMXXYGraphEditCurve4::GetDefiningPoints()
{
    return EditGeometry::Curve4Samples(GetPointValues(), kSamples);
}
