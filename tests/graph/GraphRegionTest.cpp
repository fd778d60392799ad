// The region pass: fills bounded by plot outlines, their fringe, walls that
// only touch at corners, and what does or does not bound a fill.
#include "graph/KXGraphRegion.h"
#include "graph/KXXYGraph.h"

#include "graph/GraphFixture.h"

#include <gtest/gtest.h>

using graphtest::TestPlot;

namespace {

// A 200 x 200 graph without axes or margins whose plot rectangle is the
// square (20, 20)-(180, 180), with one pixel a unit.
class RegionGraph : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g.resize(200, 200);
        g.Model()->SetAutoAdjustMargins(false);
        g.Model()->SetIsotropic(false);
        g.Model()->AxisX()->SetVisible(false);
        g.Model()->AxisY()->SetVisible(false);
        g.Model()->AxisX()->SetRange(20, 180);
        g.Model()->AxisY()->SetRange(180, 20); // rows grow downward like pixels
    }
    // A closed box of one-pixel walls, hidden so that only its fill and
    // fringe show (a hidden plot still bounds fills).
    TestPlot *box(int left, int top, int right, int bottom)
    {
        auto *p = new TestPlot(&g);
        p->SetVisible(false);
        for (int x = left; x <= right; ++x) {
            p->Pixels.push_back({x, top});
            p->Pixels.push_back({x, bottom});
        }
        for (int y = top; y <= bottom; ++y) {
            p->Pixels.push_back({left, y});
            p->Pixels.push_back({right, y});
        }
        return p;
    }
    TKXGraphRegion *region(double x, double y, TColor color)
    {
        auto *r = new TKXGraphRegion(&g);
        r->SetLocationX(x);
        r->SetLocationY(y);
        r->SetColor(color);
        return r;
    }
    QRgb at(int x, int y) { return g.Buffer().pixel(x, y); }

    TKXXYGraph g;
};

TEST_F(RegionGraph, FillsExactlyTheClosedAreaWithAFringe)
{
    box(50, 60, 100, 120);
    region(70, 80, Colors::clRed);
    graphtest::render(g);
    // Inside: the fill, blended opaque over the paper.
    for (int y = 61; y < 120; ++y)
        for (int x = 51; x < 100; ++x)
            ASSERT_EQ(at(x, y), 0xFFFF0000u) << x << "," << y;
    // The wall pixels themselves carry the half-covered fringe over white.
    const QRgb fringe = at(50, 80);
    EXPECT_NEAR(qRed(fringe), 255, 1);
    EXPECT_NEAR(qGreen(fringe), 128, 2);
    EXPECT_EQ(at(80, 60), fringe);
    EXPECT_EQ(at(100, 80), fringe);
    EXPECT_EQ(at(80, 120), fringe);
    // Corners touch the fill only diagonally: no fringe; outside untouched.
    EXPECT_EQ(at(50, 60), 0xFFFFFFFFu);
    EXPECT_EQ(at(49, 80), 0xFFFFFFFFu);
    EXPECT_EQ(at(101, 80), 0xFFFFFFFFu);
    EXPECT_EQ(at(150, 150), 0xFFFFFFFFu);
}

TEST_F(RegionGraph, NoLeakThroughADiagonalWall)
{
    // A diagonal from corner to corner whose pixels touch only at their
    // corners: it still closes the lower left half.
    auto *diagonal = new TestPlot(&g);
    diagonal->SetVisible(false);
    for (int i = 0; i <= 162; ++i)
        diagonal->Pixels.push_back({19 + i, 19 + i});
    region(21, 170, Colors::clBlue); // below the pure diagonal
    graphtest::render(g);
    int filledAbove = 0, filledBelow = 0;
    for (int y = 21; y < 180; ++y)
        for (int x = 21; x < 180; ++x) {
            if (at(x, y) != 0xFF0000FFu)
                continue;
            (x > y ? filledAbove : filledBelow) += 1;
        }
    EXPECT_GT(filledBelow, 1000);
    EXPECT_EQ(filledAbove, 0);
}

TEST_F(RegionGraph, SeedsAndColours)
{
    box(50, 60, 100, 120);
    // Outside every closed area: the whole plot rectangle outside the box.
    region(150, 150, Colors::clBlack); // black fills too
    // A seed outside the bitmap fills nothing.
    auto *far = region(5000, 5000, Colors::clGreen);
    // A seed on the wall fills nothing.
    region(50, 90, Colors::clLime);
    // Offsets move the seed right and up: from (40, 40) into the box.
    auto *moved = region(40, 130, Colors::clRed);
    moved->SetOffsetX(30);
    moved->SetOffsetY(30);
    graphtest::render(g);
    EXPECT_EQ(moved->SeedPixel(), QPoint(70, 100));
    EXPECT_EQ(at(21, 21), 0xFF000000u);
    EXPECT_EQ(at(179, 179), 0xFF000000u);
    EXPECT_EQ(at(70, 100), 0xFFFF0000u);
    EXPECT_EQ(at(19, 100), 0xFFFFFFFFu); // the fill stays inside the plot
    (void)far;
}

TEST_F(RegionGraph, WhatBoundsAFill)
{
    auto *walls = box(50, 60, 100, 120);
    region(70, 80, Colors::clRed);
    graphtest::render(g); // the hidden box still bounds
    EXPECT_EQ(at(150, 150), 0xFFFFFFFFu);
    EXPECT_EQ(at(70, 80), 0xFFFF0000u);

    walls->SetNoRegion(true); // now the fill runs over the whole plot
    graphtest::render(g);
    EXPECT_EQ(at(150, 150), 0xFFFF0000u);

    // A later region seeded in an earlier fill fills nothing.
    region(160, 30, Colors::clBlue);
    graphtest::render(g);
    EXPECT_EQ(at(160, 30), 0xFFFF0000u);
}

TEST_F(RegionGraph, MarkerAtTheSeed)
{
    auto *r = region(100, 100, Colors::clYellow);
    r->DrawMarker = true;
    graphtest::render(g);
    int dark = 0;
    for (int y = 90; y < 110; ++y)
        for (int x = 90; x < 112; ++x)
            dark += qRed(at(x, y)) < 200;
    EXPECT_GT(dark, 10);
}

TEST(GraphRegionFill, FourConnectedFromSeed)
{
    QImage img(5, 5, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    // A diagonal wall from (0,4) to (4,0).
    for (int i = 0; i < 5; ++i)
        img.setPixel(i, 4 - i, 0xFF000000u);
    EXPECT_EQ(FillSurface4(img, 0, 0, 0, 0xFFFF0000u), 10);
    EXPECT_EQ(img.pixel(4, 4), 0u);
    EXPECT_EQ(FillSurface4(img, -1, 0, 0, 0xFFFF0000u), 0);
    EXPECT_EQ(FillSurface4(img, 5, 5, 0, 0xFFFF0000u), 0);
    EXPECT_EQ(FillSurface4(img, 0, 4, 0, 0xFFFF0000u), 0); // on the wall
}

} // namespace
