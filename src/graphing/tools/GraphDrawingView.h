// What the drawing layer needs of a view that shows its graph. The graph
// manager and its tools work on the graph model (its axes, parts, plot
// rectangle and layers); the model's change signals repaint every view.
// Only in-place text editing and the label menu need a widget: the view
// gives the one that shows the graph in the model's pixels. A manager
// without a view draws, selects and moves, but edits no text in place.
#pragma once

class QWidget;

class IGraphDrawingView
{
public:
    virtual ~IGraphDrawingView() = default;
    // The widget showing the graph at the model's pixel coordinates: text
    // editors are made on it, menus pop up over it, and it takes the focus
    // back when the palette picks a tool.
    virtual QWidget *DrawingWidget() = 0;
};
