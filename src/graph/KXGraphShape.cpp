/*
 * Keeps a polygon's corners in graph units and converts them to pixels at each drawing, so the
 * shape follows the axes. Hit tests go the other way, from pixel to graph units.
 */
#include "graph/KXGraphShape.h"

#include "graph/DoublePtList.h"
#include "graph/KXVectorDraw.h"

void TKXGraphShape::AddPoint(const TKXGraphPt &pt)
{
    m_points.push_back(pt);
    Changed();
}

void TKXGraphShape::ClearPoints()
{
    // Clearing an empty list reports no change.
    if (m_points.empty())
        return;
    m_points.clear();
    Changed();
}

void TKXGraphShape::Draw(Bitmap32 &bmp, bool, TColor32)
{
    if (!GetVisible() || !GetGraph() || m_points.size() < 2 || !(m_filled || m_outlined))
        return;
    TArrayOfFixedPoint polygon;
    polygon.reserve(m_points.size());
    for (const TKXGraphPt &p : m_points)
        polygon.push_back(TFixedPoint{XToFixed(p.X), YToFixed(p.Y)});
    // The fill goes first so that the outline stays visible on top of it.
    if (m_filled)
        DrawPolygon(bmp, polygon, m_fillColor, DrawFlags::FillAA, true, 0);
    if (m_outlined)
        DrawPolygon(bmp, polygon, m_lineColor, DrawFlags::Outline, true, 0);
}

double TKXGraphShape::DistanceTo(int x, int y)
{
    if (!GetGraph())
        return -1;
    TDoublePtList list;
    for (const TKXGraphPt &p : m_points)
        list.AddPoint(p);
    return list.PointInPolygon(PixelToX(x), PixelToY(y)) ? 0 : -1;
}
