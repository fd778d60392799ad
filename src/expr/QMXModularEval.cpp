#include "expr/QMXModularEval.h"

#include "expr/QMXExprExtNodes.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXExprParser.h"
#include "expr/QMXValueKinds.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace qmxmodular {

namespace {

using u64 = std::uint64_t;
constexpr u64 kPrime = (u64(1) << 61) - 1;
// Whole numbers beyond 2^53 may not be the number written; factorials of
// more than this many factors cost too much for a check.
constexpr double kExactLimit = 9007199254740992.0;
constexpr int kMaxFactorial = 10000;
constexpr long long kMaxExponent = 1LL << 40;

u64 reduce(unsigned __int128 x)
{
    // 2^61 ≡ 1 (mod 2^61 − 1): fold the high bits onto the low ones.
    u64 r = u64(x & kPrime) + u64(x >> 61);
    r = (r & kPrime) + (r >> 61);
    return r >= kPrime ? r - kPrime : r;
}

u64 add(u64 a, u64 b) { return reduce((unsigned __int128)a + b); }
u64 sub(u64 a, u64 b) { return a >= b ? a - b : a + kPrime - b; }
u64 mul(u64 a, u64 b) { return reduce((unsigned __int128)a * b); }
u64 neg(u64 a) { return a == 0 ? 0 : kPrime - a; }

u64 power(u64 base, unsigned long long e)
{
    u64 r = 1;
    while (e) {
        if (e & 1)
            r = mul(r, base);
        base = mul(base, base);
        e >>= 1;
    }
    return r;
}

// The inverse by Fermat; none for 0.
std::optional<u64> inverse(u64 a)
{
    if (a == 0)
        return std::nullopt;
    return power(a, kPrime - 2);
}

// A double is m · 2^e exactly: its residue.
u64 fromDouble(double x)
{
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(x), &exponent); // x = mantissa · 2^exponent
    const u64 m = u64(std::ldexp(mantissa, 53));
    exponent -= 53;
    // 2^61 ≡ 1, so 2^e ≡ 2^(e mod 61), and a negative e is a multiple of 61 away.
    const int e = ((exponent % 61) + 61) % 61;
    const u64 r = mul(m % kPrime, u64(1) << e);
    return x < 0 ? neg(r) : r;
}

// A whole number of a literal that holds its value exactly.
std::optional<double> wholeLiteral(const TQMXExpr *node)
{
    auto *literal = qmxNodeAs<TQMXExprLiteral>(node);
    if (!literal)
        return std::nullopt;
    double v = 0;
    if (literal->value().isPlainNumber())
        v = literal->value().toDouble();
    else if (const TQMXData *data = VarQMXDataPayload(literal->value()))
        v = data->Number; // a written number keeps its text
    else
        return std::nullopt;
    if (!(std::fabs(v) <= kExactLimit) || v != std::trunc(v))
        return std::nullopt;
    return v;
}

// A constant whole exponent: a literal, possibly negated or in parentheses.
std::optional<long long> wholeExponent(const TQMXExpr *node)
{
    if (auto *paren = qmxNodeAs<TQMXExprParen>(node))
        return wholeExponent(paren->operand());
    if (auto *unary = qmxNodeAs<TQMXExprUnary>(node); unary && unary->op() == TQMXUnaryOp::Minus) {
        const auto e = wholeExponent(unary->operand());
        return e ? std::optional<long long>(-*e) : std::nullopt;
    }
    const auto v = wholeLiteral(node);
    if (!v || std::fabs(*v) > double(kMaxExponent))
        return std::nullopt;
    return static_cast<long long>(*v);
}

class Evaluator
{
public:
    explicit Evaluator(const SymbolValue &symbols) : m_symbols(symbols) {}
    std::optional<u64> eval(TQMXExpr *node, int depth);

private:
    std::optional<u64> function(TQMXExprFunction *f);
    std::optional<u64> factorial(double x);
    const SymbolValue &m_symbols;
};

std::optional<u64> Evaluator::eval(TQMXExpr *node, int depth)
{
    if (!node || depth > TQMXExprParser::kMaxTreeDepth)
        return std::nullopt;
    if (auto *symbol = qmxNodeAs<TQMXExprSymbolicVar>(node))
        return fromDouble(m_symbols(symbol->name()));
    if (qmxNodeAs<TQMXExprLiteral>(node)) {
        const auto v = wholeLiteral(node);
        return v ? std::optional<u64>(fromDouble(*v)) : std::nullopt;
    }
    if (auto *paren = qmxNodeAs<TQMXExprParen>(node))
        return eval(paren->operand(), depth + 1);
    if (auto *unary = qmxNodeAs<TQMXExprUnary>(node)) {
        if (unary->op() != TQMXUnaryOp::Minus)
            return std::nullopt;
        const auto a = eval(unary->operand(), depth + 1);
        return a ? std::optional<u64>(neg(*a)) : std::nullopt;
    }
    if (auto *f = qmxNodeAs<TQMXExprFunction>(node))
        return function(f);

    TQMXExpr *left = nullptr, *right = nullptr;
    TQMXBinaryOp op = TQMXBinaryOp::Subtract; // an equation is the difference of its sides
    if (auto *b = qmxNodeAs<TQMXExprBinary>(node)) {
        op = b->op();
        left = b->left();
        right = b->right();
    } else if (auto *rel = qmxNodeAs<TQMXExprRelational>(node); rel && rel->IsEquation()) {
        left = rel->left();
        right = rel->right();
    } else {
        return std::nullopt;
    }
    if (op == TQMXBinaryOp::Power) {
        const auto e = wholeExponent(right);
        const auto base = e ? eval(left, depth + 1) : std::nullopt;
        if (!base)
            return std::nullopt;
        if (*e >= 0)
            return power(*base, (unsigned long long)*e);
        const auto inv = inverse(*base);
        return inv ? std::optional<u64>(power(*inv, (unsigned long long)(-*e))) : std::nullopt;
    }
    const auto a = eval(left, depth + 1);
    const auto b = a ? eval(right, depth + 1) : std::nullopt;
    if (!b)
        return std::nullopt;
    switch (op) {
    case TQMXBinaryOp::Add: return add(*a, *b);
    case TQMXBinaryOp::Subtract: return sub(*a, *b);
    case TQMXBinaryOp::Multiply: return mul(*a, *b);
    case TQMXBinaryOp::Divide: {
        const auto inv = inverse(*b);
        return inv ? std::optional<u64>(mul(*a, *inv)) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

// n! of a whole n, rounded as the ordinary factorial rounds it.
std::optional<u64> Evaluator::factorial(double x)
{
    const double n = std::nearbyint(x);
    if (!(n >= 0 && n <= kMaxFactorial))
        return std::nullopt;
    u64 r = 1;
    for (int i = 2; i <= int(n); ++i)
        r = mul(r, u64(i));
    return r;
}

// Factorials, combinations and permutations: their arguments are whole
// numbers, computed in doubles (exactly, as they are small) and rounded.
std::optional<u64> Evaluator::function(TQMXExprFunction *f)
{
    const TQMXFunction code = f->code();
    const int arguments = code == TQMXFunction::Fact ? 1 : (code == TQMXFunction::Comb || code == TQMXFunction::Perm) ? 2 : 0;
    if (arguments == 0 || f->argumentCount() != arguments)
        return std::nullopt;
    double values[2] = {0, 0};
    for (int i = 0; i < arguments; ++i) {
        const Variant v = f->argument(i)->Evaluate();
        if (!v.isPlainNumber())
            return std::nullopt;
        values[i] = v.toDouble();
        if (!(std::fabs(values[i]) <= kMaxFactorial))
            return std::nullopt;
    }
    const auto n = factorial(values[0]);
    if (arguments == 1 || !n)
        return n;
    const auto nr = factorial(values[0] - values[1]);
    const auto r = factorial(values[1]);
    if (!nr || !r)
        return std::nullopt;
    const auto inv = inverse(code == TQMXFunction::Comb ? mul(*nr, *r) : *nr);
    return inv ? std::optional<u64>(mul(*n, *inv)) : std::nullopt;
}

} // namespace

Outcome compare(TQMXExpr *solution, TQMXExpr *response, double sign, const SymbolValue &symbols)
{
    try {
        Evaluator e(symbols);
        const auto s = e.eval(solution, 0);
        const auto r = s ? e.eval(response, 0) : std::nullopt;
        if (!r)
            return Outcome::NotApplicable;
        return (sign < 0 ? neg(*r) : *r) == *s ? Outcome::Equal : Outcome::Different;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        // An argument of a factorial that cannot be computed: no exact answer.
        return Outcome::NotApplicable;
    }
}

} // namespace qmxmodular
