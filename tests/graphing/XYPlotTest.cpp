/*
 * Checks how each kind of XY plot turns its attributes into points, bars, limits and labels. The
 * first group of tests reads a bare graph, casts a plot to its concrete class and calls its
 * evaluation methods directly; two tests work on plain point lists without any graph. Where the
 * number of drawn parts matters, the graph is poured into a control with ConfigureControl and the
 * control's model is counted. The last tests load a whole problem, since they need its variables,
 * arrays and log.
 */
#include "graphing/XYGraphFixture.h"

#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/xy/QMXXYPlotData.h"
#include "graphing/xy/QMXXYPlotFunc.h"
#include "graphing/xy/QMXXYPlotHistogram.h"
#include "graphing/xy/QMXXYPlotLinear.h"
#include "graphing/xy/QMXXYPlotNormal.h"
#include "graphing/xy/QMXXYPlotParam.h"

#include <cmath>

using namespace xygraphtest;

namespace {

// Casts a plot to the class a test expects. A wrong class is reported with EXPECT because the
// ASSERT macros return without a value and cannot stand in a function that returns one. The null
// pointer is still returned, so the index and type must match the XML.
template <class T> T *plotOf(TQMXXYGraph &graph, int index = 0)
{
    auto *plot = dynamic_cast<T *>(graph.GetPlot(index));
    EXPECT_TRUE(plot);
    return plot;
}

// Compares a point with expected coordinates to within 1e-9. An expected NaN, which marks a gap,
// matches only a NaN, since a plain comparison with NaN would always fail; a NaN where a number is
// expected also fails.
bool same(const TKXGraphPt &p, double x, double y)
{
    auto eq = [](double a, double b) { return std::isnan(b) ? std::isnan(a) : std::fabs(a - b) < 1e-9; };
    return eq(p.X, x) && eq(p.Y, y);
}

} // namespace

TEST(XYPlots, LinearPlotDirectionAndEndPoints)
{
    // The attributes describe the line a*x + b*y = c. For 0.5x + y = 1 the x range -10 to 10 gives
    // y = 6 and y = -4; for 2x + y = 0 the y range -5 to 8 gives x = 2.5 and x = -4. Choosing the
    // direction by steepness also keeps the vertical line from dividing by b = 0.
    struct Case {
        const char *a, *b, *c;
        bool ofY;
        bool hasEnds;
        TKXGraphPt p1, p2;
    } cases[] = {
        // A vertical line x = 2 is drawn as x of y and ends on the y range.
        {"1", "0", "2", true, true, {2, -5}, {2, 8}},
        // A flat line is y of x and ends on the x range.
        {"0.5", "1", "1", false, true, {-10, 6}, {10, -4}},
        // A steep one is x of y.
        {"2", "1", "0", true, true, {2.5, -5}, {-4, 8}},
        // No line at all: no ends; the part still draws as x of y.
        {"0", "0", "1", true, false, {}, {}},
    };
    for (const Case &c : cases) {
        auto graph = readGraph(QStringLiteral(R"(<xygraph><xaxis min="-10" max="10"/><yaxis min="-5" max="8"/>)"
                                              R"(<plot type="linear" a="%1" b="%2" c="%3"/></xygraph>)")
                                   .arg(c.a, c.b, c.c));
        auto *plot = plotOf<TQMXXYPlotLinear>(*graph);
        EXPECT_EQ(plot->IsFunctionOfY(), c.ofY) << c.a << " " << c.b;
        TKXGraphPt p1, p2;
        // The end points mean something only when the call returns true, so they are compared only
        // in that case.
        ASSERT_EQ(plot->GetEndPoints(p1, p2), c.hasEnds) << c.a << " " << c.b;
        if (c.hasEnds) {
            EXPECT_TRUE(same(p1, c.p1.X, c.p1.Y)) << p1.X << "," << p1.Y;
            EXPECT_TRUE(same(p2, c.p2.X, c.p2.Y)) << p2.X << "," << p2.Y;
        }
    }
}

TEST(XYPlots, HistogramBinsCountTheUpperEndOnlyInTheLastBar)
{
    // Each pt element is one bar with x and y as its two ends. The second runs from 20 down to 10,
    // so its ends come in reverse.
    auto graph = readGraph(R"(<xygraph><plot type="histogram" dataset="1" showhistogram="1"><data>)"
                           R"(<pt x="0" y="10" fillcolor="clTeal" linecolor="clBlack"/>)"
                           R"(<pt x="20" y="10" fillcolor="clTeal" linecolor="clBlack"/>)"
                           R"(</data></plot></xygraph>)");
    auto *histogram = plotOf<TQMXXYPlotHistogram>(*graph);
    const std::vector<double> values{0, 5, 9.99, 10, 20, 20.5, -1};
    // In data set mode 0, 5 and 9.99 fall into the first bar, 10 and 20 into the second, and 20.5
    // and -1 into none. Relative heights are still divided by all seven values, so they need not
    // add up to 1. Otherwise the values themselves are the heights: the first two, 0 and 5, are
    // taken and the rest ignored.
    struct Case {
        bool dataSet, relative;
        std::vector<double> heights;
    } cases[] = {
        {true, false, {3, 2}}, // 10 counts in the second bar only, 20 in the last bar
        {true, true, {3.0 / 7, 2.0 / 7}},
        {false, false, {0, 5}}, // one bar per element
    };
    for (const Case &c : cases) {
        // The same plot serves all rows, so Evaluate has to follow the fields as they stand at
        // each call.
        histogram->DataSet = c.dataSet;
        histogram->Relative = c.relative;
        const TQMXHistogramBars bars = histogram->Evaluate(values);
        ASSERT_EQ(bars.Heights.size(), 2u);
        EXPECT_DOUBLE_EQ(bars.Heights[0], c.heights[0]) << c.dataSet << c.relative;
        EXPECT_DOUBLE_EQ(bars.Heights[1], c.heights[1]) << c.dataSet << c.relative;
        ASSERT_TRUE(bars.Ends[1]);
        EXPECT_EQ(*bars.Ends[1], std::make_pair(10.0, 20.0)); // ends in either order
    }
    // Without values every bar is empty; too few values leave the rest at 0.
    histogram->DataSet = false;
    EXPECT_EQ(histogram->Evaluate({4}).Heights, (std::vector<double>{4, 0}));
}

TEST(XYPlots, DataArraysSpreadIntoPointsWithGaps)
{
    auto graph = readGraph(R"(<xygraph><plot type="data"><data>)"
                           R"(<pt x="[1,2,3]" y="[4,5]"/><pt x="" y="7"/><pt x="9" y="2*5"/>)"
                           R"(</data></plot></xygraph>)");
    auto *data = plotOf<TQMXXYPlotData>(*graph);
    const std::vector<TKXGraphPt> &points = data->EvaluatePoints();
    // The first element spreads to the length of its longer array, three points; the other two add
    // one each.
    ASSERT_EQ(points.size(), 5u);
    const double nan = std::nan("");
    EXPECT_TRUE(same(points[0], 1, 4));
    EXPECT_TRUE(same(points[1], 2, 5));
    EXPECT_TRUE(same(points[2], 3, nan)); // the shorter array ends: a gap
    // An empty x spoils the whole point: y is a gap too, although 7 was given.
    EXPECT_TRUE(same(points[3], nan, nan));
    EXPECT_TRUE(same(points[4], 9, 10));
}

TEST(XYPlots, ArrayExpansionStopsAtTheLimit)
{
    std::vector<TKXGraphPt> out;
    const Variant big = TQMXExpression::CreateWithText(nullptr, "[1,2,3,4,5,6]")->Evaluate();
    // Six elements do not fit under a limit of 4: four points are added and the call reports
    // false.
    EXPECT_FALSE(TQMXXYGraphComponent::ExpandPoint(big, Variant(1.0), out, 4));
    EXPECT_EQ(out.size(), 4u);
    // The limit applies to the total in the list, not to one call, so a single further point is
    // refused when four are already there.
    EXPECT_FALSE(TQMXXYGraphComponent::ExpandPoint(Variant(1.0), Variant(2.0), out, 4));
    EXPECT_EQ(out.size(), 4u);
}

TEST(XYPlots, PolylinePointsAtAValue)
{
    const double nan = std::nan("");
    // The second list is the first walked from right to left, so the search must not rely on
    // rising x.
    const std::vector<TKXGraphPt> peak{{0, 0}, {1, 1}, {2, 0}};
    const std::vector<TKXGraphPt> back{{2, 0}, {1, 1}, {0, 0}};
    const std::vector<TKXGraphPt> vertical{{1, 0}, {1, 5}, {3, 5}};
    const std::vector<TKXGraphPt> gap{{0, 0}, {nan, nan}, {2, 2}};
    struct Case {
        const std::vector<TKXGraphPt> *points;
        double x;
        std::vector<TKXGraphPt> expected;
    } cases[] = {
        {&peak, 1, {{1, 1}}},
        {&peak, 2, {{2, 0}}},
        {&peak, 0.5, {{0.5, 0.5}}},
        {&peak, 3, {}},
        {&back, 2, {{2, 0}}},
        {&back, 1, {{1, 1}}},
        // A vertical segment has no single point at its x; the next one
        // starts there.
        {&vertical, 1, {{1, 5}}},
        {&gap, 1, {}},
    };
    // A corner shared by two segments, such as (1, 1) of the peak, must be found once and not
    // twice. No point is made up across a gap or beyond the ends.
    for (const Case &c : cases) {
        const std::vector<TKXGraphPt> found = PolylinePointsAtX(*c.points, c.x);
        ASSERT_EQ(found.size(), c.expected.size()) << "x=" << c.x;
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_TRUE(same(found[i], c.expected[i].X, c.expected[i].Y)) << found[i].X << "," << found[i].Y;
    }
    // A y value can be met several times: the peak passes 0.5 on its way up at x = 0.5 and on its
    // way down at x = 1.5, and the points come in the order of the line.
    const std::vector<TKXGraphPt> atY = PolylinePointsAtY(peak, 0.5);
    ASSERT_EQ(atY.size(), 2u);
    EXPECT_TRUE(same(atY[0], 0.5, 0.5));
    EXPECT_TRUE(same(atY[1], 1.5, 0.5));
}

TEST(XYPlots, FunctionAndParametricCallbacks)
{
    auto graph = readGraph(R"(<xygraph>)"
                           R"(<plot type="function" fx="x^2+1" min="-1" max="bad(" customlimits="1"/>)"
                           R"(<plot type="function" fx="y+1"/>)"
                           R"(<plot type="parametric" xt="2*t" yt="t-1" min="0" max="3"/>)"
                           R"(</xygraph>)");
    auto *square = plotOf<TQMXXYPlotFunc>(*graph, 0);
    TKXGraphPt pt;
    ASSERT_TRUE(square->EvaluatePoint(3, pt));
    EXPECT_DOUBLE_EQ(pt.Y, 10);
    // GetLimits takes the defaults in through min and max and overwrites only those it can
    // evaluate. Here "-1" replaces the lower one, while "bad(" leaves the 10 in place.
    double min = -10, max = 10;
    int count = 0;
    square->GetLimits(min, max, count);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, 10); // a failing limit keeps the default

    // A symbol other than x makes every sample invalid.
    EXPECT_FALSE(plotOf<TQMXXYPlotFunc>(*graph, 1)->EvaluatePoint(1, pt));
    // EvaluatePoint turned the error into a false result; evaluating the expression itself throws.
    // Catching it by hand lets the message be checked along with the fact that it was thrown.
    try {
        plotOf<TQMXXYPlotFunc>(*graph, 1)->Fx->Evaluate();
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Invalid variable name: y. Expression must be a function of x."))
            << e.what();
    }

    auto *param = plotOf<TQMXXYPlotParam>(*graph, 2);
    // At t = 2 the point is x = 2*2 = 4 and y = 2-1 = 1.
    ASSERT_TRUE(param->EvaluatePoint(2, pt));
    EXPECT_TRUE(same(pt, 4, 1));
    // Both limits start at 0, so the 3 can only come from the plot's own max attribute.
    min = max = 0;
    param->GetLimits(min, max, count);
    EXPECT_EQ(count, 200);
    EXPECT_EQ(max, 3);
}

TEST(XYPlots, NormalMarkerLabelsIncludeMu)
{
    auto graph = readGraph(R"(<xygraph><plot type="normal" mu="0" sd="1">)"
                           R"(<sig1marker labeltick="1" includemu="1"/><mumarker labeltick="1" includemu="1"/>)"
                           R"(</plot></xygraph>)");
    auto *normal = plotOf<TQMXXYPlotNormal>(*graph);
    // With includemu set, the marker's label gets the mu sign in front of the text passed in.
    EXPECT_EQ(normal->MarkerLabel(TQMXXYPlotNormal::mkSig1, "+&sigma;"), "&mu;+&sigma;");
    EXPECT_EQ(normal->MarkerLabel(TQMXXYPlotNormal::mkMu, "&mu;"), "&mu;&mu;");
    TKXGraphPt pt;
    ASSERT_TRUE(normal->EvaluatePoint(0, pt));
    // The peak of a normal curve with sd = 1 is 1/sqrt(2*pi), about 0.39894.
    EXPECT_NEAR(pt.Y, 0.3989422804, 1e-9);
}

TEST(XYPlots, CustomLimitsWithoutAnEndMakeNoFunctionPart)
{
    // The two plots differ only in customlimits. With it the empty max leaves the plot without an
    // end and no part is made; without it min and max are not used and the plot is drawn.
    auto graph = readGraph(R"(<xygraph><plot type="function" fx="x" min="0" max="" customlimits="1"/>)"
                           R"(<plot type="function" fx="x" min="0" max=""/></xygraph>)");
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, false);
    EXPECT_EQ(control.Model()->GetPlotCount(), 1);
}

TEST(XYPlots, FunctionsThatCannotBeReadAreLogged)
{
    // The first three plots are faulty in different ways: a dangling operator, an unknown variable
    // b, and a symbol q that is not the parameter t. The last two are valid and must stay out of
    // the log.
    auto problem = loadProblem(
        R"(<var name="a" type="int"><constraint><incl><expr>10</expr></incl></constraint></var>)"
        R"(<var name="i" type="int"><constraint><incl><expr>1</expr></incl></constraint></var>)"
        R"(<array name="k"><data expr="1"/><data expr="2"/></array>)"
        R"(<xygraph name="g"><xaxis min="0" max="10" tickspacing="1"/><yaxis min="0" max="10" tickspacing="1"/>)"
        R"(<plot type="function" fx="~a-2*x+"/>)"
        R"(<plot type="function" fx="~b*x"/>)"
        R"(<plot type="parametric" xt="t" yt="q*t" min="0" max="1"/>)"
        R"(<plot type="function" fx="sqrt(x-5)+~a"/>)"
        R"(<plot type="function" fx="~k.~i+x"/>)"
        R"(</xygraph>)");
    TQMXXYGraph *graph = graphOf(*problem);
    ASSERT_TRUE(graph);
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, false);
    // The parts are made as before: only the author is told.
    EXPECT_EQ(control.Model()->GetPlotCount(), 5);
    const QString log = problem->Log().join("\n");
    for (const char *line : {"Error creating graph plot <f(x)=~a-2*x+> for graph g.",
                             "Error creating graph plot <f(x)=~b*x> for graph g.", "Variable <b> does not exist.",
                             "Invalid variable name: q. Expression must be a function of t."})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line << "\n" << log.toStdString();
    // A function with gaps (no value left of 5) and an array element are fine.
    EXPECT_FALSE(log.contains("sqrt")) << log.toStdString();
    EXPECT_FALSE(log.contains("~k")) << log.toStdString();
}

TEST(XYPlots, HistogramWithoutADataArrayIsLogged)
{
    // The four histograms name, in turn, a misspelt array, a variable that is no array, a real
    // array and nothing at all. Only the third may go unmentioned.
    auto problem = loadProblem(
        R"(<var name="r" type="real"><constraint><incl><expr>5</expr></incl></constraint></var>)"
        R"(<array name="scores"><data expr="1"/><data expr="2"/></array>)"
        R"(<xygraph name="g"><xaxis min="0" max="10" tickspacing="1"/><yaxis min="0" max="10" tickspacing="1"/>)"
        R"(<plot type="histogram" dataarray="scorez" showhistogram="1"><data><pt x="0" y="5"/></data></plot>)"
        R"(<plot type="histogram" dataarray="r" showhistogram="1"><data><pt x="0" y="5"/></data></plot>)"
        R"(<plot type="histogram" dataarray="scores" showhistogram="1"><data><pt x="0" y="5"/></data></plot>)"
        R"(<plot type="histogram" showhistogram="1"><data><pt x="0" y="5"/></data></plot>)"
        R"(</xygraph>)");
    TQMXXYGraph *graph = graphOf(*problem);
    ASSERT_TRUE(graph);
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, false);
    // A histogram without usable data still gets its part; what it lacks is bars.
    EXPECT_EQ(control.Model()->GetPlotCount(), 4);
    const QString log = problem->Log().join("\n");
    for (const char *line : {"[Warning] Histogram of graph g: <scorez> is not an array; no bars are drawn.",
                             "[Warning] Histogram of graph g: <r> is not an array; no bars are drawn.",
                             "[Warning] Histogram of graph g: no data array is named; no bars are drawn."})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line << "\n" << log.toStdString();
    // The angle brackets matter: they keep the search from matching anything but a message about
    // the correct name.
    EXPECT_FALSE(log.contains("<scores>")) << log.toStdString();
}
