// Comparison of one parsed response with one parsed solution: values (direct,
// within a tolerance, or over random trials of the solution's symbols) and the
// form each answer rule asks for.
#include "expr/QMXEvaluator.h"

#include "expr/QMXExprExtNodes.h"
#include "expr/QMXVar.h"
#include "utils/KXNumberReader.h"
#include "utils/KXMath.h"
#include "utils/KXStrUtils.h"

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
    if (auto *u = dynamic_cast<const TQMXExprUnary *>(node))
        return u->operand();
    return node;
}

const TQMXExprBinary *asDivision(const TQMXExpr *node)
{
    auto *b = dynamic_cast<const TQMXExprBinary *>(node);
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

bool withinNoise(const Variant &a, const Variant &b)
{
    if (a.isComplex() || b.isComplex()) {
        const auto complexOrReal = [](const Variant &v) { return v.isComplex() || v.isPlainNumber(); };
        return complexOrReal(a) && complexOrReal(b) && std::abs(a.toComplex() - b.toComplex()) <= kZeroNoise;
    }
    const auto n1 = numberOf(a), n2 = numberOf(b);
    return n1 && n2 && std::fabs(*n1 - *n2) <= kZeroNoise;
}

// Variant equality, or a difference within rounding noise; lists compare item by item.
bool valuesEqual(const Variant &a, const Variant &b)
{
    if (a.isArray() || b.isArray()) {
        if (!a.isArray() || !b.isArray() || a.items().size() != b.items().size())
            return false;
        for (size_t i = 0; i < a.items().size(); ++i)
            if (!valuesEqual(a.items()[i], b.items()[i]))
                return false;
        return true;
    }
    return withinNoise(a, b) || Variant::compare(VarOp::CmpEQ, a, b);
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
    if (auto *lit = dynamic_cast<const TQMXExprLiteral *>(node)) {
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
    if (auto *u = dynamic_cast<const TQMXExprUnary *>(R); u && u->op() == TQMXUnaryOp::Minus && u->IsNumber()) {
        try {
            const Variant v = R->Evaluate();
            if (auto n = numberOf(v); n && *n == 0)
                return crIncorrect;
        } catch (const std::exception &) {
        }
    }

    const TQMXCheckResult values = m_symbols.empty() ? CompareValues(S, R, mask) : CheckMonteCarlo(S, R);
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

TQMXCheckResult TQMXEvaluator::CompareValues(TQMXExpr *S, TQMXExpr *R, const QString &mask)
{
    Variant v1, v2;
    try {
        v1 = R->Evaluate();
        v2 = S->Evaluate();
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const QbException &e) {
        throw TQMXTryAgainException(e.message());
    } catch (const std::exception &e) {
        throw TQMXTryAgainException(QString::fromUtf8(e.what()));
    }

    try {
        if (Rule == arNumeric && !mask.trimmed().isEmpty())
            v2 = Variant(parseNumber(formatNumber(mask, v2.toDouble())));

        const bool toleranceRule = Rule >= arReducedNum && Rule <= arNoDecimalEquiv && std::fabs(Tolerance) > 1e-12;
        for (;;) {
            if (toleranceRule) {
                try {
                    if (!(std::fabs(v1.toDouble() - v2.toDouble()) <= Tolerance + 1e-10))
                        return crIncorrect;
                } catch (const std::exception &) {
                    return crIncorrect;
                }
                break;
            }
            const auto n1 = numberOf(v1), n2 = numberOf(v2);
            const bool bothInfinite = n1 && n2 && std::isinf(*n1) && std::isinf(*n2);
            bool match = false;
            if (bothInfinite) {
                // Infinities match only with the same sign (the response's sign
                // taken with the trial sign).
                match = std::signbit(*n1 * TrialSign) == std::signbit(*n2);
            } else if (n1 && n2 && (std::isinf(*n1) || std::isinf(*n2))) {
                match = false;
            } else if (InTrials) {
                match = valuesEqual(TrialSign == 1 ? v1 : Variant::binary(VarOp::Mul, v1, Variant(TrialSign)), v2);
            } else {
                match = valuesEqual(v1, v2);
            }
            if (match)
                break;
            if (InTrials) {
                if (TrialSign == 1 && TrialsPassed == 0 && S->IsEquation()) {
                    TrialSign = -1; // an equation with its sides swapped is the negated difference
                    continue;
                }
                logFailure("***Failed Monte Carlo Check***", S, R, v1, v2);
            } else {
                logFailure("***Failed Check Expression***", S, R, v1, v2);
            }
            return crIncorrect;
        }

        // The values match: the form rules of the rule, per coordinate of an ordered pair.
        const bool pairs = AllowOrderedPairs && dynamic_cast<const TQMXExprOrderedPair *>(S) &&
                           dynamic_cast<const TQMXExprOrderedPair *>(R);
        if (pairs) {
            formRules(S->GetChild(0), R->GetChild(0));
            formRules(S->GetChild(1), R->GetChild(1));
        } else {
            formRules(S, R);
        }

        if (CommaPolicy == cnRequired) {
            const QChar sep = thousandsChar();
            const bool formatted = sep == QLatin1Char(',') ? R->IsCommaFormatted() : separatorFormatted(R, sep);
            if (!formatted)
                throw TQMXBadFormException(QStringLiteral("numbers equal to or greater than 1000 need to be specified with ") +
                                           (siStyle() ? QStringLiteral("spaces") : QStringLiteral("commas")) +
                                           QStringLiteral(" (for example, 1") + sep + QStringLiteral("000)."));
        }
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
        auto *sd = dynamic_cast<const TQMXExprBinary *>(s->FindDivision());
        auto *rd = dynamic_cast<const TQMXExprBinary *>(r->FindDivision());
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
        if (dynamic_cast<const TQMXExprLiteral *>(x))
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
    TrialsPassed = 0;
    TrialSign = 1;
    int remaining = kTrials;
    int failures = 0;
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
        }
    }
    return crCorrect;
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
