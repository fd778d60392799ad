/*
 * Keeps the settings, bars and labels of a bar chart, moves them to and from XML and fills a chart
 * view from them. AddChartPart puts a bar chart into a control's model; SetupChart later finds it
 * there and refills it from the stored settings, and does nothing on a control without that part.
 * Axis limits, tick spacing and bar values stay expressions until SetupChart evaluates them, and
 * titles and bar texts are expanded there too.
 */
#include "graphing/charts/QMXBarChart.h"

#include "expr/QMXExpression.h"
#include "graph/KXCustomGraph.h"
#include "graphing/charts/ChartContent.h"
#include "graphing/xy/QMXXYLabel.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"

#include <algorithm>
#include <QScopeGuard>

namespace {

constexpr int kTitleFontSize = 10;
constexpr int kAxisTitleFontSize = 9;

// Writes only true flags; ReadXml takes a missing flag as false, so the value survives a round
// trip.
void setIfTrue(xml::XmlElement &element, const char *name, bool value)
{
    if (value)
        element.setAttribute(name, QStringLiteral("1"));
}

} // namespace

QString TQMXBarPiece::Caption() const { return Value ? Value->Text() : QString(); }

// The axis starts out running from 0 to 100 with ticks every 5, the same values that resetSettings
// restores.
TQMXBarChart::TQMXBarChart(TQMXObjectHolder *holder) : TQMXChart(holder)
{
    Tag = QStringLiteral("BarChart");
    AxisMin = TQMXExpression::CreateExpanding(ExprContext(), QStringLiteral("0"));
    AxisMax = TQMXExpression::CreateExpanding(ExprContext(), QStringLiteral("100"));
    AxisTickSpacing = TQMXExpression::CreateExpanding(ExprContext(), QStringLiteral("5"));
}

TQMXBarChart::~TQMXBarChart() = default;

void TQMXBarChart::SetProblem(TQMXProblem *problem)
{
    TQMXXYGraphBase::SetProblem(problem);
    // The axis expressions exist from construction and bars may have been added already, so each
    // is pointed at the new problem's context; otherwise it would keep the context it was created
    // with.
    for (TQMXExpression *e : {AxisMin.get(), AxisMax.get(), AxisTickSpacing.get()})
        e->Problem = ExprContext();
    for (const auto &bar : m_bars)
        bar->Value->Problem = ExprContext();
}

// The list owns the bar through a unique_ptr, so the returned pointer stays valid while more bars
// are added, until Clear.
TQMXBarPiece *TQMXBarChart::AddBar()
{
    auto bar = std::make_unique<TQMXBarPiece>();
    bar->Value = TQMXExpression::CreateExpanding(ExprContext());
    m_bars.push_back(std::move(bar));
    return m_bars.back().get();
}

TQMXXYLabel *TQMXBarChart::AddLabel()
{
    m_labels.push_back(std::make_unique<TQMXXYLabel>(this));
    return m_labels.back().get();
}

// ---- XML ----

// A chart with nothing to show is an author's slip (a misspelt <bar>, or
// every bar hidden): the student would see a bare axis.
void TQMXBarChart::CheckReferences()
{
    TQMXChart::CheckReferences();
    // none_of is true for an empty list as well, so one test covers both cases.
    if (std::none_of(m_bars.begin(), m_bars.end(), [](const auto &bar) { return bar->Shown; }))
        Warn(QStringLiteral("Bar chart <%1> has no shown <bar>; it shows a bare axis.").arg(Name()));
}

void TQMXBarChart::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphBase::ReadXml(element);
    // Drops the old bars and labels so that a second read does not add to them. It also resets the
    // settings: without an axis child the label spacing stays 2, while an axis child lacking
    // labelspacing sets it to -1.
    Clear();
    // Absent flags are off when read, though a new chart has grid and legend.
    Grid = AttrToBool(element.attribute("grid"), false);
    Legend = AttrToBool(element.attribute("legend"), false);
    UseLetters = AttrToBool(element.attribute("useletters"), false);
    ZeroBar = AttrToBool(element.attribute("zerobar"), false);
    // Anything but "horizontal", in whatever letter case, means vertical.
    Horizontal = element.attribute("orientation").compare(QLatin1String("horizontal"), Qt::CaseInsensitive) == 0;
    // These fallbacks must match the values WriteXml leaves out, or a chart saved with the default
    // sizes would load with others.
    BarWidth = AttrToInt(element.attribute("barwidth"), 20);
    BarHeight = AttrToInt(element.attribute("barheight"), 400);
    BarGap = AttrToInt(element.attribute("bargap"), 25);
    Title = element.attribute("title");
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("axis"))
            readAxis(child);
        else if (child.hasTag("bar"))
            readBar(child);
        else if (child.hasTag("label"))
            AddLabel()->ReadXml(child);
    }
}

void TQMXBarChart::readAxis(const xml::XmlElement &element)
{
    AxisLabelSpacing = AttrToInt(element.attribute("labelspacing"), -1);
    AxisTitle = element.attribute("title");
    AxisTitleVertical = AttrToBool(element.attribute("titlevertical"), false);
    AxisMin->SetText(element.attribute("min"));
    AxisMax->SetText(element.attribute("max"));
    AxisTickSpacing->SetText(element.attribute("tickspacing"));
}

void TQMXBarChart::readBar(const xml::XmlElement &element)
{
    TQMXBarPiece *bar = AddBar();
    // The attribute is the reverse of the field: hide set gives Shown false. A hidden bar stays in
    // the list, so WriteXml still saves it.
    bar->Shown = !AttrToBool(element.attribute("hide"), false);
    bar->LineColor = TColor(AttrToColor(element.attribute("linecolor"), clBlack));
    bar->Color = TColor(AttrToColor(element.attribute("color"), clBlack));
    bar->Value->SetText(element.attribute("value"));
    bar->Text = element.attribute("text");
    bar->HideFromLegend = AttrToBool(element.attribute("hidelegend"), false);
}

void TQMXBarChart::WriteXml(xml::XmlElement &element)
{
    TQMXXYGraphBase::WriteXml(element);
    setIfTrue(element, "grid", Grid);
    setIfTrue(element, "legend", Legend);
    setIfTrue(element, "useletters", UseLetters);
    setIfTrue(element, "zerobar", ZeroBar);
    element.setAttribute("title", Title);
    if (BarWidth != 20)
        element.setAttribute("barwidth", QString::number(BarWidth));
    if (BarHeight != 400)
        element.setAttribute("barheight", QString::number(BarHeight));
    if (BarGap != 25)
        element.setAttribute("bargap", QString::number(BarGap));
    if (Horizontal)
        element.setAttribute("orientation", QStringLiteral("horizontal"));
    xml::XmlElement axis = element.appendElement(QStringLiteral("axis"));
    // readAxis gives -1 for a missing attribute, so -1 need not be written; the 2 set by
    // resetSettings is.
    if (AxisLabelSpacing != -1)
        axis.setAttribute("labelspacing", QString::number(AxisLabelSpacing));
    axis.setAttribute("title", AxisTitle);
    setIfTrue(axis, "titlevertical", AxisTitleVertical);
    axis.setAttribute("min", AxisMin->Text());
    axis.setAttribute("max", AxisMax->Text());
    axis.setAttribute("tickspacing", AxisTickSpacing->Text());
    for (const auto &bar : m_bars) {
        xml::XmlElement child = element.appendElement(QStringLiteral("bar"));
        writeBar(*bar, child);
    }
    for (const auto &label : m_labels) {
        xml::XmlElement child = element.appendElement(QStringLiteral("label"));
        label->WriteXml(child);
    }
}

void TQMXBarChart::writeBar(const TQMXBarPiece &bar, xml::XmlElement &element) const
{
    setIfTrue(element, "hide", !bar.Shown);
    element.setAttribute("linecolor", ColorToAttr(QMXColor(bar.LineColor)));
    element.setAttribute("color", ColorToAttr(QMXColor(bar.Color)));
    element.setAttribute("value", bar.Value->Text());
    element.setAttribute("text", bar.Text);
    setIfTrue(element, "hidelegend", bar.HideFromLegend);
}

// ReadXml assigns the grid and legend flags again after Clear, so the true values set here last
// only for a chart that is cleared and not read.
void TQMXBarChart::resetSettings()
{
    Grid = Legend = true;
    UseLetters = ZeroBar = Horizontal = AxisTitleVertical = false;
    AxisMin->SetText(QStringLiteral("0"));
    AxisMax->SetText(QStringLiteral("100"));
    AxisTickSpacing->SetText(QStringLiteral("5"));
    AxisLabelSpacing = 2;
    AxisTitle.clear();
    Title.clear();
    BarWidth = 20;
    BarHeight = 400;
    BarGap = 25;
}

void TQMXBarChart::Clear()
{
    TQMXXYGraphBase::Clear();
    while (!m_labels.empty())
        m_labels.pop_back();
    while (!m_bars.empty())
        m_bars.pop_back();
    resetSettings();
}

// ---- views ----

void TQMXBarChart::AddChartPart(TKXCustomGraph *control)
{
    // The pointer is not kept here; SetupChart gets the part back through TKXBarChart::Of on the
    // same model.
    new TKXBarChart(control->Model());
    control->resize(1, 1); // it sizes itself when filled
}

void TQMXBarChart::SetupChart(TKXCustomGraph *control)
{
    TKXBarChart *view = control ? TKXBarChart::Of(control->Model()) : nullptr;
    if (!view)
        return;
    // The chart is laid out once, when all of it is read.
    view->BeginUpdate();
    // Ends the update if something below throws, so the view is not left waiting for its layout.
    auto laidOut = qScopeGuard([view] { view->EndUpdate(); });
    graph::GraphModel *m = control->Model();
    // The view pointer is still used after this call, so Clear must leave the chart part itself in
    // place.
    control->Clear();
    FontValue titleFont = m->GetTitleFont();
    titleFont.name = ChartFontName(Problem());
    titleFont.size = kTitleFontSize;
    m->SetTitleFont(titleFont);
    view->SetAutoSize(true);
    m->SetShowGrid(Grid);
    view->SetZeroBar(ZeroBar);
    // The legend and the fonts are edited as local copies, so a change takes effect only through
    // the matching setter.
    TKXBarLegend legend = view->Legend();
    legend.Visible = Legend;
    legend.LabelFont.name = titleFont.name;
    legend.LabelFont.size = kTitleFontSize;
    view->SetLegend(legend);
    m->SetGridColor(Colors::clSilver);
    m->SetTitle(Expand(Title));
    view->SetBarSize(BarWidth);
    // Gap and height are stored in hundredths: 25 becomes 0.25 and 400 becomes 4.
    view->SetBarGap(BarGap * 0.01);
    view->SetBarAspect(BarHeight * 0.01);

    TKXGraphAxis *axis = view->Axis();
    FontValue labelFont = axis->GetLabelFont();
    labelFont.name = QStringLiteral("Arial");
    axis->SetLabelFont(labelFont);
    axis->SetShowMaxArrow(false);
    view->CategoryAxis()->SetShowMaxArrow(false);
    FontValue axisTitleFont = axis->GetTitleFont();
    axisTitleFont.name = titleFont.name;
    axisTitleFont.size = kAxisTitleFontSize;
    axis->SetTitleFont(axisTitleFont);
    axis->SetRange(EvaluateSetting(*AxisMin, QStringLiteral("axis min")),
                   EvaluateSetting(*AxisMax, QStringLiteral("axis max")));
    axis->SetTickSpacing(EvaluateSetting(*AxisTickSpacing, QStringLiteral("axis tick spacing")));
    axis->SetLabelSpacing(AxisLabelSpacing);
    axis->SetTitle(Expand(AxisTitle));
    axis->SetAltTitlePos(AxisTitleVertical);
    axis->SetOrigin(aoMinimum);
    m->SetTitlePosition(tpTop);
    view->SetOrientation(Horizontal ? barHorizontal : barVertical);

    for (const auto &bar : m_bars) {
        if (!bar->Shown)
            continue;
        double value = 0;
        try {
            // The value is evaluated before the bar part is created, so a failing one leaves no
            // empty bar behind.
            value = bar->Value->EvaluateDouble();
        } catch (const std::exception &e) {
            // The bar is left out; the chart shows the others.
            LogError(QStringLiteral("Error creating bar <%1> for graph %2.").arg(bar->Text, Name()), e);
            continue;
        }
        auto *part = new TKXBar(view);
        part->SetBarValue(value);
        part->SetColor(bar->Color);
        part->SetOutlineColor(bar->LineColor);
        part->SetText(Expand(bar->Text));
        part->SetHideFromLegend(bar->HideFromLegend);
    }
    // Invisible labels get no part in the view, though WriteXml still saves them.
    for (const auto &label : m_labels)
        if (label->Visible)
            label->CreateGraphPartOn(control);
    view->SetUseLetters(UseLetters);
    // Dismissing the guard keeps EndUpdate from running twice. It is called by hand here so that
    // the update has ended before FitChart runs.
    laidOut.dismiss();
    view->EndUpdate();
    control->FitChart();
}
