// The one renderer of graphs: the control's picture, bitmaps for saving,
// copying and uploading, and the printer all come from here. A render lays
// the model out for the picture's size when its layout is stale or for
// another size, then draws in a fixed order reading only the layout:
// background, regions, shapes, grid, outline, axes, axis titles, graph
// title, plots clipped to the plot rectangle, chart, region markers,
// labels; each visible draggable point is then drawn on a layer of its own
// (the model's Layers), so moving it recomposes only the layers.
//
//     graph::GraphModel model;
//     model.AxisX()->SetRange(0, 10);
//     new TKXGraphFunction(&model);            // any part, owned by the model
//     QImage picture = graph::RenderImage(model, QSize(400, 300));
//     graph::Render(model, printerPainter, itemRect, QSize(400, 300));
#pragma once

#include "graph/Bitmap32.h"

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace graph {

class GraphModel;

// Draws the model onto a bitmap cleared by the caller, laid out for the
// bitmap's size, and rebuilds the layers of the draggable points.
void Render(GraphModel &model, Bitmap32 &bmp);
// The whole picture of a size on the graph's colour, with the draggable
// points composed over it. A model laid out for another size is marked
// changed afterwards, so the views showing it lay it out again.
QImage RenderImage(GraphModel &model, QSize size);
// The graph as a drawing on any painter (a printed page): laid out for
// `size` (its own pixels, as the screen shows it; the target's size when
// empty) and scaled into `target`, with lines, fills and symbols as paths
// and words as text in their fonts. Only the regions are pixels.
void Render(GraphModel &model, QPainter &painter, const QRectF &target, QSize size = {});

// Single steps of a render, each reading the model's current layout, for
// views that compose a picture of their own: the plot background, the graph
// title, the plots (clipped as a render clips them) with the chart.
void DrawBackground(GraphModel &model, Bitmap32 &bmp);
void DrawTitle(GraphModel &model, Bitmap32 &bmp);
void DrawPlots(GraphModel &model, Bitmap32 &bmp);

// The region pass (KXGraphRegionPass.cpp): the regions bounded by the plot
// outlines, blended onto the picture within the plot rectangle.
void DrawRegionPass(const GraphModel &model, Bitmap32 &bmp);

} // namespace graph
