#include "graphing/tools/EditGeometry.h"

#include "graph/KXDataSpline.h"
#include "platform/fp/Fp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace EditGeometry {

namespace {

constexpr double kZeroEpsilon = 1e-12; // what counts as zero for the parabola's parameter

// Raised inside the parabola sampler when a step has no finite answer.
struct ParabolaFailure {
};

double checkedSqrt(double x)
{
    if (!(x >= 0))
        throw ParabolaFailure{};
    return std::sqrt(x);
}

double finite(double x)
{
    if (!std::isfinite(x))
        throw ParabolaFailure{};
    return x;
}

// The parabola v = (u - u0)^2 / (4p) + v0 sampled over u, with the bounds of
// the u axis and the v axis. Throws ParabolaFailure when there is no curve to
// sample within the plot.
std::vector<std::pair<double, double>> sampleParabola(double u0, double v0, double u1, double v1, double uMin,
                                                      double uMax, double vMin, double vMax)
{
    const double dv = v1 - v0;
    if (dv == 0)
        throw ParabolaFailure{};
    const double p = finite((u1 - u0) * (u1 - u0) / (4 * dv));
    if (std::fabs(p) <= kZeroEpsilon)
        throw ParabolaFailure{};
    auto f = [&](double u) { return (u - u0) * (u - u0) / (4 * p) + v0; };
    const double vEdge = p > 0 ? vMax : vMin;

    double us = uMin;
    const double fs = f(us);
    if (!std::isfinite(fs) || fs > vMax || fs < vMin)
        us = u0 - checkedSqrt(finite(4 * p * (vEdge - v0)));
    double ue = uMax;
    const double fe = f(ue);
    if (!std::isfinite(fe) || fe > vMax || fe < vMin)
        ue = u0 + checkedSqrt(finite(4 * p * (vEdge - v0)));

    std::vector<std::pair<double, double>> samples;
    samples.reserve(100);
    for (int i = 0; i < 100; ++i) {
        const double u = us + (ue - us) * i / 99.0;
        samples.emplace_back(u, finite(f(u)));
    }
    return samples;
}

} // namespace

double Divide(double a, double b)
{
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            Fp::raiseInvalidOp();
        Fp::raiseZeroDivide();
    }
    return a / b;
}

double SegmentDistance(const TKXGraphPt &p, const TKXGraphPt &a, const TKXGraphPt &b, bool asLine)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    const double da = std::hypot(p.X - a.X, p.Y - a.Y);
    const double db = std::hypot(p.X - b.X, p.Y - b.Y);
    if (len2 <= 1e-9)
        return std::min(da, db);
    const double t = ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2;
    if ((t >= 0 && t <= 1) || asLine)
        return std::fabs(dx * (p.Y - a.Y) - dy * (p.X - a.X)) / std::sqrt(len2);
    return std::min(da, db);
}

double AngleBetween(const TKXGraphPt &a, const TKXGraphPt &b, const TKXGraphPt &c, const TKXGraphPt &d)
{
    const double ux = b.X - a.X, uy = b.Y - a.Y;
    const double vx = d.X - c.X, vy = d.Y - c.Y;
    const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
    if (!(lengths > 0) || !std::isfinite(lengths))
        return 0;
    // Rounding can push the cosine of parallel segments a hair above 1.
    const double cosine = std::min(1.0, std::fabs(ux * vx + uy * vy) / lengths);
    return std::acos(cosine) * 180 / std::numbers::pi;
}

double Direction(const TKXGraphPt &a, const TKXGraphPt &b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    if (std::fabs(dx) <= 1e-12)
        return 90;
    double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

TKXGraphPtArray ParabolaPoints(TParabolaType type, const TKXGraphPt &vertex, const TKXGraphPt &point, double xMin,
                               double xMax, double yMin, double yMax)
{
    const double x0 = vertex.X, y0 = vertex.Y, x1 = point.X, y1 = point.Y;
    TKXGraphPtArray result;
    try {
        if (type == TParabolaType::ptUpDown) {
            for (const auto &[x, y] : sampleParabola(x0, y0, x1, y1, xMin, xMax, yMin, yMax))
                result.push_back({x, y});
        } else {
            for (const auto &[y, x] : sampleParabola(y0, x0, y1, x1, yMin, yMax, xMin, xMax))
                result.push_back({x, y});
        }
        return result;
    } catch (const ParabolaFailure &) {
    }
    // The straight forms: a line across the plot when the two points are
    // level with the axis, else a ray from the vertex towards the second
    // point's side of it. A parabola whose curve never enters the plot is
    // drawn as that ray too.
    if (type == TParabolaType::ptUpDown) {
        if (std::fabs(y1 - y0) <= kZeroEpsilon)
            return {{xMin, y0}, {xMax, y0}};
        return {{x0, y0}, {x0, y1 < y0 ? yMin : yMax}};
    }
    if (std::fabs(x1 - x0) <= kZeroEpsilon)
        return {{x0, yMax}, {x0, yMin}};
    return {{x0, y0}, {x1 < x0 ? xMin : xMax, y0}};
}

TKXGraphPtArray Curve3Samples(const TKXGraphPt &p0, const TKXGraphPt &p1, const TKXGraphPt &p2, double xSpan,
                              double ySpan, int count)
{
    if (!(xSpan != 0) || !std::isfinite(xSpan))
        xSpan = 1;
    if (!(ySpan != 0) || !std::isfinite(ySpan))
        ySpan = 1;
    const TKXGraphPt q0{p0.X / xSpan, p0.Y / ySpan};
    const TKXGraphPt q1{p1.X / xSpan, p1.Y / ySpan};
    const TKXGraphPt q2{p2.X / xSpan, p2.Y / ySpan};
    const double c1 = std::hypot(q1.X - q0.X, q1.Y - q0.Y);
    const double c2 = std::hypot(q2.X - q1.X, q2.Y - q1.Y);
    double t1 = 0, den = 1;
    if (c1 + c2 != 0) {
        t1 = c1 / (c1 + c2);
        den = t1 * (t1 - 1);
        if (den == 0)
            den = 1;
    }
    // Q(t) = Q0 + B t + A t^2 through Q1 at t1 and Q2 at 1.
    auto coefficients = [&](double v0, double v1, double v2, double &a, double &b) {
        a = ((v1 - v0) - (v2 - v0) * t1) / den;
        b = -((v1 - v0) - t1 * t1 * (v2 - v0)) / den;
    };
    double ax, bx, ay, by;
    coefficients(q0.X, q1.X, q2.X, ax, bx);
    coefficients(q0.Y, q1.Y, q2.Y, ay, by);
    TKXGraphPtArray samples;
    samples.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const double t = count > 1 ? double(i) / (count - 1) : 0;
        samples.push_back({(q0.X + bx * t + ax * t * t) * xSpan, (q0.Y + by * t + ay * t * t) * ySpan});
    }
    return samples;
}

TKXGraphPtArray Curve4Samples(const TKXGraphPtArray &points, int count)
{
    if (points.size() < 2)
        return points;
    TKXDataSpline spline;
    spline.SetSplineType(0);
    for (const TKXGraphPt &pt : points)
        spline.AddPoint(pt);
    spline.SortPoints();
    const double xa = spline.GetPoint(0).X;
    const double xb = spline.GetPoint(spline.Count() - 1).X;
    TKXGraphPtArray samples;
    samples.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const double x = count > 1 ? xa + (xb - xa) * i / (count - 1) : xa;
        samples.push_back({x, spline.ValueAt(x)});
    }
    return samples;
}

} // namespace EditGeometry
