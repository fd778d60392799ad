/*
 * Tests the properties and geometry of lines and arrows made from two points. Each test has its
 * own FixtureOwner and adds objects to it by type, name and points, then asks them through Prop,
 * with a property name and arguments, or through direct calls such as GetYAtX. An object added
 * earlier can be an argument of a later question, looked up by its name with Ref. Several tests
 * pin a tolerance from both sides: a near value is accepted and a farther one refused.
 */
#include "graphing/GraphingFixture.h"

#include "graphing/shapes/line/QMXXYGraphEditLine.h"

#include <cmath>

using namespace graphingtest;

TEST(EditLine, ArrowDirections)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *a = owner.Add("arrow1", "A", {{0, 0}, {1, 2}});
    EXPECT_TRUE(Prop(a, "IsUp").toBool());
    // The lower-case name finds the property too, so names match in any case.
    EXPECT_TRUE(Prop(a, "isright").toBool());
    EXPECT_FALSE(Prop(a, "IsDown").toBool());
    EXPECT_FALSE(Prop(a, "IsLeft").toBool());
    // The y difference is 0, so the arrow is neither up nor down; x falls from 3 to 1, which makes
    // it point left.
    TQMXXYGraphEditObject *flat = owner.Add("arrow1", "F", {{3, 1}, {1, 1}});
    EXPECT_FALSE(Prop(flat, "IsUp").toBool());
    EXPECT_FALSE(Prop(flat, "IsDown").toBool());
    EXPECT_TRUE(Prop(flat, "IsLeft").toBool());
    EXPECT_NO_THROW(a->CheckProperty("IsUp", 0));
    EXPECT_NO_THROW(a->CheckProperty("Slope", 0)); // and the line's names
    EXPECT_DOUBLE_EQ(Prop(a, "Slope").toDouble(), 2);

    // Lines and double arrows have no direction names.
    for (const char *type : {"line", "arrow2"}) {
        TQMXXYGraphEditObject *l = owner.Add(type, "L", {{0, 0}, {1, 2}});
        EXPECT_EQ(ErrorOf([&] { l->CheckProperty("IsUp", 0); }), "@L.IsUp is not a valid property") << type;
        EXPECT_EQ(ErrorOf([&] { Prop(l, "IsUp"); }), "@L.IsUp is not a valid property") << type;
    }
}

// The second argument of CheckProperty is the number of arguments a call would pass, so a wrong
// count is reported without any values. Evaluating with too few arguments gives the same message.
TEST(EditLine, CheckOfTheLinesOwnNames)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *l = owner.Add("line", "L", {{0, 0}, {1, 2}});
    EXPECT_NO_THROW(l->CheckProperty("IsConcave", 0));
    EXPECT_NO_THROW(l->CheckProperty("HasPoint", 2)); // the base table behind
    EXPECT_EQ(ErrorOf([&] { l->CheckProperty("IsLine", 1); }), "@L.IsLine needs at least 2 argument.");
    EXPECT_EQ(ErrorOf([&] { l->CheckProperty("HasSlope", 0); }), "@L.HasSlope needs at least 1 argument.");
    EXPECT_EQ(ErrorOf([&] { Prop(l, "IsLine", {Variant(1)}); }), "@L.IsLine needs at least 2 argument.");
    EXPECT_EQ(ErrorOf([&] { Prop(l, "Nothing"); }), "@L.Nothing is not a valid property");
}

// The line asked about is y = m*x + b. At x = 2, b = 0.02 misses the end by 0.02 and passes, while
// slope 1.05 misses it by 0.1 and fails.
TEST(EditLine, IsLineTestsYThenXTenTimesStricter)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *l = owner.Add("line", "L", {{0, 0}, {2, 2}});
    struct Case {
        double m, b;
        bool expected;
    } cases[] = {{1, 0, true}, {1, 0.2, false}, {1, 0.5, false}, {1.05, 0, false}, {1, 0.02, true}};
    for (const Case &c : cases)
        EXPECT_EQ(Prop(l, "IsLine", {Variant(c.m), Variant(c.b)}).toBool(), c.expected) << c.m << " " << c.b;
    // The far end lies 0.1 above y = 4, the same miss that slope 1.05 fails with, yet it passes: a
    // slope of 0 gives no x to compare.
    TQMXXYGraphEditObject *h = owner.Add("line", "H", {{1, 4}, {7, 4.1}});
    EXPECT_TRUE(Prop(h, "IsLine", {Variant(0), Variant(4)}).toBool());
}

// The line is y = x - 1 from x = 2 to 6. Up to 0.25 past an end the value still follows the slope
// (6.2 gives 5.2, not the end's 5). At 0.4 past, the result is NaN, which equals nothing, so it
// has to be tested with isnan.
TEST(EditLine, InterpolationIsExtendedByTheToleranceAtBothEnds)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *l = owner.Add("line", "L", {{2, 1}, {6, 5}});
    EXPECT_DOUBLE_EQ(l->GetYAtX(6.2), 5.2);
    EXPECT_DOUBLE_EQ(l->GetYAtX(1.8), 0.8);
    EXPECT_TRUE(std::isnan(l->GetYAtX(6.4)));
    EXPECT_DOUBLE_EQ(l->GetXAtY(0.75), 1.75);
    EXPECT_TRUE(std::isnan(l->GetXAtY(0.6)));
    // No intercept within reach: the line has no value for it.
    EXPECT_EQ(ErrorOf([&] { Prop(l, "XIntercept"); }), "@L.XIntercept is not a valid property");
    // K starts below the axis and crosses y = 0 at 0.2 + 0.8 = 1. L would cross there too, but it
    // stops at y = 1.
    EXPECT_DOUBLE_EQ(Prop(owner.Add("line", "K", {{0.2, -0.8}, {6, 5}}), "XIntercept").toDouble(), 1);
    // Vertical and horizontal lines fail the division rather than answer infinity.
    TQMXXYGraphEditObject *v = owner.Add("line", "V", {{3, 1}, {3, 5}});
    // Both ends have x = 3, so the divisor is 0 even though the x asked for is on the line.
    EXPECT_EQ(ErrorOf([&] { v->GetYAtX(3); }), "Floating point division by zero");
    EXPECT_EQ(ErrorOf([&] { Prop(v, "Slope"); }), "Floating point division by zero");
    TQMXXYGraphEditObject *h = owner.Add("line", "H", {{1, 2}, {5, 2}});
    EXPECT_EQ(ErrorOf([&] { h->GetXAtY(2); }), "Floating point division by zero");
    EXPECT_DOUBLE_EQ(Prop(h, "Slope").toDouble(), 0);
}

TEST(EditLine, PointsAndShape)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *l = owner.Add("line", "L", {{2, 1}, {6, 5}});
    const auto samples = l->GetDefiningPoints();
    // Stops the test on a wrong count, before front() and back() could be called on an empty list.
    ASSERT_EQ(samples.size(), 100u);
    EXPECT_EQ(samples.front().X, 2);
    EXPECT_EQ(samples.back().Y, 5);
    // The shape is just the two ends, unlike the 100 samples above, which run from one end to the
    // other.
    EXPECT_EQ(l->GetShapePoints().size(), 2u);
    EXPECT_DOUBLE_EQ(TQMXXYGraphEditObject::PointValueX(l->GetMidPoint()), 4);
    EXPECT_TRUE(Prop(l, "IsLinear").toBool());
    EXPECT_FALSE(Prop(l, "IsConvex").toBool());
}

TEST(EditLine, PassesThroughAndCoincidentPoints)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *l = owner.Add("line", "L", {{2, 1}, {6, 5}});
    // At x = 4 the line is at y = 3, so a miss of 0.3 passes and one of 0.5 does not.
    EXPECT_TRUE(l->PassesThrough(4, 3.3));
    EXPECT_FALSE(l->PassesThrough(4, 3.5));
    EXPECT_FALSE(l->PassesThrough(7, 6)); // segments are finite
    // Two equal points have no slope to follow, so x alone decides: y = 9.5 passes at x = 4.2,
    // while the exact y = 4 fails at x = 4.4.
    TQMXXYGraphEditObject *dot = owner.Add("line", "D", {{4, 4}, {4, 4}});
    EXPECT_TRUE(dot->PassesThrough(4.2, 9.5));
    EXPECT_TRUE(dot->PassesThrough(3.8, 0));
    EXPECT_FALSE(dot->PassesThrough(4.4, 4));
}

TEST(EditLine, YInterceptAndSlopes)
{
    FixtureOwner owner;
    // This is y = x + 2, with its intercept at 2.
    TQMXXYGraphEditObject *l = owner.Add("line", "L", {{-1, 1}, {1, 3}});
    EXPECT_TRUE(Prop(l, "HasYIntercept", {Variant(2.2)}).toBool());
    EXPECT_FALSE(Prop(l, "HasYIntercept", {Variant(2.4)}).toBool());
    // R would meet the origin if extended, but it starts at x = 1 and so has no intercept to
    // match.
    EXPECT_FALSE(Prop(owner.Add("line", "R", {{1, 1}, {3, 3}}), "HasYIntercept", {Variant(0)}).toBool());
    EXPECT_TRUE(Prop(l, "HasPositiveSlope").toBool());
    EXPECT_FALSE(Prop(l, "HasNegativeSlope").toBool());
    EXPECT_TRUE(Prop(l, "HasSlope", {Variant(1.05)}).toBool());
    EXPECT_FALSE(Prop(l, "HasSlope", {Variant(1.2)}).toBool());
    // The slope is 6 / 0.05 = 120, which is finite, yet the line counts as vertical: the small x
    // difference is judged with a tolerance.
    TQMXXYGraphEditObject *v = owner.Add("line", "V", {{3, 1}, {3.05, 7}});
    EXPECT_TRUE(Prop(v, "IsVertical").toBool());
    EXPECT_TRUE(Prop(v, "HasInfSlope").toBool());
    EXPECT_FALSE(Prop(v, "IsHorizontal").toBool());
}

TEST(EditLine, IsParallelTo)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *l = owner.Add("line", "L", {{0, 0}, {2, 2}});
    // M has slope 3.1 / 3, about 1.03, which is near enough to L's 1.
    owner.Add("line", "M", {{5, 1}, {8, 4.1}});
    // Only the sides T0T1 and T1T2 of a triangle are compared.
    owner.Add("polyline", "T", {{1, 5}, {3, 7}, {5, 9.1}});
    // The sides of U have slopes 1 and -1, so one parallel side is not enough; those of T have 1
    // and 1.05.
    owner.Add("polyline", "U", {{1, 5}, {3, 7}, {5, 5}});
    EXPECT_TRUE(Prop(l, "IsParallelTo", {Ref("M")}).toBool());
    EXPECT_TRUE(Prop(l, "IsParallelTo", {Ref("T")}).toBool());
    EXPECT_FALSE(Prop(l, "IsParallelTo", {Ref("U")}).toBool());
    // A name that no object has answers false and raises no error.
    EXPECT_FALSE(Prop(l, "IsParallelTo", {Ref("Nobody")}).toBool());
    // Two points stand for the line through them, here with slope 1. A plain number in place of
    // the second point answers false, but a third argument is an error.
    EXPECT_TRUE(Prop(l, "IsParallelTo", {Pair(0, 1), Pair(4, 5)}).toBool());
    EXPECT_FALSE(Prop(l, "IsParallelTo", {Pair(0, 1), Variant(4)}).toBool());
    EXPECT_EQ(ErrorOf([&] { Prop(l, "IsParallelTo", {Pair(0, 1), Pair(1, 1), Pair(2, 2)}); }),
              "@L.IsParallelTo needs at least 1 argument.");
}
