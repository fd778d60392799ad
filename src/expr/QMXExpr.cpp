/*
 * Implements the node types of a maths expression tree: literals, lists, binary operations,
 * relations, ordered pairs, unary and parenthesised nodes, mixed numbers and variables. A parent
 * owns its children through unique pointers, and GetChild and the Find methods hand out raw
 * pointers that stay valid only while the tree keeps those nodes. Questions about form, such as
 * whether something is a reduced fraction, are answered by recursing into the children and
 * combining their answers. Equals, Clone and GetDebugText accept empty child slots, whereas the
 * form queries dereference children directly and so need a fully built node. Conversion failures
 * raised as QbException inside the form queries are turned into a plain yes or no.
 */
#include "expr/QMXExpr.h"

#include "expr/QMXExprFunction.h"

#include <cmath>
#include <numeric>

namespace {

// A null input yields null, so an Equals built on this cast returns false for a null argument as
// well as for a node of another type.
template <class T> const T *as(const TQMXExpr *e) { return dynamic_cast<const T *>(e); }

// Two empty slots count as equal, and an empty slot never equals a filled one. Otherwise the left
// node's own virtual Equals decides.
bool equalNodes(const TQMXExpr *a, const TQMXExpr *b)
{
    if (!a || !b)
        return a == b;
    return a->Equals(b);
}

TQMXExprPtr cloneOf(const TQMXExprPtr &e) { return e ? e->Clone() : nullptr; }

QString debugOf(const TQMXExprPtr &e) { return e ? e->GetDebugText() : QString(); }

// Value of a literal-like node as a real, if it has one.
bool literalReal(const TQMXExpr *e, double &out)
{
    try {
        auto *lit = as<TQMXExprLiteral>(e);
        if (!lit)
            return false;
        // The conversion throws before the assignment happens, so out keeps its old value on
        // failure.
        out = lit->value().toDouble();
        return true;
    } catch (const QbException &) {
        return false;
    }
}

} // namespace

QString binaryOpName(TQMXBinaryOp op)
{
    // Indexed directly by the enum value with no range check, so the order here must follow
    // TQMXBinaryOp, and a new operator needs a name at the matching position.
    static const char *const names[] = {"Add", "Subtract", "Multiply", "Divide", "Power", "Mod", "Nroot", "Or", "And"};
    return QString::fromLatin1(names[int(op)]);
}

QString relationalOpName(TQMXRelationalOp op)
{
    // Must stay in the same order as TQMXRelationalOp, whose value is used as the index.
    static const char *const names[] = {"GT", "GE", "LT", "LE", "EQ", "NE", "CONTAINS", "ONLY"};
    return QString::fromLatin1(names[int(op)]);
}

QString unaryOpName(TQMXUnaryOp op) { return op == TQMXUnaryOp::Minus ? QStringLiteral("Minus") : QStringLiteral("Not"); }

// ---- base ----

void TQMXExpr::raiseIndex() { throw EQMXExprError(QStringLiteral("Expression index out of bounds")); }

// Default for nodes without children: every index is out of bounds. raiseIndex always throws,
// which is why no return value is needed here or at the ends of the overrides.
TQMXExpr *TQMXExpr::GetChild(int) const { raiseIndex(); }

void TQMXExpr::SetChild(int, TQMXExprPtr) { raiseIndex(); }

Variant TQMXExpr::EvaluateText() { return Variant(ToText(false)); }

// By default similarity is plain equality and the flag has no effect.
bool TQMXExpr::IsSimilar(const TQMXExpr *other, bool) const { return Equals(other); }

// With no reduction of its own, a node returns a deep copy, so the caller always owns a separate
// tree and may alter it without touching this one.
TQMXExprPtr TQMXExpr::Reduce(IQMXExprContext *, const QString &) const { return Clone(); }

// ---- literal ----

QString TQMXExprLiteral::GetDebugText() const
{
    try {
        return m_value.toString();
    } catch (const QbException &) {
        return m_value.typeName();
    }
}

// Accepts a tiny excess over a whole number: 2.0000005 passes, 2.5 does not. Infinities and NaN
// are refused, as are values that can't be converted to a number.
bool TQMXExprLiteral::IsInteger() const
{
    try {
        const double x = m_value.toDouble();
        return std::isfinite(x) && std::fabs(x - std::trunc(x)) <= 1e-6;
    } catch (const QbException &) {
        return false;
    }
}

bool TQMXExprLiteral::IsUnsigned() const
{
    try {
        return m_value.toDouble() >= 0;
    } catch (const QbException &) {
        return false;
    }
}

// Below 1000 in magnitude no separator is needed, so 999 passes at once, while 1234 passes only if
// its text contains a comma. A value that isn't a number has nothing to separate and also passes.
bool TQMXExprLiteral::IsCommaFormatted() const
{
    try {
        if (std::fabs(m_value.toDouble()) < 1000)
            return true;
        return m_value.toString().contains(QLatin1Char(','));
    } catch (const QbException &) {
        return true;
    }
}

// Compares values only; the source text plays no part. Values that can't be compared with each
// other are treated as different.
bool TQMXExprLiteral::Equals(const TQMXExpr *other) const
{
    auto *o = as<TQMXExprLiteral>(other);
    if (!o)
        return false;
    try {
        return m_value == o->m_value;
    } catch (const QbException &) {
        return false;
    }
}

// The source text is passed along with the value so that the copy keeps how the literal was
// written.
TQMXExprPtr TQMXExprLiteral::Clone() const { return std::make_unique<TQMXExprLiteral>(m_value, m_sourceText); }

// ---- list ----

int TQMXExprList::Add(TQMXExprPtr item)
{
    m_items.push_back(std::move(item));
    return int(m_items.size()) - 1;
}

QString TQMXExprList::GetDebugText() const
{
    QStringList parts;
    for (const auto &i : m_items)
        parts << debugOf(i);
    return QStringLiteral("List[") + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

TQMXExpr *TQMXExprList::GetChild(int index) const
{
    if (index < 0 || index >= count())
        raiseIndex();
    return m_items[size_t(index)].get();
}

static void setListChild(std::vector<TQMXExprPtr> &items, int index, TQMXExprPtr node)
{
    // Growing a list is bounded by the caller's own index; a negative index or
    // one below the count is refused.
    if (index < int(items.size()))
        throw EQMXExprError(QStringLiteral("Can not add expression at position %1").arg(index));
    if (index > 1000000)
        throw EQMXExprError(QStringLiteral("Expression index out of bounds"));
    // Pads the gap with empty slots so that the node lands exactly at index. With 2 items and
    // index 4, slots 2 and 3 become null, the node goes to 4 and the count becomes 5. Code walking
    // a list must therefore expect null items.
    items.resize(size_t(index));
    items.push_back(std::move(node));
}

void TQMXExprList::SetChild(int index, TQMXExprPtr node) { setListChild(m_items, index, std::move(node)); }

bool TQMXExprList::Equals(const TQMXExpr *other) const
{
    auto *o = as<TQMXExprList>(other);
    // The count check comes first because the loop indexes both lists with the same position.
    if (!o || o->count() != count())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!equalNodes(m_items[i].get(), o->m_items[i].get()))
            return false;
    return true;
}

TQMXExprPtr TQMXExprList::Clone() const
{
    auto copy = std::make_unique<TQMXExprList>();
    for (const auto &i : m_items)
        copy->Add(cloneOf(i));
    return copy;
}

// ---- two children ----

TQMXExpr *TQMXExprTwoChildren::GetChild(int index) const
{
    if (index == 0)
        return m_left.get();
    if (index == 1)
        return m_right.get();
    raiseIndex();
}

// The previous child is destroyed when replaced, so raw pointers obtained from GetChild for that
// slot become invalid. On a bad index neither child changes, and the node passed in is destroyed
// as the exception unwinds.
void TQMXExprTwoChildren::SetChild(int index, TQMXExprPtr node)
{
    if (index == 0)
        m_left = std::move(node);
    else if (index == 1)
        m_right = std::move(node);
    else
        raiseIndex();
}

// Order matters: children are compared left with left and right with right, so a+b does not equal
// b+a.
bool TQMXExprTwoChildren::childrenEqual(const TQMXExprTwoChildren *o) const
{
    return equalNodes(m_left.get(), o->m_left.get()) && equalNodes(m_right.get(), o->m_right.get());
}

// ---- binary ----

QString TQMXExprBinary::GetDebugText() const
{
    return binaryOpName(m_op) + QLatin1Char('[') + debugOf(m_left) + QLatin1Char(',') + debugOf(m_right) + QLatin1Char(']');
}

bool TQMXExprBinary::IsNumeric() const { return m_left->IsNumeric() && m_right->IsNumeric(); }

bool TQMXExprBinary::IsSimpleFraction() const
{
    return m_op == TQMXBinaryOp::Divide && m_left->IsUnsigned() && m_right->IsUnsigned();
}

bool TQMXExprBinary::IsIntegerFraction() const
{
    return m_op == TQMXBinaryOp::Divide && m_left->IsInteger() && m_right->IsInteger();
}

// Reduced means that numerator and denominator share no factor above 1. 3/4 has gcd 1 and passes,
// 6/4 has gcd 2 and fails. Signs are dropped first, so -3/4 passes too. Zero follows the same
// rule: 0/1 passes, but 0/5 has gcd 5 and fails.
bool TQMXExprBinary::IsReducedFraction() const
{
    if (!IsIntegerFraction())
        return false;
    double a = 0, b = 0;
    try {
        // The operands are integer-valued; their values decide.
        const Variant va = m_left->Evaluate(), vb = m_right->Evaluate();
        a = va.toDouble();
        b = vb.toDouble();
    } catch (const QbException &) {
        // When evaluation fails, the operands can still be read directly if both are literals;
        // anything else can't be judged and counts as not reduced.
        if (!literalReal(m_left.get(), a) || !literalReal(m_right.get(), b))
            return false;
    }
    // Keeps both values inside the range of long long, whose limit is about 9.22e18, before
    // llround converts them. Written as a negated test so that NaN, which fails every comparison,
    // is refused too.
    if (!(std::fabs(a) < 9e18 && std::fabs(b) < 9e18))
        return false;
    const long long x = std::llabs(std::llround(a)), y = std::llabs(std::llround(b));
    return std::gcd(x, y) == 1;
}

bool TQMXExprBinary::IsNumericProduct() const
{
    return m_op == TQMXBinaryOp::Multiply && m_left->IsNumber() && m_right->IsNumber();
}

bool TQMXExprBinary::IsCommaFormatted() const { return m_left->IsCommaFormatted() && m_right->IsCommaFormatted(); }

bool TQMXExprBinary::IsEquation() const { return m_left->IsEquation() || m_right->IsEquation(); }

// Searches from the top down and left before right, so the outermost division wins: for (a/b)/c
// this node itself is returned, and for a/b + c/d the result is a/b. Null means that no division
// was found.
const TQMXExpr *TQMXExprBinary::FindDivision() const
{
    if (m_op == TQMXBinaryOp::Divide)
        return this;
    if (auto *d = m_left->FindDivision())
        return d;
    return m_right->FindDivision();
}

const TQMXExpr *TQMXExprBinary::FindOrderedPair() const
{
    if (auto *p = m_left->FindOrderedPair())
        return p;
    return m_right->FindOrderedPair();
}

bool TQMXExprBinary::Equals(const TQMXExpr *other) const
{
    if (auto *o = as<TQMXExprBinary>(other))
        if (o->m_op == m_op && childrenEqual(o))
            return true;
    // A division may also be equal to a function node. The function's own Equals makes that
    // decision, with this node as the argument.
    if (m_op == TQMXBinaryOp::Divide && as<TQMXExprFunction>(other))
        return other->Equals(this);
    return false;
}

TQMXExprPtr TQMXExprBinary::Clone() const
{
    auto copy = std::make_unique<TQMXExprBinary>(m_op, cloneOf(m_left), cloneOf(m_right));
    // The constructor takes only the operator and children, so the operator's text has to be
    // carried over separately.
    copy->m_operatorText = m_operatorText; // the function-power mark is not copied
    return copy;
}

// ---- relation ----

QString TQMXExprRelational::GetDebugText() const
{
    return relationalOpName(m_op) + QLatin1Char('[') + debugOf(m_left) + QLatin1Char(',') + debugOf(m_right) +
           QLatin1Char(']');
}

bool TQMXExprRelational::Equals(const TQMXExpr *other) const
{
    auto *o = as<TQMXExprRelational>(other);
    return o && o->m_op == m_op && childrenEqual(o);
}

// The children are copied deeply, but the copy refers to the same m_problem.
TQMXExprPtr TQMXExprRelational::Clone() const
{
    return std::make_unique<TQMXExprRelational>(m_problem, m_op, cloneOf(m_left), cloneOf(m_right), false);
}

// ---- ordered pair ----

QString TQMXExprOrderedPair::GetDebugText() const
{
    return QStringLiteral("Pair[") + debugOf(m_left) + QLatin1Char(',') + debugOf(m_right) + QLatin1Char(']');
}

// Each coordinate may be a simple fraction or an integer, and both must qualify. (1/2, 3) passes
// because 3 is accepted as an integer.
bool TQMXExprOrderedPair::IsSimpleFraction() const
{
    return (m_left->IsSimpleFraction() || m_left->IsInteger()) && (m_right->IsSimpleFraction() || m_right->IsInteger());
}

bool TQMXExprOrderedPair::IsIntegerFraction() const
{
    return (m_left->IsIntegerFraction() || m_left->IsInteger()) &&
           (m_right->IsIntegerFraction() || m_right->IsInteger());
}

bool TQMXExprOrderedPair::IsNumericProduct() const
{
    return (m_left->IsNumericProduct() || m_left->IsNumber()) && (m_right->IsNumericProduct() || m_right->IsNumber());
}

// A pair is never a division itself, so only its coordinates are searched, the left one first.
const TQMXExpr *TQMXExprOrderedPair::FindDivision() const
{
    if (auto *d = m_left->FindDivision())
        return d;
    return m_right->FindDivision();
}

bool TQMXExprOrderedPair::Equals(const TQMXExpr *other) const
{
    auto *o = as<TQMXExprOrderedPair>(other);
    return o && childrenEqual(o);
}

TQMXExprPtr TQMXExprOrderedPair::Clone() const
{
    return std::make_unique<TQMXExprOrderedPair>(cloneOf(m_left), cloneOf(m_right));
}

// ---- one child ----

TQMXExpr *TQMXExprOneChild::GetChild(int index) const
{
    if (index != 0)
        raiseIndex();
    return m_operand.get();
}

void TQMXExprOneChild::SetChild(int index, TQMXExprPtr node)
{
    if (index != 0)
        raiseIndex();
    m_operand = std::move(node);
}

QString TQMXExprUnary::GetDebugText() const
{
    return unaryOpName(m_op) + QLatin1Char('[') + debugOf(m_operand) + QLatin1Char(']');
}

bool TQMXExprUnary::Equals(const TQMXExpr *other) const
{
    auto *o = as<TQMXExprUnary>(other);
    return o && equalNodes(m_operand.get(), o->m_operand.get());
}

TQMXExprPtr TQMXExprUnary::Clone() const { return std::make_unique<TQMXExprUnary>(m_op, cloneOf(m_operand)); }

QString TQMXExprParen::GetDebugText() const
{
    // Shows the operand through ToText rather than GetDebugText, so the inside of the parentheses
    // reads as expression text instead of the bracketed debug form.
    return QLatin1Char('(') + (m_operand ? m_operand->ToText(true) : QString()) + QLatin1Char(')');
}

bool TQMXExprParen::Equals(const TQMXExpr *other) const
{
    auto *o = as<TQMXExprParen>(other);
    return o && equalNodes(m_operand.get(), o->m_operand.get());
}

TQMXExprPtr TQMXExprParen::Clone() const { return std::make_unique<TQMXExprParen>(cloneOf(m_operand)); }

// ---- mixed number ----

TQMXExprMixedNum::TQMXExprMixedNum(TQMXExprPtr whole, TQMXExprPtr numerator, TQMXExprPtr denominator)
{
    m_parts[0] = std::move(whole);
    m_parts[1] = std::move(numerator);
    m_parts[2] = std::move(denominator);
}

QString TQMXExprMixedNum::GetDebugText() const
{
    QStringList parts;
    for (const auto &p : m_parts)
        parts << (p ? p->ToText(true) : QString());
    return QStringLiteral("Mnum[") + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

TQMXExpr *TQMXExprMixedNum::GetChild(int index) const
{
    if (index < 0 || index > 2)
        raiseIndex();
    return m_parts[index].get();
}

void TQMXExprMixedNum::SetChild(int index, TQMXExprPtr node)
{
    if (index < 0 || index > 2)
        raiseIndex();
    m_parts[index] = std::move(node);
}

// Only the whole part is examined, since it carries the sign: with a whole part of -2 the answer
// is false whatever the fraction holds. A whole part that fails to evaluate also gives false.
bool TQMXExprMixedNum::IsUnsigned() const
{
    try {
        return m_parts[0]->Evaluate().toDouble() >= 0;
    } catch (const QbException &) {
        return false;
    }
}

bool TQMXExprMixedNum::IsCommaFormatted() const
{
    return m_parts[0]->IsCommaFormatted() && m_parts[1]->IsCommaFormatted() && m_parts[2]->IsCommaFormatted();
}

bool TQMXExprMixedNum::Equals(const TQMXExpr *other) const
{
    auto *o = as<TQMXExprMixedNum>(other);
    if (!o)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!equalNodes(m_parts[i].get(), o->m_parts[i].get()))
            return false;
    return true;
}

TQMXExprPtr TQMXExprMixedNum::Clone() const
{
    return std::make_unique<TQMXExprMixedNum>(cloneOf(m_parts[0]), cloneOf(m_parts[1]), cloneOf(m_parts[2]));
}

// ---- reference ----

TQMXExprVariable::TQMXExprVariable(IQMXExprContext *problem, const QString &name) : m_problem(problem), m_name(name)
{
    // Strips every square bracket, so [x] and x give the same stored name and compare as equal.
    m_name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// Without a context there is nothing to look the name up in, and the kind is 0.
int TQMXExprVariable::GetInputRefKind() const { return m_problem ? m_problem->GetInputRefKind(m_name) : 0; }

// Names match regardless of case, so X equals x. Neither the context nor m_raw is compared.
bool TQMXExprVariable::Equals(const TQMXExpr *other) const
{
    auto *o = as<TQMXExprVariable>(other);
    return o && o->m_name.compare(m_name, Qt::CaseInsensitive) == 0;
}

TQMXExprPtr TQMXExprVariable::Clone() const
{
    auto copy = std::make_unique<TQMXExprVariable>(m_problem, m_name);
    // The constructor does not receive m_raw, so it must be copied by hand or the clone would lose
    // it.
    copy->m_raw = m_raw;
    return copy;
}
