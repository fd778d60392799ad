/*
 * Holds the description of a data graph, one x set and a list of y sets that name arrays of the
 * problem, and turns it into axes and series on a graph control. Sets refer to arrays by name, and
 * the names are looked up when the control is configured. The series then read the arrays through
 * callbacks at each drawing, so changed values show without configuring again. Selection and axis
 * numbers must therefore be chosen before ConfigureControl runs; they are not part of the XML.
 */
#include "graphing/xy/QMXDataGraph.h"

#include "graph/KXGraphScatter.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphComponent.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/AttrParsers.h"
#include "problem/QMXArray.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <QPointer>
#include <cmath>

// ---- sets ----

void TQMXDataGraphSet::ReadXml(const xml::XmlElement &element)
{
    // Selected and AxisNumber are left as they are. A missing number reads as 0.
    ArrayName = element.attribute("arrayname");
    Min = AttrToFloat(element.attribute("min"), 0);
    Max = AttrToFloat(element.attribute("max"), 0);
    Inc = AttrToFloat(element.attribute("inc"), 0);
    Format = element.attribute("format");
}

void TQMXDataGraphSet::WriteXml(xml::XmlElement &element) const
{
    element.setAttribute("arrayname", ArrayName);
    element.setAttribute("min", FloatToAttr(Min));
    element.setAttribute("max", FloatToAttr(Max));
    element.setAttribute("inc", FloatToAttr(Inc));
    if (!Format.isEmpty())
        element.setAttribute("format", Format);
}

// ---- the data graph ----

TQMXDataGraph::~TQMXDataGraph() = default;

TQMXDataGraphSet *TQMXDataGraph::GetSet(int index) const
{
    // An index out of range gives null, which SelectSet and the scatter mode rely on. The set
    // stays owned by the list.
    return index >= 0 && index < GetSetCount() ? m_ySets[size_t(index)].get() : nullptr;
}

TQMXDataGraphSet *TQMXDataGraph::AddSet(int index)
{
    return InsertOwned(m_ySets, index, std::make_unique<TQMXDataGraphSet>());
}

void TQMXDataGraph::ClearSelection()
{
    for (const auto &set : m_ySets) {
        set->Selected = false;
        set->AxisNumber = 0;
    }
}

// Adds to the current selection; call ClearSelection first to start a new one. ConfigureControl
// reads axis number 0 as the main y axis and 1 as the alternate one. An index without a set is
// ignored.
void TQMXDataGraph::SelectSet(int index, int axisNumber)
{
    if (TQMXDataGraphSet *set = GetSet(index)) {
        set->Selected = true;
        set->AxisNumber = axisNumber;
    }
}

// Null when there is no graph or problem, the name is blank, or the name belongs to something
// other than an array. Callers treat null as "leave this set out".
TQMXArray *TQMXDataGraph::FindArray(const TQMXDataGraphSet &set) const
{
    TQMXProblem *problem = m_graph ? m_graph->Problem() : nullptr;
    if (!problem || set.ArrayName.trimmed().isEmpty())
        return nullptr;
    return qobject_cast<TQMXArray *>(problem->ExprContext()->FindObject(set.ArrayName.trimmed()));
}

void TQMXDataGraph::ReadXml(const xml::XmlElement &element)
{
    // The default must match the 5 that WriteXml leaves out, or a saved file would read back
    // differently.
    NumberSets = AttrToInt(element.attribute("numbersets"), 5);
    // Frees the old sets, so pointers obtained from GetSet or AddSet before this call are no
    // longer valid.
    m_ySets.clear();
    XSet = TQMXDataGraphSet();
    bool xRead = false;
    for (const xml::XmlElement &child : element.childElements()) {
        // Only the first x series counts; later ones are ignored. Every y series is added in
        // document order, and that order gives the index used by GetSet.
        if (!xRead && child.tagName().compare(QLatin1String("xseries"), Qt::CaseInsensitive) == 0) {
            XSet.ReadXml(child);
            xRead = true;
        } else if (child.tagName().compare(QLatin1String("yseries"), Qt::CaseInsensitive) == 0) {
            AddSet()->ReadXml(child);
        }
    }
}

void TQMXDataGraph::WriteXml(xml::XmlElement &element) const
{
    if (NumberSets != 5)
        element.setAttribute("numbersets", QString::number(NumberSets));
    xml::XmlElement x = element.appendElement(QStringLiteral("XSeries"));
    XSet.WriteXml(x);
    for (const auto &set : m_ySets) {
        xml::XmlElement y = element.appendElement(QStringLiteral("YSeries"));
        set->WriteXml(y);
    }
}

unsigned TQMXDataGraph::SeriesColor(int r)
{
    static constexpr TColor colors[] = {Colors::clBlue, Colors::clRed, Colors::clGreen, Colors::clFuchsia, Colors::clTeal};
    // Series count from 1 and the five colours repeat: 1 is blue, 5 is teal, 6 is blue again.
    // Adding 5 before the second remainder keeps the index from going negative, so 0 gives teal.
    return colors[size_t(((r - 1) % 5 + 5) % 5)];
}

// ---- drawing ----

namespace {

// A series of the points (x[i], y[i]) of two arrays, read at each drawing;
// a point that is no finite pair is left out, and an array that went away
// draws nothing.
TKXGraphScatter *makeSeries(TQMXXYGraphControl *control, TQMXArray *xArray, TQMXArray *yArray)
{
    auto *series = new TKXGraphScatter(control);
    // Guarded pointers turn null when an array is deleted, and the callbacks check them because
    // the series can outlive either array.
    QPointer<TQMXArray> xs(xArray), ys(yArray);
    series->OwnerData = yArray;
    series->OnGetDataValue = [xs, ys](TKXGraphScatter *, int index, TKXGraphPt &pt) {
        if (!xs || !ys)
            return false;
        // A value that cannot be read or converted drops this one point; the exception must not
        // escape into the drawing code.
        try {
            pt.X = xs->GetElementValue(index).toDouble();
            pt.Y = ys->GetElementValue(index).toDouble();
            return std::isfinite(pt.X) && std::isfinite(pt.Y);
        } catch (const std::exception &) {
            return false;
        }
    };
    series->OnGetDataRange = [xs, ys](TKXGraphScatter *, int &start, int &npts) {
        start = 0;
        npts = 0;
        if (!xs || !ys)
            return;
        try {
            // Points exist only where both arrays have an element: lengths 12 and 10 give 10
            // points.
            npts = std::min(xs->GetLength(), ys->GetLength());
        } catch (const std::exception &) {
            npts = 0;
        }
    };
    series->SetSymbols(grNone);
    series->SetDrawLines(true);
    series->SetVisible(true);
    series->Hint = yArray->Comments;
    return series;
}

// Label spacing is left to the caller, because the modes choose it differently.
void setAxis(TKXGraphAxis *axis, const TQMXDataGraphSet &set, const QString &title)
{
    axis->SetMinimum(set.Min);
    axis->SetMaximum(set.Max);
    axis->SetTickSpacing(set.Inc);
    axis->SetValueFormat(set.Format);
    axis->SetTitle(title);
}

} // namespace

// Adds series and removes none, so the control should arrive without those of an earlier call.
// What is plotted depends on PlotMode; an unknown mode only places the alternate axis.
void TQMXDataGraph::ConfigureControl(TQMXXYGraphControl *control)
{
    control->Model()->AltAxisY()->SetLocation(aoMaximum);
    TKXGraphAxis *x = control->Model()->AxisX();
    TKXGraphAxis *y = control->Model()->AxisY();
    TKXGraphAxis *alt = control->Model()->AltAxisY();
    TQMXArray *xArray = FindArray(XSet);
    auto setXAxis = [&] {
        setAxis(x, XSet, xArray->Comments);
        // An increment of practically zero selects label spacing -1, any other 1. The tolerance
        // catches a zero blurred by rounding. The lambda uses xArray unchecked, so call it only
        // after the null test.
        x->SetLabelSpacing(std::fabs(XSet.Inc) < 1e-12 ? -1 : 1);
    };
    int made = 0;
    auto newSeries = [&](TQMXArray *yArray) {
        TKXGraphScatter *series = makeSeries(control, xArray, yArray);
        // Colours follow the number of series made, not the set's index: with only the third and
        // fifth sets selected, they are blue and red. m_graph is non-null here, since FindArray
        // finds no array without it.
        series->SetColor(m_graph->MapColor(SeriesColor(++made)));
        return series;
    };
    switch (PlotMode) {
    case dpSeries: {
        if (!xArray)
            return;
        double min = 0, max = 0, inc = 0;
        QString format;
        int labelSpacing = 1;
        for (const auto &set : m_ySets) {
            TQMXArray *yArray = set->Selected ? FindArray(*set) : nullptr;
            if (!yArray)
                continue;
            newSeries(yArray);
            // newSeries has already raised the count, so 1 means the first plotted set, which
            // supplies the starting scale and format.
            if (made == 1) {
                min = set->Min, max = set->Max, inc = set->Inc, format = set->Format;
                continue;
            }
            // All series share one y axis, so its range grows to hold every set. A first set of 0
            // to 10 in steps of 2 and a second of 0 to 50 give 0 to 50, and the step is dropped
            // because it was meant for the smaller range.
            if (set->Min < min || set->Max > max) {
                min = std::min(min, set->Min);
                max = std::max(max, set->Max);
                inc = 0;
                labelSpacing = -1;
            }
            if (set->Format != format)
                format.clear();
        }
        if (made == 0)
            return;
        setXAxis();
        y->SetMinimum(min);
        y->SetMaximum(max);
        y->SetTickSpacing(inc);
        y->SetValueFormat(format);
        y->SetLabelSpacing(labelSpacing);
        return;
    }
    case dpTwoAxes: {
        // Both axes start hidden and are shown again only when a selected set uses them.
        y->SetVisible(false);
        alt->SetVisible(false);
        if (!xArray)
            return;
        for (const auto &set : m_ySets) {
            TQMXArray *yArray = set->Selected ? FindArray(*set) : nullptr;
            if (!yArray)
                continue;
            TKXGraphScatter *series = newSeries(yArray);
            // With any other axis number the series is still added, but no axis takes its scale.
            // When several sets share an axis, the last one decides its scale, title and colour.
            TKXGraphAxis *axis = set->AxisNumber == 0 ? y : set->AxisNumber == 1 ? alt : nullptr;
            series->SetUseAltYAxis(set->AxisNumber == 1);
            if (!axis)
                continue;
            setAxis(axis, *set, yArray->Comments);
            axis->SetLabelSpacing(1);
            axis->SetVisible(true);
            // The axis takes its series' colour so the reader can tell which scale belongs to
            // which line.
            axis->SetColor(series->GetColor());
        }
        // Keeps one y axis on the graph when no set claimed either.
        if (!y->GetVisible() && !alt->GetVisible())
            y->SetVisible(true);
        setXAxis();
        return;
    }
    case dpScatter: {
        // Both indexes point into the y sets; XSet plays no part here. The first set's array
        // supplies the x values and the second's the y values, paired element by element.
        TQMXDataGraphSet *first = GetSet(ScatterX);
        TQMXDataGraphSet *second = GetSet(ScatterY);
        TQMXArray *a = first ? FindArray(*first) : nullptr;
        TQMXArray *b = second ? FindArray(*second) : nullptr;
        if (!a || !b)
            return;
        setAxis(x, *first, a->Comments);
        x->SetLabelSpacing(std::fabs(first->Inc) < 1e-12 ? -1 : 1);
        setAxis(y, *second, b->Comments);
        y->SetLabelSpacing(std::fabs(second->Inc) < 1e-12 ? -1 : 1);
        TKXGraphScatter *series = makeSeries(control, a, b);
        const TColor color = m_graph->MapColor(Colors::clBlue);
        series->SetColor(color);
        // Replaces the defaults of makeSeries, which joins points by lines and shows no symbols.
        series->SetDrawLines(ScatterLines);
        series->SetSymbolColor(color);
        series->SetSymbolBackground(color);
        series->SetFillSymbols(true);
        series->SetSymbolSize(3);
        series->SetSymbols(grCircle);
        return;
    }
    default:
        return;
    }
}
