#include "graph/KXBarChart.h"

#include "graph/Bitmap32.h"
#include "graph/KXChartLegend.h"
#include "graph/KXGRUtils.h"
#include "graph/KXPixelLines.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The room asked for when the chart measures how much space lies around
// its plot.
constexpr int kMeasureSide = 1000;

} // namespace

TKXBarChart::TKXBarChart(graph::GraphModel *model) : TKXChart(model)
{
    graph::GraphModel *m = model;
    const TKXRect margins = m->GetMargins();
    m->SetMargins(margins.Left, margins.Top, margins.Right, 0);
    TKXGraphAxis *value = Axis();
    value->SetLocation(aoMinimum);
    value->SetRange(0, 10);
    value->SetTickSpacing(1);
    value->SetLabelSpacing(2);
    m->SetIsotropic(false);
    m->SetShowGrid(true);
    m->SetTitlePosition(tpTop);
    m->SetColor(Colors::clWindow);
    // Bars are cut to the plot here; the legend lies below it.
    m->SetClipFunctions(false);
    m_legend.LabelFont = m->GetFont();
    setupCategoryAxis();
    connect(m, &graph::GraphModel::changed, this, &TKXBarChart::modelChanged);
    // Views follow its size from now on; not while it is being set up.
    m_autoSize = true;
}

TKXBarChart *TKXBarChart::Of(const graph::GraphModel *model)
{
    return model ? dynamic_cast<TKXBarChart *>(model->Chart()) : nullptr;
}

// ---- settings ----

void TKXBarChart::SetOrientation(TKXBarOrientation value)
{
    if (m_orientation == value)
        return;
    m_orientation = value;
    Model()->SwapAxes();
    setupCategoryAxis();
    Changed();
}

void TKXBarChart::SetLegend(const TKXBarLegend &legend)
{
    if (m_legend == legend)
        return;
    m_legend = legend;
    Changed();
}

#define QB_BAR_SETTER(Name, field, Type)                                                                              \
    void TKXBarChart::Set##Name(Type value)                                                                            \
    {                                                                                                                  \
        if (field == value)                                                                                            \
            return;                                                                                                    \
        field = value;                                                                                                 \
        Changed();                                                                                                     \
    }
QB_BAR_SETTER(BarGap, m_barGap, double)
QB_BAR_SETTER(UseLetters, m_useLetters, bool)
QB_BAR_SETTER(ZeroBar, m_zeroBar, bool)
#undef QB_BAR_SETTER

void TKXBarChart::SetBarSize(int value)
{
    value = std::max(0, value);
    if (m_barSize == value)
        return;
    m_barSize = value;
    Changed();
}

void TKXBarChart::SetBarAspect(double value)
{
    value = std::max(0.0, value);
    if (m_barAspect == value)
        return;
    m_barAspect = value;
    Changed();
}

void TKXBarChart::modelChanged()
{
    if (m_updating > 0) {
        m_changedWhileUpdating = true;
        return;
    }
    if (m_adjusting)
        return;
    m_adjusting = true;
    // The categories follow the bars; setting the same range again is no change.
    setupCategoryAxis();
    m_adjusting = false;
}

void TKXBarChart::EndUpdate()
{
    if (m_updating == 0 || --m_updating > 0 || !m_changedWhileUpdating)
        return;
    m_changedWhileUpdating = false;
    modelChanged();
}

// ---- bars ----

QList<TKXBar *> TKXBarChart::Bars() const { return ChartItems<TKXBar>(*this, false); }

QList<TKXBar *> TKXBarChart::VisibleBars() const { return ChartItems<TKXBar>(*this, true); }

QList<TKXBar *> TKXBarChart::LegendBars() const
{
    QList<TKXBar *> out;
    for (TKXBar *b : VisibleBars())
        if (!b->GetHideFromLegend())
            out.append(b);
    return out;
}

void TKXBarChart::ClearItems()
{
    QList<TKXBar *> bars = Bars();
    while (!bars.isEmpty())
        delete bars.takeLast();
}

QString TKXBarChart::Letter(int k)
{
    // A..Z, then AA, AB, ... as spreadsheet columns are named.
    QString out;
    for (int n = std::max(1, k); n > 0; n = (n - 1) / 26)
        out.prepend(QChar(u'A' + (n - 1) % 26));
    return out;
}

// ---- category axis ----

void TKXBarChart::setupCategoryAxis()
{
    TKXGraphAxis *category = CategoryAxis();
    TKXGraphAxis *value = Axis();
    const int n = int(VisibleBars().size());
    category->SetRange(0.5, std::max(1, n) + 0.5);
    category->SetTickSpacing(1);
    category->SetLabelSpacing(1);
    category->SetLocation(aoMinimum);
    category->SetShowMaxArrow(false);
    category->SetShowGrid(false);
    category->SetTitleFont(value->GetTitleFont());
    category->SetLabelFont(value->GetLabelFont());
    // A category's name wider than its category wraps under its bar.
    category->SetWrapLabels(true);
    value->SetWrapLabels(false);
    category->OnBuildTickList = [this](TKXGraphAxis *sender, TKXGraphTickList &ticks, bool &processDefault) {
        buildCategoryTicks(sender, ticks, processDefault);
    };
    value->SetShowGrid(true);
    value->SetGridMajor(true);
    value->OnBuildTickList = nullptr;
}

void TKXBarChart::buildCategoryTicks(TKXGraphAxis *, TKXGraphTickList &ticks, bool &processDefault)
{
    processDefault = false;
    // The legend names the bars.
    if (!m_useLetters && m_legend.Visible)
        return;
    int k = 0;
    for (TKXBar *bar : VisibleBars()) {
        ++k;
        ticks.AddLabelTick(k, m_useLetters ? Letter(k) : bar->GetText(), 2);
    }
}

// ---- layout ----

void TKXBarChart::measureLegend(const graph::TextMeasure &measure)
{
    ++m_legendMeasures;
    const QList<TKXBar *> entries = LegendBars();
    int widest = 0, tallest = 0;
    for (TKXBar *bar : entries) {
        const QString text = bar->GetText().isEmpty() ? QStringLiteral(" ") : bar->GetText();
        const QSize size = measure.Extent(m_legend.LabelFont, text, 2);
        widest = std::max(widest, size.width());
        tallest = std::max(tallest, size.height());
    }
    m_swatch = graph::SwatchSize(measure, m_legend.LabelFont);
    const int ls = m_legend.LabelSpacing, n = int(entries.size());
    m_lineHeight = tallest < m_swatch + ls ? m_swatch : tallest;
    m_legendWidth = m_swatch + 5 + widest + 2 * ls;
    const auto heightOf = [&](qint64 lines) {
        return std::max<qint64>(0, (lines - 1) * ls) + lines * m_lineHeight + 2 * ls;
    };
    // A legend taller than its room keeps the lines that fit.
    qint64 lines = n;
    if (heightOf(lines) > m_legendRoom)
        lines = std::clamp<qint64>((qint64(m_legendRoom) - ls) / std::max(1, m_lineHeight + ls), 0, n);
    m_legendLines = int(lines);
    m_legendHeight = int(std::min<qint64>(heightOf(lines), std::max(0, m_legendRoom)));
}

void TKXBarChart::AdjustPlotRect(const graph::TextMeasure &measure, TKXRect &rect)
{
    if (!m_legend.Visible)
        return;
    measureLegend(measure);
    rect.Bottom -= m_legendHeight;
}

QRect TKXBarChart::LegendBox() const
{
    if (!m_legend.Visible)
        return {};
    const TKXRect &plot = Model()->GetPlotRect();
    const int bottom = Model()->CurrentLayout().Size.height() - 1;
    return QRect(QPoint(plot.Left, bottom + 1 - m_legendHeight), QPoint(plot.Right, bottom));
}

// The column just right of the level titles of the upright axes: they start
// at the axis and run right over the plot, whatever its width.
static int uprightTitlesRight(const graph::GraphLayout &layout)
{
    int right = 0;
    for (int k = 1; k < 3; ++k) {
        const graph::AxisLayout &axis = layout.Axes[k];
        if (axis.Visible && axis.HasTitle && !axis.TitleTurned)
            right = std::max(right, axis.TitleBox.right() + 1);
    }
    return right;
}

// The length a value axis of `extent` pixels needs for its numbers to stand
// apart (0: it has enough), read from a layout whose axis is `laidExtent`
// pixels long. Labels keep their sizes while their distances grow with the
// axis, so it grows by the largest shortfall between two neighbours.
static int valueLabelsNeed(const graph::AxisLayout &axis, bool alongX, int laidExtent, int extent)
{
    // Side by side, numbers need a blank between them to read as two;
    // stacked, the line height holds its own gap.
    constexpr int kApart = 4;
    if (laidExtent <= 0 || extent <= 0)
        return 0;
    std::vector<std::pair<int, int>> labels; // pixel, size along the axis
    for (const graph::AxisTickBox &tick : axis.Ticks)
        if (!tick.Text.isEmpty())
            labels.emplace_back(tick.Pixel, alongX ? tick.LabelBox.width() : tick.LabelBox.height());
    std::sort(labels.begin(), labels.end());
    const double scale = double(extent) / laidExtent;
    double factor = 1;
    for (size_t k = 1; k < labels.size(); ++k) {
        const double apart = (labels[k].first - labels[k - 1].first) * scale;
        if (apart > 0)
            factor = std::max(factor, ((labels[k].second + labels[k - 1].second) / 2.0 + (alongX ? kApart : 0)) / apart);
    }
    return factor > 1 ? int(std::ceil(extent * factor)) + 1 : 0;
}

QSize TKXBarChart::PreferredSize()
{
    graph::GraphModel *m = Model();
    // The layout of the views' size comes back after the measuring one.
    const QSize current = m->LayoutSize();
    // The whole legend, then a measuring layout tall enough to hold it.
    m_legendRoom = std::numeric_limits<int>::max();
    int legendHeight = 0;
    if (m_legend.Visible) {
        measureLegend(graph::DefaultTextMeasure());
        legendHeight = m_legendHeight;
    }
    const int sideH = kMeasureSide + legendHeight;
    const graph::GraphLayout &L = m->Layout(QSize(kMeasureSide, sideH));
    const int spaceW = kMeasureSide - L.PlotArea.Width();
    int spaceH = sideH - L.PlotArea.Height();
    const int n = int(VisibleBars().size());
    const int categoryExtent = n * m_barSize + int(std::lround(n * m_barGap * m_barSize));
    const int valueExtent = int(std::lround(m_barSize * m_barAspect));
    const bool vertical = m_orientation == barVertical;
    int w = spaceW + (vertical ? categoryExtent : valueExtent);
    if (m_legend.Visible)
        w = std::max(w, m_legendWidth + spaceW);
    // Names under upright bars wrap within their categories at the chart's
    // own width and take more rows there than across the measuring width:
    // the chart grows by those rows, so the bars keep their length.
    if (vertical && (m_useLetters || !m_legend.Visible) && CategoryAxis()->GetWrapLabels()) {
        const int rows = L.AxisRoomRows;
        spaceH += std::max(0, m->Layout(QSize(w, sideH)).AxisRoomRows - rows);
    }
    int h = spaceH + (vertical ? valueExtent : categoryExtent);
    // Both read from the measuring layout (the latest one, in L): the title
    // of an upright axis starts at the axis and runs right over the plot, so
    // over a few upright bars it would reach past the chart's right edge, and
    // the plot widens until it ends inside. Numbers of the value axis too
    // close to stand apart (a short axis with many labels) would overlap, so
    // the axis grows until they do not.
    w = std::max(w, uprightTitlesRight(L) + m->GetMargins().Right);
    const int laid = vertical ? L.PlotRect.Height() : L.PlotRect.Width();
    const int shown = vertical ? h - spaceH : w - spaceW;
    (vertical ? h : w) += std::max(0, valueLabelsNeed(L.Axes[vertical ? 1 : 0], !vertical, laid, valueExtent) - shown);
    // Past the largest picture, the legend gives up the lines below it.
    const int most = Bitmap32::CappedSize(QSize(w, h)).height();
    if (h > most) {
        if (legendHeight > 0)
            m_legendRoom = std::max(0, legendHeight - (h - most));
        h = most;
    }
    if (!current.isEmpty())
        m->Layout(current);
    return QSize(w, h);
}

QRect TKXBarChart::ClearOfItemNames(const QRect &box) const
{
    const bool vertical = m_orientation == barVertical;
    const graph::AxisLayout &names = Model()->CurrentLayout().Axes[vertical ? 0 : 1];
    bool covers = false;
    // The edge, toward the plot, of every name in line with the box.
    int edge = vertical ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    for (const graph::AxisTickBox &tick : names.Ticks) {
        const QRect &r = tick.LabelBox;
        if (tick.Text.isEmpty() || r.isEmpty())
            continue;
        covers = covers || r.intersects(box);
        if (vertical && r.left() <= box.right() && r.right() >= box.left())
            edge = std::min(edge, r.top());
        else if (!vertical && r.top() <= box.bottom() && r.bottom() >= box.top())
            edge = std::max(edge, r.right());
    }
    if (!covers)
        return box;
    QRect out = box;
    if (vertical)
        out.moveBottom(edge - 1);
    else
        out.moveLeft(edge + 1);
    return out;
}

// ---- drawing ----

QRect TKXBarChart::BarRect(const TKXBar &bar) const
{
    const int index = int(VisibleBars().indexOf(const_cast<TKXBar *>(&bar)));
    return index < 0 ? QRect() : barRect(index, bar);
}

QRect TKXBarChart::barRect(int index, const TKXBar &bar) const
{
    TKXGraphAxis *category = CategoryAxis();
    TKXGraphAxis *value = Axis();
    // Half the bar's thickness in category units, less half the gap; taken
    // in whole pixels on both sides of the category's centre so every bar
    // is equally thick whichever way the pixels round.
    const double pixelsPerCategory = std::fabs(category->GetScale());
    const int gapPixels = int(std::lround(m_barSize * m_barGap));
    const double gap = pixelsPerCategory > 0 ? gapPixels / pixelsPerCategory : 0;
    const double h = std::max(0.0, 0.5 - gap / 2);
    const int centre = category->ValueToPixel(index + 1);
    const int half = int(std::lround(h * pixelsPerCategory));
    const int base = value->ValueToPixel(m_zeroBar ? 0 : value->GetMinimum());
    const int end = value->ValueToPixel(bar.GetBarValue());
    QRect r;
    if (m_orientation == barVertical)
        r.setCoords(centre - half, std::min(base, end), centre + half, std::max(base, end));
    else
        r.setCoords(std::min(base, end), centre - half, std::max(base, end), centre + half);
    return r;
}

void TKXBarChart::DrawChart(Bitmap32 &bmp)
{
    const TKXRect &plot = Model()->GetPlotRect();
    const QRect plotBox(QPoint(plot.Left, plot.Top), QPoint(plot.Right, plot.Bottom));
    const TColor32 baseColor = Color32FromColor(CategoryAxis()->GetColor());
    const QList<TKXBar *> visible = VisibleBars();
    for (int i = 0; i < visible.size(); ++i) {
        TKXBar *bar = visible[i];
        const QRect r = barRect(i, *bar) & plotBox;
        if (r.isEmpty())
            continue;
        graph::FillFramedBox(bmp, r, bar->GetColor(), bar->GetOutlineColor());
        if (m_orientation == barVertical)
            HorzLinePx(bmp, r.left(), r.right(), r.bottom(), baseColor);
        else
            VertLinePx(bmp, r.left(), r.top(), r.bottom(), baseColor);
    }
    drawLegend(bmp);
}

void TKXBarChart::drawLegend(Bitmap32 &bmp)
{
    const QRect box = LegendBox();
    if (box.isEmpty())
        return;
    graph::FillFramedBox(bmp, box, Model()->GetPlotColor(), Axis()->GetColor());
    const QList<TKXBar *> visible = VisibleBars();
    const int ls = m_legend.LabelSpacing;
    const int x0 = Model()->GetPlotRect().Left + ls + 2;
    const TColor32 textColor = Color32FromColor(m_legend.LabelFont.color);
    bmp.setFont(m_legend.LabelFont);
    int j = 0;
    for (int k = 0; k < visible.size(); ++k) {
        TKXBar *bar = visible[k];
        if (bar->GetHideFromLegend())
            continue;
        if (j >= m_legendLines)
            break;
        const int top = box.top() + ls + j * (m_lineHeight + ls);
        ++j;
        // Lines below the picture are not drawn.
        if (top >= bmp.height())
            break;
        if (m_useLetters) {
            QRect r(x0, top, box.width(), m_lineHeight);
            DrawTextAA(bmp, Letter(k + 1) + QLatin1Char(':'), 2, textColor, r, 0);
        } else {
            graph::FillFramedBox(bmp, QRect(x0, top + 2, m_swatch, m_swatch), bar->GetColor(),
                                 bar->GetOutlineColor());
        }
        QRect r(x0 + m_swatch + 5, top, box.width(), m_lineHeight);
        DrawTextAA(bmp, bar->GetText(), 2, textColor, r, 0);
    }
}
