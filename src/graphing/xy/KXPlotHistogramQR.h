// The view part of a histogram plot: at every drawing it evaluates the
// plot's bars over the current values of its data array and draws the bars
// (filled, then framed) and the polygon through their middles. The outline
// pass of regions gets the same picture.
#pragma once

#include "graph/KXGraphCustomPlot.h"
#include "graphing/xy/QMXXYPlotHistogram.h"

#include <memory>

class TKXPlotHistogramQR : public TKXGraphCustomPlot
{
public:
    TKXPlotHistogramQR(QObject *owner, TQMXXYPlotHistogram *plot);

    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override;
    // The bars of the last drawing.
    const TQMXHistogramBars &Bars() const { return m_bars; }

private:
    TQMXXYPlotHistogram *m_plot;
    std::weak_ptr<int> m_token;
    TQMXHistogramBars m_bars;
};
