/*
 * Checks the drawing helpers by painting small shapes on fresh bitmaps and then looking at the
 * pixels. Some tests count ink along a row or column, some compare two pictures that must come out
 * alike, and some call the name, path, distance and text-measuring helpers directly. Row n covers
 * y from n to n + 1, so a thin line at 10.5 inks row 10 alone, while one at 15 lies on the border
 * of two rows; the expected counts depend on this. Each test makes its own bitmaps, so no pen,
 * font or stipple passes from one test to another.
 */
#include "graph/KXGRUtils.h"

#include "common/GoldenImage.h"
#include "graph/GraphPixels.h"

#include <gtest/gtest.h>

using namespace graphtest;

namespace {

TArrayOfFixedPoint pointsOf(std::initializer_list<std::pair<double, double>> pts)
{
    TArrayOfFixedPoint out;
    for (const auto &[x, y] : pts)
        out.push_back(FixedPoint(x, y));
    return out;
}

// Rows of column x that carry ink.
int inkedRows(Bitmap32 &bmp, int x)
{
    int n = 0;
    for (int y = 0; y < bmp.height(); ++y)
        n += inked(bmp, x, y);
    return n;
}

} // namespace

// The lookup ignores case and answers -1 for an unknown name. Comparing the index with the enum
// value also pins the order of each table, since other code indexes the tables by enum value.
TEST(GRUtils, NameTables)
{
    EXPECT_EQ(NameIndex(LineStyleNames, QStringLiteral("dashdot")), int(grDashDot));
    EXPECT_EQ(NameIndex(ShapeNames, QStringLiteral("TRIANGLE")), int(grTriangle));
    EXPECT_EQ(NameIndex(VAlignmentNames, QStringLiteral("Middle")), int(taMiddle));
    EXPECT_EQ(NameIndex(HAlignmentNames, QStringLiteral("center")), int(taCenter));
    EXPECT_EQ(NameIndex(ShapeNames, QStringLiteral("Star")), -1);
}

TEST(GRUtils, DashesRunOnAcrossCorners)
{
    struct Case
    {
        TKXGRLineStyle style;
        std::vector<int> runs; // one period, starting with ink
    };
    const Case cases[] = {
        {grDashed, {6, 6}},
        {grDotted, {2, 2}},
        {grDashDot, {6, 4, 2, 4}},
    };
    for (const Case &c : cases) {
        // For the dashed period of 12, x = 33 is 9 pixels into the third period and so in a gap. A
        // pattern restarted there would begin a new dash and break the run lengths. The other
        // points lie on the same straight line and must not show either.
        Bitmap32 bmp(200, 20);
        // The corner at x = 33 falls inside a period: the pattern goes on.
        DrawPolyline(bmp, pointsOf({{0.5, 10.5}, {33.5, 10.5}, {120.5, 10.5}, {180.5, 10.5}}), clBlack32, c.style, 0);
        const std::vector<int> runs = rowRuns(bmp, 10, 0, 181);
        ASSERT_GE(runs.size(), 8u) << c.style;
        // Ink in the first pixel fixes the phase: runs with an even index are ink and those with
        // an odd index are gaps, which the comparison below relies on.
        EXPECT_TRUE(inked(bmp, 0, 10)) << c.style;
        // The last run is left out because the end of the line may cut it short. The expected list
        // repeats by the modulo: for dash-dot, run 5 is compared with entry 5 % 4 = 1, a gap of 4.
        for (size_t i = 0; i + 1 < runs.size(); ++i)
            EXPECT_NEAR(runs[i], c.runs[i % c.runs.size()], 1) << "style " << c.style << " run " << i;
        // The stipple is solid again afterwards.
        EXPECT_EQ(bmp.stipple().size(), 1u);
    }
}

TEST(GRUtils, DashedTwoPointLineIsThreeParallelLines)
{
    Bitmap32 two(100, 30), three(100, 30);
    DrawPolyline(two, pointsOf({{0.5, 15}, {90.5, 15}}), clBlack32, grDashed, 3);
    // The middle point lies on the line and adds no shape; it only makes the call a polyline of
    // three points, which is drawn as a single dashed line.
    DrawPolyline(three, pointsOf({{0.5, 15}, {40.5, 15}, {90.5, 15}}), clBlack32, grDashed, 3);
    // The lines at 13.5 and 16.5 fill one row each, and the one at 15 straddles rows 14 and 15,
    // which makes four.
    EXPECT_EQ(inkedRows(two, 2), 4);   // at 13.5, 15 and 16.5
    EXPECT_LE(inkedRows(three, 2), 2); // one line
    EXPECT_EQ(inkedRows(two, 8), 0);   // all three share the gaps
}

TEST(GRUtils, SolidPolylineWidths)
{
    Bitmap32 thin(60, 30), band(60, 30);
    // A width this close to zero must count as a hairline and not as a very faint band.
    DrawPolyline(thin, pointsOf({{5, 15.5}, {55, 15.5}}), clBlack32, grSolid, 0.00005f);
    DrawPolyline(band, pointsOf({{5, 15.5}, {55, 15.5}}), clBlack32, grSolid, 3);
    EXPECT_EQ(inkedRows(thin, 30), 1);
    // The width is the reach to each side, not the full thickness: 15.5 - 3 to 15.5 + 3 touches
    // rows 12 to 18, seven in all.
    EXPECT_EQ(inkedRows(band, 30), 7); // 12.5 .. 18.5: three pixels to each side
    // The thin line includes its end point; the band's ends are rounded.
    EXPECT_TRUE(inked(thin, 54, 15));
    // The line ends at x = 55, so ink in column 56 can only come from the rounded cap.
    EXPECT_TRUE(inked(band, 56, 15));
}

TEST(GRUtils, LineToFixedInTheSamePixelDoesNothing)
{
    Bitmap32 bmp(20, 20);
    MoveToFixed(bmp, FixedPoint(5.2, 5.2).X, FixedPoint(5.2, 5.2).Y);
    // Start and target both lie in pixel (5, 5), so the pen must stay at 5.2 as well. If it moved
    // without drawing, a curve made of tiny steps would lose ink; this way the next longer step
    // starts from the old position.
    LineToFixed(bmp, Fixed(5.9), Fixed(5.7));
    EXPECT_EQ(bmp.penPos(), FixedPoint(5.2, 5.2));
    EXPECT_EQ(inkCount(bmp), 0);
    LineToFixed(bmp, Fixed(15.5), Fixed(5.5));
    EXPECT_EQ(bmp.penPos(), FixedPoint(15.5, 5.5));
    EXPECT_GT(inkCount(bmp), 5);
}

TEST(GRUtils, EllipseOutlineOfAStyleIsThin)
{
    const TFixedRect box{Fixed(5), Fixed(5), Fixed(45), Fixed(35)};
    Bitmap32 dotted(50, 40), thin(50, 40), thick(50, 40);
    // A style other than solid overrides the width: the dotted outline of width 3 must equal the
    // plain thin outline, pixel for pixel. Only the solid one gets thicker.
    DrawEllipseOutline(dotted, box, clBlack32, grDotted, 3);
    DrawEllipse(thin, box, clBlack32, DrawFlags::Outline);
    DrawEllipseOutline(thick, box, clBlack32, grSolid, 3);
    EXPECT_TRUE(sameImage(dotted, thin));
    EXPECT_GT(inkCount(thick), 2 * inkCount(thin));
}

TEST(GRUtils, Symbols)
{
    const TColor32 red = Color32(255, 0, 0), blue = Color32(0, 0, 255);
    // A circle filled in its outline colour is filled once, with no outline.
    Bitmap32 once(30, 30), fillOnly(30, 30);
    DrawSymbol(once, grCircle, Fixed(15), Fixed(15), red, red, true, 8);
    // Size 8 is the reach from the centre, so the box runs from 15 - 8 = 7 to 15 + 8 = 23.
    DrawEllipse(fillOnly, TFixedRect{Fixed(7), Fixed(7), Fixed(23), Fixed(23)}, red, DrawFlags::FillWithEdge);
    EXPECT_TRUE(sameImage(once, fillOnly));

    for (int shape = grCircle; shape <= grTriangle; ++shape) {
        Bitmap32 bmp(30, 30);
        DrawSymbol(bmp, TKXGRShape(shape), Fixed(15), Fixed(15), blue, red, true, 8);
        EXPECT_GT(inkCount(bmp), 10) << shape;
        // Nothing beyond the symbol's box (and its one-pixel rim).
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                if (x < 5 || x > 24 || y < 5 || y > 24) {
                    EXPECT_FALSE(inked(bmp, x, y)) << shape << " at " << x << "," << y;
                }
    }
    Bitmap32 filledSquare(30, 30);
    DrawSymbol(filledSquare, grSquare, Fixed(15), Fixed(15), blue, red, true, 8);
    // An exact match, not just ink: the centre must hold the fill colour, which proves that the
    // outline colour comes first in the argument list and the fill second.
    EXPECT_EQ(filledSquare.pixel(15, 15), red);
    Bitmap32 none(30, 30);
    DrawSymbol(none, grNone, Fixed(15), Fixed(15), blue, red, true, 8);
    EXPECT_EQ(inkCount(none), 0);
}

TEST(GRUtils, ArrowHead)
{
    Bitmap32 bmp(40, 40);
    // The head reaches from the tip at x = 30 back to x = 18. At x = 20 it is 10 of 12 pixels from
    // the tip, so its half width is 4 * 10 / 12, about 3.3, which covers row 22. The unmarked
    // pixel at x = 15 also shows that no shaft is drawn; callers draw that themselves.
    DrawArrowHead(bmp, FixedPoint(0, 20), FixedPoint(30, 20), clBlack32, 12);
    EXPECT_TRUE(inked(bmp, 25, 20));
    EXPECT_TRUE(inked(bmp, 20, 22));  // the base is 4 pixels to each side
    EXPECT_FALSE(inked(bmp, 15, 20)); // 12 pixels long
    EXPECT_FALSE(inked(bmp, 32, 20));
    // A zero-length arrow draws nothing visible.
    Bitmap32 dot(40, 40);
    DrawArrowHead(dot, FixedPoint(10, 10), FixedPoint(10, 10), clBlack32, 12);
    EXPECT_EQ(inkCount(dot), 0);
}

TEST(GRUtils, RoundedPolygon)
{
    const TArrayOfFixedPoint square = pointsOf({{5, 5}, {45, 5}, {45, 45}, {5, 45}});
    const TArrayOfFixedPoint sharpPath = BuildRoundedPath(square, {0, 0, 0, 0}, true);
    EXPECT_TRUE(IsValidBezierChain(sharpPath.size()));
    // One radius for four corners: a list shorter than the polygon must still give a complete
    // chain.
    EXPECT_TRUE(IsValidBezierChain(BuildRoundedPath(square, {Fixed(8)}, false).size()));
    EXPECT_TRUE(BuildRoundedPath(pointsOf({{1, 1}}), {}, false).empty());
    // Two points have no corner to round and give one cubic Bezier segment of 4 points. A single
    // point gives an empty path, so callers must cope with that.
    EXPECT_EQ(BuildRoundedPath(pointsOf({{1, 1}, {9, 9}}), {}, false).size(), 4u);

    Bitmap32 sharp(50, 50), round(50, 50);
    DrawRoundedPolygon(sharp, square, {0, 0, 0, 0}, clBlack32, DrawFlags::FillAA, true, 0);
    DrawRoundedPolygon(round, square, TArrayOfFixed(4, Fixed(10)), clBlack32, DrawFlags::FillAA, true, 0);
    EXPECT_TRUE(inked(sharp, 6, 6));
    // With radius 10 the corner arc is centred on (15, 15). The centre of pixel (6, 6) is 8.5 *
    // sqrt(2), about 12, away from it and so outside, while (25, 6) lies under the straight part
    // of the edge.
    EXPECT_FALSE(inked(round, 6, 6));
    EXPECT_TRUE(inked(round, 25, 6));
    EXPECT_TRUE(inked(round, 25, 25));
}

TEST(GRUtils, PointSegmentDistance)
{
    // The point (x, y) is measured against the piece from (x1, y1) to (x2, y2). For (13, 4) the
    // nearest end is (10, 0), at a distance of hypot(3, 4) = 5; with infinite set the line runs on
    // below the point and the answer is 4.
    struct Case
    {
        double x, y;
        bool infinite;
        double x1, y1, x2, y2, want;
    };
    const Case cases[] = {
        {5, 3, false, 0, 0, 10, 0, 3},
        {13, 4, false, 0, 0, 10, 0, 5},   // beyond the end: the end point
        {13, 4, true, 0, 0, 10, 0, 4},    // the infinite line
        {-3, 0, false, 0, 0, 10, 0, 3},
        {3, 4, true, 0, 0, 0.0005, 0, 5}, // too short: end points only
    };
    for (const Case &c : cases)
        EXPECT_NEAR(PointSegmentDistance(c.x, c.y, c.infinite, c.x1, c.y1, c.x2, c.y2), c.want, 1e-3)
            << c.x << "," << c.y;
}

TEST(GRUtils, TextAA)
{
    Bitmap32 bmp(120, 40);
    bmp.setFont(FontValue(QStringLiteral("Arial"), 12));
    const QString text = QStringLiteral("Axis 12");
    QRect r(5, 5, 110, 30);
    // Fully transparent text must leave the bitmap untouched.
    DrawTextAA(bmp, text, 2, SetAlpha(clBlack32, 0), r, 0);
    EXPECT_EQ(inkCount(bmp), 0);

    // Renders on a new bitmap with a new rectangle every time, so that two results can differ only
    // through the level.
    const auto render = [&](int level) {
        auto b = std::make_unique<Bitmap32>(120, 40);
        b->setFont(bmp.font());
        QRect rr(5, 5, 110, 30);
        DrawTextAA(*b, text, level, clBlack32, rr, 0);
        return b;
    };
    // Levels outside 0 to 4 are clamped to the nearest end. The comparison of levels 0 and 2 below
    // shows that the level does change the picture, without which these equalities would prove
    // little.
    EXPECT_TRUE(sameImage(*render(7), *render(4)));
    EXPECT_TRUE(sameImage(*render(-1), *render(0)));
    EXPECT_FALSE(sameImage(*render(0), *render(2)));
    EXPECT_GT(inkCount(*render(2)), 20);

    // Measuring: the level-n width is rounded up to whole output pixels
    // plus one; a line break adds a line; wrapping makes it narrower.
    const QSize one = TextExtentAA(bmp, text, 2);
    const QSize lines = TextExtentAA(bmp, text + QStringLiteral("\nsecond"), 2);
    EXPECT_GT(one.width(), 30);
    EXPECT_GT(lines.height(), one.height() * 3 / 2);
    const QSize wrapped = TextExtentWrappedAA(bmp, QStringLiteral("one two three four"), 2, 40);
    // The limit is 40, and the extra pixel that measuring adds makes 41 acceptable.
    EXPECT_LE(wrapped.width(), 41);
    EXPECT_GT(wrapped.height(), one.height() * 2);

    // Centred horizontally in the rectangle.
    Bitmap32 centred(200, 40);
    centred.setFont(bmp.font());
    QRect box(0, 0, 200, 40);
    DrawTextAA(centred, QStringLiteral("I"), 2, clBlack32, box, TextFlags::DT_CENTER | TextFlags::DT_VCENTER);
    EXPECT_FALSE(inked(centred, 10, 20));
    int minX = 200, maxX = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (inked(centred, x, y))
                minX = std::min(minX, x), maxX = std::max(maxX, x);
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 4);
}

TEST(GRUtils, RegionMarker)
{
    Bitmap32 bmp(40, 40);
    DrawRegionMarker(bmp, 20, 20, clBlack32, true, Color32(255, 0, 0));
    EXPECT_TRUE(inked(bmp, 22, 13)); // the handle
    EXPECT_EQ(bmp.pixel(20, 20), Color32(255, 0, 0));
}

// The fast paths draw what the general painter draws: a thick polyline (with
// right-angled and shallow joins, a segment leaving the bitmap) matches the
// path-stroked band, and a stamped symbol matches the symbol rasterised
// directly, up to anti-aliasing noise. (Where the band folds back at an
// acute join or crosses itself, a few pixels in the crease are lighter than
// the painter's, which adds the two edges' coverages there.)
TEST(GRUtils, FastPathsMatchThePainter)
{
    // The alpha of 140 matters: where a band painted its joins twice, the overlap would come out
    // darker than in the painter's picture.
    const TColor32 purple = Color32(128, 0, 128), halfGreen = Color32(0, 120, 0, 140);
    struct Band
    {
        TArrayOfFixedPoint points;
        float width;
        TColor32 color;
    };
    const Band bands[] = {
        {pointsOf({{10.3, 100.2}, {60, 50}, {110.5, 100}, {150, 60.7}, {170, 100}, {190, 101}}), 1.2f, purple},
        {pointsOf({{10, 10}, {150.25, 90.5}, {260, 40}}), 1.1f, clBlack32},
        {pointsOf({{20, 150}, {80, 60}, {140, 170}}), 4.0f, halfGreen},
    };
    for (const Band &b : bands) {
        Bitmap32 fast(200, 200), painted(200, 200);
        // The same points, colour and width go through the short route here and through the
        // general painter below, as an open path with a pen.
        DrawPolyline(fast, b.points, b.color, grSolid, b.width);
        DrawPolygonEx(painted, b.points, false, TKXVectorPen{b.color, Fixed(b.width), 0},
                      TKXVectorBrush{b.color, true}, true, 0);
        const auto cmp = testsupport::compareImages(fast.image(), painted.image(), 32);
        EXPECT_LE(cmp.differingPixels, 3) << "width " << b.width;
    }

    for (const TKXGRShape shape : {grCircle, grSquare, grDiamond, grTriangle, grCross, grPlus}) {
        for (const bool filled : {false, true}) {
            Bitmap32 stamped(40, 40), direct(40, 40);
            // At whole eighths of a pixel the stamp lands exactly.
            DrawSymbol(stamped, shape, FixedPoint(20.25, 19.625).X, FixedPoint(20.25, 19.625).Y, purple,
                       Color32(255, 200, 0), filled, 4);
            // This symbol spans x from -4.5 to 1.5, so the left border of the bitmap cuts it;
            // clipping must give the same pixels as direct drawing.
            DrawSymbol(stamped, shape, FixedPoint(-1.5, 3).X, FixedPoint(-1.5, 3).Y, purple, clWhite32, filled, 3);
            // Beyond the stamp size: drawn directly, the reference.
            const int big = 30;
            Bitmap32 bigStamped(100, 100);
            DrawSymbol(bigStamped, shape, Fixed(50), Fixed(50), purple, clWhite32, filled, big);
            EXPECT_GT(inkedRows(bigStamped, 50), 0);
            // The reference pictures, drawn with the shapes of the painter.
            Bitmap32 ref(40, 40);
            const auto reference = [&](Bitmap32 &bmp, double x, double y, TColor32 fill, int size) {
                const double s = size;
                const auto P = [&](double dx, double dy) { return FixedPoint(x + dx, y + dy); };
                TArrayOfFixedPoint poly;
                switch (shape) {
                case grCircle: {
                    const TFixedRect box{Fixed(x - s), Fixed(y - s), Fixed(x + s), Fixed(y + s)};
                    if (filled)
                        DrawEllipse(bmp, box, fill, DrawFlags::FillWithEdge);
                    // The outline is dropped only when the fill has the same colour, the rule that
                    // the Symbols test checks. Both fills passed in below differ from purple, so
                    // the outline is drawn each time.
                    if (!filled || fill != purple)
                        DrawEllipse(bmp, box, purple, DrawFlags::Outline);
                    return;
                }
                case grCross:
                    // Cross and plus are bare strokes: they ignore the fill and return before the
                    // polygon code. The offsets of 1 and 0.5 are part of the expected shape, and
                    // changing them here would break the exact match.
                    bmp.lineF(x - s + 1, y - s + 1, x + s, y + s, purple, true, false);
                    bmp.lineF(x - s + 1, y + s - 1, x + s, y - s, purple, true, false);
                    return;
                case grPlus:
                    bmp.lineF(x - s, y - 0.5, x + s, y - 0.5, purple, true, false);
                    bmp.lineF(x - 0.5, y - s, x - 0.5, y + s, purple, true, false);
                    return;
                case grSquare: poly = {P(-s, -s), P(s, -s), P(s, s), P(-s, s)}; break;
                case grDiamond: poly = {P(0, -s), P(-s, 0), P(0, s), P(s, 0)}; break;
                default: poly = {P(-s, s), P(0, -s), P(s, s)}; break;
                }
                // The fill goes first so that the outline lies on top of its edge.
                if (filled)
                    DrawPolygon(bmp, poly, fill, DrawFlags::FillWithEdge, true, 0);
                DrawPolygon(bmp, poly, purple, DrawFlags::Outline, true, 0);
            };
            // Same positions, sizes and order as the two stamped symbols. 20.25 is 162 eighths,
            // 19.625 is 157 and -1.5 is -12, so no position is rounded and not one pixel may
            // differ.
            reference(ref, 20.25, 19.625, Color32(255, 200, 0), 4);
            reference(ref, -1.5, 3, clWhite32, 3);
            const auto cmp = testsupport::compareImages(stamped.image(), ref.image(), 4);
            EXPECT_EQ(cmp.differingPixels, 0) << "shape " << int(shape) << (filled ? " filled" : "");
        }
    }
}
