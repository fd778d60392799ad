// Axis scales, conversions and the tick rule.
#include "graph/KXFormatFloat.h"
#include "graph/KXXYGraph.h"

#include "graph/GraphFixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// Writes the ticks in list order as value, then a colon and the label if there is one, then m when
// Kind is 1. So "-8:-8 -6m" is a labelled tick at -8 followed by an unlabelled one at -6.
QString describe(const TKXGraphTickList &list)
{
    QStringList parts;
    for (const TKXGraphTick &t : list) {
        // Twelve significant digits hide the rounding noise of computed tick positions.
        QString s = QString::number(t.Value, 'g', 12);
        if (!t.LabelText.isEmpty())
            s += u':' + t.LabelText;
        if (t.Kind == 1)
            s += u'm';
        parts << s;
    }
    return parts.join(u' ');
}

struct TickCase
{
    const char *name;
    double min, max, spacing;
    int labelSpacing;
    TKXGraphAxisOrigin origin;
    double originValue;
    bool hideY; // the crossing axis is hidden: no tick is skipped
    const char *want;
};

// Ticks of the X axis of a 300 x 300 graph after a full paint.
QString ticksFor(const TickCase &c)
{
    TKXXYGraph g;
    g.resize(300, 300);
    TKXGraphAxis *x = g.Model()->AxisX();
    x->SetRange(c.min, c.max);
    x->SetTickSpacing(c.spacing);
    x->SetLabelSpacing(c.labelSpacing);
    x->SetOrigin(c.origin);
    x->SetOriginValue(c.originValue);
    g.Model()->SetIsotropic(false);
    g.Model()->AxisY()->SetVisible(!c.hideY);
    // Painting comes after all the setters, so the list is read in the state that a shown graph
    // has.
    graphtest::render(g);
    return describe(x->GetTickList());
}

TEST(GraphAxis, TickTable)
{
    // Ticks are counted in steps from the origin, and a positive label spacing labels every n-th:
    // with spacing 2, the value 8 is step 4 and gets a label, 10 is step 5 and gets only a mark. A
    // label spacing of -1 labels just the two ends, -2 the origin value too. Spacings far too
    // small for the range leave only the end labels; for 5e-324 the quotient 20 / 5e-324 even
    // overflows to infinity, so the number of ticks cannot simply be converted to an integer.
    const TickCase cases[] = {
        {"defaults", -10, 10, 2, 2, aoZero, 0, false, "-10m -8:-8 -6m -4:-4 -2m 2m 4:4 6m 8:8 10m"},
        {"epsilon adds no ends", 0.1, 9.9, 2, 2, aoZero, 0, false, "2m 4:4 6m 8:8"},
        {"both ends", 0, 10, 2, 2, aoZero, 0, true, "0:0 2m 4:4 6m 8:8 10m"},
        {"tiny spacing", -10, 10, 0.0001, 2, aoZero, 0, false, "-10:-10 10:10"},
        {"spacing 1e-300", -10, 10, 1e-300, 2, aoZero, 0, false, "-10:-10 10:10"},
        {"denormal spacing", -10, 10, 5e-324, 2, aoZero, 0, false, "-10:-10 10:10"},
        {"no labels", -4, 4, 2, 0, aoZero, 0, true, "-4m -2m 0m 2m 4m"},
        {"end labels", -4, 4, 2, -1, aoZero, 0, true, "-4m -2m 0m 2m 4m -4:-4 4:4"},
        {"origin label", -10, 10, 2, -2, aoCustom, 3, false,
         "-9m -7m -5m -3m -1m 1m 3m 5m 7m 9m -10:-10 10:10 3:3"},
        {"no spacing", -5, 5, 0, -2, aoCustom, 3, false, "-5:-5 5:5 0:0"},
        {"from minimum", 1, 10, 4, 1, aoMinimum, 0, true, "1:1 5:5 9:9"},
        {"decimals", 0, 1, 0.25, 1, aoZero, 0, true, "0:0 0.25:0.25 0.5:0.5 0.75:0.75 1:1"},
    };
    for (const TickCase &c : cases)
        EXPECT_EQ(ticksFor(c).toStdString(), c.want) << c.name;
}

TEST(GraphAxis, HandlerTicksOnly)
{
    TKXXYGraph g;
    g.resize(300, 300);
    // The flag is left alone here and starts as false, so the handler's tick replaces the standard
    // ones.
    g.Model()->AxisX()->OnBuildTickList = [](TKXGraphAxis *, TKXGraphTickList &list, bool &) {
        list.AddLabelTick(1.5, QStringLiteral("a"));
    };
    graphtest::render(g);
    EXPECT_EQ(describe(g.Model()->AxisX()->GetTickList()), QStringLiteral("1.5:a"));

    g.Model()->AxisX()->OnBuildTickList = [](TKXGraphAxis *, TKXGraphTickList &list, bool &processDefault) {
        list.AddLabelTick(1.5, QStringLiteral("a"));
        processDefault = true;
    };
    // The list is kept between calls. Clearing it makes the next GetTickList build it again, now
    // with the new handler and without another paint.
    g.Model()->AxisX()->ClearTickList();
    // The twelve characters reach just past the first standard tick, enough to show that the
    // handler's ticks come first.
    EXPECT_EQ(describe(g.Model()->AxisX()->GetTickList()).left(12), QStringLiteral("1.5:a -10m -"));
}

// A standard tick where the owner's tick already writes a label keeps its
// mark but not its label: "20" is not printed twice, one over the other.
TEST(GraphAxis, LabelledHandlerTickTakesTheStandardLabel)
{
    TKXXYGraph g;
    g.resize(300, 300);
    TKXGraphAxis *x = g.Model()->AxisX();
    x->SetRange(0, 40);
    x->SetTickSpacing(10);
    x->SetLabelSpacing(2);
    g.Model()->AxisY()->SetVisible(false);
    x->OnBuildTickList = [](TKXGraphAxis *, TKXGraphTickList &list, bool &processDefault) {
        // The two handler ticks differ only in place and label. 20 is step 2 from zero, where a
        // standard label is due, so it shows the suppression; the tick at 30 has no text and
        // leaves the standard tick there unchanged.
        list.AddTick(20, QStringLiteral("20"), 2, false, 2);
        list.AddTick(30, QString(), 2, false, 2);
        processDefault = true;
    };
    graphtest::render(g);
    EXPECT_EQ(describe(x->GetTickList()), QStringLiteral("20:20 30 0:0 10m 20 30m 40:40"));
}

TEST(GraphAxis, Conversions)
{
    TKXXYGraph g;
    TKXGraphAxis &a = *g.Model()->AxisX();
    a.SetRange(0, 10);
    a.SetPixelRange(100, 300);
    // 200 pixels for 10 units give a scale of 20, so 2.5 lies 50 pixels after 100. The fixed
    // conversion further down keeps the half pixel that ValueToPixel rounds away.
    EXPECT_DOUBLE_EQ(a.GetScale(), 20);
    EXPECT_EQ(a.ValueToPixel(2.5), 150);
    EXPECT_EQ(a.ValueToPixel(0.025), 100);   // 100.5 rounds to even
    EXPECT_EQ(a.ValueToPixel(0.075), 102);   // 101.5 rounds to even
    EXPECT_EQ(a.ValueToFixed(0.025), 100 * FixedOne + FixedOne / 2);
    EXPECT_DOUBLE_EQ(a.PixelToValue(200), 5);
    EXPECT_DOUBLE_EQ(a.FixedToValue(110 * FixedOne), 0.5);
    EXPECT_DOUBLE_EQ(a.PixelSpanToValue(40), 2);
    // Far values clamp; values that cannot be converted answer 0.
    EXPECT_EQ(a.ValueToPixel(1e12), 10000);
    // A huge finite value still has a side and goes to the limit on it, while infinity and NaN
    // answer 0 below.
    EXPECT_EQ(a.ValueToPixel(-1e300), -10000);
    EXPECT_EQ(a.ValueToFixed(1e12), 10000 * FixedOne);
    EXPECT_EQ(a.ValueToPixel(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(a.ValueToPixel(std::numeric_limits<double>::infinity()), 0);

    TKXGraphAxis &y = *g.Model()->AxisY();
    y.SetRange(-1, 1);
    // The pixel range runs backwards because rows grow downwards: -200 / 2 = -100 per unit, and
    // 0.5 lies 1.5 units above the minimum, at 200 - 150 = 50.
    y.SetPixelRange(200, 0);
    EXPECT_DOUBLE_EQ(y.GetScale(), -100);
    EXPECT_EQ(y.ValueToPixel(0.5), 50);

    // An empty range or pixel range keeps the scale at 1.
    a.SetRange(3, 3);
    EXPECT_DOUBLE_EQ(a.GetScale(), 1);
    a.SetRange(0, 10);
    a.SetPixelRange(50, 50);
    EXPECT_DOUBLE_EQ(a.GetScale(), 1);
}

TEST(GraphAxis, LogScale)
{
    TKXXYGraph g;
    TKXGraphAxis &a = *g.Model()->AxisX();
    a.SetAxisType(TKXGraphAxisType::Log);
    a.SetRange(1, 1000);
    a.SetPixelRange(0, 300);
    // The scale is pixels per decade: 300 pixels for the three decades from 1 to 1000. The value
    // 100 is two decades up, at pixel 200.
    EXPECT_DOUBLE_EQ(a.GetScale(), 100);
    EXPECT_EQ(a.ValueToPixel(100), 200);
    EXPECT_NEAR(a.PixelToValue(100), 10, 1e-9);
    // On a log axis a span of pixels stands for a factor: 100 pixels are one decade, hence 10.
    EXPECT_NEAR(a.PixelSpanToValue(100), 10, 1e-9);
    // Zero and negative values have no logarithm and answer 0. Here that is also the pixel of the
    // value 1, so callers cannot tell the two apart by the result.
    EXPECT_EQ(a.ValueToPixel(0), 0);
    EXPECT_EQ(a.ValueToPixel(-5), 0);
    // A non-positive bound: scale 1, conversions answer 0 instead of failing.
    a.SetRange(-1, 1000);
    EXPECT_DOUBLE_EQ(a.GetScale(), 1);
    EXPECT_EQ(a.ValueToPixel(10), 0);
    EXPECT_EQ(a.PixelToValue(10), 0);
}

TEST(GraphAxis, LocationBeyondRangeLiesOnEdge)
{
    TKXXYGraph g;
    g.resize(300, 300);
    g.Model()->AxisY()->SetLocation(aoCustom);
    // 50 lies past the upper end of the X range, so the Y axis stops at the right edge of the
    // plot. The X axis sits at the minimum of Y, which is the bottom edge.
    g.Model()->AxisY()->SetLocationValue(50);
    g.Model()->AxisX()->SetLocation(aoMinimum);
    graphtest::render(g);
    EXPECT_EQ(g.Model()->AxisY()->GetPosition(), g.Model()->GetPlotRect().Right);
    EXPECT_EQ(g.Model()->AxisX()->GetPosition(), g.Model()->GetPlotRect().Bottom);
}

TEST(GraphAxis, FormatFloat)
{
    // A format may have up to three sections, for positive, negative and zero values. The percent
    // sign is plain text and does not multiply by 100, and -0.001 rounds to "0" without a minus.
    const struct
    {
        const char *format;
        double value;
        const char *want;
    } cases[] = {
        {"##0.##", 4, "4"},          {"##0.##", -8, "-8"},         {"##0.##", 0.5, "0.5"},
        {"##0.##", 2.006, "2.01"},   {"##0.##", -0.001, "0"},      {"##0.##", 1234.5, "1234.5"},
        {"0.00", 3, "3.00"},         {"#,##0", 1234567, "1,234,567"}, {"0.0E+00", 12345, "1.2E+04"},
        {"0.0E-0", 0.00123, "1.2E-3"}, {"$0.00", 2.5, "$2.50"},   {"0;(0)", -7, "(7)"},
        {"0;(0);'zero'", 0, "zero"}, {"0%", 45, "45%"},            {"", 0.1, "0.1"},
        // Without a format: plain decimal, a zero without a sign.
        {"", 0.00002, "0.00002"},    {"", 1e16, "10000000000000000"}, {"", -0.0, "0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.format), c.value).toStdString(), c.want) << c.format;
    }
    // NaN has no digits to put into a format, so it gives a fixed word instead.
    EXPECT_EQ(FormatFloat(QStringLiteral("0"), std::nan("")), QStringLiteral("NAN"));
}

} // namespace
