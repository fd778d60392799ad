/*
 * Keeps the settings for exploring one plot and moves them between memory and XML. Parameters get
 * their expressions from the plot, so an interaction needs its plot from the start. Plot links are
 * held as plain text and looked up in the graph only on request, so writing first drops the
 * entries that do not resolve at that moment.
 */
#include "graphing/xy/QMXXYInteraction.h"

#include "expr/QMXExpression.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYPlot.h"
#include "problem/AttrParsers.h"
#include "problem/QMXVariable.h"

// Uses the argument rather than m_interaction, because Min, Max and Inc are declared before that
// member and so are initialised first.
TQMXXYParam::TQMXXYParam(TQMXXYInteraction *interaction)
    : Min(interaction->Plot()->NewExpression()), Max(interaction->Plot()->NewExpression()),
      Inc(interaction->Plot()->NewExpression()), m_interaction(interaction)
{
}

TQMXXYParam::~TQMXXYParam() = default;

void TQMXXYParam::ReadXml(const xml::XmlElement &element)
{
    VarName = element.attribute("varname");
    Min->SetText(element.attribute("min"));
    Max->SetText(element.attribute("max"));
    Inc->SetText(element.attribute("inc"));
}

void TQMXXYParam::WriteXml(xml::XmlElement &element) const
{
    element.setAttribute("varname", VarName);
    element.setAttribute("min", Min->Text());
    element.setAttribute("max", Max->Text());
    element.setAttribute("inc", Inc->Text());
}

TQMXXYInteraction::TQMXXYInteraction(TQMXXYPlot *plot) : m_plot(plot) {}

TQMXXYInteraction::~TQMXXYInteraction() = default;

TQMXXYGraph *TQMXXYInteraction::Graph() const { return qobject_cast<TQMXXYGraph *>(m_plot->GetGraph()); }

TQMXXYParam *TQMXXYInteraction::AddParam(int index)
{
    return InsertOwned(m_params, index, std::make_unique<TQMXXYParam>(this));
}

bool TQMXXYInteraction::GetLink(int index, TQMXPlotLinkInfo &info) const
{
    info = TQMXPlotLinkInfo();
    TQMXXYGraph *graph = Graph();
    bool found = false;
    if (graph)
        found = graph->ParsePlotLink(PlotLinks.at(index), info);
    // Set after the lookup, so info carries its list position even when the link is not found or
    // the plot has no XY graph.
    info.Index = index;
    return found;
}

void TQMXXYInteraction::PruneLinks()
{
    // The index moves on only past a link that resolves, since after removeAt the next entry
    // already sits at i. Without an XY graph no link resolves and the list ends up empty.
    for (int i = 0; i < PlotLinks.size();) {
        TQMXPlotLinkInfo info;
        if (GetLink(i, info))
            ++i;
        else
            PlotLinks.removeAt(i);
    }
}

void TQMXXYInteraction::ReadXml(const xml::XmlElement &element)
{
    XAxis = AttrToBool(element.attribute("xaxis"), false);
    YAxis = AttrToBool(element.attribute("yaxis"), false);
    PlotLinks.clear();
    const QString links = element.attribute("plotlinks");
    // Splitting "a, ,b" leaves a blank middle part that SkipEmptyParts keeps; the trimmed test
    // drops it, giving "a" and "b".
    for (const QString &entry : links.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!entry.trimmed().isEmpty())
            PlotLinks << entry.trimmed();
    m_params.clear();
    for (const xml::XmlElement &child : element.childElements())
        if (child.tagName().compare(QLatin1String("param"), Qt::CaseInsensitive) == 0)
            AddParam()->ReadXml(child);
}

void TQMXXYInteraction::WriteXml(xml::XmlElement &element)
{
    if (XAxis)
        element.setAttribute("xaxis", QStringLiteral("1"));
    if (YAxis)
        element.setAttribute("yaxis", QStringLiteral("1"));
    if (!PlotLinks.isEmpty()) {
        PruneLinks();
        // If pruning has emptied the list, an empty attribute is written, which reads back as no
        // links.
        element.setAttribute("plotlinks", PlotLinks.join(QLatin1Char(',')));
    }
    for (const auto &param : m_params) {
        xml::XmlElement child = element.appendElement(QStringLiteral("Param"));
        param->WriteXml(child);
    }
}
