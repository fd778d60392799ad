// Layout of a graph: the plot rectangle inside the margins and the room the
// axis decorations and titles need, then the isotropic or square shaping,
// and where the axis lines lie.
#include "graph/KXCustomGraph.h"

#include "graph/KXGRUtils.h"

#include <cmath>

// Pixel rows grow downwards, so the Y axes get their range from bottom to top, which puts their
// larger values higher.
void TKXCustomGraph::setPixelRanges(const TKXRect &r)
{
    m_axisX->SetPixelRange(r.Left, r.Right);
    m_axisY->SetPixelRange(r.Bottom, r.Top);
    m_altAxisY->SetPixelRange(r.Bottom, r.Top);
}

void TKXCustomGraph::PlaceAxes()
{
    const TKXRect &r = m_plotRect;
    // An axis location outside the plot is held at the nearest edge: pixel -40 with a plot from 30
    // to 400 gives 30. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow.
    m_axisY->SetPosition(std::clamp(m_axisY->LocationAsPixel(), r.Left, std::max(r.Left, r.Right)));
    m_altAxisY->SetPosition(std::clamp(m_altAxisY->LocationAsPixel(), r.Left, std::max(r.Left, r.Right)));
    m_axisX->SetPosition(std::clamp(m_axisX->LocationAsPixel(), r.Top, std::max(r.Top, r.Bottom)));
    // The ticks depend on where the lines lie (no tick where they cross).
    m_axisX->ClearTickList();
    m_axisY->ClearTickList();
    m_altAxisY->ClearTickList();
}

// Label sizes depend on the axis ranges, so with automatic margins the axes are first laid over
// the whole client area, measured there, and the plot is then shrunk by the result. The axis
// positions from that trial are stale afterwards; PaintGraph calls PlaceAxes again after
// CalcScales.
void TKXCustomGraph::CalcLayout(Bitmap32 &bmp, const TKXRect &client)
{
    const int w = client.Width(), h = client.Height();
    TKXRect p = client;
    if (m_autoAdjustMargins) {
        m_plotRect = p;
        setPixelRanges(p);
        PlaceAxes();
        const TKXRect rX = m_axisX->MeasureLabels(bmp);
        TKXRect rY = m_axisY->MeasureLabels(bmp);
        if (m_altAxisY->GetVisible()) {
            const TKXRect rA = m_altAxisY->MeasureLabels(bmp);
            // The two Y axes share the room on each side, so the larger need counts, not the sum.
            rY = TKXRect{std::max(rY.Left, rA.Left), std::max(rY.Top, rA.Top), std::max(rY.Right, rA.Right),
                         std::max(rY.Bottom, rA.Bottom)};
        }
        p.Bottom -= std::max(rX.Bottom, rY.Bottom);
        p.Top += std::max(rX.Top, rY.Top);
        if (!m_axisX->GetTitle().isEmpty() && m_axisX->GetAltTitlePos()) {
            bmp.setFont(m_axisX->GetTitleFont());
            p.Bottom -= TextExtentAA(bmp, m_axisX->GetTitle(), m_axisX->GetTextAlias()).height();
        }
        if (!m_axisY->GetTitle().isEmpty() && m_axisY->GetAltTitlePos()) {
            bmp.setFont(m_axisY->GetTitleFont());
            p.Left += m_axisY->GetTitleGap() + TextExtentAA(bmp, m_axisY->GetTitle(), m_axisY->GetTextAlias()).height();
        }
        if (!m_title.isEmpty()) {
            bmp.setFont(m_titleFont);
            const int th = TextExtentWrappedAA(bmp, m_title, 2, w - m_titleMarginLeft - m_titleMarginRight).height();
            if (m_titlePosition == tpTop)
                p.Top += th;
            else
                p.Bottom -= th;
        }
        p.Left += std::max(rX.Left, rY.Left);
        p.Right -= std::max(rX.Right, rY.Right);
    }
    AdjustPlotRect(bmp, p);
    // The margins are minimums, while the extra margins below are added on top. If labels need 45
    // pixels and the margin is 30, Left becomes 45, and an extra margin of 5 makes it 50. The
    // bottom and right limits use h and w, so the client area must start at 0, 0.
    p.Left = std::max(p.Left, m_margins.Left);
    p.Top = std::max(p.Top, m_margins.Top);
    p.Bottom = std::min(p.Bottom, h - m_margins.Bottom);
    p.Right = std::min(p.Right, w - m_margins.Right);
    p.Left += m_extraMargins.Left;
    p.Top += m_extraMargins.Top;
    p.Right -= m_extraMargins.Right;
    p.Bottom -= m_extraMargins.Bottom;
    // Too small for the margins: a one-pixel plot in the middle.
    if (p.Right <= p.Left) {
        p.Left = (client.Left + client.Right) / 2;
        p.Right = p.Left + 1;
    }
    if (p.Top >= p.Bottom) {
        p.Top = (client.Top + client.Bottom) / 2;
        p.Bottom = p.Top + 1;
    }
    m_plotRect = p;
    setPixelRanges(p);
}

void TKXCustomGraph::CalcScales()
{
    int l = m_plotRect.Left, t = m_plotRect.Top, rt = m_plotRect.Right, b = m_plotRect.Bottom;
    const int w = rt - l, h = b - t;
    if (m_isotropic) {
        const double g = w == 0 ? 0 : std::fabs(double(h) / w);
        const double dx = m_axisX->GetMaximum() - m_axisX->GetMinimum();
        double k = dx == 0 ? 0 : std::fabs((m_axisY->GetMaximum() - m_axisY->GetMinimum()) / dx);
        if (!std::isfinite(k))
            k = 0;
        // Equal units need a plot whose height to width ratio is k, the Y span over the X span; g
        // is the present ratio. At 400 by 200 with both spans 10, k is 1 and g 0.5, so the width
        // shrinks to 200 with 100 taken from each side. When k is smaller, the height shrinks
        // instead.
        if (k >= g) {
            // A nonzero g also means k is above zero here, so the division by k is sound.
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
        // The longer side is cut to the shorter and centred: 400 by 300 moves the left edge in by
        // 50 and leaves a width of 300.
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
    m_plotRect = TKXRect{l, t, rt, b};
    setPixelRanges(m_plotRect);
}
