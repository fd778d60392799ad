// The sample equation the equation benchmarks share: about 200 nodes of
// scripts, fractions, roots, styles and entities; a deeply nested one; a
// node counter.
#pragma once

#include "equation/KXEqNode.h"

#include <QString>

namespace eqbench {

inline int countNodes(const TKXEqNode *node)
{
    int n = 1;
    if (node->IsList()) {
        for (const TKXEqNode *c : static_cast<const TKXEqList *>(node)->GetChildren())
            n += countNodes(c);
    }
    return n;
}

inline QString equationText()
{
    QString t;
    for (int i = 0; i < 6; ++i)
        t += QStringLiteral("x@Sup{2}+@DIV{a+1;b@Sub{i}}-@RT{y;3}&times;@b{z}&alpha;@SupSub{k;n;0}=@CNUM{1234.5}+");
    return t + u'1';
}

// A small equation of 9 nodes, as a short answer shows it: x^2+y+1.
inline QString smallEquationText() { return QStringLiteral("x@Sup{2}+y+1"); }

// Fractions nested `depth` deep, each level "a+" before and "b+1" below:
// about eight nodes a level (120 levels make about 960 nodes).
inline QString nestedEquationText(int depth)
{
    QString t = QStringLiteral("x");
    for (int i = 0; i < depth; ++i)
        t = QStringLiteral("a+@DIV{") + t + QStringLiteral(";b+1}");
    return t;
}

// The row nested deepest under the node (the first of equals).
inline const TKXEqNode *deepestRow(const TKXEqNode *node, int depth, int &bestDepth)
{
    const TKXEqNode *best = nullptr;
    if (node->IsRow() && depth > bestDepth) {
        bestDepth = depth;
        best = node;
    }
    if (node->IsList()) {
        for (const TKXEqNode *c : static_cast<const TKXEqList *>(node)->GetChildren())
            if (const TKXEqNode *r = deepestRow(c, depth + 1, bestDepth))
                best = r;
    }
    return best;
}

} // namespace eqbench
