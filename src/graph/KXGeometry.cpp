/*
 * Supplies number formatting, segment outlines, angles, powers and bounding rectangles as free
 * functions that keep no state between calls. Inputs that would upset the general formula, such as
 * NaN, a zero-length segment or a zero x, are settled by branches before it runs. Outline corners
 * are appended to the caller's list, so what it already holds stays.
 */
#include "graph/KXGeometry.h"

#include "graph/DoublePtList.h"
#include "graph/Fixed.h"
#include "platform/fp/Fp.h"

#include <QLocale>
#include <cmath>
#include <numbers>

void FormatTrimmedFloat(QString &s, double x)
{
    if (std::isnan(x)) {
        s = QStringLiteral("NAN");
        return;
    }
    if (std::isinf(x)) {
        s = x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
        return;
    }
    if (std::fabs(x) < 1e-6)
        x = 0;
    s = QLocale::c().toString(x, 'f', 4);
    // Four decimals guarantee a point in the text, so the stripping stops there at the latest: 10
    // goes from "10.0000" to "10." and then "10".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    // A small negative such as -0.00004 passes the 1e-6 test but rounds to "-0.0000", which the
    // trimming leaves as "-0".
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
}

QString FormatTrimmedFloat(double x)
{
    QString s;
    FormatTrimmedFloat(s, x);
    return s;
}

double IntHypot(int a, int b)
{
    const double da = a, db = b;
    return std::sqrt(da * da + db * db);
}

void ThickLineOutline(QPoint p1, QPoint p2, int thickness, TDoublePtList &list)
{
    // Thickness 5 gives h = 2, so the segment (0,0)-(10,0) yields (0,-2), (10,-2), (10,2), (0,2).
    const double h = (double(thickness) - 1) / 2;
    const double dx = double(p2.x()) - p1.x(), dy = double(p2.y()) - p1.y();
    const double len = std::hypot(dx, dy);
    double ux = 0, uy = 0;
    if (len > 0 && std::isfinite(len)) {
        ux = dx / len;
        uy = dy / len;
    }
    const double nx = uy, ny = -ux;
    list.Add(p1.x() + h * nx, p1.y() + h * ny);
    list.Add(p2.x() + h * nx, p2.y() + h * ny);
    list.Add(p2.x() - h * nx, p2.y() - h * ny);
    list.Add(p1.x() - h * nx, p1.y() - h * ny);
}

double VectorAngle(double y, double x)
{
    constexpr double pi = std::numbers::pi;
    if (x > 0) {
        const double a = std::atan(y / x);
        return y < 0 ? a + 2 * pi : a;
    }
    if (x == 0) {
        if (y > 0)
            return pi / 2;
        if (y < 0)
            return 3 * pi / 2;
        return 0;
    }
    // The arc tangent alone covers only the right half plane: for x = y = -1 it gives pi/4, and
    // adding pi turns that into 5*pi/4.
    return std::atan(y / x) + pi;
}

double ArcCosine(double x)
{
    return std::atan2(std::sqrt(1 - x * x), x);
}

double FastPower(double base, double exponent)
{
    const double rounded = RoundHalfEven(exponent);
    if (std::isfinite(exponent) && std::fabs(rounded - exponent) < 1e-6) {
        if (std::fabs(rounded) <= 100) {
            const int n = int(rounded);
            double result = 1;
            if (n >= 0) {
                for (int i = 0; i < n; ++i)
                    result *= base;
            } else {
                for (int i = 0; i < -n; ++i)
                    result /= base;
            }
            return result;
        }
        // A large whole exponent: the same value as the loop would give,
        // in bounded time, and right for a negative base.
        return std::pow(base, rounded);
    }
    if (base == 0)
        return 0;
    if (base < 0)
        Fp::raiseInvalidOp(); // the logarithm of a negative number
    return std::exp(exponent * std::log(base));
}

QRect RectFromPoints(QPoint p1, QPoint p2)
{
    // A QRect made from two corners includes both, so (2,5) and (8,1) give a width of 7 and a
    // height of 5.
    return QRect(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
                 QPoint(std::max(p1.x(), p2.x()), std::max(p1.y(), p2.y())));
}
