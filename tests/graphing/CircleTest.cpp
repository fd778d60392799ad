/*
 * Asks a circle on an XY graph the questions a problem can put to it, by property name and
 * argument list, and checks the answers and the error texts. Each test builds its objects through
 * a fixture from a centre and a point on the circle, and other objects are referred to by name.
 * Questions about radius, centre and tangency allow a small tolerance, while containment compares
 * exactly. Too few arguments raise an error, but an unknown object or an argument of the wrong
 * kind simply gives false.
 */
#include "graphing/GraphingFixture.h"

#include "graphing/shapes/circle/QMXXYGraphEditCircle.h"

using namespace graphingtest;

TEST(EditCircle, CentreAndRadius)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *c = owner.Add("circle", "C", {{0, 0}, {3, 4}});
    // The second point lies on the circle, so the radius is sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_DOUBLE_EQ(Prop(c, "Radius").toDouble(), 5);
    EXPECT_EQ(Prop(c, "CenterX").toDouble(), 0);
    // Property names are matched without regard to case.
    EXPECT_EQ(Prop(c, "centery").toDouble(), 0);
    // A radius that is 0.2 off is accepted and one that is 0.4 off is not.
    EXPECT_TRUE(Prop(c, "HasRadius", {Variant(5.2)}).toBool());
    EXPECT_FALSE(Prop(c, "HasRadius", {Variant(5.4)}).toBool());
    // A point may be given as two numbers or as one pair.
    EXPECT_TRUE(Prop(c, "PassesThrough", {Variant(0), Variant(5.25)}).toBool());
    EXPECT_FALSE(Prop(c, "PassesThrough", {Pair(0, 5.5)}).toBool());
    EXPECT_TRUE(Prop(c, "HasCenter", {Variant(0.2), Variant(-0.2)}).toBool());
    EXPECT_FALSE(Prop(c, "HasCenter", {Variant(0.4), Variant(0)}).toBool());
    // The check lets HasCenter pass with one argument; evaluation needs two.
    EXPECT_NO_THROW(c->CheckProperty("HasCenter", 1));
    EXPECT_EQ(ErrorOf([&] { Prop(c, "HasCenter", {Variant(1)}); }), "@C.HasCenter needs at least 2 argument.");
    EXPECT_EQ(ErrorOf([&] { c->CheckProperty("Contains", 0); }), "@C.Contains needs at least 1 argument.");
    EXPECT_EQ(ErrorOf([&] { Prop(c, "IsUp"); }), "@C.IsUp is not a valid property");
}

TEST(EditCircle, IsCircleCrossesTheBoxAroundItsPoint)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *c = owner.Add("circle", "C", {{5, 5}, {8, 5}});
    EXPECT_TRUE(Prop(c, "IsCircle", {Pair(5, 5), Variant(3)}).toBool());
    EXPECT_TRUE(Prop(c, "IsCircle", {Pair(5.2, 4.9), Variant(3.1)}).toBool());
    EXPECT_FALSE(Prop(c, "IsCircle", {Pair(5, 5), Variant(3.5)}).toBool());
    EXPECT_FALSE(Prop(c, "IsCircle", {Pair(5.5, 5), Variant(3)}).toBool());
    // The first argument has to be a pair; a plain number is answered with false, whereas a
    // missing argument is an error.
    EXPECT_FALSE(Prop(c, "IsCircle", {Variant(5), Variant(3)}).toBool());
    EXPECT_EQ(ErrorOf([&] { Prop(c, "IsCircle", {Pair(5, 5)}); }), "@C.IsCircle needs at least 2 argument.");
}

TEST(EditCircle, Containment)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *c = owner.Add("circle", "C", {{0, 0}, {3, 4}});
    owner.Add("point", "On", {{5, 0}});
    // Both ends lie inside radius 5, at distances 2 and about 2.24 from the centre; the ends of
    // Out are at 6 and about 9.9.
    owner.Add("line", "Chord", {{-2, 0}, {2, 1}});
    owner.Add("line", "Out", {{6, 0}, {7, 7}});
    // A point exactly on the circle is neither inside nor outside.
    EXPECT_FALSE(Prop(c, "Contains", {Ref("On")}).toBool());
    EXPECT_FALSE(Prop(c, "DoesNotContain", {Ref("On")}).toBool());
    EXPECT_TRUE(Prop(c, "Contains", {Ref("Chord")}).toBool());
    EXPECT_FALSE(Prop(c, "DoesNotContain", {Ref("Chord")}).toBool());
    EXPECT_TRUE(Prop(c, "DoesNotContain", {Ref("Out")}).toBool());
    // No tolerance applies here: 4.99 is inside and 5.01 outside a radius of 5.
    EXPECT_TRUE(Prop(c, "Contains", {Pair(4.99, 0)}).toBool());
    EXPECT_TRUE(Prop(c, "DoesNotContain", {Pair(5.01, 0)}).toBool());
    EXPECT_FALSE(Prop(c, "Contains", {Ref("Nobody")}).toBool());
    EXPECT_FALSE(Prop(c, "Contains", {Variant(1)}).toBool());
}

TEST(EditCircle, SidesOfAPoint)
{
    FixtureOwner owner;
    // The circle spans 4 to 6 on both axes, and the whole of it has to clear the point. W at x = 3
    // is left of 4, so the circle is right of it, but Near at 4.5 falls within the span and is on
    // neither side.
    TQMXXYGraphEditObject *c = owner.Add("circle", "C", {{5, 5}, {6, 5}});
    owner.Add("point", "W", {{3, 5}});
    owner.Add("point", "E", {{7, 5}});
    owner.Add("point", "Near", {{4.5, 5}});
    owner.Add("point", "S", {{5, 3.5}});
    EXPECT_TRUE(Prop(c, "IsRightOf", {Ref("W")}).toBool());
    EXPECT_TRUE(Prop(c, "IsLeftOf", {Ref("E")}).toBool());
    EXPECT_FALSE(Prop(c, "IsRightOf", {Ref("Near")}).toBool());
    EXPECT_FALSE(Prop(c, "IsLeftOf", {Ref("Near")}).toBool());
    EXPECT_TRUE(Prop(c, "IsAbove", {Ref("S")}).toBool());
    EXPECT_FALSE(Prop(c, "IsBelow", {Ref("S")}).toBool());
    EXPECT_FALSE(Prop(c, "IsRightOf", {Ref("Nobody")}).toBool());
}

TEST(EditCircle, TangencyIsTheDistanceOfTheLineFromTheCentre)
{
    // Radius 1 at (5, 5) on the 0-10 axes: 0.1 in scaled units, and the
    // tolerance 0.03 is 0.3 in axis units either side of the circle.
    FixtureOwner owner;
    TQMXXYGraphEditObject *c = owner.Add("circle", "C", {{5, 5}, {6, 5}});
    struct Case {
        // For example, height 6.25 is 1.25 from the centre, 0.25 off the radius, and passes; 5.5
        // and 6.5 are both 0.5 off and fail. Height 5 runs through the centre.
        double height;
        bool tangent;
    } cases[] = {{6, true}, {6.25, true}, {3.8, true}, {5, false}, {5.5, false}, {6.5, false}, {7.5, false}};
    for (const Case &k : cases) {
        // Whole heights give names without decimals, such as H6 and H5, which are looked up again
        // at the end.
        const QString name = QStringLiteral("H%1").arg(k.height);
        owner.Add("line", name, {{1, k.height}, {2, k.height}}); // the whole line counts
        EXPECT_EQ(c->IsTangentTo({Ref(name)}), k.tangent) << k.height;
    }
    // This line is 0.9 from the centre, within tolerance of the radius 1.
    owner.Add("line", "V", {{4.1, 0}, {4.1, 1}});
    // The line satisfies x + y = 10 + sqrt(2), so its distance from (5, 5) is sqrt(2) / sqrt(2) =
    // 1, an exact tangent that is parallel to neither axis.
    owner.Add("line", "Slant", {{5, 5 + std::sqrt(2.0)}, {6, 4 + std::sqrt(2.0)}});
    EXPECT_TRUE(c->IsTangentTo({Ref("V")}));
    EXPECT_TRUE(c->IsTangentTo({Ref("Slant")}));
    EXPECT_FALSE(c->IsTangentTo({Ref("Nobody")}));
    // A line asked about the circle hands the question over.
    EXPECT_TRUE(Prop(owner.FindEditObject("H6"), "IsTangentTo", {Ref("C")}).toBool());
    EXPECT_FALSE(Prop(owner.FindEditObject("H5"), "IsTangentTo", {Ref("C")}).toBool());
}
