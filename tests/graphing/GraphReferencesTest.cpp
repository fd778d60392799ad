// References in the expressions of XY graph labels and shapes: a shape's
// own vertices by number ("@2.y"), the graph's curves by name, and the
// objects a student drew for a drawing grapher ("@G1:S.XMinPt"), which the
// labels and shapes follow once the drawing is graded. A reference that
// names nothing leaves the part out and tells the author in the log.
#include "graphing/XYGraphFixture.h"

#include "graph/Color32.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphShape.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/xy/QMXXYShape.h"
#include "problem/QMXObjectManager.h"

#include <cmath>

using namespace xygraphtest;

namespace {

QString vertices(TQMXXYShape &shape)
{
    QStringList out;
    for (int i = 0; i < shape.GetVertexCount(); ++i) {
        const TKXGraphPt v = shape.GetVertex(i);
        out << QStringLiteral("%1,%2").arg(v.X).arg(v.Y);
    }
    return out.join(u' ');
}

QString points(const TKXGraphShape *shape)
{
    if (!shape)
        return QStringLiteral("<no shape>");
    QStringList out;
    for (int i = 0; i < shape->GetPointCount(); ++i)
        out << QStringLiteral("%1,%2").arg(shape->GetPoint(i).X).arg(shape->GetPoint(i).Y);
    return out.join(u' ');
}

// The content shape on the control (drawn objects are parts too).
const TKXGraphShape *contentShape(const TQMXXYGraphControl &control)
{
    for (int i = 0; i < control.Model()->GetShapeCount(); ++i)
        if (auto *shape = dynamic_cast<const TKXGraphShape *>(control.Model()->GetShape(i)))
            return shape;
    return nullptr;
}

// The log lines without their time stamps.
QString logOf(TQMXProblem &problem)
{
    QStringList lines;
    for (const QString &line : problem.Log())
        lines << line.section(u'\t', 1);
    return lines.join(u'\n');
}

} // namespace

TEST(GraphReferences, ShapeVerticesReferToEachOtherByNumber)
{
    struct Case {
        const char *points;
        const char *vertices;
    };
    const Case cases[] = {
        // x and y of earlier vertices
        {R"(<pt x="1" y="2"/><pt x="@1.x+3" y="@1.Y"/><pt x="@2.x" y="@1.y+4"/>)", "1,2 4,2 4,6"},
        // "@n" alone is the vertex as a point
        {R"(<pt x="1" y="2"/><pt x="@1"/>)", "1,2 1,2"},
        // a vertex not evaluated yet reads 0
        {R"(<pt x="@2.x" y="5"/><pt x="7" y="8"/>)", "0,5 7,8"},
        // arrays spread into vertices that later points can name
        {R"(<pt x="[1,2]" y="[3,4]"/><pt x="@2.x" y="@1.y"/>)", "1,3 2,4 2,3"},
    };
    for (const Case &c : cases) {
        auto graph = readGraph(QStringLiteral("<xygraph><shape><data>%1</data></shape></xygraph>")
                                   .arg(QLatin1String(c.points)));
        EXPECT_EQ(vertices(*graph->GetShape(0)).toStdString(), c.vertices) << c.points;
    }
}

TEST(GraphReferences, ShapeConditionReadsAVertex)
{
    auto graph = readGraph(R"(<xygraph><xaxis min="0" max="10"/><yaxis min="0" max="10"/>)"
                           R"(<shape fillcolor="clRed" condfillcolor="clBlue" condexpr="@2.y &gt; 3">)"
                           R"(<data><pt x="1" y="1"/><pt x="2" y="4"/><pt x="3" y="1"/></data></shape>)"
                           R"(<shape fillcolor="clRed" condfillcolor="clBlue" condexpr="@2.y &gt; 3">)"
                           R"(<data><pt x="1" y="1"/><pt x="2" y="2"/><pt x="3" y="1"/></data></shape></xygraph>)");
    TQMXXYGraphControl control;
    graph->ConfigureControl(&control, false);
    QList<const TKXGraphShape *> shapes;
    for (int i = 0; i < control.Model()->GetShapeCount(); ++i)
        if (auto *s = dynamic_cast<const TKXGraphShape *>(control.Model()->GetShape(i)))
            shapes << s;
    ASSERT_EQ(shapes.size(), 2);
    EXPECT_EQ(shapes[0]->GetFillColor(), Color32FromColor(Colors::clBlue));
    EXPECT_EQ(shapes[1]->GetFillColor(), Color32FromColor(Colors::clRed));
}

// A label placed at a property of a given curve: the lower end of the
// demand line.
TEST(GraphReferences, LabelAtAPropertyOfAGivenCurve)
{
    auto problem = loadProblem(R"(<xygraph name="g"><xaxis min="0" max="10"/><yaxis min="0" max="10"/>)"
                               R"(<plot type="function" label="D" fx="10-x"/>)"
                               R"(<label x="@D.YMinEndPt.x" y="@D.YMinEndPt.y" text="D"/></xygraph>)");
    TQMXXYGraphControl control;
    graphOf(*problem)->ConfigureControl(&control, false);
    ASSERT_EQ(control.Model()->GetLabelCount(), 1) << logOf(*problem).toStdString();
    const auto *label = dynamic_cast<const TKXGraphLabel *>(control.Model()->GetLabel(0));
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->GetLocationX(), 10, 1e-9);
    EXPECT_NEAR(label->GetLocationY(), 0, 1e-9);
}

class DrawnReferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        problem = loadProblem(
            R"(<xygraph name="g"><xaxis min="0" max="10"/><yaxis min="0" max="10"/>)"
            R"(<label x="@G1:S.XMinPt" y="@G1:S.XMinPt" text="yours"/>)"
            R"(<shape fillcolor="clRed"><data><pt x="@G1:S.XMinPt"/><pt x="@1.x+2" y="@1.y"/>)"
            R"(<pt x="@1.x" y="@1.y+2"/></data></shape></xygraph>)"
            R"(<sdgrapher name="G1" graph="g"><reqobject name="S" type="point"/></sdgrapher>)");
        graph = graphOf(*problem);
        control.reset(qobject_cast<TQMXXYGraphControl *>(graph->CreateControl(nullptr, {}, {})));
        graph->ConfigureControl(control.get(), false);
        grapher = qobject_cast<TQMXSDGrapher *>(problem->ObjectManager()->FindObject(QStringLiteral("G1")));
        ASSERT_TRUE(grapher);
    }

    // The student draws a point at (x, y) in place of the drawing, then
    // checks the answer.
    void drawAndCheck(double x, double y)
    {
        std::unique_ptr<TQMXXYGraphEditObject> point = CreateEditObjectOfType(QStringLiteral("point"), grapher);
        point->AddPoint()->SetValue({x, y});
        grapher->PutObjects(control->Manager(), {point.get()});
        // As the wired control does when the student draws.
        grapher->DrawingChanged(control->Manager());
        TQMXControlInfo info;
        const TQMXGradeCode code = grapher->Grade(&info);
        grapher->ShowGrade(&info, code);
    }

    std::unique_ptr<TQMXProblem> problem;
    TQMXXYGraph *graph = nullptr;
    std::unique_ptr<TQMXXYGraphControl> control;
    TQMXSDGrapher *grapher = nullptr;
};

TEST_F(DrawnReferences, LabelAndShapeFollowTheGradedDrawing)
{
    // Nothing drawn yet: both are left out, and the log says why.
    EXPECT_EQ(control->Model()->GetLabelCount(), 0);
    EXPECT_EQ(contentShape(*control), nullptr);
    EXPECT_TRUE(logOf(*problem).contains("Error creating graph shape")) << logOf(*problem).toStdString();

    drawAndCheck(3, 4);
    EXPECT_EQ(points(contentShape(*control)).toStdString(), "3,4 5,4 3,6");
    ASSERT_EQ(control->Model()->GetLabelCount(), 1);
    EXPECT_EQ(control->Model()->GetLabel(0)->GetLocationX(), 3);

    // The student moves the point and checks again: they follow.
    control->Manager()->ClearDrawnObjects();
    drawAndCheck(6, 1);
    EXPECT_EQ(points(contentShape(*control)).toStdString(), "6,1 8,1 6,3");
    ASSERT_EQ(control->Model()->GetLabelCount(), 1);
    EXPECT_EQ(control->Model()->GetLabel(0)->GetLocationY(), 1);
}

// References that name nothing: the part is left out, the author is told
// which part and why, and the rest of the graph is still made.
TEST(GraphReferences, MissingGrapherOrObjectIsToldToTheAuthor)
{
    struct Case {
        const char *label;
        const char *log;
    };
    const Case cases[] = {
        {R"(x="@G9:S.XMinPt" y="1")", "Reference to SDGrapher <G9> not found."},
        {R"(x="@G1:T.XMinPt" y="1")", "Object <T> not found in list of available objects."},
        {R"(x="@Nothing.XMinPt" y="1")", "Object <Nothing> not found in list of available objects."},
        {R"(x="@D.Bogus" y="1")", "@D.Bogus is not a valid property"},
        // a label has no numbered vertices
        {R"(x="@3.x" y="1")", "Object <3> not found in list of available objects."},
    };
    for (const Case &c : cases) {
        auto problem = loadProblem(QStringLiteral(R"(<xygraph name="g"><plot type="function" label="D" fx="x"/>)"
                                                  R"(<label %1 text="here"/><label x="1" y="1" text="fine"/></xygraph>)"
                                                  R"(<sdgrapher name="G1" graph="g"><reqobject name="S" type="point"/>)"
                                                  R"(</sdgrapher>)")
                                       .arg(QLatin1String(c.label)));
        TQMXXYGraphControl control;
        graphOf(*problem)->ConfigureControl(&control, false);
        EXPECT_EQ(control.Model()->GetLabelCount(), 1) << c.label;
        const QString log = logOf(*problem);
        EXPECT_TRUE(log.contains("Error creating graph label <here> for graph g.")) << log.toStdString();
        EXPECT_TRUE(log.contains(QLatin1String(c.log))) << c.label << "\n" << log.toStdString();
    }
}
