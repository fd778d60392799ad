// The bar chart on a graph view: the size it takes, where its bars go in
// either orientation, how categories are named, and its legend.
#include "graph/GraphLayout.h"
#include "graph/KXBarChart.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXGraphLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

namespace {

// The category names of the last layout, in order along the axis.
std::vector<graph::AxisTickBox> names(BarView &v)
{
    v.view.Render();
    std::vector<graph::AxisTickBox> out;
    for (const graph::AxisTickBox &tick : v.chart.Model()->CurrentLayout().Axes[0].Ticks)
        if (!tick.Text.isEmpty())
            out.push_back(tick);
    return out;
}

// The box of the picture's red pixels.
QRect redBox(const QImage &picture)
{
    QRect red;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c(picture.pixel(x, y));
            if (c.red() > 200 && c.green() < 120 && c.blue() < 120)
                red |= QRect(x, y, 1, 1);
        }
    return red;
}

// The name as written: its wrapped lines joined again, hyphens at the cuts
// taken out.
QString unwrapped(QString text)
{
    text.replace(QStringLiteral("-\n"), QString());
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

// Names wider than their category wrap at word breaks within it; a word too
// wide for its category keeps a line of its own and the names stand
// staggered in two rows; a word too wide for two categories is cut. Every
// way, no two names overlap, each shows whole, the bars keep their length
// and short names stand as they did.
TEST(BarChart, LongCategoryNamesWrapAndNeverOverlap)
{
    const struct {
        const char *what;
        int barSize;
        double gap;
        QStringList texts;
        bool staggered;
    } cases[] = {
        {"phrase wraps", 44, 0.3, {"Rent", "Food", "Transport and commuting", "Savings", "Other"}, false},
        {"long word", 44, 0.3, {"Rent", "Food", "Entertainment", "Insurance", "Other"}, true},
        {"word cut", 20, 0.5, {"Rent", "Telecommunications", "Food"}, true},
        {"all short", 44, 0.3, {"Rent", "Food", "Travel", "Savings", "Other"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BarView v;
        TKXBarChart &chart = v.chart;
        hideLegend(chart);
        chart.SetBarSize(c.barSize);
        chart.SetBarGap(c.gap);
        for (const QString &text : c.texts)
            addBar(chart, 5, text);
        const std::vector<graph::AxisTickBox> boxes = names(v);
        ASSERT_EQ(boxes.size(), size_t(c.texts.size()));
        const TKXRect &plot = chart.Model()->GetPlotRect();
        EXPECT_EQ(plot.Height(), int(std::lround(c.barSize * chart.GetBarAspect()))) << "the bars keep their length";
        const QRect picture(QPoint(0, 0), v.view.size());
        bool second = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const QRect &r = boxes[i].LabelBox;
            EXPECT_EQ(unwrapped(boxes[i].Text), c.texts[int(i)]);
            EXPECT_TRUE(picture.contains(r)) << "cut: " << boxes[i].Text.toStdString();
            EXPECT_GT(r.top(), plot.Bottom - 1);
            second = second || r.top() > boxes[0].LabelBox.top();
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(r.intersects(boxes[j].LabelBox))
                    << boxes[i].Text.toStdString() << " overlaps " << boxes[j].Text.toStdString();
        }
        EXPECT_EQ(second, c.staggered);

        // The same chart with short names: those names stand where they stood.
        BarView plain;
        hideLegend(plain.chart);
        plain.chart.SetBarSize(c.barSize);
        plain.chart.SetBarGap(c.gap);
        for (int i = 0; i < c.texts.size(); ++i)
            addBar(plain.chart, 5, QString(QLatin1Char('A' + i)));
        const std::vector<graph::AxisTickBox> shortBoxes = names(plain);
        for (size_t i = 0; i < boxes.size(); ++i)
            if (!boxes[i].Text.contains(u'\n') && !second) {
                EXPECT_EQ(boxes[i].LabelBox.top(), shortBoxes[i].LabelBox.top()) << boxes[i].Text.toStdString();
            }
        EXPECT_EQ(boxes[0].Text, c.texts[0]) << "a short name is not wrapped";
    }
}

// The category axis's own title, under the names, moves down below the
// wrapped lines.
TEST(BarChart, ATitleUnderTheNamesStandsBelowTheirWrappedLines)
{
    BarView v;
    TKXBarChart &chart = v.chart;
    hideLegend(chart);
    chart.SetBarSize(44);
    for (const char *text : {"Rent", "Transport and commuting to work", "Food"})
        addBar(chart, 5, text);
    chart.CategoryAxis()->SetTitle(QStringLiteral("Category"));
    chart.CategoryAxis()->SetAltTitlePos(true);
    int lowest = 0;
    bool wrapped = false;
    for (const graph::AxisTickBox &tick : names(v)) {
        lowest = std::max(lowest, tick.LabelBox.bottom());
        wrapped = wrapped || tick.Text.contains(u'\n');
    }
    EXPECT_TRUE(wrapped);
    const QRect title = chart.Model()->CurrentLayout().Axes[0].TitleBox;
    EXPECT_GT(title.top(), lowest);
    EXPECT_LE(title.bottom(), v.view.height() - 1) << "the title is cut";
}

// The value axis title of upright bars starts at the axis and runs over the
// plot: over one bar the chart widens to hold it. Lying bars keep the value
// extent the author set, their title standing right of the plot.
TEST(BarChart, TheValueAxisTitleIsNeverCutOverFewBars)
{
    BarView v;
    TKXBarChart &chart = v.chart;
    hideLegend(chart);
    addBar(chart, 5, "Rent");
    chart.Axis()->SetTitle(QStringLiteral("Dollars a month, before taxes"));
    v.view.Render();
    const QRect title = chart.Model()->CurrentLayout().Axes[1].TitleBox;
    ASSERT_FALSE(title.isEmpty());
    EXPECT_LE(title.right(), v.view.width() - 1) << "the title is cut at " << v.view.width();
    EXPECT_GT(chart.Model()->GetPlotRect().Width(), 30) << "one bar of 20 and its gap of 10 made room";

    chart.SetOrientation(barHorizontal);
    v.view.Render();
    EXPECT_EQ(chart.Model()->GetPlotRect().Width(), 80) << "the author's value extent";
}

// A short value axis with many numbers (0 to 1800 by 200 over the default
// 80 pixels) grows until neighbouring numbers stand apart, upright or lying.
TEST(BarChart, ValueAxisNumbersNeverOverlap)
{
    for (const TKXBarOrientation orientation : {barVertical, barHorizontal}) {
        SCOPED_TRACE(orientation == barVertical ? "upright" : "lying");
        BarView v;
        TKXBarChart &chart = v.chart;
        hideLegend(chart);
        chart.SetOrientation(orientation);
        for (int value : {1400, 700, 300})
            addBar(chart, value);
        chart.Axis()->SetMinimum(0);
        chart.Axis()->SetMaximum(1800);
        chart.Axis()->SetTickSpacing(100);
        chart.Axis()->SetLabelSpacing(2);
        v.view.Render();
        const bool upright = orientation == barVertical;
        const graph::AxisLayout &axis = chart.Model()->CurrentLayout().Axes[upright ? 1 : 0];
        std::vector<QRect> boxes;
        for (const graph::AxisTickBox &tick : axis.Ticks)
            if (!tick.Text.isEmpty())
                boxes.push_back(tick.LabelBox);
        ASSERT_EQ(boxes.size(), 10u);
        for (size_t i = 1; i < boxes.size(); ++i)
            EXPECT_FALSE(boxes[i].intersects(boxes[i - 1])) << "labels " << i - 1 << " and " << i;
        const int extent = upright ? chart.Model()->GetPlotRect().Height() : chart.Model()->GetPlotRect().Width();
        EXPECT_GT(extent, 80) << "the axis grew";
    }
}

// A label an author places at the foot of a bar (its text hanging below the
// base line, where the names are) moves up clear of them; a label clear of
// them stays where it was put. Found in the picture by its colour.
TEST(BarChart, AGraphLabelKeepsOffTheCategoryNames)
{
    BarView v;
    TKXBarChart &chart = v.chart;
    hideLegend(chart);
    chart.SetBarSize(44);
    chart.Axis()->SetRange(-10, 10);
    for (const char *text : {"Consumption", "Investment", "Net exports"})
        addBar(chart, 4, text, Colors::clSilver);
    auto *label = new TKXGraphLabel(&v.view);
    label->SetText(QStringLiteral("NX may be negative"));
    FontValue font = label->GetFont();
    font.color = Colors::clRed;
    label->SetFont(font);
    label->SetLocationX(3);
    label->SetLocationY(-10);
    label->SetHAlignment(taCenter);
    label->SetVAlignment(taTop);
    const QRect red = redBox(v.view.Picture());
    ASSERT_FALSE(red.isEmpty()) << "the label is drawn";
    for (const graph::AxisTickBox &tick : names(v))
        EXPECT_FALSE(red.intersects(tick.LabelBox)) << "the label covers " << tick.Text.toStdString();
    EXPECT_LE(red.bottom(), chart.Model()->GetPlotRect().Bottom);

    // Put up in the plot, the label stays where the author put it.
    label->SetLocationY(5);
    const int anchor = chart.Model()->AxisY()->ValueToPixel(5);
    const QRect up = redBox(v.view.Picture());
    EXPECT_GE(up.top(), anchor) << "the text hangs below its anchor";
    EXPECT_LT(up.top(), anchor + 12);
}
