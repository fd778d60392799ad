/*
 * Draws one-pixel lines by filling clipped pixel rectangles, so horizontal and vertical lines stay
 * exact. AxisLinePx drops the end pixel on request and hands a slanted line to the bitmap's own
 * line routine.
 */
#include "graph/KXPixelLines.h"

#include <QPainter>

namespace {

void fillPixels(Bitmap32 &bmp, int left, int top, int right, int bottom, TColor32 color)
{
    if (AlphaComponent(color) == 0 || right < left || bottom < top)
        return;
    // Both corner points belong to the rectangle, so equal edges still give one row or column of
    // pixels.
    const QRect r = QRect(QPoint(left, top), QPoint(right, bottom)).intersected(QRect(0, 0, bmp.width(), bmp.height()));
    if (r.isEmpty())
        return;
    bmp.painter().fillRect(r, ToQColor(color));
}

} // namespace

void HorzLinePx(Bitmap32 &bmp, int x1, int x2, int y, TColor32 color)
{
    fillPixels(bmp, std::min(x1, x2), y, std::max(x1, x2), y, color);
}

void VertLinePx(Bitmap32 &bmp, int x, int y1, int y2, TColor32 color)
{
    fillPixels(bmp, x, std::min(y1, y2), x, std::max(y1, y2), color);
}

void AxisLinePx(Bitmap32 &bmp, int x1, int y1, int x2, int y2, TColor32 color, bool includeEnd)
{
    if (y1 == y2) {
        if (x1 == x2) {
            if (includeEnd)
                HorzLinePx(bmp, x1, x1, y1, color);
            return;
        }
        // Without the end, a line from 2 to 5 covers 2..4 and one from 5 to 2 covers 5..3.
        const int step = x2 > x1 ? 1 : -1;
        HorzLinePx(bmp, x1, includeEnd ? x2 : x2 - step, y1, color);
    } else if (x1 == x2) {
        const int step = y2 > y1 ? 1 : -1;
        VertLinePx(bmp, x1, y1, includeEnd ? y2 : y2 - step, color);
    } else {
        bmp.lineF(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5, color, false, includeEnd);
    }
}
