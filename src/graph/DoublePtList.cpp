/*
 * Stores polygon vertices behind range-checked access and tests points by counting edge crossings
 * to their right.
 */
#include "graph/DoublePtList.h"

#include "utils/KXErrors.h"

int TDoublePtList::Add(double x, double y)
{
    m_points.push_back(TKXGraphPt{x, y});
    return int(m_points.size()) - 1;
}

const TKXGraphPt &TDoublePtList::at(int index) const
{
    if (index < 0 || index >= Count())
        RaiseRangeError();
    return m_points[size_t(index)];
}

TKXGraphPt &TDoublePtList::at(int index)
{
    if (index < 0 || index >= Count())
        RaiseRangeError();
    return m_points[size_t(index)];
}

void TDoublePtList::RemovePoint(int index)
{
    // Called only for its range check, before the iterator is formed.
    at(index);
    m_points.erase(m_points.begin() + index);
}

bool TDoublePtList::PointInPolygon(double x, double y) const
{
    bool inside = false;
    const size_t n = m_points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TKXGraphPt &pi = m_points[i], &pj = m_points[j];
        // The half-open ranges count a shared vertex once and skip horizontal edges, so the
        // division below never meets a zero height.
        if ((pi.Y <= y && y < pj.Y) || (pj.Y <= y && y < pi.Y)) {
            const double cross = (pj.X - pi.X) * (y - pi.Y) / (pj.Y - pi.Y) + pi.X;
            if (cross > x)
                inside = !inside;
        }
    }
    return inside;
}
