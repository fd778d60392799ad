// Evaluation of the built-in functions.
//
// The transcendental functions work on complex numbers (principal values) so
// that sqrt(-4) is 2i and arcsin(2) has a value; a real argument inside the
// real domain takes the real library function, which is exact where the
// complex formula would round. Every result is checked: a NaN or an infinity
// is the floating-point error, never a value.
#include "expr/QMXExprFunction.h"
#include "expr/QMXValueRules.h"
#include "platform/fp/Fp.h"
#include "utils/KXMath.h"

#include <cmath>
#include <complex>
#include <limits>

namespace {

using cplx = std::complex<double>;

// Ceiling on the item count of FillArray, tested before the vector reserves its space, so a count
// of 1000001 is refused rather than allocated.
constexpr long long kMaxArrayLength = 1000000;

// Hands a finite value through unchanged, so callers can wrap a result in place. NaN raises the
// invalid-operation error and an infinity the overflow error: exp(1000) is infinite in a double
// and ends as an overflow.
double finiteReal(double x)
{
    if (std::isnan(x))
        Fp::raiseInvalidOp();
    if (std::isinf(x))
        Fp::raiseOverflow();
    return x;
}

// Checks both parts, then turns a result with an imaginary part of exactly zero back into a plain
// real. sqrt(-4) has the parts 0 and 2 and stays complex; a tiny rounding residue in the imaginary
// part also keeps the value complex here.
Variant finiteValue(const cplx &c)
{
    finiteReal(c.real());
    finiteReal(c.imag());
    if (c.imag() == 0.0)
        return Variant(c.real());
    return Variant(c);
}

// The zero test is exact. csc(0) raises the zero-divide error because sin(0) is 0, while sec of
// the double nearest to pi/2 gives a huge number, since its cosine is about 6e-17 and not 0.
cplx reciprocal(const cplx &c)
{
    if (c == cplx(0, 0))
        Fp::raiseZeroDivide();
    return 1.0 / c;
}

// A real that must fit 32 bits (floor, ceil, counts, exponents).
int toInt32(double x)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // It has to come before the cast, because converting an out-of-range double to int is
    // undefined.
    if (!(x >= -2147483648.0 && x <= 2147483647.0))
        throw EVariantOverflow(QStringLiteral("Arithmetic overflow"));
    return int(x);
}

// Rounds by the current floating-point mode, which by default takes halves to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4.
int roundToInt32(double x) { return toInt32(std::nearbyint(x)); }

double realOf(const Variant &v) { return v.toDouble(); }

// A value reads as a plain real (not complex) for the real fast path.
bool asReal(const Variant &v, double &out)
{
    if (v.isComplex())
        return false;
    out = v.toDouble();
    return true;
}

using TQ = TQMXFunction;

Variant complexFunction(TQ code, const Variant &arg)
{
    double x = 0;
    // A real argument outside a function's real domain breaks out of the switch and is computed
    // again below as a complex number, as arcsin(2) is. Functions without a case here, such as
    // Sec, take that way for every argument.
    if (asReal(arg, x) && std::isfinite(x)) {
        switch (code) {
        case TQ::Sin: return Variant(finiteReal(std::sin(x)));
        case TQ::Cos: return Variant(finiteReal(std::cos(x)));
        case TQ::Tan: return Variant(finiteReal(std::tan(x)));
        case TQ::ArcSin:
            if (std::fabs(x) <= 1)
                return Variant(std::asin(x));
            break;
        case TQ::ArcCos:
            if (std::fabs(x) <= 1)
                return Variant(std::acos(x));
            break;
        case TQ::ArcTan: return Variant(std::atan(x));
        case TQ::Exp: return Variant(finiteReal(std::exp(x)));
        case TQ::Log:
            if (x > 0)
                return Variant(std::log10(x));
            break;
        case TQ::Ln:
            if (x > 0)
                return Variant(std::log(x));
            break;
        case TQ::Sqrt:
            if (x >= 0)
                return Variant(std::sqrt(x));
            break;
        case TQ::Sinh: return Variant(finiteReal(std::sinh(x)));
        case TQ::Cosh: return Variant(finiteReal(std::cosh(x)));
        case TQ::Tanh: return Variant(std::tanh(x));
        case TQ::ArcSinh: return Variant(std::asinh(x));
        case TQ::ArcCosh:
            if (x >= 1)
                return Variant(std::acosh(x));
            break;
        case TQ::ArcTanh:
            if (std::fabs(x) < 1)
                return Variant(std::atanh(x));
            break;
        default: break;
        }
    }
    const cplx z = arg.toComplex();
    // A NaN or an infinity skipped the real path above and is stopped here, before the complex
    // functions could make a misleading value of it.
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        Fp::raiseInvalidOp();
    cplx r;
    switch (code) {
    case TQ::Sin: r = std::sin(z); break;
    case TQ::Cos: r = std::cos(z); break;
    case TQ::Tan: r = std::tan(z); break;
    case TQ::ArcSin: r = std::asin(z); break;
    case TQ::ArcCos: r = std::acos(z); break;
    case TQ::ArcTan: r = std::atan(z); break;
    case TQ::Exp: r = std::exp(z); break;
    case TQ::Log:
        // Tested first because std::log(0) is minus infinity, which finiteValue would report as an
        // overflow instead of an invalid operation.
        if (z == cplx(0, 0))
            Fp::raiseInvalidOp();
        // Base 10 comes from the ratio of natural logarithms, so a negative argument works:
        // log(-100) is 2 plus pi/ln(10) i, about 2+1.364i.
        r = std::log(z) / std::log(10.0);
        break;
    case TQ::Ln:
        if (z == cplx(0, 0))
            Fp::raiseInvalidOp();
        r = std::log(z);
        break;
    case TQ::Sqrt: r = std::sqrt(z); break;
    case TQ::Sec: r = reciprocal(std::cos(z)); break;
    case TQ::Csc: r = reciprocal(std::sin(z)); break;
    case TQ::Cot: r = reciprocal(std::tan(z)); break;
    case TQ::ArcSec: r = std::acos(reciprocal(z)); break;
    case TQ::ArcCsc: r = std::asin(reciprocal(z)); break;
    case TQ::ArcCot: r = std::atan(reciprocal(z)); break;
    case TQ::Sinh: r = std::sinh(z); break;
    case TQ::Cosh: r = std::cosh(z); break;
    case TQ::Tanh: r = std::tanh(z); break;
    case TQ::Csch: r = reciprocal(std::sinh(z)); break;
    case TQ::Sech: r = reciprocal(std::cosh(z)); break;
    case TQ::Coth: r = reciprocal(std::tanh(z)); break;
    case TQ::ArcSinh: r = std::asinh(z); break;
    case TQ::ArcCosh: r = std::acosh(z); break;
    case TQ::ArcTanh:
        // atanh has its poles at 1 and -1, so these two points are reported as a division by zero.
        if (z == cplx(1, 0) || z == cplx(-1, 0))
            Fp::raiseZeroDivide();
        r = std::atanh(z);
        break;
    case TQ::ArcCsch: r = std::asinh(reciprocal(z)); break;
    case TQ::ArcSech: r = std::acosh(reciprocal(z)); break;
    case TQ::ArcCoth: {
        const cplx w = reciprocal(z);
        // The pole test applies to the reciprocal: arccoth(1) gives w = 1 and is refused here,
        // while arccoth(0) has already failed in reciprocal.
        if (w == cplx(1, 0) || w == cplx(-1, 0))
            Fp::raiseZeroDivide();
        r = std::atanh(w);
        break;
    }
    default: throw EQMXExprError(QStringLiteral("function not yet implemented"));
    }
    return finiteValue(r);
}

// ln x / ln b over the complex numbers.
Variant logBase(const Variant &b, const Variant &x)
{
    // Both logarithms go through complexFunction, so negative operands give complex values and a
    // zero operand raises the invalid-operation error there. With b = 2 and x = 8 the quotient is
    // 2.079/0.693, that is 3.
    const Variant lx = complexFunction(TQ::Ln, x);
    const Variant lb = complexFunction(TQ::Ln, b);
    const cplx d = lb.toComplex();
    // Base 1 has the logarithm 0 and would divide by zero.
    if (d == cplx(0, 0))
        Fp::raiseZeroDivide();
    return finiteValue(lx.toComplex() / d);
}

// Floor and ceiling with the rounding nudge: floor(2.9999999999999996) is 3.
Variant floorCeil(bool ceil, const Variant &v)
{
    const long double x = finiteReal(realOf(v));
    const long double e = RoundingEpsilon(x);
    // Floor adds the margin and ceiling subtracts it, so a value that lies a rounding error beyond
    // a whole number still lands on that number.
    const long double r = ceil ? std::ceil(x - e) : std::floor(x + e);
    return Variant(toInt32(double(r)));
}

// Builds value, value+step, value+2*step and so on: count 3, value 5 and step 2 give 5, 7, 9. A
// step that is empty, or not above 0, repeats the value unchanged.
Variant fillArray(const Variant &count, const Variant &value, const Variant &step)
{
    const double n = realOf(count);
    if (std::isnan(n) || n < 0)
        throw EQMXExprError(QStringLiteral("FillArray needs a count of 0 or more."));
    // llround takes halves away from zero, so a count of 2.5 makes three items, unlike
    // roundToInt32, which by default gives 2.
    const long long items = std::llround(n);
    if (items > kMaxArrayLength)
        throw EQMXExprError(QStringLiteral("FillArray count %1 is above the limit of %2 items.")
                                .arg(items)
                                .arg(kMaxArrayLength));
    const double s = step.isEmpty() ? 0.0 : realOf(step);
    VariantArray out;
    out.reserve(size_t(items));
    for (long long i = 0; i < items; ++i)
        out.push_back(s > 0 ? value + Variant(s * double(i)) : value);
    return Variant(std::move(out));
}

// Start is counted from 1 while highBound is compared as an index from 0, hence the start - 1
// throughout. Start and count are both rounded to whole numbers first.
Variant subArray(const Variant &list, const Variant &startValue, const Variant &countValue)
{
    if (!list.isArray())
        throw EQMXExprError(QStringLiteral("First parameter is not an array."));
    const int high = list.highBound();
    const int start = roundToInt32(realOf(startValue));
    if (start < 1 || start - 1 > high)
        throw EQMXExprError(QStringLiteral("Start element is outside of array"));
    // Held as long long so that the sum of start and count below cannot overflow an int.
    long long count = roundToInt32(realOf(countValue));
    if (count < 1)
        count = 1;
    // Cuts the count to what is left in the list. With five items (high 4), start 4 and count 10,
    // the last index would be 12, so count becomes 4 - 4 + 2 = 2: items 4 and 5.
    if (start - 1 + count - 1 > high)
        count = high - start + 2;
    const auto &items = list.items();
    // A single element comes back as the bare item, not as an array of one.
    if (count == 1)
        return items[size_t(start - 1)];
    return Variant(VariantArray(items.begin() + (start - 1), items.begin() + (start - 1 + count)));
}

} // namespace

// Computes one function for arguments that are already evaluated; Evaluate calls it once per item
// when the first argument is an array. Codes without a case here go on to complexFunction, which
// raises an error for those it does not know.
Variant TQMXExprFunction::Apply(TQMXFunction code, const Variant &x, const Variant &a2, const Variant &a3)
{
    switch (code) {
    case TQ::Abs:
        // The absolute value of a complex number is its modulus: 3+4i gives 5.
        if (x.isComplex())
            return Variant(std::abs(x.toComplex()));
        return Variant(std::fabs(realOf(x)));
    case TQ::Floor: return floorCeil(false, x);
    case TQ::Ceil: return floorCeil(true, x);
    case TQ::LogX: return logBase(x, a2);
    // The index comes first and the radicand second, the order in which the parser stores them: x
    // = 3 and a2 = 8 compute 8 to the power 1/3.
    case TQ::RtX: return qmxComplexPower(a2, Variant::binary(VarOp::Div, Variant(1), x));
    case TQ::Gcf: return Variant(int(GCD(realOf(x), realOf(a2))));
    case TQ::Div: return Variant::binary(VarOp::IntDiv, x, a2);
    case TQ::Mod: return Variant::binary(VarOp::Mod, x, a2);
    case TQ::Perm: return Variant(finiteReal(Permutations(realOf(x), realOf(a2))));
    case TQ::Comb: return Variant(finiteReal(Combinations(realOf(x), realOf(a2))));
    case TQ::SimpAB: return Variant(DivideByGCD(realOf(x), realOf(a2)));
    case TQ::SimpBA: return Variant(DivideByGCD(realOf(a2), realOf(x)));
    case TQ::Gcs: return Variant(SquareFactor(realOf(x)));
    case TQ::Gcsr: return Variant(SquareFreePart(realOf(x)));
    case TQ::Lcm: return Variant(finiteReal(LCM(realOf(x), realOf(a2))));
    case TQ::Trunc: return Variant(finiteReal(TruncToExponent(realOf(x), roundToInt32(realOf(a2)))));
    case TQ::Round: return Variant(finiteReal(RoundToExponent(realOf(x), roundToInt32(realOf(a2)))));
    case TQ::Fact: return Variant(Factorial(realOf(x)));
    case TQ::DivX:
    case TQ::Frac2Mnum: return Variant::binary(VarOp::Div, x, a2);
    case TQ::FillArray: return fillArray(x, a2, a3);
    case TQ::SubArray: return subArray(x, a2, a3);
    case TQ::IfThen: return x.toBool() ? a2 : a3;
    case TQ::EqCase: return Variant(x.toString() == a2.toString());
    case TQ::NEqCase: return Variant(x.toString() != a2.toString());
    // A lone value is its own minimum and maximum. Comparing several arguments is the work of
    // evaluateMinMax, to which Evaluate turns before it gets here.
    case TQ::Min:
    case TQ::Max: return x;
    default: break;
    }
    if (int(code) >= kQMXFunctionCount)
        throw EQMXExprError(QStringLiteral("function not yet implemented"));
    return complexFunction(code, x);
}

// Pools the values of the arguments and the items of array arguments, one level deep, into one
// list and picks from that: an array of 3 and 1 together with 2 is a choice among 3, 1 and 2. With
// nothing to choose from the result is an empty Variant.
Variant TQMXExprFunction::evaluateMinMax()
{
    VariantArray items;
    for (auto &a : m_args) {
        Variant v = a->Evaluate();
        if (v.isArray())
            for (const auto &i : v.items())
                items.push_back(i);
        else
            items.push_back(std::move(v));
    }
    if (items.empty())
        return Variant();
    // Complex numbers have no order, so one complex item switches the whole comparison to moduli;
    // a real -5 beside it then counts as 5.
    bool complex = false;
    for (const auto &i : items)
        complex = complex || i.isComplex();
    const bool isMin = m_code == TQ::Min;
    size_t best = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        bool better;
        if (complex) {
            const double a = std::abs(items[i].toComplex()), b = std::abs(items[best].toComplex());
            better = isMin ? a < b : a > b;
        } else {
            better = Variant::compare(isMin ? VarOp::CmpLT : VarOp::CmpGT, items[i], items[best]);
        }
        // The comparison is strict, so among equal items the first one stays.
        if (better)
            best = i;
    }
    return qmxSimplify(items[best]);
}

// Only the chosen branch is evaluated, so IfThen(x<>0, 1/x, 0) is safe at 0.
// For an array condition a branch is evaluated once, when an item needs it.
Variant TQMXExprFunction::evaluateIfThen()
{
    const Variant c = m_args[0]->Evaluate();
    std::optional<Variant> branch[2];
    // Evaluates a branch on first use and keeps it, returning a reference into the cache. A branch
    // that was not given counts as 0.
    auto value = [&](int i) -> const Variant & {
        if (!branch[i])
            branch[i] = size_t(i + 1) < m_args.size() ? m_args[size_t(i + 1)]->Evaluate() : Variant(0);
        return *branch[i];
    };
    if (!c.isArray())
        return qmxSimplify(c.toBool() ? value(0) : value(1));
    VariantArray out;
    out.reserve(c.items().size());
    for (const auto &item : c.items())
        out.push_back(qmxSimplify(item.toBool() ? value(0) : value(1)));
    return Variant(std::move(out));
}

// Min, Max and IfThen are sent off before the arguments are evaluated, because they do that
// themselves; evaluating first would run the branch IfThen must leave alone.
Variant TQMXExprFunction::Evaluate()
{
    if (int(m_code) >= kQMXFunctionCount)
        throw EQMXExprError(QStringLiteral("function not yet implemented"));
    if (m_args.empty())
        throw EQMXExprError(QStringLiteral("Function %1 needs an argument.").arg(qmxFunctionName(int(m_code))));
    if (m_code == TQ::Min || m_code == TQ::Max)
        return evaluateMinMax();
    if (m_code == TQ::IfThen)
        return evaluateIfThen();

    const Variant x = m_args[0]->Evaluate();
    // Arguments that were not given read as 0, which fillArray, for one, takes as no step.
    const Variant a2 = m_args.size() > 1 ? m_args[1]->Evaluate() : Variant(0);
    const Variant a3 = m_args.size() > 2 ? m_args[2]->Evaluate() : Variant(0);
    // The function is mapped over an array in the first argument, with a2 and a3 passed unchanged
    // to every call. SubArray is left out because it needs the array as a whole.
    if (x.isArray() && m_code != TQ::SubArray) {
        VariantArray out;
        out.reserve(x.items().size());
        for (const auto &item : x.items())
            out.push_back(qmxSimplify(Apply(m_code, item, a2, a3)));
        return Variant(std::move(out));
    }
    return qmxSimplify(Apply(m_code, x, a2, a3));
}
