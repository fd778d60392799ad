// The events of the graph control, named here so parts can carry handlers
// without the control's header.
#pragma once

#include "graph/GraphModel.h"

#include <functional>

class TKXCustomGraph;
class TKXGraphLabel;

using TKXFormatNumberEvent = graph::FormatNumberEvent;
using TKXGraphClickEvent = std::function<void(TKXCustomGraph *sender, double x, double y)>;
using TKXGraphRightClickEvent =
    std::function<void(TKXCustomGraph *sender, int pixelX, int pixelY, double x, double y)>;
// The control's own mouse events: the buttons held (for a press or release,
// the button that changed), the modifier keys and the pixel.
using TKXGraphMouseEvent = std::function<void(TKXCustomGraph *sender, Qt::MouseButtons buttons,
                                              Qt::KeyboardModifiers shift, int x, int y)>;
// A handler may set key to 0 to keep the graph from using it.
using TKXGraphKeyEvent = std::function<void(TKXCustomGraph *sender, int &key, Qt::KeyboardModifiers shift)>;
// A handler sets updateGraph to ask for an immediate repaint.
using TKXGraphLabelEvent = std::function<void(TKXCustomGraph *sender, TKXGraphLabel *label, bool &updateGraph)>;
