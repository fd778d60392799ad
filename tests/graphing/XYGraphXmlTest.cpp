/*
 * Checks how an XY graph is read from XML and written back. The plain reading tests hand an
 * element to readGraph and inspect the returned object, and writtenGraph gives the text that is
 * compared with an exact string or a golden file. The tests about messages load a whole problem
 * instead, fetch the graph from it with graphOf, and search the problem's log. Each test builds
 * its own graph, so the tests can run in any order.
 */
#include "graphing/XYGraphFixture.h"

#include "common/TestSupport.h"
#include "graphing/xy/QMXXYLabel.h"
#include "graphing/xy/QMXXYPlot.h"
#include "graphing/xy/QMXXYRegion.h"
#include "graphing/xy/QMXXYShape.h"

#include <QFile>

using namespace xygraphtest;

TEST(XYGraphXml, EmptyElementReadsTheDefaultsAndWritesTheRequiredAttributes)
{
    auto graph = readGraph("<xygraph/>");
    EXPECT_FALSE(graph->ShowGrid);
    EXPECT_EQ(graph->GraphSize(), QSize(105, 105));
    EXPECT_EQ(graph->Style, gsNormal);
    EXPECT_EQ(graph->ZoomButton, zbNorthEast);
    EXPECT_FALSE(graph->TitleAtTop);
    // Axis limits and tick spacing are kept as expressions, so the defaults are compared as text
    // rather than as numbers.
    EXPECT_EQ(graph->XMin->Text(), "-10");
    EXPECT_EQ(graph->YAxis.TickSpacing->Text(), "2");
    EXPECT_EQ(graph->XAxis.Format, "#.--");
    // Title, arrow flags and axis ranges are written even at their defaults, while size, style,
    // zoom button and number format are left out. The comparison is exact, so attribute order
    // matters too.
    EXPECT_EQ(writtenGraph(*graph),
              R"(<xygraph title="" xminarrow="0" xmaxarrow="0" yminarrow="0" ymaxarrow="0">)"
              R"(<xaxis title="" min="-10" max="10" tickspacing="2"/>)"
              R"(<yaxis title="" min="-10" max="10" tickspacing="2"/></xygraph>)");
}

TEST(XYGraphXml, SizesOfEveryKindAndStyle)
{
    // Width and height count only together with size="custom": 90 by 60 without it still gives 105
    // by 105, and custom without them gives 230 by 230. The ti82 style lowers the named sizes, as
    // large goes from 230 by 230 to 230 by 140, but leaves explicit custom numbers alone. Both
    // words are matched without regard to case.
    struct Case {
        const char *attributes;
        QSize size;
    } cases[] = {
        {"", {105, 105}},
        {R"(size="medium")", {150, 150}},
        {R"(size="large" style="ti82")", {230, 140}},
        {R"(size="XLarge")", {320, 320}},
        {R"(size="xlarge" style="TI82")", {320, 210}},
        {R"(size="custom")", {230, 230}},
        {R"(size="custom" width="90" height="60" style="ti82")", {90, 60}},
        {R"(width="90" height="60")", {105, 105}},
    };
    for (const Case &c : cases) {
        auto graph = readGraph(QStringLiteral("<xygraph %1/>").arg(QLatin1String(c.attributes)));
        EXPECT_EQ(graph->GraphSize(), c.size) << c.attributes;
    }
}

TEST(XYGraphXml, TitlePositionNeedsTheExactWord)
{
    // Case is ignored but blanks are not trimmed, so "Top " with its trailing blank does not match
    // and the title stays where it was.
    EXPECT_TRUE(readGraph(R"(<xygraph titlepos="TOP"/>)")->TitleAtTop);
    EXPECT_FALSE(readGraph(R"(<xygraph titlepos="Top "/>)")->TitleAtTop);
}

TEST(XYGraphXml, EveryPartRoundTripsToTheGoldenElement)
{
    auto graph = readGraph(QString::fromUtf8(testsupport::readFixture("graphing/xygraph-all.xml")));
    EXPECT_EQ(graph->GetPlotCount(), 6); // the "pie" plot is ignored
    EXPECT_EQ(graph->GetLabelCount(), 1);
    EXPECT_EQ(graph->GetRegionCount(), 1);
    EXPECT_EQ(graph->GetShapeCount(), 1);
    EXPECT_EQ(graph->GetShape(0)->Points.size(), 3u); // points of both "data" children
    EXPECT_EQ(graph->GetRegion(0)->X->Text(), "0");
    EXPECT_EQ(graph->GetXTickCount(), 2);
    EXPECT_EQ(graph->GetDrawObjectCount(), 2); // the line and the triangle
    EXPECT_EQ(graph->GetPlotByLabel(" DEMAND "), graph->GetPlot(0));
    EXPECT_TRUE(graph->GetPlot(0)->Interaction());

    const QString written = writtenGraph(*graph, true);
    // Setting the variable, to whatever value, rewrites the golden file from the present output.
    // The comparison below then compares the output with itself, so the changed file has to be
    // read by hand before it is kept.
    if (qEnvironmentVariableIsSet("QB_UPDATE_GOLDEN")) {
        // The file object ends with this block, and its destructor flushes and closes the file
        // before it is read again below.
        QFile out(testsupport::fixturePath("graphing/xygraph-all-golden.xml"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(written.toUtf8() + "\n");
    }
    const QString golden = QString::fromUtf8(testsupport::readFixture("graphing/xygraph-all-golden.xml"));
    // The golden file ends in a newline that the written element lacks, hence the trimming.
    EXPECT_EQ(written, golden.trimmed());
    // Writing what was written changes nothing.
    EXPECT_EQ(writtenGraph(*readGraph(written), true), written);
}

TEST(XYGraphXml, InvalidHistogramBarColourKeepsTheGraphAndWarns)
{
    // Only the fill colour is bad. The label after the plot shows that reading goes on past the
    // bad bar, and the message counts bars from 1.
    auto problem = loadProblem(R"(<xygraph name="g"><plot type="histogram" dataarray="a">)"
                               R"(<data><pt x="0" y="1" fillcolor="reddish" linecolor="clRed"/></data></plot>)"
                               R"(<label x="1" y="1" text="still here"/></xygraph>)");
    TQMXXYGraph *graph = graphOf(*problem);
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->GetPlotCount(), 1);
    EXPECT_EQ(graph->GetLabelCount(), 1);
    EXPECT_TRUE(problem->Log().join("\n").contains(R"([Warning] Histogram bar 1 of graph g: invalid colour fillcolor="reddish")"))
        << problem->Log().join("\n").toStdString();
    // The bar keeps the default fill and the colour that was valid.
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot("xygraph");
    graph->WriteXml(root);
    EXPECT_TRUE(root.toString().contains(R"(fillcolor="clTeal" linecolor="clRed")")) << root.toString().toStdString();
}

TEST(XYGraphXml, InvalidColoursTakeTheDefaultAndWarn)
{
    // The shape's " clRed" is a bad colour because of its leading blank alone, while the
    // hexadecimal "$00FF00" is a good one.
    auto problem = loadProblem(R"(<xygraph name="g"><plot type="function" fx="x" linecolor="clBlu"/>)"
                               R"(<plot type="data" symbolcolor="$00FF00" linecolor="clGreen"/>)"
                               R"(<label x="1" y="1" text="L" labelcolor="notacolour"/>)"
                               R"(<region x="1" y="1" color="clBogus"/>)"
                               R"(<shape fillcolor=" clRed"><data><pt x="0" y="0"/></data></shape></xygraph>)");
    TQMXXYGraph *graph = graphOf(*problem);
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->GetPlotCount(), 2);
    // The default depends on the part: 0 for the plot's line and the label, clRed for the region.
    EXPECT_EQ(graph->GetPlot(0)->LineColor, 0u);
    EXPECT_EQ(graph->GetLabel(0)->LabelColor, 0u);
    EXPECT_EQ(graph->GetRegion(0)->Color, TColor(Colors::clRed));
    const QString log = problem->Messages().join("\n");
    // Each bad colour is named once: those the load's attribute check knows
    // in its wording, the rest by the graph.
    for (const char *line : {R"([Warning] XY graph <g>: linecolor="clBlu" of <plot> is not a colour)",
                             R"([Warning] XY graph <g>: labelcolor="notacolour" of <label> is not a colour)",
                             R"([Warning] Graph g: invalid colour color="clBogus"; the default is used.)",
                             R"([Warning] Graph g: invalid colour fillcolor=" clRed"; the default is used.)"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line << "\n" << log.toStdString();
    // Colours that are colours, and colours not written, say nothing.
    EXPECT_EQ(log.count(QLatin1String("clBlu")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QLatin1String("notacolour")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains("symbolcolor")) << log.toStdString();
    EXPECT_FALSE(log.contains("clGreen")) << log.toStdString();
    EXPECT_FALSE(log.contains("shiftcolor")) << log.toStdString();
}

TEST(XYGraphXml, UnknownPlotKindsAndChildrenAreSkippedWithAWarning)
{
    // The misspelt plot type and the misspelt element are both followed by correct ones, which
    // must still be read.
    auto problem = loadProblem(R"(<xygraph name="g"><xaxis min="0" max="1"/><plot type="functon" fx="x"/>)"
                               R"(<plot type="function" fx="x"/><lable x="1" y="1" text="L"/><label x="1" y="1"/>)"
                               R"(<datagraph/><drawobjects/></xygraph>)");
    TQMXXYGraph *graph = graphOf(*problem);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->GetPlotCount(), 1);
    EXPECT_EQ(graph->GetLabelCount(), 1);
    // Comparing the whole list instead of searching it also proves that the empty datagraph, the
    // empty drawobjects and the label without text cause no message.
    EXPECT_EQ(problem->Messages(),
              QStringList({"[Warning] Graph g: unknown plot type <functon>; the plot is skipped.",
                           "[Warning] XY graph <g>: the element <lable> is not read here and is ignored (did you "
                           "mean <label>?)."}));
}

TEST(XYGraphXml, ObjectManagerMakesTheGraphFromItsTag)
{
    auto problem = loadProblem(R"(<xygraph name="g" size="large"/>)");
    TQMXXYGraph *graph = graphOf(*problem);
    ASSERT_TRUE(graph);
    // A large graph without the ti82 style is square; the size shows that the attributes reached
    // the graph made for the tag.
    EXPECT_EQ(graph->GraphSize(), QSize(230, 230));
    EXPECT_TRUE(graph->IsDisplayObject());
}
