// The common part of the smooth curves a student draws through three or
// four points: slope, shape and concavity properties. The curve itself (the
// 100 samples that the shared tests see) is each kind's own.
//
// Concavity compares the inner points with the chord from the first point to
// the last: all inner points above it is concave, all below convex. The
// U-shape tests compare the stored points directly, strictly.
#pragma once

#include "graphing/shapes/QMXXYGraphEditObject.h"

class TQMXXYGraphEditCurve : public TQMXXYGraphEditObject
{
public:
    bool IsConcave() override { return ChordSide() < 0; }
    bool IsConvex() override { return ChordSide() > 0; }
    void CheckProperty(const QString &name, int argCount) override;
    // The shared names first; then the curve's own; any other name raises
    // the invalid-property error.
    void EvaluateProperty(const QString &name, const Variant &args, Variant &result) override;

    // Every inner point higher (lower) than both end points.
    bool IsInvertedUShaped() const;
    bool IsUShaped() const;

protected:
    // `pointCount`: the points the kind is drawn with; `checksHasSlope`:
    // whether "HasSlope" passes the parse-time check.
    TQMXXYGraphEditCurve(IQMXEditObjectOwner *owner, int pointCount, bool checksHasSlope);

private:
    // -1 every inner point above the chord, +1 every one below, 0 otherwise
    // (also for a vertical chord, too few points or a failed computation).
    int ChordSide() const;
    bool EvaluateCurveName(const QString &name, const TQMXEditArgs &args, Variant &result);

    int m_pointCount;
    bool m_checksHasSlope;
};
