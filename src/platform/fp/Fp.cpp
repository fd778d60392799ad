/*
 * Computes floating-point results and, while a per-thread flag is set, throws on faulty ones.
 * FpStrictScope sets that flag and puts the earlier value back, so scopes must end in reverse
 * order of their start. Two-operand functions pass through checkBinary, which tests the operands
 * and then hands the result to check; one-operand functions call check directly. The integer
 * functions ignore the flag.
 */
#include "platform/fp/Fp.h"

#include <cmath>

namespace {
thread_local bool t_strict = false;
}

FpStrictScope::FpStrictScope(bool strict) : m_previous(t_strict) { t_strict = strict; }
FpStrictScope::~FpStrictScope() { t_strict = m_previous; }

namespace Fp {

const char *const kInvalidOpMessage = "Invalid floating point operation";
const char *const kZeroDivideMessage = "Floating point division by zero";
const char *const kOverflowMessage = "Floating point overflow";
const char *const kDivByZeroMessage = "Division by zero";

bool isStrict() { return t_strict; }

void raiseInvalidOp() { throw EInvalidOp(QString::fromLatin1(kInvalidOpMessage)); }
void raiseZeroDivide() { throw EZeroDivide(QString::fromLatin1(kZeroDivideMessage)); }
void raiseOverflow() { throw EOverflow(QString::fromLatin1(kOverflowMessage)); }
void raiseDivByZero() { throw EDivByZero(QString::fromLatin1(kDivByZeroMessage)); }

double check(double result)
{
    if (t_strict) {
        if (std::isnan(result))
            raiseInvalidOp();
        if (std::isinf(result))
            raiseOverflow();
    }
    return result;
}

namespace {
// An operation on a NaN or infinite operand is itself invalid in strict mode;
// otherwise the result is checked for a new fault.
double checkBinary(double a, double b, double r)
{
    // The result alone would not do: 1 divided by infinity gives 0, which check lets through.
    if (t_strict && (!std::isfinite(a) || !std::isfinite(b)))
        raiseInvalidOp();
    return check(r);
}
} // namespace

double add(double a, double b) { return checkBinary(a, b, a + b); }
double sub(double a, double b) { return checkBinary(a, b, a - b); }
double mul(double a, double b) { return checkBinary(a, b, a * b); }

double div(double a, double b)
{
    // Must come before checkBinary, where the infinity from 1 / 0 would be reported as an
    // overflow.
    if (t_strict && b == 0.0) {
        if (a == 0.0 || std::isnan(a))
            raiseInvalidOp();
        raiseZeroDivide();
    }
    return checkBinary(a, b, a / b);
}

long long imod(long long a, long long b)
{
    if (b == 0)
        raiseDivByZero();
    if (b == -1)
        return 0; // avoids the overflow trap of LLONG_MIN % -1
    return a % b;
}

long long idiv(long long a, long long b)
{
    if (b == 0)
        raiseDivByZero();
    // Negating LLONG_MIN does not fit in a long long, so it is returned as it is.
    if (b == -1)
        return a == LLONG_MIN ? LLONG_MIN : -a;
    return a / b;
}

double sqrt(double x)
{
    if (t_strict && x < 0)
        raiseInvalidOp();
    return check(std::sqrt(x));
}

double ln(double x)
{
    if (t_strict) {
        if (x < 0)
            raiseInvalidOp();
        // The logarithm of zero is minus infinity, which check would call an overflow.
        if (x == 0)
            raiseZeroDivide();
    }
    return check(std::log(x));
}

double pow(double base, double exponent)
{
    // Zero to the power -1 means 1 / 0, hence the division error.
    if (t_strict && base == 0.0 && exponent < 0)
        raiseZeroDivide();
    return checkBinary(base, exponent, std::pow(base, exponent));
}

double exp(double x) { return check(std::exp(x)); }

} // namespace Fp
