#include "graph/KXGraphRegion.h"

#include "graph/KXGRUtils.h"

#include <vector>

int FillSurface4(QImage &image, int x, int y, QRgb surface, QRgb fill)
{
    if (!image.valid(x, y) || surface == fill)
        return 0;
    const int w = image.width(), h = image.height();
    const auto row = [&](int cy) { return reinterpret_cast<QRgb *>(image.scanLine(cy)); };
    if (row(y)[x] != surface)
        return 0;
    // Scanline fill: each run of the surface colour is painted at once and
    // the rows above and below it are searched for runs to continue with.
    // Only edge neighbours count, so a diagonal step never leaks through.
    int changed = 0;
    std::vector<QPoint> stack{QPoint(x, y)};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        QRgb *line = row(p.y());
        if (line[p.x()] != surface)
            continue;
        int left = p.x(), right = p.x();
        while (left > 0 && line[left - 1] == surface)
            --left;
        while (right + 1 < w && line[right + 1] == surface)
            ++right;
        for (int cx = left; cx <= right; ++cx)
            line[cx] = fill;
        changed += right - left + 1;
        for (const int ny : {p.y() - 1, p.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb *next = row(ny);
            bool inRun = false;
            for (int cx = left; cx <= right; ++cx) {
                const bool open = next[cx] == surface;
                if (open && !inRun)
                    stack.emplace_back(cx, ny);
                inRun = open;
            }
        }
    }
    return changed;
}

QPoint TKXGraphRegion::SeedPixel() const
{
    return QPoint(XToPixel(m_locationX) + m_offsetX, YToPixel(m_locationY) - m_offsetY);
}

void TKXGraphRegion::Draw(Bitmap32 &bmp, bool, TColor32 maskColor)
{
    if (!GetVisible() || !GetGraph())
        return;
    const QPoint seed = SeedPixel();
    QImage &image = bmp.imageForUpdate();
    FillSurface4(image, seed.x(), seed.y(), qPremultiply(maskColor), qPremultiply(Color32FromColor(m_color)));
}

void TKXGraphRegion::PaintMarker(Bitmap32 &bmp)
{
    if (!GetVisible() || !DrawMarker || !GetGraph())
        return;
    const QPoint seed = SeedPixel();
    DrawRegionMarker(bmp, seed.x(), seed.y(), MarkerCOlor, false, 0);
}
