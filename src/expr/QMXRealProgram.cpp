#include "expr/QMXRealProgram.h"

#include "expr/QMXExprExtNodes.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXValueKinds.h"
#include "platform/fp/Fp.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

bool fitsInt32(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// The checks of the strict floating point mode: an operation on a NaN or
// an infinity is invalid, a NaN result is invalid, an infinite one an
// overflow. The common case, every number finite, costs one branch.
inline bool finite(double x) { return std::fabs(x) <= DBL_MAX; } // false for NaN and infinities

[[noreturn, gnu::cold, gnu::noinline]] void raiseNotFinite(double a, double b, double r)
{
    if (!finite(a) || !finite(b) || std::isnan(r))
        Fp::raiseInvalidOp();
    Fp::raiseOverflow();
}

inline double checked(double r)
{
    if (!finite(r)) [[unlikely]]
        raiseNotFinite(0, 0, r);
    return r;
}

inline double checkedBinary(double a, double b, double r)
{
    if (!(finite(a) & finite(b) & finite(r))) [[unlikely]]
        raiseNotFinite(a, b, r);
    return r;
}

// Add, subtract, multiply: integers while the result fits 32 bits.
template <class IntOp, class RealOp> inline QMXReal arith(const QMXReal &l, const QMXReal &r, IntOp intOp, RealOp realOp)
{
    if (l.isInt && r.isInt) {
        long long res = 0;
        if (!intOp((long long)l.value, (long long)r.value, &res) && fitsInt32(res))
            return {double(res), true};
    }
    return {checkedBinary(l.value, r.value, realOp(l.value, r.value)), false};
}

inline double divide(double a, double b)
{
    if (b == 0.0) {
        if (a == 0.0 || std::isnan(a))
            Fp::raiseInvalidOp();
        Fp::raiseZeroDivide();
    }
    return checkedBinary(a, b, a / b);
}

// The real cases of the complex power: a zero base, a positive base, or a
// whole exponent. False for the rest, which the complex routine answers.
inline bool realPower(double base, double exponent, double &out)
{
    if (std::fabs(base) == 0.0) {
        out = std::fabs(exponent) == 0.0 ? 1.0 : 0.0;
        return true;
    }
    if (base > 0 || exponent == std::trunc(exponent)) {
        out = checkedBinary(base, exponent, std::pow(base, exponent));
        return true;
    }
    return false;
}

// What a literal is as a plain number. A written number keeps its text, but
// every operation reads only its number and answers a plain real (see
// QMXValueKinds.cpp); a literal standing alone keeps its text, so the holder does
// not compile such a tree.
bool literalReal(const TQMXExprLiteral *literal, QMXReal &out)
{
    const Variant &v = literal->value();
    if (v.type() == VarType::Int) {
        out = {double(v.toInt64()), true};
        return true;
    }
    if (v.type() == VarType::Double) {
        out = {v.toDouble(), false};
        return true;
    }
    if (const TQMXData *data = VarQMXDataPayload(v)) {
        out = {data->Number, false};
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<TQMXRealProgram> TQMXRealProgram::Compile(TQMXExpr *tree, const SymbolSlot &symbols)
{
    auto program = std::make_unique<TQMXRealProgram>();
    if (!tree)
        return nullptr;
    program->m_result = program->compile(tree, symbols);
    if (program->m_result < 0)
        return nullptr;
    program->m_steps.push_back({Op::End, 0, 0, 0});
    return program;
}

int TQMXRealProgram::newRegister(QMXReal initial)
{
    if (m_regs.size() > UINT16_MAX)
        return -1;
    m_regs.push_back(initial);
    return int(m_regs.size() - 1);
}

// The register holding the node's value, or -1 when the node is outside the
// path. Operations are emitted in the order the Variant evaluation visits
// the nodes (operands left to right, then the operation), so the first
// error raised is the same.
int TQMXRealProgram::compile(TQMXExpr *node, const SymbolSlot &symbols)
{
    auto addStep = [this](Op op, int a, int b) {
        if (a < 0 || b < 0)
            return -1;
        const int dst = newRegister();
        if (dst >= 0)
            m_steps.push_back({op, std::uint16_t(dst), std::uint16_t(a), std::uint16_t(b)});
        return dst;
    };
    if (auto *literal = qmxNodeAs<TQMXExprLiteral>(node)) {
        QMXReal r;
        return literalReal(literal, r) ? newRegister(r) : -1;
    }
    if (auto *ref = qmxNodeAs<TQMXExprVariable>(node)) {
        IQMXExprContext *context = ref->problem();
        if (!context || (m_context && m_context != context))
            return -1; // one context answers every name of a program
        m_context = context;
        const int reg = newRegister();
        if (reg >= 0)
            m_refs.push_back({ref, std::uint16_t(reg), nullptr});
        return reg;
    }
    if (auto *symbol = qmxNodeAs<TQMXExprSymbolicVar>(node)) {
        const double *value = symbols ? symbols(symbol) : nullptr;
        if (!value)
            return -1;
        const int reg = newRegister();
        if (reg >= 0)
            m_symbols.push_back({std::uint16_t(reg), value});
        return reg;
    }
    if (auto *paren = qmxNodeAs<TQMXExprParen>(node))
        return compile(paren->operand(), symbols);
    if (auto *unary = qmxNodeAs<TQMXExprUnary>(node)) {
        if (unary->op() != TQMXUnaryOp::Minus)
            return -1;
        const int a = compile(unary->operand(), symbols);
        return addStep(Op::Negate, a, a);
    }
    if (auto *binary = qmxNodeAs<TQMXExprBinary>(node)) {
        Op op;
        switch (binary->op()) {
        case TQMXBinaryOp::Add: op = Op::Add; break;
        case TQMXBinaryOp::Subtract: op = Op::Subtract; break;
        case TQMXBinaryOp::Multiply: op = Op::Multiply; break;
        case TQMXBinaryOp::Divide: op = Op::Divide; break;
        case TQMXBinaryOp::Power: op = Op::Power; break;
        default: return -1;
        }
        const int a = compile(binary->left(), symbols);
        if (a < 0)
            return -1;
        return addStep(op, a, compile(binary->right(), symbols));
    }
    if (auto *function = qmxNodeAs<TQMXExprFunction>(node)) {
        if (function->argumentCount() != 1)
            return -1;
        Op op;
        switch (function->code()) {
        case TQMXFunction::Abs: op = Op::Abs; break;
        case TQMXFunction::Sin: op = Op::Sin; break;
        case TQMXFunction::Cos: op = Op::Cos; break;
        case TQMXFunction::Tan: op = Op::Tan; break;
        case TQMXFunction::Exp: op = Op::Exp; break;
        case TQMXFunction::Log: op = Op::Log; break;
        case TQMXFunction::Ln: op = Op::Ln; break;
        case TQMXFunction::Sqrt: op = Op::Sqrt; break;
        default: return -1;
        }
        const int a = compile(function->argument(0), symbols);
        return addStep(op, a, a);
    }
    return -1;
}

// Binds the references under the context's current names. False when a
// name names nothing now, or names something whose value the context does
// not offer in place.
bool TQMXRealProgram::bindRefs(quint64 generation)
{
    for (Ref &ref : m_refs) {
        const QMXNameBinding *binding = ref.node->CurrentBinding();
        if (!binding || !binding->number)
            return false;
        ref.number = binding->number;
    }
    m_generation = generation;
    return true;
}

TQMXRealProgram::Outcome TQMXRealProgram::Run(QMXReal &out)
{
    if (!m_refs.empty()) {
        // Bound again whenever the context's names may have changed.
        const quint64 generation = m_context->NameGeneration();
        if ((generation == 0 || generation != m_generation) && !bindRefs(generation))
            return Outcome::Never;
        // Reading a plain number in place has no effect and raises nothing,
        // so every reference is read before the first operation. A value
        // that is not one now (not generated yet, a text) is the tree's.
        for (const Ref &ref : m_refs) {
            QMXReal &r = m_regs[ref.reg];
            if (!ref.number->readPlainReal(r.value, r.isInt))
                return Outcome::NotNow;
        }
    }
    for (const Symbol &symbol : m_symbols)
        m_regs[symbol.reg] = {*symbol.value, false};
    // Each operation jumps straight to the next one's code (threaded
    // dispatch): the branch predictor then learns the sequence of a formula.
    static constexpr void *kCode[] = {&&negate, &&add,  &&subtract, &&multiply, &&divide, &&power, &&function,
                                      &&function, &&function, &&function, &&function, &&function, &&function,
                                      &&function, &&done};
    static_assert(std::size(kCode) == size_t(Op::End) + 1);
    QMXReal *regs = m_regs.data();
    const Step *step = m_steps.data();
#define QB_OPERANDS                                                                                                    \
    const QMXReal &a = regs[step->a];                                                                                  \
    const QMXReal &b = regs[step->b];                                                                                  \
    QMXReal &d = regs[step->dst];                                                                                      \
    (void)b
#define QB_NEXT goto *kCode[size_t((++step)->op)]
    goto *kCode[size_t(step->op)];
negate: {
    QB_OPERANDS;
    if (a.isInt && a.value == double(INT_MIN))
        return Outcome::Never; // negated it is an Int64
    d = {-a.value, a.isInt};
    QB_NEXT;
}
add: {
    QB_OPERANDS;
    d = arith(a, b, [](long long x, long long y, long long *r) { return __builtin_add_overflow(x, y, r); },
              [](double x, double y) { return x + y; });
    QB_NEXT;
}
subtract: {
    QB_OPERANDS;
    d = arith(a, b, [](long long x, long long y, long long *r) { return __builtin_sub_overflow(x, y, r); },
              [](double x, double y) { return x - y; });
    QB_NEXT;
}
multiply: {
    QB_OPERANDS;
    d = arith(a, b, [](long long x, long long y, long long *r) { return __builtin_mul_overflow(x, y, r); },
              [](double x, double y) { return x * y; });
    QB_NEXT;
}
divide: {
    QB_OPERANDS;
    d = {divide(a.value, b.value), false};
    QB_NEXT;
}
power: {
    QB_OPERANDS;
    d.isInt = false;
    if (!realPower(a.value, b.value, d.value))
        return Outcome::Never;
    QB_NEXT;
}
function: {
    QB_OPERANDS;
    if (!runFunction(step->op, a, d))
        return Outcome::Never;
    QB_NEXT;
}
#undef QB_NEXT
#undef QB_OPERANDS
done:
    out = regs[m_result];
    return Outcome::Done;
}

bool TQMXRealProgram::runFunction(Op op, const QMXReal &arg, QMXReal &out)
{
    const double x = arg.value;
    out.isInt = false;
    if (op == Op::Abs) {
        out.value = std::fabs(x);
        return true;
    }
    if (!std::isfinite(x))
        return false;
    switch (op) {
    case Op::Sin: out.value = checked(std::sin(x)); return true;
    case Op::Cos: out.value = checked(std::cos(x)); return true;
    case Op::Tan: out.value = checked(std::tan(x)); return true;
    case Op::Exp: out.value = checked(std::exp(x)); return true;
    case Op::Log:
        if (!(x > 0))
            return false;
        out.value = std::log10(x);
        return true;
    case Op::Ln:
        if (!(x > 0))
            return false;
        out.value = std::log(x);
        return true;
    case Op::Sqrt:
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
