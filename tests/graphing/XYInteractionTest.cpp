// Interactions and data graphs of the XY graph: plot links, what is
// written, the values an exploration remembers and the texts that tell
// them, the data graph's drawing of the chosen sets.
#include "graphing/XYGraphFixture.h"

#include "graph/KXGraphScatter.h"
#include "graphing/xy/QMXDataGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/xy/QMXXYPlot.h"
#include "graphing/xy/QMXXYPlotData.h"
#include "problem/QMXVariable.h"

using namespace xygraphtest;

namespace {

// Two graphs: "g" with the curves "d" (explored) and "s", "h" with "k".
const char *const kTwoGraphs =
    R"(<var name="a" type="real" format="#.--" comments="Income ~unit"><constraint><incl><expr>2</expr></incl></constraint></var>)"
    R"(<var name="unit" type="int"><constraint><incl><expr>7</expr></incl></constraint></var>)"
    R"(<xygraph name="g" graphlinks="h">)"
    R"(<plot type="data" label="d" title="Demand" linecolor="clBlue" shiftcolor="clRed" drawlines="1">)"
    R"(<interaction xaxis="1" plotlinks="h:k.YX, s, .xy, nosuch.yy, x:s"><param varname="a" min="0" max="10" inc="0.5"/></interaction>)"
    R"(<data><pt x="0" y="~a"/><pt x="4" y="0"/></data></plot>)"
    R"(<plot type="data" label="s"><interaction plotlinks="d"/><data><pt x="0" y="0"/></data></plot>)"
    R"(</xygraph>)"
    R"(<xygraph name="h"><plot type="function" label="k" fx="x"/></xygraph>)";

// Looks the object up in the problem's expression context. The result is null if the object found
// is not a variable, and the tests use it unchecked, so the name must be that of a variable in the
// loaded XML.
TQMXVariable *variable(TQMXProblem &problem, const char *name)
{
    return qobject_cast<TQMXVariable *>(problem.ExprContext()->FindObject(QString::fromLatin1(name)));
}

} // namespace

TEST(XYInteraction, PlotLinksNameGraphPlotAndKind)
{
    auto problem = loadProblem(kTwoGraphs);
    TQMXXYGraph *g = graphOf(*problem), *h = graphOf(*problem, "h");
    ASSERT_TRUE(g && h);
    // A link reads as graph:plot.kind, with graph and kind optional. Without a graph the one doing
    // the parsing is meant, and a missing or unknown kind becomes lkXX, as "s.what" shows. A
    // failed parse still fills what it could: ".xy" keeps the graph and the kind but has no plot
    // name, while "x:s" keeps the name "s" but has a null graph.
    struct Case {
        const char *text;
        bool found;
        TQMXXYGraph *graph;
        const char *plot;
        int kind;
    } cases[] = {
        {"h:k.YX", true, h, "k", lkYX},  {"s", true, g, "s", lkXX},        {"d.yy", true, g, "d", lkYY},
        {"s.what", true, g, "s", lkXX},  {".xy", false, g, "", lkXY},      {"x:s", false, nullptr, "s", lkXX},
        {"g:d.Xy", true, g, "d", lkXY},
    };
    for (const Case &c : cases) {
        // A fresh result for each row keeps a failed parse from passing on values left by the row
        // before.
        TQMXPlotLinkInfo info;
        EXPECT_EQ(g->ParsePlotLink(QString::fromLatin1(c.text), info), c.found) << c.text;
        EXPECT_EQ(info.Graph, c.graph) << c.text;
        EXPECT_EQ(info.PlotName, QLatin1String(c.plot)) << c.text;
        EXPECT_EQ(info.LinkKind, c.kind) << c.text;
        // The plot pointer is set exactly when the parse succeeds, so callers may test either.
        EXPECT_EQ(info.Plot != nullptr, c.found) << c.text;
    }
}

TEST(XYInteraction, WritingDropsDeadLinksAndEmptyInteractions)
{
    auto problem = loadProblem(kTwoGraphs);
    TQMXXYGraph *g = graphOf(*problem);
    EXPECT_TRUE(g->HasInteractions());
    EXPECT_FALSE(g->HasDataGraph());
    // Only plot links: empty, not written, and no reason to click.
    EXPECT_TRUE(g->GetPlot(1)->Interaction()->IsEmpty());
    // Of the five links on plot d, two survive: ".xy" names no plot, "nosuch.yy" an unknown plot
    // and "x:s" an unknown graph. The kind of "s" is not written because it is the default, and
    // the blanks after the commas go as well.
    const QString written = writtenGraph(*g);
    EXPECT_TRUE(written.contains(R"(<Interaction xaxis="1" plotlinks="h:k.YX,s"><Param varname="a" min="0" max="10" inc="0.5"/></Interaction>)"))
        << written.toStdString();
    // The trailing blank makes the search match opening tags only, so one hit means that the
    // links-only interaction of plot s was left out.
    EXPECT_EQ(written.count(QStringLiteral("Interaction ")), 1);
    EXPECT_EQ(g->GetPlot(0)->Interaction()->GetLinkCount(), 2);

    // An interaction holding nothing but links does not make the graph interactive, even when it
    // is the only one.
    auto onlyLinks = loadProblem(R"(<xygraph name="g"><plot type="data"><interaction plotlinks="x"/></plot></xygraph>)");
    EXPECT_FALSE(graphOf(*onlyLinks)->HasInteractions());
}

TEST(XYInteraction, ExplorationRemembersTheFirstValueAndTellsChanges)
{
    auto problem = loadProblem(kTwoGraphs);
    TQMXXYGraph *g = graphOf(*problem);
    TQMXVariable *a = variable(*problem, "a");
    TQMXXYInteraction *interaction = g->GetPlot(0)->Interaction();
    // The parameter points to its variable. The test sets that pointer itself before asking for
    // the texts.
    interaction->GetParam(0)->Variable = a;

    // Saving has to come before the change, since it records the value the variable has at that
    // moment, here 2.
    g->SaveVariableValue(QStringLiteral("a"));
    a->SetValue(Variant(5.5));
    g->SaveVariableValue(QStringLiteral("A")); // the first saving wins
    EXPECT_DOUBLE_EQ(g->GetSavedValue(QStringLiteral("a")).toDouble(), 2);
    // A name that was never saved gives an empty value, not a zero.
    EXPECT_TRUE(g->GetSavedValue(QStringLiteral("b")).isEmpty());

    g->UpdateInteractionTexts();
    // The text is the variable's comment with references filled in, then the value: "Income ~unit"
    // with unit = 7 and a = 5.5 becomes "Income 7 = 5.5". The initial text uses the saved 2
    // instead.
    EXPECT_EQ(interaction->CurrentText, "Income 7 = 5.5");
    EXPECT_EQ(interaction->InitialText, "Income 7 = 2");

    // Back within the tolerance: no line.
    a->SetValue(Variant(2.0001));
    // 2.0001 is only 0.0001 away from the saved 2 and counts as unchanged, so the earlier text
    // must be cleared and not left standing.
    g->UpdateInteractionTexts();
    EXPECT_TRUE(interaction->CurrentText.isEmpty());

    a->SetValue(Variant(9.0));
    // Restoring writes the saved 2 back over the 9 and then forgets it, so that a later
    // exploration can save a new starting value.
    g->RestoreVariableValues();
    EXPECT_DOUBLE_EQ(a->GetValue().toDouble(), 2);
    EXPECT_FALSE(g->HasSavedValues());
}

TEST(XYInteraction, StartedExplorationDrawsTheShiftedCurveOverTheInitialOne)
{
    auto problem = loadProblem(kTwoGraphs);
    TQMXXYGraph *g = graphOf(*problem);
    TQMXVariable *a = variable(*problem, "a");
    g->GetPlot(0)->Interaction()->GetParam(0)->Variable = a;
    // The order matters: the starting value 2 is saved first, then the exploration starts, and
    // only then does the variable change to 6. ResetValue follows the change and comes before the
    // drawing.
    g->SaveVariableValue(QStringLiteral("a"));
    g->StartInteraction();
    a->SetValue(Variant(6.0));
    g->ResetValue();
    g->UpdateInteractionTexts();
    TQMXXYGraphControl control;
    g->ConfigureControl(&control, false);

    // Plot s may add further parts, so only a lower bound is asked for. Stopping here protects the
    // two index accesses and unchecked casts that follow.
    ASSERT_GE(control.Model()->GetPlotCount(), 2);
    auto *current = static_cast<TKXGraphScatter *>(control.Model()->GetPlot(0));
    auto *initial = static_cast<TKXGraphScatter *>(control.Model()->GetPlot(1));
    // While exploring, the current curve comes first and takes shiftcolor; the initial one follows
    // in the ordinary linecolor.
    EXPECT_EQ(current->GetColor(), Colors::clRed);
    EXPECT_EQ(initial->GetColor(), Colors::clBlue);
    EXPECT_EQ(current->Hint, "Demand\r\nIncome 7 = 6");
    EXPECT_EQ(initial->Hint, "Demand\r\nIncome 7 = 2");
    TKXGraphPt pt;
    // Points are fetched through a callback by index. Point 0 has y="~a", so the current curve
    // gives 6 while the initial one still gives the saved 2, although the variable itself now
    // holds 6.
    ASSERT_TRUE(current->OnGetDataValue(current, 0, pt));
    EXPECT_DOUBLE_EQ(pt.Y, 6);
    ASSERT_TRUE(initial->OnGetDataValue(initial, 0, pt));
    EXPECT_DOUBLE_EQ(pt.Y, 2);

    g->EndInteraction();
    // A new control shows the graph after the exploration has ended, when plot 0 is back in its
    // ordinary colour.
    TQMXXYGraphControl plain;
    g->ConfigureControl(&plain, false);
    EXPECT_EQ(static_cast<TKXGraphScatter *>(plain.Model()->GetPlot(0))->GetColor(), Colors::clBlue);
    EXPECT_TRUE(bool(plain.OnContentClick)); // the click opens the dialog
}

// ---- the data graph ----

namespace {

const char *const kData =
    R"(<array name="t" comments="Year"><data expr="[1, 2, 3]"/></array>)"
    R"(<array name="u" comments="Unemployment"><data expr="[5, 6, 7]"/></array>)"
    R"(<array name="v" comments="Inflation"><data expr="[-1, 2]"/></array>)"
    R"(<xygraph name="g"><datagraph numbersets="4">)"
    R"(<xseries arrayname="t" min="0" max="4" inc="0"/>)"
    R"(<YSeries arrayname="u" min="0" max="10" inc="2" format="#.#"/>)"
    R"(<yseries arrayname="missing" min="0" max="1" inc="1"/>)"
    R"(<YSeries arrayname="v" min="-5" max="5" inc="1" format="#"/>)"
    R"(</datagraph></xygraph>)";

} // namespace

TEST(XYDataGraph, ReadsAndWritesItsSets)
{
    auto problem = loadProblem(kData);
    TQMXXYGraph *g = graphOf(*problem);
    ASSERT_TRUE(g->HasDataGraph());
    TQMXDataGraph *data = g->DataGraph();
    // The numbersets attribute is kept as given and is not derived from the three Y series that
    // were read. The series whose array is missing counts among those three.
    EXPECT_EQ(data->NumberSets, 4);
    EXPECT_EQ(data->GetSetCount(), 3);
    EXPECT_EQ(data->XSet.ArrayName, "t");
    // Element names are read in either case but written as XSeries and YSeries, whatever the
    // source used.
    EXPECT_TRUE(writtenGraph(*g).contains(
        R"(<datagraph numbersets="4"><XSeries arrayname="t" min="0" max="4" inc="0"/>)"
        R"(<YSeries arrayname="u" min="0" max="10" inc="2" format="#.#"/>)"))
        << writtenGraph(*g).toStdString();

    // Neither Y sets nor an X array: not written, no data graph.
    auto empty = loadProblem(R"(<xygraph name="g"><datagraph><xseries arrayname=" "/></datagraph></xygraph>)");
    EXPECT_FALSE(graphOf(*empty)->HasDataGraph());
    EXPECT_FALSE(writtenGraph(*graphOf(*empty)).contains(QStringLiteral("datagraph")));
}

TEST(XYDataGraph, SeriesWidenTheRangeAndSkipMissingArrays)
{
    auto problem = loadProblem(kData);
    TQMXXYGraph *g = graphOf(*problem);
    TQMXDataGraph *data = g->DataGraph();
    data->SelectSet(0, 0);
    data->SelectSet(1, 0); // its array is missing: no series, the others stay
    data->SelectSet(2, 0);
    data->PlotMode = dpSeries;
    TQMXXYGraphControl control;
    g->ConfigureControl(&control, false);
    ASSERT_EQ(control.Model()->GetPlotCount(), 2);
    auto *first = static_cast<TKXGraphScatter *>(control.Model()->GetPlot(0));
    auto *second = static_cast<TKXGraphScatter *>(control.Model()->GetPlot(1));
    EXPECT_EQ(first->GetColor(), Colors::clBlue);
    EXPECT_EQ(second->GetColor(), Colors::clRed);
    EXPECT_EQ(second->Hint, "Inflation");
    // The shared Y axis covers the ranges of the drawn sets together: 0 to 10 and -5 to 5 give -5
    // to 10.
    EXPECT_DOUBLE_EQ(control.Model()->AxisY()->GetMinimum(), -5);
    EXPECT_DOUBLE_EQ(control.Model()->AxisY()->GetMaximum(), 10);
    EXPECT_DOUBLE_EQ(control.Model()->AxisY()->GetTickSpacing(), 0);
    EXPECT_EQ(control.Model()->AxisY()->GetLabelSpacing(), -1);
    EXPECT_EQ(control.Model()->AxisY()->GetValueFormat(), ""); // the formats differ
    EXPECT_EQ(control.Model()->AxisX()->GetLabelSpacing(), -1); // X increment 0
    EXPECT_EQ(control.Model()->AxisX()->GetTitle(), "Year");

    // The shorter array bounds the points.
    int start = -1, count = -1;
    // Both outputs start at -1, so the 2 must come from the callback: the X array has three
    // values, but the Inflation array has two.
    second->OnGetDataRange(second, start, count);
    EXPECT_EQ(count, 2);
    TKXGraphPt pt;
    ASSERT_TRUE(second->OnGetDataValue(second, 1, pt));
    EXPECT_DOUBLE_EQ(pt.X, 2);
    EXPECT_DOUBLE_EQ(pt.Y, 2);
}

TEST(XYDataGraph, TwoAxesAndScatter)
{
    auto problem = loadProblem(kData);
    TQMXXYGraph *g = graphOf(*problem);
    TQMXDataGraph *data = g->DataGraph();
    data->SelectSet(0, 0);
    // The second argument tells the axes apart: set 0 is chosen for the first and set 2 for the
    // second, which dpTwoAxes draws against the alternate Y axis.
    data->SelectSet(2, 1);
    data->PlotMode = dpTwoAxes;
    TQMXXYGraphControl control;
    g->ConfigureControl(&control, false);
    ASSERT_EQ(control.Model()->GetPlotCount(), 2);
    EXPECT_TRUE(control.Model()->GetPlot(1)->GetUseAltYAxis());
    EXPECT_TRUE(control.Model()->AltAxisY()->GetVisible());
    EXPECT_EQ(control.Model()->AltAxisY()->GetTitle(), "Inflation");
    EXPECT_EQ(control.Model()->AltAxisY()->GetColor(), Colors::clRed);
    // With an axis of its own the set keeps its own minimum instead of sharing a widened range.
    EXPECT_DOUBLE_EQ(control.Model()->AltAxisY()->GetMinimum(), -5);

    data->ClearSelection();
    data->ScatterX = 0;
    data->ScatterY = 2;
    data->PlotMode = dpScatter;
    // The control is reused on purpose: the two plots from before must be replaced, leaving one
    // rather than three.
    g->ConfigureControl(&control, false);
    ASSERT_EQ(control.Model()->GetPlotCount(), 1);
    auto *scatter = static_cast<TKXGraphScatter *>(control.Model()->GetPlot(0));
    EXPECT_EQ(scatter->GetSymbols(), grCircle);
    EXPECT_EQ(control.Model()->AxisX()->GetTitle(), "Unemployment");
    TKXGraphPt pt;
    // Scatter pairs two Y sets by position, so the first elements of sets 0 and 2, 5 and -1, make
    // the first point. The X array takes no part.
    ASSERT_TRUE(scatter->OnGetDataValue(scatter, 0, pt));
    EXPECT_DOUBLE_EQ(pt.X, 5);
    EXPECT_DOUBLE_EQ(pt.Y, -1);

    // A missing array draws nothing.
    data->ScatterY = 1;
    g->ConfigureControl(&control, false);
    EXPECT_EQ(control.Model()->GetPlotCount(), 0);
}
