// Checked floating-point arithmetic.
//
// The value passes and the answer checks run their arithmetic in a "strict"
// mode in which an invalid operation, a division by zero or an overflow is an
// error with a fixed English message rather than a NaN or infinity that
// silently travels on. We never trap SIGFPE: callers compute with the checked
// helpers below (or call `Fp::check` on a result) and a fault raises one of the
// exceptions here while a `FpStrictScope` is alive. Outside any strict scope the
// helpers return the IEEE result unchanged.
#pragma once

#include "platform/core/Exception.h"

QB_DECLARE_EXCEPTION(EMathError, QbException);
QB_DECLARE_EXCEPTION(EInvalidOp, EMathError);  // "Invalid floating point operation"
QB_DECLARE_EXCEPTION(EZeroDivide, EMathError); // "Floating point division by zero"
QB_DECLARE_EXCEPTION(EOverflow, EMathError);   // "Floating point overflow"
QB_DECLARE_EXCEPTION(EDivByZero, QbException); // "Division by zero" (integers)

// Scoped, nestable switch into strict mode; restores the caller's mode on exit.
// The mode is per thread.
class FpStrictScope
{
public:
    explicit FpStrictScope(bool strict = true);
    ~FpStrictScope();
    FpStrictScope(const FpStrictScope &) = delete;
    FpStrictScope &operator=(const FpStrictScope &) = delete;

private:
    bool m_previous;
};

namespace Fp {

bool isStrict();

extern const char *const kInvalidOpMessage;
extern const char *const kZeroDivideMessage;
extern const char *const kOverflowMessage;
extern const char *const kDivByZeroMessage;

[[noreturn]] void raiseInvalidOp();
[[noreturn]] void raiseZeroDivide();
[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseDivByZero();

// Checks a result computed from finite operands: NaN is an invalid operation and
// an infinity an overflow (in strict mode). Returns the value.
double check(double result);

double add(double a, double b);
double sub(double a, double b);
double mul(double a, double b);
// x / 0 raises "Floating point division by zero" (0 / 0 an invalid operation).
double div(double a, double b);
// Integer remainder and quotient; a zero divisor always raises "Division by zero".
long long imod(long long a, long long b);
long long idiv(long long a, long long b);
// Math library wrappers with domain checks: sqrt(-1), log(0), pow overflow ...
double sqrt(double x);
double ln(double x);
double pow(double base, double exponent);
double exp(double x);

} // namespace Fp
