// What a student may explore on one curve of an XY graph (the "interaction"
// child of a plot): problem variables changed with sliders, a choice among
// the X or Y values of the curve's points to highlight, and the plots that
// follow such a highlight ("plotlinks"). The graph dialog fills the
// parameters' variable and values while it runs; the graph keeps the texts
// that tell which values changed, shown in the curves' hints.
#pragma once

#include "platform/variant/Variant.h"
#include "platform/xml/XmlDom.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TQMXExpression;
class TQMXVariable;
class TQMXXYPlot;
class TQMXXYGraph;
class TQMXXYInteraction;

// How a highlight on a source plot carries over to a linked plot: the same
// x, the same y, the source's x as this plot's y, the source's y as x.
enum TQMXPlotLinkKind { lkXX = 0, lkYY = 1, lkXY = 2, lkYX = 3 };

// One plot link taken apart: "graph:plot.kind", where "graph:" and ".kind"
// may be left out.
struct TQMXPlotLinkInfo
{
    TQMXXYGraph *Graph = nullptr;
    TQMXXYPlot *Plot = nullptr;
    int LinkKind = lkXX;
    int Index = -1;
    QString PlotName;
    QString GraphName;
};

// A problem variable that a slider changes between a minimum and a maximum
// in steps of an increment (expressions of the graph's problem).
class TQMXXYParam
{
public:
    explicit TQMXXYParam(TQMXXYInteraction *interaction);
    ~TQMXXYParam();

    TQMXXYInteraction *Interaction() const { return m_interaction; }
    QString VarName;
    std::unique_ptr<TQMXExpression> Min, Max, Inc;
    // Filled by the slider dialog: the variable found by name, its value
    // before the running change and the value the slider asks for.
    QPointer<TQMXVariable> Variable;
    Variant OldValue;
    Variant NewValue;

    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;

private:
    TQMXXYInteraction *m_interaction;
};

class TQMXXYInteraction
{
public:
    // `plot` owns the interaction; its graph binds the expressions.
    explicit TQMXXYInteraction(TQMXXYPlot *plot);
    ~TQMXXYInteraction();
    TQMXXYInteraction(const TQMXXYInteraction &) = delete;
    TQMXXYInteraction &operator=(const TQMXXYInteraction &) = delete;

    TQMXXYPlot *Plot() const { return m_plot; }
    // The XY graph of the plot, or null (a plot of another kind of graph).
    TQMXXYGraph *Graph() const;

    bool XAxis = false;
    bool YAxis = false;
    QStringList PlotLinks;
    // One line per changed parameter ("caption = value", CR LF between) at
    // the current and at the remembered values.
    QString CurrentText;
    QString InitialText;

    // Neither value choice and no parameter (plot links do not count).
    bool IsEmpty() const { return !XAxis && !YAxis && m_params.empty(); }
    int GetParamCount() const { return int(m_params.size()); }
    TQMXXYParam *GetParam(int index) const { return m_params.at(size_t(index)).get(); }
    // A new parameter inserted at the index; -1 (or past the end) appends.
    TQMXXYParam *AddParam(int index = -1);
    int GetLinkCount() const { return int(PlotLinks.size()); }
    // Entry `index` of the plot links taken apart; false when it names no
    // plot.
    bool GetLink(int index, TQMXPlotLinkInfo &info) const;
    // Drops the links that name no plot, keeping the order of the others.
    void PruneLinks();

    void ReadXml(const xml::XmlElement &element);
    // Prunes the links first.
    void WriteXml(xml::XmlElement &element);

private:
    TQMXXYPlot *m_plot;
    std::vector<std::unique_ptr<TQMXXYParam>> m_params;
};
