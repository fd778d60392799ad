// The layers drawn over a graph's picture: each a bitmap of its own
// (cleared to transparent white, blended) at a place on the picture, so a
// moving point repaints only its layer and the composition, never the graph
// underneath.
#pragma once

#include "graph/Bitmap32.h"

#include <QRect>
#include <memory>
#include <vector>

struct BitmapLayer
{
    Bitmap32 bitmap;
    QPoint location;
    bool visible = true;
    // The part the layer was made for (compared by address only).
    const void *owner = nullptr;
};

class BitmapLayers
{
public:
    // A new layer of the rectangle's size at its top-left corner, cleared to
    // transparent white, blended.
    BitmapLayer &add(const QRect &location);
    void clear() { m_layers.clear(); }
    int count() const { return int(m_layers.size()); }
    BitmapLayer &layer(int index) { return *m_layers.at(size_t(index)); }
    bool remove(const BitmapLayer *layer);
    // The layer made for `owner`, or null; and its removal.
    BitmapLayer *layerOf(const void *owner) const;
    void removeOwnedBy(const void *owner);

    // The base picture with every visible layer blended over it, in order.
    QImage compose(Bitmap32 &base);
    // The visible layers painted onto a painter whose picture is the base.
    void paint(QPainter &painter);

private:
    std::vector<std::unique_ptr<BitmapLayer>> m_layers;
};
