/*
 * Lays out and draws a pie and an optional legend on a graph model whose hidden axes span -1 to 1.
 * Slices turns the visible pieces into angles and LegendText turns them into legend lines, both
 * from the same total. The legend passes through shared fields: measureLegend sets its size and
 * line count, AdjustPlotRect takes that room from the plot, LayoutChart places the box and
 * drawLegend fills it, so each step relies on the one before. PreferredSize uses a measuring
 * layout and sets the height limit that later measurements obey.
 */
#include "graph/KXPieChart.h"

#include "graph/Bitmap32.h"
#include "graph/KXChartLegend.h"
#include "graph/KXGRUtils.h"
#include "graph/KXVectorDraw.h"
#include "utils/KXMath.h"
#include "utils/KXStrUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The room asked for when the chart measures how much space lies around
// its plot.
constexpr int kMeasureSide = 5000;

} // namespace

TKXPieChart::TKXPieChart(graph::GraphModel *model) : TKXChart(model)
{
    graph::GraphModel *m = model;
    m->SetAlignPlotTop(true);
    m->SetMargins(5, 5, 5, 5);
    for (TKXGraphAxis *axis : {m->AxisX(), m->AxisY()}) {
        axis->SetLocation(aoZero);
        axis->SetRange(-1, 1);
        axis->SetTickSpacing(1);
        axis->SetLabelSpacing(1);
        axis->SetVisible(false);
    }
    m->SetClipFunctions(false);
    // Equal scales on both axes let DrawChart take the radius from the x axis alone and still get
    // a circle.
    m->SetIsotropic(true);
    m->SetShowGrid(false);
    m->SetTitlePosition(tpTop);
    m->SetColor(Colors::clWindow);
    m_legend.LabelFont = m->GetFont();
}

TKXPieChart *TKXPieChart::Of(const graph::GraphModel *model)
{
    return model ? dynamic_cast<TKXPieChart *>(model->Chart()) : nullptr;
}

void TKXPieChart::SetLegend(const TKXPieLegend &legend)
{
    if (m_legend == legend)
        return;
    m_legend = legend;
    Changed();
}

void TKXPieChart::SetPieSize(int value)
{
    if (m_pieSize == value)
        return;
    m_pieSize = value;
    Changed();
}

QList<TKXPiePiece *> TKXPieChart::Pieces() const { return ChartItems<TKXPiePiece>(*this, false); }

QList<TKXPiePiece *> TKXPieChart::VisiblePieces() const { return ChartItems<TKXPiePiece>(*this, true); }

double TKXPieChart::GetTotal() const
{
    double total = 0;
    for (TKXPiePiece *p : VisiblePieces())
        total += p->GetPieValue();
    return total;
}

void TKXPieChart::ClearItems()
{
    // The list is a snapshot, and each pointer leaves it before its piece is deleted, so no freed
    // pointer is read again.
    QList<TKXPiePiece *> pieces = Pieces();
    while (!pieces.isEmpty())
        delete pieces.takeLast();
}

// Each slice starts where the previous one ended and spans value * 360 / total degrees: values 1,
// 1 and 2 give 0 to 90, 90 to 180 and 180 to 360.
std::vector<TKXPieChart::Slice> TKXPieChart::Slices() const
{
    const double total = GetTotal();
    // The negated test sends a NaN total to the blank disc too, along with zero and negative
    // totals.
    if (!(total > 0))
        return {Slice{nullptr, 0, 360}};
    const QList<TKXPiePiece *> visible = VisiblePieces();
    // The exact 0 and 360 matter, because DrawChart compares against them to draw a whole disc.
    if (visible.size() == 1)
        return {Slice{visible.front(), 0, 360}};
    std::vector<Slice> out;
    double from = 0;
    for (TKXPiePiece *p : visible) {
        const double to = from + p->GetPieValue() * 360 / total;
        out.push_back(Slice{p, from, to});
        from = to;
    }
    return out;
}

// ---- legend text ----

QString TKXPieChart::LegendText(const TKXPiePiece &piece, double total) const
{
    const graph::GraphModel *m = Model();
    return LegendText(piece.GetText(), piece.GetPieValue(), total, m_legend.LabelFormat, m_legend.ValueFormat,
                      m ? m->CurrencyType : 0, m ? m->Numbers : TKXNumberStyle());
}

QString TKXPieChart::LegendText(const QString &text, double value, double total, TKXPieLegendLabelFormat format,
                                const QString &valueFormat, int currency, const TKXNumberStyle &numbers)
{
    if (format == lfLabelOnly)
        return text;
    // Without a mask the amounts (the values and the terms of a fraction)
    // read as the problem writes numbers, grouped by thousands with up to six
    // decimals, never in exponent form; a share keeps three digits.
    const auto number = [&](double x, bool amount) {
        const QString mask = valueFormat.trimmed().isEmpty()
                                 ? (amount ? QStringLiteral("#,###.------") : QString())
                                 : valueFormat;
        // Reached only for a share with a blank mask: 1 of 3 reads 33.3 as a percentage and 0.333
        // as a decimal, with the point replaced by the given decimal separator.
        if (mask.isEmpty())
            return QString::asprintf("%.3g", x).replace(QLatin1Char('.'), numbers.DecimalSeparator());
        TNumberMaskInfo info = ParseNumberMask(mask);
        info.Numbers = numbers;
        // A mask pads unused integer places with blanks in front of the
        // digits, behind a currency sign or parenthesis it puts first
        // ("$ 250"); a legend line shows the number alone, as the text does.
        // Blanks after the first digit are the thousands separator's.
        QString shown = FormatNumberWithMaskInfo(info, TCurrencyType(std::clamp(currency, 0, 3)), x);
        // After a removal the next character slides into place i, so i advances only past a kept
        // one.
        for (qsizetype i = 0; i < shown.size() && !shown.at(i).isDigit();) {
            if (shown.at(i) == QChar(u' '))
                shown.remove(i, 1);
            else
                ++i;
        }
        return shown;
    };
    QString part;
    try {
        if (format != lfDataValues && total == 0)
            throw std::domain_error("no total");
        switch (format) {
        case lfPercent:
            part = number(value / total * 100, false) + QLatin1Char('%');
            break;
        case lfDecimal:
            part = number(value / total, false);
            break;
        case lfFraction: {
            double n = value, d = total;
            ReduceFraction(n, d);
            part = number(n, true) + QLatin1Char('/') + number(d, true);
            break;
        }
        default:
            part = number(value, true);
            break;
        }
    } catch (const std::exception &) {
        part = QStringLiteral("????");
    }
    return text.isEmpty() ? part : text + QLatin1Char(' ') + part;
}

// ---- layout ----

void TKXPieChart::measureLegend(const graph::TextMeasure &measure)
{
    const QList<TKXPiePiece *> visible = VisiblePieces();
    const double total = GetTotal();
    int widest = 0;
    m_tallest = 0;
    for (TKXPiePiece *p : visible) {
        QString text = LegendText(*p, total);
        if (text.isEmpty())
            text = QStringLiteral(" ");
        const QSize size = measure.Extent(m_legend.LabelFont, text, 2);
        widest = std::max(widest, size.width());
        m_tallest = std::max(m_tallest, size.height());
    }
    m_swatch = graph::SwatchSize(measure, m_legend.LabelFont);
    const int n = int(visible.size()), ls = m_legend.LabelSpacing;
    // The 8 covers what drawLegend adds across the line: 2 before the swatch, 5 between swatch and
    // text, and 1 left over. A swatch of 12, a text of 60 and a spacing of 5 make 90.
    m_legendWidth = m_swatch + widest + 8 + 2 * ls;
    // Three lines of 14 with a spacing of 5 take 20 + 42 + 5 = 67. The 64-bit type keeps a long
    // legend from overflowing an int.
    const auto heightOf = [&](qint64 lines) { return std::max<qint64>(0, (lines + 1) * ls) + lines * m_tallest + ls; };
    // A legend taller than its room keeps the lines that fit.
    qint64 lines = n;
    // Solves heightOf for the line count: a room of 50 with lines of 14 and a spacing of 5 gives
    // (50 - 10) / 19 = 2 lines, 48 high. The clamp yields no lines when even the padding does not
    // fit, and the max keeps the divisor above zero.
    if (heightOf(lines) > m_legendRoom)
        lines = std::clamp<qint64>((qint64(m_legendRoom) - 2 * ls) / std::max(1, m_tallest + ls), 0, n);
    m_legendLines = int(lines);
    m_legendHeight = int(std::min<qint64>(heightOf(lines), std::max(0, m_legendRoom)));
}

// Measures first, because LayoutChart places the box by the sizes found here. The plot gives up
// the legend's extent, the gap and one margin on the legend's side: a legend 90 wide with a gap of
// 10 and a margin of 5 moves Right in by 105.
void TKXPieChart::AdjustPlotRect(const graph::TextMeasure &measure, TKXRect &rect)
{
    m_legendBox = QRect();
    if (!m_legend.Visible)
        return;
    measureLegend(measure);
    const TKXRect margins = Model()->GetMargins();
    const int gap = m_legend.LegendSpacing;
    switch (m_legend.LegendAlign) {
    case lpLeft:
        rect.Left += m_legendWidth + gap + margins.Left;
        break;
    case lpRight:
        rect.Right -= m_legendWidth + gap + margins.Right;
        break;
    case lpTop:
        rect.Top += m_legendHeight + gap + margins.Top;
        break;
    case lpBottom:
        rect.Bottom -= m_legendHeight + gap + margins.Bottom;
        break;
    }
}

// Works from the layout's own plot rectangle, not the one AdjustPlotRect shrank, so the box stays
// one gap away from the plot even if the rectangle changed in between.
void TKXPieChart::LayoutChart(const graph::TextMeasure &, graph::GraphLayout &layout)
{
    if (!m_legend.Visible)
        return;
    const TKXRect &p = layout.PlotRect;
    const int gap = m_legend.LegendSpacing;
    const bool titleBelow = Model()->GetTitlePosition() == tpBottom;
    int x = 0, y = p.Top;
    switch (m_legend.LegendAlign) {
    case lpLeft:
        x = p.Left - gap - m_legendWidth;
        break;
    case lpRight:
        x = p.Right + gap;
        break;
    case lpTop:
        x = (p.Left + p.Right - m_legendWidth) / 2;
        y = p.Top - m_legendHeight - gap;
        // The layout is told of the box's outer edge only when title and legend lie on the same
        // side of the plot.
        if (!titleBelow)
            layout.TrackTitleY(false, y);
        break;
    case lpBottom:
        x = (p.Left + p.Right - m_legendWidth) / 2;
        y = p.Bottom + gap;
        if (titleBelow)
            layout.TrackTitleY(true, y + m_legendHeight);
        break;
    }
    m_legendBox = QRect(x, y, m_legendWidth, m_legendHeight);
}

QSize TKXPieChart::PreferredSize()
{
    graph::GraphModel *m = Model();
    // The layout of the views' size comes back after the measuring one.
    const QSize current = m->LayoutSize();
    // The whole legend, then a measuring layout large enough to hold it.
    m_legendRoom = std::numeric_limits<int>::max();
    QSize legend;
    if (m_legend.Visible) {
        measureLegend(graph::DefaultTextMeasure());
        legend = QSize(m_legendWidth, m_legendHeight);
    }
    // The legend's size is added so that the plot still has ample room once AdjustPlotRect has
    // taken the legend's share.
    const QSize side(kMeasureSide + legend.width(), kMeasureSide + legend.height());
    const graph::GraphLayout &L = m->Layout(side);
    // Whatever the plot leaves unused counts as fixed surroundings: if 115 pixels of width lie
    // outside it, a pie size of 100 asks for a width of 215.
    const int spaceW = side.width() - L.PlotArea.Width();
    const int spaceH = side.height() - L.PlotArea.Height();
    int w = spaceW + m_pieSize;
    int h = spaceH + m_pieSize;
    if (m_legend.Visible) {
        if (m_legend.LegendAlign == lpLeft || m_legend.LegendAlign == lpRight)
            h = std::max(h, m_legendHeight + spaceH);
        else
            w = std::max(w, m_legendWidth + spaceW);
    }
    if (!m->GetTitle().isEmpty()) {
        const int titleWidth = graph::DefaultTextMeasure().Extent(m->GetTitleFont(), m->GetTitle(), 2).width();
        w = std::max(w, titleWidth + m->GetMargins().Left + m->GetMargins().Right);
    }
    // Past the largest picture, the legend gives up the lines below it.
    const int most = Bitmap32::CappedSize(QSize(w, h)).height();
    if (h > most) {
        // With a legend of 3000, a height of 3300 and 3100 allowed, the room becomes 2800. The
        // field stays set, so later measurements cut the legend to the same limit.
        if (legend.height() > 0)
            m_legendRoom = std::max(0, legend.height() - (h - most));
        h = most;
    }
    // Hit tests and the picture read the layout of the control's own size.
    if (!current.isEmpty())
        m->Layout(current);
    return QSize(w, h);
}

// ---- drawing ----

void TKXPieChart::DrawChart(Bitmap32 &bmp)
{
    TKXGraphAxis *x = Model()->AxisX();
    TKXGraphAxis *y = Model()->AxisY();
    const TFixed radius = x->ValueToFixed(1) - x->ValueToFixed(0);
    const TFixedPoint centre{x->ValueToFixed(0), y->ValueToFixed(0)};
    for (const Slice &slice : Slices()) {
        const TColor fill = slice.Piece ? slice.Piece->GetColor() : Colors::clWhite;
        const TColor edge = slice.Piece ? slice.Piece->GetOutlineColor() : TColor(0);
        // A whole turn is drawn as an ellipse, whose outline has no radius line; its width and
        // height are twice the radius.
        if (slice.From == 0 && slice.To == 360) {
            DrawRotatedEllipse(bmp, centre, 2 * radius, 2 * radius, 0, Color32FromColor(fill),
                               DrawFlags::FillWithEdge);
            DrawRotatedEllipse(bmp, centre, 2 * radius, 2 * radius, 0, Color32FromColor(edge), DrawFlags::Outline);
        } else {
            const double a = slice.From * std::numbers::pi / 180, b = slice.To * std::numbers::pi / 180;
            // FillWithEdge also strokes the border in the fill colour, so the outline has to come
            // second to stay visible.
            DrawPie(bmp, centre, radius, a, b, Color32FromColor(fill), DrawFlags::FillWithEdge);
            DrawPie(bmp, centre, radius, a, b, Color32FromColor(edge), DrawFlags::Outline);
        }
    }
    drawLegend(bmp);
}

void TKXPieChart::drawLegend(Bitmap32 &bmp)
{
    if (!m_legend.Visible || m_legendBox.isEmpty())
        return;
    graph::FillFramedBox(bmp, m_legendBox, Model()->GetPlotColor(), Model()->AxisX()->GetColor());
    const double total = GetTotal();
    const int x0 = m_legendBox.left() + m_legend.LabelSpacing + 2;
    int top = m_legendBox.top() + m_legend.LabelSpacing;
    bmp.setFont(m_legend.LabelFont);
    int line = 0;
    for (TKXPiePiece *p : VisiblePieces()) {
        // Lines past the box or below the picture are not drawn.
        if (line++ >= m_legendLines || top >= bmp.height())
            break;
        graph::FillFramedBox(bmp, QRect(x0, top + 2, m_swatch, m_swatch), p->GetColor(), p->GetOutlineColor());
        QRect r(x0 + m_swatch + 5, top, m_legendBox.width(), m_tallest);
        DrawTextAA(bmp, LegendText(*p, total), 2, Color32FromColor(m_legend.LabelFont.color), r, 0);
        // This is the same step that measureLegend divides the room by; a larger one here would
        // push lines out of the box.
        top += m_tallest + m_legend.LabelSpacing;
    }
}
