/*
 * Exercises the vector drawing calls at two levels: the point chains they build, checked by length
 * and by single points, and the ink those shapes leave on a bitmap. Bezier chains share one
 * layout, a start point followed by three points for each piece, so the expected sizes are of the
 * form 3n + 1. Flattening turns such a chain into a polyline, and the arc, ellipse and smooth
 * curve builders produce chains in that layout.
 */
#include "graph/KXVectorDraw.h"

#include "graph/GraphPixels.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace graphtest;

namespace {
constexpr double pi = std::numbers::pi;

TArrayOfFixedPoint pointsOf(std::initializer_list<std::pair<double, double>> pts)
{
    TArrayOfFixedPoint out;
    for (const auto &[x, y] : pts)
        out.push_back(FixedPoint(x, y));
    return out;
}
} // namespace

TEST(VectorDraw, ChainsOfWrongLengthDrawNothing)
{
    Bitmap32 bmp(40, 40);
    // Five points are not of the form 3n + 1, so the chain is refused as a whole and its first
    // four points are not drawn on their own. The same four points alone make one valid piece
    // below.
    const TArrayOfFixedPoint five = pointsOf({{2, 2}, {10, 30}, {20, 30}, {30, 2}, {35, 20}});
    EXPECT_TRUE(FlattenBezierChain(five, TFixedRect{}).empty());
    DrawBezierChain(bmp, five, clBlack32, DrawFlags::Outline, false, 0);
    EXPECT_EQ(inkCount(bmp), 0);

    const TArrayOfFixedPoint four(five.begin(), five.begin() + 4);
    // An empty rectangle here means no clipping, unlike the real bounds passed in the ellipse
    // test.
    const TArrayOfFixedPoint flat = FlattenBezierChain(four, TFixedRect{});
    EXPECT_GT(flat.size(), 4u);
    EXPECT_EQ(flat.front(), four.front());
    EXPECT_EQ(flat.back(), four.back());
    DrawBezierChain(bmp, four, clBlack32, DrawFlags::Outline, false, 0);
    EXPECT_GT(inkCount(bmp), 30);

    // A straight piece stays one piece.
    EXPECT_EQ(FlattenBezierChain(pointsOf({{0, 0}, {0, 0}, {30, 5}, {30, 5}}), TFixedRect{}).size(), 2u);
}

TEST(VectorDraw, EllipsesAreCulledWhollyBeyondAnEdge)
{
    Bitmap32 bmp(50, 50);
    // The box starts at x = 60, past the right edge at 50, so nothing of the ellipse can show.
    const TFixedRect right{Fixed(60), Fixed(10), Fixed(90), Fixed(40)};
    EXPECT_TRUE(FlattenBezierChain(EllipseChain(right), TFixedRect{0, 0, Fixed(50), Fixed(50)}).empty());
    DrawEllipse(bmp, right, clBlack32, DrawFlags::FillWithEdge);
    EXPECT_EQ(inkCount(bmp), 0);

    const TFixedRect crossing{Fixed(40), Fixed(10), Fixed(80), Fixed(40)};
    const TArrayOfFixedPoint clipped = FlattenBezierChain(EllipseChain(crossing), TFixedRect{0, 0, Fixed(50), Fixed(50)});
    const TArrayOfFixedPoint full = FlattenBezierChain(EllipseChain(crossing), TFixedRect{});
    EXPECT_FALSE(clipped.empty());
    EXPECT_LT(clipped.size(), full.size()); // the part beyond the edge is coarse
    DrawEllipse(bmp, crossing, clBlack32, DrawFlags::FillWithEdge);
    // The ellipse has its centre at (60, 25) and a half-width of 20, so (45, 25) lies inside it
    // and still on the bitmap.
    EXPECT_TRUE(inked(bmp, 45, 25));
}

TEST(VectorDraw, EllipseFlags)
{
    const TFixedRect box{Fixed(5), Fixed(5), Fixed(35), Fixed(35)};
    Bitmap32 filled(40, 40), outline(40, 40);
    DrawEllipse(filled, box, clBlack32, DrawFlags::FillWithEdge);
    DrawEllipse(outline, box, clBlack32, DrawFlags::Outline);
    EXPECT_TRUE(inked(filled, 20, 20));
    EXPECT_FALSE(inked(outline, 20, 20));
    // The circle has centre (20, 20) and radius 15, so its topmost point is (20, 5), on the edge
    // that both flags draw.
    EXPECT_TRUE(inked(outline, 20, 5));
    EXPECT_TRUE(inked(filled, 20, 5));
    EXPECT_FALSE(inked(filled, 2, 2));
}

TEST(VectorDraw, ArcsSplitAtHalfTurns)
{
    const TFixedPoint c = FixedPoint(50, 50);
    const auto arc = [&](double s, double e, double r) {
        TArrayOfFixedPoint chain;
        AppendArcBezier(c, Fixed(r), Fixed(r), s, e, chain);
        return chain;
    };
    // One start point plus three for each piece: two pieces give 1 + 2 * 3 = 7, and the full turn
    // below gives 1 + 4 * 3 = 13.
    EXPECT_EQ(arc(0, pi, 20).size(), 7u);       // two quarter turns
    EXPECT_EQ(arc(0, 2 * pi, 20).size(), 13u);  // four quarter turns
    EXPECT_EQ(arc(0, pi / 3, 20).size(), 4u);
    // A negligible sweep, like a NaN angle, must leave the chain empty, without even a start
    // point.
    EXPECT_TRUE(arc(0, 0.00001, 1).empty());
    EXPECT_TRUE(arc(0, std::numeric_limits<double>::quiet_NaN(), 20).empty());

    // Counter-clockwise on the screen: a quarter turn from 0 ends above the centre.
    const TArrayOfFixedPoint q = arc(0, pi / 2, 20);
    EXPECT_EQ(q.front(), FixedPoint(70, 50));
    EXPECT_EQ(q.back(), FixedPoint(50, 30));

    // A continued arc adds three points a piece.
    TArrayOfFixedPoint chain = q;
    // The chain already ends at (50, 30), where this arc begins, so the start is not repeated and
    // 4 + 3 = 7 points result.
    AppendArcBezier(c, Fixed(20), Fixed(20), pi / 2, pi, chain);
    EXPECT_EQ(chain.size(), 7u);
}

TEST(VectorDraw, SmoothCurves)
{
    const TArrayOfFixedPoint two = pointsOf({{0, 0}, {10, 10}});
    EXPECT_TRUE(BuildSmoothCurve(two, false, 0).empty());
    const TArrayOfFixedPoint three = pointsOf({{0, 0}, {10, 10}, {20, 0}});
    const TArrayOfFixedPoint open = BuildSmoothCurve(three, false, 0);
    // Three points joined by two pieces give 1 + 2 * 3 = 7 entries. Indexes 0, 3 and 6 are the
    // given points and the others are controls. The handle at index 4 is a sixth of the way from
    // (0, 0) to (20, 0), added to the middle point: X = 10 + 20 / 6, Y = 10.
    ASSERT_EQ(open.size(), 7u);
    EXPECT_EQ(open[1], three[0]); // the first control is the first point
    EXPECT_EQ(open[5], three[2]); // the last control is the last point
    EXPECT_EQ(open[3], three[1]);
    // Catmull-Rom handle at the middle point: (P2 - P0) / 6.
    EXPECT_EQ(open[4], (TFixedPoint{three[1].X + (three[2].X - three[0].X) / 6, three[1].Y}));
    // Closing the curve adds a third piece back to the start: 1 + 3 * 3 = 10.
    EXPECT_EQ(BuildSmoothCurve(three, true, 0.3).size(), 10u);

    Bitmap32 bmp(40, 40);
    // The first set is too short to make a curve; it must not keep the second from being drawn.
    DrawSmoothCurves(bmp, {two, pointsOf({{5, 30}, {20, 5}, {35, 30}})}, clBlack32, 0, false, DrawFlags::Outline);
    EXPECT_GT(inkCount(bmp), 20);
}

TEST(VectorDraw, CornerFillet)
{
    // A right angle at the origin with radius 10.
    const TKXCornerFillet f = CornerFillet(FixedPoint(0, 50), FixedPoint(0, 0), FixedPoint(50, 0), Fixed(10));
    // For a right angle the tangent points lie radius / tan(45°) = 10 from the corner along each
    // leg. The sweep is compared by size only, as its sign depends on the direction of the turn.
    EXPECT_EQ(f.T1, FixedPoint(0, 10));
    EXPECT_EQ(f.T2, FixedPoint(10, 0));
    EXPECT_EQ(f.Centre, FixedPoint(10, 10));
    EXPECT_NEAR(std::fabs(f.Sweep), pi / 2, 1e-9);

    TArrayOfFixedPoint chain;
    AppendRoundedCorner(FixedPoint(0, 50), FixedPoint(0, 0), FixedPoint(50, 0), Fixed(10), chain, true);
    // The arc ends at the second tangent point.
    EXPECT_NEAR(FixedToDouble(chain[chain.size() - 2].X), 10, 1e-3);
    EXPECT_NEAR(FixedToDouble(chain[chain.size() - 2].Y), 0, 1e-3);

    // Degenerate corners stay sharp.
    const TKXCornerFillet sharp = CornerFillet(FixedPoint(0, 0), FixedPoint(0, 0), FixedPoint(5, 5), Fixed(10));
    // The first leg has no length and so no direction; both the tangent point and the sweep
    // collapse onto the corner.
    EXPECT_EQ(sharp.T1, FixedPoint(0, 0));
    EXPECT_EQ(sharp.Sweep, 0);
}

TEST(VectorDraw, GlyphTextSpacesOnlyAdvance)
{
    const FontValue font(QStringLiteral("Arial"), 20);
    Bitmap32 bmp(120, 50);
    DrawGlyphText(bmp, font, Fixed(5), Fixed(35), QStringLiteral("  "), clBlack32, 7, TKXMatrix{});
    EXPECT_EQ(inkCount(bmp), 0);

    // Scans column by column, so the first hit is the smallest x with ink; -1 means a blank
    // bitmap, which the assertion on the plain text rules out before the two are compared.
    const auto leftmostInk = [](Bitmap32 &b) {
        for (int x = 0; x < b.width(); ++x)
            for (int y = 0; y < b.height(); ++y)
                if (inked(b, x, y))
                    return x;
        return -1;
    };
    Bitmap32 plain(120, 50), spaced(120, 50);
    DrawGlyphText(plain, font, Fixed(5), Fixed(35), QStringLiteral("I"), clBlack32, 7, TKXMatrix{});
    DrawGlyphText(spaced, font, Fixed(5), Fixed(35), QStringLiteral(" I"), clBlack32, 7, TKXMatrix{});
    ASSERT_GE(leftmostInk(plain), 0);
    EXPECT_GT(leftmostInk(spaced), leftmostInk(plain) + 3);

    // A quarter turn: the text runs upward from the origin.
    TKXMatrix up;
    // With m[0][1] = -1, a step along the text becomes a step of -1 in y, which is up on the
    // screen.
    up.m[0][0] = 0, up.m[0][1] = -1, up.m[1][0] = 1, up.m[1][1] = 0;
    Bitmap32 turned(50, 120);
    DrawGlyphText(turned, font, Fixed(30), Fixed(110), QStringLiteral("Wide"), clBlack32, 7, up);
    // The break leaves only the inner loop; the test on top in the outer loop ends the search.
    int top = -1;
    for (int y = 0; y < turned.height() && top < 0; ++y)
        for (int x = 0; x < turned.width(); ++x)
            if (inked(turned, x, y)) {
                top = y;
                break;
            }
    // The text starts at y = 110, so its far end must lie more than 10 and less than 70 pixels
    // above that. A blank bitmap leaves top at -1 and fails here.
    EXPECT_GT(top, 40);
    EXPECT_LT(top, 100);
}
