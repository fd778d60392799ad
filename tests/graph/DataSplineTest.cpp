/*
 * Checks the curve TKXDataSpline puts through its points, by comparing ValueAt with values worked
 * out by hand. The coefficients are computed on demand and kept until a change makes them stale,
 * so several tests alter a spline after evaluating it. Points must run in one x direction, either
 * way, or be put in order by SortPoints first. Where no curve can be formed, ValueAt answers NaN
 * instead of throwing.
 */
#include "graph/KXDataSpline.h"

#include "utils/KXErrors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds the points in the order given, without sorting, so tests can build unordered splines on
// purpose.
TKXDataSpline splineOf(std::initializer_list<TKXGraphPt> points, int type = 0)
{
    TKXDataSpline s;
    for (const TKXGraphPt &p : points)
        s.AddPoint(p);
    s.SetSplineType(type);
    return s;
}

} // namespace

TEST(KXDataSpline, NaturalThroughThreePoints)
{
    TKXDataSpline s = splineOf({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_EQ(s.ValueAt(1), 1);
    // With zero curvature at both ends, the middle point has second derivative -3. Halfway along
    // the first piece that adds 3/16 to the chord's 0.5, giving 0.6875.
    EXPECT_DOUBLE_EQ(s.ValueAt(0.5), 0.6875);
    EXPECT_DOUBLE_EQ(s.ValueAt(1.5), 0.6875);
    EXPECT_EQ(s.ValueAt(2), 0); // the last point exactly
    EXPECT_EQ(s.ValueAt(0), 0);
}

TEST(KXDataSpline, TwoPointsGiveTheLineAlsoOutside)
{
    TKXDataSpline s = splineOf({{1, 2}, {3, 6}});
    for (const double x : {-4.0, 0.0, 1.0, 2.0, 2.9, 5.0})
        EXPECT_NEAR(s.ValueAt(x), 2 * x, 1e-12) << x;
}

TEST(KXDataSpline, AddingAPointRecomputesAndSameTypeKeepsCache)
{
    TKXDataSpline s = splineOf({{0, 0}, {1, 1}});
    EXPECT_NEAR(s.ValueAt(0.5), 0.5, 1e-12);
    // Adding two points and setting the type cost no computation of their own; the first ValueAt
    // made the only one.
    EXPECT_EQ(s.UpdateCount(), 1);
    s.SetSplineType(0);
    s.ValueAt(0.25);
    EXPECT_EQ(s.UpdateCount(), 1);
    s.AddPoint({2, 0});
    EXPECT_DOUBLE_EQ(s.ValueAt(0.5), 0.6875);
    EXPECT_EQ(s.UpdateCount(), 2);
}

TEST(KXDataSpline, RepeatedXGivesNearVerticalStrokes)
{
    TKXDataSpline s = splineOf({{0, 3}, {1, 1}, {1, 2}, {2, 0}});
    // The two points at x = 1 leave a gap of zero width, yet the result stays finite: here it is 3
    // + 0.5 * 1e10, so the steep slope also reaches the piece before the gap.
    EXPECT_DOUBLE_EQ(s.ValueAt(0.5), 3 + 5e9);
    EXPECT_FALSE(std::isnan(s.ValueAt(1.5)));
}

TEST(KXDataSpline, SortedPointsMatchPointsAddedInOrder)
{
    TKXDataSpline ordered = splineOf({{0, 0}, {1, 1}, {2, 0}});
    TKXDataSpline shuffled = splineOf({{2, 0}, {0, 0}, {1, 1}});
    EXPECT_TRUE(std::isnan(shuffled.ValueAt(0.5))); // not monotonic before sorting
    // The spline has already been evaluated, so sorting must also discard that result, or NaN
    // would remain.
    shuffled.SortPoints();
    for (const double x : {-0.5, 0.25, 0.5, 1.0, 1.7, 2.0, 3.0})
        EXPECT_DOUBLE_EQ(shuffled.ValueAt(x), ordered.ValueAt(x)) << x;
    // Two points are sorted too, and equal x are ordered by y.
    TKXDataSpline two = splineOf({{5, 1}, {4, 0}});
    two.SortPoints();
    EXPECT_EQ(two.GetPoint(0), GraphPt(4, 0));
    TKXDataSpline same = splineOf({{1, 3}, {1, 2}, {0, 0}});
    same.SortPoints();
    EXPECT_EQ(same.GetPoint(1), GraphPt(1, 2));
}

TEST(KXDataSpline, DecreasingXValues)
{
    // Falling x needs no sorting and gives the same curve as rising x.
    TKXDataSpline down = splineOf({{2, 0}, {1, 1}, {0, 0}});
    EXPECT_DOUBLE_EQ(down.ValueAt(0.5), 0.6875);
    EXPECT_DOUBLE_EQ(down.ValueAt(1.5), 0.6875);
    EXPECT_EQ(down.ValueAt(0), 0);
}

TEST(KXDataSpline, EndTypes)
{
    // Clamped ends have slope 0; run-out ends match the inner curvature.
    const std::initializer_list<TKXGraphPt> pts{{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    for (int type = 0; type <= 5; ++type) {
        TKXDataSpline s = splineOf(pts, type);
        for (const TKXGraphPt &p : pts)
            EXPECT_NEAR(s.ValueAt(p.X), p.Y, 1e-9) << "type " << type << " x " << p.X;
        const double h = 1e-6;
        // The step is small enough that curvature changes this slope by far less than the 1e-4
        // allowed. Types 1 and 3 are the ones flat at the start.
        const double startSlope = (s.ValueAt(h) - s.ValueAt(0)) / h;
        if (type == 1 || type == 3)
            EXPECT_NEAR(startSlope, 0, 1e-4) << type;
        else
            EXPECT_GT(std::fabs(startSlope), 0.1) << type;
    }
    // Parabolic run-out through three points: one parabola.
    TKXDataSpline p = splineOf({{0, 0}, {1, 1}, {2, 4}}, 4);
    // The points lie on y = x * x, so 0.5 must give 0.25 and 1.5 must give 2.25.
    EXPECT_NEAR(p.ValueAt(0.5), 0.25, 1e-12);
    EXPECT_NEAR(p.ValueAt(1.5), 2.25, 1e-12);
    TKXDataSpline c = splineOf({{0, 0}, {1, 1}, {2, 4}}, 5);
    EXPECT_NEAR(c.ValueAt(1.5), 2.25, 1e-12);
}

TEST(KXDataSpline, TooFewPointsGiveNaNNotAnError)
{
    TKXDataSpline empty;
    EXPECT_TRUE(std::isnan(empty.ValueAt(0)));
    EXPECT_THROW(empty.GetPoint(0), ERangeError);

    TKXDataSpline one = splineOf({{2, 7}});
    // A single point defines the value at its own x and nowhere else.
    EXPECT_EQ(one.ValueAt(2), 7);
    EXPECT_TRUE(std::isnan(one.ValueAt(3)));

    // The run-out types need a third point; two points, enough for a line with type 0, give NaN
    // here.
    for (const int type : {4, 5}) {
        TKXDataSpline two = splineOf({{0, 0}, {1, 1}}, type);
        EXPECT_TRUE(std::isnan(two.ValueAt(0.5))) << type;
    }
}
