// Evaluation of the nodes.
#include "expr/QMXExpr.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXExprExtNodes.h"
#include "expr/QMXValueRules.h"
#include "expr/QMXValueKinds.h"

namespace {

[[noreturn]] void raiseNotFound(const QString &name)
{
    throw EQMXExprError(QStringLiteral("Object or variable <%1> not found.").arg(name));
}

// Evaluates the arguments in index order, fetching each node through `at`, so a caller's own
// accessor decides which node stands at an index.
Variant evaluateArguments(const std::vector<TQMXExprPtr> &args, int count, const std::function<TQMXExpr *(int)> &at)
{
    // No arguments give an empty Variant, not an array of length zero; hooks and models receive
    // that.
    if (count == 0)
        return Variant();
    VariantArray values;
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        values.push_back(at(i)->Evaluate());
    (void)args;
    return Variant(std::move(values));
}

} // namespace

Variant TQMXExprLiteral::Evaluate() { return m_value; }

Variant TQMXExprList::Evaluate()
{
    VariantArray values;
    values.reserve(m_items.size());
    // A null slot yields an empty Variant, so later items keep their positions.
    for (auto &i : m_items)
        values.push_back(i ? i->Evaluate() : Variant());
    return Variant(std::move(values));
}

// Asks each item for its text, so a variable in the list answers through GetDisplayValue instead
// of GetValue.
Variant TQMXExprList::EvaluateText()
{
    VariantArray values;
    values.reserve(m_items.size());
    for (auto &i : m_items)
        values.push_back(i ? i->EvaluateText() : Variant());
    return Variant(std::move(values));
}

Variant TQMXExprParen::Evaluate() { return m_operand->Evaluate(); }

// Adds the fraction to the whole: 2, 3 and 4 give 2 + 3.0 / 4 = 2.75.
Variant TQMXExprMixedNum::Evaluate()
{
    const Variant whole = m_parts[0]->Evaluate();
    const Variant num(m_parts[1]->Evaluate().toDouble());
    return whole + Variant::binary(VarOp::Div, num, m_parts[2]->Evaluate());
}

Variant TQMXExprOrderedPair::Evaluate()
{
    // The right operand runs before the left, which shows when operands have side effects or both
    // raise errors.
    const Variant y = m_right->Evaluate();
    const Variant x = m_left->Evaluate();
    return VarOrderedPairCreate(x, y);
}

// Needs m_problem to be set. Rebinds only when the context's generation differs from the stored
// one.
bool TQMXExprVariable::bound()
{
    const quint64 generation = m_problem->NameGeneration();
    if (generation == 0)
        return false;
    if (m_binding.generation == generation)
        return true;
    m_binding = QMXNameBinding();
    if (!m_problem->BindName(m_name, m_binding))
        return false;
    // Stamped only after BindName succeeds, so a name that failed to resolve is tried again on the
    // next call.
    m_binding.generation = generation;
    return true;
}

Variant TQMXExprVariable::Evaluate()
{
    if (!m_problem)
        raiseNotFound(m_name);
    if (bound())
        return m_problem->GetBoundValue(m_binding, m_name, m_raw);
    // Reached when the context does not bind names or the name resolves to nothing; GetValue then
    // raises the error.
    return m_problem->GetValue(m_name, m_raw);
}

Variant TQMXExprVariable::EvaluateText()
{
    if (!m_problem)
        raiseNotFound(m_name);
    return m_problem->GetDisplayValue(m_name);
}

Variant TQMXExprUnary::Evaluate()
{
    const Variant v = m_operand->Evaluate();
    switch (m_op) {
    case TQMXUnaryOp::Minus: return qmxSimplify(Variant::unary(VarOp::Neg, v));
    case TQMXUnaryOp::Not: return qmxSimplify(Variant::unary(VarOp::Not, v));
    }
    throw EQMXExprError(QStringLiteral("invalid unary operation"));
}

Variant TQMXExprBinary::Evaluate()
{
    // Both operands are evaluated before the operator is looked at, so Or and And do not
    // short-circuit.
    const Variant l = m_left->Evaluate();
    const Variant r = m_right->Evaluate();
    return qmxEvaluateBinary(m_op, l, r);
}

// Relations and function calls are in QMXExprEvalRel.cpp / QMXExprFunctionEval.cpp.

Variant TQMXExprStringLiteral::Evaluate()
{
    if (!m_problem)
        return Variant(m_text);
    // 6 is 2 + 4: values are put in parentheses and taken raw.
    return Variant(m_problem->ExpandReferencesEx(m_text, m_raw ? 6 : 0));
}

Variant TQMXExprSymbolicVar::Evaluate()
{
    if (m_hook) {
        // Stays an empty Variant if the hook assigns nothing.
        Variant result;
        m_hook(this, m_name, result);
        return result;
    }
    return Variant(m_name);
}

Variant TQMXExprObject::Evaluate()
{
    if (m_valueHook) {
        const Variant args = evaluateArguments(m_args, argumentCount(), [this](int i) { return argument(i); });
        Variant result;
        m_valueHook(this, m_object, m_property, args, result);
        return result;
    }
    // Without a hook the arguments are never evaluated; a property raises, and a bare object gives
    // its name after "@".
    if (!m_property.isEmpty())
        throw EQMXExprError(QStringLiteral("No event setup for object <%1.%2>").arg(m_object, m_property));
    return Variant(QLatin1Char('@') + m_object);
}

Variant TQMXExprModel::Evaluate()
{
    // Runs before the problem check, so an argument's error comes first.
    const Variant args = evaluateArguments(m_args, argumentCount(), [this](int i) { return argument(i); });
    if (!m_problem)
        throw EQMXExprError(QStringLiteral("No problem has been assigned to Model manager"));
    return m_problem->CallModel(m_name, args);
}

Variant TQMXExprMath::Evaluate()
{
    if (!m_problem)
        throw EQMXExprError(QStringLiteral("No problem has been assigned to the math server client"));
    // Flag 2 keeps a value grouped: with a = -3, "~a^2" goes out as (-3)^2, not -3^2.
    const QString text = m_problem->ExpandReferencesEx(m_operand->Evaluate().toString(), 2);
    // An error text from the client comes back as an ordinary value, not an exception.
    return Variant(m_problem->MathRequest(text, m_evaluate));
}

// TQMXExprSimEq::Evaluate runs the answer checker: QMXExprSymEq.cpp.

Variant TQMXExprReduce::Evaluate() { return qmxSimplify(m_operand->Evaluate()); }
