#include "expr/QMXRealProgram.h"

#include "expr/QMXExprExtNodes.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXVar.h"
#include "platform/fp/Fp.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

bool fitsInt32(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// The checks of the strict floating point mode: an operation on a NaN or
// an infinity is invalid, a NaN result is invalid, an infinite one an
// overflow. The common case, every number finite, costs one branch.
inline bool isFinite(double x) { return std::fabs(x) <= DBL_MAX; } // false for NaN and infinities

[[noreturn, gnu::cold, gnu::noinline]] void raiseNotFinite(double r)
{
    if (std::isnan(r))
        Fp::raiseInvalidOp();
    Fp::raiseOverflow();
}

// Every operand of a step is finite (the inputs of a run are, and each
// result is checked), so only the result is: an infinity is an overflow, a
// NaN an invalid operation.
inline double checkedResult(double r)
{
    if (!isFinite(r)) [[unlikely]]
        raiseNotFinite(r);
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
    return {checkedResult(realOp(l.value, r.value)), false};
}

inline double divide(double a, double b)
{
    if (b == 0.0) {
        if (a == 0.0 || std::isnan(a))
            Fp::raiseInvalidOp();
        Fp::raiseZeroDivide();
    }
    return checkedResult(a / b);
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
        out = checkedResult(std::pow(base, exponent));
        return true;
    }
    return false;
}

// What a literal is as a plain number. A written number keeps its text, but
// every operation reads only its number and answers a plain real (see
// QMXVar.cpp); a literal standing alone keeps its text, so the holder does
// not compile such a tree.
bool literalReal(const TQMXExprLiteral *literal, QMXReal &out)
{
    const Variant &v = literal->value();
    if (v.type() == VarType::Int)
        out = {double(v.toInt64()), true};
    else if (v.type() == VarType::Double)
        out = {v.toDouble(), false};
    else if (const TQMXData *data = VarQMXDataPayload(v))
        out = {data->Number, false};
    else
        return false;
    return isFinite(out.value); // every input of a run is finite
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
    program->m_alias.resize(program->m_regs.size());
    for (size_t i = 0; i < program->m_alias.size(); ++i)
        program->m_alias[i] = std::uint16_t(i);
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
            m_refs.push_back({ref, std::uint16_t(reg)});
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
// not offer in place. References to one value share the first one's
// register.
bool TQMXRealProgram::bindRefs(quint64 generation)
{
    m_loads.clear();
    for (const Ref &ref : m_refs) {
        const QMXNameBinding *binding = ref.node->CurrentBinding();
        if (!binding || !binding->number)
            return false;
        m_alias[ref.reg] = ref.reg;
        for (const Load &load : m_loads) {
            if (load.number == binding->number) {
                m_alias[ref.reg] = load.reg;
                break;
            }
        }
        if (m_alias[ref.reg] == ref.reg)
            m_loads.push_back({binding->number, ref.reg, m_regs[ref.reg].isInt});
    }
    m_generation = generation;
    m_planned = false;
    return true;
}

// The steps for the kinds the inputs have now: integers only where both
// operands may be integers, registers renamed to the ones read in their
// place. A register's kind is known here unless it is the result of
// integer arithmetic, which turns real when it leaves 32 bits.
void TQMXRealProgram::makePlan()
{
    enum class Kind : std::uint8_t { Real, Int, Either };
    std::vector<Kind> kinds(m_regs.size());
    for (size_t i = 0; i < m_regs.size(); ++i)
        kinds[i] = m_regs[i].isInt ? Kind::Int : Kind::Real; // constants, loads and symbols as they are now
    m_plan.clear();
    for (const Step &step : m_steps) {
        if (step.op == Op::End)
            break;
        const std::uint16_t a = m_alias[step.a], b = m_alias[step.b];
        const bool real = kinds[a] == Kind::Real || kinds[b] == Kind::Real; // b is a for one-operand steps
        Code code = Code::Function;
        switch (step.op) {
        case Op::Negate: code = real ? Code::NegateReal : Code::Negate; break;
        case Op::Add: code = real ? Code::AddReal : Code::Add; break;
        case Op::Subtract: code = real ? Code::SubtractReal : Code::Subtract; break;
        case Op::Multiply: code = real ? Code::MultiplyReal : Code::Multiply; break;
        case Op::Divide: code = Code::Divide; break;
        case Op::Power: code = Code::Power; break;
        default: break;
        }
        const bool either = code == Code::Negate || code == Code::Add || code == Code::Subtract || code == Code::Multiply;
        kinds[step.dst] = either ? Kind::Either : Kind::Real;
        if (!either)
            m_regs[step.dst].isInt = false; // the real steps write the value only
        m_plan.push_back({code, step.op, step.dst, a, b});
    }
    m_plan.push_back({Code::End, Op::End, 0, 0, 0});
    m_planned = true;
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
        // that is not a finite plain number now (not generated yet, a text,
        // an infinity) is the tree's.
        for (Load &load : m_loads) {
            QMXReal &r = m_regs[load.reg];
            if (!load.number->readPlainReal(r.value, r.isInt) || !isFinite(r.value))
                return Outcome::NotNow;
            if (r.isInt != load.isInt) [[unlikely]] {
                load.isInt = r.isInt;
                m_planned = false;
            }
        }
    }
    for (const Symbol &symbol : m_symbols) {
        QMXReal &r = m_regs[symbol.reg];
        r = {*symbol.value, false};
        if (!isFinite(r.value))
            return Outcome::NotNow;
    }
    if (!m_planned) [[unlikely]]
        makePlan();
    // Each operation jumps straight to the next one's code (threaded
    // dispatch): the branch predictor then learns the sequence of a formula.
    static constexpr void *kCode[] = {&&negateReal, &&negate, &&addReal,  &&add,   &&subtractReal, &&subtract,
                                      &&multiplyReal, &&multiply, &&divide, &&power, &&function,     &&done};
    static_assert(std::size(kCode) == size_t(Code::End) + 1);
    QMXReal *regs = m_regs.data();
    const PlanStep *step = m_plan.data();
#define QB_OPERANDS                                                                                                    \
    const QMXReal &a = regs[step->a];                                                                                  \
    const QMXReal &b = regs[step->b];                                                                                  \
    QMXReal &d = regs[step->dst];                                                                                      \
    (void)b
#define QB_NEXT goto *kCode[size_t((++step)->code)]
    goto *kCode[size_t(step->code)];
negateReal: {
    QB_OPERANDS;
    d.value = -a.value;
    QB_NEXT;
}
negate: {
    QB_OPERANDS;
    if (a.isInt && a.value == double(INT_MIN))
        return Outcome::Never; // negated it is an Int64
    d = {-a.value, a.isInt};
    QB_NEXT;
}
addReal: {
    QB_OPERANDS;
    d.value = checkedResult(a.value + b.value);
    QB_NEXT;
}
add: {
    QB_OPERANDS;
    d = arith(a, b, [](long long x, long long y, long long *r) { return __builtin_add_overflow(x, y, r); },
              [](double x, double y) { return x + y; });
    QB_NEXT;
}
subtractReal: {
    QB_OPERANDS;
    d.value = checkedResult(a.value - b.value);
    QB_NEXT;
}
subtract: {
    QB_OPERANDS;
    d = arith(a, b, [](long long x, long long y, long long *r) { return __builtin_sub_overflow(x, y, r); },
              [](double x, double y) { return x - y; });
    QB_NEXT;
}
multiplyReal: {
    QB_OPERANDS;
    d.value = checkedResult(a.value * b.value);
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
    d.value = divide(a.value, b.value);
    QB_NEXT;
}
power: {
    QB_OPERANDS;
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
    out = regs[m_alias[m_result]];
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
    case Op::Sin: out.value = checkedResult(std::sin(x)); return true;
    case Op::Cos: out.value = checkedResult(std::cos(x)); return true;
    case Op::Tan: out.value = checkedResult(std::tan(x)); return true;
    case Op::Exp: out.value = checkedResult(std::exp(x)); return true;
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
