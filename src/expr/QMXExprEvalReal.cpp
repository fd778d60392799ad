// The real fast path of evaluation: trees of numbers, references, the four
// operations, powers and the common one-argument functions, evaluated on
// doubles rather than Variants.
//
// Each step repeats exactly what the Variant evaluation does for plain
// numbers (32-bit integers stay integers while the result fits, a real
// power of a positive base or to a whole exponent is the real pow, the
// functions take their real branch), in the same order, so the value and
// any floating-point error are the same. Where the Variant evaluation would
// leave the plain numbers (a complex power, an Int64, a text value, a node
// of any other kind) the path answers false before raising anything, and
// the holder evaluates the tree the ordinary way.
#include "expr/QMXExpr.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXVar.h"
#include "platform/fp/Fp.h"

#include <climits>
#include <cmath>

namespace {

bool fitsInt32(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// Add, subtract, multiply: integers while the result fits 32 bits.
double addSubMul(TQMXBinaryOp op, const QMXReal &l, const QMXReal &r, bool &isInt)
{
    if (l.isInt && r.isInt) {
        const long long a = (long long)l.value, b = (long long)r.value;
        long long res = 0;
        const bool overflow = op == TQMXBinaryOp::Add        ? __builtin_add_overflow(a, b, &res)
                              : op == TQMXBinaryOp::Subtract ? __builtin_sub_overflow(a, b, &res)
                                                             : __builtin_mul_overflow(a, b, &res);
        if (!overflow && fitsInt32(res)) {
            isInt = true;
            return double(res);
        }
    }
    isInt = false;
    return op == TQMXBinaryOp::Add ? Fp::add(l.value, r.value)
           : op == TQMXBinaryOp::Subtract ? Fp::sub(l.value, r.value)
                                          : Fp::mul(l.value, r.value);
}

// The real cases of the complex power: a zero base, a positive base, or a
// whole exponent. False for the rest, which the complex routine answers.
bool realPower(double base, double exponent, double &out)
{
    if (std::fabs(base) == 0.0) {
        out = std::fabs(exponent) == 0.0 ? 1.0 : 0.0;
        return true;
    }
    if (base > 0 || exponent == std::trunc(exponent)) {
        out = Fp::pow(base, exponent);
        return true;
    }
    return false;
}

double finiteReal(double x)
{
    if (std::isnan(x))
        Fp::raiseInvalidOp();
    if (std::isinf(x))
        Fp::raiseOverflow();
    return x;
}

} // namespace

bool TQMXExprLiteral::EvaluateReal(QMXReal &out)
{
    // The value never changes, so what it is as a plain number is decided once.
    if (m_realKind == RealUndecided) {
        m_realKind = RealNone;
        if (m_value.type() == VarType::Int) {
            m_real = {double(m_value.toInt64()), true};
            m_realKind = RealNumber;
        } else if (m_value.type() == VarType::Double) {
            m_real = {m_value.toDouble(), false};
            m_realKind = RealNumber;
        } else if (const TQMXData *data = VarQMXDataPayload(m_value)) {
            // A written number keeps its text, but every operation reads
            // only its number and answers a plain real (see QMXVar.cpp). A
            // literal standing alone keeps its text: the holder does not
            // take this path for such a tree.
            m_real = {data->Number, false};
            m_realKind = RealNumber;
        }
    }
    out = m_real;
    return m_realKind == RealNumber;
}

bool TQMXExprVariable::EvaluateReal(QMXReal &out)
{
    if (!m_problem || !bound())
        return false;
    return m_problem->GetBoundNumber(m_binding, m_raw, out.value, out.isInt);
}

bool TQMXExprUnary::EvaluateReal(QMXReal &out)
{
    if (m_op != TQMXUnaryOp::Minus || !m_operand->EvaluateReal(out))
        return false;
    if (out.isInt && out.value == double(INT_MIN))
        return false; // negated it is an Int64
    out.value = -out.value;
    return true;
}

bool TQMXExprBinary::EvaluateReal(QMXReal &out)
{
    switch (m_op) {
    case TQMXBinaryOp::Add:
    case TQMXBinaryOp::Subtract:
    case TQMXBinaryOp::Multiply:
    case TQMXBinaryOp::Divide:
    case TQMXBinaryOp::Power: break;
    default: return false;
    }
    QMXReal l, r;
    if (!m_left->EvaluateReal(l) || !m_right->EvaluateReal(r))
        return false;
    switch (m_op) {
    case TQMXBinaryOp::Divide: out = {Fp::div(l.value, r.value), false}; return true;
    case TQMXBinaryOp::Power:
        out.isInt = false;
        return realPower(l.value, r.value, out.value);
    default: out.value = addSubMul(m_op, l, r, out.isInt); return true;
    }
}

bool TQMXExprFunction::EvaluateReal(QMXReal &out)
{
    using TQ = TQMXFunction;
    if (m_args.size() != 1)
        return false;
    switch (m_code) {
    case TQ::Abs:
    case TQ::Sin:
    case TQ::Cos:
    case TQ::Tan:
    case TQ::Exp:
    case TQ::Log:
    case TQ::Ln:
    case TQ::Sqrt: break;
    default: return false;
    }
    QMXReal a;
    if (!m_args[0]->EvaluateReal(a))
        return false;
    const double x = a.value;
    out.isInt = false;
    if (m_code == TQ::Abs) {
        out.value = std::fabs(x);
        return true;
    }
    if (!std::isfinite(x))
        return false;
    switch (m_code) {
    case TQ::Sin: out.value = finiteReal(std::sin(x)); return true;
    case TQ::Cos: out.value = finiteReal(std::cos(x)); return true;
    case TQ::Tan: out.value = finiteReal(std::tan(x)); return true;
    case TQ::Exp: out.value = finiteReal(std::exp(x)); return true;
    case TQ::Log:
        if (!(x > 0))
            return false;
        out.value = std::log10(x);
        return true;
    case TQ::Ln:
        if (!(x > 0))
            return false;
        out.value = std::log(x);
        return true;
    case TQ::Sqrt:
        if (!(x >= 0))
            return false;
        out.value = std::sqrt(x);
        return true;
    default: return false;
    }
}

// ---- the context's defaults for name binding: nothing bound ----

bool IQMXExprContext::BindName(const QString &, QMXNameBinding &) { return false; }

Variant IQMXExprContext::GetBoundValue(const QMXNameBinding &, const QString &name, bool raw)
{
    return GetValue(name, raw);
}

bool IQMXExprContext::GetBoundNumber(const QMXNameBinding &, bool, double &, bool &) { return false; }
