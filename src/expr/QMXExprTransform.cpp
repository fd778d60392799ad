// Tree-wide transforms for the answer checks and the display of solutions:
// the normal form (subtraction as addition of a negated term, division as a
// power -1, negative numbers as products with -1), numeric reduction (folding
// numeric sub-trees into numbers, reducing numeric fractions and square
// roots) and similarity (equality up to the order of terms and factors).
#include "expr/QMXExpr.h"
#include "expr/QMXExprSum.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXExprExtNodes.h"
#include "expr/QMXValueKinds.h"
#include "platform/fp/Fp.h"
#include "utils/KXMath.h"
#include "utils/KXStrUtils.h"

#include <cmath>

namespace {

template <class T> const T *as(const TQMXExpr *e) { return dynamic_cast<const T *>(e); }

using Ptr = TQMXExprPtr;

Ptr lit(Variant v) { return std::make_unique<TQMXExprLiteral>(std::move(v)); }

// Results outside the 32-bit integer range are carried as a double, so above 2^53 the lowest
// digits may be rounded.
Variant intValue(long long v)
{
    if (v >= INT32_MIN && v <= INT32_MAX)
        return Variant(int(v));
    return Variant(double(v));
}

Ptr bin(TQMXBinaryOp op, Ptr l, Ptr r) { return std::make_unique<TQMXExprBinary>(op, std::move(l), std::move(r)); }

Ptr minusOne() { return lit(Variant(-1)); }

// Multiply(-1, 1): the exponent of a reciprocal in normal form.
Ptr negativeOneExponent() { return bin(TQMXBinaryOp::Multiply, minusOne(), lit(Variant(1))); }

bool literalIsOne(const TQMXExpr *e)
{
    auto *l = as<TQMXExprLiteral>(e);
    if (!l)
        return false;
    try {
        return Variant::compare(VarOp::CmpEQ, l->value(), Variant(1));
    } catch (const QbException &) {
        return false;
    }
}

bool literalIs(const TQMXExpr *e, double value)
{
    auto *l = as<TQMXExprLiteral>(e);
    if (!l)
        return false;
    try {
        return l->value().toDouble() == value;
    } catch (const QbException &) {
        return false;
    }
}

Variant negated(const Variant &v) { return Variant::unary(VarOp::Neg, v); }

// Evaluate is not a const method, so the const transforms reach it through this cast. Errors from
// the evaluation pass through; a caller that can go on without the value has to catch QbException
// itself.
Variant evaluateConst(const TQMXExpr *e) { return const_cast<TQMXExpr *>(e)->Evaluate(); }

// A folded number: formatted by the problem's mask when one is given.
Ptr reduceLiteral(IQMXExprContext *problem, const QString &format, double value)
{
    // A mask of blanks counts as no mask. With a real mask the literal is given both the formatted
    // text and the unrounded value.
    const QString mask = format.trimmed();
    if (mask.isEmpty())
        return lit(Variant(value));
    const QString text = problem ? problem->FormatNumber(value, mask) : FormatNumberByMask(mask, currDollar, value);
    return lit(VarQMXDataCreate(text, value));
}

// The mask sees only the magnitude and the sign becomes a node of its own: -3 gives a unary minus
// over the literal 3. Zero gets no minus.
Ptr signedLiteral(IQMXExprContext *problem, const QString &format, double value)
{
    Ptr l = reduceLiteral(problem, format, std::fabs(value));
    if (value < 0)
        return std::make_unique<TQMXExprUnary>(TQMXUnaryOp::Minus, std::move(l));
    return l;
}

// Terms of a sum (nested Add flattened, literal zeros dropped) or factors of
// a product (nested Multiply flattened, literal ones dropped).
void collect(const TQMXExpr *e, TQMXBinaryOp op, std::vector<const TQMXExpr *> &out)
{
    // The list holds borrowed pointers into the tree, so the tree must outlive it. Only binary
    // nodes of the same operator are opened; a parenthesis node stays one item, so 2*(3*x) gives
    // two factors. A sum of zeros gives an empty list.
    if (auto *b = as<TQMXExprBinary>(e); b && b->op() == op) {
        collect(b->left(), op, out);
        collect(b->right(), op, out);
        return;
    }
    if (literalIs(e, op == TQMXBinaryOp::Add ? 0.0 : 1.0))
        return;
    out.push_back(e);
}

// Every item of `a` finds a similar, not yet matched item of `b`.
bool matchUnordered(const std::vector<const TQMXExpr *> &a, const std::vector<const TQMXExpr *> &b, bool coeff)
{
    if (a.size() != b.size())
        return false;
    // Marking matched items makes duplicates count: x, x does not match x, y although both x find
    // a partner in y's list. The first free match is taken and never reconsidered, which relies on
    // similar items being interchangeable.
    std::vector<bool> used(b.size(), false);
    for (const TQMXExpr *x : a) {
        bool found = false;
        for (size_t j = 0; j < b.size(); ++j) {
            if (!used[j] && x && x->IsSimilar(b[j], coeff)) {
                used[j] = true;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Literal factors of magnitude 1 merge into one -1 (negative product) or none.
void foldUnitFactors(std::vector<const TQMXExpr *> &factors, std::vector<Ptr> &keep)
{
    // Every -1 flips the sign, so two of them cancel and (-1)*(-1)*x is left with x alone. Without
    // unit factors the list is unchanged.
    bool negative = false, any = false;
    std::vector<const TQMXExpr *> out;
    for (const TQMXExpr *f : factors) {
        if (literalIs(f, 1.0) || literalIs(f, -1.0)) {
            any = true;
            negative = negative != literalIs(f, -1.0);
        } else {
            out.push_back(f);
        }
    }
    if (any && negative) {
        // The factor list only borrows its nodes, so the new -1 is owned by keep, which must live
        // as long as the list is used. Growing keep moves the owning pointers, not the nodes, so
        // earlier raw pointers stay valid.
        keep.push_back(minusOne());
        out.push_back(keep.back().get());
    }
    factors = std::move(out);
}

// Multiplies and removes the numeric factors; a factor that fails to evaluate stays.
double takeNumericProduct(std::vector<const TQMXExpr *> &factors)
{
    // The product starts at 1, so a list without numeric factors compares equal to one whose
    // numbers multiply to 1.
    double product = 1;
    std::vector<const TQMXExpr *> out;
    for (const TQMXExpr *f : factors) {
        if (f && f->IsNumeric()) {
            try {
                // When evaluation throws, the product has not been touched yet, and control falls
                // through to push_back, which leaves the factor to be matched by its structure.
                product *= evaluateConst(f).toDouble();
                continue;
            } catch (const QbException &) {
            }
        }
        out.push_back(f);
    }
    factors = std::move(out);
    return product;
}

bool sameProduct(double a, double b)
{
    // A relative tolerance shrinks to nothing at zero, so zero has to match exactly. Elsewhere
    // rounding noise is accepted: 0.1*3 differs from 0.3 by about 6e-17, well under the limit of
    // 3e-13. Opposite signs always fail, as their difference exceeds the smaller magnitude.
    if (a == 0 || b == 0)
        return a == b;
    return std::fabs(a - b) <= 1e-12 * std::min(std::fabs(a), std::fabs(b));
}

bool similarNodes(const TQMXExpr *a, const TQMXExpr *b, bool coeff)
{
    if (!a || !b)
        return a == b;
    return a->IsSimilar(b, coeff);
}

} // namespace

// ---- normal form ----

TQMXExprPtr TQMXExprLiteral::Normalize() const
{
    try {
        if (m_value.isPlainNumber() || VarIsQMXData(m_value)) {
            if (m_value.toDouble() < 0) {
                // An integer is negated as a Variant; any other number goes through double. So -5
                // becomes Multiply(5, -1). A value that cannot be converted is cloned as it
                // stands.
                const Variant magnitude = m_value.isInteger() ? negated(m_value) : Variant(-m_value.toDouble());
                return bin(TQMXBinaryOp::Multiply, lit(magnitude), minusOne());
            }
        }
    } catch (const QbException &) {
    }
    return Clone();
}

TQMXExprPtr TQMXExprList::Normalize() const
{
    auto out = std::make_unique<TQMXExprList>();
    // Null items are passed on as null, so the item count and the positions stay those of the
    // source.
    for (const auto &i : m_items)
        out->Add(i ? i->Normalize() : nullptr);
    return out;
}

TQMXExprPtr TQMXExprOrderedPair::Normalize() const
{
    return std::make_unique<TQMXExprOrderedPair>(m_left->Normalize(), m_right->Normalize());
}

TQMXExprPtr TQMXExprRelational::Normalize() const
{
    return std::make_unique<TQMXExprRelational>(m_problem, m_op, m_left->Normalize(), m_right->Normalize(), false);
}

TQMXExprPtr TQMXExprUnary::Normalize() const { return bin(TQMXBinaryOp::Multiply, minusOne(), m_operand->Normalize()); }

// The parentheses survive normalization, so (x) and x remain different to IsSimilar.
TQMXExprPtr TQMXExprParen::Normalize() const { return std::make_unique<TQMXExprParen>(m_operand->Normalize()); }

TQMXExprPtr TQMXExprBinary::Normalize() const
{
    switch (m_op) {
    case TQMXBinaryOp::Subtract: {
        // The right side is normalized before the test, so a negative literal has already become a
        // product and takes the general branch. A literal is negated and normalized again: x - 3
        // gives Add(x, Multiply(3, -1)), while x - y gives Add(x, Multiply(-1, y)).
        Ptr B = m_right->Normalize();
        if (auto *l = as<TQMXExprLiteral>(B.get())) {
            Ptr negatedLiteral = lit(negated(l->value()));
            return bin(TQMXBinaryOp::Add, m_left->Normalize(), negatedLiteral->Normalize());
        }
        return bin(TQMXBinaryOp::Add, m_left->Normalize(), bin(TQMXBinaryOp::Multiply, minusOne(), B->Normalize()));
    }
    case TQMXBinaryOp::Multiply: {
        Ptr A = m_left->Normalize();
        Ptr B = m_right->Normalize();
        // The test runs on the normalized operands, so a factor that only becomes 1 through
        // normalization is dropped too.
        if (literalIsOne(A.get()))
            return B;
        if (literalIsOne(B.get()))
            return A;
        return bin(TQMXBinaryOp::Multiply, std::move(A), std::move(B));
    }
    case TQMXBinaryOp::Divide: {
        Ptr A = m_left->Normalize();
        Ptr B = m_right->Normalize();
        // A divisor that is a power with a literal exponent gets the exponent negated instead of a
        // second power around it: x / y^2 becomes x * y^(2 * -1). An exponent that is not a
        // literal after normalization, such as that of y^-2, takes the general route below.
        if (auto *p = as<TQMXExprBinary>(B.get()); p && p->op() == TQMXBinaryOp::Power) {
            if (auto *e = as<TQMXExprLiteral>(p->right())) {
                auto *power = static_cast<TQMXExprBinary *>(B.get());
                // B is a fresh tree owned by this call, so it can be changed in place. The
                // exponent is read through e before SetChild replaces it; e must not be used
                // afterwards.
                power->SetChild(1, lit(negated(e->value())));
                if (literalIsOne(A.get()))
                    return B->Normalize();
                return bin(TQMXBinaryOp::Multiply, A->Normalize(), B->Normalize());
            }
        }
        Ptr P;
        // This looks at the original divisor, because in B the minus has already become a product.
        // The -1 is moved outside the power: x / -y becomes x * (-1 * y^-1).
        if (auto *u = as<TQMXExprUnary>(m_right.get()))
            P = bin(TQMXBinaryOp::Multiply, minusOne(),
                    bin(TQMXBinaryOp::Power, u->operand()->Normalize(), negativeOneExponent()));
        else
            P = bin(TQMXBinaryOp::Power, B->Normalize(), negativeOneExponent());
        if (literalIsOne(A.get()))
            return P;
        return bin(TQMXBinaryOp::Multiply, A->Normalize(), std::move(P));
    }
    default: return bin(m_op, m_left->Normalize(), m_right->Normalize());
    }
}

TQMXExprPtr TQMXExprProduct::Normalize() const
{
    // As a chain's: a divisor becomes a factor raised to -1, and factors of
    // one are left out.
    std::vector<Ptr> factors;
    // Building 1 / term and normalizing it applies the same division rules as a binary node, so a
    // divisor y^2 becomes y^(2 * -1) here as well.
    for (int i = 0; i < termCount(); ++i) {
        Ptr f = joinOf(i) == TQMXBinaryOp::Divide
                    ? TQMXExprBinary(TQMXBinaryOp::Divide, lit(Variant(1)), term(i)->Clone()).Normalize()
                    : term(i)->Normalize();
        if (!literalIsOne(f.get()))
            factors.push_back(std::move(f));
    }
    // When every factor was one, a literal 1 stands for the product, since a product node needs a
    // first factor.
    if (factors.empty())
        return lit(Variant(1));
    auto product = std::make_unique<TQMXExprProduct>(std::move(factors[0]));
    for (size_t i = 1; i < factors.size(); ++i)
        product->Append(TQMXBinaryOp::Multiply, std::move(factors[i]));
    return product;
}

TQMXExprPtr TQMXExprFunction::Normalize() const
{
    using F = TQMXFunction;
    auto arg = [&](size_t i) -> const TQMXExpr * { return i < m_args.size() ? m_args[i].get() : nullptr; };
    switch (m_code) {
    case F::DivX:
        if (m_args.size() >= 2)
            return TQMXExprBinary(TQMXBinaryOp::Divide, arg(0)->Clone(), arg(1)->Clone()).Normalize();
        break;
    case F::Sqrt:
        // The root becomes x^(2^(1 * -1)). The order of 1 and -1 differs from negativeOneExponent,
        // which does no harm because products are compared without regard to order.
        if (!m_args.empty())
            return bin(TQMXBinaryOp::Power, arg(0)->Normalize(),
                       bin(TQMXBinaryOp::Power, lit(Variant(2)),
                           bin(TQMXBinaryOp::Multiply, lit(Variant(1)), minusOne())));
        break;
    case F::RtX:
        // Argument 0 is the degree and argument 1 the radicand: RtX(3, x) becomes x^(3^(1 * -1)),
        // the shape Sqrt gets with 2.
        if (m_args.size() >= 2)
            return bin(TQMXBinaryOp::Power, arg(1)->Clone(),
                       bin(TQMXBinaryOp::Power, arg(0)->Clone(),
                           bin(TQMXBinaryOp::Multiply, lit(Variant(1)), minusOne())));
        break;
    case F::Frac2Mnum: {
        long long w = 0, r = 0, d = 0;
        // The parts decide the node: 17 and 5 give the mixed number 3 2/5, 10 and 5 the literal 2,
        // 2 and 5 the fraction 2/5, and a zero numerator the literal 0.
        mixedParts(w, r, d);
        if (w != 0 && r != 0)
            return std::make_unique<TQMXExprMixedNum>(lit(intValue(w)), lit(intValue(r)), lit(intValue(d)));
        if (w != 0)
            return lit(intValue(w));
        if (r != 0)
            return bin(TQMXBinaryOp::Divide, lit(intValue(r)), lit(intValue(d)));
        return lit(Variant(0));
    }
    default: break;
    }
    auto out = std::make_unique<TQMXExprFunction>(m_code);
    for (const auto &a : m_args)
        out->AddArgument(a->Normalize());
    return out;
}

void TQMXExprFunction::mixedParts(long long &whole, long long &remainder, long long &denominator) const
{
    auto number = [&](size_t i, const char *message) {
        double v = 0;
        try {
            // A missing argument counts as 0, while one that fails to evaluate is reported with
            // the same message as a non-integer.
            v = i < m_args.size() ? evaluateConst(m_args[i].get()).toDouble() : 0.0;
        } catch (const QbException &) {
            throw EQMXExprError(QString::fromLatin1(message));
        }
        // Rounding to float first absorbs small noise: 2.9999999999 becomes 3 and passes. The
        // slack is relative to the truncated value, so 0.5, which truncates to 0, is refused, and
        // 0 itself passes. Infinities and NaN are refused as well.
        const float f = float(v), t = std::trunc(f);
        if (!std::isfinite(f) || std::fabs(f - t) > 1e-4f * std::min(std::fabs(f), std::fabs(t)))
            throw EQMXExprError(QString::fromLatin1(message));
        return variantRoundToInt64(v);
    };
    const long long n = number(0, "First parameter of Frac2Mnum must be an integer");
    const long long d = number(1, "Second parameter of Frac2Mnum must be an integer");
    bool reduce = false;
    if (m_args.size() > 2) {
        try {
            reduce = evaluateConst(m_args[2].get()).toBool();
        } catch (const QbException &) {
            throw EQMXExprError(QStringLiteral("Third parameter of Frac2Mnum must evaluate to true or false"));
        }
    }
    // The whole part is taken out before any reduction, so only the remainder and denominator are
    // reduced: 10 and 4 give 2 and 2/4, and with a true third argument 2/4 becomes 1/2.
    whole = Fp::idiv(n, d);
    double r = double(n - whole * d), den = double(d);
    if (reduce)
        ReduceFraction(r, den);
    remainder = (long long)r;
    denominator = (long long)den;
}

// ---- reduction ----

TQMXExprPtr TQMXExprBinary::Reduce(IQMXExprContext *problem, const QString &format) const
{
    Ptr A = m_left->Reduce(problem, format);
    Ptr B = m_right->Reduce(problem, format);
    if (A->IsNumber() && B->IsNumber()) {
        // The values come from the original operands, not from A and B, whose literals may have
        // been formatted by the mask. A and B only decide whether folding is possible.
        const double l = evaluateConst(m_left.get()).toDouble();
        const double r = evaluateConst(m_right.get()).toDouble();
        switch (m_op) {
        case TQMXBinaryOp::Add: return signedLiteral(problem, format, l + r);
        case TQMXBinaryOp::Subtract: return signedLiteral(problem, format, l - r);
        case TQMXBinaryOp::Multiply: return signedLiteral(problem, format, l * r);
        case TQMXBinaryOp::Divide: {
            if (r == 0)
                Fp::raiseZeroDivide();
            std::int64_t g = 0;
            try {
                g = GCD(l, r);
            } catch (const QbException &) {
                g = 0; // beyond 32 bits: no common factor is taken out
            }
            // The sign is taken off here and put back as one minus around the result, so the
            // fraction itself has no signs: -6/4 has the common factor 2 and gives -(3/2).
            const bool negative = l * r < 0;
            const double al = std::fabs(l), ar = std::fabs(r);
            Ptr result;
            if (g != 0) {
                const double gg = double(std::llabs(g));
                // A denominator equal to the common factor reduces to 1 and is dropped: 6/3 gives
                // 2. The small tolerance allows for the division in floating point.
                if (std::fabs(ar / gg - 1) <= 1e-6)
                    result = reduceLiteral(problem, format, al / gg);
                else
                    result = bin(TQMXBinaryOp::Divide, reduceLiteral(problem, format, al / gg),
                                 reduceLiteral(problem, format, ar / gg));
            } else {
                // Without a usable common factor the fraction is given up and the decimal quotient
                // takes its place.
                result = reduceLiteral(problem, format, al / ar);
            }
            if (negative)
                return std::make_unique<TQMXExprUnary>(TQMXUnaryOp::Minus, std::move(result));
            return result;
        }
        case TQMXBinaryOp::Power: {
            const double p = std::pow(l, r);
            // Overflow and 0^-1 give infinity, which is also refused, so the power is rebuilt
            // below from its reduced operands.
            if (std::isfinite(p))
                return signedLiteral(problem, format, p);
            break; // a negative base with a fractional exponent stays as written
        }
        default: break;
        }
    }
    auto out = std::make_unique<TQMXExprBinary>(m_op, std::move(A), std::move(B));
    // The constructor takes only operator and operands, so the operator's written text has to be
    // carried over separately.
    out->setOperatorText(m_operatorText);
    return out;
}

TQMXExprPtr TQMXExprFunction::Reduce(IQMXExprContext *problem, const QString &format) const
{
    if (m_code == TQMXFunction::Sqrt && m_args.size() == 1) {
        Ptr x = m_args[0]->Reduce(problem, format);
        if (x->IsInteger()) {
            const double v = std::round(evaluateConst(x.get()).toDouble());
            // s is the factor taken out of the root and q = v / s^2 what stays under it: with s =
            // 6, 72 leaves 2 and gives 6*sqrt(2), while 36 leaves 1 and gives 6. These numbers use
            // the mask "#" instead of the caller's format.
            const double s = std::round(SquareFactor(v));
            auto sqrtOf = [&](double q) {
                auto f = std::make_unique<TQMXExprFunction>(TQMXFunction::Sqrt);
                f->AddArgument(reduceLiteral(problem, QStringLiteral("#"), q));
                return f;
            };
            // A factor below 2 (also 0, which means the radicand is too
            // large to factor) leaves nothing to take out.
            if (std::fabs(s) < 2)
                return sqrtOf(v);
            const double q = std::round(v / (s * s));
            if (q == 1)
                return reduceLiteral(problem, QStringLiteral("#"), s);
            // A remaining -1 has to stay under the root: -4 with s = 2 gives 2*sqrt(-1), not 2.
            if (std::fabs(q) < 2 && q != -1)
                return reduceLiteral(problem, QStringLiteral("#"), s);
            return bin(TQMXBinaryOp::Multiply, reduceLiteral(problem, QStringLiteral("#"), s), sqrtOf(q));
        }
        auto out = std::make_unique<TQMXExprFunction>(m_code);
        out->AddArgument(std::move(x));
        return out;
    }
    // Other functions are not evaluated; only their arguments are reduced, so f(1+2) becomes f(3).
    auto out = std::make_unique<TQMXExprFunction>(m_code);
    for (const auto &a : m_args)
        out->AddArgument(a->Reduce(problem, format));
    return out;
}

// ---- similarity ----

bool TQMXExprBinary::IsSimilar(const TQMXExpr *other, bool coeff) const
{
    auto *o = as<TQMXExprBinary>(other);
    if (!o)
        return false;
    if (m_op == TQMXBinaryOp::Add) {
        // Both sides are flattened first, so the grouping of the terms is as irrelevant as their
        // order: a+(b+c) matches (c+a)+b.
        std::vector<const TQMXExpr *> a, b;
        collect(this, TQMXBinaryOp::Add, a);
        collect(other, TQMXBinaryOp::Add, b);
        return matchUnordered(a, b, coeff);
    }
    if (m_op == TQMXBinaryOp::Multiply) {
        std::vector<const TQMXExpr *> a, b;
        // Owns the -1 nodes made for either list, so it has to stay alive until matchUnordered has
        // returned.
        std::vector<Ptr> keep;
        collect(this, TQMXBinaryOp::Multiply, a);
        collect(other, TQMXBinaryOp::Multiply, b);
        foldUnitFactors(a, keep);
        foldUnitFactors(b, keep);
        // With coeff set, all numeric factors of a side are compared as one number and removed
        // from its list, so 2*3*x matches 6*x. Without it the numbers are matched one by one and
        // the differing factor counts already fail.
        if (coeff && !sameProduct(takeNumericProduct(a), takeNumericProduct(b)))
            return false;
        return matchUnordered(a, b, coeff);
    }
    // The other operators depend on operand order, so a^b does not match b^a. Differences and
    // quotients match regardless of order only once Normalize has made them sums and products.
    return o->m_op == m_op && similarNodes(m_left.get(), o->left(), coeff) &&
           similarNodes(m_right.get(), o->right(), coeff);
}

bool TQMXExprList::IsSimilar(const TQMXExpr *other, bool coeff) const
{
    auto *o = as<TQMXExprList>(other);
    if (!o || o->count() != count())
        return false;
    std::vector<const TQMXExpr *> a, b;
    for (const auto &i : m_items)
        a.push_back(i.get());
    for (int i = 0; i < o->count(); ++i)
        b.push_back(o->GetChild(i));
    // List items may come in any order, unlike the two halves of an ordered pair. A null item
    // matches nothing, not even another null.
    return matchUnordered(a, b, coeff);
}

bool TQMXExprUnary::IsSimilar(const TQMXExpr *other, bool coeff) const
{
    // Only another unary node can match: -x and -1*x become similar once Normalize has turned the
    // first into a product.
    auto *o = as<TQMXExprUnary>(other);
    return o && similarNodes(m_operand.get(), o->operand(), coeff);
}

bool TQMXExprParen::IsSimilar(const TQMXExpr *other, bool coeff) const
{
    auto *o = as<TQMXExprParen>(other);
    return o && similarNodes(m_operand.get(), o->operand(), coeff);
}

bool TQMXExprOrderedPair::IsSimilar(const TQMXExpr *other, bool coeff) const
{
    auto *o = as<TQMXExprOrderedPair>(other);
    return o && similarNodes(m_left.get(), o->left(), coeff) && similarNodes(m_right.get(), o->right(), coeff);
}

bool TQMXExprRelational::IsSimilar(const TQMXExpr *other, bool coeff) const
{
    auto *o = as<TQMXExprRelational>(other);
    // Operator and sides must agree in place, so a = b is not similar to b = a, nor a < b to b >
    // a.
    return o && o->op() == m_op && similarNodes(m_left.get(), o->left(), coeff) &&
           similarNodes(m_right.get(), o->right(), coeff);
}
