// A small plot kind for the graph tests (a polyline through points in graph
// units, or a staircase of single pixels) and rendering helpers.
#pragma once

#include "graph/KXGraphCustomPlot.h"
#include "graph/KXXYGraph.h"
#include "graph/KXPixelLines.h"
#include "utils/KXGraphPt.h"

#include <QImage>
#include <stdexcept>
#include <vector>

namespace graphtest {

class TestPlot : public TKXGraphCustomPlot
{
public:
    explicit TestPlot(QObject *owner, std::vector<TKXGraphPt> points = {}) : TKXGraphCustomPlot(owner), Points(std::move(points)) {}

    std::vector<TKXGraphPt> Points;
    // Whole pixels instead of graph units: a one-pixel-wide staircase whose
    // steps touch only at corners.
    std::vector<QPoint> Pixels;
    bool Throws = false;
    int DrawCount = 0;

    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override
    {
        ++DrawCount;
        if (Throws)
            throw std::runtime_error("plot failed");
        const TColor32 color = maskOnly ? maskColor : Color32FromColor(GetColor());
        for (const QPoint &p : Pixels)
            HorzLinePx(bmp, p.x(), p.x(), p.y(), color);
        TArrayOfFixedPoint line;
        for (const TKXGraphPt &p : Points)
            line.push_back(TFixedPoint{XToFixed(p.X), YToFixed(p.Y)});
        DrawPolyline(bmp, line, color, maskOnly ? grSolid : GetLineStyle(), 0);
    }
};

// Renders the graph at its widget size into a fresh bitmap cleared with the
// control colour, as the control does.
inline Bitmap32 &render(TKXCustomGraph &graph)
{
    graph.Render();
    return graph.Buffer();
}

inline QRgb rgbAt(Bitmap32 &bmp, int x, int y)
{
    return bmp.pixel(x, y) & 0xFFFFFFu;
}

} // namespace graphtest
