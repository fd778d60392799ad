/*
 * Draws a blob's guide lines and then its marker over them, and tests hits against a square around
 * the same view point. DrawShape is virtual, so a derived kind can replace the marker alone.
 */
#include "graph/KXGraphShapeBlob.h"

#include "graph/KXGRUtils.h"
#include "graph/KXVectorDraw.h"

#include <cmath>

namespace {
const TColor32 kGuideColor = Color32(0, 0, 0, 225);
const TColor32 kMarkerColor = Color32(255, 0, 0, 200);
} // namespace

void TKXGraphShapeBlob::Draw(Bitmap32 &bmp, bool, TColor32)
{
    graph::GraphModel *graph = GetGraph();
    if (!graph)
        return;
    // The view point, so an infinite coordinate sits beyond its axis end.
    const TFixedPoint centre = FixedPointI(ViewX(), ViewY());
    // An infinite coordinate has no place on the axis for a guide, though the marker is still
    // drawn.
    if (m_showVertLine && std::isfinite(GetLocationX()))
        graph->DrawVertGuide32(bmp, grDotted, kGuideColor, GetLocationX());
    if (m_showHorzLine && std::isfinite(GetLocationY()))
        graph->DrawHorzGuide32(bmp, grDotted, kGuideColor, GetLocationY());
    DrawShape(bmp, centre);
}

void TKXGraphShapeBlob::DrawShape(Bitmap32 &bmp, TFixedPoint centre)
{
    const TFixed s = Fixed(m_size);
    DrawEllipse(bmp, TFixedRect{centre.X - s, centre.Y - s, centre.X + s, centre.Y + s}, kMarkerColor,
                DrawFlags::FillWithEdge);
}

TKXGraphBlob *TKXGraphShapeBlob::HitTest(double x, double y)
{
    if (!GetGraph())
        return nullptr;
    const int px = XToPixel(x), py = YToPixel(y);
    // Both limits are inclusive: at size 10, a pixel offset of (10, 10) hits although it lies
    // outside the disc.
    return std::abs(ViewX() - px) <= m_size && std::abs(ViewY() - py) <= m_size ? this : nullptr;
}
