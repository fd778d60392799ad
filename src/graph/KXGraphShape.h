// A polygon in graph units, filled and/or outlined with anti-aliasing. With
// neither it draws nothing but still answers hits inside it, so its hint
// shows when the pointer rests over it.
#pragma once

#include "graph/KXGraphPart.h"
#include "utils/KXGraphPt.h"

#include <vector>

class TKXGraphShape : public TKXGraphPart
{
public:
    explicit TKXGraphShape(QObject *owner) : TKXGraphPart(owner, TKXGraphPartKind::Shape) {}

    void AddPoint(const TKXGraphPt &pt);
    int GetPointCount() const { return int(m_points.size()); }
    TKXGraphPt GetPoint(int index) const { return m_points.at(size_t(index)); }
    void ClearPoints();

    bool GetFilled() const { return m_filled; }
    void SetFilled(bool value) { SetAndChange(*this, m_filled, value); }
    TColor32 GetFillColor() const { return m_fillColor; }
    void SetFillColor(TColor32 value) { SetAndChange(*this, m_fillColor, value); }
    bool GetOutlined() const { return m_outlined; }
    void SetOutlined(bool value) { SetAndChange(*this, m_outlined, value); }
    TColor32 GetLineColor() const { return m_lineColor; }
    void SetLineColor(TColor32 value) { SetAndChange(*this, m_lineColor, value); }

    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    // 0 inside the polygon (even-odd), -1 outside or on its outer edges.
    double DistanceTo(int x, int y) override;

private:
    std::vector<TKXGraphPt> m_points;
    TColor32 m_fillColor = 0;
    TColor32 m_lineColor = 0;
    bool m_filled = false;
    bool m_outlined = false;
};
