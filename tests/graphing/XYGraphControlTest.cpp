/*
 * Reads graphs from XML, lets them configure a control, and checks what arrives: the model's
 * plots, labels, regions and axes, the rendered picture, the problem log, and the answers to
 * mouse, keys and the graph menu. Tests that need the log or named objects load a whole problem;
 * the others read a bare element with readGraph. Dialogs go through one shared UiService, which
 * ScopedUi swaps for a scripted one while a test runs. Model checks are valid only after
 * ConfigureControl, since that call fills the model.
 */
#include "graphing/XYGraphFixture.h"

#include "common/GoldenImage.h"
#include "common/TestSupport.h"
#include "graph/KXGraphFunction.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphRegion.h"
#include "graph/KXGraphShape.h"
#include "graphing/xy/GraphGifWriter.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXObjectManager.h"
#include "platform/ui/UiService.h"

#include <QDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace xygraphtest;

namespace {

// The supply and demand example with its variables fixed.
std::unique_ptr<TQMXProblem> marketProblem()
{
    QString text = QString::fromUtf8(testsupport::readFixture("graphing/supply-demand-fixed.qmx"));
    auto problem = std::make_unique<TQMXProblem>();
    problem->LoadFromBytes(text.toUtf8());
    return problem;
}

// Installs the scripted service for one scope. The service member is declared before previous, so
// it exists when its address is handed to setService, and the destructor body puts the old service
// back before the member is destroyed.
struct ScopedUi {
    ScriptedUiService service;
    UiService *previous;
    ScopedUi() : previous(Ui::setService(&service)) {}
    ~ScopedUi() { Ui::setService(previous); }
};

} // namespace

// The counts and the empty log are checked along with the picture. As EXPECT does not stop the
// test, a golden mismatch is reported together with any missing plot, region or label that
// explains it.
TEST(XYGraphControl, SupplyAndDemandMatchesItsGolden)
{
    auto problem = marketProblem();
    TQMXXYGraph *graph = graphOf(*problem, "market");
    ASSERT_TRUE(graph);
    TQMXXYGraphControl control;
    // The second argument is false wherever only the model or picture is examined; the tests that
    // expect a zoom button or a double click handler pass true.
    graph->ConfigureControl(&control, false);
    EXPECT_EQ(control.size(), QSize(320, 320));
    EXPECT_EQ(control.Model()->GetPlotCount(), 3);
    EXPECT_EQ(control.Model()->GetRegionCount(), 2);
    EXPECT_EQ(control.Model()->GetLabelCount(), 5);
    EXPECT_TRUE(problem->Log().isEmpty()) << problem->Log().join("\n").toStdString();
    EXPECT_TRUE(testsupport::matchesGolden(control.Picture(), "graphing", "supply-demand"));
}

// The style wins over the attributes written beside it: size="large" still gives 230 by 140,
// grid="1" shows no grid, and the red, blue and lime of plot, label and region all become 0. The
// shape is the exception and keeps its red line.
TEST(XYGraphControl, Ti82StyleIsBlackAndSmallExceptShapes)
{
    auto problem = loadProblem(
        R"(<xygraph name="g" size="large" style="ti82" grid="1">)"
        R"(<plot type="function" fx="x" linecolor="clRed"/>)"
        R"(<label x="1" y="1" text="A" labelcolor="clBlue" symbolcolor="clRed"/>)"
        R"(<region x="5" y="1" color="clLime"/>)"
        R"(<shape linecolor="clRed" fillcolor="clNone"><data><pt x="0" y="0"/><pt x="1" y="0"/><pt x="1" y="1"/></data></shape>)"
        R"(</xygraph>)");
    TQMXXYGraph *graph = graphOf(*problem);
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, false);
    EXPECT_EQ(control.size(), QSize(230, 140));
    EXPECT_FALSE(control.Model()->GetShowGrid());
    EXPECT_TRUE(control.Model()->GetShowOutline());
    EXPECT_EQ(control.Model()->AxisX()->GetLabelSpacing(), 0);
    EXPECT_EQ(control.Model()->AxisX()->GetTickStyle(), tkInverted);
    // The cast is unchecked, so it relies on plot 0 being the function plot, the one plot in the
    // XML above.
    EXPECT_EQ(static_cast<TKXGraphCustomPlot *>(control.Model()->GetPlot(0))->GetColor(), 0);
    EXPECT_EQ(control.Model()->GetLabel(0)->GetFont().color, 0);
    EXPECT_EQ(control.Model()->GetLabel(0)->GetSymbolColor(), 0);
    EXPECT_EQ(static_cast<TKXGraphRegion *>(control.Model()->GetRegion(0))->GetColor(), 0);
    auto *shape = static_cast<TKXGraphShape *>(control.Model()->GetShape(0));
    EXPECT_EQ(shape->GetLineColor(), Color32(255, 0, 0));
    // A fill colour of clNone is turned into an unfilled shape, not into a colour.
    EXPECT_FALSE(shape->GetFilled());
}

// A hidden plot is normally left out of the model, but a region can be bounded by it. So the same
// two plots give a count of 1 without a region and 2 with one, where the hidden plot is present
// but invisible.
TEST(XYGraphControl, RegionsBringTheHiddenPlots)
{
    const QString plots = R"(<plot type="function" fx="x" hide="1"/><plot type="function" fx="2"/>)";
    auto without = readGraph("<xygraph>" + plots + "</xygraph>");
    auto with = readGraph("<xygraph>" + plots + R"(<region x="1" y="0"/></xygraph>)");
    TQMXXYGraphControl a, b;
    without->ConfigureControl(&a, false);
    with->ConfigureControl(&b, false);
    EXPECT_EQ(a.Model()->GetPlotCount(), 1);
    // Stops here on a wrong count, because with one plot index 0 would be the visible fx="2" and
    // the next check would mislead.
    ASSERT_EQ(b.Model()->GetPlotCount(), 2);
    EXPECT_FALSE(b.Model()->GetPlot(0)->GetVisible());
}

// Five labels go in and three come out. Label d is dropped because plot g has no points to
// intersect with, and label e because 0/0 is no position. The rest keep their order, so a, b and c
// are at 0, 1 and 2.
TEST(XYGraphControl, LabelAnchorsByUnits)
{
    auto graph = readGraph(R"(<xygraph>)"
                           R"(<label units="xtick" x="3" y="5" text="a"/>)"
                           R"(<label units="ytick" x="2" text="b"/>)"
                           R"(<label units="graph" x="50" y="50" text="c"/>)"
                           R"(<label units="intersect" plotint1="f" plotint2="g" text="d"/>)"
                           R"(<label x="0/0" y="1" text="e"/>)"
                           R"(<plot type="function" label="f" fx="x"/><plot type="data" label="g"/>)"
                           R"(</xygraph>)");
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, false);
    ASSERT_EQ(control.Model()->GetLabelCount(), 3);
    // An untouched label supplies the default margin, so the check below does not repeat that
    // number.
    TKXGraphLabel plain(nullptr);
    EXPECT_EQ(control.Model()->GetLabel(0)->GetLocationUnits(), XAxis);
    EXPECT_EQ(control.Model()->GetLabel(0)->GetLocationX(), 3);
    // For a label at an x tick, x is the tick value and y is extra distance: y="5" adds 5 to the
    // default margin.
    EXPECT_EQ(control.Model()->GetLabel(0)->GetLabelMargin(), plain.GetLabelMargin() + 5);
    EXPECT_EQ(control.Model()->GetLabel(1)->GetLocationUnits(), YAxis);
    // For a label at a y tick the value is still written in the x attribute, yet it ends up as the
    // Y location.
    EXPECT_EQ(control.Model()->GetLabel(1)->GetLocationY(), 2);
    EXPECT_EQ(control.Model()->GetLabel(2)->GetLocationUnits(), GraphPercent);
}

// The lists in one pt element pair up into points, so d runs from (0,10) to (10,0) and s from
// (0,0) to (10,10). They cross where 10 - x = x, at (5,5), which is not a given point, so the
// segments between points must be intersected. Asking for "D" shows that plot labels are matched
// without regard to case.
TEST(XYGraphControl, IntersectionOfTwoDataPlots)
{
    auto graph = readGraph(R"(<xygraph><plot type="data" label="d"><data><pt x="[0,10]" y="[10,0]"/></data></plot>)"
                           R"(<plot type="data" label="s"><data><pt x="[0,10]" y="[0,10]"/></data></plot></xygraph>)");
    TKXGraphPt pt;
    graph->FindPlotIntersection("D", "s", pt);
    EXPECT_DOUBLE_EQ(pt.X, 5);
    EXPECT_DOUBLE_EQ(pt.Y, 5);
    // pt still holds 5 from the call before, so NaN here proves that a failed search overwrites
    // the result.
    graph->FindPlotIntersection("d", "nothing", pt);
    EXPECT_TRUE(std::isnan(pt.X));
}

// Expressions that cannot be evaluated must not stop the rest of the graph: the bad maximum reads
// 0 and is logged under its setting, the tick with the bad value is dropped, and the two good
// ticks remain.
TEST(XYGraphControl, CustomTicksAndFailingSettings)
{
    auto problem = loadProblem(R"(<xygraph name="g" hidexticks="1"><xaxis min="0" max="bad(" tickspacing="1"/>)"
                               R"(<xtick value="2" label="two" type="major"/><xtick value="nothing(" label="x"/>)"
                               R"(<xtick value="3.5" format="#.#"/></xygraph>)");
    TQMXXYGraph *graph = graphOf(*problem);
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, false);
    EXPECT_EQ(control.Model()->AxisX()->GetMaximum(), 0);
    EXPECT_TRUE(problem->Log().join("\n").contains("Error in object g setting xmax"));
    TKXGraphTickList list;
    bool processDefault = true;
    // The handler is called directly, as the axis would call it. The flag starts as true, so
    // finding it false shows that the handler itself turned the default ticks off.
    control.Model()->AxisX()->OnBuildTickList(control.Model()->AxisX(), list, processDefault);
    EXPECT_FALSE(processDefault);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Ticks(0).LabelText, "two");
    EXPECT_EQ(list.Ticks(0).Kind, 2);
    EXPECT_EQ(list.Ticks(1).Value, 3.5);
    // Without a label attribute the text is made from the value and its format, here 3.5 through
    // "#.#".
    EXPECT_EQ(list.Ticks(1).LabelText, "3.5");
}

// Axis ranges that cannot be scaled (empty, reversed, or too unequal for a
// graph drawn to scale) and region points from which no fill can start are
// told to the author in the problem log; sound ones say nothing.
TEST(XYGraphControl, EmptyRangesAndRegionsOutsideThePlotAreLogged)
{
    // children goes inside the xygraph element ahead of a plot of y = x. log is the entire
    // expected log without time stamps, so an empty string means that nothing may be logged.
    struct Case {
        const char *children;
        const char *log;
    };
    // The cases mark the limits. A region at (10,0), on the corner of the axes, is accepted, while
    // (2,50) is outside. Equal bounds are refused just as reversed ones are. Drawn to scale,
    // ranges of 1000 to 10 still pass, but 1000000 to 10 do not. The region without a colour is
    // reported as clRed.
    const Case cases[] = {
        {R"(<xaxis min="0" max="10"/><yaxis min="0" max="10"/><region x="10" y="0"/>)", ""},
        {R"(<xaxis min="10" max="0"/><yaxis min="0" max="10"/>)",
         "Error in object g setting xmax\nThe x axis maximum (0) is not greater than its minimum (10)."},
        {R"(<xaxis min="0" max="10"/><yaxis min="5" max="5"/>)",
         "Error in object g setting ymax\nThe y axis maximum (5) is not greater than its minimum (5)."},
        {R"(<xaxis min="0" max="10"/><yaxis min="0" max="10"/><region x="2" y="50"/>)",
         "Error creating graph region <clRed at {2,50}> for graph g.\nThe point (2, 50) lies outside the plot area."},
        {R"(<xaxis min="0" max="10"/><yaxis min="0" max="10"/><region x="-0.5" y="2" hide="1"/>)", ""},
        {R"(<xaxis min="0" max="1000000"/><yaxis min="0" max="10"/>)",
         "Error in object g: drawn to scale, the x range (1000000) and the y range (10) leave no room for the plot; "
         "draw it with anisotropic=\"1\"."},
        {R"(<xaxis min="0" max="1000"/><yaxis min="0" max="10"/>)", ""},
    };
    for (const Case &c : cases) {
        auto problem = loadProblem(QStringLiteral(R"(<xygraph name="g">%1<plot type="function" fx="x"/></xygraph>)")
                                       .arg(QLatin1String(c.children)));
        TQMXXYGraphControl control;
        graphOf(*problem)->ConfigureControl(&control, false);
        QStringList lines; // without their time stamps
        // The time stamp ends at the first tab, so taking everything from field 1 on removes it
        // and keeps any later tab or line break of the message.
        for (const QString &line : problem->Log())
            lines << line.section(u'\t', 1);
        EXPECT_EQ(lines.join(u'\n').toStdString(), c.log) << c.children;
    }
}

// The button and the double click handler come and go together, and the title has to make room for
// the button when both are on the same edge.
TEST(XYGraphControl, ZoomButtonPlacesAndMarginsTheTitle)
{
    auto graph = readGraph(R"(<xygraph size="large" zoombtn="South-West"/>)");
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, true);
    ASSERT_TRUE(control.ZoomButton);
    // Widget coordinates grow downwards, so the bottom left corner is x = 0 and y = control height
    // less button height.
    EXPECT_EQ(control.ZoomButton->pos(), QPoint(0, control.height() - control.ZoomButton->height()));
    EXPECT_EQ(control.Model()->GetTitleMarginLeft(), control.ZoomButton->width()); // title at the bottom, button too
    EXPECT_TRUE(control.OnDblClick);

    // Configured with true as above, so it is the word None alone that leaves out both button and
    // handler.
    auto none = readGraph(R"(<xygraph zoombtn="None"/>)");
    TQMXXYGraphControl plain;
    none->ConfigureControl(&plain, true);
    EXPECT_FALSE(plain.ZoomButton);
    EXPECT_FALSE(plain.OnDblClick);
}

// InputAttached is changed after ConfigureControl, so the handler has to read it at each double
// click and not when it is installed.
TEST(XYGraphControl, EnlargedViewOpensUnlessInputIsAttached)
{
    ScopedUi ui;
    auto graph = readGraph(R"(<xygraph/>)");
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, true);
    graph->InputAttached = true;
    control.OnDblClick(&control);
    EXPECT_TRUE(ui.service.requests().isEmpty());
    graph->InputAttached = false;
    // Three outcomes are kept apart: 0 if no dialog ran, 1 if it held an enlarged graph, -1 if it
    // did not.
    int enlarged = 0;
    // Runs in place of the user. findChild looks for the object name "graph", so the control in
    // the dialog must carry it; the returned value is the dialog's result.
    ui.service.queueModal([&enlarged](QDialog *dialog) {
        auto *graph = dialog->findChild<TQMXXYGraphControl *>("graph");
        enlarged = graph && graph->EnlargedView ? 1 : -1;
        return int(mrCancel);
    });
    control.OnDblClick(&control);
    EXPECT_EQ(enlarged, 1);
}

// The same click is made three times: outside edit mode it asks nothing, in edit mode without a
// handler it shows the message, and with OnContentClick set it goes to the handler.
TEST(XYGraphControl, DrawingModeWithoutToolAsksForOne)
{
    ScopedUi ui;
    TQMXXYGraphControl control;
    control.resize(200, 200);
    control.Model()->AxisX()->SetMinimum(-10);
    control.Render();
    control.MouseDown(Qt::LeftButton, {}, 100, 100);
    EXPECT_TRUE(ui.service.requests().isEmpty());
    control.SetEditMode(true);
    control.MouseDown(Qt::LeftButton, {}, 100, 100);
    ASSERT_EQ(ui.service.texts(), QStringList{TQMXXYGraphControl::SelectToolMessage()});
    int clicks = 0;
    control.OnContentClick = [&clicks](TQMXXYGraphControl *, double, double) { ++clicks; };
    control.MouseDown(Qt::LeftButton, {}, 100, 100);
    EXPECT_EQ(clicks, 1);
    // Still the one request from before, so the handled click did not ask again.
    EXPECT_EQ(ui.service.requests().size(), 1);
}

// KeyDown returns whether the key was used, so Return is reported as unused until a handler is
// set.
TEST(XYGraphControl, EnterGoesToItsHandler)
{
    TQMXXYGraphControl control;
    EXPECT_FALSE(control.KeyDown(Qt::Key_Return, {}));
    int entered = 0;
    control.OnEnterKey = [&entered](TQMXXYGraphControl *) { ++entered; };
    EXPECT_TRUE(control.KeyDown(Qt::Key_Return, {}));
    EXPECT_EQ(entered, 1);
}

TEST(XYGraphControl, SavedGifReadsBack)
{
    auto problem = marketProblem();
    TQMXXYGraph *graph = graphOf(*problem, "market");
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, false);
    QTemporaryDir dir;
    const QString file = dir.filePath("market.gif");
    // The file name is captured by copy because the hook is a static member and outlives this
    // test's locals.
    TQMXXYGraph::ChooseGifFile = [file](QWidget *) { return file; };
    // SaveGraphAsGif takes no control; the menu call is what names the one to save, so it has to
    // come first.
    graph->ShowGraphMenu(&control, 10, 10);
    graph->GraphMenu()->hide();
    graph->SaveGraphAsGif();
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "gif");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    const QImage shown = control.Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), shown.size());
    // Anti-aliasing makes more than 256 colours: the palette is reduced, so
    // pixels come back close, not equal.
    const testsupport::ImageComparison cmp = testsupport::compareImages(back, shown, 40);
    // Allows fewer than one pixel in 200 to differ; for a 320 by 320 picture that is 102400 / 200
    // = 512.
    EXPECT_LT(cmp.differingPixels, shown.width() * shown.height() / 200) << cmp.largestChannelDelta;
}

TEST(XYGraphControl, GifFileIsAskedThroughTheSaveDialogOfTheHost)
{
    // The host's save dialog answers (a scripted host, or one showing no
    // dialogs, as well as the live one).
    ScopedUi ui;
    ui.service.queueFileName("/tmp/chosen.gif");
    EXPECT_EQ(TQMXXYGraph::AskGifFileName(nullptr), "/tmp/chosen.gif");
    // Must stop the test on a wrong count, since the lines below index the first request.
    ASSERT_EQ(ui.service.requests().size(), 1);
    EXPECT_EQ(ui.service.requests()[0].type, ScriptedUiService::Request::SaveFile);
    EXPECT_EQ(ui.service.requests()[0].text, "GIF Image (*.gif)");
    EXPECT_EQ(ui.service.requests()[0].defaultSuffix, "gif");
    // Nothing queued: cancelled.
    EXPECT_EQ(TQMXXYGraph::AskGifFileName(nullptr), "");
}

// Red and green follow x and y, so each of the 4096 pixels has its own colour, far more than the
// 256 a GIF palette holds. Pixel (40,20) starts as red 160 and green 80 and may move by 24 in
// each.
TEST(XYGraphControl, GifOfManyColoursIsQuantized)
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    const QByteArray bytes = EncodeGif(image);
    ASSERT_FALSE(bytes.isEmpty());
    QImage back = QImage::fromData(bytes, "GIF");
    ASSERT_EQ(back.size(), image.size());
    const QRgb p = back.pixel(40, 20);
    EXPECT_NEAR(qRed(p), 160, 24);
    EXPECT_NEAR(qGreen(p), 80, 24);
}

TEST(XYGraphControl, AControlFreedBeforeItsGraphIsForgotten)
{
    // A redisplay frees the controls while the graph object lives on; the
    // graph must not touch a control that is half destroyed (the sanitizer
    // build checks the casts) and drops it from its list.
    auto problem = marketProblem();
    TQMXNamedObject *object = problem->ObjectManager()->FindObject("market");
    auto *graph = qobject_cast<TQMXXYGraph *>(object);
    ASSERT_TRUE(graph);
    // The count is compared with its starting value, so the test does not depend on how many
    // controls the loaded problem already has.
    const int before = graph->GetControlCount();
    // Without a parent widget nothing else deletes the control, so the test may do so itself.
    QWidget *control = graph->CreateControl(nullptr, {}, {});
    ASSERT_TRUE(control);
    EXPECT_EQ(graph->GetControlCount(), before + 1);
    delete control;
    // Delivers events still queued by the deletion before the count is read again.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(graph->GetControlCount(), before);
}
