// Drawing on an XY graph control: the tools turn presses into objects, the
// manager finds, selects, moves and clears them, the factory makes them,
// and edit models and drawn objects convert into each other.
#include "graph/GraphCursor.h"
#include "graph/KXGraphAxis.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/GraphTools.h"
#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"
#include "DrawingSurface.h"

#include <gtest/gtest.h>
#include <cmath>

using DrawnShapes::ToolOf;

using drawingtest::Surface;

// Draws by two routes and checks what the graph then holds. On the tool route a test picks a tool
// with SelectTool and presses until the tool has its points. The manager then holds one more drawn
// object, selects it and falls back to tkSelect, so the next shape needs SelectTool again. On the
// other route objects are added or converted directly, for hit tests, dragging and clearing.
// Points are compared through XExpr and YExpr, which are text, so the expected values also fix how
// numbers are rounded.
TEST(DrawingTools, TwoLineClicksGiveASelectedLine)
{
    Surface s;
    s.manager->SelectTool(ToolOf(okLine));
    EXPECT_EQ(s.manager->GetPrompt(), "Click the graph to plot the first point on your line.");
    ASSERT_TRUE(s.manager->Cursor());
    EXPECT_TRUE(s.manager->Cursor()->GetVisible());
    s.Press(1, 2);
    EXPECT_EQ(s.manager->GetPrompt(), "Click the graph to plot the second point on your line.");
    s.Press(1, 2); // the same place again adds nothing
    EXPECT_EQ(s.manager->Tool()->ClickCount(), 1);
    // A third has no finite decimal form, so the text stored for this point shows how many digits
    // survive: fifteen.
    s.Press(3.25, -1.0 / 3);
    EXPECT_EQ(s.manager->ToolKind(), tkSelect);
    ASSERT_EQ(s.manager->GetDrawnObjectCount(), 1);
    IEditableGraphObject *line = s.manager->GetDrawnObject(0);
    EXPECT_EQ(s.manager->GetSelectedObject(), line);
    EXPECT_EQ(line->GetKind(), okLine);
    // CreateGraphObject gives objects made from an edit model the same tag, -1, as the conversion
    // test checks.
    EXPECT_EQ(line->GetObject()->GetTag(), -1);
    EXPECT_EQ(line->GetColor(), GraphColors::Default);
    EXPECT_FALSE(s.manager->Cursor()->GetVisible());
    // The point keeps its full precision.
    EXPECT_EQ(line->GetPoint(1)->YExpr, "-0.333333333333333");
}

// okPolygon is not in the table because it has no fixed number of clicks; the next test covers it.
TEST(DrawingTools, EachToolMakesItsKindWithItsClicks)
{
    // Each kind's shape drawn with its own tool.
    struct Case {
        // Serves twice: the number of presses that finish the shape, and the number of points the
        // finished object must have.
        int clicks;
        int kind;
        TColor color;
    };
    constexpr TColor blue = RGBColor(60, 112, 224), red = RGBColor(255, 0, 0), green = RGBColor(60, 224, 112);
    const Case cases[] = {
        {2, okLine, blue},
        {2, okCircle, blue},
        {2, okParabolaUpDown, blue},
        {2, okParabolaLeftRight, blue},
        {1, okPoint, red},
        {3, okTriangle, blue},
        {2, okRectangle, green},
        {3, okCurve3, blue},
        {4, okCurve4, blue},
        {2, okArrow, red},
        {2, okDblArrow, red},
        {1, okRegion, RGBColor(255, 255, 166)},
    };
    for (const Case &c : cases) {
        Surface s;
        const int tool = ToolOf(c.kind);
        s.manager->SelectTool(tool);
        for (int i = 0; i < c.clicks; ++i) {
            // Checked before each press, so a tool that finishes a click too early fails here with
            // its click count.
            EXPECT_EQ(s.manager->GetDrawnObjectCount(), 0) << "tool " << tool << " after " << i << " clicks";
            // The presses run (-2,-3), (-1,-2), (0,1), (1,6). They must differ, because a press on
            // the same place again adds no point, and no three of them lie on one line.
            s.Press(i - 2, i * i - 3);
        }
        // An assertion that stops the test, since the lines below use the object through its
        // pointer.
        ASSERT_EQ(s.manager->GetDrawnObjectCount(), 1) << "tool " << tool;
        IEditableGraphObject *object = s.manager->GetDrawnObject(0);
        EXPECT_EQ(object->GetKind(), c.kind) << "tool " << tool;
        EXPECT_EQ(object->GetPointCount(), c.clicks) << "tool " << tool;
        EXPECT_EQ(object->GetColor(), c.color) << "tool " << tool;
    }
}

TEST(DrawingTools, PolygonClosesNearItsFirstPointOrOnEsc)
{
    // The two distances bracket the closing reach: a press 7 pixels from the first point closes
    // the polygon, one 8 pixels away becomes its fourth point.
    for (const int pixels : {7, 8}) {
        Surface s;
        s.manager->SelectTool(ToolOf(okPolygon));
        s.Press(0, 0);
        s.Press(5, 0);
        s.Press(5, 5);
        EXPECT_EQ(s.manager->GetPrompt(), "Click the graph to plot next point of polygon. Click at first point or hit ESC to finish plotting.");
        // Offset in pixels, not graph units, because closeness to the first point (0,0) is judged
        // on the screen.
        s.Press(s.Right(0, pixels), 0);
        if (pixels == 7) {
            ASSERT_EQ(s.manager->GetDrawnObjectCount(), 1);
            EXPECT_EQ(s.manager->GetDrawnObject(0)->GetPointCount(), 3) << "the closing click is not a point";
        } else {
            EXPECT_EQ(s.manager->GetDrawnObjectCount(), 0);
            EXPECT_EQ(s.manager->Tool()->ClickCount(), 4);
            // From the fourth point on the last prompt repeats.
            EXPECT_EQ(s.manager->GetPrompt(), "Click the graph to plot next point of polygon. Click at first point or hit ESC to finish plotting.");
            s.Press(0, 5);
            EXPECT_EQ(s.manager->Tool()->ClickCount(), 5);
            EXPECT_EQ(s.manager->GetPrompt(), "Click the graph to plot next point of polygon. Click at first point or hit ESC to finish plotting.");
        }
    }
    Surface s;
    s.manager->SelectTool(ToolOf(okPolygon));
    s.Press(0, 0);
    s.Press(5, 0);
    // A false result means the key was left unhandled. The two points must survive it, as the
    // third press below continues the same polygon.
    EXPECT_FALSE(s.control.KeyDown(Qt::Key_Escape, {})) << "Esc is not used with two clicks";
    EXPECT_EQ(s.manager->GetDrawnObjectCount(), 0) << "two clicks make no polygon";
    s.Press(5, 5);
    EXPECT_TRUE(s.control.KeyDown(Qt::Key_Escape, {}));
    ASSERT_EQ(s.manager->GetDrawnObjectCount(), 1);
    // Esc adds no point of its own: three presses, three points.
    EXPECT_EQ(s.manager->GetDrawnObject(0)->GetPointCount(), 3);
    EXPECT_EQ(s.manager->ToolKind(), tkSelect);
    EXPECT_EQ(s.manager->GetSelectedObject(), s.manager->GetDrawnObject(0));
}

TEST(DrawingTools, PressesOfTheControlReachTheToolWhereTheCursorIs)
{
    Surface s;
    s.manager->SnapMode = TGraphManager::smGrid;
    s.control.Model()->AxisX()->SetTickSpacing(1);
    s.control.Model()->AxisY()->SetTickSpacing(1);
    s.manager->SelectTool(ToolOf(okPoint));
    // Both values lie off the grid on purpose: with a spacing of 1, 2.2 must go down to 2 and -3.9
    // to -4.
    const int px = s.control.Model()->AxisX()->ValueToPixel(2.2), py = s.control.Model()->AxisY()->ValueToPixel(-3.9);
    // The move without a button comes first so that the cursor is already at the pixel when the
    // press arrives.
    s.control.MouseMove(Qt::NoButton, {}, px, py);
    s.control.MouseDown(Qt::LeftButton, {}, px, py);
    s.control.MouseUp(Qt::LeftButton, {}, px, py);
    ASSERT_EQ(s.manager->GetDrawnObjectCount(), 1);
    EXPECT_EQ(s.manager->GetDrawnObject(0)->GetPoint(0)->XExpr, "2") << "snapped to the grid";
    EXPECT_EQ(s.manager->GetDrawnObject(0)->GetPoint(0)->YExpr, "-4");
    EXPECT_EQ(s.manager->GetCursorText(), "(2,-4)") << "the selected point's handle has the focus";
}

TEST(GraphManager, FindsSelectsDragsAndClears)
{
    Surface s;
    IEditableGraphObject *line = s.Add(okLine, {{-5, 0}, {5, 0}});
    // At (0,0) the line is 0 pixels away and this point 4, so finding the point there shows that
    // kind outranks distance.
    IEditableGraphObject *point = s.Add(okPoint, {{s.Right(0, 4), 0}});
    IEditableGraphObject *given = s.Add(okCircle, {{0, 0}, {3, 0}}, 0);
    EXPECT_EQ(s.manager->GetDrawnObjectCount(), 2) << "a given object is not the student's";
    EXPECT_EQ(s.manager->FindObjectAt(0, 0), point) << "a point wins over a nearer line";
    EXPECT_EQ(s.manager->FindObjectAt(-4, 0), line);
    // Going to pixels and back gives a height exactly six whole pixels off the line, so the
    // distance below can be compared with 6 exactly.
    const double sixPixels = s.control.Model()->AxisY()->PixelToValue(s.control.Model()->AxisY()->ValueToPixel(0) - 6);
    EXPECT_EQ(line->HitDistance(-4, sixPixels), 6);
    // HitDistance still reports 6 here, so the limit on how far a hit may be is applied by
    // FindObjectAt, not by the shape.
    EXPECT_EQ(s.manager->FindObjectAt(-4, sixPixels), nullptr);
    // (0,3) lies exactly on the circle of radius 3 around the origin, so distance is not what
    // rules it out.
    EXPECT_EQ(s.manager->FindObjectAt(0, 3), nullptr) << "the given circle is never found";

    s.manager->SelectDrawnObject(line);
    EXPECT_EQ(s.manager->GetSelectedObject(), line);
    // A drag far beyond the plot stops the line at the edge of the range.
    s.manager->GraphClicked(-4, 0);
    s.manager->GraphMouseMoved({}, 1e300, -1e300);
    EXPECT_EQ(line->GetPoint(0)->XExpr, "-5") << "the points change at the release";
    s.manager->GraphMouseUp();
    // The line moves as a whole and keeps its length. Its right end may go only from 5 to 10, so
    // the left end also moves by 5, from -5 to 0, while both heights drop from 0 to -10.
    EXPECT_EQ(line->GetPoint(0)->XExpr, "0");
    EXPECT_EQ(line->GetPoint(1)->XExpr, "10");
    EXPECT_EQ(line->GetPoint(1)->YExpr, "-10");

    // ToolKeyDown takes the key by reference and sets it to 0 once it has used it. Delete removes
    // the selected line and leaves the point.
    int key = Qt::Key_Delete;
    s.manager->ToolKeyDown(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(s.manager->GetDrawnObjectCount(), 1);
    s.manager->ClearDrawnObjects();
    EXPECT_EQ(s.manager->GetDrawnObjectCount(), 0);
    EXPECT_EQ(s.control.Model()->GetPlotCount(), 1) << "the given circle stays";
    EXPECT_EQ(dynamic_cast<IEditableGraphObject *>(s.control.Model()->GetPlot(0)), given);
}

// HitDistance answers in pixels: -1 is a miss, 0 is on the shape or inside a filled one, and a
// positive number is the distance from it.
TEST(DrawnShapes, HitTests)
{
    Surface s;
    // The width of one pixel in graph units, used to place probes a known number of pixels away.
    const double px = s.control.Model()->AxisX()->PixelSpanToValue(1);
    IEditableGraphObject *circle = s.Add(okCircle, {{0, 0}, {4, 0}});
    EXPECT_EQ(circle->HitDistance(0, 0), -1) << "its centre is not on it";
    EXPECT_EQ(circle->HitDistance(0, 4 + 3 * px), 3);
    IEditableGraphObject *vertical = s.Add(okLine, {{2, 2}, {2, 2}});
    EXPECT_EQ(vertical->HitDistance(2, -8), 0) << "a line of one point is hit along its vertical";
    IEditableGraphObject *triangle = s.Add(okTriangle, {{0, 0}, {4, 0}, {0, 4}});
    EXPECT_EQ(triangle->HitDistance(1, 1), 0);
    // One pixel outside is already a miss for a triangle, unlike the rectangle below, which still
    // reports 2 at two pixels.
    EXPECT_EQ(triangle->HitDistance(-px, 1), -1);
    IEditableGraphObject *rectangle = s.Add(okRectangle, {{0, 0}, {4, 4}});
    EXPECT_EQ(rectangle->HitDistance(2, 2), 0);
    EXPECT_EQ(rectangle->HitDistance(-2 * px, 2), 2) << "a rectangle is hit from outside near its edge";
    IEditableGraphObject *curve = s.Add(okCurve3, {{0, 0}, {1, 1}, {2, 0}});
    EXPECT_EQ(curve->HitDistance(1, 1), 0);
    EXPECT_EQ(s.Add(okLine, {{0, 0}})->HitDistance(0, 0), -1) << "a line needs two points";
}

TEST(GraphObjectFactory, KindsPromptsAndColours)
{
    TGraphObjectFactory factory;
    QObject owner;
    // Kinds are numbered from 0, so Count() is the first number with no shape behind it.
    EXPECT_EQ(factory.CreateObject(&owner, DrawnShapes::Count()), nullptr);
    EXPECT_EQ(factory.CreateTool(DrawnShapes::ToolOf(DrawnShapes::Count())), nullptr);
    EXPECT_EQ(factory.CreateTool(0), nullptr);
    // The two curve tools start with the same prompt.
    EXPECT_EQ(factory.CreateTool(ToolOf(okCurve4))->GetPrompt(), factory.CreateTool(ToolOf(okCurve3))->GetPrompt());
    EXPECT_TRUE(factory.CreateTool(ToolOf(okCurve3))->GetPrompt().startsWith("Click the graph to plot the first point"));
    EXPECT_EQ(TGraphObjectFactory::GetToolColor(ToolOf(okPoint)), Color32(255, 0, 0, 150));
    // A tool's colour is separate from that of the object it makes: the line tool has (0,0,255) at
    // alpha 150, the finished line (60,112,224).
    EXPECT_EQ(TGraphObjectFactory::GetToolColor(ToolOf(okLine)), Color32(0, 0, 255, 150));
    EXPECT_EQ(TGraphObjectFactory::GetToolColor(ToolOf(okRegion)), Color32(64, 128, 255));
    EXPECT_EQ(TGraphObjectFactory::GetToolColor(ToolOf(okArrow)), Color32(255, 0, 0, 150));
    EXPECT_EQ(TGraphObjectFactory::GetSelectedColor(okPoint), Color32(255, 0, 0, 150));
    EXPECT_EQ(TGraphObjectFactory::GetSelectedColor(okDblArrow), Color32(255, 0, 0, 150));
    // For a region the selected colour differs from the tool colour above; for a point the two are
    // the same.
    EXPECT_EQ(TGraphObjectFactory::GetSelectedColor(okRegion), Color32(255, 185, 40));
}

TEST(EditObjectsAndDrawnObjects, ConvertBothWaysForEveryKind)
{
    Surface s;
    const char *types[] = {"line",    "circle", "parabola", "point",  "triangle", "rectangle",
                           "polygon", "curve3", "curve4",   "arrow1", "arrow2",   "region"};
    for (const char *type : types) {
        std::unique_ptr<TQMXXYGraphEditObject> model = CreateEditObjectOfType(QLatin1String(type), nullptr);
        ASSERT_TRUE(model) << type;
        // Every type gets three points, even those drawn with one or two clicks, so the conversion
        // must also carry points a shape does not need.
        for (int i = 0; i < 3; ++i)
            model->AddPoint()->SetValue({i + 0.123456789012345, -i / 3.0});
        model->Dashed = 1;
        IEditableGraphObject *drawn = model->CreateGraphObject(s.manager);
        ASSERT_TRUE(drawn) << type;
        EXPECT_EQ(drawn->GetObject()->GetTag(), -1) << type;
        std::unique_ptr<TQMXXYGraphEditObject> back = TQMXXYGraphEditObject::FromDrawnObject(*drawn, nullptr);
        ASSERT_TRUE(back) << type;
        EXPECT_EQ(back->TypeName.toLower(), QString::fromLatin1(type)) << type;
        // Compared with the model's own text because 2.123456789012345 has sixteen digits, one
        // more than the expressions keep.
        EXPECT_EQ(back->GetPoint(2)->XExpr, model->GetPoint(2)->XExpr) << type;
        EXPECT_EQ(back->GetPoint(2)->YExpr, "-0.666666666666667") << type;
        // A kind without a line style has nowhere to keep the dashes, so Dashed comes back as 0
        // for it and as 1 for the others.
        const bool styled = drawn->GetLineStyle() != kNoLineStyle;
        EXPECT_EQ(back->Dashed, styled ? 1 : 0) << type;
    }
    // Passing the manager to CreateGraphObject also puts the object in its drawn list, one for
    // each type.
    EXPECT_EQ(s.manager->GetDrawnObjectCount(), int(std::size(types)));
}

// Snapping to the grid takes each axis's own tick spacing: 2 across, 0.5 up.
TEST(DrawingTools, GridSnapTakesEachAxisItsOwnTickSpacing)
{
    Surface s;
    s.control.Model()->AxisX()->SetTickSpacing(2);
    s.control.Model()->AxisY()->SetTickSpacing(0.5);
    s.manager->SnapMode = TGraphManager::smGrid;
    EXPECT_DOUBLE_EQ(s.manager->GetSnapX(), 2);
    EXPECT_DOUBLE_EQ(s.manager->GetSnapY(), 0.5);
    const struct {
        double x, y;
        // The nearest multiple wins on each axis: 2.7 / 2 = 1.35 gives 1 step, so 2, and -3.6 /
        // 0.5 = -7.2 gives -7 steps, so -3.5. Likewise -5.2 gives -6 and 1.4 gives 1.5.
        const char *snappedX, *snappedY;
    } cases[] = {{2.7, -3.6, "2", "-3.5"}, {-5.2, 1.4, "-6", "1.5"}};
    for (const auto &c : cases) {
        // Selected again on each pass, because finishing the first point returned the manager to
        // tkSelect.
        s.manager->SelectTool(ToolOf(okPoint));
        const int px = s.Px(c.x), py = s.Py(c.y);
        s.control.MouseMove(Qt::NoButton, {}, px, py);
        s.control.MouseDown(Qt::LeftButton, {}, px, py);
        s.control.MouseUp(Qt::LeftButton, {}, px, py);
    }
    ASSERT_EQ(s.manager->GetDrawnObjectCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.manager->GetDrawnObject(i)->GetPoint(0)->XExpr, cases[i].snappedX) << i;
        EXPECT_EQ(s.manager->GetDrawnObject(i)->GetPoint(0)->YExpr, cases[i].snappedY) << i;
    }
}

// Beyond a corner of a rectangle the hit distance is measured from that
// corner: 3 pixels across and 4 up or down make 5.
TEST(DrawnShapes, RectangleCornersAreHitFromTheNearestCorner)
{
    Surface s;
    // The corners are given from the far one to the near one, so the hit test cannot rely on the
    // first point being the lower left.
    IEditableGraphObject *rectangle = s.Add(okRectangle, {{4, 4}, {0, 0}});
    // The absolute value drops the axis direction, leaving sx and sy alone to say which way is
    // outwards.
    const double px = std::fabs(s.control.Model()->AxisX()->PixelSpanToValue(1));
    const double py = std::fabs(s.control.Model()->AxisY()->PixelSpanToValue(1));
    const struct {
        double x, y; // the corner
        int sx, sy;  // outwards
    } corners[] = {{0, 0, -1, -1}, {4, 0, 1, -1}, {0, 4, -1, 1}, {4, 4, 1, 1}};
    // For the corner (4,0) the probe is 3 pixels right of it and 4 below, and the root of 9 + 16
    // is 5.
    for (const auto &c : corners)
        EXPECT_EQ(rectangle->HitDistance(c.x + c.sx * 3 * px, c.y + c.sy * 4 * py), 5) << c.x << "," << c.y;
}
