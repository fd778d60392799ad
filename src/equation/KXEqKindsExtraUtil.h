// Small helpers shared by the fence, accent, matrix, large-operator and
// arithmetic kinds.
#pragma once

#include "equation/KXEqComposite.h"

// The size of argument i; zeros when there is no such argument.
inline TKXEqMetrics EqArgMetrics(const TKXEqComposite &node, int i)
{
    TKXEqNode *c = node.GetChild(i);
    if (!c)
        return {};
    const TKXEqMetrics *m = c->GetMetrics();
    return m ? *m : TKXEqMetrics{};
}

// The line `open` (indented by depth unless told not to), the argument rows
// at depth + 1, and the indented line `close`.
inline void EqWriteArgsElement(const TKXEqComposite &node, QStringList &lines, int depth, const QString &open,
                               const QString &close, bool indentOpen = true)
{
    const QString pad(depth, u' ');
    lines << (indentOpen ? pad + open : open);
    for (const TKXEqNode *c : node.GetChildren())
        c->WriteXml(lines, depth + 1);
    lines << pad + close;
}
