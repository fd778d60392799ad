// The bar chart on a graph view: the size it takes, where its bars go in
// either orientation, how categories are named, and its legend.
#include "graph/GraphLayout.h"
#include "graph/KXBarChart.h"
#include "graph/KXCustomGraph.h"

#include <gtest/gtest.h>

namespace {

TKXBar *addBar(TKXBarChart &chart, double value, const QString &text = {}, TColor color = Colors::clBlue)
{
    auto *b = new TKXBar(&chart);
    b->SetBarValue(value);
    b->SetText(text);
    b->SetColor(color);
    return b;
}

void hideLegend(TKXBarChart &chart)
{
    TKXBarLegend legend = chart.Legend();
    legend.Visible = false;
    chart.SetLegend(legend);
}

// A graph view whose model carries a bar chart.
struct BarView {
    TKXCustomGraph view;
    TKXBarChart &chart = *new TKXBarChart(view.Model());
};

QStringList categoryLabels(BarView &v)
{
    TKXBarChart &chart = v.chart;
    v.view.Render();
    const int index = chart.GetOrientation() == barVertical ? 0 : 1;
    QStringList texts;
    for (const graph::AxisTickBox &tick : chart.Model()->CurrentLayout().Axes[index].Ticks)
        if (!tick.Text.isEmpty())
            texts << tick.Text;
    return texts;
}

} // namespace

TEST(BarChart, ThreeBarsGiveANinetyByEightyPlotAndHorizontalSwapsTheAxes)
{
    BarView v;
    TKXBarChart &chart = v.chart;
    hideLegend(chart);
    TKXBar *bars[] = {addBar(chart, 2, "A"), addBar(chart, 5, "B"), addBar(chart, 8, "C")};
    v.view.Render();
    EXPECT_EQ(chart.Model()->GetPlotRect().Width(), 90) << "3 bars of 20 and 3 gaps of 10";
    EXPECT_EQ(chart.Model()->GetPlotRect().Height(), 80) << "20 times the aspect 4";
    EXPECT_EQ(chart.Axis(), chart.Model()->AxisY());
    const QRect middle = chart.BarRect(*bars[1]);
    EXPECT_EQ(middle.width(), 21) << "20 pixels and the one-pixel frame";
    EXPECT_EQ(middle.bottom(), chart.Model()->AxisY()->ValueToPixel(0));
    EXPECT_EQ(middle.top(), chart.Model()->AxisY()->ValueToPixel(5));

    TKXGraphAxis *valueAxis = chart.Axis();
    chart.SetOrientation(barHorizontal);
    v.view.Render();
    EXPECT_EQ(chart.Axis(), chart.Model()->AxisX());
    EXPECT_EQ(chart.Axis(), valueAxis) << "the value axis keeps its object and settings";
    EXPECT_EQ(chart.Model()->GetPlotRect().Width(), 80);
    EXPECT_EQ(chart.Model()->GetPlotRect().Height(), 90);
    const QRect lying = chart.BarRect(*bars[2]);
    EXPECT_EQ(lying.left(), chart.Model()->AxisX()->ValueToPixel(0));
    EXPECT_EQ(lying.right(), chart.Model()->AxisX()->ValueToPixel(8));
    EXPECT_EQ(lying.height(), 21);
    EXPECT_EQ(categoryLabels(v), QStringList({"A", "B", "C"}));
}

TEST(BarChart, CategoriesAreNamedByTextsLettersOrTheLegend)
{
    BarView v;
    TKXBarChart &chart = v.chart;
    addBar(chart, 1, "Rent");
    TKXBar *hidden = addBar(chart, 2, "Hidden");
    hidden->SetVisible(false);
    TKXBar *food = addBar(chart, 3, "Food");
    food->SetHideFromLegend(true);
    addBar(chart, 4, "Fun");
    EXPECT_EQ(categoryLabels(v), QStringList()) << "the legend names the bars";
    EXPECT_EQ(chart.LegendBars().size(), 2);
    chart.SetUseLetters(true);
    EXPECT_EQ(categoryLabels(v), QStringList({"A", "B", "C"})) << "a hidden bar takes no letter";
    hideLegend(chart);
    chart.SetUseLetters(false);
    EXPECT_EQ(categoryLabels(v), QStringList({"Rent", "Food", "Fun"}));
    EXPECT_EQ(TKXBarChart::Letter(27), "AA");
}

TEST(BarChart, BarsStartAtTheBaseAndNegativeValuesHangDown)
{
    BarView v;
    TKXBarChart &chart = v.chart;
    hideLegend(chart);
    chart.Axis()->SetRange(-10, 10);
    TKXBar *down = addBar(chart, -4);
    TKXBar *up = addBar(chart, 4);
    chart.SetZeroBar(true);
    v.view.Render();
    TKXGraphAxis *y = chart.Model()->AxisY();
    EXPECT_EQ(chart.BarRect(*down).top(), y->ValueToPixel(0));
    EXPECT_EQ(chart.BarRect(*down).bottom(), y->ValueToPixel(-4));
    chart.SetZeroBar(false);
    v.view.Render();
    EXPECT_EQ(chart.BarRect(*up).bottom(), y->ValueToPixel(-10)) << "from the axis minimum";
    chart.SetBarSize(-5);
    EXPECT_EQ(chart.GetBarSize(), 0);
}

TEST(BarChart, LegendLiesBelowThePlotAndDrawsEachBar)
{
    BarView v;
    TKXBarChart &chart = v.chart;
    addBar(chart, 3, "Rent", Colors::clRed);
    addBar(chart, 6, "Food", Colors::clLime);
    const QImage picture = v.view.Picture();
    const QRect box = chart.LegendBox();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GT(box.top(), chart.Model()->GetPlotRect().Bottom);
    EXPECT_EQ(box.bottom(), v.view.height() - 1);
    EXPECT_GE(v.view.width(), chart.LegendSize().width());
    int red = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            red += QColor(picture.pixel(x, y)) == QColor(Qt::red);
    EXPECT_GT(red, 10) << "the first swatch";
}

// Every bar stands in its own category: with bars of 20 pixels and gaps of
// 10, bar k (from 0) starts 5 + 30k pixels right of the plot's left edge,
// the first one whole inside the plot. Found in the picture by colour (the
// fill lies inside a one-pixel frame).
TEST(BarChart, EachBarStartsAtItsOwnCategorysLeftEdge)
{
    BarView v;
    TKXBarChart &chart = v.chart;
    hideLegend(chart);
    const TColor colors[] = {Colors::clRed, Colors::clLime, Colors::clBlue, Colors::clYellow};
    for (TColor c : colors)
        addBar(chart, 5, {}, c);
    const QImage picture = v.view.Picture();
    const int left = chart.Model()->GetPlotRect().Left;
    const int row = chart.Model()->AxisY()->ValueToPixel(2);
    for (int k = 0; k < 4; ++k) {
        const QColor wanted = ToQColor(Color32FromColor(colors[k]));
        int first = -1, last = -1;
        for (int x = 0; x < picture.width(); ++x)
            if (QColor(picture.pixel(x, row)) == wanted) {
                if (first < 0)
                    first = x;
                last = x;
            }
        EXPECT_EQ(first, left + 5 + 30 * k + 1) << "bar " << k;
        EXPECT_EQ(last, left + 5 + 30 * k + 19) << "bar " << k;
    }
}
