// The samples of the two smooth curves.
#include "graph/KXDataSpline.h"
#include "graphing/QMXXYGraphEditCurve3.h"
#include "graphing/QMXXYGraphEditCurve4.h"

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
    // A failed GetAxisRanges may have changed r, so the defaults are set again.
    if (Owner && !Owner->GetAxisRanges(r))
        r = TQMXAxisRanges{-10, 10, -10, 10};
    double xr = r.XMax - r.XMin;
    double yr = r.YMax - r.YMin;
    // A zero or non-finite range becomes 1, which leaves that axis unscaled instead of dividing by
    // zero.
    if (!(xr != 0) || !std::isfinite(xr))
        xr = 1;
    if (!(yr != 0) || !std::isfinite(yr))
        yr = 1;
    const TKXGraphPt q0{p[0].X / xr, p[0].Y / yr};
    const TKXGraphPt q1{p[1].X / xr, p[1].Y / yr};
    const TKXGraphPt q2{p[2].X / xr, p[2].Y / yr};
    // The two chord lengths place the middle point: t1 is the share of the total length before it,
    // so equal chords give 0.5.
    const double c1 = std::hypot(q1.X - q0.X, q1.Y - q0.Y);
    const double c2 = std::hypot(q2.X - q1.X, q2.Y - q1.Y);
    double t1 = 0, den = 1;
    if (c1 + c2 != 0) {
        t1 = c1 / (c1 + c2);
        den = t1 * (t1 - 1);
        // t1 is 0 or 1 when the middle point coincides with an end; den then becomes 1 to keep the
        // division finite.
        if (den == 0)
            den = 1;
    }
    // Q(t) = Q0 + B t + A t^2 through Q1 at t1 and Q2 at 1.
    auto coefficients = [&](double v0, double v1, double v2, double &a, double &b) {
        // With values 0, 1, 0 and t1 = 0.5, den is -0.25, a is -4 and b is 4, so Q(0.5) = 2 - 1 =
        // 1, the middle value.
        a = ((v1 - v0) - (v2 - v0) * t1) / den;
        b = -((v1 - v0) - t1 * t1 * (v2 - v0)) / den;
    };
    double ax, bx, ay, by;
    coefficients(q0.X, q1.X, q2.X, ax, bx);
    coefficients(q0.Y, q1.Y, q2.Y, ay, by);
    TKXGraphPtArray samples;
    samples.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Dividing by 99 puts the last of the 100 samples at t = 1, on the third point.
        // Multiplying by the ranges below restores graph units.
        const double t = double(i) / (kSamples - 1);
        samples.push_back({(q0.X + bx * t + ax * t * t) * xr, (q0.Y + by * t + ay * t * t) * yr});
    }
    return samples;
}

TQMXXYGraphEditCurve4::TQMXXYGraphEditCurve4(IQMXEditObjectOwner *owner) : TQMXXYGraphEditCurve(owner, 4, true)
{
    TypeName = QStringLiteral("Curve4");
}

EditGeometry::TKXGraphPtArray TQMXXYGraphEditCurve4::GetDefiningPoints()
{
    const TKXGraphPtArray p = GetPointValues();
    if (p.size() < 2)
        return p;
    TKXDataSpline spline;
    spline.SetSplineType(0);
    for (const TKXGraphPt &pt : p)
        spline.AddPoint(pt);
    spline.SortPoints();
    // The ends are read after sorting, so the sampled range does not depend on the order in which
    // the points were placed.
    const double xa = spline.GetPoint(0).X;
    const double xb = spline.GetPoint(spline.Count() - 1).X;
    TKXGraphPtArray samples;
    samples.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double x = xa + (xb - xa) * i / (kSamples - 1);
        samples.push_back({x, spline.ValueAt(x)});
    }
    return samples;
}
