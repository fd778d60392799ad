/*
 * Keeps the author's intervals as bars and works out their heights from a problem array.
 * DataValues fetches the array, and Evaluate combines it with the bar ends, either counting values
 * into intervals or taking one value per bar. CreateGraphPart does not evaluate the bars itself:
 * it warns when there is no array and hands this plot to the histogram part. Bars, Ends and
 * Heights share one index, so an empty bar keeps its place in the results.
 */
#include "graphing/xy/QMXXYPlotHistogram.h"

#include "graphing/xy/KXPlotHistogramQR.h"
#include "graphing/xy/QMXXYGraphBase.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/AttrParsers.h"

#include <cmath>

// ---- bars ----

void TQMXXyPlotHistogramPoint::WriteXml(xml::XmlElement &element) const
{
    TQMXXYPlotDataPoint::WriteXml(element);
    element.setAttribute("fillcolor", ColorToAttr(QMXColor(FillColor)));
    element.setAttribute("linecolor", ColorToAttr(QMXColor(LineColor)));
    element.setAttribute("datalabel", DataLabel);
}

void TQMXXyPlotHistogramPoint::ReadXml(const xml::XmlElement &element)
{
    TQMXXYPlotDataPoint::ReadXml(element);
    // The list describes the latest read alone; ReadXml of the plot builds its warning from it.
    BadColors.clear();
    auto readColor = [this, &element](const char *name, TColor &color) {
        const QString text = element.attribute(name);
        // On a text that is no colour the field is not touched, so a newly added bar keeps its
        // default.
        if (std::optional<QMXColor> value = ParseAttrColor(text.trimmed()))
            color = TColor(*value);
        else
            BadColors.append(QStringLiteral("%1=\"%2\"").arg(QLatin1String(name), text));
    };
    readColor("fillcolor", FillColor);
    readColor("linecolor", LineColor);
    DataLabel = element.attribute("datalabel");
}

double TQMXXyPlotHistogramPoint::GetMiddle()
{
    // Tested first because an empty bar has no ends to evaluate; callers have to expect this
    // number as an answer.
    if (IsEmptyPoint())
        return -2147483647.0;
    return (X->EvaluateDouble() + Y->EvaluateDouble()) / 2;
}

// ---- the plot ----

TQMXXYPlotHistogram::TQMXXYPlotHistogram(TQMXXYGraphBase *graph) : TQMXXYPlot(graph) {}

QString TQMXXYPlotHistogram::GetCaption() const
{
    return QStringLiteral("Histogram: ") + (DataArray.isEmpty() ? QStringLiteral("<data array not defined>") : DataArray);
}

TQMXXyPlotHistogramPoint *TQMXXYPlotHistogram::AddBar(int index)
{
    return InsertOwned(Bars, index, std::make_unique<TQMXXyPlotHistogramPoint>(this));
}

void TQMXXYPlotHistogram::WriteXml(xml::XmlElement &element) const
{
    TQMXXYPlot::WriteXml(element);
    if (Relative)
        element.setAttribute("relative", QStringLiteral("1"));
    if (DataSet)
        element.setAttribute("dataset", QStringLiteral("1"));
    if (ShowPolygon)
        element.setAttribute("showpolygon", QStringLiteral("1"));
    if (ShowHistogram)
        element.setAttribute("showhistogram", QStringLiteral("1"));
    element.setAttribute("dataarray", DataArray);
    xml::XmlElement data = element.appendElement(QStringLiteral("data"));
    for (const auto &bar : Bars)
        if (!bar->IsEmptyPoint()) {
            xml::XmlElement pt = data.appendElement(QStringLiteral("pt"));
            bar->WriteXml(pt);
        }
}

void TQMXXYPlotHistogram::ReadXml(const xml::XmlElement &element)
{
    TQMXXYPlot::ReadXml(element);
    Relative = AttrToBool(element.attribute("relative"), false);
    // A new plot starts with DataSet and ShowHistogram true, yet a missing attribute reads as
    // false. This matches WriteXml, which leaves the attribute out when the flag is off.
    DataSet = AttrToBool(element.attribute("dataset"), false);
    ShowPolygon = AttrToBool(element.attribute("showpolygon"), false);
    ShowHistogram = AttrToBool(element.attribute("showhistogram"), false);
    DataArray = element.attribute("dataarray");
    Bars.clear();
    xml::XmlElement data;
    for (const xml::XmlElement &child : element.childElements())
        if (child.tagName() == QLatin1String("data")) {
            data = child;
            break;
        }
    // Without a data element the plot is left with no bars, since the former ones are already
    // cleared.
    if (!data)
        return;
    for (const xml::XmlElement &pt : data.childElements()) {
        if (pt.tagName().compare(QLatin1String("pt"), Qt::CaseInsensitive) != 0)
            continue;
        TQMXXyPlotHistogramPoint *bar = AddBar();
        bar->ReadXml(pt);
        // A colour that is no colour would make the whole graph unreadable;
        // the bar keeps its default colour and the author is told.
        if (!bar->BadColors.isEmpty() && GetGraph())
            GetGraph()->Log(QStringLiteral("[Warning] Histogram bar %1 of graph %2: invalid colour %3; the default is used.")
                                .arg(Bars.size())
                                .arg(GetGraph()->Name(), bar->BadColors.join(QStringLiteral(", "))));
    }
}

std::optional<std::vector<double>> TQMXXYPlotHistogram::DataValues() const
{
    IQMXExprContext *context = GetGraph() ? GetGraph()->ExprContext() : nullptr;
    if (!context || DataArray.trimmed().isEmpty())
        return std::nullopt;
    Variant value;
    try {
        value = context->GetValue(DataArray.trimmed(), true);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    // A single number does not count as an array of one: the answer is null, as for a name that
    // cannot be evaluated.
    if (!value.isArray())
        return std::nullopt;
    std::vector<double> values;
    values.reserve(value.items().size());
    for (const Variant &item : value.items())
        values.push_back(item.toDouble());
    return values;
}

TQMXHistogramBars TQMXXYPlotHistogram::Evaluate(const std::vector<double> &values)
{
    TQMXHistogramBars bars;
    bars.Ends.resize(Bars.size());
    bars.Heights.assign(Bars.size(), 0.0);
    // Index of the last bar that is not empty, in the author's order and not by position on the
    // axis; -1 when there is none.
    int last = -1;
    for (size_t i = 0; i < Bars.size(); ++i) {
        if (Bars[i]->IsEmptyPoint())
            continue;
        const double a = EvaluateReal(*Bars[i]->X);
        const double b = EvaluateReal(*Bars[i]->Y);
        // The ends may be given in either order: 10 and 5 become the interval from 5 to 10.
        bars.Ends[i] = std::make_pair(std::min(a, b), std::max(a, b));
        last = int(i);
    }
    if (DataSet) {
        for (double v : values)
            for (size_t i = 0; i < Bars.size(); ++i) {
                if (!bars.Ends[i])
                    continue;
                const auto [lower, upper] = *bars.Ends[i];
                // With bars 0 to 10 and 10 to 20, the value 10 counts in the second alone, and 20
                // counts there too because that bar is the last. Where intervals overlap, a value
                // counts in more than one bar.
                if ((lower <= v && v < upper) || (int(i) == last && v == upper))
                    bars.Heights[i] += 1;
            }
        // The divisor is the number of all values, including those outside the bars: 3 of 4 values
        // in a bar give 0.75. The test for no values avoids dividing by zero.
        if (Relative && !values.empty())
            for (size_t i = 0; i < Bars.size(); ++i)
                if (bars.Ends[i] && bars.Ends[i]->first != bars.Ends[i]->second)
                    bars.Heights[i] /= double(values.size());
    } else {
        // Values 5 and 7 with three bars give heights 5, 7 and 0. An empty bar still uses up the
        // value at its index, and Relative has no effect here.
        for (size_t i = 0; i < Bars.size(); ++i)
            if (bars.Ends[i] && i < values.size())
                bars.Heights[i] = values[i];
    }
    return bars;
}

void TQMXXYPlotHistogram::CreateGraphPart(TQMXXYGraphControl *control)
{
    // Bars are counted from the data array: without one none is drawn.
    if (!Bars.empty() && !DataValues() && GetGraph()) {
        const QString what = DataArray.trimmed().isEmpty() ? QStringLiteral("no data array is named")
                                                           : QStringLiteral("<%1> is not an array").arg(DataArray.trimmed());
        GetGraph()->Log(
            QStringLiteral("[Warning] Histogram of graph %1: %2; no bars are drawn.").arg(GetGraph()->Name(), what));
    }
    // The part is made even after the warning. SetupPart is not called, so the plot's own colour,
    // line style and region flag are not applied to it.
    auto *part = new TKXPlotHistogramQR(control, this);
    part->SetVisible(Visible);
    part->SetNoClip(false);
    part->SetNoRegion(false);
    part->SetColor(0);
}
