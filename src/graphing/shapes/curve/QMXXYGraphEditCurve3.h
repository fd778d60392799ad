// The smooth curve through three points: the quadratic parametric curve that
// passes through P0, P1 and P2, with the chord-length parameter for P1,
// worked out on coordinates divided by the axis ranges so that both axes
// count alike.
#pragma once

#include "graphing/shapes/curve/QMXXYGraphEditCurve.h"

class TQMXXYGraphEditCurve3 : public TQMXXYGraphEditCurve
{
public:
    explicit TQMXXYGraphEditCurve3(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okCurve3; }

    // 100 samples from P0 (first) to P2 (last); the stored points as they are
    // when there are fewer than three.
    TKXGraphPtArray GetDefiningPoints() override;
};
