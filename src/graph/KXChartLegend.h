// Small drawing steps the chart views share: a filled and framed box (the
// legend boxes and their colour swatches) and the size of a swatch.
#pragma once

#include "graph/Bitmap32.h"
#include "graph/GraphLayout.h"
#include "platform/graphics/Color.h"

#include <QRect>

namespace graph {

// Fills the box (pixels box.left() .. box.right() inclusive) and frames it.
void FillFramedBox(Bitmap32 &bmp, const QRect &box, TColor fill, TColor frame);
// The side of a legend's colour swatch: three quarters of the height of "M".
int SwatchSize(const TextMeasure &measure, const FontValue &font);

} // namespace graph
