#include "graphing/charts/QMXChart.h"

#include "graph/KXCustomGraph.h"

void TQMXChart::PrepareControl(QWidget *, QWidget *control, int &)
{
    if (auto *graph = qobject_cast<TKXCustomGraph *>(control))
        SetupChart(graph);
}
