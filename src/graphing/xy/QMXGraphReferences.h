// What an XY graph's own expressions (its labels' places, its shapes'
// vertices and conditions) use to reach drawn objects and curves: "@D" for
// a curve of the graph, "@G1:S2" for object S2 of drawing grapher G1, and
// numbered references ("@1.x") that the caller resolves itself. The drawing
// grapher folder registers the maker at start-up, so the XY graph needs
// nothing of that folder; without a maker the expressions get no hooks and
// a reference names nothing.
#pragma once

#include "platform/variant/Variant.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;
class TQMXExpression;
class TQMXExprObject;
class TQMXProblem;

// Resolves a numbered object reference: true when it handled the
// reference (and filled `result`).
using TQMXOuterResolver =
    std::function<bool(TQMXExprObject *node, int index, Variant &result, const QString &property)>;

class IQMXGraphReferences
{
public:
    virtual ~IQMXGraphReferences() = default;
    // Binds the references to the graph again (its problem or name may
    // have changed).
    virtual void Rebind(QObject *graph, TQMXProblem *problem, const QString &graphName) = 0;
    // Reads the graph's curves as they are now.
    virtual void CollectCurves() = 0;
    // Puts the hooks on the expression, or takes them off.
    virtual void InstallHooks(TQMXExpression &expression) = 0;
    virtual void RemoveHooks(TQMXExpression &expression) = 0;
    virtual void SetOuterResolver(TQMXOuterResolver resolver) = 0;
};

using TQMXGraphReferencesMaker = std::unique_ptr<IQMXGraphReferences> (*)(QObject *graph, TQMXProblem *problem,
                                                                          const QString &graphName);

namespace graphreferences {
inline TQMXGraphReferencesMaker &maker()
{
    static TQMXGraphReferencesMaker registered = nullptr;
    return registered;
}
} // namespace graphreferences

inline void RegisterGraphReferencesMaker(TQMXGraphReferencesMaker maker) { graphreferences::maker() = maker; }

// The references of a component of `graph`; null when no maker is
// registered.
inline std::unique_ptr<IQMXGraphReferences> CreateGraphReferences(QObject *graph, TQMXProblem *problem,
                                                                  const QString &graphName)
{
    TQMXGraphReferencesMaker maker = graphreferences::maker();
    return maker ? maker(graph, problem, graphName) : nullptr;
}
