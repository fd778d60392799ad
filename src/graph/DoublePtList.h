// A list of points in double precision (outlines of thick lines, polygon
// vertices) with the even-odd point-in-polygon test.
#pragma once

#include "utils/KXGraphPt.h"

#include <vector>

class TDoublePtList
{
public:
    int Add(double x, double y);
    int AddPoint(const TKXGraphPt &p) { return Add(p.X, p.Y); }
    int Count() const { return int(m_points.size()); }
    // Index outside the list raises ERangeError.
    double GetX(int index) const { return at(index).X; }
    double GetY(int index) const { return at(index).Y; }
    void SetX(int index, double value) { at(index).X = value; }
    void SetY(int index, double value) { at(index).Y = value; }
    TKXGraphPt GetPoint(int index) const { return at(index); }
    void RemovePoint(int index);
    void ClearPoints() { m_points.clear(); }
    const std::vector<TKXGraphPt> &Points() const { return m_points; }

    // Even-odd test against the polygon of the points in list order. Points
    // on a left or bottom edge count as inside, on a right or top edge as
    // outside. False for an empty list.
    bool PointInPolygon(double x, double y) const;

private:
    const TKXGraphPt &at(int index) const;
    TKXGraphPt &at(int index);
    std::vector<TKXGraphPt> m_points;
};
