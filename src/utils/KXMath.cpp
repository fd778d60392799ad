/*
 * Supplies rounding, number-theory, counting and statistics helpers as free functions, sharing
 * only constant tables, of which the primes and the powers of ten are built on first use. Rounding
 * and truncation scale a value so that the wanted digit becomes the units digit, add a small
 * nudge, cut in extended precision and scale back. GCD carries LCM and the fraction helpers;
 * PrimeFactors carries the square factor and the relative prime search. Input out of range raises
 * an error in some helpers and returns 0 or the value unchanged in others.
 */
#include "utils/KXMath.h"

#include "platform/fp/Fp.h"
#include "platform/random/Random.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kTableLimit = 10000;

// Sieve of Eratosthenes for the primes below 10000.
std::array<int, KXMath::kPrimeCount> makePrimeTable()
{
    std::array<int, KXMath::kPrimeCount> table{};
    std::vector<bool> composite(kTableLimit, false);
    int count = 0;
    for (int i = 2; i < kTableLimit; ++i) {
        // A number still unmarked here has no smaller divisor, so it is prime. The array has
        // exactly kPrimeCount slots and count is not checked, so kTableLimit and kPrimeCount must
        // change together.
        if (composite[i])
            continue;
        table[count++] = i;
        for (int j = i * i; j < kTableLimit; j += i)
            composite[j] = true;
    }
    return table;
}

constexpr int kPow10Range = 400;

long double pow10L(long long e) { return KXMath::Pow10L(e); }

constexpr double kPow10Double[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// n * 10^e as a double, correctly rounded when n is a whole number that a
// double holds exactly and |e| <= 22 (so 13 at -2 gives exactly 0.13).
double scaleByPow10(long double n, int e)
{
    constexpr long double kExactLimit = 9007199254740992.0L; // 2^53
    if (std::fabs(n) <= kExactLimit && e >= -22 && e <= 22) {
        const double d = static_cast<double>(n);
        // Both operands are exact, so the single operation rounds only once. A negative exponent
        // divides because 10^-2 has no exact binary form, and 13 * 0.01 would bring in a second
        // rounding.
        return e < 0 ? d / kPow10Double[-e] : d * kPow10Double[e];
    }
    return static_cast<double>(e < 0 ? n / pow10L(-e) : n * pow10L(e));
}

long double factorialL(double x)
{
    const double n = std::nearbyint(x); // halves to even
    if (!(n >= 0 && n <= 65))
        throw EUtilsError(QStringLiteral("Factorial parameter out of range."));
    long double r = 1;
    for (int i = 2; i <= static_cast<int>(n); ++i)
        r *= i;
    return r;
}

std::int64_t toInt32Checked(long double r)
{
    // Negating the range makes NaN raise as well. The result is 64 bits wide so that GCD can
    // negate -2147483648 without overflow.
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        RaiseRangeError();
    return static_cast<std::int64_t>(r);
}

} // namespace

long double KXMath::Pow10L(long long e)
{
    static const auto table = [] {
        std::vector<long double> t(2 * kPow10Range + 1);
        long double p = 1;
        for (int k = 0; k <= kPow10Range; ++k) {
            // Exact products up to 10^27, the library's powl beyond.
            t[kPow10Range + k] = k <= 27 ? p : std::pow(10.0L, static_cast<long double>(k));
            // These entries are rounded, so the rounding functions scale by multiplying or
            // dividing with a positive power instead.
            t[kPow10Range - k] = std::pow(10.0L, static_cast<long double>(-k));
            p *= 10;
        }
        return t;
    }();
    if (e >= -kPow10Range && e <= kPow10Range)
        return table[static_cast<std::size_t>(e + kPow10Range)];
    return std::pow(10.0L, static_cast<long double>(e));
}

std::span<const int> KXMath::Primes()
{
    static const auto table = makePrimeTable();
    return table;
}

bool SameValueRel(double a, double b, double tolerance)
{
    // Infinities must be settled first: the difference of two equal ones is NaN, which would
    // compare as different.
    if (std::isinf(a) || std::isinf(b))
        return std::isinf(a) && std::isinf(b) && (a > 0) == (b > 0);
    if (tolerance == 0) {
        // Relative to the smaller magnitude, so the test reads the same for
        // negative numbers as for positive ones.
        const double smaller = std::min(std::fabs(a), std::fabs(b));
        tolerance = std::max(KXMath::kSameValueTolerance, KXMath::kSameValueTolerance * smaller);
    }
    return std::fabs(a - b) <= tolerance;
}

long double RoundingEpsilon(long double x)
{
    const long double ax = std::fabs(x);
    if (!std::isfinite(ax))
        return ax; // infinity stays infinite, NaN stays NaN
    if (ax < 1e-10L)
        return 1e-10L;
    // For 100.5 the logarithm is about 2.002, which rounds up to 3 and gives 10^-11. The branch
    // above keeps 0 away from the logarithm.
    return KXMath::Pow10L(static_cast<long long>(std::ceil(std::log10(ax))) - 14);
}

long double KXMath::RoundingNudge(long double x, long double unit)
{
    // 123456789012345 has an epsilon of 10^(15 - 14) = 10, which would change its integer digits;
    // with a unit of 1 the cap brings the nudge down to 0.001.
    return std::min(RoundingEpsilon(x), unit * 1e-3L);
}

double RoundToExponent(double x, int exponent)
{
    if (!std::isfinite(x))
        return x;
    if (exponent > 400) // every double is below half of 10^400
        return 0.0;
    if (exponent < -400) // no double has a digit that far down
        return x;
    const long double c = exponent < 0 ? static_cast<long double>(x) * pow10L(-exponent)
                                       : static_cast<long double>(x) / pow10L(exponent);
    const long double nudge = KXMath::RoundingNudge(c, 1);
    // 1.005 at -2 gives c just under 100.5. The nudge of 10^-11 lifts it over, adding 0.5 and
    // cutting leaves 101, and 101 / 100 is 1.01. Negative values go through their magnitude, so
    // their halves also move away from zero.
    const long double n = x >= 0 ? std::trunc(c + nudge + KXMath::kRoundingHalf)
                                 : -std::trunc(std::fabs(c) + nudge + KXMath::kRoundingHalf);
    return scaleByPow10(n, exponent);
}

double TruncToExponent(double x, int exponent)
{
    if (!std::isfinite(x))
        return x;
    if (exponent > 400)
        return 0.0;
    if (exponent < -400)
        return x;
    const long double c = exponent < 0 ? static_cast<long double>(x) * pow10L(-exponent)
                                       : static_cast<long double>(x) / pow10L(exponent);
    // The same nudge keeps 0.29 (0.28999999999999998 as a double) at 0.29.
    const long double nudge = KXMath::RoundingNudge(c, 1);
    return scaleByPow10(x >= 0 ? std::trunc(c + nudge) : -std::trunc(std::fabs(c) + nudge), exponent);
}

double Factorial(double x) { return static_cast<double>(factorialL(x)); }

// For 5 and 2 this is 120 / 6 = 20. When whole numbers have r above n, n - r is negative and
// factorialL throws instead of giving 0.
double Permutations(double n, double r) { return static_cast<double>(factorialL(n) / factorialL(n - r)); }

double Combinations(double n, double r)
{
    return static_cast<double>(factorialL(n) / (factorialL(n - r) * factorialL(r)));
}

std::int64_t GCD(double a, double b)
{
    // The range check comes before the whole-number test, so 3e9 or NaN raises, while 2.5 passes
    // here and then yields 0.
    const std::int64_t ra = toInt32Checked(std::nearbyint(static_cast<long double>(a)));
    const std::int64_t rb = toInt32Checked(std::nearbyint(static_cast<long double>(b)));
    if (std::fabs(a - static_cast<double>(ra)) > KXMath::kGCDTolerance ||
        std::fabs(b - static_cast<double>(rb)) > KXMath::kGCDTolerance || ra == 0 || rb == 0)
        return 0;
    std::int64_t x = ra < 0 ? -ra : ra;
    std::int64_t y = rb < 0 ? -rb : rb;
    while (y != 0) {
        const std::int64_t t = x % y;
        x = y;
        y = t;
    }
    return x;
}

double LCM(double a, double b)
{
    const std::int64_t g = GCD(a, b);
    const long double product = static_cast<long double>(a) * b;
    // Follows the rules of dividing by 0: LCM(0, 5) has product 0 and counts as 0 / 0, an invalid
    // operation, while LCM(1.5, 2) has product 3 and counts as a division by zero.
    if (g == 0) {
        if (product == 0 || std::isnan(product))
            Fp::raiseInvalidOp();
        Fp::raiseZeroDivide();
    }
    return static_cast<double>(std::fabs(product / g));
}

double DivideByGCD(double a, double b)
{
    const std::int64_t g = GCD(a, b);
    return g == 0 ? a : a / static_cast<double>(g);
}

void ReduceFraction(double &numerator, double &denominator)
{
    if (denominator == 0)
        return;
    const std::int64_t g = GCD(numerator, denominator);
    if (g == 0)
        return;
    numerator /= static_cast<double>(g);
    denominator /= static_cast<double>(g);
}

int PrimeFactors(int n, TPrimeList &factors)
{
    factors.clear();
    if (n == 0)
        return 0;
    std::int64_t rest = n < 0 ? -static_cast<std::int64_t>(n) : n;
    for (const int p : KXMath::Primes()) {
        // Once p * p exceeds rest, rest is 1 or a prime, and the last step appends it. For 360 the
        // twos and threes leave 5, and 5 * 5 > 5 stops the loop.
        if (static_cast<std::int64_t>(p) * p > rest)
            break;
        while (rest % p == 0) {
            factors.append(p);
            rest /= p;
        }
    }
    // Past the table (values with a factor above 9973), keep dividing by odd
    // numbers so the list never holds a composite number.
    for (std::int64_t d = 9973 + 2; d * d <= rest; d += 2) {
        while (rest % d == 0) {
            factors.append(static_cast<int>(d));
            rest /= d;
        }
    }
    if (rest != 1)
        factors.append(static_cast<int>(rest));
    return static_cast<int>(factors.size());
}

int RoundIfNearInt(double x)
{
    const long double r = std::nearbyint(static_cast<long double>(x));
    if (std::fabs(x - r) <= KXMath::kNearIntTolerance)
        return static_cast<int>(toInt32Checked(r));
    return static_cast<int>(toInt32Checked(std::trunc(static_cast<long double>(x))));
}

double SquareFactor(double x)
{
    if (std::fabs(x) > 1e8)
        return 0;
    TPrimeList f;
    PrimeFactors(RoundIfNearInt(std::fabs(x)), f);
    std::vector<bool> used(f.size(), false);
    double result = 1;
    for (qsizetype i = 1; i < f.size(); ++i) {
        // Equal factors are neighbours because the list ascends, and the used marks let each one
        // join a single pair. 72 gives 2 2 2 3 3: the third 2 stays unpaired, so the result is 2 *
        // 3 = 6.
        if (f[i] == f[i - 1] && !used[i] && !used[i - 1]) {
            result *= f[i];
            used[i] = used[i - 1] = true;
        }
    }
    return result;
}

double SquareFreePart(double x)
{
    const double s = SquareFactor(x);
    if (s == 0) {
        if (x == 0 || std::isnan(x))
            Fp::raiseInvalidOp();
        Fp::raiseZeroDivide();
    }
    return x / (s * s);
}

int FindRelativePrime(int n, int lowest, int highest, const QList<int> &excluded, bool single, Random &random)
{
    TPrimeList factors;
    PrimeFactors(n, factors);
    std::vector<int> candidates{1};
    for (const int p : KXMath::Primes()) {
        if (p > highest)
            break;
        if (!factors.contains(p))
            candidates.push_back(p);
    }
    const auto acceptable = [&](std::int64_t v) {
        // The range tests come first, so the cast to int only sees values that fit. With `single`
        // set, 1 is refused.
        return v >= lowest && v <= highest && !excluded.contains(static_cast<int>(v)) && !(single && v == 1);
    };
    // Draws uniformly among the values left and removes the one drawn.
    const auto draw = [&random](std::vector<int> &pool) {
        const int i = random.nextInt(static_cast<int>(pool.size()));
        const int v = pool[i];
        pool[i] = pool.back();
        pool.pop_back();
        return v;
    };

    std::vector<int> firsts = candidates;
    while (!firsts.empty()) {
        const int first = draw(firsts);
        if (single) {
            if (acceptable(first))
                return first;
            continue;
        }
        // Refilling this pool for each first value lets every pair be tried, a prime with itself
        // included, before the search gives up. Each draw shrinks a pool, so both loops end.
        std::vector<int> seconds = candidates;
        while (!seconds.empty()) {
            const std::int64_t product = static_cast<std::int64_t>(first) * draw(seconds);
            if (acceptable(product))
                return static_cast<int>(product);
        }
    }
    throw EUtilsError(QStringLiteral("Could not find a relative prime given the constraints."));
}

int FindRelativePrime(int n, int lowest, int highest, const QList<int> &excluded, bool single)
{
    return FindRelativePrime(n, lowest, highest, excluded, single, Random::global());
}

double NormalCDF(double x)
{
    // At 0 the formula takes the root of 1 - 1, where a rounding error below zero would turn into
    // NaN.
    if (x == 0)
        return 0.5;
    const long double x2 = static_cast<long double>(x) * x;
    const long double sqrt2 = std::sqrt(2.0L);
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double t =
        (7 * std::exp(-x2 / 2) + 16 * std::exp(-x2 * (2 - sqrt2)) + (7 + pi / 4 * x2) * std::exp(-x2)) / 30;
    // t depends only on x squared, so the sign selects the side. For x = 1, t is about 0.534 and
    // its root term 0.683, giving 0.841; x = -1 gives 0.159.
    const long double sign = x > 0 ? 1 : (x < 0 ? -1 : 0);
    return static_cast<double>(0.5L + 0.5L * sign * std::sqrt(1 - t));
}

double NormalPDF(double a, double s, double b)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double d = static_cast<long double>(b) - a;
    return static_cast<double>(1 / (s * std::sqrt(2 * pi)) * std::exp(-(d * d) / (2.0L * s * s)));
}

void ShellSortValues(std::span<double> values, bool descending)
{
    const std::size_t n = values.size();
    // Wide gaps first move values far in few steps; the last pass, with gap 1, is a plain
    // insertion sort and guarantees the order. With fewer than two values the gap starts at 0 and
    // nothing runs.
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::size_t i = gap; i < n; ++i) {
            const double v = values[i];
            std::size_t j = i;
            // j >= gap must be tested first, because the indexes are unsigned and j - gap would
            // wrap around.
            while (j >= gap && (descending ? values[j - gap] < v : values[j - gap] > v)) {
                values[j] = values[j - gap];
                j -= gap;
            }
            values[j] = v;
        }
    }
}
