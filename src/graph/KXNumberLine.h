// The graph set up as a one-dimensional number line: one visible horizontal
// axis with arrows at both ends, the vertical axis hidden (-1..1, so the
// line runs through the middle of the plot), a low and wide default size.
// Intervals are drawn on it by TKXNumberLinePlot; the number-line answer
// puts its point marker on it.
//
// The settings live in the model (SetupNumberLine), so a number line laid
// out and rendered without a widget - a bitmap for printing or saving -
// looks exactly like the one on screen.
#pragma once

#include "graph/KXCustomGraph.h"

#include <functional>

namespace graph {
// Makes any graph model a number line: X axis -10..10 with arrows, labels
// every tick, full ticks and no title; Y axis -1..1 and hidden; margins
// 20, 5, 20, 5 kept as set; not isotropic; plots not clipped.
void SetupNumberLine(GraphModel &model);
} // namespace graph

class TKXNumberLine : public TKXCustomGraph
{
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 300;
    static constexpr int kDefaultHeight = 40;

    explicit TKXNumberLine(QWidget *parent = nullptr);

    // The number line's one axis.
    TKXGraphAxis *Axis() const { return AxisX(); }
    // A double click with the left button.
    std::function<void(TKXNumberLine *)> OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
