// Flat sums and products: chains of one operator level kept as one node.
//
// A sum or product is parsed into a chain of binary nodes, one level deeper
// per term, which every pass over trees knows. Those passes recurse once
// per level, so the tree's depth is capped; a sum or product written out
// term by term is no nesting, though, and where its chain would be too deep
// the parser makes it one node of these classes instead, which evaluate,
// write, copy and compare their terms in a loop. They answer what the chain
// would: the terms are evaluated from the first and joined one by one with
// the same operations. The passes that reshape or compare chains in their
// own ways (reduction, similarity) keep such a node's terms in order.
#pragma once

#include "expr/QMXExpr.h"

#include <unordered_set>

class TQMXExprFlatChain : public TQMXExpr
{
public:
    // Joins a further term by `op` (Add or Subtract in a sum, Multiply or
    // Divide in a product), written as `opText` where that is not empty.
    void Append(TQMXBinaryOp op, TQMXExprPtr term, const QString &opText = QString());
    // Room for `terms` terms in all.
    void Reserve(int terms);
    int termCount() const { return int(m_terms.size()); }
    TQMXExpr *term(int index) const { return m_terms[size_t(index)].get(); }
    // The operation joining term `index` (from 1) to the terms before it.
    TQMXBinaryOp joinOf(int index) const { return m_joins[size_t(index)]; }
    const QString &operatorTextOf(int index) const { return m_texts[size_t(index)]; }

    // Each in a loop over the terms.
    Variant Evaluate() override;
    QString GetDebugText() const override;
    TQMXExprPtr Clone() const override;
    bool Equals(const TQMXExpr *other) const override;
    TQMXExprPtr Reduce(IQMXExprContext *problem, const QString &numberFormat) const override;
    int GetChildCount() const override { return termCount(); }
    TQMXExpr *GetChild(int index) const override;
    void SetChild(int index, TQMXExprPtr node) override;
    TQMXExprPtr *ChildSlot(int index) override { return QMXSlotAt(m_terms, index); }
    // Of every term (a number, comma formatted), of any (an equation), the first found.
    bool IsNumeric() const override;
    bool IsCommaFormatted() const override;
    bool IsEquation() const override;
    const TQMXExpr *FindDivision() const override;
    const TQMXExpr *FindOrderedPair() const override;

protected:
    explicit TQMXExprFlatChain(TQMXExprPtr first);
    // A chain of the same class holding only `first`.
    virtual std::unique_ptr<TQMXExprFlatChain> startedWith(TQMXExprPtr first) const = 0;

    std::vector<TQMXExprPtr> m_terms;
    std::vector<TQMXBinaryOp> m_joins; // by term; the first term's is Add or Multiply
    std::vector<QString> m_texts;      // by term, as m_joins
};

class TQMXExprSum : public TQMXExprFlatChain
{
public:
    explicit TQMXExprSum(TQMXExprPtr first);
    QString WriteText(bool keepReferences) const override;
    TQMXExprPtr Normalize() const override;
    QString className() const override { return QStringLiteral("TQMXExprSum"); }

protected:
    std::unique_ptr<TQMXExprFlatChain> startedWith(TQMXExprPtr first) const override;
};

class TQMXExprProduct : public TQMXExprFlatChain
{
public:
    explicit TQMXExprProduct(TQMXExprPtr first);
    QString WriteText(bool keepReferences) const override;
    TQMXExprPtr Normalize() const override;
    // As the chain's top node: a quotient when the last join divides.
    bool IsUnsigned() const override { return joinOf(termCount() - 1) == TQMXBinaryOp::Divide; }
    const TQMXExpr *FindDivision() const override;
    QString className() const override { return QStringLiteral("TQMXExprProduct"); }

protected:
    std::unique_ptr<TQMXExprFlatChain> startedWith(TQMXExprPtr first) const override;
};

// A flat node of the level of `op` (a sum for + and -, a product for * and
// /) holding only `first`.
std::unique_ptr<TQMXExprFlatChain> qmxFlatChainStartedWith(TQMXBinaryOp op, TQMXExprPtr first);

// The chain of binary nodes of one level (+ and -, or * and /) down the
// left side of `top`, a node of that level, as one flat node: its terms in
// order, each with the join and the operator text it had. The chain's
// binary nodes are dropped, and dropped from `done` where given.
std::unique_ptr<TQMXExprFlatChain> qmxFlatChainOf(TQMXExprPtr top, std::unordered_set<const TQMXExpr *> *done = nullptr);

// The tree with every chain of three terms or more (binary nodes of one
// level, + and - or * and /, nested on the left) made one flat node; walks
// the tree in a loop, so it serves trees too deep for the recursive passes.
// Subtrees in `done` (roots of trees this made before) are not walked
// again: they are taken off it, as part of the new tree, whose root the
// caller may add.
TQMXExprPtr qmxFlattenChains(TQMXExprPtr root, std::unordered_set<const TQMXExpr *> *done = nullptr);
