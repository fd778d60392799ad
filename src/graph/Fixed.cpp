/*
 * Turns doubles into integers through one half-to-even rounding, with NaN and range checks made
 * before each cast.
 */
#include "graph/Fixed.h"

#include <climits>
#include <cmath>

double RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    // Exactly halfway, the even neighbour wins: 2.5 has floor 2 and stays 2, while 3.5 has floor 3
    // and becomes 4.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

int GuardedRound(double x, int fallback)
{
    const double r = RoundHalfEven(x);
    // Written as a negated test because NaN fails both comparisons and so gets the fallback too.
    if (!(r >= double(INT_MIN) && r <= double(INT_MAX)))
        return fallback;
    return int(r);
}

int GuardedClampRound(double x, int lo, int hi, int nanFallback)
{
    if (std::isnan(x))
        return nanFallback;
    // Infinities pass through the rounding unchanged and end at lo or hi.
    const double r = RoundHalfEven(x);
    if (r <= double(lo))
        return lo;
    if (r >= double(hi))
        return hi;
    return int(r);
}

int GuardedTrunc(double x, int fallback)
{
    const double t = std::trunc(x);
    if (!(t >= double(INT_MIN) && t <= double(INT_MAX)))
        return fallback;
    return int(t);
}

TFixed Fixed(double pixels)
{
    constexpr int limit = int(kFixedLimitPixels) * FixedOne;
    if (std::isnan(pixels))
        return 0;
    if (pixels >= kFixedLimitPixels)
        return limit;
    if (pixels <= -kFixedLimitPixels)
        return -limit;
    // 1.5 pixels become 98304.
    return GuardedClampRound(pixels * FixedOne, -limit, limit);
}
