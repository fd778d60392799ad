// The graph model without a widget: laid out, then rendered to a bitmap by
// the one renderer the control uses too; the layout pass draws nothing,
// painting reads the layout only, and titles go outside every axis label
// whatever the order of painting.
#include "graph/GraphModel.h"
#include "graph/GraphRenderer.h"
#include "graph/KXChart.h"
#include "graph/KXGraphBlob.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphRegion.h"
#include "graph/KXGraphShape.h"
#include "graph/KXXYGraph.h"

#include "graph/GraphFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

using graphtest::TestPlot;

namespace {

// Counts how often the renderer asks a part to draw.
template <typename Base>
class Counting : public Base
{
public:
    explicit Counting(QObject *owner) : Base(owner) {}
    int Draws = 0;
    void Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor) override
    {
        ++Draws;
        Base::Draw(bmp, maskOnly, maskColor);
    }
};

class CountingBlob : public TKXGraphBlob
{
public:
    explicit CountingBlob(QObject *owner) : TKXGraphBlob(owner) {}
    int Draws = 0;
    void Draw(Bitmap32 &bmp, bool, TColor32) override
    {
        ++Draws;
        bmp.setPixel(ViewX(), ViewY(), clBlack32);
    }
};

// The real sizes, counted.
class CountingMeasure : public graph::TextMeasure
{
public:
    mutable int Calls = 0;
    QSize TextSize(const FontValue &font, const QString &text, int level, unsigned flags, int width) const override
    {
        ++Calls;
        return graph::DefaultTextMeasure().TextSize(font, text, level, flags, width);
    }
    double Descent(const FontValue &font) const override
    {
        ++Calls;
        return graph::DefaultTextMeasure().Descent(font);
    }
};

// A market graph with every kind of decoration, its parts owned by `owner`
// (the model itself, or a control hosting `m`).
void buildMarket(graph::GraphModel &m, QObject *owner, TKXGraphTitlePosition titleAt = tpTop)
{
    m.SetIsotropic(false);
    m.SetShowGrid(true);
    m.SetTitle(QStringLiteral("Market for widgets"));
    m.SetTitleFont(FontValue(QStringLiteral("Arial"), 11, fsBold));
    m.SetTitlePosition(titleAt);
    TKXGraphAxis *x = m.AxisX();
    x->SetRange(0, 10);
    x->SetTickSpacing(1);
    x->SetShowMaxArrow(true);
    x->SetTitle(QStringLiteral("Quantity"));
    x->SetAltTitlePos(true);
    TKXGraphAxis *y = m.AxisY();
    y->SetRange(0, 12);
    y->SetTickSpacing(1);
    y->SetShowMaxArrow(true);
    y->SetTitle(QStringLiteral("Price"));
    y->SetAltTitlePos(true);
    (new TestPlot(owner, {{0, 11}, {10, 1}}))->SetColor(Colors::rgb(0, 70, 200));
    (new TestPlot(owner, {{0, 1}, {10, 11}}))->SetColor(Colors::rgb(200, 30, 30));
    auto *surplus = new TKXGraphRegion(owner);
    surplus->SetLocationX(0.5);
    surplus->SetLocationY(6);
    surplus->SetColor(Colors::rgb(150, 200, 255));
    auto *eq = new TKXGraphLabel(owner);
    eq->SetLocationX(5);
    eq->SetLocationY(6);
    eq->SetText(QStringLiteral("E"));
    eq->SetLabelXAxis(true);
}

TEST(GraphModel, RendersToABitmapWithoutAWidgetAsTheControlDoes)
{
    const QSize size(420, 340);
    graph::GraphModel model;
    buildMarket(model, &model);
    const QImage alone = graph::RenderImage(model, size);
    EXPECT_TRUE(QApplication::allWidgets().isEmpty());
    ASSERT_EQ(alone.size(), size);

    TKXXYGraph control;
    control.Model()->SetColor(model.GetColor()); // the same paper as the model's default
    control.resize(size);
    buildMarket(*control.Model(), &control);
    EXPECT_EQ(control.Picture().convertToFormat(QImage::Format_ARGB32),
              alone.convertToFormat(QImage::Format_ARGB32));
}

TEST(GraphModel, LayingOutDrawsNothing)
{
    graph::GraphModel model;
    buildMarket(model, &model);
    auto *plot = new Counting<TestPlot>(&model);
    auto *shape = new Counting<TKXGraphShape>(&model);
    shape->AddPoint({1, 1});
    shape->AddPoint({2, 2});
    auto *label = new Counting<TKXGraphLabel>(&model);
    auto *region = new Counting<TKXGraphRegion>(&model);
    auto *blob = new CountingBlob(&model);
    CountingMeasure measure;
    const graph::GraphLayout &layout = model.Layout(QSize(300, 240), measure);
    EXPECT_GT(measure.Calls, 0);
    EXPECT_FALSE(layout.PlotRect.IsEmpty());
    EXPECT_FALSE(layout.Axes[0].Ticks.empty());
    for (int draws : {plot->Draws, shape->Draws, label->Draws, region->Draws, blob->Draws})
        EXPECT_EQ(draws, 0);
    EXPECT_EQ(model.Layers().count(), 0);

    Bitmap32 bmp(300, 240);
    graph::Render(model, bmp);
    EXPECT_EQ(shape->Draws, 1);
    EXPECT_EQ(label->Draws, 1);
    EXPECT_EQ(region->Draws, 1);
    EXPECT_EQ(blob->Draws, 1);
    EXPECT_EQ(plot->Draws, 2); // its outline for the region pass, then the line
    EXPECT_EQ(model.Layers().count(), 1);
}

TEST(GraphModel, PaintingTwiceChangesNoLayoutValueAndNoPixel)
{
    graph::GraphModel model;
    buildMarket(model, &model);
    new CountingBlob(&model);
    const QSize size(360, 300);
    const graph::GraphLayout before = model.Layout(size);
    const auto axisState = [&model] {
        std::vector<int> s;
        for (TKXGraphAxis *a : {model.AxisX(), model.AxisY(), model.AltAxisY()})
            s.insert(s.end(), {a->GetPixelMin(), a->GetPixelMax(), a->GetPosition(), int(a->HasTickList())});
        return s;
    };
    const std::vector<int> axesBefore = axisState();

    Bitmap32 first(size.width(), size.height()), second(size.width(), size.height());
    graph::Render(model, first);
    EXPECT_EQ(model.CurrentLayout(), before);
    EXPECT_EQ(axisState(), axesBefore);
    EXPECT_FALSE(model.IsDirty());
    graph::Render(model, second);
    EXPECT_EQ(model.CurrentLayout(), before);
    EXPECT_EQ(axisState(), axesBefore);
    EXPECT_EQ(first.image(), second.image());
}

// Whatever side the graph title takes, it lies beyond every tick label and
// axis title, and the X title lies below the lowest label.
TEST(GraphModel, TitlesGoOutsideTheAxisLabels)
{
    for (const TKXGraphTitlePosition at : {tpTop, tpBottom}) {
        SCOPED_TRACE(at == tpTop ? "title on top" : "title below");
        graph::GraphModel model;
        buildMarket(model, &model, at);
        model.AxisY()->SetShowMinArrow(true);
        const graph::GraphLayout &L = model.Layout(QSize(400, 320));
        const QRect &title = L.TitleBox;
        ASSERT_FALSE(title.isEmpty());
        std::vector<QRect> boxes{L.Axes[0].TitleBox};
        for (const graph::AxisLayout &axis : L.Axes)
            for (const graph::AxisTickBox &tick : axis.Ticks)
                if (!tick.Text.isEmpty())
                    boxes.push_back(tick.LabelBox);
        for (const QRect &box : boxes) {
            if (at == tpTop) {
                EXPECT_LE(title.y() + title.height(), box.y());
            } else {
                EXPECT_GE(title.y(), box.y() + box.height());
            }
            if (box != L.Axes[0].TitleBox) {
                EXPECT_GE(L.Axes[0].TitleBox.y(), box.y() + box.height());
            }
        }
        // The turned Y title sits left of every label of that axis.
        ASSERT_TRUE(L.Axes[1].TitleTurned);
        for (const graph::AxisTickBox &tick : L.Axes[1].Ticks) {
            if (!tick.Text.isEmpty()) {
                EXPECT_LT(L.Axes[1].TitleBaseX, tick.LabelBox.x());
            }
        }
    }
}

// A chart is a part of the model: it shapes the plot in the layout pass and
// draws in the render, on a view's model and on a bare one alike.
class LegendChart : public TKXChart
{
public:
    using TKXChart::TKXChart;
    int Charts = 0;
    void AdjustPlotRect(const graph::TextMeasure &, TKXRect &r) override { r.Right -= 80; }
    void DrawChart(Bitmap32 &) override { ++Charts; }
    QSize PreferredSize() override { return {}; }
    void ClearItems() override {}
};

TEST(GraphModel, TheChartTakesPartInLayoutAndRender)
{
    TKXXYGraph view;
    view.Model()->SetAutoAdjustMargins(false);
    view.Model()->SetIsotropic(false);
    view.resize(300, 200);
    auto *chart = new LegendChart(view.Model());
    EXPECT_EQ(view.Model()->Chart(), chart);
    view.Model()->Layout(QSize(300, 200));
    EXPECT_EQ(view.Model()->GetPlotRect().Right, 300 - 80);
    EXPECT_EQ(chart->Charts, 0);
    view.Render();
    EXPECT_EQ(chart->Charts, 1);

    graph::GraphModel alone;
    alone.SetAutoAdjustMargins(false);
    alone.SetIsotropic(false);
    EXPECT_EQ(alone.Layout(QSize(300, 200)).PlotRect.Right, 300 - 20);
    auto *bare = new LegendChart(&alone);
    EXPECT_EQ(alone.Layout(QSize(300, 200)).PlotRect.Right, 300 - 80);
    graph::RenderImage(alone, QSize(300, 200));
    EXPECT_EQ(bare->Charts, 1);
    // A chart that goes leaves the model without one.
    delete bare;
    EXPECT_EQ(alone.Chart(), nullptr);
    EXPECT_EQ(alone.Layout(QSize(300, 200)).PlotRect.Right, 300 - 20);
}

// A picture of another size leaves the control showing the model to lay
// it out again for its own size before it paints or hit-tests.
TEST(GraphModel, RenderingAnotherSizeSendsTheViewBackToItsOwn)
{
    TKXXYGraph control;
    control.resize(200, 150);
    buildMarket(*control.Model(), &control);
    control.Render();
    const TKXRect shown = control.Model()->GetPlotRect();
    const QImage big = graph::RenderImage(*control.Model(), QSize(400, 300));
    EXPECT_EQ(big.size(), QSize(400, 300));
    EXPECT_TRUE(control.IsDirty());
    control.Render();
    EXPECT_EQ(control.Model()->GetPlotRect(), shown);
    EXPECT_EQ(control.Model()->LayoutSize(), QSize(200, 150));
}

} // namespace
