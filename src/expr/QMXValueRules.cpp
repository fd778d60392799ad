/*
 * Carries out one binary operation of the expression language on Variant values. qmxEvaluateBinary
 * is the full path: it pairs up array elements, hands each pair to qmxApplyBinary and passes each
 * result through qmxSimplify. Powers and roots go to qmxComplexPower, the other operators to
 * Variant::binary.
 */
#include "expr/QMXValueRules.h"

#include "platform/fp/Fp.h"

#include <cmath>
#include <complex>

Variant qmxSimplify(Variant value)
{
    if (!value.isComplex())
        return value;
    const std::complex<double> c = value.toComplex();
    const double a = c.real(), b = c.imag();
    // The fixed 1e-9 floor matters when |a| is below 1: 0 + 5e-10i still becomes 0, where a purely
    // relative test would keep it complex.
    if (std::fabs(b) <= std::max(1e-9 * std::fabs(a), 1e-9))
        return Variant(a);
    return value;
}

Variant qmxComplexPower(const Variant &base, const Variant &exponent)
{
    const std::complex<double> b = base.toComplex();
    const std::complex<double> e = exponent.toComplex();
    // Must come before the logarithm below, which has no finite value at zero.
    if (std::abs(b) == 0.0)
        return Variant(std::abs(e) == 0.0 ? 1.0 : 0.0);
    // A real base with a real exponent stays in real arithmetic when the
    // result is real, so 2^3 is exactly 8.
    if (b.imag() == 0.0 && e.imag() == 0.0 && (b.real() > 0 || e.real() == std::trunc(e.real())))
        return Variant(Fp::pow(b.real(), e.real()));
    // A negative base with a fractional exponent lands here and gets the principal value:
    // (-8)^(1/3) is about 1 + 1.732i, not -2.
    const std::complex<double> r = std::exp(e * std::log(b));
    if (!std::isfinite(r.real()) || !std::isfinite(r.imag()))
        Fp::check(std::isnan(r.real()) || std::isnan(r.imag()) ? NAN : INFINITY);
    return Variant(r);
}

Variant qmxApplyBinary(TQMXBinaryOp op, const Variant &l, const Variant &r)
{
    switch (op) {
    case TQMXBinaryOp::Add: return Variant::binary(VarOp::Add, l, r);
    case TQMXBinaryOp::Subtract: return Variant::binary(VarOp::Sub, l, r);
    case TQMXBinaryOp::Multiply: return Variant::binary(VarOp::Mul, l, r);
    case TQMXBinaryOp::Divide: return Variant::binary(VarOp::Div, l, r);
    case TQMXBinaryOp::Power: return qmxComplexPower(l, r);
    case TQMXBinaryOp::Mod: return Variant::binary(VarOp::Mod, l, r);
    case TQMXBinaryOp::Nroot: return qmxComplexPower(l, Variant::binary(VarOp::Div, Variant(1), r));
    case TQMXBinaryOp::Or: return Variant::binary(VarOp::Or, l, r);
    case TQMXBinaryOp::And: return Variant::binary(VarOp::And, l, r);
    }
    throw EQMXExprError(QStringLiteral("invalid floating point operation"));
}

Variant qmxEvaluateBinary(TQMXBinaryOp op, const Variant &l, const Variant &r)
{
    if (!l.isArray() && !r.isArray())
        return qmxSimplify(qmxApplyBinary(op, l, r));
    const int hl = l.highBound(), hr = r.highBound();
    const int n = std::max(hl, hr);
    VariantArray out;
    out.reserve(size_t(n + 1));
    for (int i = 0; i <= n; ++i) {
        // A scalar is reused at each index and the shorter array is padded with 0: [1, 2, 3] +
        // [10, 20] gives [11, 22, 3].
        const Variant a = !l.isArray() ? l : i <= hl ? l.items()[size_t(i)] : Variant(0);
        const Variant b = !r.isArray() ? r : i <= hr ? r.items()[size_t(i)] : Variant(0);
        out.push_back(qmxSimplify(qmxApplyBinary(op, a, b)));
    }
    return Variant(std::move(out));
}
