// The "BarChart" object of problem text: the chart's settings, its value
// axis as expressions, the bars (values are expressions of the problem's
// variables) and labels placed on the plot. It only displays; it is never
// graded. Each view it makes (screen, print) is filled from the
// description, every value evaluated afresh.
#pragma once

#include "graph/KXBarChart.h"
#include "graphing/charts/QMXChart.h"

#include <memory>
#include <vector>

class TKXCustomGraph;
class TQMXExpression;
class TQMXXYLabel;

struct TQMXBarPiece
{
    bool Shown = true;           // "hide"
    TColor LineColor = 0;        // "linecolor"
    TColor Color = 0;            // "color"
    std::unique_ptr<TQMXExpression> Value;
    QString Text;
    bool HideFromLegend = false; // "hidelegend"
    QString Caption() const;
};

class TQMXBarChart : public TQMXChart
{
    Q_OBJECT
public:
    explicit TQMXBarChart(TQMXObjectHolder *holder = nullptr);
    ~TQMXBarChart() override;

    bool Grid = true;            // "grid"
    bool Legend = true;          // "legend"
    bool UseLetters = false;     // "useletters"
    std::unique_ptr<TQMXExpression> AxisMin;         // "axis" "min", "0"
    std::unique_ptr<TQMXExpression> AxisMax;         // "axis" "max", "100"
    std::unique_ptr<TQMXExpression> AxisTickSpacing; // "axis" "tickspacing", "5"
    int AxisLabelSpacing = 2;    // "axis" "labelspacing"
    QString AxisTitle;           // "axis" "title"
    bool AxisTitleVertical = false; // "axis" "titlevertical"
    QString Title;               // "title"
    int BarWidth = 20;           // "barwidth", pixels
    int BarHeight = 400;         // "barheight", percent of the bar width
    int BarGap = 25;             // "bargap", percent of the bar width
    bool Horizontal = false;     // "orientation"
    bool ZeroBar = false;        // "zerobar"

    int GetBarCount() const { return int(m_bars.size()); }
    TQMXBarPiece *GetBar(int i) const { return m_bars.at(size_t(i)).get(); }
    TQMXBarPiece *AddBar();
    int GetLabelCount() const override { return int(m_labels.size()); }
    TQMXXYLabel *GetLabel(int i) const override { return m_labels.at(size_t(i)).get(); }
    TQMXXYLabel *AddLabel();

    // SetupChart fills a view from the description and lets it take its
    // size; a bar whose value fails to evaluate is logged and left out.
    QMX_CHART_OVERRIDES

private:
    void resetSettings();
    void readAxis(const xml::XmlElement &element);
    void readBar(const xml::XmlElement &element);
    void writeBar(const TQMXBarPiece &bar, xml::XmlElement &element) const;

    std::vector<std::unique_ptr<TQMXBarPiece>> m_bars;
    std::vector<std::unique_ptr<TQMXXYLabel>> m_labels;
};
