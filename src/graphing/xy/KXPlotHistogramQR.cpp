/*
 * Draws a histogram plot onto the graph's bitmap, working out the bars afresh each time from the
 * plot's current data. The result of that evaluation is kept until the next drawing, so other code
 * can ask which bars were shown. The plot is held by plain pointer, and a weak token taken from it
 * at construction tells whether it still exists.
 */
#include "graphing/xy/KXPlotHistogramQR.h"

#include "graph/Color32.h"

#include <QPainter>

TKXPlotHistogramQR::TKXPlotHistogramQR(QObject *owner, TQMXXYPlotHistogram *plot)
    : TKXGraphCustomPlot(owner), m_plot(plot), m_token(plot->Token())
{
}

void TKXPlotHistogramQR::Draw(Bitmap32 &bmp, bool, TColor32)
{
    // Emptied before any early return, so Bars() never reports bars from a previous drawing when
    // this one shows nothing.
    m_bars = {};
    // The token is tested first because m_plot may not be dereferenced once it has expired.
    if (m_token.expired() || !m_plot->Visible || !GetVisible() || !GetGraph())
        return;
    const std::optional<std::vector<double>> values = m_plot->DataValues();
    if (!values)
        return;
    try {
        m_bars = m_plot->Evaluate(*values);
    } catch (const std::exception &) {
        m_bars = {};
        return;
    }
    if (m_plot->ShowHistogram) {
        QPainter &p = bmp.painter();
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        for (size_t i = 0; i < m_bars.Ends.size(); ++i) {
            // A bar without ends is skipped, but i still advances: Ends, Heights and the plot's
            // Bars share one index.
            if (!m_bars.Ends[i])
                continue;
            const TQMXXyPlotHistogramPoint &bar = *m_plot->Bars[i];
            const int x1 = XToPixel(m_bars.Ends[i]->first);
            const int x2 = XToPixel(m_bars.Ends[i]->second);
            const int y1 = YToPixel(0);
            const int y2 = YToPixel(m_bars.Heights[i]);
            // Pixel order can be the reverse of value order, as with a negative height, so the
            // corners are sorted.
            const QRect r = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
            if (bar.FillColor != Colors::clNone)
                p.fillRect(r, ToQColor(Color32FromColor(bar.FillColor)));
            if (bar.LineColor != Colors::clNone) {
                p.setPen(QPen(ToQColor(Color32FromColor(bar.LineColor)), 1));
                p.setBrush(Qt::NoBrush);
                // A one-pixel outline extends one pixel past the rectangle's width and height. For
                // columns 10 to 30 the fill covers 21; the shortened rectangle puts the right line
                // on column 30, not 31.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
        p.restore();
        bmp.endPaint();
    }
    if (m_plot->ShowPolygon) {
        TArrayOfFixedPoint polyline;
        for (size_t i = 0; i < m_bars.Ends.size(); ++i)
            if (m_bars.Ends[i]) {
                // Middles are taken in fixed point, not from the rounded bar pixels. A skipped bar
                // adds no point, so the line runs straight between its neighbours.
                const TFixed middle = (XToFixed(m_bars.Ends[i]->first) + XToFixed(m_bars.Ends[i]->second)) / 2;
                polyline.push_back(TFixedPoint{middle, YToFixed(m_bars.Heights[i])});
            }
        DrawPolyline(bmp, polyline, Color32FromColor(m_plot->LineColor), m_plot->LineStyle, 1.1f);
    }
}
