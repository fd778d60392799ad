// Equation text of the nodes: a plain writer that reads back through the
// parser; the full writer (normal form, reduction, fractions as @DIV) builds
// on these overrides.
#include "QMXExpr.h"
#include "QMXExprFunction.h"
#include "QMXExprSpecial.h"

namespace {

QString wrapped(const TQMXExpr *e, bool keep)
{
    const QString t = e ? e->ToText(keep) : QString();
    if (dynamic_cast<const TQMXExprLiteral *>(e) || dynamic_cast<const TQMXExprVariable *>(e) ||
        dynamic_cast<const TQMXExprSymbolicVar *>(e) || dynamic_cast<const TQMXExprFunction *>(e))
        return t;
    return QLatin1Char('(') + t + QLatin1Char(')');
}

} // namespace

QString TQMXExprLiteral::ToText(bool) const
{
    if (!m_sourceText.isEmpty())
        return m_sourceText;
    return GetDebugText();
}

QString TQMXExprList::ToText(bool keep) const
{
    QStringList parts;
    for (const auto &i : m_items)
        parts << (i ? i->ToText(keep) : QString());
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString TQMXExprBinary::ToText(bool keep) const
{
    static const char *const ops[] = {"+", "-", "*", "/", "^", " mod ", "^", " OR ", " AND "};
    if (m_op == TQMXBinaryOp::Divide)
        return QStringLiteral("@DIV{") + m_left->ToText(keep) + QLatin1Char(';') + m_right->ToText(keep) + QLatin1Char('}');
    return wrapped(m_left.get(), keep) + QLatin1String(ops[int(m_op)]) + wrapped(m_right.get(), keep);
}

QString TQMXExprRelational::ToText(bool keep) const
{
    static const char *const ops[] = {">", ">=", "<", "<=", "=", "<>", " CONTAINS ", " ONLY "};
    return m_left->ToText(keep) + QLatin1String(ops[int(m_op)]) + m_right->ToText(keep);
}

QString TQMXExprOrderedPair::ToText(bool keep) const
{
    return QLatin1Char('(') + m_left->ToText(keep) + QLatin1Char(',') + m_right->ToText(keep) + QLatin1Char(')');
}

QString TQMXExprUnary::ToText(bool keep) const
{
    return (m_op == TQMXUnaryOp::Minus ? QStringLiteral("-") : QStringLiteral("NOT ")) + wrapped(m_operand.get(), keep);
}

QString TQMXExprParen::ToText(bool keep) const { return QLatin1Char('(') + m_operand->ToText(keep) + QLatin1Char(')'); }

QString TQMXExprMixedNum::ToText(bool keep) const
{
    return QStringLiteral("@MNUM{") + m_parts[0]->ToText(keep) + QLatin1Char(';') + m_parts[1]->ToText(keep) +
           QLatin1Char(';') + m_parts[2]->ToText(keep) + QLatin1Char('}');
}

QString TQMXExprVariable::ToText(bool keep) const
{
    if (keep || !m_problem)
        return QLatin1Char('~') + m_name;
    return m_problem->GetDisplayValue(m_name).toString();
}

QString TQMXExprFunction::ToText(bool keep) const
{
    QStringList parts;
    for (const auto &a : m_args)
        parts << a->ToText(keep);
    return qmxFunctionName(int(m_code)) + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString TQMXExprStringLiteral::ToText(bool keep) const
{
    if (keep)
        return QLatin1Char('"') + QString(m_text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return const_cast<TQMXExprStringLiteral *>(this)->Evaluate().toString();
}

QString TQMXExprObject::ToText(bool) const { return GetDebugText(); }

QString TQMXExprModel::ToText(bool) const { return GetDebugText(); }

QString TQMXExprMath::ToText(bool keep) const
{
    if (keep)
        return (m_evaluate ? QStringLiteral("meval(") : QStringLiteral("math(")) + m_operand->ToText(keep) + QLatin1Char(')');
    return const_cast<TQMXExprMath *>(this)->Evaluate().toString();
}

QString TQMXExprReduce::ToText(bool keep) const
{
    auto reduced = GetReduced();
    return reduced ? reduced->ToText(keep) : QString();
}
