// A chart drawn on a graph: a bar chart or a pie chart. The chart is a part
// of the graph model, not a kind of view: the model asks it, in its layout
// pass, for the room it keeps beside the plot (its legend) and for its
// place once the axes are placed, and draws it between the plots and the
// labels through the one renderer, so a view, a saved bitmap and the
// printer show the same chart. The chart never knows a view; a view that
// sizes itself to its content takes PreferredSize() while AutoSize is on.
// A graph holds at most one chart; its items (bars, slices) are its
// children.
#pragma once

#include "graph/GraphLayout.h"
#include "graph/KXGraphPart.h"
#include "graph/KXRect.h"

#include <QSize>

class TKXChart : public TKXGraphPart
{
public:
    explicit TKXChart(graph::GraphModel *model) : TKXGraphPart(model, TKXGraphPartKind::Chart)
    {
        if (graph::GraphModel *m = Model())
            m->AttachChart(this);
    }

    // The model the chart belongs to (null once it left it).
    graph::GraphModel *Model() const { return GetGraph(); }

    // ---- the steps of the model's layout and render ----
    // The room kept beside the plot, taken from `rect` (the plot so far).
    virtual void AdjustPlotRect(const graph::TextMeasure &measure, TKXRect &rect) {}
    // Once the axes are placed: where the chart's own boxes go, and the rows
    // they take on the title's side.
    virtual void LayoutChart(const graph::TextMeasure &measure, graph::GraphLayout &layout) {}
    // The chart itself, after the plots.
    virtual void DrawChart(Bitmap32 &bmp) {}
    // Where a text placed on the chart (a graph label) goes so that it
    // covers none of the names the chart gives its items on an axis: `box`
    // moved toward the plot, clear of them, or `box` itself.
    virtual QRect ClearOfItemNames(const QRect &box) const { return box; }
    // Drawn in the chart step, never as a plot.
    void Draw(Bitmap32 &, bool, TColor32) override {}

    // ---- size ----
    // The size the chart asks of a view that shows it.
    virtual QSize PreferredSize() = 0;
    bool GetAutoSize() const { return m_autoSize; }
    // True while items are being added as one change: a view that follows
    // the chart's size waits for the end instead of measuring each step.
    virtual bool Updating() const { return false; }
    void SetAutoSize(bool value) { SetAndChange(*this, m_autoSize, value); }
    // Frees the chart's items (its children that are parts).
    virtual void ClearItems() = 0;

protected:
    bool m_autoSize = false;
};
