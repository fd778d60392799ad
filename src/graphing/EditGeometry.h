// Plane geometry for the edit-object model of the drawing grapher: the point
// record, distances, angles and directions of segments, segment
// intersection, the sampled parabola that a drawn parabola shows, and an
// even-odd point-in-polygon test on integer grid points.
//
// The graph framework carries its own point list and segment routines; this
// small set is kept private to the graphing model so that grading does not
// depend on the drawing surface.
#pragma once

#include <cstdint>
#include <vector>

namespace EditGeometry {

struct TKXGraphPt {
    double X = 0;
    double Y = 0;
};
using TKXGraphPtArray = std::vector<TKXGraphPt>;

inline TKXGraphPt GraphPt(double x, double y) { return TKXGraphPt{x, y}; }

// a / b; an exact zero divisor raises the checked-arithmetic error
// "Floating point division by zero" (or "Invalid floating point operation"
// for 0 / 0), whatever the floating-point mode. Grading rules that reach
// such a division fail instead of computing with an infinity.
double Divide(double a, double b);

// Distance from P to the segment AB, treated as finite unless `asLine`; a
// segment shorter than the square root of 1e-9 gives the nearer end.
double SegmentDistance(const TKXGraphPt &p, const TKXGraphPt &a, const TKXGraphPt &b, bool asLine = false);

// The acute angle between the directions of AB and CD in degrees, 0 to 90;
// 0 when a segment has no length.
double AngleBetween(const TKXGraphPt &a, const TKXGraphPt &b, const TKXGraphPt &c, const TKXGraphPt &d);

// Direction of the segment from A to B in degrees in [0, 360); 90 for a
// vertical segment whatever its sense.
double Direction(const TKXGraphPt &a, const TKXGraphPt &b);

// Intersection of the segments P1P2 and P3P4, both widened at each end by
// `tol` times their length. False for parallel or degenerate segments.
bool IntersectSegments(const TKXGraphPt &p1, const TKXGraphPt &p2, const TKXGraphPt &p3, const TKXGraphPt &p4,
                       TKXGraphPt &pt, double tol);

enum class TParabolaType : std::uint8_t { ptUpDown = 0, ptLeftRight = 1 };

// The polyline a drawn parabola shows: 100 samples of the curve with its
// vertex and a second point, between its entry into and exit from the axis
// ranges; two points for the straight degenerate forms.
TKXGraphPtArray ParabolaPoints(TParabolaType type, const TKXGraphPt &vertex, const TKXGraphPt &point, double xMin,
                               double xMax, double yMin, double yMax);

struct TGridPt {
    int X = 0;
    int Y = 0;
};

// Even-odd rule: whether P lies inside the closed polygon. The polygon may
// have any number of points; points on an edge may count either way.
bool PointInPolygon(const std::vector<TGridPt> &polygon, const TGridPt &p);

} // namespace EditGeometry
