// A graph set up as a one-dimensional number line: one visible horizontal
// axis with arrows at both ends, the vertical axis hidden (-1..1, so the
// line runs through the middle of the plot), a low and wide default size.
// Intervals are drawn on it by TKXNumberLinePlot; the number-line answer
// puts its point marker on it.
//
// The settings live in the model (SetupNumberLine), so a number line laid
// out and rendered without a widget - a bitmap for printing or saving -
// looks exactly like the one on screen; a view of it is a plain graph
// control.
#pragma once

class QWidget;
class TKXCustomGraph;

namespace graph {

class GraphModel;

// The default size of a number line's view.
inline constexpr int kNumberLineWidth = 300;
inline constexpr int kNumberLineHeight = 40;

// Makes any graph model a number line: X axis -10..10 with arrows, labels
// every tick, full ticks and no title; Y axis -1..1 and hidden; margins
// 20, 5, 20, 5 kept as set; not isotropic; plots not clipped.
void SetupNumberLine(GraphModel &model);

// A new graph control showing a number line, at the default size.
TKXCustomGraph *NewNumberLineView(QWidget *parent = nullptr);

} // namespace graph
