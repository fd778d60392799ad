/*
 * Checks the numeric base of the graph code: intersections, polygon tests, angles, powers, guarded
 * conversions and moving items within a list. The tests call the functions directly with small
 * inputs whose answers can be worked out by hand, and they add the awkward ones: NaN, infinity,
 * zero length and values too large for an integer. Where a result must be exact EXPECT_EQ is used,
 * elsewhere a comparison that allows for rounding. The tests share only the two constants below.
 */
#include "graph/DoublePtList.h"
#include "graph/Fixed.h"
#include "graph/KXGeometry.h"
#include "graph/KXObjectList.h"
#include "platform/fp/Fp.h"
#include "utils/KXErrors.h"
#include "utils/KXGraphPt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(GraphGeometry, IntersectSegments)
{
    // A value that no call here can produce, so that a failed call which still wrote to pt would
    // be noticed.
    TKXGraphPt pt{-7, -7};
    EXPECT_TRUE(IntersectSegments(GraphPt(0, 0), GraphPt(2, 2), GraphPt(0, 2), GraphPt(2, 0), pt, 0));
    EXPECT_EQ(pt, GraphPt(1, 1));

    pt = GraphPt(-7, -7);
    EXPECT_FALSE(IntersectSegments(GraphPt(0, 0), GraphPt(1, 0), GraphPt(2, -1), GraphPt(2, 1), pt, 0));
    EXPECT_EQ(pt, GraphPt(-7, -7)); // untouched on failure
    // The last argument is a tolerance: the lines meet at (2, 0), one unit past the end of the
    // first segment, which is refused with 0 and accepted with 1.
    EXPECT_TRUE(IntersectSegments(GraphPt(0, 0), GraphPt(1, 0), GraphPt(2, -1), GraphPt(2, 1), pt, 1));
    EXPECT_EQ(pt, GraphPt(2, 0));

    // Parallel, degenerate and gap (NaN) segments never intersect.
    EXPECT_FALSE(IntersectSegments(GraphPt(0, 0), GraphPt(1, 1), GraphPt(0, 1), GraphPt(1, 2), pt, 1));
    EXPECT_FALSE(IntersectSegments(GraphPt(0, 0), GraphPt(0, 0), GraphPt(0, 1), GraphPt(1, 0), pt, 1));
    EXPECT_FALSE(IntersectSegments(GraphPt(0, 0), GraphPt(kNaN, 1), GraphPt(0, 1), GraphPt(1, 0), pt, 1));
}

TEST(GraphGeometry, PointInPolygonHalfOpenEdges)
{
    TDoublePtList square;
    EXPECT_FALSE(square.PointInPolygon(0, 0));
    for (const auto &[x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        square.Add(x, y);
    EXPECT_TRUE(square.PointInPolygon(0.5, 0.5));
    EXPECT_FALSE(square.PointInPolygon(1.5, 0.5));
    // Points on the left and bottom edges count as inside, those on the right and top edges as
    // outside. Two squares sharing an edge therefore never both claim a point on it.
    EXPECT_TRUE(square.PointInPolygon(0, 0.5));
    EXPECT_FALSE(square.PointInPolygon(1, 0.5));
    EXPECT_TRUE(square.PointInPolygon(0.5, 0));  // bottom edge
    EXPECT_FALSE(square.PointInPolygon(0.5, 1)); // top edge
}

TEST(GraphGeometry, ThickLineOutline)
{
    TDoublePtList band;
    ThickLineOutline(QPoint(0, 0), QPoint(10, 0), 5, band);
    ASSERT_EQ(band.Count(), 4);
    // The half width is a whole number, 5 / 2 = 2, so the band is 4 high. The points go round the
    // outline in order.
    const TKXGraphPt want[] = {{0, -2}, {10, -2}, {10, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(band.GetX(i), want[i].X) << i;
        EXPECT_DOUBLE_EQ(band.GetY(i), want[i].Y) << i;
    }
    // A line of zero length has no direction; all four corners fall on the point instead of
    // becoming NaN.
    TDoublePtList dot;
    ThickLineOutline(QPoint(3, 4), QPoint(3, 4), 5, dot);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dot.GetPoint(i), GraphPt(3, 4));
}

TEST(GraphGeometry, AnglesAndSmallRoutines)
{
    constexpr double pi = std::numbers::pi;
    // Angles start at the positive Y axis and grow towards positive X, within 0 to 2 pi: (0, -1)
    // is half a turn and (-1, 0) three quarters.
    EXPECT_DOUBLE_EQ(VectorAngle(-1, 0), 3 * pi / 2);
    EXPECT_DOUBLE_EQ(VectorAngle(0, -1), pi);
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0), 0);
    EXPECT_DOUBLE_EQ(VectorAngle(-1, 1), 7 * pi / 4);
    EXPECT_DOUBLE_EQ(ArcCosine(0), pi / 2);
    EXPECT_DOUBLE_EQ(ArcCosine(1), 0);
    EXPECT_DOUBLE_EQ(IntHypot(3, 4), 5);
    EXPECT_DOUBLE_EQ(IntHypot(INT_MAX, INT_MAX), std::sqrt(2.0) * INT_MAX); // no integer overflow
    EXPECT_EQ(RectFromPoints(QPoint(5, 1), QPoint(2, 7)), QRect(QPoint(2, 1), QPoint(5, 7)));
    EXPECT_EQ(MinOfTwo(1, 2), 1);
}

TEST(GraphGeometry, FormatTrimmedFloat)
{
    // At most four decimals, with trailing zeros removed. A small negative number that rounds to
    // zero also loses its sign.
    const std::pair<double, const char *> cases[] = {
        {2.5, "2.5"},   {10, "10"},          {1e-7, "0"},         {-0.00000042, "0"},
        {3.14159, "3.1416"}, {-12.30001, "-12.3"}, {0.00005, "0.0001"}, {kNaN, "NAN"},
    };
    for (const auto &[x, text] : cases)
        EXPECT_EQ(FormatTrimmedFloat(x), QString::fromLatin1(text)) << x;
}

TEST(GraphGeometry, FastPower)
{
    EXPECT_EQ(FastPower(10, 2), 100);
    // An exact comparison: the result has to carry the rounding of three divisions in a row.
    EXPECT_EQ(FastPower(10, -3), 1.0 / 10 / 10 / 10);
    EXPECT_DOUBLE_EQ(FastPower(2, 0.5), std::sqrt(2.0));
    EXPECT_EQ(FastPower(0, 0.5), 0);
    EXPECT_EQ(FastPower(0, 2), 0);
    EXPECT_EQ(FastPower(-2, 3), -8);
    // Large exponents of either sign finish at once and keep the sign.
    EXPECT_DOUBLE_EQ(FastPower(1.0001, 1e9), std::pow(1.0001, 1e9));
    EXPECT_EQ(FastPower(10, -1e12), 0);
    // The exponent is odd, so the sign must survive even when so many multiplications are
    // shortened.
    EXPECT_EQ(FastPower(-1, -2e9 - 1), -1);
    EXPECT_EQ(FastPower(2, 1e300), kInf);
    EXPECT_THROW(FastPower(-2, 0.5), EInvalidOp);
}

TEST(GraphGeometry, GuardedConversions)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(-0.7), -1);
    EXPECT_EQ(GuardedRound(kNaN, 7), 7);
    // The second argument is the answer for NaN and for values outside the integer range. The
    // clamping variant differs: there infinity goes to the nearer limit and only NaN takes the
    // fallback.
    EXPECT_EQ(GuardedRound(1e20, 7), 7);
    EXPECT_EQ(GuardedRound(-kInf, 7), 7);
    EXPECT_EQ(GuardedRound(1e9 + 0.5), 1000000000);
    EXPECT_EQ(GuardedClampRound(1e20, -10000, 10000), 10000);
    EXPECT_EQ(GuardedClampRound(-kInf, -10000, 10000), -10000);
    EXPECT_EQ(GuardedClampRound(kNaN, -10000, 10000, 0), 0);
    EXPECT_EQ(GuardedTrunc(-2.9), -2);
    EXPECT_EQ(GuardedTrunc(3e10, -1), -1);
    // Fixed numbers count 65536ths of a pixel: 1.5 * 65536 = 98304.
    EXPECT_EQ(Fixed(1.5), 98304);
    EXPECT_EQ(Fixed(kNaN), 0);
    EXPECT_EQ(Fixed(1e12), Fixed(kFixedLimitPixels));
    EXPECT_EQ(Fixed(-kInf), -Fixed(kFixedLimitPixels));
}

TEST(GraphGeometry, ObjectListMoveRange)
{
    const auto run = [](int from, int to, int count) {
        TKXObjectList<char> list;
        for (char c = 'a'; c <= 'j'; ++c)
            list.Add(std::make_unique<char>(c));
        list.MoveRange(from, to, count);
        std::string s;
        for (int i = 0; i < list.Count(); ++i)
            s += *list.Items(i);
        return s;
    };
    // The target is the index of the first moved item in the finished list. In the next line b and
    // c leave, and they go back in at index 5 of "adefghij", after g.
    EXPECT_EQ(run(5, 1, 2), "afgbcdehij");
    EXPECT_EQ(run(1, 5, 2), "adefgbchij");
    EXPECT_EQ(run(3, 3, 4), "abcdefghij");
    // Items 9 and 10 are asked for, but the last index is 9.
    EXPECT_THROW(run(9, 0, 2), ERangeError);
}
