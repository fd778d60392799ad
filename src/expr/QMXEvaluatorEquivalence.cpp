// Comparison of one parsed response with one parsed solution: values (direct,
// within a tolerance, or over random trials of the solution's symbols) and the
// form each answer rule asks for.
#include "expr/QMXEvaluator.h"

#include "expr/QMXExprExtNodes.h"
#include "expr/QMXModularEval.h"
#include "expr/QMXRealProgram.h"
#include "expr/QMXValueKinds.h"
#include "expr/QMXWideEval.h"
#include "platform/fp/Fp.h"
#include "utils/KXNumberReader.h"
#include "utils/KXMath.h"
#include "utils/KXStrUtils.h"

#include <algorithm>
#include <cfenv>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#include <cfloat>
#include <cmath>
#include <complex>

namespace {

const char *const kFractionFormMessage =
    "please check the numerator and denominator of your fraction.  It is not in the required form.";
const char *const kWholeOrDecimalMessage =
    "make sure your answer is a whole number, an integer, or a decimal.  Note: the problem may state specific "
    "rounding instructions.";
const char *const kReducedMessage = "make sure your answer is simplified and entered in a fully-reduced form.";

[[noreturn]] void badForm(const char *text) { throw TQMXBadFormException(QLatin1String(text)); }

const TQMXExpr *withoutUnary(const TQMXExpr *node)
{
    if (auto *u = qmxNodeAs<TQMXExprUnary>(node))
        return u->operand();
    return node;
}

const TQMXExprBinary *asDivision(const TQMXExpr *node)
{
    auto *b = qmxNodeAs<TQMXExprBinary>(node);
    return b && b->op() == TQMXBinaryOp::Divide ? b : nullptr;
}

// A value that is a plain number (integer, real or number with text) as a real.
std::optional<double> numberOf(const Variant &v)
{
    if (v.isPlainNumber())
        return v.toDouble();
    if (auto *d = VarQMXDataPayload(v))
        return d->Number;
    return std::nullopt;
}

// Two numbers this close are equal whatever their size: the relative rule
// alone lets only 0 equal 0, so rounding noise (sin(7*pi), 0.1+0.2-0.3) would
// never match a solution of 0.
constexpr double kZeroNoise = 1e-12;

bool withinNoise(const Variant &a, const Variant &b, double noise)
{
    if (a.isComplex() || b.isComplex()) {
        const auto complexOrReal = [](const Variant &v) { return v.isComplex() || v.isPlainNumber(); };
        return complexOrReal(a) && complexOrReal(b) && std::abs(a.toComplex() - b.toComplex()) <= noise;
    }
    const auto n1 = numberOf(a), n2 = numberOf(b);
    return n1 && n2 && std::fabs(*n1 - *n2) <= noise;
}

// Variant equality, or a difference within `noise`; lists compare item by item.
bool valuesEqual(const Variant &a, const Variant &b, double noise = kZeroNoise)
{
    if (a.isArray() || b.isArray()) {
        if (!a.isArray() || !b.isArray() || a.items().size() != b.items().size())
            return false;
        for (size_t i = 0; i < a.items().size(); ++i)
            if (!valuesEqual(a.items()[i], b.items()[i], noise))
                return false;
        return true;
    }
    return withinNoise(a, b, noise) || Variant::compare(VarOp::CmpEQ, a, b);
}

// What two computed reals may differ by through rounding alone: a few units
// in the last place of the larger.
double roundingOf(double a, double b) { return 4 * DBL_EPSILON * std::max(std::fabs(a), std::fabs(b)); }

// Whether a response is within an author's tolerance of the solution. The
// difference may exceed the tolerance by the rounding of the two values and
// by 1e-10 of noise, but that noise never by more than a millionth of the
// tolerance itself: a tolerance of 5e-35 stays 5e-35.
bool withinTolerance(double response, double solution, double tolerance)
{
    const double noise = std::min(1e-10, 1e-6 * std::fabs(tolerance)) + roundingOf(response, solution);
    return std::fabs(response - solution) <= tolerance + noise;
}

bool isPlainReal(const Variant &v)
{
    const auto n = numberOf(v);
    return n && std::isfinite(*n);
}

// The sticky underflow flag of the floating-point unit. Doubles are computed
// with SSE on x86-64, whose status register is read and written directly:
// the <cfenv> calls also save and restore the x87 state, at many times the cost.
#if defined(__SSE2__)
inline void clearUnderflow() { _mm_setcsr(_mm_getcsr() & ~unsigned(_MM_EXCEPT_UNDERFLOW)); }
inline bool underflowRaised() { return (_mm_getcsr() & _MM_EXCEPT_UNDERFLOW) != 0; }
#else
inline void clearUnderflow() { std::feclearexcept(FE_UNDERFLOW); }
inline bool underflowRaised() { return std::fetestexcept(FE_UNDERFLOW) != 0; }
#endif

// Evaluates a tree, noting whether a result underflowed on the way.
struct Evaluation
{
    Variant value;
    bool underflow = false;
    std::exception_ptr error;
    bool overflow = false; // the error was an overflow
};

template <class Evaluate> Evaluation evaluateNoting(Evaluate &&evaluate)
{
    Evaluation e;
    clearUnderflow();
    try {
        e.value = evaluate();
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const EOverflow &) {
        e.overflow = true;
        e.error = std::current_exception();
    } catch (const std::exception &) {
        e.error = std::current_exception();
    }
    e.underflow = underflowRaised();
    return e;
}

[[noreturn]] void raiseTryAgain(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QbException &e) {
        throw TQMXTryAgainException(e.message());
    } catch (const std::exception &e) {
        throw TQMXTryAgainException(QString::fromUtf8(e.what()));
    }
}

// The platform's variant type codes, as the failure log shows them.
int typeCode(const Variant &v)
{
    switch (v.type()) {
    case VarType::Empty: return 0;
    case VarType::Null: return 1;
    case VarType::Int: return 3;
    case VarType::Double: return 5;
    case VarType::String: return 258;
    case VarType::Bool: return 11;
    case VarType::Int64: return 20;
    case VarType::Array: return 0x200C;
    case VarType::Complex: return 0x10F;
    case VarType::Custom: return v.kind() ? v.kind()->code() : 0x100;
    }
    return 0;
}

QString valueText(const Variant &v)
{
    try {
        return v.toString();
    } catch (const std::exception &) {
        return QStringLiteral("?");
    }
}

// Thousands separators under a separator other than ",": every literal of
// 1000 or more must be written with that separator.
bool separatorFormatted(const TQMXExpr *node, QChar separator, int depth = 0)
{
    if (!node || depth > 2000)
        return true;
    if (auto *lit = qmxNodeAs<TQMXExprLiteral>(node)) {
        try {
            if (std::fabs(lit->value().toDouble()) < 1000)
                return true;
            const QString text = lit->value().toString();
            return text.contains(separator) || (separator == QLatin1Char(' ') && text.contains(QChar(0xA0)));
        } catch (const std::exception &) {
            return true;
        }
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (!separatorFormatted(node->GetChild(i), separator, depth + 1))
            return false;
    return true;
}

} // namespace

TQMXCheckResult TQMXEvaluator::CheckResponse(TQMXExpr *S, TQMXExpr *R, const QString &mask)
{
    const bool solutionPair = dynamic_cast<const TQMXExprOrderedPair *>(S) != nullptr;
    if (solutionPair && !dynamic_cast<const TQMXExprOrderedPair *>(R))
        throw TQMXIncorrectException(QLatin1String(qmxcheck::kOrderedPairMessage));

    // A typed minus zero is never right.
    if (auto *u = qmxNodeAs<TQMXExprUnary>(R); u && u->op() == TQMXUnaryOp::Minus && u->IsNumber()) {
        try {
            const Variant v = R->Evaluate();
            if (auto n = numberOf(v); n && *n == 0)
                return crIncorrect;
        } catch (const std::exception &) {
        }
    }

    TQMXCheckResult values = crIncorrect;
    try {
        values = m_symbols.empty() ? CompareValues(S, R, mask) : CheckMonteCarlo(S, R);
    } catch (const TQMXUndecidedException &e) {
        // One value, beyond every range: nothing to draw again.
        log(QStringLiteral("***Values out of range: cannot decide***"));
        throw TQMXIncorrectException(e.message());
    }
    if (values != crCorrect)
        return values;

    switch (Rule) {
    case arNumeric: numericFormRules(R, mask); break;
    case arNumericFrac:
        if (!R->IsIntegerFraction())
            badForm("make sure your answer is in the form of a simple fraction.");
        break;
    case arNumericMult:
        if (!R->IsNumericProduct() && !R->IsNumber())
            badForm("your answer must be a single number or the product of two numbers.");
        break;
    default: break;
    }

    if (!AllowOrderedPairs && R->FindOrderedPair())
        throw EQMXExprError(QStringLiteral("ordered pair not allowed."));

    TQMXCheckResult result = crCorrect;
    if (Rule == arSimilarForm)
        result = TQMXCheckResult(CheckSimilar(S, R, false));
    else if (Rule == arExact)
        result = TQMXCheckResult(CheckExact(S, R));
    if (result == crWrongForm)
        CheckForm(S, R);
    return result;
}

void TQMXEvaluator::numericFormRules(const TQMXExpr *R, const QString &mask)
{
    if (!R->IsNumber())
        badForm(kWholeOrDecimalMessage);
    if (R->IsMixedNumber())
        badForm("your answer must be in the form of a whole number, a decimal, or fraction. Do not use mixed numbers.");
    if (mask.isEmpty())
        return;
    const TNumberMaskInfo info = ParseNumberMask(mask);
    // The response tree is not changed by evaluation; const_cast only reaches the non-const Evaluate.
    auto *r = const_cast<TQMXExpr *>(R);
    if (info.Parens) {
        bool ok = false;
        try {
            unsigned options = kxnLeadingMinus | kxnNegParens;
            if (info.Thousands)
                options |= kxnThousands;
            if (info.Currency)
                options |= kxnCurrency;
            if (siStyle())
                options |= kxnSIComma;
            if (decimalComma())
                options |= kxnDecimalComma;
            double parsed = 0;
            ok = TryParseNumber(r->Evaluate().toString(), parsed, TKXCurrency(currencyIndex()), options);
        } catch (const std::exception &) {
            ok = false;
        }
        if (!ok)
            badForm("please check your usage of parentheses for negative numbers.");
    }
    if (!EnforceFormatting)
        return;
    try {
        const Variant value = r->Evaluate();
        const double d = value.toDouble();
        const QString formatted = formatNumber(mask, d);
        if (info.Currency && !value.toString().contains(currencyChar()))
            badForm("your answer must contain a valid currency symbol.");
        if (std::fabs(parseNumber(formatted) - d) > 1e-9)
            throw TQMXIncorrectException(QLatin1String(qmxcheck::kRoundingMessage));
    } catch (const TQMXBadFormException &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        throw TQMXIncorrectException(QLatin1String(qmxcheck::kRoundingMessage));
    }
}

// One comparison of a response's value with a solution's, in its steps:
// evaluate both trees, compare the values under the rule, then check the form
// the rule asks of the response.
struct TQMXEvaluator::ValueComparison
{
    TQMXEvaluator &ev;
    TQMXExpr *S;
    TQMXExpr *R;
    const bool toleranceRule;
    const bool roundedByMask;
    double zeroNoise = kZeroNoise;
    // Where doubles run out (an overflow, an underflow, a factorial past their
    // range, or a cancellation that leaves no digit), both trees are evaluated
    // again with wide range and precision, which then decides.
    std::unique_ptr<TQMXWideEvaluator> wide;
    Variant v1, v2; // the response's and the solution's values

    ValueComparison(TQMXEvaluator &evaluator, TQMXExpr *solution, TQMXExpr *response, const QString &mask)
        : ev(evaluator), S(solution), R(response),
          toleranceRule(ev.Rule >= arReducedNum && ev.Rule <= arNoDecimalEquiv && std::fabs(ev.Tolerance) > 1e-12),
          roundedByMask(ev.Rule == arNumeric && !mask.trimmed().isEmpty())
    {
        // A tolerance too small to count still bounds the noise allowed at zero.
        const bool smallTolerance =
            ev.Rule >= arReducedNum && ev.Rule <= arNoDecimalEquiv && ev.Tolerance != 0 && !toleranceRule;
        if (smallTolerance)
            zeroNoise = std::min(kZeroNoise, std::fabs(ev.Tolerance));
    }

    TQMXWideEvaluator::Status evaluateWide()
    {
        if (toleranceRule || roundedByMask)
            return TQMXWideEvaluator::Status::Unsupported;
        wide = std::make_unique<TQMXWideEvaluator>([this](const QString &name) { return ev.symbolValue(name); });
        TQMXWideEvaluator::Status status = wide->evaluate(R, 0);
        if (status == TQMXWideEvaluator::Status::Value)
            status = wide->evaluate(S, 1);
        if (status != TQMXWideEvaluator::Status::Value)
            wide.reset();
        return status;
    }

    // Both values, or the wide evaluation where doubles fail; raises
    // try-again for an error of the trial and undecided where nothing settles it.
    void evaluate()
    {
        const Evaluation e1 = evaluateNoting([&] { return ev.evaluateTree(R); });
        const Evaluation e2 = e1.error ? Evaluation{} : evaluateNoting([&] { return ev.evaluateTree(S); });
        v1 = e1.value;
        v2 = e2.value;
        if (e1.error || e2.error) {
            const auto status = evaluateWide();
            if (status != TQMXWideEvaluator::Status::Value) {
                // An overflow that no wider evaluation settles does not decide
                // when the other tree overflows too; other errors are the trial's.
                const bool bothOverflow = e1.overflow && evaluateNoting([&] { return ev.evaluateTree(S); }).overflow;
                if (status == TQMXWideEvaluator::Status::Unsupported && bothOverflow)
                    throw TQMXUndecidedException(QLatin1String(qmxcheck::kUndecidedMessage));
                raiseTryAgain(e1.error ? e1.error : e2.error);
            }
        } else if (e1.underflow || e2.underflow) {
            if (evaluateWide() != TQMXWideEvaluator::Status::Value && e1.underflow && e2.underflow &&
                valuesEqual(v1, v2, zeroNoise))
                throw TQMXUndecidedException(QLatin1String(qmxcheck::kUndecidedMessage)); // equal only by lost digits
        }
    }

    // Whether the values match under the rule (within the author's tolerance,
    // or equal up to noise, with the trial sign during trials). A mismatch is
    // logged; in the first trial of an equation the swapped sides are tried too.
    bool valuesMatch()
    {
        if (toleranceRule) {
            try {
                return withinTolerance(v1.toDouble(), v2.toDouble(), ev.Tolerance);
            } catch (const std::exception &) {
                return false;
            }
        }
        for (;;) {
            if (sameValue())
                return true;
            if (wide) { // the failure log shows the values that decided
                v1 = Variant(wide->text(0));
                v2 = Variant(wide->text(1));
            }
            if (ev.InTrials) {
                if (ev.TrialSign == 1 && ev.TrialsPassed == 0 && S->IsEquation()) {
                    ev.TrialSign = -1; // an equation with its sides swapped is the negated difference
                    continue;
                }
                ev.logFailure("***Failed Monte Carlo Check***", S, R, v1, v2);
            } else {
                ev.logFailure("***Failed Check Expression***", S, R, v1, v2);
            }
            return false;
        }
    }

    // One comparison of the two values with the current trial sign.
    bool sameValue()
    {
        const auto n1 = numberOf(v1), n2 = numberOf(v2);
        // The wide comparison keeps the rule of the values' kinds: a
        // number with its text compares within 1e-12, two reals within 1e-8.
        const double relative = VarQMXDataPayload(v1) || VarQMXDataPayload(v2) ? 1e-12 : 1e-8;
        const double sign = ev.InTrials ? ev.TrialSign : 1;
        bool match = false;
        if (wide) {
            match = wide->equal(sign, zeroNoise, relative);
        } else if (n1 && n2 && std::isinf(*n1) && std::isinf(*n2)) {
            // Infinities match only with the same sign (the response's sign
            // taken with the trial sign).
            match = std::signbit(*n1 * ev.TrialSign) == std::signbit(*n2);
        } else if (n1 && n2 && (std::isinf(*n1) || std::isinf(*n2))) {
            match = false;
        } else if (ev.InTrials) {
            match = valuesEqual(ev.TrialSign == 1 ? v1 : Variant::binary(VarOp::Mul, v1, Variant(ev.TrialSign)), v2,
                                zeroNoise);
        } else {
            match = valuesEqual(v1, v2, zeroNoise);
        }
        // Two reals that differ may only have lost their digits to
        // cancellation: the wide evaluation has the last word.
        if (!match && !wide && isPlainReal(v1) && isPlainReal(v2) && evaluateWide() == TQMXWideEvaluator::Status::Value)
            match = wide->equal(sign, zeroNoise, relative);
        return match;
    }

    // The values match: the form rules of the rule, per coordinate of an
    // ordered pair, and the thousands separators where they are required.
    void checkForm()
    {
        const bool pairs = ev.AllowOrderedPairs && dynamic_cast<const TQMXExprOrderedPair *>(S) &&
                           dynamic_cast<const TQMXExprOrderedPair *>(R);
        if (pairs) {
            ev.formRules(S->GetChild(0), R->GetChild(0));
            ev.formRules(S->GetChild(1), R->GetChild(1));
        } else {
            ev.formRules(S, R);
        }

        if (ev.CommaPolicy == cnRequired) {
            const QChar sep = ev.thousandsChar();
            const bool formatted = sep == QLatin1Char(',') ? R->IsCommaFormatted() : separatorFormatted(R, sep);
            if (!formatted)
                throw TQMXBadFormException(QStringLiteral("numbers equal to or greater than 1000 need to be specified with ") +
                                           (ev.siStyle() ? QStringLiteral("spaces") : QStringLiteral("commas")) +
                                           QStringLiteral(" (for example, 1") + sep + QStringLiteral("000)."));
        }
    }
};

TQMXCheckResult TQMXEvaluator::CompareValues(TQMXExpr *S, TQMXExpr *R, const QString &mask)
{
    ValueComparison comparison(*this, S, R, mask);
    comparison.evaluate();
    try {
        if (comparison.roundedByMask)
            comparison.v2 = Variant(parseNumber(formatNumber(mask, comparison.v2.toDouble())));
        if (!comparison.valuesMatch())
            return crIncorrect;
        comparison.checkForm();
        return crCorrect;
    } catch (const TQMXBadFormException &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &e) {
        const auto *qe = dynamic_cast<const QbException *>(&e);
        log(QStringLiteral("Exception Occured while doing monte carlo"));
        log(qe ? qe->message() : QString::fromUtf8(e.what()));
        return crIncorrect;
    }
}

void TQMXEvaluator::formRules(const TQMXExpr *s, const TQMXExpr *r)
{
    auto *sv = const_cast<TQMXExpr *>(s);
    auto *rv = const_cast<TQMXExpr *>(r);
    switch (Rule) {
    case arNoEvalFrac: {
        const TQMXExprBinary *sd = asDivision(withoutUnary(s));
        if (!sd)
            return;
        const TQMXExprBinary *rd = asDivision(withoutUnary(r));
        if (!rd)
            badForm("your answer must be a fraction.");
        const double sn = std::fabs(sd->left()->Evaluate().toDouble()), rn = std::fabs(rd->left()->Evaluate().toDouble());
        const double sdn = std::fabs(sd->right()->Evaluate().toDouble()), rdn = std::fabs(rd->right()->Evaluate().toDouble());
        if (sn != rn || sdn != rdn)
            badForm(kFractionFormMessage);
        return;
    }
    case arNoReduceFrac: {
        auto *sd = qmxNodeAs<TQMXExprBinary>(s->FindDivision());
        auto *rd = qmxNodeAs<TQMXExprBinary>(r->FindDivision());
        if (!sd || !rd)
            return;
        if (!valuesEqual(sd->left()->Evaluate(), rd->left()->Evaluate()) ||
            !valuesEqual(sd->right()->Evaluate(), rd->right()->Evaluate()))
            badForm(kFractionFormMessage);
        return;
    }
    case arNoDecimalEquiv: {
        auto whole = [](TQMXExpr *node) {
            const double d = node->Evaluate().toDouble();
            return std::fabs(d - std::trunc(d)) <= 1e-6;
        };
        if (whole(sv) && whole(rv))
            return;
        if (!s->FindDivision() || !r->FindDivision())
            badForm("your answer must be in the form of a whole number, an integer, or fraction.");
        return;
    }
    case arReducedNum: {
        const TQMXExpr *x = withoutUnary(r);
        if (qmxNodeAs<TQMXExprLiteral>(x))
            return;
        if (const TQMXExprBinary *d = asDivision(x)) {
            if (d->left()->IsInteger() && d->right()->IsInteger()) {
                const double num = d->left()->Evaluate().toDouble(), den = d->right()->Evaluate().toDouble();
                if (std::fabs(den) != 1 && GCD(num, den) == 1)
                    return;
            }
        } else if (auto *m = dynamic_cast<const TQMXExprMixedNum *>(x)) {
            if (m->whole()->IsInteger() && m->numerator()->IsInteger() && m->denominator()->IsInteger()) {
                const double num = m->numerator()->Evaluate().toDouble(), den = m->denominator()->Evaluate().toDouble();
                if (den != 1 && GCD(num, den) == 1 && den > num && num > 0)
                    return;
            }
        }
        badForm(kReducedMessage);
    }
    default: return;
    }
}

TQMXCheckResult TQMXEvaluator::CheckMonteCarlo(TQMXExpr *S, TQMXExpr *R)
{
    struct TrialsFlag
    {
        bool &flag;
        explicit TrialsFlag(bool &f) : flag(f) { flag = true; }
        ~TrialsFlag() { flag = false; }
    } inTrials(InTrials);
    // Factorials, combinations and permutations round their arguments, so the
    // symbols inside them (in either tree, with one value for both) take small
    // whole values during these trials only.
    struct WholeSymbols
    {
        TQMXEvaluator &ev;
        ~WholeSymbols() { ev.clearWhole(); }
    } whole{*this};
    clearWhole();
    collectWholeNodes(S);
    collectWholeNodes(R);
    // Values drawn nearer 1 after a trial that does not decide; the next
    // check draws as usual again.
    struct Spread
    {
        double &spread;
        explicit Spread(double &s) : spread(s) { spread = 1; }
        ~Spread() { spread = 1; }
    } spread(TrialSpread);
    // Both trees compiled once for the real path, reading the trial values in place.
    struct TrialPrograms
    {
        TQMXEvaluator &ev;
        ~TrialPrograms()
        {
            for (int i = 0; i < 2; ++i) {
                ev.m_trialPrograms[i].reset();
                ev.m_trialTrees[i] = nullptr;
            }
        }
    } programs{*this};
    const auto slot = [this](const TQMXExprSymbolicVar *v) -> const double * {
        TQMXEvalSymVar *symbol = findSymbol(v->name());
        return symbol ? &symbol->Value : nullptr;
    };
    TQMXExpr *trees[2] = {R, S};
    for (int i = 0; i < 2; ++i) {
        // A literal at the top answers its own value (a written number keeps its text).
        if (qmxNodeAs<TQMXExprLiteral>(trees[i]) || qmxNodeAs<TQMXExprParen>(trees[i]))
            continue;
        m_trialPrograms[i] = TQMXRealProgram::Compile(trees[i], slot);
        m_trialTrees[i] = trees[i];
    }
    TrialsPassed = 0;
    TrialSign = 1;
    int remaining = kTrials;
    int failures = 0;
    int undecided = 0;
    while (remaining > 0) {
        RandomizeSymbols();
        try {
            const TQMXCheckResult r = CompareValues(S, R, TrialMask);
            if (r != crCorrect)
                return r;
            --remaining;
            ++TrialsPassed;
        } catch (const TQMXTryAgainException &) {
            if (++failures > kMaxRetries) {
                log(QStringLiteral("**Monte Carlo errors exceeded limit"));
                return crIncorrect;
            }
            log(QStringLiteral("**Monte Carlo exception occurred.  Trying again."));
        } catch (const TQMXUndecidedException &) {
            if (++undecided > kUndecidedRedraws) {
                log(QStringLiteral("**Monte Carlo values out of range: cannot decide"));
                throw TQMXIncorrectException(QLatin1String(qmxcheck::kUndecidedMessage));
            }
            log(QStringLiteral("**Monte Carlo values out of range.  Trying values nearer 1."));
            TrialSpread /= 2;
        }
    }
    if (!exactTrialAgrees(S, R))
        return crIncorrect;
    return crCorrect;
}

Variant TQMXEvaluator::evaluateTree(TQMXExpr *tree)
{
    for (int i = 0; i < 2; ++i) {
        if (m_trialTrees[i] != tree || !m_trialPrograms[i])
            continue;
        QMXReal real;
        switch (m_trialPrograms[i]->Run(real)) {
        case TQMXRealProgram::Outcome::Done: return real.toVariant();
        case TQMXRealProgram::Outcome::Never: m_trialPrograms[i].reset(); break;
        case TQMXRealProgram::Outcome::NotNow: break;
        }
        break;
    }
    return tree->Evaluate();
}

bool TQMXEvaluator::exactTrialAgrees(TQMXExpr *S, TQMXExpr *R)
{
    // Only where the trials compared values as they are: a tolerance or a
    // rounding mask allows differences on purpose.
    const bool toleranceRule = Rule >= arReducedNum && Rule <= arNoDecimalEquiv && Tolerance != 0;
    if (toleranceRule || (Rule == arNumeric && !TrialMask.trimmed().isEmpty()))
        return true;
    const auto outcome =
        qmxmodular::compare(S, R, TrialSign, [this](const QString &name) { return symbolValue(name); });
    if (outcome != qmxmodular::Outcome::Different)
        return true;
    log(QStringLiteral("***Failed Monte Carlo Check***"));
    log(QStringLiteral("Exact comparison at the last trial values: the answers differ"));
    log(QStringLiteral("Correct  Expr: ") + S->GetDebugText());
    log(QStringLiteral("Response Expr: ") + R->GetDebugText());
    return false;
}

int TQMXEvaluator::CheckSimilar(const TQMXExpr *S, const TQMXExpr *R, bool flag)
{
    const TQMXExprPtr ns = S->Normalize();
    const TQMXExprPtr nr = R->Normalize();
    if (Problem) {
        log(QStringLiteral("Performing Similar check"));
        log(QStringLiteral("Corect Answer:") + ns->GetDebugText());
        log(QStringLiteral("Response     :") + nr->GetDebugText());
    }
    return ns->IsSimilar(nr.get(), flag) ? 0 : 1;
}

int TQMXEvaluator::CheckExact(const TQMXExpr *S, const TQMXExpr *R)
{
    try {
        return R->Equals(S) ? 0 : 1;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        return 1;
    }
}

void TQMXEvaluator::CheckForm(const TQMXExpr *S, const TQMXExpr *R)
{
    if (S->IsMixedNumber())
        badForm("make sure your answer is in the form of a mixed number </text><qmxsym br=\"0\">(for \\exampl\\e, "
                "@MNUM{2;3;4})</qmxsym><text br=\"0\">.");
    if (S->IsNumber())
        badForm(kWholeOrDecimalMessage);
    if (S->IsReducedFraction())
        badForm("your answer must be in the form of a fraction.  Make sure the numerator and denominator are in their "
                "simplest form.");
    if (S->IsIntegerFraction() && !R->IsIntegerFraction())
        badForm("your answer must be in the form of a fraction.  Make sure the numerator and denominator are whole "
                "numbers.");
    if (S->IsSimpleFraction() && !R->IsSimpleFraction())
        badForm(kReducedMessage);
    if (S->IsNumericProduct() && !R->IsNumericProduct())
        badForm("your answer must be a product of two numbers.");
}

void TQMXEvaluator::logFailure(const char *firstLine, const TQMXExpr *S, const TQMXExpr *R, const Variant &v1,
                               const Variant &v2)
{
    if (!Problem)
        return;
    log(QLatin1String(firstLine));
    log(QStringLiteral("v1 Type: %1,  v2 Type: %2").arg(typeCode(v1)).arg(typeCode(v2)));
    log(QStringLiteral("Correct  Expr: ") + S->GetDebugText() + QStringLiteral("  {") + valueText(v2) + QLatin1Char('}'));
    log(QStringLiteral("Response Expr: ") + R->GetDebugText() + QStringLiteral("  {") + valueText(v1) + QLatin1Char('}'));
}
