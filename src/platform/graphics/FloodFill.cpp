/*
 * Fills a connected area of an image run by run, using an explicit stack of seed points instead of
 * recursion. floodFill() turns colours and mode into a test on stored pixels, and floodFillWhere()
 * does the filling with it.
 */
#include "platform/graphics/FloodFill.h"

#include <vector>

int floodFillWhere(QImage &image, int x, int y, const std::function<bool(QRgb)> &inArea, QRgb paint)
{
    if (!image.valid(x, y))
        return 0;
    const int w = image.width();
    const int h = image.height();
    auto px = [&](int cx, int cy) -> QRgb & { return reinterpret_cast<QRgb *>(image.scanLine(cy))[cx]; };
    // A pixel is fillable when it belongs to the area and is not yet filled;
    // the visited map keeps a fill whose colour equals the area's from looping.
    std::vector<bool> done(std::size_t(w) * h, false);
    auto fillable = [&](int cx, int cy) { return !done[std::size_t(cy) * w + cx] && inArea(px(cx, cy)); };
    if (!fillable(x, y))
        return 0;

    int changed = 0;
    std::vector<QPoint> stack{QPoint(x, y)};
    while (!stack.empty()) {
        // Another run may have filled this seed since it was pushed, so it is tested again.
        const QPoint p = stack.back();
        stack.pop_back();
        int cy = p.y();
        if (!fillable(p.x(), cy))
            continue;
        int left = p.x();
        while (left > 0 && fillable(left - 1, cy))
            --left;
        int right = p.x();
        while (right + 1 < w && fillable(right + 1, cy))
            ++right;
        for (int cx = left; cx <= right; ++cx) {
            px(cx, cy) = paint;
            done[std::size_t(cy) * w + cx] = true;
            ++changed;
        }
        // One seed for each unbroken stretch above and below is enough, since popping it widens it
        // to the whole run. With columns 3 to 9 open except 6, seeds go in at 3 and 7.
        for (int ny : {cy - 1, cy + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int cx = left; cx <= right; ++cx) {
                const bool f = fillable(cx, ny);
                if (f && !inRun)
                    stack.emplace_back(cx, ny);
                inRun = f;
            }
        }
    }
    return changed;
}

int floodFill(QImage &image, int x, int y, TColor color, FillMode mode, TColor fill)
{
    if (!image.valid(x, y))
        return 0;
    // The fill reads and writes scan lines as QRgb, so other formats are converted in place and
    // the caller's image changes format.
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32
        && image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);

    const QRgb target = Colors::toQColor(color).rgb() | 0xFF000000u;
    const QRgb paint = Colors::toQColor(fill).rgb() | 0xFF000000u;
    return floodFillWhere(
        image, x, y,
        [&](QRgb stored) {
            // The alpha byte is forced to opaque on both sides, so the comparison rests on the
            // colour bytes alone.
            const QRgb c = stored | 0xFF000000u;
            return mode == FillMode::Surface ? c == target : c != target;
        },
        paint);
}
