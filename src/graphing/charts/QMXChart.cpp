/*
 * Makes a chart's view in two steps: CreateControl builds a graph control with the chart's part in
 * it, and PrepareControl later fills it through SetupChart.
 */
#include "graphing/charts/QMXChart.h"

#include "graph/KXCustomGraph.h"
#include "graphing/charts/ChartContent.h"

QWidget *TQMXChart::CreateControl(QWidget *view, const QStringList &, const QString &)
{
    auto *control = new TKXCustomGraph();
    AddChartPart(control);
    SetupChartView(control, Name(), Problem(), view);
    return control;
}

void TQMXChart::PrepareControl(QWidget *, QWidget *control, int &)
{
    if (auto *graph = qobject_cast<TKXCustomGraph *>(control))
        SetupChart(graph);
}
