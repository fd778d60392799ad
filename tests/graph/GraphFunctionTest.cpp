// Function and scatter plots: per-pixel sampling, breaks where a function is
// undefined and at vertical asymptotes, arrow heads, parametric counts, the
// runs and gaps of scatter plots, hit distances.
#include "graph/KXGraphFunction.h"
#include "graph/KXGraphScatter.h"
#include "graph/KXXYGraph.h"

#include "graph/GraphFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Visible red ink: the plot colour, anti-aliased over white or black.
bool redInk(Bitmap32 &bmp, int x, int y)
{
    const TColor32 c = bmp.pixel(x, y);
    return RedComponent(c) - std::max(GreenComponent(c), BlueComponent(c)) > 40;
}

int redInkIn(Bitmap32 &bmp, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += redInk(bmp, x, y);
    return n;
}

struct FunctionGraph : ::testing::Test
{
    TKXXYGraph g;
    TKXGraphFunction *f = nullptr;
    FunctionGraph()
    {
        g.resize(420, 420); // plot 20..400: 19 pixels a unit on -10..10
        f = new TKXGraphFunction(&g);
        f->SetColor(Colors::clRed);
    }
    void function(std::function<bool(double, double &)> y)
    {
        f->OnGetFuncValue = [y](TKXGraphFunction *, double t, TKXGraphPt &pt) { return y(t, pt.Y); };
    }
    Bitmap32 &render() { return graphtest::render(g); }
    int px(double x) { return g.Model()->AxisX()->ValueToPixel(x); }
    int py(double y) { return g.Model()->AxisY()->ValueToPixel(y); }
    // Rows of y in [-lo, lo] at a pixel column: the column and the one to
    // its left, which both hold a fixed-point line through the column's
    // left edge.
    QRect middleRows(int column, double lo) { return QRect(QPoint(column - 1, py(lo)), QPoint(column, py(-lo))); }
};

bool reciprocal(double x, double &y)
{
    if (x == 0)
        return false;
    y = 1 / x;
    return true;
}

TEST_F(FunctionGraph, ReciprocalBreaksAtTheAsymptote)
{
    // -10..10 has a sample exactly at 0 (undefined); -10..9.9 has none.
    for (const double xMax : {10.0, 9.9}) {
        SCOPED_TRACE(xMax);
        g.Model()->SetIsotropic(false);
        g.Model()->AxisX()->SetRange(-10, xMax);
        function(reciprocal);
        f->SetCheckAsymptote(true);
        Bitmap32 &bmp = render();
        EXPECT_EQ(redInkIn(bmp, middleRows(px(0), 5)), 0);
        // Both branches are there.
        EXPECT_GT(redInkIn(bmp, QRect(px(-2), py(-0.5) - 2, 3, 5)), 0);
        EXPECT_GT(redInkIn(bmp, QRect(px(2), py(0.5) - 2, 3, 5)), 0);
        f->SetCheckAsymptote(false);
        Bitmap32 &joined = render();
        if (xMax == 10.0)
            EXPECT_EQ(redInkIn(joined, middleRows(px(0), 5)), 0); // undefined sample: broken anyway
        else
            EXPECT_GT(redInkIn(joined, middleRows(px(0), 5)), 5); // a steep line joins the pieces
    }
}

TEST_F(FunctionGraph, TangentBranchesStaySeparate)
{
    g.Model()->SetIsotropic(false);
    g.Model()->AxisX()->SetRange(-5, 5);
    function([](double x, double &y) {
        y = std::tan(x);
        return true;
    });
    Bitmap32 &bmp = render();
    const TKXRect &plot = g.Model()->GetPlotRect();
    for (const double a : {-3 * M_PI / 2, -M_PI / 2, M_PI / 2, 3 * M_PI / 2}) {
        SCOPED_TRACE(a);
        const int column = px(a);
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(redInkIn(bmp, middleRows(column + dx, 8)), 0) << dx;
        // The branch left of the asymptote runs out at the top, the one to
        // the right comes in from the bottom.
        EXPECT_GT(redInkIn(bmp, QRect(column - 8, plot.Top, 8, 3)), 0);
        EXPECT_GT(redInkIn(bmp, QRect(column + 1, plot.Bottom - 3, 8, 3)), 0);
    }
}

TEST_F(FunctionGraph, SquareRootStartsAtTheBisectedBoundary)
{
    g.Model()->SetIsotropic(false);
    g.Model()->AxisX()->SetRange(-10, 9.9); // no sample exactly at 0
    std::vector<double> asked;
    f->OnGetFuncValue = [&asked](TKXGraphFunction *, double t, TKXGraphPt &pt) {
        asked.push_back(t);
        if (t < 0)
            return false;
        pt.Y = std::sqrt(t);
        return true;
    };
    Bitmap32 &bmp = render();
    double nearest = 1;
    for (const double t : asked)
        if (t >= 0)
            nearest = std::min(nearest, t);
    EXPECT_LT(nearest, 1e-6);
    // The first defined column lies about 3 pixels up; the drawn curve
    // comes down to the axis.
    EXPECT_GT(redInkIn(bmp, QRect(px(0) - 1, py(0) - 1, 3, 1)), 0);
}

TEST_F(FunctionGraph, SampleCounts)
{
    int asked = 0;
    f->OnGetFuncRange = [](TKXGraphFunction *, double &lo, double &hi, int &n) {
        lo = 0;
        hi = 2 * M_PI;
        n = 100;
    };
    f->OnGetFuncValue = [&asked](TKXGraphFunction *, double t, TKXGraphPt &pt) {
        ++asked;
        pt = TKXGraphPt{5 * std::cos(t), 5 * std::sin(t)};
        return true;
    };
    f->SetFunctionType(ftFofT);
    render();
    ASSERT_EQ(f->SamplePixels().size(), 100u);
    EXPECT_EQ(f->SamplePixels().front(), QPoint(px(5), py(0)));
    EXPECT_EQ(f->SamplePixels()[25].y(), py(5 * std::sin(25 * 2 * M_PI / 99)));
    EXPECT_GE(asked, 100);

    // A function of x takes one sample a pixel column of the visible part,
    // whatever the owner asks.
    f->SetFunctionType(ftFofX);
    f->OnGetFuncRange = [](TKXGraphFunction *, double &lo, double &, int &n) {
        lo = 0;
        n = 5;
    };
    render();
    EXPECT_EQ(int(f->SamplePixels().size()), px(10) - px(0) + 1);
}

TEST_F(FunctionGraph, UndefinedStretchesAndFailures)
{
    // Undefined samples keep the lowest integer; a throwing handler and a
    // NaN answer count as undefined.
    f->OnGetFuncValue = [](TKXGraphFunction *, double t, TKXGraphPt &pt) {
        if (t > 5)
            throw std::runtime_error("no value");
        if (t < -5)
            pt.Y = std::nan("");
        else
            pt.Y = t;
        return true;
    };
    Bitmap32 &bmp = render();
    const auto &s = f->SamplePixels();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front(), QPoint(TKXGraphFunction::kUndefinedPixel, TKXGraphFunction::kUndefinedPixel));
    EXPECT_EQ(s.back().x(), TKXGraphFunction::kUndefinedPixel);
    EXPECT_GT(redInkIn(bmp, QRect(px(0) - 1, py(0) - 1, 3, 3)), 0);
    EXPECT_EQ(redInkIn(bmp, QRect(px(7), py(7) - 2, 2, 4)), 0);
    // Hits come from the kept pixels, on the segment, not from the owner.
    f->OnGetFuncValue = nullptr;
    EXPECT_NEAR(f->DistanceTo(px(1), py(1)), 0, 1.0);
    EXPECT_NEAR(f->DistanceTo(px(1) + 10, py(1)), 10 / std::sqrt(2.0), 1.0);
    EXPECT_LT(f->DistanceTo(px(8), py(8)), 0 + 1e9);
    EXPECT_GT(f->DistanceTo(px(8), py(8)), 20); // nothing drawn beyond 5

    // A range with an infinite end draws nothing and keeps the old samples.
    const size_t kept = f->SamplePixels().size();
    f->SetFunctionType(ftFofT); // the default parametric range is infinite
    render();
    EXPECT_EQ(f->SamplePixels().size(), kept);
}

TEST_F(FunctionGraph, ArrowAtTheLastDefinedPoint)
{
    // Around the point 7 pixels back from the tip at (2, 2).
    const auto arrowInk = [&] {
        Bitmap32 &bmp = render();
        return redInkIn(bmp, QRect(px(2) - 5 - 3, py(2) + 5 - 3, 7, 7));
    };
    function([](double x, double &y) {
        y = x;
        return x <= 2;
    });
    const int line = arrowInk();
    f->SetArrowEnd(true);
    EXPECT_GT(arrowInk(), line + 10);
    // Nothing beyond the tip.
    EXPECT_EQ(redInkIn(render(), QRect(px(2) + 2, py(2) - 6, 5, 5)), 0);
}

// ---- scatter ---------------------------------------------------------------

TEST_F(FunctionGraph, ScatterRunsGapsAndHits)
{
    auto *s = new TKXGraphScatter(&g);
    s->SetColor(Colors::clRed);
    s->SetSymbols(grSquare);
    s->OnGetDataRange = [](TKXGraphScatter *, int &start, int &npts) {
        start = 0;
        npts = 6;
    };
    s->OnGetDataValue = [](TKXGraphScatter *, int i, TKXGraphPt &pt) {
        pt = TKXGraphPt{double(i), double(i)};
        return i != 2;
    };
    render();
    ASSERT_EQ(s->Runs().size(), 2u);
    EXPECT_EQ(s->Runs()[0].size(), 2u);
    EXPECT_EQ(s->Runs()[1].size(), 3u);
    // The gap is not a line: the middle of 1..3 is far from both runs.
    EXPECT_GT(s->DistanceTo(px(2) + 10, py(2) - 10), 10);
    EXPECT_NEAR(s->DistanceTo(px(4), py(4)), 0, 0.5);

    // Without lines only the points are hit, also those out of view.
    s->SetDrawLines(false);
    s->OnGetDataValue = [](TKXGraphScatter *, int i, TKXGraphPt &pt) {
        pt = i == 5 ? TKXGraphPt{20, 20} : TKXGraphPt{double(i), double(i)};
        return true;
    };
    render();
    ASSERT_EQ(s->Runs().size(), 1u);
    EXPECT_EQ(s->Runs()[0].size(), 6u);
    EXPECT_GT(s->DistanceTo(px(0.5), py(0.5)), 3.5);
    EXPECT_NEAR(s->DistanceTo(px(20), py(20)), 0, 0.5);
}

TEST_F(FunctionGraph, ScatterStoredData)
{
    auto *s = new TKXGraphScatter(&g);
    s->StoreData = true;
    int start = -1, npts = -1;
    s->GetDataRange(start, npts);
    EXPECT_EQ(npts, 0);
    s->AddPoint(-1, 2, 3);
    s->AddPoint(0, 1, 1);
    s->AddPoint(-1, 4, 4);
    s->GetDataRange(start, npts);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(npts, 3);
    TKXGraphPt pt;
    ASSERT_TRUE(s->GetDataValue(0, pt));
    EXPECT_EQ(pt, (TKXGraphPt{1, 1}));
    ASSERT_TRUE(s->GetDataValue(1, pt));
    EXPECT_EQ(pt, (TKXGraphPt{2, 3}));
    EXPECT_FALSE(s->GetDataValue(3, pt));
    EXPECT_EQ(pt, (TKXGraphPt{0, 0}));
    render();
    ASSERT_EQ(s->Runs().size(), 1u);
    EXPECT_EQ(s->Runs()[0].size(), 3u);
}

// The region pass asks for outlines only: an invisible scatter still bounds
// regions, and its mask drawing keeps no runs.
TEST_F(FunctionGraph, MaskDrawingKeepsNoRuns)
{
    auto *s = new TKXGraphScatter(&g);
    s->StoreData = true;
    s->AddPoint(-1, -5, -5);
    s->AddPoint(-1, 5, 5);
    s->SetVisible(false);
    Bitmap32 mask(420, 420, 0);
    for (int i = 0; i < 3; ++i)
        s->Draw(mask, true, clBlack32);
    EXPECT_TRUE(s->Runs().empty());
    EXPECT_NE(mask.pixel(px(0), py(0)), 0u);
}

} // namespace
