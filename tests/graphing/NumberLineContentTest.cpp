// The "NumberLine" object: its element, and how it fills its view (axis,
// labelled ticks, intervals, labels, height) from the problem's values.
#include "graphing/NumberLineFixture.h"

#include "graph/GraphLayout.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXNumberLinePlot.h"
#include "platform/xml/XmlDom.h"

using namespace graphingtest;

namespace {

// Collects the texts shown on the first axis, leaving out ticks without a label. The sort is by
// number because sorting as text would put "20" before "4"; a text that is no number would count
// as 0.
QStringList tickLabels(TKXCustomGraph *view)
{
    QStringList texts;
    for (const graph::AxisTickBox &tick : view->Model()->CurrentLayout().Axes[0].Ticks)
        if (!tick.Text.isEmpty())
            texts << tick.Text;
    // The layout places the end labels first.
    std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) { return a.toDouble() < b.toDouble(); });
    return texts;
}

// Gives null when the plot is of another class. The index is the view's own, in which hidden plots
// take no place.
TKXNumberLinePlot *plotOf(TKXCustomGraph *view, int i) { return dynamic_cast<TKXNumberLinePlot *>(view->Model()->GetPlot(i)); }

} // namespace

TEST(NumberLineContent, WithoutAxisElementDrawsMinusTenToTenLabelledAtEndsAndZero)
{
    NumberLineSetup s("<NumberLine/>");
    s.PlaceLine();
    TKXGraphAxis *axis = s.View()->Model()->AxisX();
    EXPECT_EQ(axis->GetMinimum(), -10);
    EXPECT_EQ(axis->GetMaximum(), 10);
    EXPECT_EQ(axis->GetTickSpacing(), 1);
    // -2 labels both ends and 0, while -1, as in the next test, labels the ends alone.
    EXPECT_EQ(axis->GetLabelSpacing(), -2);
    EXPECT_EQ(tickLabels(s.View()), QStringList({"-10", "0", "10"}));
    EXPECT_EQ(s.View()->height(), 40);
    EXPECT_FALSE(s.View()->isEnabled()); // until an answer puts its point on it
    // The default has to be written out: an axis element without labelspacing is read as -1, which
    // would lose the label at 0.
    EXPECT_TRUE(QString::fromUtf8(s.line->SaveToBytes()).contains(R"(labelspacing="-2")"));
}

// The view gets the value of an expression (2*2 becomes 4), but saving keeps its text, so the
// problem can be written back as it was given.
TEST(NumberLineContent, AxisElementWithoutLabelSpacingLabelsOnlyTheEnds)
{
    NumberLineSetup s(R"(<NumberLine><axis min="2*2" max="20" tickspacing="2"/></NumberLine>)");
    s.PlaceLine();
    EXPECT_EQ(s.View()->Model()->AxisX()->GetMinimum(), 4);
    EXPECT_EQ(s.View()->Model()->AxisX()->GetLabelSpacing(), -1);
    EXPECT_EQ(tickLabels(s.View()), QStringList({"4", "20"}));
    const QString written = QString::fromUtf8(s.line->SaveToBytes());
    // A missing labelspacing already means -1, so nothing is lost by leaving it out.
    EXPECT_FALSE(written.contains("labelspacing")) << written.toStdString();
    EXPECT_TRUE(written.contains(R"(<axis min="2*2" max="20" tickspacing="2"/>)")) << written.toStdString();
}

TEST(NumberLineContent, PlotsBecomeIntervalsOfTheView)
{
    NumberLineSetup s(R"(<NumberLine><axis min="0" max="20" tickspacing="2"/>
        <plot linecolor="clRed" min="3" max="12" mininclude="1" minshowlabel="1" maxshowlabel="1"/>
        <plot min="5" title="only min"/>
        <plot min="1" max="2" hide="1" intervalnotation="1"/>
        <label x="8" y="0.5">Here</label></NumberLine>)");
    s.PlaceLine();
    TKXCustomGraph *view = s.View();
    ASSERT_EQ(view->Model()->GetPlotCount(), 2); // the hidden one is left out
    TKXNumberLinePlot *a = plotOf(view, 0), *b = plotOf(view, 1);
    // Ends the test if either cast failed, before the pointers are used.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetColor(), TColor(Colors::clRed));
    EXPECT_EQ(a->GetMinimum(), 3);
    // mininclude="1" closes the lower end. There is no maxinclude, so the upper end stays open,
    // which gives the caption "[3,12)" below.
    EXPECT_EQ(a->GetMinPointStyle(), nlptClose);
    EXPECT_EQ(a->GetMaxPointStyle(), nlptOpen);
    EXPECT_TRUE(a->GetMinShowLabel() && a->GetMaxShowLabel());
    EXPECT_TRUE(a->GetShowLine());
    // Only the minimum: its mark alone, no bar; the empty maximum is 0.
    EXPECT_EQ(b->GetMaxPointStyle(), nlptNone);
    EXPECT_EQ(b->GetMaximum(), 0);
    EXPECT_FALSE(b->GetShowLine());
    EXPECT_EQ(b->Hint, "only min");
    EXPECT_EQ(view->Model()->GetLabelCount(), 1);
    // A hidden interval in interval notation does not make the view taller.
    EXPECT_EQ(view->height(), 40);
    EXPECT_EQ(s.line->GetPlot(0)->GetCaption(), "[3,12)");
}

// A shown plot in interval notation raises the view from its usual 40 pixels to 44 and sets the
// margin of the tick labels to 4, here on the default axis.
TEST(NumberLineContent, IntervalNotationMakesTheViewTaller)
{
    NumberLineSetup s(R"(<NumberLine><plot min="-2" max="5" mininclude="1" intervalnotation="1"/></NumberLine>)");
    s.PlaceLine();
    EXPECT_EQ(s.View()->height(), 44);
    EXPECT_TRUE(plotOf(s.View(), 0)->GetIntervalNotation());
    EXPECT_EQ(s.View()->Model()->AxisX()->GetTickLabelMargin(), 4);
}

// SetupGraph can run again on a view that is already filled. It must replace what the line put
// there without doubling it, and leave alone what an answer added. PlaceLine fills the view once,
// and two more fills still leave a single plot.
TEST(NumberLineContent, RefillKeepsAnswerPartsAndLogsBadSettings)
{
    NumberLineSetup s(R"(<NumberLine><axis min="1/0" max="10" tickspacing="1"/><plot min="1" max="2"/></NumberLine>)");
    s.PlaceLine();
    // Constructing the label with the view puts it in the view's model, and it carries the tag -1
    // that answer labels have. The number line has no label of its own, so the count of 1 below
    // can only be this one; 0 would mean a refill had dropped it.
    auto *answer = new TKXGraphLabel(s.View());
    answer->SetTag(-1);
    s.line->SetupGraph(s.View());
    s.line->SetupGraph(s.View());
    EXPECT_EQ(s.View()->Model()->GetLabelCount(), 1);
    EXPECT_EQ(s.View()->Model()->GetLabel(0), answer);
    EXPECT_EQ(s.View()->Model()->GetPlotCount(), 1);
    // 1/0 has no value, so the minimum becomes 0 and the log names the object and the setting. The
    // fill still goes on, as the plot count shows.
    EXPECT_EQ(s.View()->Model()->AxisX()->GetMinimum(), 0);
    EXPECT_TRUE(s.problem.Log().join("\n").contains("Error in object NL1 setting min"))
        << s.problem.Log().join("\n").toStdString();
}

// The second saved text is compared with the first, not with the input, so the input's attribute
// order does not matter. A value dropped at the first reading would go unnoticed that way, which
// is why the caption and the label spacing are checked as well.
TEST(NumberLineContent, WritesWhatItReads)
{
    const QByteArray text = R"(<NumberLine comments="c"><axis labelspacing="2" min="-5" max="5" tickspacing="0.5"/>)"
                            R"(<plot linecolor="clBlue" linestyle="Solid" min="-1" max="~b" maxinclude="1")"
                            R"( maxshowlabel="1" intervalnotation="1"/><label x="1" y="0">A</label></NumberLine>)";
    NumberLineSetup s(text);
    const QByteArray once = s.line->SaveToBytes();
    EXPECT_FALSE(once.contains("type=")) << once.toStdString();
    NumberLineSetup again(once);
    EXPECT_EQ(again.line->SaveToBytes(), once);
    // Without mininclude the caption opens with "(", and maxinclude closes it with "]". The
    // maximum appears as its expression, ~b, not as a value.
    EXPECT_EQ(again.line->GetPlot(0)->GetCaption(), "(-1,~b]");
    EXPECT_EQ(again.line->LabelSpacing, 2);
}
