/*
 * Keeps a stack of separately owned bitmaps and blends the visible ones over a picture in the
 * order they were added, the latest on top. compose() works on a copy of the base and hands it to
 * paint(), which can also serve a painter opened elsewhere.
 */
#include "graph/BitmapLayers.h"

#include <QPainter>
#include <algorithm>

BitmapLayer &BitmapLayers::add(const QRect &location)
{
    auto layer = std::make_unique<BitmapLayer>();
    layer->bitmap.setSize(location.width(), location.height(), clTransparentWhite32);
    layer->bitmap.setDrawMode(TDrawMode::dmBlend);
    layer->location = location.topLeft();
    // Layers are held by pointer, so the returned reference survives later additions and ends only
    // when its own layer is removed.
    m_layers.push_back(std::move(layer));
    return *m_layers.back();
}

bool BitmapLayers::remove(const BitmapLayer *layer)
{
    const auto it = std::find_if(m_layers.begin(), m_layers.end(), [layer](const auto &l) { return l.get() == layer; });
    if (it == m_layers.end())
        return false;
    m_layers.erase(it);
    return true;
}

BitmapLayer *BitmapLayers::layerOf(const void *owner) const
{
    if (!owner)
        return nullptr;
    for (const auto &layer : m_layers)
        if (layer->owner == owner)
            return layer.get();
    return nullptr;
}

void BitmapLayers::removeOwnedBy(const void *owner)
{
    if (owner)
        std::erase_if(m_layers, [owner](const auto &l) { return l->owner == owner; });
}

QImage BitmapLayers::compose(Bitmap32 &base)
{
    QImage out = base.image().copy();
    // A vector base has no pixels, and no painter can be opened on a null image.
    if (out.isNull())
        return out;
    QPainter p(&out);
    paint(p);
    return out;
}

void BitmapLayers::paint(QPainter &painter)
{
    for (const auto &layer : m_layers) {
        if (!layer->visible || layer->bitmap.empty())
            continue;
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(layer->bitmap.masterAlpha() / 255.0);
        // image() closes any painter still open on the layer.
        painter.drawImage(layer->location, layer->bitmap.image());
        painter.restore();
    }
}
