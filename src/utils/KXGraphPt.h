// A point in graph (axis) units, and the segment intersection shared by the
// graph routines and the expression engine's market models.
#pragma once

#include <vector>

struct TKXGraphPt
{
    double X = 0;
    double Y = 0;
    bool operator==(const TKXGraphPt &) const = default;
};

using TKXGraphPtArray = std::vector<TKXGraphPt>;

inline TKXGraphPt GraphPt(double x, double y) { return TKXGraphPt{x, y}; }

// Where the segments p1-p2 and p3-p4 cross. Both segment parameters may lie
// up to `tol` outside [0, 1], which lengthens both segments at both ends.
// False for parallel or degenerate segments (cross product within 1e-12),
// for non-finite input, and when the crossing lies beyond either segment;
// `pt` is written only on success.
bool IntersectSegments(const TKXGraphPt &p1, const TKXGraphPt &p2, const TKXGraphPt &p3, const TKXGraphPt &p4,
                       TKXGraphPt &pt, double tol);
