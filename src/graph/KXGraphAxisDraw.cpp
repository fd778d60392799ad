// Painting of a laid-out graph axis: line, tick marks and labels, end
// arrows, title and grid. Everything is placed by the layout pass; painting
// reads it and changes nothing.
#include "graph/KXGraphAxis.h"

#include "graph/GraphModel.h"
#include "graph/KXGRUtils.h"
#include "graph/KXPixelLines.h"
#include "graph/KXRect.h"
#include "graph/KXVectorDraw.h"

namespace {

// The box is copied first, so whatever DrawTextAA does with the rectangle it is given, the box
// held by the layout stays as it was.
void drawLabel(Bitmap32 &bmp, const QString &text, int level, TColor32 color, const QRect &box, unsigned flags = 0)
{
    QRect r = box;
    DrawTextAA(bmp, text, level, color, r, flags);
}

// The arrow at one end of an axis: the line continues 12 pixels beyond the
// edge point in the direction (dx, dy) and ends in a filled head whose tip
// lies 15 pixels beyond the edge; across the line the head reaches 3 pixels
// toward smaller and 4 toward larger coordinates.
void drawArrow(Bitmap32 &bmp, int ex, int ey, int dx, int dy, TColor32 color)
{
    // The line stops 12 pixels out, between the notch of the head at 9 and its tip at 15, so the
    // filled head covers the line's end.
    AxisLinePx(bmp, ex, ey, ex + 12 * dx, ey + 12 * dy, color, false);
    const int tipX = ex + 15 * dx, tipY = ey + 15 * dy;
    TArrayOfFixedPoint head;
    if (dy == 0) {
        // For a right arrow at ex 100, ey 50 the tip is (115, 50), the rear corners are (106, 47)
        // and (106, 54), and the notch is (109, 50).
        head = {FixedPointI(tipX, ey), FixedPointI(tipX - 9 * dx, ey - 3), FixedPointI(tipX - 6 * dx, ey),
                FixedPointI(tipX - 9 * dx, ey + 4)};
    } else {
        head = {FixedPointI(ex, tipY), FixedPointI(ex - 3, tipY - 9 * dy), FixedPointI(ex, tipY - 6 * dy),
                FixedPointI(ex + 4, tipY - 9 * dy)};
    }
    DrawPolygon(bmp, head, color, DrawFlags::FillAA, true, 0);
}

} // namespace

void TKXGraphAxis::DrawAxis(Bitmap32 &bmp, const graph::AxisLayout &layout) const
{
    if (!layout.Visible)
        return;
    bmp.setFont(m_labelFont);
    const TColor32 color = Color32FromColor(m_color);
    const int pos = m_position;
    if (!IsVertical())
        AxisLinePx(bmp, m_pixelMin, pos, m_pixelMax, pos, color, false);
    else
        AxisLinePx(bmp, pos, m_pixelMin, pos, m_pixelMax, color, false);
    for (const graph::AxisTickBox &tick : layout.Ticks) {
        const int p = tick.Pixel, mark = tick.Mark;
        if (tick.DrawMark) {
            if (!IsVertical()) {
                // With pos 200 and mark 5, a full tick runs from 195 to 205, any other style from
                // 200 to 205. On a vertical axis the one-sided mark is subtracted instead, so a
                // positive mark points left.
                if (m_tickStyle == tkFull)
                    AxisLinePx(bmp, p, pos - mark, p, pos + mark, color, true);
                else
                    AxisLinePx(bmp, p, pos, p, pos + mark, color, true);
            } else if (m_tickStyle == tkFull) {
                AxisLinePx(bmp, pos - mark, p, pos + mark, p, color, true);
            } else {
                AxisLinePx(bmp, pos, p, pos - mark, p, color, true);
            }
        }
        // Tested apart from DrawMark, so a tick whose mark is hidden still shows its label. The
        // layout leaves the text empty for hidden labels.
        if (!tick.Text.isEmpty())
            drawLabel(bmp, tick.Text, m_textAlias, color, tick.LabelBox, tick.TextFlags);
    }
    drawArrows(bmp);
}

// Arrows start at the plot's edges rather than at the axis' own pixel ends, the same edges from
// which the layout reserves their length. Pixel rows grow downward, so the maximum of a vertical
// axis points to smaller y.
void TKXGraphAxis::drawArrows(Bitmap32 &bmp) const
{
    const TKXRect &plot = m_graph->GetPlotRect();
    const TColor32 color = Color32FromColor(m_color);
    if (!IsVertical()) {
        if (m_showMaxArrow)
            drawArrow(bmp, plot.Right, m_position, 1, 0, color);
        if (m_showMinArrow)
            drawArrow(bmp, plot.Left, m_position, -1, 0, color);
    } else {
        if (m_showMaxArrow)
            drawArrow(bmp, m_position, plot.Top, 0, -1, color);
        if (m_showMinArrow)
            drawArrow(bmp, m_position, plot.Bottom, 0, 1, color);
    }
}

void TKXGraphAxis::DrawTitle(Bitmap32 &bmp, const graph::AxisLayout &layout) const
{
    if (!layout.HasTitle)
        return;
    const TColor32 color = Color32FromColor(m_color);
    bmp.setFont(m_titleFont);
    // An upright title is placed by TitleBox; a turned one has no box, only a base point.
    if (!layout.TitleTurned) {
        drawLabel(bmp, m_title, m_textAlias, color, layout.TitleBox);
        return;
    }
    TKXMatrix upward;
    upward.m[0][0] = 0;
    upward.m[0][1] = -1;
    upward.m[1][0] = 1;
    upward.m[1][1] = 0;
    // TitleAlong is where the text begins, at its lower end: for axis pixels 300 to 100 and a
    // title 60 wide it is 230, and the text runs up to 170, centred on 200.
    DrawGlyphText(bmp, m_titleFont, Fixed(layout.TitleBaseX), Fixed(layout.TitleAlong), m_title, color,
                  DrawFlags::FillAA, upward);
}

void TKXGraphAxis::DrawGrid(Bitmap32 &bmp, TColor color) const
{
    if (!m_showGrid || !m_tickList)
        return;
    const TKXRect &plot = m_graph->GetPlotRect();
    const TColor32 c = Color32FromColor(color);
    for (const TKXGraphTick &tick : *m_tickList) {
        // With m_gridMajor set, only ticks of kind 2 get a line.
        if (tick.NoGrid || (m_gridMajor && tick.Kind != 2))
            continue;
        // Ticks may lie outside the plot, so each pixel is checked; both edges count as inside.
        const int p = ValueToPixel(tick.Value);
        if (IsVertical()) {
            if (p >= plot.Top && p <= plot.Bottom)
                HorzLinePx(bmp, plot.Left, plot.Right, p, c);
        } else if (p >= plot.Left && p <= plot.Right) {
            VertLinePx(bmp, p, plot.Top, plot.Bottom, c);
        }
    }
}
