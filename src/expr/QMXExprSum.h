// A flat sum too long for a chain of binary nodes.
//
// A sum is parsed into a chain of binary nodes, one level deeper per term,
// which every pass over trees knows. Those passes recurse once per level,
// so the tree's depth is capped; a sum written out term by term is no
// nesting, though, and past the cap the parser makes it one node of this
// class instead, which evaluates, writes, copies and compares its terms in
// a loop. It answers what the chain would: the terms are evaluated from
// the first and joined one by one with the same operations. The passes
// that reshape or compare sums in their own ways (reduction, similarity)
// keep such a sum's terms in order.
#pragma once

#include "expr/QMXExpr.h"

class TQMXExprSum : public TQMXExpr
{
public:
    explicit TQMXExprSum(TQMXExprPtr first);
    // Joins a further term by `op`, Add or Subtract.
    void Append(TQMXBinaryOp op, TQMXExprPtr term);
    int termCount() const { return int(m_terms.size()); }
    TQMXExpr *term(int index) const { return m_terms[size_t(index)].get(); }
    // The operation joining term `index` (from 1) to the terms before it.
    TQMXBinaryOp joinOf(int index) const { return m_joins[size_t(index)]; }

    // Each in a loop over the terms.
    Variant Evaluate() override;
    QString ToText(bool keepReferences) const override;
    QString GetDebugText() const override;
    TQMXExprPtr Clone() const override;
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Normalize() const override;
    TQMXExprPtr Reduce(IQMXExprContext *problem, const QString &numberFormat) const override;
    int GetChildCount() const override { return termCount(); }
    TQMXExpr *GetChild(int index) const override;
    void SetChild(int index, TQMXExprPtr node) override;
    // Of every term (a number, comma formatted), of any (an equation), the first found.
    bool IsNumeric() const override;
    bool IsCommaFormatted() const override;
    bool IsEquation() const override;
    const TQMXExpr *FindDivision() const override;
    const TQMXExpr *FindOrderedPair() const override;
    QString className() const override { return QStringLiteral("TQMXExprSum"); }

private:
    std::vector<TQMXExprPtr> m_terms;
    std::vector<TQMXBinaryOp> m_joins; // by term; the first term's is Add
};
