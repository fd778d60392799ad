// Layout of a graph axis: the room its decorations need outside the plot,
// then, for the final plot rectangle, where its tick marks, labels, end
// arrows and title go. Nothing here draws.
#include "graph/KXGraphAxis.h"

#include "graph/GraphModel.h"
#include "graph/KXRect.h"

QSize TKXGraphAxis::titleExtent(const graph::TextMeasure &measure) const
{
    if (m_title.isEmpty())
        return QSize(0, 0);
    return measure.Extent(m_titleFont, m_title, m_textAlias);
}

TKXRect TKXGraphAxis::MeasureLabels(const graph::TextMeasure &measure)
{
    TKXRect room;
    if (!m_visible)
        return room;
    const graph::GraphModel &g = *m_graph;
    const TKXRect &plot = g.GetPlotRect();
    const int minor = g.GetMinorTickLength();
    BuildTickList();
    int top = 0, bottom = 0, width = 0;
    for (const TKXGraphTick &tick : *m_tickList) {
        const int p = ValueToPixel(tick.Value);
        if (!pixelInRange(p))
            continue;
        const QSize size =
            tick.LabelText.isEmpty() ? QSize(0, 0) : measure.Extent(m_labelFont, tick.LabelText, m_textAlias);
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
    const QSize title = titleExtent(measure);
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

void TKXGraphAxis::LayoutDecorations(const graph::TextMeasure &measure, graph::AxisLayout &out,
                                     graph::GraphLayout &layout)
{
    out = graph::AxisLayout();
    if (!m_visible)
        return;
    out.Visible = true;
    const graph::GraphModel &g = *m_graph;
    const bool below = g.GetTitlePosition() == tpBottom;
    const TKXRect &plot = layout.PlotRect;
    // The title of the graph starts from the plot edge once the X axis is shown.
    if (this == g.AxisX())
        layout.TitleY = below ? plot.Bottom : plot.Top;
    BuildTickList();
    const int pos = m_position;
    if (!IsVertical())
        layout.TrackTitleY(below, pos);
    for (const TKXGraphTick &tick : *m_tickList) {
        const int p = ValueToPixel(tick.Value);
        if (!pixelInRange(p))
            continue;
        graph::AxisTickBox box;
        box.Pixel = p;
        int h = 0;
        TickGeometry(tick, box.Mark, h);
        box.DrawMark = box.Mark != 0 && !m_hideTicks;
        const bool labelled = !tick.LabelText.isEmpty() && !m_hideLabels;
        QSize size;
        if (labelled) {
            box.Text = tick.LabelText;
            size = measure.Extent(m_labelFont, tick.LabelText, m_textAlias);
        }
        if (!IsVertical()) {
            if (box.Mark != 0) {
                layout.TrackTitleY(below, pos + h);
                layout.LabelsBottom = std::max(layout.LabelsBottom, pos + h);
            }
            if (labelled) {
                const int y = m_location == aoMaximum ? pos - std::abs(h) - size.height() : pos + std::abs(h);
                const int x = tick.LabelAlign == 0   ? p
                              : tick.LabelAlign == 1 ? p - size.width()
                                                     : p - size.width() / 2;
                box.LabelBox = QRect(QPoint(x, y), size);
            }
        } else {
            const int l = m_tickStyle == tkFull ? pos - h : pos;
            layout.LabelsLeft = std::min(layout.LabelsLeft, l - m_titleGap);
            if (labelled) {
                const int x = m_location == aoMaximum ? pos - h + 2 : pos - h - size.width();
                const int y = tick.LabelAlign == 0   ? p - size.height()
                              : tick.LabelAlign == 1 ? p
                                                     : p - size.height() / 2;
                box.LabelBox = QRect(QPoint(x, y), size);
            }
        }
        if (labelled) {
            const QRect &r = box.LabelBox;
            layout.TrackTitleY(below, r.y());
            layout.TrackTitleY(below, r.y() + r.height());
            layout.LabelsBottom = std::max(layout.LabelsBottom, r.y() + r.height());
            layout.LabelsLeft = std::min(layout.LabelsLeft, r.x() - m_titleGap);
        }
        out.Ticks.push_back(std::move(box));
    }
    // The end arrows reach beyond the plot.
    if (!IsVertical()) {
        if (m_showMinArrow)
            layout.LabelsLeft = std::min(layout.LabelsLeft, plot.Left - kArrowLength - m_titleGap);
    } else if (m_showMaxArrow) {
        layout.TrackTitleY(below, plot.Top - kArrowLength);
    }
}

void TKXGraphAxis::LayoutTitle(const graph::TextMeasure &measure, graph::AxisLayout &out,
                               graph::GraphLayout &layout) const
{
    out.HasTitle = !m_title.isEmpty() && m_visible;
    if (!out.HasTitle)
        return;
    const graph::GraphModel &g = *m_graph;
    const bool below = g.GetTitlePosition() == tpBottom;
    const TKXRect &plot = layout.PlotRect;
    const QSize size = titleExtent(measure);
    const int cx = size.width(), cy = size.height();
    if (!IsVertical()) {
        if (!m_altTitlePos) {
            out.TitleBox = QRect(QPoint(plot.Right + m_titleGap, m_position - cy - m_titleGap), size);
        } else {
            const int y = layout.LabelsBottom;
            out.TitleBox = QRect(QPoint(plot.Left + (plot.Width() - cx) / 2, y), size);
            layout.TrackTitleY(below, y + cy);
        }
        return;
    }
    if (!m_altTitlePos) {
        int y = plot.Top - cy - m_titleGap;
        const TKXGraphAxis *alt = g.AltAxisY();
        if (this == g.AxisY() && alt->GetVisible() && !alt->GetTitle().isEmpty())
            y -= cy;
        const int x = m_location == aoMaximum ? m_position - m_titleGap - cx : m_position + m_titleGap;
        out.TitleBox = QRect(QPoint(x, y), size);
        layout.TrackTitleY(below, y);
        layout.TrackTitleY(below, y + cy);
        return;
    }
    // Turned a quarter to read upward, its right edge at the leftmost column
    // the labels reached, centred along the axis.
    out.TitleTurned = true;
    out.TitleBaseX = layout.LabelsLeft - measure.Descent(m_titleFont);
    out.TitleAlong = (m_pixelMin + m_pixelMax + cx) / 2;
}
