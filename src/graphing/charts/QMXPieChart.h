// The "piechart" object of problem text: a title, a size class, an outline
// colour, legend settings and the slices, whose values are expressions of
// the problem's variables. It only displays; it is never graded. Each view
// it makes (screen, print) is filled from the description, every value
// evaluated afresh.
#pragma once

#include "graph/KXPieChart.h"
#include "graphing/charts/QMXChart.h"

#include <memory>
#include <vector>

class TKXCustomGraph;
class TQMXExpression;

struct TQMXPieLegend
{
    int LegendSpacing = 10;
    int LabelSpacing = 5;
    TKXPieLegendLabelFormat LabelFormat = lfPercent;
    TKXPieLegendAlign LegendAlign = lpRight;
    bool Visible = true;
    QString ValueFormat;
};

struct TQMXPiePiece
{
    std::unique_ptr<TQMXExpression> Value;
    TColor Color = Colors::clRed;
    QString Description;
};

class TQMXPieChart : public TQMXChart
{
    Q_OBJECT
public:
    explicit TQMXPieChart(TQMXObjectHolder *holder = nullptr);
    ~TQMXPieChart() override;

    // The words of "labelformat", at the position of the view's format they
    // stand for.
    static const QStringList &LabelFormatWords();

    enum { SizeSmall, SizeMedium, SizeLarge };
    int Size = SizeSmall;         // "size"
    TColor OutlineColor = 0;      // "outlinecolor"
    QString Title;                // "title"
    TQMXPieLegend Legend;         // "legend"

    int GetPieceCount() const { return int(m_pieces.size()); }
    TQMXPiePiece *GetPiece(int i) const { return m_pieces.at(size_t(i)).get(); }
    TQMXPiePiece *AddPiece();
    // The side of the pie: 60, 120 or 200 pixels.
    int PieSize() const;

    // SetupChart fills a view from the description and lets it take its size.
    QMX_CHART_OVERRIDES

private:
    void readLegend(const xml::XmlElement &element);
    void readPiece(const xml::XmlElement &element);

    std::vector<std::unique_ptr<TQMXPiePiece>> m_pieces;
};
