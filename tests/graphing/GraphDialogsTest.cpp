// The slider dialog and the data-plot dialog on graphs of a loaded problem:
// slider steps and values, the animation stepped frame by frame, Reset,
// the highlighted values, the graph going away mid-animation, and the
// data sets chosen and plotted.
#include "graphing/XYGraphFixture.h"

#include "graph/KXGraphScatter.h"
#include "graphing/xy/FormDataGrapher.h"
#include "graphing/xy/FormInteractions.h"
#include "graphing/xy/QMXDataGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/xy/QMXXYPlot.h"
#include "platform/ui/UiService.h"
#include "problem/QMXVariable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace xygraphtest;

namespace {

struct ScopedUi {
    ScriptedUiService service;
    ScopedUiService installed{&service};
};

// Coffee demand shifted by the price of tea; the Y axis shows currency
// with separators. Three more sliders on "z": an empty range, a zero
// increment and a minimum that cannot be evaluated.
const char *const kCoffee =
    R"(<var name="pt" type="real" format="$#.##" comments="Price of tea"><constraint><incl><expr>2.5</expr></incl></constraint></var>)"
    R"(<var name="z" type="real" format="#.##" comments="Other"><constraint><incl><expr>3</expr></incl></constraint></var>)"
    R"(<xygraph name="g" size="large"><xaxis min="0" max="40" tickspacing="5" format="#.#"/>)"
    R"(<yaxis min="0" max="4000" tickspacing="500" format="$#,###"/>)"
    R"(<plot type="data" label="d" title="Demand" linecolor="clBlue" shiftcolor="clRed" drawlines="1">)"
    R"(<interaction xaxis="1" yaxis="1" plotlinks="s.yy"><param varname="pt" min="0" max="10" inc="0.5"/>)"
    R"(<param varname="z" min="3" max="3" inc="1"/><param varname="z" min="1" max="5" inc="0"/>)"
    R"(<param varname="z" min="1+" max="5" inc="1"/></interaction>)"
    R"q(<data><pt x="0" y="100*(20+~pt)"/><pt x="20+~pt" y="0"/></data></plot>)q"
    R"(<plot type="data" label="s" drawlines="1"><data><pt x="0" y="200"/><pt x="40" y="3800"/></data></plot>)"
    R"(</xygraph>)";

struct Sliders : ::testing::Test {
    ScopedUi ui;
    std::unique_ptr<TQMXProblem> problem = loadProblem(kCoffee);
    TQMXXYGraph *graph = graphOf(*problem);
    TQMXXYGraphControl *control = new TQMXXYGraphControl();
    TfrmInteractions *form = nullptr;

    Sliders()
    {
        graph->ConfigureControl(control, true);
        form = qobject_cast<TfrmInteractions *>(problem->ShowInteractions(graph, control, 0, 0));
    }
    ~Sliders() override { delete control; }
    double pt() const
    {
        return qobject_cast<TQMXVariable *>(problem->ExprContext()->FindObject(QStringLiteral("pt")))->GetValue().toDouble();
    }
    // The student drags the thumb to a position and lets go.
    void drag(QSlider *slider, int position)
    {
        slider->setSliderDown(true);
        slider->setValue(position);
        slider->setSliderDown(false);
    }
};

} // namespace

TEST_F(Sliders, OneSliderPerParameterWithItsSteps)
{
    ASSERT_TRUE(form);
    EXPECT_EQ(problem->ToolWindow(), form);
    EXPECT_EQ(form->windowTitle(), "Graph Interactions");
    // One curve to explore: no list, its title in the label.
    EXPECT_FALSE(form->PlotList()->isVisibleTo(form));
    EXPECT_EQ(form->SelectLabel()->text(), "Demand");
    ASSERT_EQ(form->SliderCount(), 4);
    EXPECT_EQ(form->Slider(0)->maximum(), 20);
    EXPECT_EQ(form->Slider(0)->value(), 5);
    EXPECT_EQ(form->ValueLabel(0)->text(), "$2.50");
    EXPECT_EQ(form->findChild<QLabel *>("lblMin0")->text(), "$0.00");
    EXPECT_EQ(form->findChild<QLabel *>("lblMax0")->text(), "$10.00");
    // An empty range has no step and shows its minimum.
    EXPECT_EQ(form->Slider(1)->maximum(), 0);
    EXPECT_EQ(form->ValueLabel(1)->text(), "3.00");
    // A zero increment is reported and gives a step per unit.
    EXPECT_EQ(form->Slider(2)->maximum(), 4);
    const auto &requests = ui.service.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].text.startsWith("Increment for parameter z is set to zero.")) << requests[0].text.toStdString();
    EXPECT_TRUE(requests[1].text.startsWith("Error getting min value for variable z\nExpression: 1+\r\nError: "))
        << requests[1].text.toStdString();
    // The slider of a failing minimum does nothing.
    drag(form->Slider(3), 1);
    EXPECT_FALSE(form->IsAnimating());

    EXPECT_DOUBLE_EQ(TfrmInteractions::ValueAt(3, 3, 0, 0), 3);
    EXPECT_EQ(TfrmInteractions::PositionOf(3, 3, 3, 0), 0);
    EXPECT_EQ(TfrmInteractions::StepCount(0, 10, 0.5), 20);
    EXPECT_EQ(TfrmInteractions::StepCount(10, 0, 1), 0);
    EXPECT_EQ(TfrmInteractions::StepCount(0, 1, 1e-9), 100000);
}

TEST_F(Sliders, ReleaseAnimatesElevenFramesAndResetRestores)
{
    ASSERT_TRUE(form);
    // Holding the thumb shows the value but leaves the graph.
    form->Slider(0)->setSliderDown(true);
    form->Slider(0)->setValue(10);
    EXPECT_EQ(form->ValueLabel(0)->text(), "$5.00");
    EXPECT_FALSE(form->IsAnimating());
    EXPECT_DOUBLE_EQ(pt(), 2.5);

    form->Slider(0)->setSliderDown(false);
    ASSERT_TRUE(form->IsAnimating());
    EXPECT_TRUE(graph->InteractionStarted());
    std::vector<double> frames{pt()};
    while (form->IsAnimating()) {
        form->StepAnimation();
        frames.push_back(pt());
    }
    ASSERT_EQ(frames.size(), 11u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_DOUBLE_EQ(frames[i], 2.5 + 0.25 * double(i)) << i;
    // The graph shows the new curve in the shift colour over the old one.
    auto *current = static_cast<TKXGraphScatter *>(control->Model()->GetPlot(0));
    EXPECT_EQ(current->GetColor(), Colors::clRed);
    EXPECT_EQ(current->Hint, "Demand\r\nPrice of tea = $5.00");
    TKXGraphPt p;
    ASSERT_TRUE(current->OnGetDataValue(current, 0, p));
    EXPECT_DOUBLE_EQ(p.Y, 2500);

    // Letting go where it was pressed runs nothing.
    form->Slider(0)->setSliderDown(true);
    form->Slider(0)->setSliderDown(false);
    EXPECT_FALSE(form->IsAnimating());

    form->ResetButton()->click();
    EXPECT_DOUBLE_EQ(pt(), 2.5);
    EXPECT_FALSE(graph->InteractionStarted());
    EXPECT_EQ(form->Slider(0)->value(), 5);
    EXPECT_EQ(static_cast<TKXGraphScatter *>(control->Model()->GetPlot(0))->GetColor(), Colors::clBlue);
}

TEST_F(Sliders, ChosenValuesKeepTheirNumbersAndMarkLinkedCurves)
{
    ASSERT_TRUE(form && form->YValues());
    QComboBox *y = form->YValues();
    ASSERT_EQ(y->count(), 3);
    EXPECT_EQ(y->itemText(0), "Select a value to plot");
    EXPECT_EQ(y->itemText(1), "$   0"); // as the axis labels its ticks
    EXPECT_EQ(y->itemText(2), "$2,250");
    form->YValueChange(2);
    TQMXXYPlot *demand = graph->GetPlot(0), *supply = graph->GetPlot(1);
    ASSERT_EQ(demand->GetMarkerCount(), 1);
    EXPECT_DOUBLE_EQ(demand->GetMarker(0).Value, 2250);
    EXPECT_EQ(demand->GetMarker(0).Axis, 1);
    EXPECT_EQ(demand->GetMarker(0).Color, Colors::clRed);
    ASSERT_EQ(supply->GetMarkerCount(), 1);
    EXPECT_EQ(supply->GetMarker(0).SourcePlot, demand);
    EXPECT_EQ(supply->GetMarker(0).LinkKind, lkYY);
    // A second choice greys the first.
    form->YValueChange(1);
    EXPECT_EQ(demand->GetMarker(0).Color, Colors::clGray);
    EXPECT_EQ(demand->GetMarker(1).Color, Colors::clRed);

    QComboBox *x = form->XValues();
    ASSERT_TRUE(x);
    EXPECT_EQ(x->itemText(1), "0.0");
    EXPECT_EQ(x->itemText(2), "22.5");
}

TEST_F(Sliders, TheGraphGoingAwayStopsTheAnimation)
{
    ASSERT_TRUE(form);
    drag(form->Slider(0), 0);
    form->StepAnimation();
    ASSERT_TRUE(form->IsAnimating());
    delete control;
    control = nullptr;
    EXPECT_FALSE(form->IsAnimating());
    EXPECT_FALSE(form->isVisible());
    form->StepAnimation(); // nothing left to draw on

    // Freeing the problem mid-animation frees its window.
    control = new TQMXXYGraphControl();
    graph->ConfigureControl(control, true);
    QPointer<TfrmInteractions> again = qobject_cast<TfrmInteractions *>(problem->ShowInteractions(graph, control, 0, 0));
    ASSERT_EQ(again.data(), form); // reused
    drag(form->Slider(0), 20);
    ASSERT_TRUE(form->IsAnimating());
    problem.reset();
    EXPECT_TRUE(again.isNull());
}

TEST_F(Sliders, ClosingMidAnimationLandsOnTheChosenValue)
{
    ASSERT_TRUE(form);
    form->show();
    drag(form->Slider(0), 20);
    form->StepAnimation();
    form->CloseButton()->click();
    EXPECT_FALSE(form->IsAnimating());
    EXPECT_DOUBLE_EQ(pt(), 10);
}

// ---- the data-plot dialog ----

namespace {

// Three data sets, the second naming no array.
const char *const kMacro =
    R"(<array name="t" comments="Year"><data expr="[2018, 2019, 2020]"/></array>)"
    R"(<array name="u" comments="Unemployment"><data expr="[3.9, 3.7, 8.1]"/></array>)"
    R"(<array name="v" comments="Inflation"><data expr="[2.4, 1.8, 1.2]"/></array>)"
    R"(<xygraph name="g"><datagraph><xseries arrayname="t" min="2018" max="2020" inc="1"/>)"
    R"(<yseries arrayname="u" min="0" max="10" inc="2"/><yseries arrayname="gone" min="0" max="1" inc="1"/>)"
    R"(<yseries arrayname="v" min="0" max="4" inc="1"/></datagraph>)"
    R"(<plot type="data"><interaction xaxis="1"/><data><pt x="0" y="0"/></data></plot></xygraph>)";

struct DataPlots : ::testing::Test {
    std::unique_ptr<TQMXProblem> problem = loadProblem(kMacro);
    TQMXXYGraph *graph = graphOf(*problem);
    TQMXXYGraphControl control;
    TfrmDataGrapher *form = nullptr;

    DataPlots()
    {
        graph->ConfigureControl(&control, true);
        // The click opens the data grapher: the graph has data sets.
        control.OnContentClick(&control, 0, 0);
        form = qobject_cast<TfrmDataGrapher *>(problem->ToolWindow());
    }
    static QStringList items(const QComboBox *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }
};

} // namespace

TEST_F(DataPlots, ListsPerModeAndTheirCaptions)
{
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Data Grapher");
    ASSERT_EQ(form->Lists().size(), 2u);
    EXPECT_EQ(items(form->Lists()[0]), QStringList({"None", "Unemployment", "Inflation"}));
    EXPECT_TRUE(problem->Log().join('\n').contains("there is no array <gone>"));
    form->TimeSeriesButton()->click();
    EXPECT_EQ(form->Lists().size(), 3u);
    EXPECT_FALSE(form->PlotButton()->isEnabled());

    // In scatter mode Plot needs both lists.
    form->ScatterButton()->click();
    ASSERT_EQ(form->Lists().size(), 2u);
    form->Lists()[0]->setCurrentIndex(1);
    emit form->Lists()[0]->activated(1);
    EXPECT_FALSE(form->PlotButton()->isEnabled());
    form->Lists()[1]->setCurrentIndex(2);
    emit form->Lists()[1]->activated(2);
    EXPECT_TRUE(form->PlotButton()->isEnabled());
}

TEST_F(DataPlots, EachEntryPlotsItsOwnDataSet)
{
    ASSERT_TRUE(form);
    // "Inflation" follows the missing set: it is data set 2, not 1.
    QComboBox *first = form->Lists()[0];
    first->setCurrentIndex(2);
    emit first->activated(2);
    EXPECT_EQ(TfrmDataGrapher::ChosenSet(first), 2);
    form->PlotButton()->click();
    TQMXDataGraph *data = graph->DataGraph();
    EXPECT_EQ(data->PlotMode, dpTwoAxes);
    EXPECT_TRUE(data->GetSet(2)->Selected);
    EXPECT_FALSE(data->GetSet(1)->Selected);
    // After the graph's own curve.
    ASSERT_EQ(control.Model()->GetPlotCount(), 2);
    auto *series = static_cast<TKXGraphScatter *>(control.Model()->GetPlot(1));
    EXPECT_EQ(series->Hint, "Inflation");
    TKXGraphPt p;
    ASSERT_TRUE(series->OnGetDataValue(series, 2, p));
    EXPECT_DOUBLE_EQ(p.X, 2020);
    EXPECT_DOUBLE_EQ(p.Y, 1.2);

    // Reset clears the plot but keeps the lists' choices.
    form->ResetButton()->click();
    EXPECT_EQ(data->PlotMode, dpNothing);
    EXPECT_EQ(control.Model()->GetPlotCount(), 1); // the graph's own curve
    EXPECT_EQ(first->currentIndex(), 2);
}

TEST_F(DataPlots, ScatterPlotsOneSetAgainstAnother)
{
    ASSERT_TRUE(form);
    form->ScatterButton()->click();
    form->PlotLinesBox()->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        form->Lists()[size_t(i)]->setCurrentIndex(i + 1);
        emit form->Lists()[size_t(i)]->activated(i + 1);
    }
    form->PlotButton()->click();
    ASSERT_EQ(control.Model()->GetPlotCount(), 2);
    auto *scatter = static_cast<TKXGraphScatter *>(control.Model()->GetPlot(1));
    EXPECT_TRUE(scatter->GetDrawLines());
    int start = 0, count = 0;
    scatter->OnGetDataRange(scatter, start, count);
    EXPECT_EQ(count, 3);
    TKXGraphPt p;
    ASSERT_TRUE(scatter->OnGetDataValue(scatter, 2, p));
    EXPECT_DOUBLE_EQ(p.X, 8.1);
    EXPECT_DOUBLE_EQ(p.Y, 1.2);
    EXPECT_EQ(control.Model()->AxisX()->GetTitle(), "Unemployment");
    EXPECT_EQ(control.Model()->AxisY()->GetTitle(), "Inflation");

    // The slider dialog replaces the data grapher.
    QPointer<QWidget> old(form);
    problem->ShowInteractions(graph, &control, 0, 0);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(qobject_cast<TfrmInteractions *>(problem->ToolWindow()));
}

// A slider's steps are the range over the increment rounded to the nearest
// whole number: decimal increments that a double holds a little off (0.01,
// 0.1) still give their full count.
TEST(SliderSteps, RangeOverIncrementRoundedToTheNearestWhole)
{
    const struct {
        double min, max, increment;
        int steps;
    } cases[] = {
        {0.02, 0.12, 0.01, 10}, {0, 0.7, 0.1, 7}, {0.1, 0.3, 0.1, 2}, {1.1, 1.7, 0.2, 3},
        {0, 10, 3, 3},          {0, 10, 0.3, 33}, {0, 1, 0.15, 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfrmInteractions::StepCount(c.min, c.max, c.increment), c.steps)
            << c.min << ".." << c.max << " by " << c.increment;
}
