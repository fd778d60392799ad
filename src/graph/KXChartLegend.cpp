/*
 * Paints framed boxes for legends and derives the swatch size from the font.
 */
#include "graph/KXChartLegend.h"

#include "graph/Color32.h"
#include "graph/KXPixelLines.h"

#include <QPainter>
#include <cmath>

namespace graph {

void FillFramedBox(Bitmap32 &bmp, const QRect &box, TColor fill, TColor frame)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    bmp.painter().fillRect(box, ToQColor(Color32FromColor(fill)));
    // The frame is drawn over the outermost pixels of the fill, so the order matters and the box
    // grows no larger.
    const TColor32 c = Color32FromColor(frame);
    HorzLinePx(bmp, box.left(), box.right(), box.top(), c);
    HorzLinePx(bmp, box.left(), box.right(), box.bottom(), c);
    VertLinePx(bmp, box.left(), box.top(), box.bottom(), c);
    VertLinePx(bmp, box.right(), box.top(), box.bottom(), c);
}

int SwatchSize(const TextMeasure &measure, const FontValue &font)
{
    // An extent 21 high gives 15.75, rounded to 16.
    return int(std::lround(0.75 * measure.Extent(font, QStringLiteral("M"), 2).height()));
}

} // namespace graph
