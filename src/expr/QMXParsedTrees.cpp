#include "expr/QMXParsedTrees.h"

#include "expr/QMXExprExtNodes.h"
#include "expr/QMXExprFunction.h"

#include <mutex>
#include <unordered_map>

namespace {

// Beyond this many texts a context keeps no more (texts made up at run
// time, such as a student's answers, are not worth keeping).
constexpr size_t kMaxTrees = 4096;

struct Trees
{
    std::unordered_map<QString, TQMXExprPtr> byText[2]; // [raw]
};

std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}

std::unordered_map<const IQMXExprContext *, Trees> &registry()
{
    static std::unordered_map<const IQMXExprContext *, Trees> r;
    return r;
}

// Whether Clone gives back exactly what the parser made.
bool copiesExactly(const TQMXExpr *node)
{
    switch (node->nodeKind()) {
    case TQMXNodeKind::Literal:
        // A formatted number's text depends on the problem's settings.
        if (!static_cast<const TQMXExprLiteral *>(node)->sourceText().isEmpty())
            return false;
        break;
    case TQMXNodeKind::Reference:
    case TQMXNodeKind::Paren:
    case TQMXNodeKind::Unary: break;
    case TQMXNodeKind::Binary:
        if (static_cast<const TQMXExprBinary *>(node)->functionPower())
            return false;
        break;
    case TQMXNodeKind::Function:
        if (static_cast<const TQMXExprFunction *>(node)->inverseMark())
            return false;
        break;
    case TQMXNodeKind::Other: {
        const auto *text = dynamic_cast<const TQMXExprStringLiteral *>(node);
        return text && !text->raw();
    }
    default: return false;
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (!copiesExactly(node->GetChild(i)))
            return false;
    return true;
}

} // namespace

void qmxKeepParsedTrees(const IQMXExprContext *context)
{
    const std::lock_guard lock(registryMutex());
    registry().try_emplace(context);
}

void qmxLeaveParsedTrees(const IQMXExprContext *context)
{
    Trees gone;
    {
        const std::lock_guard lock(registryMutex());
        const auto it = registry().find(context);
        if (it == registry().end())
            return;
        gone = std::move(it->second);
        registry().erase(it);
    }
}

void qmxForgetParsedTrees(const IQMXExprContext *context)
{
    Trees gone;
    {
        const std::lock_guard lock(registryMutex());
        const auto it = registry().find(context);
        if (it != registry().end())
            std::swap(gone, it->second);
    }
}

TQMXExprPtr qmxFindParsedTree(const IQMXExprContext *context, const QString &text, bool raw)
{
    const std::lock_guard lock(registryMutex());
    const auto it = registry().find(context);
    if (it == registry().end())
        return nullptr;
    const auto tree = it->second.byText[raw].find(text);
    return tree == it->second.byText[raw].end() || !tree->second ? nullptr : tree->second->Clone();
}

// A text is noted the first time it is parsed and its tree kept the second:
// most texts of a document are written once, and copying their trees would
// cost more than it saves.
void qmxKeepParsedTree(const IQMXExprContext *context, const QString &text, bool raw, const TQMXExpr &tree)
{
    bool seen = false;
    {
        const std::lock_guard lock(registryMutex());
        const auto it = registry().find(context);
        if (it == registry().end())
            return;
        auto &trees = it->second.byText[raw];
        const auto found = trees.find(text);
        if (found == trees.end()) {
            if (trees.size() < kMaxTrees)
                trees.emplace(text, nullptr);
            return;
        }
        seen = !found->second;
    }
    if (!seen || !copiesExactly(&tree))
        return;
    TQMXExprPtr copy = tree.Clone();
    const std::lock_guard lock(registryMutex());
    const auto it = registry().find(context);
    if (it == registry().end())
        return;
    const auto found = it->second.byText[raw].find(text);
    if (found != it->second.byText[raw].end() && !found->second)
        found->second = std::move(copy);
}
