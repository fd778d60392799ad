// The "piechart" and "BarChart" objects: their elements read and written
// back, and the views they fill from the problem's values.
#include "graph/Bitmap32.h"
#include "graph/KXBarChart.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXPieChart.h"
#include "graphing/charts/QMXBarChart.h"
#include "graphing/charts/QMXPieChart.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes a chart from its XML element to a laid out view. The constructor creates the object inside
// a problem and loads it; Place then makes the control and lets the object fill it. Object is the
// problem's side of the chart and View the chart inside the graph's model.
template <class Object, class View> struct ChartSetup {
    // Members are destroyed in reverse order of declaration, so this one has to stay first to be
    // destroyed last.
    std::unique_ptr<QWidget> view; // outlives the problem, as its host does
    TQMXProblem problem;
    // Becomes null by itself if the object is deleted, since this struct only refers to it.
    QPointer<Object> chart;

    ChartSetup(TQMXObjectKind kind, const QByteArray &xml)
    {
        // The cast gives null when the manager made some other type; the expectation then fails
        // and the load is skipped.
        chart = qobject_cast<Object *>(problem.ObjectManager()->AddObject(kind, QStringLiteral("C1")));
        EXPECT_TRUE(chart) << "the tag makes the chart, not a placeholder";
        if (chart)
            chart->LoadFromBytes(xml);
    }
    // The chart of the view the object made and filled (the chart is a
    // part of the view's model).
    // Without `render`, only laid out at the view's size.
    View *Place(bool render = true)
    {
        // A second call replaces the earlier view, so pointers returned by the first call must not
        // be used after it.
        view.reset(chart->CreateControl(nullptr, {}, {}));
        int shift = 0;
        chart->PrepareControl(nullptr, view.get(), shift);
        // A control that is not a graph gives a null result, which the tests assert on before
        // using the view.
        auto *graph = qobject_cast<TKXCustomGraph *>(view.get());
        if (!graph)
            return nullptr;
        if (render)
            graph->Render();
        else
            graph->Model()->Layout(graph->size());
        // The result belongs to the graph's model, so it can be used only as long as the view
        // member is alive.
        return View::Of(graph->Model());
    }
    QString Written() const { return QString::fromUtf8(chart->SaveToBytes()); }
};

using PieSetup = ChartSetup<TQMXPieChart, TKXPieChart>;
using BarSetup = ChartSetup<TQMXBarChart, TKXBarChart>;

// Collects the legend lines as they would read for the current label format. The total is passed
// along because a share such as 1/4 can only be formed against it.
QStringList legendTexts(TKXPieChart &view)
{
    QStringList out;
    for (TKXPiePiece *p : view.VisiblePieces())
        out << view.LegendText(*p, view.GetTotal());
    return out;
}

} // namespace

TEST(PieChartContent, FillsTheViewFromTheSlices)
{
    // Values are expressions: 2*50 gives 100, and 1/+ cannot be evaluated and counts as 0. The
    // total is 100 + 300 + 0 = 400, so the legend reads 100/400 = 1/4, 300/400 = 3/4, and 0/400,
    // which is not reduced.
    PieSetup s(TQMXObjectKind::PieChart, R"(<piechart name="C1" size="medium" title="Monthly budget">
        <legend labelformat="decimal" align="right"/>
        <data desc="Rent" color="clBlue" value="2*50"/>
        <data desc="Food" value="300"/>
        <data desc="Broken" color="clGreen" value="1/+"/>
    </piechart>)");
    TKXPieChart *view = s.Place();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetPieSize(), 120);
    EXPECT_EQ(view->Model()->GetTitle(), "Monthly budget");
    // The view only displays the chart; a disabled widget takes no mouse or keyboard input from
    // the user.
    EXPECT_FALSE(s.view->isEnabled());
    ASSERT_EQ(view->GetPieceCount(), 3);
    EXPECT_EQ(view->GetPiece(0)->GetColor(), Colors::clBlue);
    EXPECT_EQ(view->GetPiece(1)->GetColor(), Colors::clRed) << "a slice without colour is red";
    EXPECT_EQ(view->Legend().LabelFormat, lfFraction) << "the word \"decimal\" shows fractions";
    EXPECT_EQ(legendTexts(*view), QStringList({"Rent 1/4", "Food 3/4", "Broken 0/400"}))
        << "a slice that fails is worth 0";
    EXPECT_EQ(view->Model()->GetPlotRect().Width(), 120) << "the view took its size";

    const QString written = s.Written();
    // The Food slice was read without a colour, yet its default is written out. The legend's
    // default alignment is treated the other way and left out.
    for (const char *part : {R"(size="medium")", R"(labelformat="decimal")", R"(desc="Food" color="clRed" value="300")"})
        EXPECT_TRUE(written.contains(QString::fromUtf8(part))) << part << "\n" << written.toStdString();
    EXPECT_FALSE(written.contains("align")) << "right is the default";
    TQMXPieChart again;
    // A second object reads what the first wrote and must write the same text again, so nothing is
    // lost or changed by a round trip.
    again.LoadFromBytes(written.toUtf8());
    EXPECT_EQ(QString::fromUtf8(again.SaveToBytes()), written);
}

TEST(PieChartContent, LegendFormatWordsAndDefaults)
{
    // The words and the enum names cross over: "fraction" selects lfDecimal, while "decimal"
    // selects lfFraction, as the test above shows. A missing legend element and an empty one also
    // differ, the first giving percent and the second the word "fraction". The spelling
    // "lableonly" is what is read and written, so correcting it would change the file format.
    const struct {
        const char *legend;
        TKXPieLegendLabelFormat format;
        const char *written;
    } cases[] = {
        {"", lfPercent, R"(labelformat="percent")"},
        {"<legend/>", lfDecimal, R"(labelformat="fraction")"},
        {R"(<legend labelformat="fraction"/>)", lfDecimal, R"(labelformat="fraction")"},
        {R"(<legend labelformat="datavalues"/>)", lfDataValues, R"(labelformat="datavalues")"},
        {R"(<legend labelformat="lableonly" align="top" visible="false"/>)", lfLabelOnly, R"(align="top" labelformat="lableonly")"},
    };
    for (const auto &c : cases) {
        PieSetup s(TQMXObjectKind::PieChart,
                   QByteArray("<piechart name=\"C1\">") + c.legend + "<data desc=\"A\" value=\"1\"/></piechart>");
        // The format is read from the loaded object itself, so no view has to be placed here.
        EXPECT_EQ(s.chart->Legend.LabelFormat, c.format) << c.legend;
        EXPECT_TRUE(s.Written().contains(QString::fromUtf8(c.written))) << c.legend << "\n" << s.Written().toStdString();
    }
}

TEST(PieChartContent, AnEmptyChartShowsAWhiteDisc)
{
    PieSetup s(TQMXObjectKind::PieChart, R"(<piechart name="C1"/>)");
    TKXPieChart *view = s.Place();
    ASSERT_TRUE(view);
    // Without a size attribute the pie is 60 pixels, and no size is written back.
    EXPECT_EQ(view->GetPieSize(), 60);
    ASSERT_EQ(view->Slices().size(), 1u);
    // The disc is a slice with no piece behind it, so code that walks the slices has to allow for
    // a null Piece.
    EXPECT_EQ(view->Slices()[0].Piece, nullptr);
    EXPECT_FALSE(s.Written().contains("size="));
}

TEST(BarChartContent, FillsTheViewAndLeavesOutABarThatFails)
{
    // Of the four bars, one has a value that fails and one is hidden, which leaves Rent and Food
    // in the view. Unlike a failing pie slice, which stays with the value 0, a failing bar is
    // dropped and an error is logged.
    BarSetup s(TQMXObjectKind::BarChart, R"(<BarChart name="C1" grid="1" legend="1" title="Spending" barwidth="30" bargap="50">
        <axis title="Dollars" min="0" max="2000" tickspacing="250" labelspacing="2"/>
        <bar color="clRed" value="1200" text="Rent"/>
        <bar color="clBlue" value="1/+" text="Broken"/>
        <bar color="clGreen" value="300*2" text="Food"/>
        <bar value="5" text="Hidden" hide="1"/>
    </BarChart>)");
    TKXBarChart *view = s.Place();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Bars().size(), 2);
    EXPECT_EQ(view->Bars()[1]->GetText(), "Food");
    // Food moves up to index 1 because Broken is gone, and its expression 300*2 gives 600.
    EXPECT_EQ(view->Bars()[1]->GetBarValue(), 600);
    EXPECT_EQ(view->GetBarSize(), 30);
    // The gap is written as a percentage of the bar width: 50 becomes 0.5, and 0.5 * 30 is a gap
    // of 15 pixels.
    EXPECT_DOUBLE_EQ(view->GetBarGap(), 0.5);
    EXPECT_EQ(view->Axis()->GetMaximum(), 2000);
    EXPECT_EQ(view->Axis()->GetTitle(), "Dollars");
    EXPECT_EQ(view->Model()->GetPlotRect().Width(), 2 * 30 + 30) << "two bars of 30 with 15-pixel gaps";
    EXPECT_TRUE(s.problem.Log().join("\n").contains("Error creating bar <Broken> for graph C1."))
        << s.problem.Log().join("\n").toStdString();

    const QString written = s.Written();
    // A hidden bar is missing from the view but must survive saving.
    EXPECT_TRUE(written.contains(R"(hide="1")")) << written.toStdString();
    TQMXBarChart again;
    again.LoadFromBytes(written.toUtf8());
    EXPECT_EQ(QString::fromUtf8(again.SaveToBytes()), written);
}

TEST(BarChartContent, DefaultsOrientationAndAxisErrors)
{
    // With no axis element the view falls back to a range of 0 to 100, with ticks every 5 and a
    // label spacing of 2.
    BarSetup bare(TQMXObjectKind::BarChart, R"(<BarChart name="C1"><bar value="10"/></BarChart>)");
    EXPECT_FALSE(bare.chart->Grid) << "absent flags are off";
    EXPECT_FALSE(bare.chart->Legend);
    TKXBarChart *view = bare.Place();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Axis()->GetMinimum(), 0);
    EXPECT_EQ(view->Axis()->GetMaximum(), 100);
    EXPECT_EQ(view->Axis()->GetTickSpacing(), 5);
    EXPECT_EQ(view->Axis()->GetLabelSpacing(), 2);

    // An object that has loaded nothing starts with grid and legend on, whereas loading an element
    // without these attributes turns them off, as checked above. The two sets of defaults must be
    // kept apart.
    TQMXBarChart fresh;
    EXPECT_TRUE(QString::fromUtf8(fresh.SaveToBytes()).contains(R"(grid="1" legend="1")"));

    // The maximum cannot be evaluated, yet the chart is still made and the error goes to the
    // problem's log. The orientation is read in mixed case and written in lower case.
    BarSetup lying(TQMXObjectKind::BarChart,
                   R"(<BarChart name="C1" orientation="Horizontal"><axis min="0" max="1/+" tickspacing="5"/><bar value="10"/></BarChart>)");
    TKXBarChart *h = lying.Place();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->GetOrientation(), barHorizontal);
    // When the bars lie flat their values run along the horizontal axis, so the value axis is
    // AxisX.
    EXPECT_EQ(h->Axis(), h->Model()->AxisX());
    EXPECT_TRUE(lying.Written().contains(R"(orientation="horizontal")"));
    EXPECT_TRUE(lying.problem.Log().join("\n").contains("Error in object C1 setting axis max"));
}

// A chart is laid out once when its content fills it, not after every bar:
// the legend is measured as often for 80 bars as for 20 (a measure per bar
// added made 2,000 bars take half a minute).
TEST(BarChartContent, IsLaidOutOnceWhateverTheNumberOfBars)
{
    // Holds one count of legend measurements for each chart size, compared after the loop.
    QList<int> measures;
    for (int n : {20, 80}) {
        QByteArray xml = R"(<barchart name="C1" legend="1" title="Bars"><axis min="0" max="20" tickspacing="5"/>)";
        // i % 17 + 1 runs from 1 to 17, so every bar stays below the axis maximum of 20.
        for (int i = 0; i < n; ++i)
            xml += "<bar value=\"" + QByteArray::number(i % 17 + 1) + "\" text=\"Bar " + QByteArray::number(i) + "\"/>";
        BarSetup s(TQMXObjectKind::BarChart, xml + "</barchart>");
        TKXBarChart *view = s.Place();
        ASSERT_TRUE(view);
        // Makes sure that all the bars arrived; equal counts would prove nothing if the larger
        // chart had dropped some.
        EXPECT_EQ(view->VisibleBars().size(), n);
        EXPECT_GE(view->LegendSize().height(), n) << "the legend holds a line per bar";
        measures << view->LegendMeasures();
    }
    EXPECT_EQ(measures[0], measures[1]);
}

// A legend taller than any picture a graph may allocate: the view stays
// within the largest picture, the legend keeps the lines that fit, and the
// pie or the bars stay in view beside, below or above it.
TEST(ChartContent, ALegendThatCannotFitKeepsTheLinesThatFit)
{
    // One chart that overflows; align is used only when pie is true.
    struct Case {
        const char *name;
        bool pie;
        const char *align;
        int items;
    };
    // Long texts make the legend wide, so a few thousand lines pass the cap.
    const Case cases[] = {
        {"pie, legend right", true, "right", 1500},
        {"pie, legend top", true, "top", 1500},
        {"pie, legend bottom", true, "bottom", 1500},
        {"bars", false, "", 800},
    };
    const QByteArray longText(200, 'W');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray xml = c.pie ? QByteArray(R"(<piechart name="C1"><legend align=")") + c.align + "\"/>"
                               : QByteArray(R"(<barchart name="C1" legend="1"><axis min="0" max="20" tickspacing="5"/>)");
        for (int i = 0; i < c.items; ++i)
            xml += c.pie ? "<data desc=\"" + longText + "\" value=\"1\"/>"
                         : "<bar value=\"" + QByteArray::number(i % 17 + 1) + "\" text=\"Bar " + QByteArray::number(i) + "\"/>";
        xml += c.pie ? "</piechart>" : "</barchart>";

        // Both setups are declared outside the branches because chart points into the view one of
        // them owns, and it is used after the branch ends. Only one is filled for each case.
        std::unique_ptr<PieSetup> pie;
        std::unique_ptr<BarSetup> bars;
        QRect legend;
        int lines = 0;
        TKXChart *chart = nullptr;
        if (c.pie) {
            pie = std::make_unique<PieSetup>(TQMXObjectKind::PieChart, xml);
            // Laying out is enough for these checks, so the cost of painting a huge picture is
            // avoided.
            TKXPieChart *view = pie->Place(false);
            ASSERT_TRUE(view);
            chart = view;
            legend = view->LegendBox();
            lines = view->LegendLines();
        } else {
            bars = std::make_unique<BarSetup>(TQMXObjectKind::BarChart, xml);
            TKXBarChart *view = bars->Place(false);
            ASSERT_TRUE(view);
            chart = view;
            legend = view->LegendBox();
            lines = view->LegendLines();
        }
        // Both view members have the same type, so the conditional refers to one of them in place
        // and no ownership moves.
        const QSize size = (c.pie ? pie->view : bars->view)->size();
        // A size within the limit comes back from CappedSize unchanged, so equality means that
        // nothing had to be cut.
        EXPECT_EQ(Bitmap32::CappedSize(size), size) << "the view is no larger than the largest picture";
        EXPECT_GT(lines, 0);
        // Fewer lines than items shows that the legend really was shortened; otherwise the case
        // would not test the limit.
        EXPECT_LT(lines, c.items);
        EXPECT_GE(legend.top(), 0);
        EXPECT_LE(legend.bottom(), size.height());
        const TKXRect plot = chart->Model()->GetPlotRect();
        EXPECT_GE(plot.Top, 0);
        EXPECT_LE(plot.Bottom, size.height());
        // The legend may not squeeze the plot below 60 pixels in height, even when it stands above
        // or below the pie.
        EXPECT_GE(plot.Bottom - plot.Top, 60) << "the pie or the bars are in view";
    }
}

// A chart on the page stands on white, not on the window grey a graph
// has by default (a shade the golden pictures' tolerance lets through):
// the corners of each chart's view are pure white.
TEST(ChartContent, ChartsStandOnWhite)
{
    BarSetup bar(TQMXObjectKind::BarChart, R"(<BarChart name="C1"><bar value="4" text="Rent"/></BarChart>)");
    PieSetup pie(TQMXObjectKind::PieChart, R"(<piechart name="C1"><data desc="Rent" value="4"/></piechart>)");
    // Place has to come first, as it creates the view that is grabbed below.
    ASSERT_TRUE(bar.Place());
    ASSERT_TRUE(pie.Place());
    for (QWidget *view : {bar.view.get(), pie.view.get()}) {
        // grab paints the widget into a pixmap, so the colours checked are those the widget itself
        // draws, background included.
        const QImage picture = view->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        const int right = picture.width() - 1, bottom = picture.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            EXPECT_EQ(picture.pixel(corner), qRgb(255, 255, 255))
                << view->metaObject()->className() << " at " << corner.x() << "," << corner.y();
    }
}
