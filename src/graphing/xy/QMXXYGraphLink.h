// What the drawing grapher asks of the XY graph it draws on. The XY graph
// content object implements it; a grapher whose graph name finds no object
// implementing it works without a graph (ranges 0 to 10, no given curves).
#pragma once

#include "graphing/shapes/QMXEditObjectOwner.h"
#include "utils/KXGraphPt.h"

#include <QString>
#include <QStringList>
#include <vector>

// One named curve of the graph, as points: a data plot's points (and its
// initial points under "$" and its name), a parametric or function plot's
// samples within the graph, a linear plot's two end points.
struct TQMXGivenCurve {
    QString Name;
    QString Title;
    TKXGraphPtArray Points;
};

class IQMXXYGraphLink
{
public:
    virtual ~IQMXXYGraphLink() = default;
    // The current axis ranges of the graph.
    virtual TQMXAxisRanges GetGraphAxisRanges() = 0;
    // The curves of the graph that have a name, in plot order.
    virtual std::vector<TQMXGivenCurve> GetGivenCurves() = 0;
    // The names GetGivenCurves may answer, found without evaluating a plot.
    virtual QStringList GetGivenCurveNames() = 0;
};
