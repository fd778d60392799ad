#include "utils/KXGraphPt.h"

#include <cmath>

bool IntersectSegments(const TKXGraphPt &p1, const TKXGraphPt &p2, const TKXGraphPt &p3, const TKXGraphPt &p4,
                       TKXGraphPt &pt, double tol)
{
    const double d1x = p2.X - p1.X, d1y = p2.Y - p1.Y;
    const double d2x = p4.X - p3.X, d2y = p4.Y - p3.Y;
    const double g = d1x * d2y - d1y * d2x;
    // A NaN cross product fails this test too, so gaps never intersect.
    if (!(std::fabs(g) > 1e-12))
        return false;
    const double ex = p1.X - p3.X, ey = p1.Y - p3.Y;
    const double u = (d1x * ey - d1y * ex) / g; // parameter on p3-p4
    const double t = (d2x * ey - d2y * ex) / g; // parameter on p1-p2
    const auto within = [tol](double s) { return s >= -tol && s <= 1 + tol; };
    if (!within(u) || !within(t))
        return false;
    pt = TKXGraphPt{p1.X + t * d1x, p1.Y + t * d1y};
    return true;
}
