// Helpers of the XY graph tests: a problem loaded from its objects' XML
// (variables with one value each, so pictures and values are fixed) and
// the graph read from an "xygraph" element alone.
#pragma once

#include "graphing/xy/QMXXYGraph.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <gtest/gtest.h>
#include <memory>

namespace xygraphtest {

inline std::unique_ptr<TQMXProblem> loadProblem(const QString &objects)
{
    auto problem = std::make_unique<TQMXProblem>();
    problem->LoadFromBytes(
        (QStringLiteral("<?xml version=\"1.0\"?><qmx version=\"4.1\"><objects>") + objects +
         QStringLiteral("</objects></qmx>"))
            .toUtf8());
    return problem;
}

inline TQMXXYGraph *graphOf(TQMXProblem &problem, const QString &name = QStringLiteral("g"))
{
    return qobject_cast<TQMXXYGraph *>(problem.ExprContext()->FindObject(name));
}

// A graph without problem read from the element text.
inline std::unique_ptr<TQMXXYGraph> readGraph(const QString &text)
{
    auto graph = std::make_unique<TQMXXYGraph>();
    const xml::XmlDocument doc = xml::XmlDocument::parse(text.toUtf8());
    graph->ReadXml(doc.documentElement());
    return graph;
}

inline QString writtenGraph(TQMXXYGraph &graph, bool indent = false)
{
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(QStringLiteral("xygraph"));
    graph.WriteXml(root);
    return root.toString(indent);
}

} // namespace xygraphtest
