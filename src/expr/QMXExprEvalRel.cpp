// Evaluation of relations: order comparisons, equality (by value, as text for
// text answer fields, or through the answer check for other answer fields),
// and the list tests CONTAINS and ONLY.
#include "expr/QMXExpr.h"
#include "expr/QMXValueRules.h"
#include "utils/KXStrUtils.h"

namespace {

// Every text, also inside arrays, escaped for the equation text language.
Variant escapeTexts(const Variant &v)
{
    // Works on copies and goes down into nested lists, so the evaluated operands keep their form;
    // a value that is neither text nor list passes through unchanged.
    if (v.isString())
        return Variant(EscapeMarkupText(v.toString()));
    if (v.isArray()) {
        VariantArray items = v.items();
        for (auto &i : items)
            i = escapeTexts(i);
        return Variant(std::move(items));
    }
    return v;
}

// One text anywhere, however deep in nested lists, is enough. Evaluate then upper-cases both
// sides, not just the one that holds it.
bool holdsText(const Variant &v)
{
    if (v.isString())
        return true;
    if (v.isArray())
        for (const auto &i : v.items())
            if (holdsText(i))
                return true;
    return false;
}

// Upper-cased copy: every value that reads as text becomes its upper-cased
// text; a value without a text form stays as it is.
Variant upperCased(const Variant &v)
{
    if (v.isArray()) {
        VariantArray items = v.items();
        for (auto &i : items)
            i = upperCased(i);
        return Variant(std::move(items));
    }
    // An empty value stays empty instead of passing through toString and coming back as a text.
    if (v.isEmpty())
        return v;
    try {
        return Variant(v.toString().toUpper());
    } catch (const QbException &) {
        return v;
    }
}

// Lets a one-item list compare as its item, so [5] = 5 holds. Only one level goes: [[5]] becomes
// [5], and lists of zero or several items stay lists.
Variant unwrapSingle(const Variant &v)
{
    if (v.isArray() && v.items().size() == 1)
        return v.items().front();
    return v;
}

} // namespace

bool TQMXExprRelational::CompareEqual(const Variant &left, const Variant &right, int kind) const
{
    switch (kind) {
    case 0: return Variant::compare(VarOp::CmpEQ, left, right);
    case 1: return left.toString().compare(right.toString(), Qt::CaseInsensitive) == 0;
    default: break;
    }
    // Without a context there is no answer check to ask, so the pair counts as unequal and NE
    // answers true.
    if (!m_problem)
        return false;
    // The text conversions sit inside the try too, so a side without a text form is logged and
    // counts as unequal instead of ending the evaluation.
    try {
        return m_problem->CheckAnswer(left.toString(), right.toString(), QStringLiteral("anyform"), true);
    } catch (const QbException &e) {
        m_problem->LogMessage(QStringLiteral("Error in equals:") + e.message());
        return false;
    }
}

// Each right item uses up one left item, so repeats count. Left [A,B,B] with right [A,B] passes
// CONTAINS but fails ONLY, because one B is left over; left [A,B] with right [B,B] fails both.
bool TQMXExprRelational::MatchLists(const Variant &left, const Variant &right, int kind) const
{
    if (!left.isArray() || !right.isArray()) {
        if (m_op == TQMXRelationalOp::ONLY)
            throw EQMXExprError(QStringLiteral("Need a list on each side of an ONLY operator."));
        throw EQMXExprError(QStringLiteral("Need a list on each side of a CONTAINS operator."));
    }
    std::vector<QString> pool;
    pool.reserve(left.items().size());
    for (const auto &i : left.items())
        pool.push_back(i.toString());
    for (const auto &r : right.items()) {
        bool found = false;
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            if (CompareEqual(Variant(*it), r, kind)) {
                // Erasing invalidates the iterator, so the loop has to break before using it
                // again.
                pool.erase(it);
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return m_op == TQMXRelationalOp::CONTAINS || pool.empty();
}

Variant TQMXExprRelational::Evaluate()
{
    // An equation yields the difference of its sides, not a truth value: 7 = 5 hands 2 to
    // qmxSimplify. No text handling or unwrapping is applied.
    if (m_equation && m_op == TQMXRelationalOp::EQ)
        return qmxSimplify(m_left->Evaluate() - m_right->Evaluate());

    const bool equality = m_op == TQMXRelationalOp::EQ || m_op == TQMXRelationalOp::NE ||
                          m_op == TQMXRelationalOp::CONTAINS || m_op == TQMXRelationalOp::ONLY;
    int kind = 0;
    Variant l, r;
    // The left side alone decides the kind, and only for the equality group; order comparisons
    // keep 0.
    if (equality && (kind = m_left->GetInputRefKind()) != 0) {
        l = m_left->EvaluateText();
        r = m_right->EvaluateText();
    } else {
        kind = 0;
        l = m_left->Evaluate();
        r = m_right->Evaluate();
    }

    l = escapeTexts(l);
    r = escapeTexts(r);
    // Case is dropped on both sides together, so a number facing a text becomes text as well, 5
    // turning into "5".
    if (holdsText(l) || holdsText(r)) {
        l = upperCased(l);
        r = upperCased(r);
    }
    // List tests keep a one-item list as it is, since MatchLists raises for anything but lists.
    const bool listTest = m_op == TQMXRelationalOp::CONTAINS || m_op == TQMXRelationalOp::ONLY;
    if (!listTest) {
        l = unwrapSingle(l);
        r = unwrapSingle(r);
    }

    switch (m_op) {
    case TQMXRelationalOp::GT: return Variant(Variant::compare(VarOp::CmpGT, l, r));
    case TQMXRelationalOp::GE: return Variant(Variant::compare(VarOp::CmpGE, l, r));
    case TQMXRelationalOp::LT: return Variant(Variant::compare(VarOp::CmpLT, l, r));
    case TQMXRelationalOp::LE: return Variant(Variant::compare(VarOp::CmpLE, l, r));
    case TQMXRelationalOp::EQ: return Variant(CompareEqual(l, r, kind));
    case TQMXRelationalOp::NE: return Variant(!CompareEqual(l, r, kind));
    case TQMXRelationalOp::CONTAINS:
    case TQMXRelationalOp::ONLY: return Variant(MatchLists(l, r, kind));
    }
    throw EQMXExprError(QStringLiteral("invalid relational operation"));
}
