// A bar chart on a graph model: one axis carries the values, the other
// one category per visible bar. Each TKXBar is a filled rectangle from the
// base line to its value; bars stand upright or lie along a horizontal
// value axis. Categories are named on their axis by the bars' texts, by
// letters A, B, C..., or by a legend below the chart. The chart sizes
// itself from the bar thickness, the gap between bars and the bars' aspect.
// The chart is a part of the model (KXChart.h): its legend takes part in
// the model's layout, and bars and legend are drawn through the graph's one
// renderer (its chart step), so screen, bitmap and printer show the same
// chart.
#pragma once

#include "graph/KXChart.h"
#include "graph/KXChartItem.h"

#include <limits>

enum TKXBarOrientation { barVertical, barHorizontal };

// One bar, a child of its chart; the chart draws all bars.
class TKXBar : public TKXChartItem
{
public:
    using TKXChartItem::TKXChartItem;

    double GetBarValue() const { return m_value; }
    void SetBarValue(double value) { SetAndChange(*this, m_value, value); }
    bool GetHideFromLegend() const { return m_hideFromLegend; }
    void SetHideFromLegend(bool value) { SetAndChange(*this, m_hideFromLegend, value); }

private:
    double m_value = 0;
    bool m_hideFromLegend = false;
};

struct TKXBarLegend
{
    bool Visible = true;
    FontValue LabelFont;
    int LabelSpacing = 2; // inner padding and gap between lines
    bool operator==(const TKXBarLegend &) const = default;
};

class TKXBarChart : public TKXChart
{
public:
    // Sets the model up for a bar chart and joins it.
    explicit TKXBarChart(graph::GraphModel *model);
    // The bar chart of a model, or null.
    static TKXBarChart *Of(const graph::GraphModel *model);

    // ---- settings ----
    // The value axis: Y for vertical bars, X for horizontal ones.
    TKXGraphAxis *Axis() const { return m_orientation == barVertical ? Model()->AxisY() : Model()->AxisX(); }
    TKXGraphAxis *CategoryAxis() const { return m_orientation == barVertical ? Model()->AxisX() : Model()->AxisY(); }
    TKXBarOrientation GetOrientation() const { return m_orientation; }
    // The axes exchange objects, so each keeps its settings and its role.
    void SetOrientation(TKXBarOrientation value);
    const TKXBarLegend &Legend() const { return m_legend; }
    void SetLegend(const TKXBarLegend &legend);
    double GetBarGap() const { return m_barGap; }
    void SetBarGap(double value);
    void SetUseLetters(bool value);
    int GetBarSize() const { return m_barSize; }
    void SetBarSize(int value);
    double GetBarAspect() const { return m_barAspect; }
    void SetBarAspect(double value);
    bool GetZeroBar() const { return m_zeroBar; }
    void SetZeroBar(bool value);

    // ---- bars (the chart's direct child parts, in the order made) ----
    QList<TKXBar *> Bars() const;
    QList<TKXBar *> VisibleBars() const;
    // Visible bars not hidden from the legend.
    QList<TKXBar *> LegendBars() const;
    void ClearItems() override;
    // The letter of the k-th category (1: "A").
    static QString Letter(int k);
    // The pixels a visible bar covers in the last layout (empty for a bar
    // not shown).
    QRect BarRect(const TKXBar &bar) const;

    QSize LegendSize() const { return QSize(m_legendWidth, m_legendHeight); }
    QRect LegendBox() const;
    // The legend lines the box holds: every entry, unless the legend was cut
    // to fit the largest picture a view may take.
    int LegendLines() const { return m_legendLines; }

    // The room around the plot plus the bars' extent at BarSize and
    // BarAspect, widened for the legend. A size past the largest picture
    // (Bitmap32::CappedSize) keeps its width and is cut in height: the
    // legend gives up the lines that do not fit, so the bars stay in view.
    QSize PreferredSize() override;
    // Bars added or changed between these are laid out once, at the end,
    // instead of after each one (the categories and the legend take time
    // in proportion to the bars). Nestable.
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();
    bool Updating() const override { return m_updating > 0; }
    // How often the legend was measured: each time costs a text measure
    // per bar.
    int LegendMeasures() const { return m_legendMeasures; }

    // ---- the model's steps ----
    void AdjustPlotRect(const graph::TextMeasure &measure, TKXRect &rect) override;
    void DrawChart(Bitmap32 &bmp) override;
    // Clear of the category names: above them under upright bars, right of
    // them beside lying bars.
    QRect ClearOfItemNames(const QRect &box) const override;

private:
    void setupCategoryAxis();
    void buildCategoryTicks(TKXGraphAxis *sender, TKXGraphTickList &ticks, bool &processDefault);
    void measureLegend(const graph::TextMeasure &measure);
    void drawLegend(Bitmap32 &bmp);
    void modelChanged();
    // The pixels of the visible bar at `index` (0-based) in the last layout.
    QRect barRect(int index, const TKXBar &bar) const;

    TKXBarOrientation m_orientation = barVertical;
    TKXBarLegend m_legend;
    double m_barGap = 0.5;
    bool m_useLetters = false;
    int m_barSize = 20;
    double m_barAspect = 4;
    bool m_zeroBar = false;
    bool m_adjusting = false;
    int m_updating = 0;
    bool m_changedWhileUpdating = false;
    int m_legendMeasures = 0;
    int m_legendWidth = 0, m_legendHeight = 0, m_lineHeight = 0, m_swatch = 0;
    int m_legendLines = 0;
    // The most height the legend box may take (set by PreferredSize).
    int m_legendRoom = std::numeric_limits<int>::max();
};
