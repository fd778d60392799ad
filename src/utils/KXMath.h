// Shared numeric helpers: comparison with a relative tolerance, the rounding
// nudge that makes decimal halves round away from zero, rounding to a power of
// ten, factorials, GCD and friends, prime factors, a random relative prime for
// value generation, the normal distribution and a Shell sort.
//
// Rounding and the nudge work in `long double` (64-bit mantissa): a double
// such as 1.005 is really 1.00499999999999989..., and only the nudge at the
// 14th significant digit, added with extra precision, makes it round to 1.01.
#pragma once

#include "utils/KXErrors.h"

#include <QList>

#include <cstdint>
#include <span>

class Random;

using TPrimeList = QList<int>;

namespace KXMath {
inline constexpr long double kRoundingHalf = 0.5L;
inline constexpr double kNearIntTolerance = 1e-8;
inline constexpr double kSameValueTolerance = 1e-8;
inline constexpr double kGCDTolerance = 1e-9;
inline constexpr int kPrimeCount = 1229; // primes below 10000

// The nudge used before rounding at a position whose unit is `unit`:
// RoundingEpsilon(x), but never more than a thousandth of the unit, so that
// numbers with more than 14 digits are not pushed into a shown digit.
long double RoundingNudge(long double x, long double unit);

// 10^e in extended precision, from a table for |e| <= 400 (exact for
// 0 <= e <= 27).
long double Pow10L(long long e);

// The primes below 10000 in ascending order (2, 3, 5, ..., 9973).
std::span<const int> Primes();
} // namespace KXMath

// True when |a - b| is within the tolerance. A tolerance of 0 means
// max(1e-8, 1e-8 * min(|a|, |b|)). Infinities are equal only to an infinity of
// the same sign.
bool SameValueRel(double a, double b, double tolerance = 0);

// The weight of the 14th significant digit of x (1e-10 for |x| below 1e-10).
// Added before rounding, it makes decimal halves that binary cannot hold
// exactly (1.005 is 1.00499999999999989...) round away from zero.
long double RoundingEpsilon(long double x);

// x rounded to a multiple of 10^exponent, halves away from zero
// (2.5 -> 3, -2.5 -> -3, 1.005 at -2 -> 1.01).
double RoundToExponent(double x, int exponent);
// x cut towards zero to a multiple of 10^exponent (with the same nudge, so
// 0.29 at -2 stays 0.29).
double TruncToExponent(double x, int exponent);

// x! for x rounded to the nearest integer (halves to even); raises
// "Factorial parameter out of range." outside 0..65.
double Factorial(double x);
double Permutations(double n, double r);
double Combinations(double n, double r);

// GCD of two whole numbers; 0 when either is not within 1e-9 of an integer or
// rounds to 0. Raises ERangeError when a value does not fit 32 bits.
std::int64_t GCD(double a, double b);
// |a * b / GCD(a, b)|; a GCD of 0 raises the floating-point division error.
double LCM(double a, double b);
// a / GCD(a, b), or a when the GCD is 0.
double DivideByGCD(double a, double b);
// Divides both by their GCD when the denominator is not 0 and the GCD is not 0.
void ReduceFraction(double &numerator, double &denominator);

// Prime factors of |n| in ascending order with repetition (360 -> 2 2 2 3 3 5);
// empty for 0 and 1. Returns the count.
int PrimeFactors(int n, TPrimeList &factors);

// The nearest integer when x is within 1e-8 of it, else x cut towards zero.
// Raises ERangeError outside 32 bits.
int RoundIfNearInt(double x);

// The largest integer whose square divides x (72 -> 6); 0 when |x| > 1e8.
double SquareFactor(double x);
// x / SquareFactor(x)^2 (72 -> 2).
double SquareFreePart(double x);

// A random value in lowest..highest, not excluded, that shares no prime factor
// with n: 1, a prime, or (unless `single`) the product of two such primes.
// Raises "Could not find a relative prime given the constraints.".
int FindRelativePrime(int n, int lowest, int highest, const QList<int> &excluded, bool single,
                      Random &random);
int FindRelativePrime(int n, int lowest, int highest, const QList<int> &excluded, bool single);

// Standard normal cumulative distribution (closed-form approximation).
double NormalCDF(double x);
// Normal density at b for mean a and standard deviation s (a, b interchangeable).
double NormalPDF(double a, double s, double b);

// Shell sort in place, ascending or descending.
void ShellSortValues(std::span<double> values, bool descending);
