// The data arrays of an XY graph that a student may plot ("datagraph"
// child of "xygraph"): one array for the X axis and the arrays that can be
// plotted against it. The data-plot dialog chooses which sets to show and
// how (series over the X data, series on the two Y axes, or a scatter of two
// sets); the graph then draws the choice on its controls. The choice is the
// student's and is not written back.
#pragma once

#include "platform/xml/XmlDom.h"

#include <QString>
#include <memory>
#include <vector>

class TQMXArray;
class TQMXXYGraph;
class TQMXXYGraphControl;

// One data set: an array of the problem and how its axis is scaled.
class TQMXDataGraphSet
{
public:
    QString ArrayName;
    double Min = 0, Max = 0, Inc = 0;
    QString Format;
    // Set by the dialog: plotted, and on which Y axis (0 the main, 1 the
    // second).
    bool Selected = false;
    int AxisNumber = 0;

    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;
};

enum TQMXDataPlotMode { dpNothing = 0, dpSeries = 1, dpTwoAxes = 2, dpScatter = 3 };

class TQMXDataGraph
{
public:
    explicit TQMXDataGraph(TQMXXYGraph *graph) : m_graph(graph) {}
    ~TQMXDataGraph();

    TQMXXYGraph *Graph() const { return m_graph; }
    TQMXDataGraphSet XSet;
    int NumberSets = 5;
    // The dialog's choice.
    int PlotMode = dpNothing;
    bool Animate = true;
    int ScatterX = 0, ScatterY = 0;
    bool ScatterLines = false;

    // No Y set and no X array name.
    bool IsEmpty() const { return m_ySets.empty() && XSet.ArrayName.trimmed().isEmpty(); }
    int GetSetCount() const { return int(m_ySets.size()); }
    TQMXDataGraphSet *GetSet(int index) const;
    // A new Y set inserted at the index; -1 (or past the end) appends.
    TQMXDataGraphSet *AddSet(int index = -1);
    // Every Y set unselected, on the main axis.
    void ClearSelection();
    void SelectSet(int index, int axisNumber);
    // The array object the set names, or null.
    TQMXArray *FindArray(const TQMXDataGraphSet &set) const;

    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;

    // Draws the chosen sets on the control (the graph's filling calls it
    // last): series, axis ranges, titles and formats.
    void ConfigureControl(TQMXXYGraphControl *control);

    // The colour of series number `r` (counted from 1), before mapping.
    static unsigned SeriesColor(int r);

private:
    TQMXXYGraph *m_graph;
    std::vector<std::unique_ptr<TQMXDataGraphSet>> m_ySets;
};
