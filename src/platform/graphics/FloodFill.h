// Scanline flood fill on an image, in the two modes of the device-context
// call: fill the area of one colour (surface) or fill up to a border colour.
#pragma once

#include "platform/graphics/Color.h"

#include <QImage>

#include <functional>

enum class FillMode {
    Surface, // fill the connected area whose colour is `color`
    Border,  // fill the connected area up to pixels of colour `color`
};

// Fills from (x, y) with `fill`, four-connected. Returns the number of
// pixels changed (0 when the start point is outside or already excluded).
int floodFill(QImage &image, int x, int y, TColor color, FillMode mode, TColor fill);

// The fill underneath: from (x, y), four-connected, paints with `paint` every
// pixel connected to it whose stored 32-bit value `inArea` accepts. The image
// must hold 32 bits a pixel. Returns the number of pixels changed.
int floodFillWhere(QImage &image, int x, int y, const std::function<bool(QRgb)> &inArea, QRgb paint);
