// The sample equation the equation benchmarks share: about 200 nodes of
// scripts, fractions, roots, styles and entities, and a node counter.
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

} // namespace eqbench
