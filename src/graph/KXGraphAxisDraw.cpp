// Painting and measuring of a graph axis: line, tick marks and labels,
// end arrows, title and grid, and the room they need outside the plot.
#include "graph/KXGraphAxis.h"

#include "graph/KXCustomGraph.h"
#include "graph/KXGRUtils.h"
#include "graph/KXPixelLines.h"
#include "graph/KXRect.h"
#include "graph/KXVectorDraw.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

void drawLabel(Bitmap32 &bmp, const QString &text, int level, TColor32 color, int x, int y, QSize size)
{
    QRect r(x, y, size.width(), size.height());
    DrawTextAA(bmp, text, level, color, r, 0);
}

// The arrow at one end of an axis: the line continues 12 pixels beyond the
// edge point in the direction (dx, dy) and ends in a filled head whose tip
// lies 15 pixels beyond the edge; across the line the head reaches 3 pixels
// toward smaller and 4 toward larger coordinates.
void drawArrow(Bitmap32 &bmp, int ex, int ey, int dx, int dy, TColor32 color)
{
    AxisLinePx(bmp, ex, ey, ex + 12 * dx, ey + 12 * dy, color, false);
    const int tipX = ex + 15 * dx, tipY = ey + 15 * dy;
    TArrayOfFixedPoint head;
    if (dy == 0) {
        head = {FixedPointI(tipX, ey), FixedPointI(tipX - 9 * dx, ey - 3), FixedPointI(tipX - 6 * dx, ey),
                FixedPointI(tipX - 9 * dx, ey + 4)};
    } else {
        head = {FixedPointI(ex, tipY), FixedPointI(ex - 3, tipY - 9 * dy), FixedPointI(ex, tipY - 6 * dy),
                FixedPointI(ex + 4, tipY - 9 * dy)};
    }
    DrawPolygon(bmp, head, color, DrawFlags::FillAA, true, 0);
}

} // namespace

QSize TKXGraphAxis::titleExtent(Bitmap32 &bmp) const
{
    if (m_title.isEmpty())
        return QSize(0, 0);
    bmp.setFont(m_titleFont);
    return TextExtentAA(bmp, m_title, m_textAlias);
}

void TKXGraphAxis::DrawAxis(Bitmap32 &bmp)
{
    if (!m_visible)
        return;
    TKXCustomGraph &g = *m_graph;
    const TKXRect &plot = g.GetPlotRect();
    if (this == g.AxisX())
        g.TitleY = g.GetTitlePosition() == tpBottom ? plot.Bottom : plot.Top;
    bmp.setFont(m_labelFont);
    BuildTickList();
    const TColor32 color = Color32FromColor(m_color);
    const int pos = m_position;
    if (!IsVertical()) {
        AxisLinePx(bmp, m_pixelMin, pos, m_pixelMax, pos, color, false);
        g.TrackTitleY(pos);
    } else {
        AxisLinePx(bmp, pos, m_pixelMin, pos, m_pixelMax, color, false);
    }
    for (const TKXGraphTick &tick : *m_tickList) {
        const int p = ValueToPixel(tick.Value);
        if (!pixelInRange(p))
            continue;
        int mark = 0, h = 0;
        TickGeometry(tick, mark, h);
        const bool labelled = !tick.LabelText.isEmpty() && !m_hideLabels;
        if (!IsVertical()) {
            if (mark != 0) {
                if (!m_hideTicks) {
                    if (m_tickStyle == tkFull)
                        AxisLinePx(bmp, p, pos - mark, p, pos + mark, color, true);
                    else
                        AxisLinePx(bmp, p, pos, p, pos + mark, color, true);
                }
                g.TrackTitleY(pos + h);
                g.LabelsBottom = std::max(g.LabelsBottom, pos + h);
            }
            if (labelled) {
                const QSize size = TextExtentAA(bmp, tick.LabelText, m_textAlias);
                const int y = m_location == aoMaximum ? pos - std::abs(h) - size.height() : pos + std::abs(h);
                const int x = tick.LabelAlign == 0   ? p
                              : tick.LabelAlign == 1 ? p - size.width()
                                                     : p - size.width() / 2;
                drawLabel(bmp, tick.LabelText, m_textAlias, color, x, y, size);
                g.TrackTitleY(y);
                g.TrackTitleY(y + size.height());
                g.LabelsBottom = std::max(g.LabelsBottom, y + size.height());
                g.LabelsLeft = std::min(g.LabelsLeft, x - m_titleGap);
            }
        } else {
            if (mark != 0 && !m_hideTicks) {
                if (m_tickStyle == tkFull)
                    AxisLinePx(bmp, pos - mark, p, pos + mark, p, color, true);
                else
                    AxisLinePx(bmp, pos, p, pos - mark, p, color, true);
            }
            const int l = m_tickStyle == tkFull ? pos - h : pos;
            g.LabelsLeft = std::min(g.LabelsLeft, l - m_titleGap);
            if (labelled) {
                const QSize size = TextExtentAA(bmp, tick.LabelText, m_textAlias);
                const int x = m_location == aoMaximum ? pos - h + 2 : pos - h - size.width();
                const int y = tick.LabelAlign == 0   ? p - size.height()
                              : tick.LabelAlign == 1 ? p
                                                     : p - size.height() / 2;
                drawLabel(bmp, tick.LabelText, m_textAlias, color, x, y, size);
                g.TrackTitleY(y);
                g.TrackTitleY(y + size.height());
                g.LabelsBottom = std::max(g.LabelsBottom, y + size.height());
                g.LabelsLeft = std::min(g.LabelsLeft, x - m_titleGap);
            }
        }
    }
    DrawArrows(bmp);
}

void TKXGraphAxis::DrawArrows(Bitmap32 &bmp)
{
    TKXCustomGraph &g = *m_graph;
    const TKXRect &plot = g.GetPlotRect();
    const TColor32 color = Color32FromColor(m_color);
    if (!IsVertical()) {
        if (m_showMaxArrow)
            drawArrow(bmp, plot.Right, m_position, 1, 0, color);
        if (m_showMinArrow) {
            drawArrow(bmp, plot.Left, m_position, -1, 0, color);
            g.LabelsLeft = std::min(g.LabelsLeft, plot.Left - kArrowLength - m_titleGap);
        }
    } else {
        if (m_showMaxArrow) {
            drawArrow(bmp, m_position, plot.Top, 0, -1, color);
            g.TrackTitleY(plot.Top - kArrowLength);
        }
        if (m_showMinArrow)
            drawArrow(bmp, m_position, plot.Bottom, 0, 1, color);
    }
}

void TKXGraphAxis::DrawTitle(Bitmap32 &bmp)
{
    if (m_title.isEmpty() || !m_visible)
        return;
    TKXCustomGraph &g = *m_graph;
    const TKXRect &plot = g.GetPlotRect();
    const TColor32 color = Color32FromColor(m_color);
    const QSize size = titleExtent(bmp);
    const int cx = size.width(), cy = size.height();
    if (!IsVertical()) {
        if (!m_altTitlePos) {
            drawLabel(bmp, m_title, m_textAlias, color, plot.Right + m_titleGap, m_position - cy - m_titleGap, size);
        } else {
            const int y = g.LabelsBottom;
            drawLabel(bmp, m_title, m_textAlias, color, plot.Left + (plot.Width() - cx) / 2, y, size);
            g.TrackTitleY(y + cy);
        }
        return;
    }
    if (!m_altTitlePos) {
        int y = plot.Top - cy - m_titleGap;
        const TKXGraphAxis *alt = g.AltAxisY();
        if (this == g.AxisY() && alt->GetVisible() && !alt->GetTitle().isEmpty())
            y -= cy;
        const int x = m_location == aoMaximum ? m_position - m_titleGap - cx : m_position + m_titleGap;
        drawLabel(bmp, m_title, m_textAlias, color, x, y, size);
        g.TrackTitleY(y);
        g.TrackTitleY(y + cy);
        return;
    }
    // Turned a quarter to read upward, its right edge at the leftmost column
    // the labels reached, centred along the axis.
    const QFontMetricsF metrics(m_titleFont.toQFont());
    const double baseX = g.LabelsLeft - metrics.descent();
    const int along = (m_pixelMin + m_pixelMax + cx) / 2;
    TKXMatrix upward;
    upward.m[0][0] = 0;
    upward.m[0][1] = -1;
    upward.m[1][0] = 1;
    upward.m[1][1] = 0;
    DrawGlyphText(bmp, m_titleFont, Fixed(baseX), Fixed(along), m_title, color, DrawFlags::FillAA, upward);
}

void TKXGraphAxis::DrawGrid(Bitmap32 &bmp, TColor color)
{
    if (!m_showGrid)
        return;
    BuildTickList();
    const TKXRect &plot = m_graph->GetPlotRect();
    const TColor32 c = Color32FromColor(color);
    for (const TKXGraphTick &tick : *m_tickList) {
        if (tick.NoGrid || (m_gridMajor && tick.Kind != 2))
            continue;
        const int p = ValueToPixel(tick.Value);
        if (IsVertical()) {
            if (p >= plot.Top && p <= plot.Bottom)
                HorzLinePx(bmp, plot.Left, plot.Right, p, c);
        } else if (p >= plot.Left && p <= plot.Right) {
            VertLinePx(bmp, p, plot.Top, plot.Bottom, c);
        }
    }
}

TKXRect TKXGraphAxis::MeasureLabels(Bitmap32 &bmp)
{
    TKXRect room;
    if (!m_visible)
        return room;
    TKXCustomGraph &g = *m_graph;
    const TKXRect &plot = g.GetPlotRect();
    const int minor = g.GetMinorTickLength();
    BuildTickList();
    bmp.setFont(m_labelFont);
    int top = 0, bottom = 0, width = 0;
    for (const TKXGraphTick &tick : *m_tickList) {
        const int p = ValueToPixel(tick.Value);
        if (!pixelInRange(p))
            continue;
        const QSize size = tick.LabelText.isEmpty() ? QSize(0, 0) : TextExtentAA(bmp, tick.LabelText, m_textAlias);
        const int cx = size.width(), cy = size.height();
        const int length = tick.Kind == 1 ? minor : tick.Kind == 2 ? g.GetMajorTickLength() : 0;
        if (!IsVertical()) {
            top = std::max(top, cy + length);
            bottom = std::max(bottom, cy + length);
            if (tick.LabelAlign == 0) {
                room.Right = std::max(room.Right, p + cx - m_pixelMax);
            } else if (tick.LabelAlign == 1) {
                room.Left = std::max(room.Left, m_pixelMin + cx - p);
            } else {
                room.Right = std::max(room.Right, p + cx / 2 - m_pixelMax);
                room.Left = std::max(room.Left, m_pixelMin + cx / 2 - p);
            }
        } else {
            width = std::max(width, cx + length + (m_location == aoMaximum ? 2 : 0));
            if (tick.LabelAlign == 0)
                top = std::max(top, cy);
            else if (tick.LabelAlign == 1)
                bottom = std::max(bottom, cy);
            else {
                top = std::max(top, cy / 2);
                bottom = std::max(bottom, cy / 2);
            }
        }
    }
    const QSize title = titleExtent(bmp);
    if (!IsVertical()) {
        if (m_position > plot.Top)
            room.Bottom = std::max(0, m_position + std::max(bottom, minor) - plot.Bottom);
        else
            room.Top = std::max(top, minor);
        if (m_showMaxArrow)
            room.Right = std::max(room.Right, kArrowLength);
        if (m_showMinArrow)
            room.Left = std::max(room.Left, kArrowLength);
        if (!m_title.isEmpty() && !m_altTitlePos)
            room.Right = std::max(room.Right, title.width() + m_titleGap);
        return room;
    }
    if (m_position < plot.Right)
        room.Left = std::max(minor, plot.Left + width - m_position);
    else
        room.Right = std::max(minor, m_position + width - plot.Right);
    room.Top = std::max(room.Top, top);
    room.Bottom = std::max(room.Bottom, bottom);
    if (m_showMaxArrow)
        room.Top = std::max(room.Top, kArrowLength);
    if (m_showMinArrow)
        room.Bottom = std::max(room.Bottom, kArrowLength);
    if (!m_title.isEmpty() && !m_altTitlePos) {
        if (m_location != aoMaximum)
            room.Right = std::max(room.Right, m_position + title.width() + m_titleGap - plot.Right);
        room.Top = std::max(room.Top, title.height() + m_titleGap);
        const TKXGraphAxis *alt = g.AltAxisY();
        if (this == g.AxisY() && alt->GetVisible() && !alt->GetTitle().isEmpty())
            room.Top += title.height();
    }
    return room;
}
