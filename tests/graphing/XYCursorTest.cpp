// The XY point answer: its element, grading against every accepted point,
// review state, status prompts and texts, and its marker on the graph:
// placing with snapping, keys, locking with the answer label and the
// "You answered..." popup, and the enlarged view's copy back.
#include "graphing/XYCursorFixture.h"

#include "expr/QMXValueKinds.h"
#include "graphing/xy/FormXYGrapher.h"
#include "graphing/xy/QMXXYGraph.h"
#include "platform/ui/UiService.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXVariable.h"

#include <QPalette>
#include <QPushButton>

using namespace graphingtest;

namespace {

// Demand P = 100 - 2Q and supply P = 20 + 2Q meet at Q = 20, P = 60.
const QByteArray kEquilibrium = R"(<xycursor graph="XY1" format="#.##" startx="2.3" starty="47" show="1" maxtries="1">
  <points><pt x="(100-20)/4" y="100-2*20"/><pt x="-3" y="4"/></points>
</xycursor>)";

// The same on the stand-in graph's -10..10 axes.
const QByteArray kOnGraph = R"(<xycursor graph="XY1" startx="2.3" starty="47" show="1">
  <points><pt x="3" y="4"/><pt x="-5" y="1"/></points>
</xycursor>)";

xml::XmlDocument parse(const QByteArray &text) { return xml::XmlDocument::parse(text); }

} // namespace

TEST(XYCursorXml, ReadsAndWritesBack)
{
    // The element tests what the reader tolerates: blanks round the format, an empty starty, no
    // show attribute, and a second list in capitals whose point has no y. No graph is needed,
    // since nothing is placed.
    XYCursorSetup s(R"(<xycursor graph="XY1" format=" #.## " startx="1+1" starty="" clear="1" customcorrectanswer="1"
        customanswerx="~a" maxtries="2"><points><pt x="1" y="2"/></points><POINTS><PT x="3"/></POINTS></xycursor>)",
                    false);
    TQMXXYCursor &c = *s.cursor;
    EXPECT_EQ(c.GraphName, "XY1");
    EXPECT_EQ(c.GetFormat(), "#.##");
    EXPECT_EQ(c.StartX().Text(), "1+1");
    EXPECT_TRUE(c.ClearLabels);
    EXPECT_FALSE(c.Show); // absent when read
    EXPECT_TRUE(c.CustomCorrectAnswer);
    EXPECT_EQ(c.CustomAnswerX, "~a");
    EXPECT_EQ(c.CustomAnswerY, "");
    ASSERT_EQ(c.Points().Count(), 2); // every "points" child appends
    // The missing y leaves its place empty after the comma, while the value text below shows a
    // question mark for each coordinate before anything is calculated.
    EXPECT_EQ(c.GetPointText(1), "(3,)");
    EXPECT_EQ(c.GetValueText(), "(?,?)");

    const QString written = QString::fromUtf8(c.SaveToBytes());
    EXPECT_TRUE(written.contains(R"(graph="XY1")"));
    EXPECT_TRUE(written.contains(R"(startx="1+1")"));
    // An empty start and a false flag are left out when writing. The empty customanswery is
    // written all the same, because customcorrectanswer is on.
    EXPECT_FALSE(written.contains("starty"));
    EXPECT_FALSE(written.contains("show="));
    EXPECT_TRUE(written.contains(R"(customanswery="")"));
    // The two lists that were read are written back as one.
    EXPECT_EQ(written.count("<points>"), 1);
    EXPECT_TRUE(written.contains(R"(<pt x="3" y=""/>)"));

    // Reading empties the list first; without the flag the custom texts stay unread.
    c.LoadFromBytes(R"(<xycursor customanswerx="5"/>)");
    EXPECT_EQ(c.Points().Count(), 0);
    EXPECT_FALSE(c.CustomCorrectAnswer);
    EXPECT_EQ(c.CustomAnswerX, "");
    EXPECT_FALSE(QString::fromUtf8(c.SaveToBytes()).contains("points"));
}

TEST(XYCursorXml, NewObjectShowsTheCoordinates)
{
    TQMXProblem problem;
    auto *c = qobject_cast<TQMXXYCursor *>(problem.ObjectManager()->AddObject(TQMXObjectKind::XYCursor));
    ASSERT_TRUE(c);
    // Show is on in a new object, but loading an element without the attribute turns it off, as
    // the test above shows. The default therefore holds only until something is loaded.
    EXPECT_TRUE(c->Show);
    EXPECT_EQ(c->Tag, "xycursor");
}

TEST(XYCursorGrading, RelativeToleranceAgainstEveryPoint)
{
    XYCursorSetup s(kEquilibrium, false);
    const struct
    {
        // A response and its verdict. The allowed gap scales with the coordinate: at 60 a gap of
        // 0.0000006 is 1e-8 and still passes. Both coordinates must match the same accepted point,
        // so -3 from one and 60 from the other fail together.
        double x, y;
        bool correct;
    } table[] = {
        {20, 60, true},
        {20.0000001, 60, true},        // 5e-9 relative: within 1e-8
        {19.9999999, 60, true},
        {20, 60.0000006, true},
        {20, 60.000001, false},        // 1.7e-8 relative
        {20.00001, 60, false},         // sixth significant digit
        {20, 60.0001, false},
        {-3, 4, true},                 // the second accepted point
        {-3, 60, false},               // one coordinate of each point
        {60, 20, false},
    };
    // One cursor grades every row, so a verdict or score left over from the row before would show
    // up here. There is no part credit for a single matching coordinate.
    for (const auto &row : table) {
        s.cursor->ResponseX = row.x;
        s.cursor->ResponseY = row.y;
        const TQMXGradeCode code = s.cursor->Grade(&s.info);
        EXPECT_EQ(code, row.correct ? gcCorrect : gcIncorrect) << row.x << "," << row.y;
        EXPECT_EQ(s.cursor->Correct, row.correct);
        EXPECT_EQ(s.cursor->Score, row.correct ? 1 : 0);
        EXPECT_TRUE(s.cursor->Graded);
    }
}

// An accepted point that cannot be evaluated matches nothing; the others
// are graded as ever.
TEST(XYCursorGrading, AnAcceptedPointThatFailsIsNeverMatched)
{
    // The expression "1/" is incomplete and cannot be evaluated. The response (1,2) agrees with
    // the y that does evaluate, which shows that one good coordinate is not enough.
    XYCursorSetup s(R"(<xycursor><points><pt x="1/" y="2"/><pt x="3" y="4"/></points></xycursor>)", false);
    for (const auto &[x, y, code] : {std::tuple{1.0, 2.0, gcIncorrect}, {3.0, 4.0, gcCorrect}}) {
        s.cursor->ResponseX = x;
        s.cursor->ResponseY = y;
        EXPECT_EQ(s.cursor->Grade(&s.info), code) << x;
    }
    // Only the failing coordinate becomes a question mark; the other is still evaluated and shown.
    EXPECT_EQ(s.cursor->GetPointValueText(0), "(?,2)");
}

TEST(XYCursorState, ReviewDataKeepsFifteenDigits)
{
    XYCursorSetup s(kEquilibrium, false);
    // One third has no finite decimal form, so it shows where the written digits stop. The small
    // negative Y shows that no exponent is used in the output.
    s.cursor->ResponseX = 1.0 / 3.0;
    s.cursor->ResponseY = -2.5e-7;
    xml::XmlDocument doc = parse("<review/>");
    xml::XmlElement root = doc.documentElement();
    xml::XmlElement data = s.cursor->SaveState(root);
    EXPECT_EQ(data.tagName(), "data");
    EXPECT_EQ(data.attribute("valuex"), "0.333333333333333");
    EXPECT_EQ(data.attribute("valuey"), "-0.00000025"); // plain decimal, as every number is written

    XYCursorSetup t(kEquilibrium, false);
    t.cursor->LoadState(data);
    // The restored X equals the decimal that was written, about 3e-16 below one third, so a save
    // and load is exact only to fifteen digits.
    EXPECT_DOUBLE_EQ(t.cursor->ResponseX, 0.333333333333333);
    EXPECT_EQ(t.cursor->ResponseY, -2.5e-7);
    EXPECT_TRUE(t.cursor->Graded);
    // A restored point survives a new computation of values.
    t.cursor->Calculate();
    // Calculate normally puts the response at the start point, which would make X 2.3 here.
    // Loading the state has to prevent that, or a reviewed answer would be lost.
    EXPECT_DOUBLE_EQ(t.cursor->ResponseX, 0.333333333333333);
}

TEST(XYCursorState, ReviewDataThatDoesNotConvertIsIgnored)
{
    const struct
    {
        const char *xml;
        double x;
        bool graded;
    } table[] = {
        {R"(<data valuex="abc" valuey="2"/>)", 7, false},
        {R"(<data valuex="1,5" valuey="2"/>)", 7, false},
        {R"(<data valuex="1.5" valuey="zz"/>)", 1.5, false}, // X kept, not marked restored
        {R"(<data valuey="2"/>)", 7, false},
        {R"(<data valuex=" 1.5 " valuey="2e1"/>)", 1.5, true},
    };
    for (const auto &row : table) {
        XYCursorSetup s(kEquilibrium, false);
        // The 7 is a marker value: if it is still there after loading, X was not taken from the
        // data. A new setup for each row keeps Graded false at the start.
        s.cursor->ResponseX = 7;
        xml::XmlDocument doc = parse(row.xml);
        s.cursor->LoadState(doc.documentElement());
        // X is converted before Y, so a bad Y leaves the new X in place without marking the answer
        // restored. Blanks round a number and the exponent form 2e1 are accepted, a decimal comma
        // is not.
        EXPECT_EQ(s.cursor->ResponseX, row.x) << row.xml;
        EXPECT_EQ(s.cursor->Graded, row.graded) << row.xml;
    }
}

TEST(XYCursorState, CalculateStartsAtTheStartPoint)
{
    XYCursorSetup s(R"(<xycursor startx="2*3"/>)", false);
    // Y is set to 9 first so that the 0 expected below can only come from Calculate.
    s.cursor->ResponseY = 9;
    s.cursor->Calculate();
    EXPECT_EQ(s.cursor->ResponseX, 6);
    EXPECT_EQ(s.cursor->ResponseY, 0); // an empty start is 0
    s.cursor->LoadFromBytes(R"(<xycursor startx="1/"/>)");
    // A start point that fails to evaluate raises out of Calculate, unlike a failing accepted
    // point, which grading merely passes over.
    EXPECT_ANY_THROW(s.cursor->Calculate());
}

TEST(XYCursorTexts, ValuesAndSolutionLines)
{
    XYCursorSetup s(kEquilibrium, false);
    s.cursor->ResponseX = 19.5;
    s.cursor->ResponseY = 61;
    // The point text gives the expressions as they were typed; the value text gives their results
    // in the cursor's own format, so (100-20)/4 appears as 20.00.
    EXPECT_EQ(s.cursor->GetPointText(0), "((100-20)/4,100-2*20)");
    EXPECT_EQ(s.cursor->GetPointValueText(0), "(20.00,60.00)");
    QString text;
    s.cursor->GetSolutionsText(text);
    // The lines are joined by a carriage return and line feed, with none after the last.
    EXPECT_EQ(text, "((100-20)/4,100-2*20)\r\n(-3,4)");
    s.cursor->GetSolutionValuesText(text);
    EXPECT_EQ(text, "(20.00,60.00)\r\n(-3.00,4.00)");

    const Variant response = qmxFromQVariant(s.cursor->GetResponse());
    ASSERT_TRUE(VarIsOrderedPair(response));
    const TQMXData *x = VarQMXDataPayload(VarOrderedPairItem1(response));
    ASSERT_TRUE(x);
    // Each item of the pair carries the plain number beside its formatted text, so a rule can
    // calculate with 19.5 while a message shows 19.50.
    EXPECT_EQ(x->Number, 19.5);
    EXPECT_EQ(x->Formatted, "19.50");
    const Variant output = qmxFromQVariant(s.cursor->GetOutput());
    // The output is the first accepted point, not the response: Y is 60 here although the response
    // holds 61.
    EXPECT_EQ(VarQMXDataPayload(VarOrderedPairItem2(output))->Number, 60);
}

TEST(XYCursorTexts, StatusPromptFollowsTheMarker)
{
    XYCursorSetup s(kOnGraph);
    QString text;
    // Before the box is placed there is no marker, so there is nothing to prompt for.
    EXPECT_FALSE(s.cursor->GetStatusPrompt(&s.info, text));
    EXPECT_EQ(text, "");
    s.Place();
    TQMXXYPointCursor *m = s.Marker();
    ASSERT_TRUE(m);
    s.cursor->GetStatusPrompt(&s.info, text);
    EXPECT_EQ(text, "Use the arrow keys to move the graph cursor, then click Check Answer.");
    // In a test item the part about Check Answer is dropped from the prompt for a focused marker.
    s.problem.Modes.TestItem = true;
    s.cursor->GetStatusPrompt(&s.info, text);
    EXPECT_EQ(text, "Use the arrow keys to move the graph cursor.");
    m->SetFocused(false);
    s.cursor->GetStatusPrompt(&s.info, text);
    EXPECT_EQ(text, "Click Check Answer, or click on the point to select it for moving or deleting.");
    // Focus was turned off above and is not set again by the test, yet the prompt becomes the one
    // for tracking: the style counts before the focus does.
    m->SetStyle(pcTracking);
    s.cursor->GetStatusPrompt(&s.info, text);
    EXPECT_EQ(text, "Use the arrow keys to move the graph cursor, then press enter to plot a point.");
}

// ---- on the graph ----

TEST(XYCursorMarker, StartPointIsClampedAndSnappedAndTheResponseFollows)
{
    XYCursorSetup s(kOnGraph);
    s.graph->TickX = 0.5;
    s.graph->TickY = 2;
    // The tick spacings are set before this call because the marker takes its snap intervals when
    // it is placed. X goes from 2.3 to 2.5, since 2.3 / 0.5 = 4.6 rounds to 5 steps.
    s.Place();
    TQMXXYPointCursor *m = s.Marker();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetStyle(), pcPlotted);
    EXPECT_TRUE(m->GetFocused());
    EXPECT_EQ(m->GetSnapIntervalX(), 0.5);
    EXPECT_EQ(m->GetLocationX(), 2.5);  // 2.3 on a half grid
    EXPECT_EQ(m->GetLocationY(), 10);   // 47 clamped to the axis
    // The response follows the marker's final position, not the raw start of 2.3 and 47. Rounding
    // in the box is for display only and leaves 2.5 in the response.
    EXPECT_EQ(s.cursor->ResponseX, 2.5);
    EXPECT_EQ(s.cursor->ResponseY, 10);
    EXPECT_EQ(s.box->GetText(), "(3,10)"); // shown with the default format "#"
    EXPECT_FALSE(s.cursor->Empty);
    EXPECT_TRUE(s.graph->Attached);

    // A content whose tick spacing fails snaps to whole units.
    XYCursorSetup t(kOnGraph);
    t.graph->TickFails = true;
    t.Place();
    EXPECT_EQ(t.Marker()->GetSnapIntervalX(), 1);
    EXPECT_EQ(t.Marker()->GetLocationX(), 2);
}

TEST(XYCursorMarker, WithoutTheGraphNothingIsPlaced)
{
    XYCursorSetup s(kOnGraph, false);
    // The named graph does not exist, yet the answer box is still made. With no marker there is
    // nothing to give the focus to, and the answer stays empty.
    s.Place();
    EXPECT_EQ(s.Marker(), nullptr);
    EXPECT_EQ(s.cursor->GetFocusControl(&s.info), nullptr);
    EXPECT_TRUE(s.cursor->Empty);
}

TEST(XYCursorMarker, ArrowsMoveEnterSubmitsDeleteIsSwallowed)
{
    XYCursorSetup s(kOnGraph);
    s.Place();
    TQMXXYPointCursor *m = s.Marker();
    ASSERT_TRUE(m);
    // The marker starts at (2,10), the start point snapped to whole units and clamped. One step
    // right and one down give (3,9), and response and box follow each step.
    EXPECT_TRUE(s.Key(Qt::Key_Right));
    EXPECT_TRUE(s.Key(Qt::Key_Down));
    EXPECT_EQ(s.cursor->ResponseX, 3);
    EXPECT_EQ(s.cursor->ResponseY, 9);
    EXPECT_EQ(s.box->GetText(), "(3,9)");

    EXPECT_TRUE(s.Key(Qt::Key_Delete)); // consumed, and nothing else
    EXPECT_EQ(s.Marker(), m);
    EXPECT_EQ(m->GetLocationX(), 3);
    EXPECT_EQ(s.submits, 0);

    // A tracking marker is plotted by the first Enter, then Enter submits.
    m->SetStyle(pcTracking);
    EXPECT_TRUE(s.Key(Qt::Key_Return));
    EXPECT_EQ(m->GetStyle(), pcPlotted);
    // Plotting drops the focus, and the next Enter still reaches the answer and submits it. The
    // submits counter is raised by the problem's OnSubmit hook.
    EXPECT_FALSE(m->GetFocused());
    EXPECT_EQ(s.submits, 0);
    EXPECT_TRUE(s.Key(Qt::Key_Enter));
    EXPECT_EQ(s.submits, 1);
}

TEST(XYCursorMarker, WrongAnswerFocusesTheMarkerAndLockShowsTheLabel)
{
    XYCursorSetup s(kOnGraph);
    s.Place();
    TQMXXYPointCursor *m = s.Marker();
    m->SetFocused(false);
    // The second accepted point is (-5,1), so this response is wrong only in Y. Focus is taken
    // away first so that its return can be put down to ShowGrade.
    m->MoveTo(gbMouseDrag, -5, 2);
    const TQMXGradeCode code = s.cursor->Grade(&s.info);
    EXPECT_EQ(code, gcIncorrect);
    EXPECT_FALSE(m->GetFocused()); // grading shows nothing
    s.cursor->ShowGrade(&s.info, code);
    EXPECT_TRUE(m->GetFocused());
    EXPECT_EQ(m->GetSize(), 5);
    EXPECT_TRUE(m->GetShowVertLine());

    s.cursor->LockInput(&s.info);
    // Locking takes the marker off, so m must not be used from here on; what remains on the graph
    // is made of labels.
    EXPECT_EQ(s.Marker(), nullptr);
    EXPECT_FALSE(s.graph->Attached);
    EXPECT_EQ(s.box->BoxColor(), QColor(217, 226, 241));
    TKXGraphLabel *label = s.cursor->ScreenAnswerLabel();
    ASSERT_TRUE(label);
    // The tag -1 is what tells answer labels from the graph's own; the ring below carries it too,
    // and a cursor with ClearLabels finds earlier answers by it.
    EXPECT_EQ(label->GetTag(), -1);
    EXPECT_EQ(label->GetSymbolColor(), RGBColor(191, 35, 36));
    EXPECT_EQ(label->GetLocationX(), 3); // the first accepted point
    EXPECT_EQ(label->GetLocationY(), 4);
    // A dark red ring stays where the student put the point.
    int rings = 0;
    for (int i = 0; i < s.graph->Control.Model()->GetLabelCount(); ++i) {
        TKXGraphLabel *ring = s.graph->Control.Model()->GetLabel(i);
        // The answer label has the same tag as the ring, so it is skipped by pointer, and labels
        // with another tag belong to the graph.
        if (ring == label || ring->GetTag() != -1)
            continue;
        ++rings;
        EXPECT_FALSE(ring->GetFillSymbol());
        EXPECT_EQ(ring->GetSymbolColor(), RGBColor(191, 35, 36));
        EXPECT_EQ(ring->GetLocationX(), -5);
        EXPECT_EQ(ring->GetLocationY(), 2);
    }
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(s.Key(Qt::Key_Return), false); // the keys are the graph's again
    EXPECT_EQ(s.submits, 0);
}

TEST(XYCursorMarker, HoverOnAWrongLockedLabelShowsWhatWasAnswered)
{
    XYCursorSetup s(kOnGraph);
    s.Place();
    s.Marker()->MoveTo(gbMouseDrag, -5, 2);
    s.cursor->Grade(&s.info);
    // Grading has to come before the lock, because the verdict decides the label's colour and
    // whether hovering brings up the popup.
    s.cursor->LockInput(&s.info);
    TKXCustomGraph &g = s.graph->Control;
    // The lock has just added the label, so the graph is drawn again before the label's pixel
    // position is read.
    g.Render();
    const TKXGraphLabel::Anchor a = s.cursor->ScreenAnswerLabel()->GetAnchor();
    g.MouseMove(Qt::NoButton, Qt::NoModifier, a.X, a.Y);
    TfrmResponseHint *hint = s.cursor->ResponseHint();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->LastResponse(), "(-5,2)");
    // The popup opens 10 pixels right of and below the pointer, in screen coordinates. Moving 40
    // pixels away on both axes leaves the label and removes the popup.
    EXPECT_EQ(hint->pos(), g.mapToGlobal(QPoint(a.X + 10, a.Y + 10)));
    g.MouseMove(Qt::NoButton, Qt::NoModifier, a.X + 40, a.Y + 40);
    EXPECT_EQ(s.cursor->ResponseHint(), nullptr);
}

TEST(XYCursorMarker, ACorrectLabelIsBlackAndHasNoPopup)
{
    XYCursorSetup s(kOnGraph);
    s.Place();
    s.Marker()->MoveTo(gbMouseDrag, -5, 1); // the second accepted point
    EXPECT_EQ(s.cursor->Grade(&s.info), gcCorrect);
    s.cursor->LockInput(&s.info);
    TKXGraphLabel *label = s.cursor->ScreenAnswerLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetSymbolColor(), Colors::clBlack);
    // A correct answer is labelled at the accepted point it matched, here the second, while a
    // wrong one is labelled at the first.
    EXPECT_EQ(label->GetLocationX(), -5);
    TKXCustomGraph &g = s.graph->Control;
    g.Render();
    g.MouseMove(Qt::NoButton, Qt::NoModifier, label->GetAnchor().X, label->GetAnchor().Y);
    EXPECT_EQ(s.cursor->ResponseHint(), nullptr);
}

TEST(XYCursorMarker, ClearRemovesEarlierAnswerLabels)
{
    XYCursorSetup s(kOnGraph);
    // Two labels stand on the graph before the cursor is placed. Only the one tagged -1 counts as
    // an earlier answer; the other keeps its default tag and must survive.
    auto *old = new TKXGraphLabel(&s.graph->Control);
    old->SetTag(-1);
    auto *given = new TKXGraphLabel(&s.graph->Control);
    s.cursor->ClearLabels = true;
    s.Place();
    EXPECT_EQ(s.graph->Control.Model()->GetLabelCount(), 1);
    EXPECT_EQ(s.graph->Control.Model()->GetLabel(0), given);
}

TEST(XYCursorMarker, ShowCorrectAnswerAndClearInput)
{
    XYCursorSetup s(kOnGraph);
    s.Place();
    s.Marker()->MoveTo(gbMouseDrag, 7, 7);
    s.cursor->ShowCorrectAnswer(&s.info);
    EXPECT_TRUE(s.problem.AnswersShown);
    EXPECT_EQ(s.box->GetText(), "(3,4)");
    // The box carries the missed answer's corner mark until the input clears.
    EXPECT_TRUE(s.box->IsMissed());
    s.cursor->ClearInput(&s.info);
    EXPECT_FALSE(s.box->IsMissed());
    // Clearing returns the marker to the snapped and clamped start point (2,10), not to where it
    // stood before the answer was shown.
    EXPECT_EQ(s.Marker()->GetLocationX(), 2);
    EXPECT_EQ(s.cursor->ResponseY, 10);

    s.cursor->CustomCorrectAnswer = true;
    s.cursor->CustomAnswerY = QStringLiteral("P");
    s.cursor->ShowCorrectAnswerText(s.box);
    // With the custom flag on, both coordinates come from the custom texts. CustomAnswerX was not
    // set, so its place stays empty and the accepted point is not used to fill it.
    EXPECT_EQ(s.box->GetText(), "(,P)");
}

TEST(XYCursorMarker, BoxSizeFollowsShow)
{
    XYCursorSetup s(R"(<xycursor graph="XY1"/>)");
    s.Place();
    // Without the show attribute the box still exists, because the marker is placed through it,
    // but it takes up no room.
    EXPECT_EQ(s.box->size(), QSize(0, 0));
    EXPECT_FALSE(s.box->AutoSize());
    XYCursorSetup t(kOnGraph);
    t.Place();
    EXPECT_TRUE(t.box->AutoSize());
    EXPECT_GT(t.box->width(), 1);
}

TEST(XYCursorMarker, EnlargedViewCopiesTheMarkerBackOnlyOnOk)
{
    XYCursorSetup s(kOnGraph);
    s.Place();
    ASSERT_TRUE(s.graph->Before);
    TFrmXYGrapher form;
    form.Graph()->resize(420, 420);
    form.Graph()->Render();
    // The hook is the one the cursor handed to the graph when it attached. It puts a second marker
    // in the dialog with the position, style and focus of the first.
    s.graph->Before(&form);
    TQMXXYPointCursor *copy = form.Marker();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetLocationX(), 2);
    EXPECT_EQ(copy->GetStyle(), pcPlotted);
    EXPECT_TRUE(copy->GetFocused());
    EXPECT_TRUE(form.ShowsPosition());
    // The form is not shown in this test, so isVisible would be false; isVisibleTo asks whether
    // the button would appear if the form did.
    EXPECT_TRUE(form.CancelButton()->isVisibleTo(&form));

    copy->MoveTo(gbKeyMove, -4, 5);
    // Cancel: the opener does not call the after hook; nothing changes.
    EXPECT_EQ(s.Marker()->GetLocationX(), 2);
    // The after hook carries the copy's place to the real marker, and response and box follow from
    // there.
    s.graph->After(&form);
    EXPECT_EQ(s.Marker()->GetLocationX(), -4);
    EXPECT_EQ(s.Marker()->GetLocationY(), 5);
    EXPECT_EQ(s.cursor->ResponseX, -4);
    EXPECT_EQ(s.box->GetText(), "(-4,5)");
    EXPECT_FALSE(s.cursor->Empty);

    // A marker left tracking in the dialog leaves the answer empty.
    TFrmXYGrapher second;
    s.graph->Before(&second);
    second.Marker()->SetStyle(pcTracking);
    s.graph->After(&second);
    EXPECT_EQ(s.Marker()->GetStyle(), pcTracking);
    EXPECT_TRUE(s.cursor->Empty);
}

// ---- on the real XY graph ----

namespace {

// Installs a scripted service for the length of a test and puts the previous one back at the end.
// The service member is declared first so that it exists before its address is handed over. Tests
// declare this before the graph setup, which is therefore destroyed while the script is still
// installed.
struct ScopedUi {
    ScriptedUiService service;
    UiService *previous;
    ScopedUi() : previous(Ui::setService(&service)) {}
    ~ScopedUi() { Ui::setService(previous); }
};

struct OnXYGraph {
    // The controls outlive the problem, as the view that hosts them does.
    std::unique_ptr<QWidget> graphControl;
    std::unique_ptr<QWidget> box;
    // Members are destroyed in reverse order of declaration, so the problem goes before the two
    // controls declared above it.
    TQMXProblem problem;
    // A guarded pointer, because one test deletes the graph content while the setup is still in
    // use.
    QPointer<TQMXXYGraph> xy;
    TQMXXYCursor *cursor = nullptr;

    OnXYGraph()
    {
        xy = qobject_cast<TQMXXYGraph *>(problem.ObjectManager()->AddObject(TQMXObjectKind::XYGraph, QStringLiteral("XY1")));
        // The Y tick spacing is an incomplete expression on purpose, to exercise the fallback to
        // whole units beside a valid X spacing of 5.
        xy->LoadFromBytes(R"(<xygraph><xaxis min="0" max="80" tickspacing="5"/>)"
                          R"(<yaxis min="0" max="200" tickspacing="1/"/></xygraph>)");
        int shift = 0;
        graphControl.reset(xy->CreateControl(nullptr, {}, {}));
        xy->PrepareControl(nullptr, graphControl.get(), shift);
        cursor = qobject_cast<TQMXXYCursor *>(problem.ObjectManager()->AddObject(TQMXObjectKind::XYCursor, QStringLiteral("XC1")));
        cursor->LoadFromBytes(R"(<xycursor graph="XY1" startx="23" starty="37.4" show="1">)"
                              R"(<points><pt x="25" y="36"/></points></xycursor>)");
        // The start point must be calculated before PrepareControl places the marker, and the
        // graph must be prepared before that so the marker has a control to stand on.
        cursor->Calculate();
        box.reset(cursor->CreateControl(nullptr, {}, {}));
        cursor->PrepareControl(nullptr, box.get(), shift);
    }
};

} // namespace

TEST(XYCursorOnXYGraph, MarkerSnapsToTheTickSpacingsOfTheGraph)
{
    OnXYGraph s;
    TQMXXYPointCursor *m = s.cursor->ScreenMarker();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetGraph(), qobject_cast<TKXCustomGraph *>(s.graphControl.get())->Model());
    EXPECT_EQ(m->GetSnapIntervalX(), 5);
    EXPECT_EQ(m->GetSnapIntervalY(), 1); // a spacing that fails to evaluate
    // 23 / 5 = 4.6 rounds to 5 steps, giving 25; 37.4 on the fallback grid of 1 gives 37.
    EXPECT_EQ(m->GetLocationX(), 25);
    EXPECT_EQ(m->GetLocationY(), 37);
    EXPECT_TRUE(s.xy->InputAttached);
    // Locking detaches the cursor from the content and clears its enlarge hook, so a later
    // enlarged view no longer calls into a locked answer.
    s.cursor->LockInput(nullptr);
    EXPECT_FALSE(s.xy->InputAttached);
    EXPECT_FALSE(s.xy->OnBeforeEnlarge);
}

TEST(XYCursorOnXYGraph, EnlargedViewCopiesTheMarkerBackOnlyOnOk)
{
    ScopedUi ui;
    OnXYGraph s;
    TQMXXYPointCursor *m = s.cursor->ScreenMarker();
    const auto moveInDialog = [](int result) {
        return [result](QDialog *dialog) {
            auto *form = qobject_cast<TFrmXYGrapher *>(dialog);
            EXPECT_TRUE(form && form->Marker());
            // A failed EXPECT does not stop the test, so the pointers are tested again before use.
            if (form && form->Marker())
                form->Marker()->MoveTo(gbKeyMove, 40, 100);
            return result;
        };
    };
    ui.service.queueModal(moveInDialog(mrCancel));
    s.xy->OpenEnlargedView();
    EXPECT_EQ(m->GetLocationX(), 25);
    ui.service.queueModal(moveInDialog(mrOk));
    s.xy->OpenEnlargedView();
    EXPECT_EQ(m->GetLocationX(), 40);
    EXPECT_EQ(m->GetLocationY(), 100);
    EXPECT_EQ(s.cursor->ResponseX, 40);
}

TEST(XYCursorOnXYGraph, ContentFreedWhileEnlargedIsNotTouchedAfterwards)
{
    ScopedUi ui;
    OnXYGraph s;
    ui.service.queueModal([&s](QDialog *) {
        // The content is deleted while its own method is still waiting for the dialog. Returning
        // mrOk matters: with Cancel nothing would be copied back anyway, and the test would prove
        // nothing.
        delete s.xy.data();
        return int(mrOk);
    });
    s.xy->OpenEnlargedView();
    EXPECT_FALSE(s.xy);
    // The marker can still be read because the setup, not the content, holds the graph control. It
    // stays at the snapped start of 25.
    EXPECT_EQ(s.cursor->ScreenMarker()->GetLocationX(), 25);
}
