// The number line view and its interval plot: where an interval's bar,
// marks, arrows and labels go, that the widget, a bare model and a bitmap
// draw the same picture, and the default look of the line.
#include "graph/GraphRenderer.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXNumberLine.h"
#include "graph/KXNumberLinePlot.h"
#include "graph/GraphPixels.h"

#include <gtest/gtest.h>

#include <QApplication>

using namespace graphtest;

namespace {

// A number line model of the default size, laid out: -10..10 over 260 pixels.
struct LineModel {
    graph::GraphModel model;
    LineModel()
    {
        graph::SetupNumberLine(model);
        model.Layout(QSize(graph::kNumberLineWidth, graph::kNumberLineHeight));
    }
    TKXNumberLinePlot *Plot(double lo, double hi, TKXNumberLinePtStyle loStyle, TKXNumberLinePtStyle hiStyle)
    {
        auto *p = new TKXNumberLinePlot(&model);
        p->SetMinimum(lo);
        p->SetMaximum(hi);
        p->SetMinPointStyle(loStyle);
        p->SetMaxPointStyle(hiStyle);
        return p;
    }
    int Px(double v) const { return model.AxisX()->ValueToPixel(v); }
};

} // namespace

TEST(NumberLinePlot, EndsAreOrderedAndClippedToTheAxis)
{
    struct Case {
        const char *what;
        double min, max;
        double leftValue, rightValue; // where the bar runs, in axis values
        TKXNumberLinePtStyle leftStyle, rightStyle;
        bool leftArrow, rightArrow;
    };
    const Case cases[] = {
        {"reversed ends keep their own styles", 3, -2, -2, 3, nlptClose, nlptOpen, false, false},
        {"past the left end", -20, 5, -10, 5, nlptNone, nlptClose, true, false},
        {"past the right end", -5, 20, -5, 10, nlptOpen, nlptNone, false, true},
        {"on the ends exactly", -10, 10, -10, 10, nlptOpen, nlptClose, false, false},
        {"wholly left of the axis", -30, -20, -10, -20, nlptNone, nlptClose, false, false},
    };
    for (const Case &c : cases) {
        LineModel m;
        TKXNumberLinePlot *p = m.Plot(c.min, c.max, nlptOpen, nlptClose);
        const TKXNumberLinePlot::Geometry g = p->Measure();
        EXPECT_EQ(g.Left.Pixel, m.Px(c.leftValue)) << c.what;
        EXPECT_EQ(g.Right.Pixel, m.Px(c.rightValue)) << c.what;
        EXPECT_EQ(g.Left.Style, c.leftStyle) << c.what;
        EXPECT_EQ(g.Right.Style, c.rightStyle) << c.what;
        EXPECT_EQ(g.Left.Arrow, c.leftArrow) << c.what;
        EXPECT_EQ(g.Right.Arrow, c.rightArrow) << c.what;
        EXPECT_EQ(g.Row, m.model.AxisY()->ValueToPixel(0)) << c.what;
    }
}

TEST(NumberLinePlot, LabelsFollowTheirEndsMarks)
{
    LineModel m;
    TKXNumberLinePlot *p = m.Plot(3, -2, nlptOpen, nlptNone);
    p->SetMinShowLabel(true);
    p->SetMaxShowLabel(true);
    TKXNumberLinePlot::Geometry g = p->Measure();
    // -2 came from the maximum: no mark, so its label is not drawn either.
    EXPECT_TRUE(g.Left.Label);
    EXPECT_EQ(g.Left.Style, nlptNone);
    EXPECT_TRUE(g.Right.Label);
    EXPECT_EQ(g.Right.Style, nlptOpen);

    for (const auto &[value, text] : {std::pair{2.5, "2.5"}, {1.0 / 3, "0.33"}, {1000.0, "1000"}, {-4.0, "-4"}})
        EXPECT_EQ(TKXNumberLinePlot::LabelText(value), text) << value;
}

TEST(NumberLinePlot, DrawsBarMarksAndArrowsOnTheLine)
{
    LineModel m;
    TKXNumberLinePlot *p = m.Plot(-20, 5, nlptOpen, nlptClose);
    p->SetColor(Colors::clBlue);
    Bitmap32 bmp(graph::kNumberLineWidth, graph::kNumberLineHeight, clWhite32);
    graph::Render(m.model, bmp);
    const int row = p->Measure().Row;
    const TColor32 blue = Color32(0, 0, 255);
    // The bar is blue and five pixels thick between the ends.
    for (int dy = -2; dy <= 2; ++dy)
        EXPECT_EQ(bmp.pixel(m.Px(0), row + dy), blue) << dy;
    EXPECT_NE(bmp.pixel(m.Px(0), row - 4), blue);
    // The arrow runs on past the left end of the axis.
    EXPECT_EQ(bmp.pixel(m.Px(-10) - 5, row), blue);
    EXPECT_FALSE(inked(bmp, m.Px(-10) - 20, row));
    // A closed end is a filled circle reaching four pixels out; nothing past 5.
    EXPECT_EQ(bmp.pixel(m.Px(5) + 3, row), blue);
    EXPECT_NE(bmp.pixel(m.Px(5) + 7, row), blue);

    // Without the line: neither bar nor arrow, the dropped mark stays dropped.
    p->SetShowLine(false);
    Bitmap32 bare(graph::kNumberLineWidth, graph::kNumberLineHeight, clWhite32);
    graph::Render(m.model, bare);
    EXPECT_NE(bare.pixel(m.Px(0), row - 2), blue);
    EXPECT_NE(bare.pixel(m.Px(-10) - 5, row - 2), blue);
    EXPECT_EQ(bare.pixel(m.Px(5), row - 3), blue);
}

TEST(NumberLine, WidgetAndBareModelDrawTheSamePicture)
{
    const QSize size(graph::kNumberLineWidth, graph::kNumberLineHeight);
    graph::GraphModel model;
    graph::SetupNumberLine(model);
    auto *bare = new TKXNumberLinePlot(&model);
    bare->SetMinimum(-3);
    bare->SetMaximum(4);
    bare->SetMinPointStyle(nlptClose);
    bare->SetMaxPointStyle(nlptOpen);
    bare->SetIntervalNotation(true);
    const QImage alone = graph::RenderImage(model, size);
    EXPECT_TRUE(QApplication::allWidgets().isEmpty());

    std::unique_ptr<TKXCustomGraph> line(graph::NewNumberLineView());
    EXPECT_EQ(line->size(), size);
    bare->SetOwner(line.get());
    EXPECT_EQ(line->Model()->GetPlotCount(), 1);
    EXPECT_EQ(line->Picture().convertToFormat(QImage::Format_ARGB32), alone.convertToFormat(QImage::Format_ARGB32));
}

TEST(NumberLine, DefaultsMakeALowWideLineWithArrows)
{
    std::unique_ptr<TKXCustomGraph> line(graph::NewNumberLineView());
    const graph::GraphModel &m = *line->Model();
    TKXGraphAxis *x = m.AxisX();
    EXPECT_EQ(x->GetMinimum(), -10);
    EXPECT_EQ(x->GetMaximum(), 10);
    EXPECT_TRUE(x->GetShowMinArrow() && x->GetShowMaxArrow());
    EXPECT_EQ(x->GetTickStyle(), tkFull);
    EXPECT_FALSE(m.AxisY()->GetVisible());
    EXPECT_FALSE(m.GetIsotropic());
    EXPECT_FALSE(m.GetClipFunctions());
    EXPECT_EQ(m.GetMargins(), (TKXRect{20, 5, 20, 5}));
    line->Render();
    // The line runs through the middle of the plot.
    EXPECT_EQ(m.AxisY()->ValueToPixel(0), 20);
}
