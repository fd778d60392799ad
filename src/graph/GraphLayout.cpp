// The layout pass of a graph: the plot rectangle inside the margins and the
// room the axis decorations and titles need, the isotropic or square
// shaping, where the axis lines lie, then the ticks, labels and titles of
// every axis and the graph title. It measures text but draws nothing.
#include "graph/GraphLayout.h"

#include "graph/GraphModel.h"
#include "graph/KXGRUtils.h"

#include <QFontMetricsF>
#include <cmath>

namespace graph {

QSize AATextMeasure::TextSize(const FontValue &font, const QString &text, int level, unsigned flags,
                              int wrapWidth) const
{
    return MeasureTextAA(font, text, level, flags | TextFlags::DT_CALCRECT, wrapWidth);
}

double AATextMeasure::Descent(const FontValue &font) const
{
    return QFontMetricsF(font.toQFont()).descent();
}

const TextMeasure &DefaultTextMeasure()
{
    static const AATextMeasure measure;
    return measure;
}

const GraphLayout &GraphModel::Layout(QSize size)
{
    return Layout(size, DefaultTextMeasure());
}

const GraphLayout &GraphModel::Layout(QSize size, const TextMeasure &measure)
{
    m_dirty = false;
    m_layout = GraphLayout();
    m_layout.Size = QSize(std::max(0, size.width()), std::max(0, size.height()));
    calcPlotRect(measure, TKXRect{0, 0, m_layout.Size.width(), m_layout.Size.height()});
    calcScales();
    if (!m_layout.PlotRect.IsEmpty())
        layoutDecorations(measure);
    return m_layout;
}

void GraphModel::setPixelRanges(const TKXRect &r)
{
    m_axisX->SetPixelRange(r.Left, r.Right);
    m_axisY->SetPixelRange(r.Bottom, r.Top);
    m_altAxisY->SetPixelRange(r.Bottom, r.Top);
}

void GraphModel::placeAxes()
{
    const TKXRect &r = m_layout.PlotRect;
    m_axisY->SetPosition(std::clamp(m_axisY->LocationAsPixel(), r.Left, std::max(r.Left, r.Right)));
    m_altAxisY->SetPosition(std::clamp(m_altAxisY->LocationAsPixel(), r.Left, std::max(r.Left, r.Right)));
    m_axisX->SetPosition(std::clamp(m_axisX->LocationAsPixel(), r.Top, std::max(r.Top, r.Bottom)));
    // The ticks depend on where the lines lie (no tick where they cross).
    m_axisX->ClearTickList();
    m_axisY->ClearTickList();
    m_altAxisY->ClearTickList();
}

void GraphModel::calcPlotRect(const TextMeasure &measure, const TKXRect &client)
{
    const int w = client.Width(), h = client.Height();
    TKXRect p = client;
    int roomTop = 0, roomBottom = 0;
    if (m_autoAdjustMargins) {
        // The room the decorations need is measured with the axes spanning
        // the whole picture, then taken off it.
        m_layout.PlotRect = p;
        setPixelRanges(p);
        placeAxes();
        const TKXRect rX = m_axisX->MeasureLabels(measure);
        TKXRect rY = m_axisY->MeasureLabels(measure);
        if (m_altAxisY->GetVisible()) {
            const TKXRect rA = m_altAxisY->MeasureLabels(measure);
            rY = TKXRect{std::max(rY.Left, rA.Left), std::max(rY.Top, rA.Top), std::max(rY.Right, rA.Right),
                         std::max(rY.Bottom, rA.Bottom)};
        }
        roomBottom = std::max(rX.Bottom, rY.Bottom);
        roomTop = std::max(rX.Top, rY.Top);
        p.Bottom -= roomBottom;
        p.Top += roomTop;
        if (!m_axisX->GetTitle().isEmpty() && m_axisX->GetAltTitlePos())
            p.Bottom -= measure.Extent(m_axisX->GetTitleFont(), m_axisX->GetTitle(), m_axisX->GetTextAlias()).height();
        if (!m_axisY->GetTitle().isEmpty() && m_axisY->GetAltTitlePos())
            p.Left += m_axisY->GetTitleGap() +
                      measure.Extent(m_axisY->GetTitleFont(), m_axisY->GetTitle(), m_axisY->GetTextAlias()).height();
        if (!m_title.isEmpty()) {
            const int th = measure
                               .TextSize(m_titleFont, m_title, 2, TextFlags::DT_WORDBREAK,
                                         w - m_titleMarginLeft - m_titleMarginRight)
                               .height();
            if (m_titlePosition == tpTop)
                p.Top += th;
            else
                p.Bottom -= th;
        }
        p.Left += std::max(rX.Left, rY.Left);
        p.Right -= std::max(rX.Right, rY.Right);
    }
    AdjustPlotRect(measure, p);
    p.Left = std::max(p.Left, m_margins.Left);
    p.Top = std::max(p.Top, m_margins.Top);
    p.Bottom = std::min(p.Bottom, h - m_margins.Bottom);
    p.Right = std::min(p.Right, w - m_margins.Right);
    p.Left += m_extraMargins.Left;
    p.Top += m_extraMargins.Top;
    p.Right -= m_extraMargins.Right;
    p.Bottom -= m_extraMargins.Bottom;
    // Labels that wrap within the room between their neighbours were
    // measured across the whole picture; the plot's own width may leave
    // them less room, so more lines: measured again across it, and the
    // extra rows are taken from the plot.
    if (m_autoAdjustMargins && m_axisX->GetVisible() && m_axisX->GetWrapLabels() && p.Right > p.Left &&
        p.Bottom > p.Top) {
        m_layout.PlotRect = p;
        setPixelRanges(p);
        placeAxes();
        const TKXRect again = m_axisX->MeasureLabels(measure);
        const int moreBottom = std::max(0, again.Bottom - roomBottom);
        const int moreTop = std::max(0, again.Top - roomTop);
        p.Bottom -= moreBottom;
        p.Top += moreTop;
        roomBottom += moreBottom;
        roomTop += moreTop;
    }
    m_layout.AxisRoomRows = roomTop + roomBottom;
    // Too small for the margins: a one-pixel plot in the middle.
    if (p.Right <= p.Left) {
        p.Left = (client.Left + client.Right) / 2;
        p.Right = p.Left + 1;
    }
    if (p.Top >= p.Bottom) {
        p.Top = (client.Top + client.Bottom) / 2;
        p.Bottom = p.Top + 1;
    }
    m_layout.PlotRect = p;
    m_layout.PlotArea = p;
    setPixelRanges(p);
}

void GraphModel::calcScales()
{
    int l = m_layout.PlotRect.Left, t = m_layout.PlotRect.Top, rt = m_layout.PlotRect.Right,
        b = m_layout.PlotRect.Bottom;
    const int w = rt - l, h = b - t;
    if (m_isotropic) {
        const double g = w == 0 ? 0 : std::fabs(double(h) / w);
        const double dx = m_axisX->GetMaximum() - m_axisX->GetMinimum();
        double k = dx == 0 ? 0 : std::fabs((m_axisY->GetMaximum() - m_axisY->GetMinimum()) / dx);
        if (!std::isfinite(k))
            k = 0;
        if (k >= g) {
            if (g != 0) {
                const int narrowed = GuardedRound(h / k, w);
                const int e = w - narrowed;
                l += e / 2;
                rt -= e - e / 2;
            }
        } else {
            const int lowered = GuardedRound(w * k, h);
            const int e = h - lowered;
            b = t + lowered;
            if (!m_alignPlotTop) {
                t += e / 2;
                b += e / 2;
            }
        }
    } else if (m_squareGraph) {
        if (h < w) {
            l += (w - h) / 2;
            rt = l + h;
        } else {
            t += (h - w) / 2;
            b = t + w;
        }
    } else {
        return;
    }
    m_layout.PlotRect = TKXRect{l, t, rt, b};
    setPixelRanges(m_layout.PlotRect);
}

void GraphModel::layoutDecorations(const TextMeasure &measure)
{
    GraphLayout &L = m_layout;
    const TKXRect &plot = L.PlotRect;
    placeAxes();
    // The ticks of every axis that draws them or its grid.
    for (TKXGraphAxis *axis : {m_axisX.get(), m_axisY.get(), m_altAxisY.get()})
        if (axis->GetVisible() || (m_showGrid && axis->GetShowGrid()))
            axis->BuildTickList();
    const bool below = m_titlePosition == tpBottom;
    L.TitleY = below ? plot.Bottom : plot.Top - 1;
    L.LabelsBottom = plot.Bottom;
    L.LabelsLeft = plot.Left;
    TKXGraphAxis *axes[3] = {m_axisX.get(), m_axisY.get(), m_altAxisY.get()};
    for (int i = 0; i < 3; ++i)
        axes[i]->LayoutDecorations(measure, L.Axes[i], L);
    if (m_axisY->GetShowMinArrow())
        L.LabelsBottom = std::max(L.LabelsBottom, plot.Bottom + TKXGraphAxis::kArrowLength);
    // Titles go outside everything the axes placed: the axis titles first,
    // then the graph title beyond them.
    for (int i = 0; i < 3; ++i)
        axes[i]->LayoutTitle(measure, L.Axes[i], L);
    LayoutChart(measure, L);
    if (!m_title.isEmpty()) {
        const int left = m_titleMarginLeft;
        const int width = std::max(0, L.Size.width() - m_titleMarginRight - left);
        const int height =
            measure.TextSize(m_titleFont, m_title, 2, TextFlags::DT_WORDBREAK | TextFlags::DT_CENTER, width).height();
        L.TitleBox = QRect(left, below ? L.TitleY : L.TitleY - height, width, height);
    }
}

} // namespace graph
