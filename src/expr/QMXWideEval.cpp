#include "expr/QMXWideEval.h"

#include "expr/QMXExprExtNodes.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXExprParser.h"
#include "expr/QMXValueKinds.h"

#include <mpfr.h>

#include <cmath>
#include <optional>

namespace {

constexpr mpfr_prec_t kPrecision = 128;
// Factorials beyond this are refused, as no answer needs them and the gamma
// function's cost grows with its argument.
constexpr double kMaxFactorial = 1e7;

// One MPFR number, freed with its owner.
class Wide
{
public:
    Wide() { mpfr_init2(v, kPrecision); }
    ~Wide() { mpfr_clear(v); }
    Wide(const Wide &) = delete;
    Wide &operator=(const Wide &) = delete;
    mpfr_t v;
};

// The exponent range of MPFR is process state: widened for one evaluation and
// put back afterwards.
class WideRange
{
public:
    WideRange() : m_emin(mpfr_get_emin()), m_emax(mpfr_get_emax())
    {
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }
    ~WideRange()
    {
        mpfr_set_emin(m_emin);
        mpfr_set_emax(m_emax);
    }

private:
    mpfr_exp_t m_emin, m_emax;
};

using Status = TQMXWideEvaluator::Status;

// A plain real number of a Variant (integer, real or number with text).
std::optional<double> plainNumber(const Variant &v)
{
    if (v.isPlainNumber())
        return v.toDouble();
    if (const TQMXData *data = VarQMXDataPayload(v))
        return data->Number;
    return std::nullopt;
}

// A finite plain number; anything else is outside the real part.
Status setNumber(mpfr_t out, const Variant &v)
{
    const auto n = plainNumber(v);
    if (!n || !std::isfinite(*n))
        return Status::Unsupported;
    mpfr_set_d(out, *n, MPFR_RNDN);
    return Status::Value;
}

// n rounded as the factorials of the ordinary evaluation round it (halves to
// even); false when it is no whole number in range.
bool wholeArgument(const mpfr_t x, unsigned long &n)
{
    Wide r;
    mpfr_rint(r.v, x, MPFR_RNDN);
    if (!mpfr_number_p(r.v) || mpfr_sgn(r.v) < 0 || mpfr_cmp_d(r.v, kMaxFactorial) > 0)
        return false;
    n = mpfr_get_ui(r.v, MPFR_RNDN);
    return true;
}

// n! as gamma(n + 1).
void factorial(mpfr_t out, unsigned long n)
{
    mpfr_set_ui(out, n, MPFR_RNDN);
    mpfr_add_ui(out, out, 1, MPFR_RNDN);
    mpfr_gamma(out, out, MPFR_RNDN);
}

} // namespace

struct TQMXWideEvaluator::Impl
{
    SymbolValue symbols;
    Wide values[2];

    Status eval(TQMXExpr *node, mpfr_t out, int depth);
    Status function(TQMXExprFunction *f, mpfr_t out, int depth);
};

TQMXWideEvaluator::TQMXWideEvaluator(SymbolValue symbols) : d(std::make_unique<Impl>())
{
    d->symbols = std::move(symbols);
}

TQMXWideEvaluator::~TQMXWideEvaluator() = default;

TQMXWideEvaluator::Status TQMXWideEvaluator::evaluate(TQMXExpr *tree, int slot)
{
    WideRange range;
    mpfr_clear_flags();
    const Status s = d->eval(tree, d->values[slot].v, 0);
    if (s != Status::Value)
        return s;
    if (mpfr_nan_p(d->values[slot].v))
        return Status::Undefined;
    if (mpfr_inf_p(d->values[slot].v) || mpfr_overflow_p() || mpfr_underflow_p())
        return Status::Unsupported;
    return Status::Value;
}

bool TQMXWideEvaluator::equal(double sign, double noise, double relative) const
{
    WideRange range;
    Wide a, diff, smaller;
    mpfr_mul_d(a.v, d->values[0].v, sign, MPFR_RNDN);
    const mpfr_t &b = d->values[1].v;
    mpfr_sub(diff.v, a.v, b, MPFR_RNDN);
    mpfr_abs(diff.v, diff.v, MPFR_RNDN);
    if (mpfr_cmp_d(diff.v, noise) <= 0)
        return true;
    if (mpfr_cmpabs(a.v, b) <= 0)
        mpfr_abs(smaller.v, a.v, MPFR_RNDN);
    else
        mpfr_abs(smaller.v, b, MPFR_RNDN);
    mpfr_mul_d(smaller.v, smaller.v, relative, MPFR_RNDN);
    return mpfr_cmp(diff.v, smaller.v) <= 0;
}

QString TQMXWideEvaluator::text(int slot) const
{
    char buffer[64];
    mpfr_snprintf(buffer, sizeof buffer, "%.15Rg", d->values[slot].v);
    return QString::fromLatin1(buffer);
}

Status TQMXWideEvaluator::Impl::eval(TQMXExpr *node, mpfr_t out, int depth)
{
    if (!node || depth > TQMXExprParser::kMaxTreeDepth)
        return Status::Unsupported;
    if (auto *literal = qmxNodeAs<TQMXExprLiteral>(node))
        return setNumber(out, literal->value());
    if (auto *symbol = qmxNodeAs<TQMXExprSymbolicVar>(node)) {
        mpfr_set_d(out, symbols(symbol->name()), MPFR_RNDN);
        return Status::Value;
    }
    if (auto *ref = qmxNodeAs<TQMXExprVariable>(node))
        return setNumber(out, ref->Evaluate());
    if (auto *paren = qmxNodeAs<TQMXExprParen>(node))
        return eval(paren->operand(), out, depth + 1);
    if (auto *unary = qmxNodeAs<TQMXExprUnary>(node)) {
        if (unary->op() != TQMXUnaryOp::Minus)
            return Status::Unsupported;
        const Status s = eval(unary->operand(), out, depth + 1);
        mpfr_neg(out, out, MPFR_RNDN);
        return s;
    }
    if (auto *f = qmxNodeAs<TQMXExprFunction>(node))
        return function(f, out, depth);

    TQMXExpr *left = nullptr, *right = nullptr;
    int op = -1; // 0 add, 1 subtract, 2 multiply, 3 divide, 4 power
    if (auto *b = qmxNodeAs<TQMXExprBinary>(node)) {
        switch (b->op()) {
        case TQMXBinaryOp::Add: op = 0; break;
        case TQMXBinaryOp::Subtract: op = 1; break;
        case TQMXBinaryOp::Multiply: op = 2; break;
        case TQMXBinaryOp::Divide: op = 3; break;
        case TQMXBinaryOp::Power: op = 4; break;
        default: return Status::Unsupported;
        }
        left = b->left();
        right = b->right();
    } else if (auto *rel = qmxNodeAs<TQMXExprRelational>(node); rel && rel->IsEquation()) {
        op = 1; // an equation evaluates to the difference of its sides
        left = rel->left();
        right = rel->right();
    } else {
        return Status::Unsupported;
    }

    Wide r;
    Status s = eval(left, out, depth + 1);
    if (s != Status::Value)
        return s;
    s = eval(right, r.v, depth + 1);
    if (s != Status::Value)
        return s;
    switch (op) {
    case 0: mpfr_add(out, out, r.v, MPFR_RNDN); break;
    case 1: mpfr_sub(out, out, r.v, MPFR_RNDN); break;
    case 2: mpfr_mul(out, out, r.v, MPFR_RNDN); break;
    case 3:
        if (mpfr_zero_p(r.v))
            return Status::Undefined;
        mpfr_div(out, out, r.v, MPFR_RNDN);
        break;
    default:
        // The real cases of the power, as the ordinary evaluation has them: a
        // zero base (0^0 = 1), a positive base, or a whole exponent; other
        // powers are complex.
        if (mpfr_zero_p(out)) {
            mpfr_set_ui(out, mpfr_zero_p(r.v) ? 1 : 0, MPFR_RNDN);
        } else if (mpfr_sgn(out) > 0 || mpfr_integer_p(r.v)) {
            mpfr_pow(out, out, r.v, MPFR_RNDN);
        } else {
            return Status::Unsupported;
        }
        break;
    }
    return Status::Value;
}

Status TQMXWideEvaluator::Impl::function(TQMXExprFunction *f, mpfr_t out, int depth)
{
    using TQ = TQMXFunction;
    const TQ code = f->code();
    const bool twoArguments = code == TQ::Comb || code == TQ::Perm;
    if (f->argumentCount() != (twoArguments ? 2 : 1))
        return Status::Unsupported;
    switch (code) {
    case TQ::Abs: case TQ::Sin: case TQ::Cos: case TQ::Tan: case TQ::Exp: case TQ::Log: case TQ::Ln:
    case TQ::Sqrt: case TQ::Fact: case TQ::Comb: case TQ::Perm: break;
    default: return Status::Unsupported;
    }
    Status s = eval(f->argument(0), out, depth + 1);
    if (s != Status::Value)
        return s;
    // Sine, cosine and tangent reduce their argument by as many digits of pi
    // as it has binary places: past the range of doubles that is no longer
    // a bounded amount of work.
    const bool trig = code == TQ::Sin || code == TQ::Cos || code == TQ::Tan;
    if (trig && mpfr_regular_p(out) && mpfr_get_exp(out) > 1100)
        return Status::Unsupported;
    switch (code) {
    case TQ::Abs: mpfr_abs(out, out, MPFR_RNDN); return Status::Value;
    case TQ::Sin: mpfr_sin(out, out, MPFR_RNDN); return Status::Value;
    case TQ::Cos: mpfr_cos(out, out, MPFR_RNDN); return Status::Value;
    case TQ::Tan: mpfr_tan(out, out, MPFR_RNDN); return Status::Value;
    case TQ::Exp: mpfr_exp(out, out, MPFR_RNDN); return Status::Value;
    case TQ::Log:
    case TQ::Ln:
        // The logarithm of a negative number is complex: not ours.
        if (mpfr_sgn(out) < 0)
            return Status::Unsupported;
        if (mpfr_zero_p(out))
            return Status::Undefined;
        code == TQ::Ln ? mpfr_log(out, out, MPFR_RNDN) : mpfr_log10(out, out, MPFR_RNDN);
        return Status::Value;
    case TQ::Sqrt:
        if (mpfr_sgn(out) < 0)
            return Status::Unsupported;
        mpfr_sqrt(out, out, MPFR_RNDN);
        return Status::Value;
    case TQ::Fact: {
        unsigned long n = 0;
        if (!wholeArgument(out, n))
            return Status::Undefined;
        factorial(out, n);
        return Status::Value;
    }
    default: break;
    }
    // n!/(n-r)! and n!/((n-r)! r!), each argument rounded as the factorial rounds it.
    Wide r, nr;
    s = eval(f->argument(1), r.v, depth + 1);
    if (s != Status::Value)
        return s;
    mpfr_sub(nr.v, out, r.v, MPFR_RNDN);
    unsigned long n = 0, k = 0, m = 0;
    if (!wholeArgument(out, n) || !wholeArgument(r.v, k) || !wholeArgument(nr.v, m))
        return Status::Undefined;
    Wide denominator;
    factorial(out, n);
    factorial(denominator.v, m);
    if (code == TQ::Comb) {
        factorial(r.v, k);
        mpfr_mul(denominator.v, denominator.v, r.v, MPFR_RNDN);
    }
    mpfr_div(out, out, denominator.v, MPFR_RNDN);
    return Status::Value;
}
