/*
 * Runs arithmetic through the Fp functions in both modes: under a strict scope a floating point
 * fault raises an exception with a fixed message, and without one the IEEE infinity or NaN comes
 * back. The mode is shared state that each scope object changes and puts back, so the tests also
 * check nesting and unwinding.
 */
#include "platform/fp/Fp.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The operation is kept as a callable so that building the table raises nothing; the fault comes
// when the loop calls it inside its try block.
struct FaultCase {
    const char *name;
    std::function<void()> op;
    const char *message;
};

TEST(Fp, StrictFaultsRaiseTheirMessages)
{
    const double big = std::numeric_limits<double>::max();
    const FaultCase cases[] = {
        {"1/0", [] { Fp::div(1, 0); }, "Floating point division by zero"},
        {"0/0", [] { Fp::div(0, 0); }, "Invalid floating point operation"},
        {"max*2", [big] { Fp::mul(big, 2); }, "Floating point overflow"},
        {"sqrt(-1)", [] { Fp::sqrt(-1); }, "Invalid floating point operation"},
        {"ln(0)", [] { Fp::ln(0); }, "Floating point division by zero"},
        {"0^-1", [] { Fp::pow(0, -1); }, "Floating point division by zero"},
        {"exp(1000)", [] { Fp::exp(1000); }, "Floating point overflow"},
        {"inf-inf", [] { Fp::sub(INFINITY, INFINITY); }, "Invalid floating point operation"},
        {"5 mod 0", [] { Fp::imod(5, 0); }, "Division by zero"},
        {"5 div 0", [] { Fp::idiv(5, 0); }, "Division by zero"},
    };
    FpStrictScope strict;
    for (const FaultCase &c : cases) {
        try {
            c.op();
            ADD_FAILURE() << c.name << " did not raise";
        } catch (const QbException &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message)) << c.name;
        }
    }
}

TEST(Fp, LenientModeGivesIeeeResults)
{
    // No scope is open here, so this also relies on lenient being the mode outside all scopes.
    EXPECT_TRUE(std::isinf(Fp::div(1, 0)));
    EXPECT_TRUE(std::isnan(Fp::sqrt(-1)));
    // Integer division by zero is an error in every mode.
    EXPECT_THROW(Fp::imod(1, 0), EDivByZero);
    // The quotient of LLONG_MIN and -1 does not fit in 64 bits, which makes the plain C++
    // remainder undefined; the expected answer is the mathematical one, 0.
    EXPECT_EQ(Fp::imod(LLONG_MIN, -1), 0);
}

TEST(Fp, ScopesNestAndRestore)
{
    EXPECT_FALSE(Fp::isStrict());
    {
        FpStrictScope outer;
        EXPECT_TRUE(Fp::isStrict());
        {
            FpStrictScope inner(false);
            EXPECT_FALSE(Fp::isStrict());
            EXPECT_NO_THROW(Fp::div(1, 0));
        }
        EXPECT_TRUE(Fp::isStrict());
        try {
            FpStrictScope again;
            Fp::div(1, 0);
        } catch (const EZeroDivide &) {
        }
        EXPECT_TRUE(Fp::isStrict()); // restored on unwinding too
    }
    EXPECT_FALSE(Fp::isStrict());
}

} // namespace
