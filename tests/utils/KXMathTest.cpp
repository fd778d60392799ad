/*
 * Checks numeric helpers against fixed expected results: tolerant comparison, decimal rounding,
 * integer arithmetic on doubles, prime tools, the normal distribution and sorting. The tests share
 * no mutable state, so they can run in any order. Larger groups run from case tables whose trace
 * message names the failing row. Where random numbers are involved, a fixed seed makes the run
 * repeatable, but the results then depend on the order of draws within the test.
 */
#include "utils/KXMath.h"

#include "platform/fp/Fp.h"
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}

TEST(KXMath, SameValueRel)
{
    struct Case
    {
        // A tol of 0 selects a built-in tolerance: at 1e10 a gap of 50 (5e-9 relative) passes and
        // 500 (5e-8) fails. With tol 0.5, 1 against 1.6 must fail although 0.6 / 1.6 is only
        // 0.375, so the gap may not be measured against the larger value.
        double a, b, tol;
        bool same;
    };
    const Case cases[] = {
        {1e10, 1e10 + 50, 0, true},
        {-1e10, -1e10 - 50, 0, true}, // relative for negatives too
        {-1e10, -1e10 - 500, 0, false},
        {1e10, 1e10 + 500, 0, false},
        {-1e10, 1e10, 0, false},
        {0, 1e-9, 0, true}, // absolute floor 1e-8
        {0, 1e-7, 0, false},
        {1, 1.5, 0.5, true},
        {1, 1.6, 0.5, false},
        {kInf, kInf, 0, true},
        {-kInf, -kInf, 0, true},
        {kInf, -kInf, 0, false},
        {kInf, 1e308, 0, false},
        {std::nan(""), 1, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " tol " << c.tol);
        EXPECT_EQ(SameValueRel(c.a, c.b, c.tol), c.same);
        // Swapping the arguments must not change the answer, whichever value the tolerance is
        // scaled by.
        EXPECT_EQ(SameValueRel(c.b, c.a, c.tol), c.same);
    }
}

TEST(KXMath, RoundingEpsilonIsWeightOf14thDigit)
{
    // 3.455 has its first digit at 10^0, so its 14th stands at 10^-13; 12345.6 starts at 10^4,
    // which gives 10^-9.
    EXPECT_DOUBLE_EQ(static_cast<double>(RoundingEpsilon(3.455)), 1e-13);
    EXPECT_DOUBLE_EQ(static_cast<double>(RoundingEpsilon(-3.455)), 1e-13);
    EXPECT_DOUBLE_EQ(static_cast<double>(RoundingEpsilon(12345.6)), 1e-9);
    EXPECT_DOUBLE_EQ(static_cast<double>(RoundingEpsilon(0.0123)), 1e-15);
    // Zero has no leading digit, and 1e-12 is tiny enough to be treated like it: both get the
    // fixed 1e-10.
    EXPECT_DOUBLE_EQ(static_cast<double>(RoundingEpsilon(0)), 1e-10);
    EXPECT_DOUBLE_EQ(static_cast<double>(RoundingEpsilon(1e-12)), 1e-10);
    EXPECT_EQ(static_cast<double>(RoundingEpsilon(-kInf)), kInf);
    EXPECT_TRUE(std::isnan(static_cast<double>(RoundingEpsilon(std::nan("")))));
}

TEST(KXMath, RoundToExponentHalvesAwayFromZero)
{
    struct Case
    {
        double x;
        int e;
        double want;
    };
    // The exponent names the last kept power of ten: -2 keeps hundredths, 2 keeps hundreds. 1.005
    // is stored slightly below its decimal value, so it reaches 1.01 only with a small nudge
    // before rounding, while 1.0049 must still give 1.0. The exponents -330 and 500 lie outside
    // what a double's power of ten can hold.
    const Case cases[] = {
        {0.125, -2, 0.13},  {-0.125, -2, -0.13}, {2.5, 0, 3},          {-2.5, 0, -3},
        {1.005, -2, 1.01},  {-1.005, -2, -1.01}, {2.675, -2, 2.68},    {1.0049, -2, 1.0},
        {1234.5, 2, 1200},  {1250, 2, 1300},     {-1250, 2, -1300},    {0.285, -2, 0.29},
        {1.15, -1, 1.2},    {8.325, -2, 8.33},   {1e-320, -330, 1e-320}, {123.0, 500, 0},
        {0.0, -2, 0.0},     {4.4999, 0, 4},      {1e15 + 0.5, 0, 1e15 + 1},
        // Past 14 digits the nudge may not reach a kept digit.
        {1e15, 0, 1e15},     {123456789012345.6, 0, 123456789012346}, {31e12 + 0.4, 0, 31e12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " at " << c.e);
        EXPECT_EQ(RoundToExponent(c.x, c.e), c.want);
    }
    EXPECT_EQ(RoundToExponent(kInf, -2), kInf);
    EXPECT_TRUE(std::isnan(RoundToExponent(std::nan(""), 0)));
}

TEST(KXMath, TruncToExponent)
{
    EXPECT_EQ(TruncToExponent(1.279, -2), 1.27);
    EXPECT_EQ(TruncToExponent(-1.279, -2), -1.27);
    EXPECT_EQ(TruncToExponent(1999, 3), 1000);
    EXPECT_EQ(TruncToExponent(0.29, -2), 0.29); // 0.29 * 100 = 28.999999999999996 in doubles
}

TEST(KXMath, FactorialsPermutationsCombinations)
{
    EXPECT_EQ(Factorial(5), 120);
    EXPECT_EQ(Factorial(0), 1);
    // The argument is rounded to an integer before the range check: -0.4 becomes 0 and is
    // accepted, -0.6 becomes -1 and is refused.
    EXPECT_EQ(Factorial(-0.4), 1);
    EXPECT_EQ(Factorial(4.5), 24); // halves to even
    EXPECT_EQ(Factorial(5.5), 720);
    EXPECT_DOUBLE_EQ(Factorial(20), 2432902008176640000.0);
    EXPECT_GT(Factorial(65), 8.2e90);
    for (double bad : {66.0, -0.6, -1.0, std::nan(""), kInf}) {
        try {
            Factorial(bad);
            // Reached only when nothing was thrown; the failure is non-fatal, so the remaining bad
            // values are still tried.
            ADD_FAILURE() << bad << " did not raise";
        } catch (const EUtilsError &e) {
            EXPECT_EQ(e.message(), "Factorial parameter out of range.");
        }
    }
    EXPECT_EQ(Permutations(5, 2), 20);
    EXPECT_EQ(Combinations(5, 2), 10);
    EXPECT_EQ(Combinations(52, 5), 2598960);
    // Above 2^53 not every integer fits a double, but this one is a multiple of 16 and does, so
    // exact equality can be demanded.
    EXPECT_EQ(Combinations(60, 30), 118264581564861424.0);
    EXPECT_THROW(Combinations(3, 5), EUtilsError);
}

TEST(KXMath, GcdLcmAndFractions)
{
    EXPECT_EQ(GCD(12, 18), 6);
    EXPECT_EQ(GCD(-12, 18), 6);
    EXPECT_EQ(GCD(12, 18.0000000001), 6);
    // Zero is the answer when an argument is not close to an integer, and also when one is zero;
    // the callers below have to cope with it.
    EXPECT_EQ(GCD(12, 18.5), 0);
    EXPECT_EQ(GCD(0, 5), 0);
    // The result is 2^31, one more than a 32-bit int can hold, so it needs a wider return type.
    EXPECT_EQ(GCD(-2147483648.0, -2147483648.0), 2147483648LL);
    EXPECT_THROW(GCD(3e9, 6), ERangeError);
    EXPECT_THROW(GCD(std::nan(""), 6), ERangeError);

    EXPECT_EQ(LCM(4, 6), 12);
    EXPECT_EQ(LCM(-4, 6), 12);
    // GCD gives 0 for both pairs: a nonzero product over 0 raises EZeroDivide, while 0 over 0
    // raises EInvalidOp.
    EXPECT_THROW(LCM(4, 6.5), EZeroDivide);
    EXPECT_THROW(LCM(0, 6), EInvalidOp);

    EXPECT_EQ(DivideByGCD(12, 18), 2);
    // With a GCD of 0 the first argument comes back undivided.
    EXPECT_EQ(DivideByGCD(12, 0), 12);

    double n = 12, d = -18;
    ReduceFraction(n, d);
    EXPECT_EQ(n, 2);
    // Each part keeps its own sign; the minus is not moved to the numerator.
    EXPECT_EQ(d, -3);
    n = 5, d = 0;
    ReduceFraction(n, d);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(d, 0);
    n = 2.5, d = 5;
    ReduceFraction(n, d);
    EXPECT_EQ(n, 2.5);
}

TEST(KXMath, PrimeTableAndFactors)
{
    const auto primes = KXMath::Primes();
    ASSERT_EQ(primes.size(), 1229u);
    EXPECT_EQ(primes.front(), 2);
    EXPECT_EQ(primes.back(), 9973);

    struct Case
    {
        int n;
        TPrimeList want;
    };
    // The smallest int has no positive counterpart in int, so its sign can't simply be dropped
    // there; its size is 2^31, hence 31 twos. The parentheses in TPrimeList(31, 2) matter, as
    // braces would make a list of the two numbers 31 and 2.
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {-1, {}},
        {2, {2}},
        {360, {2, 2, 2, 3, 3, 5}},
        {-360, {2, 2, 2, 3, 3, 5}},
        {10007, {10007}},
        {9973 * 9973, {9973, 9973}},
        {10007 * 10009, {10007, 10009}}, // both factors past the table
        {2147483647, {2147483647}},
        {std::numeric_limits<int>::min(), TPrimeList(31, 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        // The leftover 99 shows that the list is replaced, not appended to, even when there are no
        // factors.
        TPrimeList got{99};
        EXPECT_EQ(PrimeFactors(c.n, got), c.want.size());
        // Compared as vectors: Qt 6.4's QList == passes a null pointer to memcmp
        // for empty lists, which the sanitizer rejects.
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), std::vector<int>(c.want.begin(), c.want.end()));
    }
}

TEST(KXMath, RoundIfNearIntAndSquareFactors)
{
    EXPECT_EQ(RoundIfNearInt(2.999999999), 3);
    EXPECT_EQ(RoundIfNearInt(-2.999999999), -3);
    // Only values very close to an integer are rounded; others are cut toward zero, so 2.9 gives
    // 2.
    EXPECT_EQ(RoundIfNearInt(2.9), 2);
    EXPECT_EQ(RoundIfNearInt(-2.9), -2);
    EXPECT_THROW(RoundIfNearInt(3e9), ERangeError);

    EXPECT_EQ(SquareFactor(72), 6);
    EXPECT_EQ(SquareFactor(50), 5);
    EXPECT_EQ(SquareFactor(7), 1);
    EXPECT_EQ(SquareFactor(-72), 6);
    EXPECT_EQ(SquareFactor(16), 4);
    // A result of 0 means no factor was obtained. SquareFreePart divides by the factor squared (72
    // / 36 = 2), so the same input raises EZeroDivide there.
    EXPECT_EQ(SquareFactor(1e9), 0);
    EXPECT_EQ(SquareFreePart(72), 2);
    EXPECT_EQ(SquareFreePart(-50), -2);
    EXPECT_THROW(SquareFreePart(1e9), EZeroDivide);
}

TEST(KXMath, FindRelativePrimeSeeded)
{
    Random rng(2024);
    std::set<int> seen;
    // Enough draws that both possible values turn up; comparing the whole set catches missing
    // values as well as forbidden ones.
    for (int i = 0; i < 200; ++i)
        seen.insert(FindRelativePrime(6, 2, 10, {}, true, rng));
    EXPECT_EQ(seen, (std::set<int>{5, 7}));

    // Products of two candidates (1 included) when not single.
    seen.clear();
    for (int i = 0; i < 500; ++i)
        seen.insert(FindRelativePrime(6, 2, 30, {25}, false, rng));
    // 25 is coprime to 6 and can be formed as 5 * 5, so only the exclusion list keeps it out.
    EXPECT_EQ(seen, (std::set<int>{5, 7, 11, 13, 17, 19, 23, 29}));

    seen.clear();
    for (int i = 0; i < 200; ++i)
        seen.insert(FindRelativePrime(10, 1, 10, {}, false, rng));
    EXPECT_EQ(seen, (std::set<int>{1, 3, 7, 9}));

    // The same seed gives the same value.
    Random a(7), b(7);
    // Two generators are needed, since a second call on the same one would continue its sequence.
    EXPECT_EQ(FindRelativePrime(1, 2, 1000, {}, false, a), FindRelativePrime(1, 2, 1000, {}, false, b));

    try {
        FindRelativePrime(6, 2, 4, {}, true, rng);
        ADD_FAILURE() << "no relative prime of 6 in 2..4";
    } catch (const EUtilsError &e) {
        EXPECT_EQ(e.message(), "Could not find a relative prime given the constraints.");
    }
    // 6 shares factors with itself and 5 and 7 are excluded, so the search must give up with an
    // exception instead of running on.
    EXPECT_THROW(FindRelativePrime(6, 5, 7, {5, 7}, true, rng), EUtilsError);
}

TEST(KXMath, NormalDistribution)
{
    EXPECT_EQ(NormalCDF(0), 0.5);
    EXPECT_NEAR(NormalCDF(1), 0.841345, 2e-4);
    EXPECT_NEAR(NormalCDF(1.96), 0.975002, 2e-4);
    EXPECT_NEAR(NormalCDF(-1.96), 0.024998, 2e-4);
    // The two tails must add up to 1 far more tightly than the 2e-4 allowed for each value.
    EXPECT_NEAR(NormalCDF(1) + NormalCDF(-1), 1.0, 1e-15);
    EXPECT_EQ(NormalCDF(40), 1.0);
    EXPECT_EQ(NormalCDF(-40), 0.0);

    EXPECT_NEAR(NormalPDF(0, 1, 0), 0.398942280401433, 1e-15);
    // One deviation from the mean: the standard density 0.24197 divided by the deviation 2.
    EXPECT_NEAR(NormalPDF(10, 2, 12), 0.120985362259572, 1e-15);
    EXPECT_EQ(NormalPDF(10, 2, 12), NormalPDF(12, 2, 10));
}

TEST(KXMath, ShellSortValues)
{
    std::vector<double> v{5, 3};
    ShellSortValues(v, false);
    EXPECT_EQ(v, (std::vector<double>{3, 5}));
    v = {1, 2, 3};
    ShellSortValues(v, true);
    EXPECT_EQ(v, (std::vector<double>{3, 2, 1}));
    // Nothing to compare here: the call only has to survive an empty vector.
    v = {};
    ShellSortValues(v, false);
    v = {4};
    ShellSortValues(v, true);
    EXPECT_EQ(v, (std::vector<double>{4}));

    Random rng(3);
    std::vector<double> big(1001);
    // Whole numbers make repeated values likely, so ties are sorted too.
    for (double &x : big)
        x = std::floor(rng.next() * 100) - 50;
    auto want = big;
    std::sort(want.begin(), want.end());
    ShellSortValues(big, false);
    EXPECT_EQ(big, want);
    std::reverse(want.begin(), want.end());
    ShellSortValues(big, true);
    EXPECT_EQ(big, want);
}
