// A cubic spline through data points, y as a function of x, for the smooth
// curves that students draw through their points. Coefficients are cached
// and recomputed only after the points or the type change.
//
// Types: 0 natural ends, 1 clamped start, 2 clamped end, 3 both clamped
// (end slopes 0), 4 parabolic run-out, 5 cubic run-out.
#pragma once

#include "utils/KXGraphPt.h"

#include <cstdint>
#include <vector>

class TKXDataSpline
{
public:
    struct Coef
    {
        double a = 0, b = 0, c = 0, d = 0; // a + b t + c t^2 + d t^3, t = x - x_i
    };

    void AddPoint(const TKXGraphPt &p);
    // Types outside 0..5 are ignored.
    void SetSplineType(int type);
    int SplineType() const { return m_type; }
    int Count() const { return int(m_x.size()); }
    // An index outside the points raises ERangeError.
    TKXGraphPt GetPoint(int index) const;
    // Sorts by x ascending, points whose x agree within 1e-8 by y.
    void SortPoints();

    // y(x); NaN when the x values are not monotonic, when the spline has no
    // points or too few for its type, and for one point anywhere but at its
    // x. Beyond the points the end pieces are extended.
    double ValueAt(double x);

    // How many times the coefficients were computed (for cache checks).
    int UpdateCount() const { return m_updates; }

private:
    void Update();
    void SolveSystem(std::vector<double> &c) const;
    int FindPiece(double x);

    int m_type = 0;
    std::vector<double> m_x, m_y;
    std::vector<Coef> m_coef;
    double m_startSlope = 0, m_endSlope = 0;
    bool m_dirty = true;
    bool m_monotonic = false;
    bool m_increasing = false;
    int m_hint = 0;
    int m_updates = 0;
};
