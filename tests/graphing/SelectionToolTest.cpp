// The selection tool on a drawing surface: vertex handles and the circle's
// centre, whole-object moves by the arrow keys with the label following,
// deleting and what is selected next, Enter, label dragging, and the text
// editor opened by a second click.
#include "graph/KXBlobGroup.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphSelectionTool.h"

#include "DrawingSurface.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using DrawnShapes::ToolOf;

using drawingtest::Surface;

namespace {

TSelectionTool *selectionTool(Surface &s) { return dynamic_cast<TSelectionTool *>(s.manager->Tool()); }

QString pointText(IEditableGraphObject *object, int index)
{
    TKXGraphExprPt *p = object->GetPoint(index);
    return p->XExpr + u',' + p->YExpr;
}

} // namespace

TEST(SelectionTool, CircleCentreDragKeepsTheRadiusAndTheRimChangesIt)
{
    Surface s;
    s.SnapToUnits();
    IEditableGraphObject *circle = s.Add(okCircle, {{0, 0}, {3, 0}});
    s.manager->SelectDrawnObject(circle);
    TSelectionTool *tool = selectionTool(s);
    ASSERT_TRUE(tool && tool->Handles());
    EXPECT_EQ(tool->Handles()->Count(), 2) << "one handle per point, no label";

    // While the centre is dragged only the handles move; the release
    // stores both points, the rim moved with the centre.
    s.control.MouseDown(Qt::LeftButton, {}, s.Px(0), s.Py(0));
    s.control.MouseMove(Qt::LeftButton, {}, s.Px(-2), s.Py(4));
    EXPECT_EQ(pointText(circle, 0), "0,0");
    EXPECT_EQ(tool->Handle(1)->GetLocationX(), 1);
    EXPECT_EQ(tool->Handle(1)->GetLocationY(), 4);
    s.control.MouseUp(Qt::LeftButton, {}, s.Px(-2), s.Py(4));
    EXPECT_EQ(pointText(circle, 0), "-2,4");
    EXPECT_EQ(pointText(circle, 1), "1,4");

    // Near the edge the centre moves only as far as the rim can.
    s.Drag({-2, 4}, {9, 4});
    EXPECT_EQ(pointText(circle, 0), "7,4");
    EXPECT_EQ(pointText(circle, 1), "10,4");

    s.Drag({10, 4}, {7, 8});
    EXPECT_EQ(pointText(circle, 0), "7,4") << "the rim does not move the centre";
    EXPECT_EQ(pointText(circle, 1), "7,8");
}

TEST(SelectionTool, ArrowKeysStepByTheSnapWithTheLabelFollowing)
{
    Surface s;
    s.manager->SnapMode = TGraphManager::smCustom;
    s.manager->SnapX = 0.5;
    s.manager->SnapY = 2;
    IEditableGraphObject *line = s.Add(okLine, {{0, 0}, {4, 4}});
    line->SetLabelText(s.manager, QStringLiteral("S2"));
    TGraphObjectLabel *label = line->GetLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(pointText(label, 0), "4,4") << "placed at the rightmost point";
    EXPECT_EQ(label->VAlignment, taTop) << "hanging below the top of the line";
    s.manager->SelectDrawnObject(line);

    EXPECT_TRUE(s.Key(Qt::Key_Right));
    EXPECT_TRUE(s.Key(Qt::Key_Up));
    EXPECT_EQ(pointText(line, 0), "0.5,2") << "each step is written at once";
    EXPECT_EQ(pointText(line, 1), "4.5,6");
    EXPECT_EQ(pointText(label, 0), "4.5,6");

    // A step that one end cannot make (the top is 10) is undone for all.
    for (int i = 0; i < 3; ++i)
        s.Key(Qt::Key_Up);
    EXPECT_EQ(pointText(line, 1), "4.5,10");
    s.Key(Qt::Key_Up);
    EXPECT_EQ(pointText(line, 0), "0.5,6");
    EXPECT_EQ(pointText(line, 1), "4.5,10");
    EXPECT_EQ(pointText(label, 0), "4.5,10");

    // A point's handle has the focus: the graph steps it, label and all.
    IEditableGraphObject *point = s.Add(okPoint, {{-5, -4}});
    point->SetLabelText(s.manager, QStringLiteral("E"));
    s.manager->SelectDrawnObject(point);
    ASSERT_TRUE(s.control.Model()->GetFocusedBlob());
    s.Key(Qt::Key_Left);
    EXPECT_EQ(pointText(point, 0), "-5.5,-4");
    EXPECT_EQ(pointText(point->GetLabel(), 0), "-5.5,-4");
}

TEST(SelectionTool, DeletingSelectsTheNextObjectAndTheLastEndsTheTool)
{
    Surface s;
    IEditableGraphObject *lines[3];
    for (int i = 0; i < 3; ++i) {
        lines[i] = s.Add(okLine, {{-5.0 + i, 0}, {5, 3.0 + i}});
        lines[i]->SetLabelText(s.manager, QStringLiteral("L%1").arg(i));
    }
    QPointer<TKXGraphPart> secondLabel = lines[1]->GetLabel();
    EXPECT_EQ(s.manager->GetDrawnObjectCount(), 6) << "labels are drawn objects too";
    s.manager->SelectDrawnObject(lines[1]);
    EXPECT_TRUE(s.Key(Qt::Key_Delete));
    EXPECT_FALSE(secondLabel) << "a label goes with its object";
    EXPECT_EQ(s.manager->GetSelectedObject(), lines[2]);
    s.manager->DeleteSelected();
    EXPECT_EQ(s.manager->GetSelectedObject(), nullptr) << "the last drawn object left is a label";
    EXPECT_EQ(s.manager->ToolKind(), tkSelect);

    Surface single;
    IEditableGraphObject *only = single.Add(okPoint, {{1, 1}});
    single.manager->SelectDrawnObject(only);
    single.manager->DeleteSelected();
    EXPECT_EQ(single.manager->GetDrawnObjectCount(), 0);
    EXPECT_EQ(single.manager->ToolKind(), tkNone);
}

TEST(SelectionTool, EnterClearsTheSelectionUnlessTheHostTakesIt)
{
    for (const bool hostHandlesEnter : {false, true}) {
        Surface s;
        s.manager->HostHandlesEnter = hostHandlesEnter;
        IEditableGraphObject *line = s.Add(okLine, {{0, 0}, {4, 4}});
        s.manager->SelectDrawnObject(line);
        s.Key(Qt::Key_Return);
        EXPECT_EQ(s.manager->GetSelectedObject() != nullptr, hostHandlesEnter);
    }
}

TEST(SelectionTool, DraggingTheLabelNextToAnotherVertexMakesItTheReference)
{
    Surface s;
    IEditableGraphObject *line = s.Add(okLine, {{-6, -6}, {6, 6}});
    line->SetLabelText(s.manager, QStringLiteral("D"));
    TGraphObjectLabel *label = line->GetLabel();
    s.manager->SelectDrawnObject(line);
    EXPECT_EQ(label->RefPoint, 1);
    const TKXRect frame = label->CurrentTextRect(), f = label->GetFrameRect();
    ASSERT_FALSE(frame.IsEmpty());
    // Grab the frame's left edge and drop the label beside the other end.
    const int grabX = f.Left, grabY = (f.Top + f.Bottom) / 2;
    s.control.MouseDown(Qt::LeftButton, {}, grabX, grabY);
    ASSERT_EQ(s.control.Model()->GetDragBlob(), selectionTool(s)->Handle(-1));
    s.control.MouseMove(Qt::LeftButton, {}, s.Px(-6) + (grabX - s.Px(6)), s.Py(-7) + (grabY - s.Py(6)));
    s.control.MouseUp(Qt::LeftButton, {}, s.Px(-6), s.Py(-7));
    EXPECT_EQ(label->RefPoint, 0);
    EXPECT_TRUE(label->PositionSet);
    const TKXGraphPt anchor = label->GetPointValues().at(0);
    EXPECT_NEAR(label->OffsetX, anchor.X + 6, 1e-9);
    EXPECT_NEAR(label->OffsetY, anchor.Y + 6, 1e-9);
    EXPECT_EQ(pointText(line, 0), "-6,-6") << "the object stays";

    // Moving the new reference point now takes the label along.
    s.Drag({-6, -6}, {-5, -6});
    EXPECT_NEAR(label->GetPointValues().at(0).X - line->GetPointValues().at(0).X, label->OffsetX, 1e-9);
}

TEST(SelectionTool, ASecondClickOnASelectedTextEditsItInPlace)
{
    Surface s;
    IEditableGraphObject *line = s.Add(okLine, {{-8, 0}, {8, 0}});
    s.manager->SelectTool(ToolOf(okText));
    EXPECT_EQ(s.manager->GetPrompt(), "Click the graph to insert text.");
    s.Press(-2, 5);
    ASSERT_EQ(s.manager->GetDrawnObjectCount(), 2);
    auto *text = dynamic_cast<TGraphTextObject *>(s.manager->GetDrawnObject(1));
    ASSERT_TRUE(text);
    EXPECT_EQ(s.manager->GetSelectedObject(), text);
    ASSERT_TRUE(text->Editor()) << "a new text is typed at once";
    text->Editor()->setText(QStringLiteral("  Demand  "));
    emit text->Editor()->editingFinished();
    EXPECT_EQ(text->GetText(), "Demand");
    EXPECT_FALSE(text->Editor());
    EXPECT_FALSE(s.manager->TextEditing());
    EXPECT_EQ(s.manager->GetPrompt(), "Click on the current text, enter new text, and press ENTER.");

    // Clicked again, the selected text opens its editor; a selected line
    // clicked again stays selected and nothing more.
    const TKXRect r = text->CurrentTextRect();
    s.manager->GraphClicked(s.control.Model()->AxisX()->PixelToValue(r.Left + 2), s.control.Model()->AxisY()->PixelToValue(r.Top + 2));
    ASSERT_TRUE(text->Editor());
    EXPECT_EQ(text->Editor()->text(), "Demand");
    s.manager->SelectDrawnObject(line);
    EXPECT_FALSE(text->Editor()) << "choosing anything else ends the editing";
    s.manager->GraphClicked(0, 0);
    EXPECT_EQ(s.manager->GetSelectedObject(), line);
    EXPECT_FALSE(s.manager->TextEditing());
}

// A tool replaced while it may still be handling input (grading on Enter
// locks the answer and drops the tool) is freed later, but its handles
// leave the graph at once: a locked drawing shows no vertex handles.
TEST(SelectionTool, HandlesLeaveTheGraphWhenTheToolIsReplaced)
{
    Surface s;
    IEditableGraphObject *line = s.Add(okLine, {{0, 0}, {4, 4}});
    s.manager->SelectDrawnObject(line);
    TSelectionTool *tool = selectionTool(s);
    ASSERT_TRUE(tool && tool->Handles());
    QPointer<TKXBlobGroup> handles = tool->Handles();
    ASSERT_TRUE(handles->GetVisible());
    s.manager->SelectTool(tkNone);
    EXPECT_TRUE(!handles || !handles->GetVisible());
}
