// The smooth curve through four points: a natural cubic spline of y over x
// through the points sorted by x.
#pragma once

#include "graphing/shapes/curve/QMXXYGraphEditCurve.h"

class TQMXXYGraphEditCurve4 : public TQMXXYGraphEditCurve
{
public:
    explicit TQMXXYGraphEditCurve4(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okCurve4; }
    // Without inflections it stands for a three-point curve.
    bool StandsFor(const QString &word) override
    {
        return IsKind(word) || (word.compare(QLatin1String("curve3"), Qt::CaseInsensitive) == 0 && HasNoInflections());
    }

    // 100 samples evenly spaced in x from the smallest x of the points to
    // the largest; the stored points as they are when there are fewer than
    // two.
    TKXGraphPtArray GetDefiningPoints() override;
};
