// A histogram of an XY graph ("histogram" plot): bars over the intervals
// the author gives, their heights counted from the values of a problem
// array (or taken from it one bar per element), drawn as filled bars and/or
// as a polygon through the bar middles.
#pragma once

#include "graphing/xy/QMXXYPlot.h"

#include <optional>

// A bar: the two ends of its interval in either order, its colours and the
// label written under its middle.
class TQMXXyPlotHistogramPoint : public TQMXXYPlotDataPoint
{
public:
    explicit TQMXXyPlotHistogramPoint(const TQMXXYGraphComponent *component) : TQMXXYPlotDataPoint(component) {}

    TColor FillColor = Colors::clTeal;
    TColor LineColor = Colors::clBlack;
    QString DataLabel;

    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    // The bar's middle; -2147483647 for an empty bar.
    double GetMiddle();
    // Colour texts read in error by the last ReadXml (the defaults were
    // kept instead).
    QStringList BadColors;
};

// The evaluated bars of a histogram: lower and upper ends and heights, one
// entry a bar (empty bars have no ends and height 0).
struct TQMXHistogramBars
{
    std::vector<std::optional<std::pair<double, double>>> Ends;
    std::vector<double> Heights;
};

class TQMXXYPlotHistogram : public TQMXXYPlot
{
public:
    explicit TQMXXYPlotHistogram(TQMXXYGraphBase *graph);

    std::vector<std::unique_ptr<TQMXXyPlotHistogramPoint>> Bars;
    bool Relative = false;
    bool DataSet = true;
    bool ShowPolygon = false;
    bool ShowHistogram = true;
    QString DataArray;

    QString TypeWord() const override { return QStringLiteral("histogram"); }
    QString GetCaption() const override;
    void WriteXml(xml::XmlElement &element) const override;
    // Bar colours that are no colour keep the defaults; each is reported
    // with a warning in the problem log.
    void ReadXml(const xml::XmlElement &element) override;
    void CreateGraphPart(TQMXXYGraphControl *control) override;

    // Appends a bar (index -1) or inserts it.
    TQMXXyPlotHistogramPoint *AddBar(int index = -1);

    // The values of the data array: null when the problem has no array of
    // that name.
    std::optional<std::vector<double>> DataValues() const;
    // The bars evaluated over the values. With DataSet every value counts
    // in each bar with lower <= v < upper (v = upper too in the last bar),
    // divided by the number of values when Relative; without, bar i takes
    // value i (0 past the end).
    TQMXHistogramBars Evaluate(const std::vector<double> &values);
};
