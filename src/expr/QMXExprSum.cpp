#include "expr/QMXExprSum.h"

#include "expr/QMXValueRules.h"

#include <QStringList>

TQMXExprSum::TQMXExprSum(TQMXExprPtr first)
{
    m_terms.push_back(std::move(first));
    m_joins.push_back(TQMXBinaryOp::Add);
}

void TQMXExprSum::Append(TQMXBinaryOp op, TQMXExprPtr term)
{
    m_terms.push_back(std::move(term));
    m_joins.push_back(op);
}

Variant TQMXExprSum::Evaluate()
{
    // As the chain: the value so far, then the next term, then the two joined.
    Variant sum = m_terms[0]->Evaluate();
    for (size_t i = 1; i < m_terms.size(); ++i) {
        const Variant term = m_terms[i]->Evaluate();
        sum = qmxEvaluateBinary(m_joins[i], sum, term);
    }
    return sum;
}

QString TQMXExprSum::GetDebugText() const
{
    // The chain's text, "Add[Subtract[a,b],c]", written from the left.
    QString text;
    for (size_t i = m_terms.size() - 1; i > 0; --i)
        text += binaryOpName(m_joins[i]) + QLatin1Char('[');
    text += m_terms[0]->GetDebugText();
    for (size_t i = 1; i < m_terms.size(); ++i)
        text += QLatin1Char(',') + m_terms[i]->GetDebugText() + QLatin1Char(']');
    return text;
}

TQMXExpr *TQMXExprSum::GetChild(int index) const
{
    if (index < 0 || index >= termCount())
        return TQMXExpr::GetChild(index); // raises
    return term(index);
}

void TQMXExprSum::SetChild(int index, TQMXExprPtr node)
{
    if (index < 0 || index >= termCount() || !node)
        return TQMXExpr::SetChild(index, std::move(node)); // raises
    m_terms[size_t(index)] = std::move(node);
}

bool TQMXExprSum::IsNumeric() const
{
    for (const auto &t : m_terms)
        if (!t->IsNumeric())
            return false;
    return true;
}

bool TQMXExprSum::IsCommaFormatted() const
{
    for (const auto &t : m_terms)
        if (!t->IsCommaFormatted())
            return false;
    return true;
}

bool TQMXExprSum::IsEquation() const
{
    for (const auto &t : m_terms)
        if (t->IsEquation())
            return true;
    return false;
}

const TQMXExpr *TQMXExprSum::FindDivision() const
{
    for (const auto &t : m_terms)
        if (const TQMXExpr *d = t->FindDivision())
            return d;
    return nullptr;
}

const TQMXExpr *TQMXExprSum::FindOrderedPair() const
{
    for (const auto &t : m_terms)
        if (const TQMXExpr *p = t->FindOrderedPair())
            return p;
    return nullptr;
}

bool TQMXExprSum::Equals(const TQMXExpr *other) const
{
    auto *o = dynamic_cast<const TQMXExprSum *>(other);
    if (!o || o->m_joins != m_joins)
        return false;
    for (size_t i = 0; i < m_terms.size(); ++i)
        if (!m_terms[i]->Equals(o->m_terms[i].get()))
            return false;
    return true;
}

TQMXExprPtr TQMXExprSum::Clone() const
{
    auto copy = std::make_unique<TQMXExprSum>(m_terms[0]->Clone());
    for (size_t i = 1; i < m_terms.size(); ++i)
        copy->Append(m_joins[i], m_terms[i]->Clone());
    return copy;
}

TQMXExprPtr TQMXExprSum::Normalize() const
{
    // As a chain's: a - b is a + (-1)b, and a subtracted number is added negated.
    auto sum = std::make_unique<TQMXExprSum>(m_terms[0]->Normalize());
    for (size_t i = 1; i < m_terms.size(); ++i) {
        TQMXExprPtr t = m_terms[i]->Normalize();
        if (m_joins[i] == TQMXBinaryOp::Subtract) {
            if (auto *l = qmxNodeAs<TQMXExprLiteral>(t.get()))
                t = TQMXExprLiteral(Variant::unary(VarOp::Neg, l->value())).Normalize();
            else
                t = std::make_unique<TQMXExprBinary>(TQMXBinaryOp::Multiply,
                                                     std::make_unique<TQMXExprLiteral>(Variant(-1)), t->Normalize());
        }
        sum->Append(TQMXBinaryOp::Add, std::move(t));
    }
    return sum;
}

TQMXExprPtr TQMXExprSum::Reduce(IQMXExprContext *problem, const QString &numberFormat) const
{
    // Each term reduced, in order; the terms are not folded together.
    auto sum = std::make_unique<TQMXExprSum>(m_terms[0]->Reduce(problem, numberFormat));
    for (size_t i = 1; i < m_terms.size(); ++i)
        sum->Append(m_joins[i], m_terms[i]->Reduce(problem, numberFormat));
    return sum;
}
