/*
 * Checks a parabola built from its vertex and a second point: what it answers to property
 * questions, how it is sampled for drawing, on which side of a point it lies and what it is
 * tangent to. Each test makes its own owner, adds shapes to it under names, and then asks either
 * the object directly or through Prop, where Ref names another shape of the same owner. The
 * expected numbers follow from the two points, the plot running from 0 to 10 on both axes. When
 * the points are level or plumb with each other, or nearly so, the shape is expected to behave as
 * a straight line.
 */
#include "graphing/GraphingFixture.h"

#include "graphing/shapes/parabola/QMXXYGraphEditParabola.h"

#include <cmath>

using namespace graphingtest;

namespace {

// The first point is the vertex and the second fixes the width and the direction of opening. The
// axis is upright unless leftRight is set, and the type is set before the object is returned, so
// no question is asked of a half-made shape. The tests do not delete the returned pointer.
TQMXXYGraphEditParabola *addParabola(FixtureOwner &owner, const QString &name, XY vertex, XY point,
                                     bool leftRight = false)
{
    auto *p = owner.AddAs<TQMXXYGraphEditParabola>("parabola", name, {vertex, point});
    if (leftRight)
        p->ParabolaType = EditGeometry::TParabolaType::ptLeftRight;
    return p;
}

} // namespace

TEST(EditParabola, EquationAndPassesThrough)
{
    FixtureOwner owner;
    TQMXXYGraphEditParabola *p = addParabola(owner, "P", {0, 0}, {2, 1}); // y = x^2 / 4
    // The factor comes from the second point: (1 - 0) / (2 - 0)^2 = 0.25.
    EXPECT_TRUE(Prop(p, "IsParabola", {Variant("V"), Pair(0, 0), Variant(0.25)}).toBool());
    // The letter is taken in either case, and small misses in vertex (0.1) and factor (0.01) are
    // accepted.
    EXPECT_TRUE(Prop(p, "IsParabola", {Variant("v"), Pair(0.1, 0), Variant(0.26)}).toBool());
    EXPECT_FALSE(Prop(p, "IsParabola", {Variant("V"), Pair(0, 0), Variant(0.5)}).toBool());
    EXPECT_FALSE(Prop(p, "IsParabola", {Variant("H"), Pair(0, 0), Variant(0.25)}).toBool());
    // A vertex that is not an ordered pair just answers false, while an unknown letter, next,
    // raises an error.
    EXPECT_FALSE(Prop(p, "IsParabola", {Variant("V"), Variant(0), Variant(0.25)}).toBool());
    EXPECT_EQ(ErrorOf([&] { Prop(p, "IsParabola", {Variant("W"), Pair(0, 0), Variant(0.25)}); }),
              "IsParabola test needs \"H\" or \"V\" as first argument");
    // The argument count is checked by its own call, given only the name and the count.
    EXPECT_EQ(ErrorOf([&] { p->CheckProperty("IsParabola", 2); }), "@P.IsParabola needs at least 3 argument.");
    // 4^2 / 4 = 4, so (4, 4) is on the curve and (4, 5) is a whole unit off.
    EXPECT_TRUE(p->PassesThrough(4, 4));
    EXPECT_FALSE(p->PassesThrough(4, 5));
    EXPECT_TRUE(Prop(p, "HasVertex", {Variant(0.2), Variant(0.1)}).toBool());
    EXPECT_EQ(Prop(p, "VertexY").toDouble(), 0);
    EXPECT_TRUE(Prop(p, "IsUp").toBool());
    // For a curve this speaks of the axis of symmetry; for the straight forms tested further down
    // it speaks of the line itself.
    EXPECT_TRUE(Prop(p, "IsVertical").toBool());
    EXPECT_FALSE(Prop(p, "IsHorizontal").toBool());
    EXPECT_FALSE(Prop(p, "IsLinear").toBool());
    EXPECT_EQ(ErrorOf([&] { Prop(p, "Slope"); }), "@P.Slope is not a valid property"); // a curve has none
}

TEST(EditParabola, SampledLikeTheDrawnCurve)
{
    FixtureOwner owner;
    TQMXXYGraphEditParabola *p = addParabola(owner, "P", {0, 0}, {2, 1});
    const auto pts = p->GetDefiningPoints();
    ASSERT_EQ(pts.size(), 100u);
    EXPECT_EQ(pts.front().X, 0);
    // x^2 / 4 reaches the top, y = 10, at x = sqrt(40), about 6.32, well before the right edge at
    // 10.
    EXPECT_NEAR(pts.back().X, std::sqrt(40.0), 1e-12); // leaves the plot through its top
    EXPECT_NEAR(pts.back().Y, 10, 1e-12);
    // Compared exactly, unlike x = 3 below, which need only come within 0.01 of 9 / 4.
    EXPECT_EQ(p->GetYAtX(0), 0);   // the vertex itself
    EXPECT_EQ(p->GetYAtX(2), 1);   // the second point itself
    EXPECT_NEAR(p->GetYAtX(3), 2.25, 0.01);

    // Two points of equal y give a level line across the whole plot, for which its two ends are
    // enough.
    const auto level = addParabola(owner, "L", {3, 4}, {6, 4})->GetDefiningPoints();
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level[0].X, 0);
    EXPECT_EQ(level[1].X, 10);
    // Equal x with an upright axis gives a ray from the vertex towards the second point, here down
    // to the bottom edge.
    const auto ray = addParabola(owner, "R", {3, 4}, {3, 1})->GetDefiningPoints();
    ASSERT_EQ(ray.size(), 2u);
    EXPECT_EQ(ray[1].Y, 0);
    // The curve is x = 5 + (y - 5)^2 / 16. At y = 0 and y = 10 x is about 6.56, still inside the
    // plot, so it runs from bottom to top and is ordered by y.
    const auto sideways = addParabola(owner, "S", {5, 5}, {6, 1}, true)->GetDefiningPoints();
    ASSERT_EQ(sideways.size(), 100u);
    EXPECT_EQ(sideways.front().Y, 0);
    EXPECT_EQ(sideways.back().Y, 10);
}

TEST(EditParabola, SidesOfAPoint)
{
    FixtureOwner owner;
    TQMXXYGraphEditParabola *p = addParabola(owner, "P", {0, 0}, {2, 1});
    owner.Add("point", "In", {{0, 3}});
    owner.Add("point", "Out", {{5, 1}});
    // The curve is compared at the point's own x or y. At x = 0 it is at height 0, below 3; at x =
    // 5 it is at 6.25, above 1; at y = 1 it is at x = 2, left of 5.
    EXPECT_TRUE(Prop(p, "IsBelow", {Ref("In")}).toBool());
    EXPECT_FALSE(Prop(p, "IsAbove", {Ref("In")}).toBool());
    EXPECT_TRUE(Prop(p, "IsAbove", {Ref("Out")}).toBool());
    EXPECT_TRUE(Prop(p, "IsLeftOf", {Ref("Out")}).toBool());
    EXPECT_FALSE(Prop(p, "IsRightOf", {Ref("Out")}).toBool());

    TQMXXYGraphEditParabola *r = addParabola(owner, "R", {5, 5}, {7, 7}, true); // opens right
    owner.Add("point", "Inside", {{8, 5}});
    owner.Add("point", "Behind", {{2, 5}});
    EXPECT_TRUE(Prop(r, "IsRight").toBool());
    // At y = 5 the curve is at its vertex, x = 5, which is left of 8 and right of 2.
    EXPECT_TRUE(Prop(r, "IsLeftOf", {Ref("Inside")}).toBool());
    EXPECT_TRUE(Prop(r, "IsRightOf", {Ref("Behind")}).toBool());
    EXPECT_FALSE(Prop(r, "IsLeftOf", {Ref("Behind")}).toBool());
}

TEST(EditParabola, StraightFormsAnswerTheLinesNames)
{
    FixtureOwner owner;
    // The second point is 0.1 higher over a run of 4, which still counts as level.
    TQMXXYGraphEditParabola *level = addParabola(owner, "L", {1, 4}, {5, 4.1});
    EXPECT_TRUE(Prop(level, "IsHorizontal").toBool());
    EXPECT_FALSE(Prop(level, "IsVertical").toBool());
    const Variant slope = Prop(level, "Slope");
    // The slope is an integer zero, not a small real number worked out from the two points.
    EXPECT_TRUE(slope.isInteger());
    EXPECT_EQ(slope.toInt(), 0);
    EXPECT_TRUE(Prop(level, "HasZeroSlope").toBool());
    EXPECT_FALSE(Prop(level, "HasNegativeSlope").toBool());
    EXPECT_FALSE(Prop(level, "HasPositiveSlope").toBool());
    EXPECT_TRUE(Prop(level, "HasSlope", {Variant(0)}).toBool());
    EXPECT_FALSE(Prop(level, "HasSlope", {Variant(0.01)}).toBool());
    EXPECT_TRUE(Prop(level, "IsLine", {Variant(0), Variant(4)}).toBool());
    EXPECT_FALSE(Prop(level, "IsLine", {Variant(0), Variant(4.5)}).toBool());
    EXPECT_TRUE(Prop(level, "IsLinear").toBool());
    EXPECT_TRUE(Prop(level, "HasYIntercept", {Variant(4)}).toBool());
    // The line's height is that of the vertex, 4; the second point's 4.1 is not accepted.
    EXPECT_FALSE(Prop(level, "HasYIntercept", {Variant(4.1)}).toBool());
    owner.Add("line", "M", {{0, 1}, {6, 1}});
    EXPECT_TRUE(Prop(level, "IsParallelTo", {Ref("M")}).toBool());

    // Only 0.1 of sideways run over a height of 5, so this one counts as a vertical line, which no
    // slope and intercept can describe.
    TQMXXYGraphEditParabola *plumb = addParabola(owner, "V", {3, 1}, {3.1, 6});
    EXPECT_TRUE(Prop(plumb, "IsVertical").toBool());
    EXPECT_TRUE(Prop(plumb, "HasInfSlope").toBool());
    EXPECT_FALSE(Prop(plumb, "IsLine", {Variant(0), Variant(1)}).toBool());
    EXPECT_FALSE(Prop(plumb, "IsParallelTo", {Ref("M")}).toBool());

    // A sideways parabola made level is a ray from its vertex: it has a y
    // intercept only when the ray reaches x = 0.
    EXPECT_FALSE(Prop(addParabola(owner, "RR", {2, 4}, {6, 4}, true), "HasYIntercept", {Variant(4)}).toBool());
    EXPECT_TRUE(Prop(addParabola(owner, "RL", {2, 4}, {-1, 4}, true), "HasYIntercept", {Variant(4)}).toBool());
    // Curves are not parallel to anything.
    TQMXXYGraphEditParabola *curve = addParabola(owner, "C", {0, 0}, {2, 1});
    EXPECT_FALSE(Prop(curve, "IsParallelTo", {Ref("M")}).toBool());
    // y = 0 touches the curve at its vertex, but that does not make the curve a line.
    EXPECT_FALSE(Prop(curve, "IsLine", {Variant(0), Variant(0)}).toBool());
}

TEST(EditParabola, Tangency)
{
    FixtureOwner owner;
    TQMXXYGraphEditParabola *p = addParabola(owner, "P", {0, 0}, {2, 1}); // y = x^2 / 4
    owner.Add("line", "T", {{2, 1}, {4, 3}});  // y = x - 1 touches at (2, 1)
    owner.Add("line", "S", {{3, 1}, {5, 3}});  // y = x - 2 misses
    owner.Add("line", "V", {{1, 0}, {1, 5}});
    // x^2 / 4 = x - 1 gives (x - 2)^2 = 0, one double root. With x - 2 instead there is no real
    // root.
    EXPECT_TRUE(p->IsTangentTo({Ref("T")}));
    EXPECT_FALSE(p->IsTangentTo({Ref("S")}));
    // x = 1 meets the curve once, at (1, 0.25), but crosses it there, and a single meeting point
    // is not enough.
    EXPECT_FALSE(p->IsTangentTo({Ref("V")}));
    // The question can also be put to the line, with the same answer.
    EXPECT_TRUE(Prop(owner.FindEditObject("T"), "IsTangentTo", {Ref("P")}).toBool());

    TQMXXYGraphEditParabola *r = addParabola(owner, "R", {5, 5}, {7, 7}, true);
    owner.Add("line", "W", {{5.1, 0}, {5.1, 9}});
    EXPECT_TRUE(r->IsTangentTo({Ref("W")}));
    // An exactly level parabola has no focal parameter: the rule fails.
    addParabola(owner, "Flat", {1, 4}, {5, 4});
    // Asked directly the error reaches the caller; inside a rule, below, it turns into a plain
    // false, whichever of the two shapes is asked.
    EXPECT_EQ(ErrorOf([&] { owner.FindEditObject("Flat")->IsTangentTo({Ref("T")}); }),
              "Floating point division by zero");
    EXPECT_FALSE(owner.RuleHolds("@Flat.IsTangentTo(@T)"));
    EXPECT_FALSE(owner.RuleHolds("@T.IsTangentTo(@Flat)"));
}
