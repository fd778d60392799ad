/*
 * Floods the surface around a region's seed pixel on a bitmap and, as a separate step, paints a
 * marker there. Both take the position from SeedPixel, so fill and marker agree.
 */
#include "graph/KXGraphRegion.h"

#include "graph/KXGRUtils.h"
#include "platform/graphics/FloodFill.h"

int FillSurface4(QImage &image, int x, int y, QRgb surface, QRgb fill)
{
    if (surface == fill)
        return 0;
    return floodFillWhere(image, x, y, [surface](QRgb c) { return c == surface; }, fill);
}

QPoint TKXGraphRegion::SeedPixel() const
{
    // Pixel rows grow downwards, hence the minus: location pixel (100, 50) with offsets (3, 4)
    // gives (103, 46).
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
