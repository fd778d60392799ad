// Layout of a graph axis: the room its decorations need outside the plot,
// then, for the final plot rectangle, where its tick marks, labels, end
// arrows and title go. Nothing here draws.
#include "graph/KXGraphAxis.h"

#include "graph/GraphModel.h"
#include "graph/KXGRUtils.h"
#include "graph/KXRect.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

// The room kept between two neighbouring labels that wrap; labels closer
// than kNearest run into each other; the gap between the two rows of
// labels when they stand staggered.
constexpr int kLabelGap = 4;
constexpr int kNearest = 2;
constexpr int kRowGap = 2;

// Where one tick's label goes, before the plot edges are known: its text
// (with the line breaks a wrap put in), its size, and how far beyond the
// first row it stands (a staggered label stands in the second row).
struct LabelPlace
{
    QString Text;
    QSize Size;
    int RowOffset = 0;
    unsigned Flags = 0;
};

// `text` wrapped at its spaces so that each line is at most `width` wide;
// its own line breaks are kept. A word wider than the width keeps a line
// of its own, and is cut into pieces (hyphenated between letters) only
// when `breakWords` is set.
QString wrapText(const graph::TextMeasure &measure, const FontValue &font, int level, const QString &text, int width,
                 bool breakWords)
{
    const auto fits = [&](const QString &s) { return measure.Extent(font, s, level).width() <= width; };
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (const QString &word : words) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || fits(joined)) {
                line = joined;
            } else {
                lines << line;
                line = word;
            }
            // Only a lone word can be too wide here: a joined line fitted.
            while (breakWords && line.size() > 1 && !fits(line)) {
                int cut = 1;
                const auto piece = [&](int n) {
                    const bool hyphen = line.at(n - 1).isLetterOrNumber() && line.at(n).isLetterOrNumber();
                    return line.left(n) + (hyphen ? QStringLiteral("-") : QString());
                };
                while (cut + 1 < line.size() && fits(piece(cut + 1)))
                    ++cut;
                lines << piece(cut);
                line = line.mid(cut);
            }
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

unsigned alignFlags(int labelAlign)
{
    return labelAlign == 0 ? TextFlags::DT_LEFT : labelAlign == 1 ? TextFlags::DT_RIGHT : TextFlags::DT_CENTER;
}

int labelLeft(int pixel, int labelAlign, int width)
{
    return labelAlign == 0 ? pixel : labelAlign == 1 ? pixel - width : pixel - width / 2;
}

// The labels of the ticks, one place per tick of the list (ticks outside
// the axis' pixels and ticks without a label get an empty place). A label
// stands on one line, as its text gives it, unless the axis is horizontal
// and wraps its labels: then a label wider than the room between it and
// its nearest labelled neighbour (less a small gap) wraps at word breaks to
// that room. A word wider than the room cannot wrap; where such a label
// would then run into a neighbour, the labels stand staggered: every second
// one (in order along the axis) moves to a second row beyond the first,
// each row's labels wrap to the room between their neighbours in the same
// row, and a word still too wide for that is cut into pieces, so no two
// labels overlap (unless the room is too narrow to cut words for).
std::vector<LabelPlace> placeLabels(const TKXGraphAxis &axis, const TKXGraphTickList &ticks,
                                    const graph::TextMeasure &measure)
{
    const FontValue &font = axis.GetLabelFont();
    const int level = axis.GetTextAlias();
    const int lo = std::min(axis.GetPixelMin(), axis.GetPixelMax());
    const int hi = std::max(axis.GetPixelMin(), axis.GetPixelMax());
    std::vector<LabelPlace> places(size_t(ticks.Count()));
    std::vector<int> shown; // indices of labelled ticks within the pixels
    for (int i = 0; i < ticks.Count(); ++i) {
        const TKXGraphTick &tick = ticks.Ticks(i);
        const int p = axis.ValueToPixel(tick.Value);
        if (p < lo || p > hi || tick.LabelText.isEmpty())
            continue;
        places[i].Text = tick.LabelText;
        places[i].Size = measure.Extent(font, tick.LabelText, level);
        shown.push_back(i);
    }
    if (axis.IsVertical() || !axis.GetWrapLabels() || shown.empty())
        return places;
    std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
        return axis.ValueToPixel(ticks.Ticks(a).Value) < axis.ValueToPixel(ticks.Ticks(b).Value);
    });
    const int n = int(shown.size());
    const auto pixel = [&](int k) { return axis.ValueToPixel(ticks.Ticks(shown[k]).Value); };
    // Words are not cut for a room narrower than three letters: the pieces
    // would stand a letter or two a line.
    int narrowest = 0;
    std::vector<QSize> oneLine(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        oneLine[size_t(k)] = places[shown[k]].Size;
    // Each label wrapped to the room between it and its labelled neighbours
    // `step` places away along the axis.
    const auto wrapAll = [&](int step, bool breakWords) {
        for (int k = 0; k < n; ++k) {
            int room = hi - lo;
            if (k - step >= 0)
                room = std::min(room, pixel(k) - pixel(k - step));
            if (k + step < n)
                room = std::min(room, pixel(k + step) - pixel(k));
            const int width = std::max(1, room - kLabelGap);
            LabelPlace &place = places[shown[k]];
            const QString &text = ticks.Ticks(shown[k]).LabelText;
            if (oneLine[size_t(k)].width() <= width) {
                place.Text = text;
                place.Size = oneLine[size_t(k)];
                place.Flags = 0;
            } else {
                place.Text = wrapText(measure, font, level, text, width, breakWords && width >= narrowest);
                place.Size = measure.Extent(font, place.Text, level);
                place.Flags = alignFlags(ticks.Ticks(shown[k]).LabelAlign);
            }
        }
    };
    const auto collide = [&]() {
        for (int k = 0; k + 1 < n; ++k) {
            const TKXGraphTick &a = ticks.Ticks(shown[k]), &b = ticks.Ticks(shown[k + 1]);
            const QSize sa = places[shown[k]].Size, sb = places[shown[k + 1]].Size;
            if (labelLeft(pixel(k), a.LabelAlign, sa.width()) + sa.width() + kNearest >
                labelLeft(pixel(k + 1), b.LabelAlign, sb.width()))
                return true;
        }
        return false;
    };
    wrapAll(1, false);
    if (!collide())
        return places;
    narrowest = measure.Extent(font, QStringLiteral("MMM"), level).width();
    wrapAll(2, true);
    int firstRow = 0;
    for (int k = 0; k < n; k += 2)
        firstRow = std::max(firstRow, places[shown[k]].Size.height());
    for (int k = 1; k < n; k += 2)
        places[shown[k]].RowOffset = firstRow + kRowGap;
    return places;
}

} // namespace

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
    const std::vector<LabelPlace> places = placeLabels(*this, *m_tickList, measure);
    int top = 0, bottom = 0, width = 0;
    for (int i = 0; i < m_tickList->Count(); ++i) {
        const TKXGraphTick &tick = m_tickList->Ticks(i);
        const int p = ValueToPixel(tick.Value);
        if (!pixelInRange(p))
            continue;
        const QSize size = places[i].Size;
        const int cx = size.width(), cy = size.height();
        const int length = tick.Kind == 1 ? minor : tick.Kind == 2 ? g.GetMajorTickLength() : 0;
        if (!IsVertical()) {
            top = std::max(top, places[i].RowOffset + cy + length);
            bottom = std::max(bottom, places[i].RowOffset + cy + length);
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
    const std::vector<LabelPlace> places = placeLabels(*this, *m_tickList, measure);
    const int pos = m_position;
    if (!IsVertical())
        layout.TrackTitleY(below, pos);
    for (int i = 0; i < m_tickList->Count(); ++i) {
        const TKXGraphTick &tick = m_tickList->Ticks(i);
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
            box.Text = places[i].Text;
            box.TextFlags = places[i].Flags;
            size = places[i].Size;
        }
        if (!IsVertical()) {
            if (box.Mark != 0) {
                layout.TrackTitleY(below, pos + h);
                layout.LabelsBottom = std::max(layout.LabelsBottom, pos + h);
            }
            if (labelled) {
                const int away = std::abs(h) + places[i].RowOffset;
                const int y = m_location == aoMaximum ? pos - away - size.height() : pos + away;
                box.LabelBox = QRect(QPoint(labelLeft(p, tick.LabelAlign, size.width()), y), size);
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
