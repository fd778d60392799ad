// Small plane-geometry and number routines shared by graphs, drawn objects
// and figures.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class TDoublePtList;

// X in fixed notation with four decimals and a "." decimal point, trailing
// zeros and a trailing point removed; |X| < 1e-6 is written as "0"
// (2.5 -> "2.5", 10 -> "10", 3.14159 -> "3.1416"). NaN and infinities are
// written as "NAN", "INF" and "-INF".
void FormatTrimmedFloat(QString &s, double x);
QString FormatTrimmedFloat(double x);

// sqrt(a^2 + b^2), computed without integer overflow.
double IntHypot(int a, int b);

// Appends the corners of the band of width thickness - 1 centred on the
// segment p1-p2: p1 + h*n, p2 + h*n, p2 - h*n, p1 - h*n with h the half
// width and n the unit normal (zero for a zero-length segment).
void ThickLineOutline(QPoint p1, QPoint p2, int thickness, TDoublePtList &list);

// Angle of the vector (x, y) in radians in [0, 2*pi).
double VectorAngle(double y, double x);
// Arc cosine for 0 <= x <= 1 as atan2(sqrt(1 - x^2), x).
double ArcCosine(double x);

// base^exponent. An exponent within 1e-6 of an integer n with |n| <= 100 is
// done by repeated multiplication (or division for negative n), so small
// integer powers are exact (10^2 = 100, 10^-3 by division). A larger
// integral |n| uses the library power (bounded time, either sign). Any
// other exponent gives 0 for base 0 and exp(exponent * ln base) otherwise;
// a negative base then raises "Invalid floating point operation".
double FastPower(double base, double exponent);

// (min x, min y, max x, max y) of the two points.
QRect RectFromPoints(QPoint p1, QPoint p2);
// The smaller of the two; b when they are equal.
inline double MinOfTwo(double a, double b) { return a < b ? a : b; }
