// Plane geometry of the edit-object model of the drawing grapher that the
// graph routines do not already give: checked division, distances, angles
// and directions of segments, and the sampled parabola that a drawn parabola
// shows. Points, segment intersection (utils/KXGraphPt.h) and the
// point-in-polygon test (graph/DoublePtList.h) are the graph framework's.
#pragma once

#include "utils/KXGraphPt.h"

#include <cstdint>
#include <vector>

namespace EditGeometry {

using ::TKXGraphPt;
using ::TKXGraphPtArray;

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

enum class TParabolaType : std::uint8_t { ptUpDown = 0, ptLeftRight = 1 };

// The polyline a drawn parabola shows: 100 samples of the curve with its
// vertex and a second point, between its entry into and exit from the axis
// ranges; two points for the straight degenerate forms.
TKXGraphPtArray ParabolaPoints(TParabolaType type, const TKXGraphPt &vertex, const TKXGraphPt &point, double xMin,
                               double xMax, double yMin, double yMax);

// `count` samples (t from 0 to 1) of the quadratic curve through P0, P1
// and P2 in this order, P1 at its chord-length parameter. The curve is
// built on coordinates divided by the spans (a span that is zero or not
// finite counts as 1), so its shape does not depend on the axis scales.
TKXGraphPtArray Curve3Samples(const TKXGraphPt &p0, const TKXGraphPt &p1, const TKXGraphPt &p2, double xSpan,
                              double ySpan, int count);

// `count` samples of the natural cubic spline through the points (sorted
// by x), evenly spaced in x from the first point to the last; fewer than
// two points give the points.
TKXGraphPtArray Curve4Samples(const TKXGraphPtArray &points, int count);

} // namespace EditGeometry
