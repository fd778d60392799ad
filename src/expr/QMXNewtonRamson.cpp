/*
 * Seeks a zero of the supplied function from two starting points, checking points and function
 * values so that a NaN or infinity raises.
 */
#include "expr/QMXNewtonRamson.h"

#include "expr/QMXExpr.h"
#include "platform/fp/Fp.h"

#include <cmath>

namespace {

double checked(double x)
{
    if (std::isnan(x))
        Fp::raiseInvalidOp();
    if (std::isinf(x))
        Fp::raiseOverflow();
    return x;
}

// Zero points are moved to 1e-8 so the function is never evaluated at 0.
double awayFromZero(double x) { return x == 0.0 ? 1e-8 : x; }

} // namespace

double TQMXNewtonRamson::Solve(double guess, double step) const
{
    FpStrictScope strict;
    double x0 = awayFromZero(checked(guess));
    double x1 = awayFromZero(checked(x0 + step));
    double f0 = checked(m_function(x0));
    double f1 = checked(m_function(x1));
    int count = 0;
    while (std::fabs(f1) > kTolerance) {
        // Half a secant step from the older point: for f(x) = x - 5, points 1 and 2 give 3, midway
        // from 1 to the root.
        const double x2 = awayFromZero(checked(x0 - 0.5 * f0 * Fp::div(x0 - x1, f0 - f1)));
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = checked(m_function(x2));
        // Counted before the tolerance test, so the thousandth pass raises even if it converged.
        if (++count >= kMaxIterations)
            throw EQMXExprError(QStringLiteral("Newton-Ramson algorithm reached 1000 iterations"));
        // Equal values would make the next divisor f0 - f1 zero.
        if (f1 == f0)
            throw EQMXExprError(QStringLiteral("Newton-Ramson algorithm reached a constant function point"));
    }
    return x1;
}
