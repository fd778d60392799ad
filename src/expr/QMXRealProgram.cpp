#include "expr/QMXRealProgram.h"

#include "expr/QMXExprExtNodes.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXNameGeneration.h"
#include "expr/QMXValueKinds.h"
#include "platform/fp/Fp.h"
#include "platform/fp/VectorState.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

bool fitsInt32(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// The checks of the strict floating point mode: an operation on a NaN or
// an infinity is invalid, a NaN result is invalid, an infinite one an
// overflow. The common case, every number finite, costs one branch.
// x - x is 0 for every finite x and a NaN otherwise: two instructions and
// no constant to load.
inline bool isFinite(double x) { return x - x == 0.0; } // false for NaN and infinities

[[noreturn, gnu::cold, gnu::noinline]] void raiseNotFinite(double r)
{
    if (std::isnan(r))
        Fp::raiseInvalidOp();
    Fp::raiseOverflow();
}

// Every operand of a step is finite (the inputs of a run are, and each
// result is checked), so only the result is: an infinity is an overflow, a
// NaN an invalid operation. Unchecked, the value is left as it is.
template <bool kChecked> inline double checkedResult(double r)
{
    if (kChecked && !isFinite(r)) [[unlikely]]
        raiseNotFinite(r);
    return r;
}

// Add, subtract, multiply: integers while the result fits 32 bits.
template <bool kChecked, class IntOp, class RealOp>
inline void arith(double l, bool lInt, double r, bool rInt, double &out, std::uint8_t &outInt, IntOp intOp, RealOp realOp)
{
    if (lInt && rInt) {
        long long res = 0;
        if (!intOp((long long)l, (long long)r, &res) && fitsInt32(res)) {
            out = double(res);
            outInt = true;
            return;
        }
    }
    out = checkedResult<kChecked>(realOp(l, r));
    outInt = false;
}

inline double divide(double a, double b)
{
    if (b == 0.0) {
        if (a == 0.0 || std::isnan(a))
            Fp::raiseInvalidOp();
        Fp::raiseZeroDivide();
    }
    return checkedResult<true>(a / b);
}

// The real cases of the complex power: a zero base, a positive base, or a
// whole exponent. False for the rest, which the complex routine answers.
template <bool kChecked> inline bool realPower(double base, double exponent, double &out)
{
    if (std::fabs(base) == 0.0) {
        out = std::fabs(exponent) == 0.0 ? 1.0 : 0.0;
        return true;
    }
    if (base > 0 || exponent == std::trunc(exponent)) {
        out = checkedResult<kChecked>(std::pow(base, exponent));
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
    program->m_bare = program->m_steps.empty();
    program->m_plainInputs = !program->m_symbols.empty();
    program->m_steps.push_back({Op::End, 0, 0, 0});
    program->m_constants = {};
    program->m_alias.resize(program->m_values.size());
    for (size_t i = 0; i < program->m_alias.size(); ++i)
        program->m_alias[i] = std::uint16_t(i);
    return program;
}

int TQMXRealProgram::newRegister(QMXReal initial)
{
    if (m_values.size() > UINT16_MAX)
        return -1;
    m_values.push_back(initial.value);
    m_isInt.push_back(initial.isInt);
    return int(m_values.size() - 1);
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
        if (!literalReal(literal, r))
            return -1;
        // One register per constant (the first few), so that repeated
        // steps on it are seen to repeat.
        for (size_t i = 0; i < m_constants.size(); ++i) {
            const std::uint16_t reg = m_constants[i];
            if (std::bit_cast<std::uint64_t>(m_values[reg]) == std::bit_cast<std::uint64_t>(r.value) &&
                bool(m_isInt[reg]) == r.isInt)
                return reg;
        }
        const int reg = newRegister(r);
        if (reg >= 0 && m_constants.size() < 32)
            m_constants.push_back(std::uint16_t(reg));
        return reg;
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
            m_loads.push_back({binding->number, nullptr, ref.reg, bool(m_isInt[ref.reg])});
    }
    m_generation = generation;
    m_planned = false;
    m_loadsSorted = false;
    return true;
}

// The steps for the kinds the inputs have now: integers only where both
// operands may be integers, registers renamed to the ones read in their
// place. A register's kind is known here unless it is the result of
// integer arithmetic, which turns real when it leaves 32 bits.
void TQMXRealProgram::makePlan()
{
    // The plan finds codes by position: a function's pair by functionCode,
    // a step on the value at hand as its code plus one (A) or two (B).
    static_assert([] {
        const Op ops[] = {Op::Abs, Op::Sin, Op::Cos, Op::Tan, Op::Exp, Op::Log, Op::Ln, Op::Sqrt};
        const Code codes[] = {Code::Abs, Code::Sin, Code::Cos, Code::Tan, Code::Exp, Code::Log, Code::Ln, Code::Sqrt};
        const Code atHand[] = {Code::AbsAcc, Code::SinAcc, Code::CosAcc, Code::TanAcc,
                               Code::ExpAcc, Code::LogAcc, Code::LnAcc,  Code::SqrtAcc};
        for (int i = 0; i < 8; ++i)
            if (functionCode(ops[i]) != codes[i] || Code(int(codes[i]) + 1) != atHand[i] || !isFunction(codes[i]) ||
                !isFunction(atHand[i]))
                return false;
        return !isFunction(Code::PowerAccB) && !isFunction(Code::End);
    }());
    static_assert([] {
        const Code real[] = {Code::AddReal, Code::SubtractReal, Code::MultiplyReal, Code::Divide, Code::Power};
        const Code a[] = {Code::AddRealAccA, Code::SubtractRealAccA, Code::MultiplyRealAccA, Code::DivideAccA, Code::PowerAccA};
        const Code b[] = {Code::AddRealAccB, Code::SubtractRealAccB, Code::MultiplyRealAccB, Code::DivideAccB, Code::PowerAccB};
        for (int i = 0; i < 5; ++i)
            if (Code(int(real[i]) + 1) != a[i] || Code(int(real[i]) + 2) != b[i])
                return false;
        return Code(int(Code::NegateReal) + 1) == Code::NegateRealAcc && Code(int(Code::End) + 1) == Code::EndAcc;
    }());
    enum class Kind : std::uint8_t { Real, Int, Either };
    std::vector<Kind> kinds(m_values.size());
    for (size_t i = 0; i < m_values.size(); ++i)
        kinds[i] = m_isInt[i] ? Kind::Int : Kind::Real; // constants, loads and symbols as they are now
    m_plan.clear();
    m_plan.reserve(m_steps.size());
    // Steps made so far by (op, a, b); a short plan is searched in place.
    constexpr size_t kSearchInPlace = 32;
    std::unordered_map<std::uint64_t, std::uint16_t> made;
    for (const Step &step : m_steps) {
        if (step.op == Op::End)
            break;
        const std::uint16_t a = m_alias[step.a], b = m_alias[step.b];
        const bool real = kinds[a] == Kind::Real || kinds[b] == Kind::Real; // b is a for one-operand steps
        Code code = functionCode(step.op); // the functions; the others below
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
            m_isInt[step.dst] = false; // the real steps write the value only
        // A step that repeats an earlier one on the same registers ((1+r)
        // in each term of a sum) has its value already: the earlier one ran
        // first and raised whatever this one would.
        std::uint16_t earlier = step.dst;
        if (m_steps.size() <= kSearchInPlace) {
            for (const PlanStep &p : m_plan)
                if (p.op == step.op && p.a == a && p.b == b)
                    earlier = p.dst;
        } else {
            earlier = made.try_emplace(std::uint64_t(step.op) << 32 | std::uint64_t(a) << 16 | b, step.dst).first->second;
        }
        m_alias[step.dst] = earlier;
        if (earlier != step.dst)
            continue;
        // A real step on the value the step before it made reads it at hand.
        if (!m_plan.empty() && !either) {
            const std::uint16_t last = m_plan.back().dst;
            const bool twoOperands = code != Code::NegateReal && !isFunction(code);
            if (a == last)
                code = Code(int(code) + 1);
            else if (b == last && twoOperands)
                code = Code(int(code) + 2);
        }
        m_plan.push_back({code, step.op, step.dst, a, b});
    }
    m_resultRead = m_alias[m_result];
    const bool resultAtHand = !m_plan.empty() && m_plan.back().dst == m_resultRead;
    m_plan.push_back({resultAtHand ? Code::EndAcc : Code::End, Op::End, 0, 0, 0});
    m_planned = true;
}

QMXReal qmxRunRealProgram(TQMXRealProgram &program)
{
    Fp::clearUpperVectorState();
    return program.execute<TQMXRealProgram::Mode::Quick>();
}

TQMXRealProgram::Outcome TQMXRealProgram::Run(QMXReal &out)
{
    Fp::clearUpperVectorState();
    double *values = m_values.data();
    // The quick way waits for this run's bindings and plan. The process's
    // latest generation is read first: a change after it shows at the next
    // run.
    const quint64 latest = qmxnames::LatestGeneration();
    m_checkedAt = ~quint64(0);
    bool bindingsHold = true; // until a name changes; never without generations
    if (!m_refs.empty()) {
        // Bound again whenever the context's names may have changed.
        const quint64 generation = m_context->NameGeneration();
        if (generation == 0 || generation != m_generation) {
            if (!bindRefs(generation))
                return Outcome::Never;
        }
        bindingsHold = generation != 0;
        // Reading a plain number in place has no effect and raises nothing,
        // so every reference is read before the first operation. A value
        // that is not a finite plain number now (not generated yet, a text,
        // an infinity) is the tree's. A kind seen here, even by a run that
        // stops at a later load, is sorted in before the quick run goes on.
        for (Load &load : m_loads) {
            double x;
            bool isInt = false;
            const VariantKind *withText = nullptr;
            if (!load.number->readPlainReal(x, isInt)) {
                // A number with text takes part as its number, a real; alone
                // it is the value itself, with its text.
                const TQMXData *data = m_bare ? nullptr : VarQMXDataPayload(*load.number);
                if (!data)
                    return Outcome::NotNow;
                x = data->Number;
                withText = load.number->kind();
            }
            if (!isFinite(x))
                return Outcome::NotNow;
            values[load.reg] = x;
            if (withText != load.withText) {
                load.withText = withText;
                m_loadsSorted = false;
            }
            if (isInt != load.isInt) [[unlikely]] {
                load.isInt = isInt;
                m_isInt[load.reg] = isInt;
                m_planned = false;
                m_loadsSorted = false;
            }
        }
        if (!m_loadsSorted)
            sortLoads();
    }
    for (const Symbol &symbol : m_symbols) {
        const double x = *symbol.value;
        if (!isFinite(x))
            return Outcome::NotNow;
        values[symbol.reg] = x;
    }
    if (!m_planned) [[unlikely]]
        makePlan();
    if (bindingsHold)
        m_checkedAt = latest;
    // Most runs meet no fault: they check only what a fault could hide, and
    // a run that meets anything else is made again with every check, which
    // then answers or raises exactly where the tree would.
    Exit exit = execute<Mode::Unchecked>();
    if (exit == Exit::Recheck) [[unlikely]]
        exit = execute<Mode::Checked>();
    if (exit != Exit::Done)
        return Outcome::Never;
    out = {values[m_resultRead], bool(m_isInt[m_resultRead])};
    return Outcome::Done;
}

void TQMXRealProgram::sortLoads()
{
    const auto text = std::stable_partition(m_loads.begin(), m_loads.end(),
                                            [](const Load &load) { return load.withText != nullptr; });
    const auto real = std::stable_partition(text, m_loads.end(), [](const Load &load) { return !load.isInt; });
    m_textLoads = std::uint16_t(text - m_loads.begin());
    m_realLoads = std::uint16_t(real - text);
    m_plainInputs = text != m_loads.end() || !m_symbols.empty();
    m_loadsSorted = true;
}

// The bindings hold while no context's names changed since they were found
// to; a value of another kind than the plan's, or one not finite, is left
// to the slow run.
[[gnu::always_inline]] inline bool TQMXRealProgram::readQuickInputs()
{
    // Set once a run has bound and planned, and held while no name changed.
    if (qmxnames::LatestGeneration() != m_checkedAt)
        return false;
    double *values = m_values.data();
    const Load *load = m_loads.data();
    const Load *const textEnd = load + m_textLoads;
    const Load *const realEnd = textEnd + m_realLoads;
    const Load *const end = m_loads.data() + m_loads.size();
    // x - x is 0 for a finite x and a NaN for any other: summed over the
    // numbers it is 0 exactly when every one is finite, one test for all.
    double notFinite = 0;
    for (; load != textEnd; ++load) {
        const Variant &number = *load->number;
        if (!number.isKind(load->withText))
            return false;
        const double x = static_cast<const TQMXData *>(number.payload())->Number;
        notFinite += x - x;
        values[load->reg] = x;
    }
    // A problem's values are numbers with text: plain numbers and symbols
    // (a plot's variable) come less often.
    if (!m_plainInputs) [[likely]]
        return notFinite == 0;
    for (; load != realEnd; ++load) {
        const Variant &number = *load->number;
        if (number.type() != VarType::Double)
            return false;
        const double x = number.toDouble();
        notFinite += x - x;
        values[load->reg] = x;
    }
    for (; load != end; ++load) {
        const Variant &number = *load->number;
        if (number.type() != VarType::Int)
            return false;
        values[load->reg] = number.toDouble();
    }
    for (const Symbol &symbol : m_symbols) {
        const double x = *symbol.value;
        notFinite += x - x;
        values[symbol.reg] = x;
    }
    return notFinite == 0;
}

template <bool kChecked> inline bool TQMXRealProgram::runFunction(Op op, double x, double &out)
{
    // Every step's operand is finite here: the quick and unchecked runs
    // leave a function of anything else to the checked run, where every
    // value is finite.
    switch (op) {
    case Op::Abs: out = std::fabs(x); return true;
    case Op::Sin: out = checkedResult<kChecked>(std::sin(x)); return true;
    case Op::Cos: out = checkedResult<kChecked>(std::cos(x)); return true;
    case Op::Tan: out = checkedResult<kChecked>(std::tan(x)); return true;
    case Op::Exp: out = checkedResult<kChecked>(std::exp(x)); return true;
    case Op::Log:
        if (!(x > 0))
            return false;
        out = std::log10(x);
        return true;
    case Op::Ln:
        if (!(x > 0))
            return false;
        out = std::log(x);
        return true;
    case Op::Sqrt:
        if (!(x >= 0))
            return false;
        out = std::sqrt(x);
        return true;
    default: return false;
    }
}

// The pieces of execute: the jump to the next step, and the steps that
// run the integer and the real arithmetic.
#define QB_NEXT goto *kCode[size_t((++step)->code)]
#define QB_ARITH(INT_OP, REAL_OP)                                                                                      \
    arith<kChecked>(values[step->a], isInt[step->a], values[step->b], isInt[step->b], values[step->dst],               \
                    isInt[step->dst], [](long long x, long long y, long long *r) { return INT_OP(x, y, r); },        \
                    [](double x, double y) { return REAL_OP; });                                                      \
    acc = values[step->dst]
// The three forms of a real step with two operands: both read from their
// registers, or the first or the second the value at hand.
#define QB_REAL_BINARY(NAME, BODY)                                                                                     \
    NAME:                                                                                                              \
    x = values[step->a];                                                                                               \
    y = values[step->b];                                                                                               \
    goto NAME##Run;                                                                                                    \
    NAME##AccA:                                                                                                        \
    x = acc;                                                                                                           \
    y = values[step->b];                                                                                               \
    goto NAME##Run;                                                                                                    \
    NAME##AccB:                                                                                                        \
    x = values[step->a];                                                                                               \
    y = acc;                                                                                                           \
    NAME##Run:                                                                                                         \
    BODY;                                                                                                              \
    values[step->dst] = acc;                                                                                           \
    QB_NEXT

// The plan's steps. Checked, every result is checked as it is made. Not
// checked, an infinity or a NaN travels on through adds, subtracts,
// multiplies and negations (where it stays one) to the result, and a step
// where it could vanish (a divisor, a power, a function) does not run on
// it; so a run that answers a finite value met no fault, and any other run
// (or a division by zero, or a step leaving the path) answers Recheck.
// Quick, the run first reads its inputs (see Mode) and answers Slow where
// an unchecked one would answer anything but Done. The other modes leave
// the value in its register (m_resultRead).
template <TQMXRealProgram::Mode kMode> auto TQMXRealProgram::execute() -> Answer<kMode>
{
    constexpr bool kChecked = kMode == Mode::Checked;
    constexpr Answer<kMode> kSlow = exitAnswer<kMode>(Exit::Slow);
    constexpr Answer<kMode> kRecheck = exitAnswer<kMode>(Exit::Recheck);
    constexpr Answer<kMode> kLeave = exitAnswer<kMode>(kChecked ? Exit::Never : Exit::Recheck);
    // Each operation jumps straight to the next one's code (threaded
    // dispatch): the branch predictor then learns the sequence of a formula.
    static constexpr void *kCode[] = {
        &&negateReal,   &&negateRealAcc,   &&negate,
        &&addReal,      &&addRealAccA,     &&addRealAccB,      &&add,
        &&subtractReal, &&subtractRealAccA, &&subtractRealAccB, &&subtract,
        &&multiplyReal, &&multiplyRealAccA, &&multiplyRealAccB, &&multiply,
        &&divide,       &&divideAccA,      &&divideAccB,
        &&power,        &&powerAccA,       &&powerAccB,
        &&abs, &&absAcc, &&sin, &&sinAcc, &&cos, &&cosAcc, &&tan, &&tanAcc,
        &&exp, &&expAcc, &&log, &&logAcc, &&ln, &&lnAcc, &&sqrt, &&sqrtAcc,
        &&done,         &&doneAcc};
    static_assert(std::size(kCode) == size_t(Code::EndAcc) + 1);
    double *values = m_values.data();
    std::uint8_t *isInt = m_isInt.data();
    if constexpr (kMode == Mode::Quick)
        if (!readQuickInputs())
            return kSlow;
    const PlanStep *step = m_plan.data();
    double acc = 0; // the value the last step made
    double x, y;
    goto *kCode[size_t(step->code)];
negateReal:
    x = values[step->a];
    goto negateRealRun;
negateRealAcc:
    x = acc;
negateRealRun:
    acc = -x;
    values[step->dst] = acc;
    QB_NEXT;
negate:
    if (isInt[step->a]) {
        if (values[step->a] == double(INT_MIN))
            return kLeave; // negated it is an Int64
        acc = 0.0 - values[step->a]; // an integer 0 negated is 0, never -0
    } else {
        acc = -values[step->a];
    }
    values[step->dst] = acc;
    isInt[step->dst] = isInt[step->a];
    QB_NEXT;
    QB_REAL_BINARY(addReal, acc = checkedResult<kChecked>(x + y));
add:
    QB_ARITH(__builtin_add_overflow, x + y);
    QB_NEXT;
    QB_REAL_BINARY(subtractReal, acc = checkedResult<kChecked>(x - y));
subtract:
    QB_ARITH(__builtin_sub_overflow, x - y);
    QB_NEXT;
    QB_REAL_BINARY(multiplyReal, acc = checkedResult<kChecked>(x * y));
multiply:
    QB_ARITH(__builtin_mul_overflow, x * y);
    QB_NEXT;
    QB_REAL_BINARY(divide, {
        if constexpr (kChecked) {
            acc = divide(x, y);
        } else {
            if (y == 0 || !isFinite(y))
                return kRecheck;
            acc = x / y;
        }
    });
    QB_REAL_BINARY(power, {
        if (!kChecked && !(isFinite(x) && isFinite(y)))
            return kRecheck;
        double r;
        if (!realPower<kChecked>(x, y, r))
            return kLeave;
        acc = r;
    });
// A function of one operand: its register or the value at hand.
#define QB_FUNCTION(NAME, OP)                                                                                          \
    NAME:                                                                                                              \
    x = values[step->a];                                                                                               \
    goto NAME##Run;                                                                                                    \
    NAME##Acc:                                                                                                         \
    x = acc;                                                                                                           \
    NAME##Run:                                                                                                         \
    if (!kChecked && !isFinite(x))                                                                                     \
        return kRecheck;                                                                                               \
    {                                                                                                                  \
        double r;                                                                                                      \
        if (!runFunction<kChecked>(Op::OP, x, r))                                                                      \
            return kLeave;                                                                                             \
        acc = r;                                                                                                       \
    }                                                                                                                  \
    values[step->dst] = acc;                                                                                           \
    QB_NEXT
    QB_FUNCTION(abs, Abs);
    QB_FUNCTION(sin, Sin);
    QB_FUNCTION(cos, Cos);
    QB_FUNCTION(tan, Tan);
    QB_FUNCTION(exp, Exp);
    QB_FUNCTION(log, Log);
    QB_FUNCTION(ln, Ln);
    QB_FUNCTION(sqrt, Sqrt);
#undef QB_FUNCTION
#undef QB_REAL_BINARY
#undef QB_ARITH
#undef QB_NEXT
done:
    acc = values[m_resultRead];
doneAcc:
    if (!kChecked && !isFinite(acc))
        return kRecheck;
    if constexpr (kMode == Mode::Quick)
        return QMXReal{acc, bool(isInt[m_resultRead])};
    else
        return Exit::Done;
}

// ---- the context's defaults for name binding: nothing bound ----

bool IQMXExprContext::BindName(const QString &, QMXNameBinding &) { return false; }

Variant IQMXExprContext::GetBoundValue(const QMXNameBinding &, const QString &name, bool raw)
{
    return GetValue(name, raw);
}
