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

namespace {

// The blue ink of an end mark: rows from the line's row - 12 to + 12, columns
// from the end's pixel - 8 to + 8 (the line's bar and labels not drawn, the
// axis and its ticks black).
struct MarkInk {
    static constexpr int kReach = 12, kSide = 8;
    bool ink[2 * kReach + 1][2 * kSide + 1] = {};
    bool at(int dx, int dy) const { return std::abs(dx) <= kSide && std::abs(dy) <= kReach && ink[dy + kReach][dx + kSide]; }
    MarkInk(Bitmap32 &bmp, int px, int row)
    {
        for (int dy = -kReach; dy <= kReach; ++dy)
            for (int dx = -kSide; dx <= kSide; ++dx) {
                const TColor32 c = bmp.pixel(px + dx, row + dy);
                ink[dy + kReach][dx + kSide] = BlueComponent(c) - RedComponent(c) > 60;
            }
    }
    // The rows and the columns that hold ink, as offsets from the end.
    std::pair<int, int> rows() const { return span(true); }
    std::pair<int, int> columns() const { return span(false); }
    std::pair<int, int> span(bool vertical) const
    {
        int lo = 99, hi = -99;
        for (int dy = -kReach; dy <= kReach; ++dy)
            for (int dx = -kSide; dx <= kSide; ++dx)
                if (at(dx, dy)) {
                    lo = std::min(lo, vertical ? dy : dx);
                    hi = std::max(hi, vertical ? dy : dx);
                }
        return {lo, hi};
    }
    std::string picture() const
    {
        std::string s;
        for (int dy = -kReach; dy <= kReach; ++dy) {
            for (int dx = -kSide; dx <= kSide; ++dx)
                s += at(dx, dy) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};

} // namespace

// The end marks of interval notation: "[" and "]" for an end that belongs
// to the interval, "(" and ")" for one that does not. Each is fifteen
// pixels tall, centred on the line, mirrored left to right between the two
// ends and top to bottom about the line; a bracket is a stroke through the
// end with short arms at its top and bottom towards the inside, a
// parenthesis a curve bowing away from the inside.
TEST(NumberLinePlot, IntervalNotationDrawsBracketsAndParentheses)
{
    for (const TKXNumberLinePtStyle style : {nlptClose, nlptOpen}) {
        const bool bracket = style == nlptClose;
        SCOPED_TRACE(bracket ? "[ ]" : "( )");
        LineModel m;
        // Ends between ticks: only the axis line crosses the marks.
        TKXNumberLinePlot *p = m.Plot(-2.5, 3.5, style, style);
        p->SetColor(Colors::clBlue);
        p->SetIntervalNotation(true);
        p->SetShowLine(false);
        Bitmap32 bmp(graph::kNumberLineWidth, graph::kNumberLineHeight, clWhite32);
        graph::Render(m.model, bmp);
        const int row = p->Measure().Row;
        const MarkInk left(bmp, m.Px(-2.5), row), right(bmp, m.Px(3.5), row);
        const std::string both = left.picture() + "\n" + right.picture();

        // Fifteen pixels tall (with its smoothing, sixteen at most), about
        // the line.
        const auto [top, bottom] = left.rows();
        EXPECT_GE(bottom - top + 1, 15) << both;
        EXPECT_LE(bottom - top + 1, 17) << both;
        EXPECT_LE(std::abs(top + bottom), 1) << both;
        // Narrow, and reaching the inside (right of the left end) by no more
        // than its arms' or its bow's width.
        const auto [first, last] = left.columns();
        EXPECT_GE(first, -3) << both;
        EXPECT_LE(last, 4) << both;
        EXPECT_LE(last - first + 1, 5) << both;
        EXPECT_GE(last - first + 1, 2) << both;
        for (int dy = -MarkInk::kReach; dy <= MarkInk::kReach; ++dy)
            for (int dx = -MarkInk::kSide; dx <= MarkInk::kSide; ++dx) {
                // The two ends are mirror images, each mirrored about the line.
                EXPECT_EQ(left.at(dx, dy), right.at(-dx, dy)) << dx << "," << dy << "\n" << both;
                EXPECT_EQ(left.at(dx, dy), left.at(dx, -dy)) << dx << "," << dy << "\n" << both;
            }
        // Ink towards the inside at the top and bottom rows; at the middle
        // rows only a bracket's stroke, which runs straight through the end.
        int topInside = 0, middleInside = 0, stroke = 0;
        for (int dx = 1; dx <= MarkInk::kSide; ++dx) {
            topInside += left.at(dx, top) || left.at(dx, top + 1);
            for (int dy = -4; dy <= 4; ++dy)
                middleInside += left.at(dx + 1, dy);
        }
        for (int dy = top; dy <= bottom; ++dy)
            stroke += left.at(0, dy) || left.at(-1, dy);
        if (bracket) {
            EXPECT_GE(topInside, 2) << both;
            EXPECT_EQ(middleInside, 0) << both;
            EXPECT_EQ(stroke, bottom - top + 1) << both;
        } else {
            // The bow: its top and bottom lie inside of its middle.
            EXPECT_GE(topInside, 1) << both;
            EXPECT_FALSE(left.at(2, 0) || left.at(3, 0)) << both;
            EXPECT_TRUE(left.at(-1, 0) || left.at(0, 0)) << both;
        }
    }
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
