// Texts and object labels on a drawing surface: text layout by alignment,
// "???" and the hit area of a new text, leader lines, equation labels that
// cannot be read, the label menu, and both directions of the bridge to the
// edit models (text objects and placed labels).
#include "graph/KXGraphFormula.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/shapes/text/QMXXYGraphEditText.h"
#include "problem/QMXGraphFormula.h"

#include "DrawingSurface.h"

#include <QLineEdit>
#include <cmath>
#include <utility>
#include <QMenu>
#include <gtest/gtest.h>

using drawingtest::Surface;

TEST(GraphText, CalcTextRectByAlignment)
{
    struct Case {
        TKXHAlignment h;
        TKXVAlignment v;
        TKXRect text, frame;
    };
    // Anchor (100, 50), text 40 x 20, margin 5.
    const Case cases[] = {
        {taLeftJustify, taTop, {105, 55, 145, 75}, {100, 50, 150, 80}},
        {taRightJustify, taBottom, {55, 25, 95, 45}, {50, 20, 100, 50}},
        {taCenter, taMiddle, {80, 40, 120, 60}, {75, 35, 125, 65}},
    };
    for (const Case &c : cases) {
        // The layout needs no drawing surface, since the anchor and the text size are passed in.
        // The frame is the text grown by the margin on each side. Left and top alignment put the
        // frame's corner on the anchor, so the text starts at 100 + 5 = 105. Right alignment ends
        // it at 100 - 5 = 95. Centring ignores the margin: 100 - 40 / 2 = 80.
        TGraphTextObject text(nullptr);
        text.Margin = 5;
        text.HAlignment = c.h;
        text.VAlignment = c.v;
        // CalcTextRect has to come first: GetFrameRect takes no arguments and answers for the
        // rectangle just calculated.
        EXPECT_EQ(text.CalcTextRect({100, 50}, {40, 20}), c.text) << c.h << c.v;
        EXPECT_EQ(text.GetFrameRect(), c.frame) << c.h << c.v;
    }
}

TEST(GraphText, ANewTextShowsQuestionMarksAndIsHitOnlyThere)
{
    Surface s;
    IEditableGraphObject *object = s.Add(okText, {{0, 0}});
    auto *text = dynamic_cast<TGraphTextObject *>(object);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetDisplayText(), "???");
    // A text of blanks alone counts as empty, so the question marks stay and there is still
    // something to click.
    text->SetText(QStringLiteral("   "));
    EXPECT_EQ(text->GetDisplayText(), "???");
    const TKXRect r = text->CurrentTextRect();
    ASSERT_EQ(r.Width(), text->MeasureText(QStringLiteral("???")).width());
    // HitDistance expects axis values, so the pixel positions are converted back through both
    // axes.
    const auto hit = [&](int px, int py) {
        return object->HitDistance(s.control.Model()->AxisX()->PixelToValue(px), s.control.Model()->AxisY()->PixelToValue(py));
    };
    // A hit inside the rectangle reports 3 and a miss reports -1. Left and top belong to the
    // rectangle, right and bottom do not, so the last pixel that hits is Right - 1, Bottom - 1.
    EXPECT_EQ(hit(r.Left, r.Top), 3);
    EXPECT_EQ(hit(r.Right - 1, r.Bottom - 1), 3);
    EXPECT_EQ(hit(r.Right, r.Top), -1) << "the right edge is outside";
    EXPECT_EQ(hit(r.Left - 1, r.Top), -1);
    EXPECT_EQ(s.manager->FindObjectAt(s.control.Model()->AxisX()->PixelToValue(r.Left + 1),
                                      s.control.Model()->AxisY()->PixelToValue(r.Top + 1)),
              object);
}

TEST(GraphLabel, LeaderLineOnlyFarFromItsPointEndingOnTheFacingFrameEdge)
{
    Surface s;
    IEditableGraphObject *point = s.Add(okPoint, {{0, 0}});
    // Setting a text creates the label if the object has none yet, and ties it to the object as
    // its owner.
    point->SetLabelText(s.manager, QStringLiteral("E1"));
    TGraphObjectLabel *label = point->GetLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->OwnerObject.data(), point->GetObject());
    // Moves the label's anchor to a pixel offset from the point at the origin, then asks for the
    // line. CurrentTextRect is called for its effect, not its result: it lays the text out at the
    // new anchor, so that the frame LeaderLine aims at is up to date.
    const auto leader = [&](int dxPixels, int dyPixels, TKXGraphPt &from, TKXGraphPt &to) {
        label->SetPoint(0, s.control.Model()->AxisX()->PixelToValue(s.Px(0) + dxPixels),
                        s.control.Model()->AxisY()->PixelToValue(s.Py(0) + dyPixels));
        label->CurrentTextRect();
        return label->LeaderLine(from, to);
    };
    TKXGraphPt from, to;
    EXPECT_FALSE(leader(15, 0, from, to)) << "15 pixels away";

    // 40 pixels to the right, the text centred on the anchor row: the line
    // ends in the middle of the frame's left edge.
    label->VAlignment = taMiddle;
    ASSERT_TRUE(leader(40, 0, from, to));
    const TKXRect f = label->GetFrameRect();
    EXPECT_EQ(s.Px(to.X), f.Left);
    EXPECT_EQ(s.Py(to.Y), (f.Top + f.Bottom) / 2);
    // One pixel of tolerance allows for rounding between pixels and axis values.
    EXPECT_NEAR(s.control.Model()->AxisX()->ValueToPixel(from.X) - s.Px(0), 7, 1) << "it starts 7 pixels off the point";

    // The point left of and above the frame: its top-left corner.
    label->VAlignment = taTop;
    ASSERT_TRUE(leader(30, 30, from, to));
    EXPECT_EQ(s.Px(to.X), label->GetFrameRect().Left);
    EXPECT_EQ(s.Py(to.Y), label->GetFrameRect().Top);

    // A copy knows no owner and draws no line.
    std::unique_ptr<TKXGraphPart> copy = label->Clone();
    // The copy is put on the same control, so that the missing owner is the only reason left for
    // having no line.
    copy->SetOwner(&s.control);
    EXPECT_FALSE(dynamic_cast<TGraphObjectLabel *>(copy.get())->LeaderLine(from, to));
}

TEST(GraphLabel, UnreadableEquationShowsAsAnErrorInTheLabelAndItsMenu)
{
    // The factory is shared state outside the surface. It is installed before any formula label is
    // made and cleared at the end, so that later tests start without it.
    InstallGraphFormulaFactory();
    Surface s;
    s.manager->FormulaLabels = true;
    // The first choice is a readable formula; the second never closes its brace, so it cannot be
    // read.
    s.manager->SetLabelChoices({QStringLiteral("x+1"), QStringLiteral("@DIV{1;")});
    IEditableGraphObject *line = s.Add(okLine, {{0, 0}, {4, 4}});
    s.manager->CreateObjectLabel(line);
    TGraphObjectLabel *label = line->GetLabel();
    ASSERT_TRUE(label && label->Formula);
    EXPECT_EQ(label->GetText(), "") << "a new label waits for its text";
    // A plain text object measures its text literally. Equal sizes therefore show that the label
    // lays out the error mark followed by the source text, not an empty formula.
    TGraphTextObject plain(nullptr);
    EXPECT_EQ(label->MeasureText(QStringLiteral("@DIV{1;")), plain.MeasureText(QStringLiteral("!ERROR-@DIV{1;")));

    // With choices set, a click opens a menu. It lists them in their order and ends with the item
    // for typing a text of one's own.
    label->HandleClick(s.manager, 0, 0);
    QMenu *menu = label->ChoiceMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            items << action->text();
    EXPECT_EQ(items, QStringList({"x+1", "!ERROR-@DIV{1;", TGraphObjectLabel::TypeItemText()}));
    menu->actions().at(1)->trigger();
    EXPECT_EQ(label->GetText(), "@DIV{1;") << "the item's caption, not the error shown";
    menu->actions().first()->trigger();
    EXPECT_EQ(label->GetText(), "x+1");
    menu->close();
    SetGraphFormulaFactory({});
}

TEST(GraphLabel, TypedInPlaceWhenThereIsNothingToChoose)
{
    Surface s;
    IEditableGraphObject *line = s.Add(okLine, {{0, 0}, {4, 4}});
    s.manager->CreateObjectLabel(line);
    TGraphObjectLabel *label = line->GetLabel();
    // The line is selected before its label is clicked. The manager has no choices here, so the
    // click opens an editor in place of the menu.
    s.manager->SelectDrawnObject(line);
    label->HandleClick(s.manager, 0, 0);
    EXPECT_FALSE(label->ChoiceMenu());
    ASSERT_TRUE(label->Editor());
    EXPECT_TRUE(s.manager->TextEditing());
    label->Editor()->setText(QStringLiteral(" S2 "));
    // Ending the edit hands the text to the label with the blanks around it removed: " S2 "
    // becomes "S2".
    s.manager->EndTextEdit();
    EXPECT_EQ(line->GetLabelText(), "S2");
}

TEST(GraphLabel, EditModelsAndDrawnTextsAndLabelsConvertBothWays)
{
    Surface s;
    s.manager->LabelKinds.set(okLine);
    std::unique_ptr<TQMXXYGraphEditObject> model = CreateEditObjectOfType(QStringLiteral("line"), nullptr);
    model->AddPoint()->SetValue({0, 0});
    model->AddPoint()->SetValue({4, 2});
    model->Label = QStringLiteral(" S2 ");
    model->LabelPositionSet = true;
    // The label is placed relative to the line's point 0. That point is the origin, so the anchor
    // equals the offsets themselves, (-1.5, 3).
    model->LabelRefPoint = 0;
    model->LabelOffsetX = -1.5;
    model->LabelOffsetY = 3;
    IEditableGraphObject *line = model->CreateGraphObject(s.manager);
    ASSERT_TRUE(line && line->GetLabel());
    EXPECT_EQ(line->GetLabelText(), "S2");
    const TKXGraphPt anchor = line->GetLabel()->GetPointValues().at(0);
    EXPECT_EQ(anchor.X, -1.5);
    EXPECT_EQ(anchor.Y, 3);
    // The way back starts from the drawn line alone: text, reference point and offsets are
    // recovered from its label. The blanks around the label's text were dropped when it was drawn,
    // so they do not return.
    auto back = TQMXXYGraphEditObject::FromDrawnObject(*line, nullptr);
    EXPECT_EQ(back->Label, "S2");
    EXPECT_TRUE(back->LabelPositionSet);
    EXPECT_EQ(back->LabelRefPoint, 0);
    EXPECT_EQ(back->LabelOffsetX, -1.5);
    EXPECT_EQ(back->LabelOffsetY, 3);
    // A label belongs to the model of its object, so converting it by itself gives null.
    EXPECT_FALSE(TQMXXYGraphEditObject::FromDrawnObject(*line->GetLabel(), nullptr)) << "a label is no object";

    auto text = std::make_unique<TQMXXYGraphEditText>(nullptr);
    text->AddPoint()->SetValue({1, 2});
    text->Text = QStringLiteral("Tax wedge");
    IEditableGraphObject *drawn = text->CreateGraphObject(s.manager);
    ASSERT_TRUE(dynamic_cast<TGraphTextObject *>(drawn));
    EXPECT_EQ(dynamic_cast<TGraphTextObject *>(drawn)->GetText(), "Tax wedge");
    // The class of the new model follows from the kind of drawn object, so the cast to the text
    // model must succeed and the type name must be "text".
    auto textBack = TQMXXYGraphEditObject::FromDrawnObject(*drawn, nullptr);
    ASSERT_TRUE(dynamic_cast<TQMXXYGraphEditText *>(textBack.get()));
    EXPECT_EQ(dynamic_cast<TQMXXYGraphEditText *>(textBack.get())->Text, "Tax wedge");
    EXPECT_EQ(textBack->TypeName, "text");
}

// A region's label stands at its one point, written to the right of it and
// centred on its row, and follows the point when it moves.
TEST(GraphLabel, ARegionsLabelStandsAtItsPoint)
{
    Surface s;
    IEditableGraphObject *region = s.Add(okRegion, {{2, -3}});
    region->SetLabelText(s.manager, QStringLiteral("CS"));
    TGraphObjectLabel *label = region->GetLabel();
    ASSERT_TRUE(label);
    // Returns the label's anchor. If there is not exactly one point it returns NaN, which equals
    // nothing, so the comparison fails instead of reading a point that is not there.
    const auto at = [label] {
        const TKXGraphPtArray p = label->GetPointValues();
        return p.size() == 1 ? std::pair<double, double>(p[0].X, p[0].Y) : std::pair<double, double>(NAN, NAN);
    };
    EXPECT_EQ(at(), std::pair(2.0, -3.0));
    EXPECT_EQ(label->HAlignment, taLeftJustify);
    EXPECT_EQ(label->VAlignment, taMiddle);
    // Only the region is moved; the label has to follow from (2, -3) to (-1, 4) without being set
    // again.
    region->SetPoint(0, -1, 4);
    EXPECT_EQ(at(), std::pair(-1.0, 4.0));
}
