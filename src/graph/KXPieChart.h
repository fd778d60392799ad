// A pie chart on a graph model: both axes hidden and spanning -1..1
// isotropically, so the plot is a square whose inscribed circle is the pie.
// Each TKXPiePiece is a slice, drawn counter-clockwise from the right in
// list order; a legend beside, above or below the pie shows a swatch and a
// line of text per visible slice. The chart is a part of the model
// (KXChart.h): its legend takes part in the model's layout, and it draws
// through the graph's one renderer (its slices and legend in the chart
// step), so the screen, a saved bitmap and the printer show the same pie.
#pragma once

#include "graph/KXChart.h"
#include "graph/KXChartItem.h"

#include <limits>
#include <vector>

enum TKXPieLegendAlign { lpLeft, lpRight, lpTop, lpBottom };
enum TKXPieLegendLabelFormat { lfPercent, lfDecimal, lfFraction, lfDataValues, lfLabelOnly };

// One slice; the chart draws all slices.
class TKXPiePiece : public TKXChartItem
{
public:
    using TKXChartItem::TKXChartItem;

    double GetPieValue() const { return m_value; }
    void SetPieValue(double value) { SetAndChange(*this, m_value, value); }

private:
    double m_value = 0;
};

struct TKXPieLegend
{
    int LegendSpacing = 10; // between the plot and the box
    bool Visible = true;
    FontValue LabelFont;
    int LabelSpacing = 5; // inner padding and gap between lines
    TKXPieLegendAlign LegendAlign = lpRight;
    TKXPieLegendLabelFormat LabelFormat = lfPercent;
    QString ValueFormat; // number mask; blank: three significant digits
    bool operator==(const TKXPieLegend &) const = default;
};

class TKXPieChart : public TKXChart
{
public:
    // Sets the model up for a pie chart and joins it.
    explicit TKXPieChart(graph::GraphModel *model);
    // The pie chart of a model, or null.
    static TKXPieChart *Of(const graph::GraphModel *model);

    // ---- settings ----
    const TKXPieLegend &Legend() const { return m_legend; }
    void SetLegend(const TKXPieLegend &legend);
    int GetPieSize() const { return m_pieSize; }
    void SetPieSize(int value);

    // ---- pieces (the chart's direct child parts, in the order made) ----
    QList<TKXPiePiece *> Pieces() const;
    QList<TKXPiePiece *> VisiblePieces() const;
    int GetPieceCount() const { return int(Pieces().size()); }
    TKXPiePiece *GetPiece(int i) const { return Pieces().value(i); }
    // The sum of the visible pieces' values.
    double GetTotal() const;
    void ClearItems() override;

    // One slice to draw, in degrees counter-clockwise from the right.
    struct Slice {
        TKXPiePiece *Piece = nullptr; // null: the blank disc of an empty pie
        double From = 0, To = 0;
    };
    std::vector<Slice> Slices() const;

    // The legend line of a piece worth `value` of `total`.
    QString LegendText(const TKXPiePiece &piece, double total) const;
    static QString LegendText(const QString &text, double value, double total, TKXPieLegendLabelFormat format,
                              const QString &valueFormat, int currency, const TKXNumberStyle &numbers);

    // The measured legend box (after a layout).
    QSize LegendSize() const { return QSize(m_legendWidth, m_legendHeight); }
    // Where the legend box went in the last layout.
    QRect LegendBox() const { return m_legendBox; }
    // The legend lines the box holds: every visible piece, unless the
    // legend was cut to fit the largest picture a view may take.
    int LegendLines() const { return m_legendLines; }

    // The size the chart asks for: the room around the plot plus PieSize,
    // widened for the legend and the title. A size past the largest picture
    // (Bitmap32::CappedSize) keeps its width and is cut in height: the
    // legend gives up the lines that do not fit, so the pie stays in view.
    QSize PreferredSize() override;

    // ---- the model's steps ----
    void AdjustPlotRect(const graph::TextMeasure &measure, TKXRect &rect) override;
    void LayoutChart(const graph::TextMeasure &measure, graph::GraphLayout &layout) override;
    void DrawChart(Bitmap32 &bmp) override;

private:
    void measureLegend(const graph::TextMeasure &measure);
    void drawLegend(Bitmap32 &bmp);

    TKXPieLegend m_legend;
    int m_pieSize = 100;
    int m_legendWidth = 0, m_legendHeight = 0, m_tallest = 0, m_swatch = 0;
    int m_legendLines = 0;
    // The most height the legend box may take (set by PreferredSize).
    int m_legendRoom = std::numeric_limits<int>::max();
    QRect m_legendBox;
};
