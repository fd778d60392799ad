/*
 * Converts left-nested binary chains into single nodes and implements what those nodes share.
 * qmxFlattenChains walks a tree and hands any chain top it meets to qmxFlatChainOf, which takes
 * the binary nodes apart and appends their operands to a fresh sum or product. Such a node keeps
 * term, join and operator text in three vectors under one index, so they must grow together, as
 * Append makes them. Cloning and reducing rebuild the node through startedWith, which lets the
 * shared code keep the concrete class.
 */
#include "expr/QMXExprSum.h"

#include "expr/QMXValueRules.h"

#include <QStringList>

TQMXExprFlatChain::TQMXExprFlatChain(TQMXExprPtr first)
{
    m_terms.push_back(std::move(first));
    // The first term has no operator before it; this placeholder and the empty text only keep the
    // indexes aligned, so loops over joins start at 1.
    m_joins.push_back(TQMXBinaryOp::Add);
    m_texts.emplace_back();
}

void TQMXExprFlatChain::Append(TQMXBinaryOp op, TQMXExprPtr term, const QString &opText)
{
    m_terms.push_back(std::move(term));
    m_joins.push_back(op);
    m_texts.push_back(opText);
}

void TQMXExprFlatChain::Reserve(int terms)
{
    m_terms.reserve(size_t(terms));
    m_joins.reserve(size_t(terms));
    m_texts.reserve(size_t(terms));
}

Variant TQMXExprFlatChain::Evaluate()
{
    // As the chain: the value so far, then the next term, then the two joined.
    Variant value = m_terms[0]->Evaluate();
    for (size_t i = 1; i < m_terms.size(); ++i) {
        const Variant term = m_terms[i]->Evaluate();
        // Joining from the left matters for - and /: 7 - 2 - 1 goes 7, 5, 4, whereas grouping from
        // the right would give 6.
        value = qmxEvaluateBinary(m_joins[i], value, term);
    }
    return value;
}

QString TQMXExprFlatChain::GetDebugText() const
{
    // The chain's text, "Add[Subtract[a,b],c]", written from the left.
    QString text;
    // The last join is the outermost call, so names are written from the back: for a - b + c,
    // first "Add[", then "Subtract[", then the terms, with a bracket closed after each one from
    // the second on.
    for (size_t i = m_terms.size() - 1; i > 0; --i)
        text += binaryOpName(m_joins[i]) + QLatin1Char('[');
    text += m_terms[0]->GetDebugText();
    for (size_t i = 1; i < m_terms.size(); ++i)
        text += QLatin1Char(',') + m_terms[i]->GetDebugText() + QLatin1Char(']');
    return text;
}

TQMXExpr *TQMXExprFlatChain::GetChild(int index) const
{
    if (index < 0 || index >= termCount())
        return TQMXExpr::GetChild(index); // raises
    return term(index);
}

void TQMXExprFlatChain::SetChild(int index, TQMXExprPtr node)
{
    if (index < 0 || index >= termCount() || !node)
        return TQMXExpr::SetChild(index, std::move(node)); // raises
    m_terms[size_t(index)] = std::move(node);
}

bool TQMXExprFlatChain::IsNumeric() const
{
    for (const auto &t : m_terms)
        if (!t->IsNumeric())
            return false;
    return true;
}

bool TQMXExprFlatChain::IsCommaFormatted() const
{
    for (const auto &t : m_terms)
        if (!t->IsCommaFormatted())
            return false;
    return true;
}

bool TQMXExprFlatChain::IsEquation() const
{
    for (const auto &t : m_terms)
        if (t->IsEquation())
            return true;
    return false;
}

const TQMXExpr *TQMXExprFlatChain::FindDivision() const
{
    for (const auto &t : m_terms)
        if (const TQMXExpr *d = t->FindDivision())
            return d;
    return nullptr;
}

const TQMXExpr *TQMXExprFlatChain::FindOrderedPair() const
{
    for (const auto &t : m_terms)
        if (const TQMXExpr *p = t->FindOrderedPair())
            return p;
    return nullptr;
}

bool TQMXExprFlatChain::Equals(const TQMXExpr *other) const
{
    auto *o = dynamic_cast<const TQMXExprFlatChain *>(other);
    // Equal join vectors also have equal length, which keeps the index into the other node's terms
    // in range below. Operator texts are not compared, so two chains differing only in how an
    // operator was written are equal.
    if (!o || o->className() != className() || o->m_joins != m_joins)
        return false;
    for (size_t i = 0; i < m_terms.size(); ++i)
        if (!m_terms[i]->Equals(o->m_terms[i].get()))
            return false;
    return true;
}

TQMXExprPtr TQMXExprFlatChain::Clone() const
{
    auto copy = startedWith(m_terms[0]->Clone());
    for (size_t i = 1; i < m_terms.size(); ++i)
        copy->Append(m_joins[i], m_terms[i]->Clone(), m_texts[i]);
    return copy;
}

TQMXExprPtr TQMXExprFlatChain::Reduce(IQMXExprContext *problem, const QString &numberFormat) const
{
    // Each term reduced, in order; the terms are not folded together.
    auto chain = startedWith(m_terms[0]->Reduce(problem, numberFormat));
    for (size_t i = 1; i < m_terms.size(); ++i)
        chain->Append(m_joins[i], m_terms[i]->Reduce(problem, numberFormat), m_texts[i]);
    return chain;
}

// ---- sum ----

TQMXExprSum::TQMXExprSum(TQMXExprPtr first) : TQMXExprFlatChain(std::move(first)) {}

std::unique_ptr<TQMXExprFlatChain> TQMXExprSum::startedWith(TQMXExprPtr first) const
{
    return std::make_unique<TQMXExprSum>(std::move(first));
}

// The result has only Add joins and no operator texts: a - 3 - b becomes a + (-3) + (-1)*b. The
// first term is never negated, since the loop starts at 1.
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

// ---- product ----

TQMXExprProduct::TQMXExprProduct(TQMXExprPtr first) : TQMXExprFlatChain(std::move(first))
{
    // Replaces the base's Add, so a product holding just one term answers false in IsUnsigned,
    // which reads the last join.
    m_joins[0] = TQMXBinaryOp::Multiply;
}

std::unique_ptr<TQMXExprFlatChain> TQMXExprProduct::startedWith(TQMXExprPtr first) const
{
    return std::make_unique<TQMXExprProduct>(std::move(first));
}

const TQMXExpr *TQMXExprProduct::FindDivision() const
{
    // The chain's divisions stand above its terms.
    for (size_t i = 1; i < m_joins.size(); ++i)
        if (m_joins[i] == TQMXBinaryOp::Divide)
            return this;
    return TQMXExprFlatChain::FindDivision();
}

// ---- flattening ----

namespace {

// 1 for + and -, 2 for * and /, 0 for any other node.
int chainLevel(const TQMXExpr *e)
{
    auto *b = qmxNodeAs<TQMXExprBinary>(e);
    if (!b)
        return 0;
    switch (b->op()) {
    case TQMXBinaryOp::Add:
    case TQMXBinaryOp::Subtract: return 1;
    case TQMXBinaryOp::Multiply:
    case TQMXBinaryOp::Divide: return 2;
    default: return 0;
    }
}

bool isChainTop(const TQMXExpr *e)
{
    // Two nested nodes of one level mean at least three terms, so a + b alone stays binary. Only
    // the left side counts: a - (b - c) is no chain top, because flattening it would change its
    // value. A nonzero level also proves the node is binary, which the cast relies on.
    const int level = chainLevel(e);
    return level != 0 && chainLevel(static_cast<const TQMXExprBinary *>(e)->left()) == level;
}

} // namespace

std::unique_ptr<TQMXExprFlatChain> qmxFlatChainStartedWith(TQMXBinaryOp op, TQMXExprPtr first)
{
    if (op == TQMXBinaryOp::Add || op == TQMXBinaryOp::Subtract)
        return std::make_unique<TQMXExprSum>(std::move(first));
    return std::make_unique<TQMXExprProduct>(std::move(first));
}

std::unique_ptr<TQMXExprFlatChain> qmxFlatChainOf(TQMXExprPtr top, std::unordered_set<const TQMXExpr *> *done)
{
    // Down the left side, the right operands taken over; then joined in order.
    const int level = chainLevel(top.get());
    // Holds what must outlive a binary node, which is destroyed as the loop steps to its left
    // operand.
    struct Join
    {
        TQMXBinaryOp op;
        QString text;
        TQMXExprPtr term;
    };
    std::vector<Join> joins;
    TQMXExprPtr node = std::move(top);
    // Below a node made flat before, every operand is as flat as it gets.
    bool belowDone = false;
    // Needs a top of level 1 or 2; with level 0 the loop would accept nodes that are not binary.
    // For a - b + c it collects (+, c), then (-, b), and stops with a in node.
    while (chainLevel(node.get()) == level) {
        auto *b = static_cast<TQMXExprBinary *>(node.get());
        // The node is about to be destroyed, so its address must leave the set, where it could
        // later match an unrelated node.
        if (done && !done->empty() && done->erase(b))
            belowDone = true;
        joins.push_back({b->op(), b->operatorText(), std::move(*b->ChildSlot(1))});
        // The mark passes from the dropped node to its operands, so the walk in qmxFlattenChains
        // skips them too. belowDone is only set when done is given, hence no null test.
        if (belowDone)
            done->insert(joins.back().term.get());
        TQMXExprPtr left = std::move(*b->ChildSlot(0));
        // Frees the old binary node with both operands already moved out, so dropping a long chain
        // does not recurse.
        node = std::move(left);
    }
    // The leftmost operand becomes the first term and never enters joins, so it is marked
    // separately.
    if (belowDone)
        done->insert(node.get());
    auto flat = qmxFlatChainStartedWith(level == 1 ? TQMXBinaryOp::Add : TQMXBinaryOp::Multiply, std::move(node));
    flat->Reserve(int(joins.size()) + 1);
    // Joins were gathered from last to first; reading them backwards restores the written order.
    for (auto it = joins.rbegin(); it != joins.rend(); ++it)
        flat->Append(it->op, std::move(it->term), it->text);
    return flat;
}

TQMXExprPtr qmxFlattenChains(TQMXExprPtr root, std::unordered_set<const TQMXExpr *> *done)
{
    if (isChainTop(root.get()))
        root = qmxFlatChainOf(std::move(root), done);
    std::vector<TQMXExpr *> pending{root.get()};
    while (!pending.empty()) {
        TQMXExpr *node = pending.back();
        pending.pop_back();
        // ChildSlot answering null past the last child ends the loop.
        for (int i = 0; TQMXExprPtr *slot = node->ChildSlot(i); ++i) {
            // Tested before the slot can be replaced, as the set knows nodes by address. Erasing
            // here takes the subtree off the set once it is found inside the new tree.
            if (done && !done->empty() && done->erase(slot->get()))
                continue; // made flat before
            if (isChainTop(slot->get()))
                *slot = qmxFlatChainOf(std::move(*slot), done);
            // The pointer is read after any replacement, so the flat node is walked and chains
            // inside its terms, such as b + c + d in a * (b + c + d), are found as well.
            if (*slot)
                pending.push_back(slot->get());
        }
    }
    return root;
}
