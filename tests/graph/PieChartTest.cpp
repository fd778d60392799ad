// The pie chart on a graph view: the angles of its slices, the blank disc of an empty
// pie, the legend's texts and place, and the size it asks for.
#include "graph/GraphPixels.h"
#include "graph/GraphRenderer.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXPieChart.h"

#include <gtest/gtest.h>

using namespace graphtest;

namespace {

TKXPiePiece *addPiece(TKXPieChart &chart, double value, const QString &text = {}, TColor color = Colors::clRed)
{
    auto *p = new TKXPiePiece(&chart);
    p->SetPieValue(value);
    p->SetText(text);
    p->SetColor(color);
    return p;
}

// A graph view whose model carries a pie chart.
struct PieView {
    TKXCustomGraph view;
    TKXPieChart &chart = *new TKXPieChart(view.Model());
};

} // namespace

TEST(PieChart, SlicesTurnCounterClockwiseFromTheRightInListOrder)
{
    PieView v;
    TKXPieChart &chart = v.chart;
    TKXPiePiece *hidden = addPiece(chart, 5);
    hidden->SetVisible(false);
    TKXPiePiece *a = addPiece(chart, 1), *b = addPiece(chart, 1), *c = addPiece(chart, 2);
    EXPECT_DOUBLE_EQ(chart.GetTotal(), 4) << "hidden pieces are not counted";
    const auto slices = chart.Slices();
    ASSERT_EQ(slices.size(), 3u);
    const struct {
        TKXPiePiece *piece;
        double from, to;
    } expected[] = {{a, 0, 90}, {b, 90, 180}, {c, 180, 360}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slices[i].Piece, expected[i].piece);
        EXPECT_DOUBLE_EQ(slices[i].From, expected[i].from);
        EXPECT_DOUBLE_EQ(slices[i].To, expected[i].to);
    }

    // Drawn: the first slice (0..90) fills the upper right quarter, the
    // third (180..360) the lower half.
    TKXPieLegend legend = chart.Legend();
    legend.Visible = false;
    chart.SetLegend(legend);
    a->SetColor(Colors::clBlue);
    c->SetColor(Colors::clLime);
    v.view.resize(120, 120);
    const QImage picture = v.view.Picture();
    const int cx = chart.Model()->AxisX()->ValueToPixel(0), cy = chart.Model()->AxisY()->ValueToPixel(0);
    const int r = chart.Model()->AxisX()->ValueToPixel(1) - cx;
    ASSERT_GT(r, 20);
    EXPECT_EQ(QColor(picture.pixel(cx + r / 2, cy - r / 2)), QColor(Qt::blue));
    EXPECT_EQ(QColor(picture.pixel(cx, cy + r / 2)), QColor(Qt::green));
    EXPECT_EQ(QColor(picture.pixel(cx - r / 2, cy - r / 2)), QColor(Qt::red)) << "the second slice";
}

TEST(PieChart, ZeroTotalDrawsOneWhiteDiscWithABlackOutline)
{
    PieView v;
    TKXPieChart &chart = v.chart;
    addPiece(chart, 0);
    addPiece(chart, 0);
    const auto slices = chart.Slices();
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].Piece, nullptr);
    chart.Model()->SetColor(Colors::clSilver);
    v.view.resize(200, 120);
    const QImage picture = v.view.Picture();
    const int cx = chart.Model()->AxisX()->ValueToPixel(0), cy = chart.Model()->AxisY()->ValueToPixel(0);
    const int r = chart.Model()->AxisX()->ValueToPixel(1) - cx;
    EXPECT_EQ(QColor(picture.pixel(cx, cy)), QColor(Qt::white));
    EXPECT_EQ(QColor(picture.pixel(cx + r / 2, cy + r / 3)), QColor(Qt::white));
    EXPECT_LT(QColor(picture.pixel(cx + r, cy)).lightness(), 128) << "the outline";
}

TEST(PieChart, LegendTextsInEachFormat)
{
    const struct {
        const char *text;
        double value, total;
        TKXPieLegendLabelFormat format;
        const char *mask;
        const char *expected;
    } cases[] = {
        {"Rent", 25, 100, lfPercent, "", "Rent 25%"},
        {"Rent", 25, 100, lfDecimal, "", "Rent 0.25"},
        {"Rent", 25, 100, lfFraction, "", "Rent 1/4"},
        {"Rent", 25, 100, lfDataValues, "", "Rent 25"},
        {"Rent", 25, 100, lfLabelOnly, "", "Rent"},
        {"", 25, 100, lfPercent, "", "25%"},
        {"Rent", 25, 0, lfPercent, "", "Rent ????"},
        {"Rent", 25, 0, lfDecimal, "", "Rent ????"},
        {"Rent", 25, 0, lfFraction, "", "Rent ????"},
        {"Rent", 25, 0, lfDataValues, "", "Rent 25"},
        {"Big", 1234567, 0, lfDataValues, "", "Big 1,234,567"},
        {"Food", 1400, 3500, lfDataValues, "", "Food 1,400"},
        {"Tax", 12.5, 100, lfDataValues, "", "Tax 12.5"},
        {"Odd", 1401, 3500, lfFraction, "", "Odd 1,401/3,500"},
        {"Rent", 1250, 5000, lfDataValues, "$#,###.##", "Rent $1,250.00"},
        // an author's mask wider than the number: its padding is dropped
        {"Rent", 250, 1000, lfDataValues, "$#,###", "Rent $250"},
        {"Rent", 250, 1000, lfDataValues, "#,###.##", "Rent 250.00"},
        {"Loss", -25, 1000, lfDataValues, "$#,###", "Loss -$25"},
        {"Loss", -25, 1000, lfDataValues, "($#,###)", "Loss $(25)"},
        {"Rent", 250, 1000, lfFraction, "$#,###", "Rent $1/$4"},
        {"Food", 1, 3, lfPercent, "", "Food 33.3%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TKXPieChart::LegendText(QString::fromUtf8(c.text), c.value, c.total, c.format,
                                          QString::fromUtf8(c.mask), 0, TKXNumberStyle{}),
                  QString::fromUtf8(c.expected))
            << c.text << " " << c.value << "/" << c.total << " format " << c.format;
}

TEST(PieChart, LegendTakesRoomBesideThePieAndPushesTheTitle)
{
    PieView v;
    TKXPieChart &chart = v.chart;
    addPiece(chart, 1, QStringLiteral("Rent"));
    addPiece(chart, 3, QStringLiteral("Food"));
    chart.Model()->SetTitle(QStringLiteral("Budget"));
    v.view.resize(300, 300);
    for (TKXPieLegendAlign align : {lpLeft, lpRight, lpTop, lpBottom}) {
        TKXPieLegend legend = chart.Legend();
        legend.LegendAlign = align;
        chart.SetLegend(legend);
        v.view.Render();
        const QRect box = chart.LegendBox();
        const QRect plot = chart.Model()->GetPlotRect().ToQRect();
        ASSERT_FALSE(box.isEmpty()) << align;
        EXPECT_FALSE(box.intersects(plot)) << "align " << align;
        EXPECT_TRUE(QRect(0, 0, 300, 300).contains(box)) << "align " << align;
        if (align == lpTop) {
            EXPECT_LE(chart.Model()->CurrentLayout().TitleBox.bottom(), box.top()) << "the title goes above the legend";
        }
    }
}

TEST(PieChart, AutoSizeGivesThePieItsSize)
{
    PieView v;
    TKXPieChart &chart = v.chart;
    addPiece(chart, 1, QStringLiteral("Rent"));
    addPiece(chart, 3, QStringLiteral("Food and other things"));
    chart.SetPieSize(120);
    chart.SetAutoSize(true);
    v.view.Render();
    EXPECT_EQ(chart.Model()->GetPlotRect().Width(), 120);
    EXPECT_EQ(chart.Model()->GetPlotRect().Height(), 120);
    EXPECT_GE(v.view.width(), 120 + chart.LegendSize().width()) << "the legend fits beside the pie";
}

// Seven equal slices start at multiples of 360/7 degrees, each where the
// one before it ends, and the last closes the circle.
TEST(PieChart, SevenSlicesStartAtSeventhsOfTheCircle)
{
    PieView v;
    TKXPieChart &chart = v.chart;
    for (int i = 0; i < 7; ++i)
        addPiece(chart, 1);
    const auto slices = chart.Slices();
    ASSERT_EQ(slices.size(), 7u);
    for (size_t k = 0; k < 7; ++k) {
        EXPECT_NEAR(slices[k].From, 360.0 * double(k) / 7, 1e-9) << k;
        EXPECT_NEAR(slices[k].To, 360.0 * double(k + 1) / 7, 1e-9) << k;
    }
}

// A hidden slice is left out of the pie and of its legend: the chart draws
// exactly as if the slice were not there.
TEST(PieChart, HiddenSlicesAreLeftOutOfTheLegend)
{
    PieView withHidden, without;
    for (PieView *v : {&withHidden, &without}) {
        v->view.resize(320, 200);
        addPiece(v->chart, 1, QStringLiteral("Rent"), Colors::clBlue);
        if (v == &withHidden)
            addPiece(v->chart, 5, QStringLiteral("Hidden"), Colors::clLime)->SetVisible(false);
        addPiece(v->chart, 3, QStringLiteral("Food"), Colors::clRed);
    }
    const QImage hidden = withHidden.view.Picture(), absent = without.view.Picture();
    EXPECT_GT(without.chart.LegendSize().height(), 0);
    EXPECT_EQ(withHidden.chart.LegendSize(), without.chart.LegendSize());
    EXPECT_TRUE(hidden == absent) << "the legend or the pie shows the hidden slice";
}

// A legend taller than the largest picture keeps only lines that fit whole
// inside its box, however little room the last one leaves: the widths swept
// move the height of the largest picture a few pixels at a time, across
// the height of a line.
TEST(PieChart, ALegendCutAtTheLargestPictureKeepsOnlyWholeLines)
{
    const int pieces = 600;
    for (int length = 900; length < 924; ++length) {
        SCOPED_TRACE(length);
        PieView v;
        const QString text(length, u'n');
        for (int i = 0; i < pieces; ++i)
            addPiece(v.chart, 1, text);
        const QSize size = v.chart.PreferredSize();
        v.chart.Model()->Layout(size);
        const int lines = v.chart.LegendLines();
        ASSERT_GT(lines, 0);
        ASSERT_LT(lines, pieces) << "the legend must be cut for this test";
        const TKXPieLegend &legend = v.chart.Legend();
        const int ls = legend.LabelSpacing;
        const int tallest =
            graph::DefaultTextMeasure().Extent(legend.LabelFont, v.chart.LegendText(*v.chart.GetPiece(0), pieces), 2).height();
        // The lines start a spacing below the box's top, one line and a
        // spacing apart, and a spacing stays free below the last.
        const QRect box = v.chart.LegendBox();
        EXPECT_LE(ls + lines * (tallest + ls) + ls, box.height()) << lines << " lines of " << tallest;
        EXPECT_LE(box.bottom(), size.height());
    }
}
