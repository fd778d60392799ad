// The point, region, text, filled shapes and the two smooth curves.
#include "graphing/GraphingFixture.h"

#include "graphing/shapes/curve/QMXXYGraphEditCurve3.h"
#include "graphing/shapes/curve/QMXXYGraphEditCurve4.h"
#include "graphing/shapes/point/QMXXYGraphEditPoint.h"
#include "graphing/shapes/text/QMXXYGraphEditText.h"
#include "platform/xml/XmlDom.h"

using namespace graphingtest;

TEST(EditPoint, CoordinatesAndTolerances)
{
    // A point and a region marker answer alike.
    for (const char *type : {"point", "region"}) {
        SCOPED_TRACE(type);
        FixtureOwner owner;
        TQMXXYGraphEditObject *p = owner.Add(type, "P", {{2, 3}});
        ASSERT_TRUE(dynamic_cast<TQMXXYGraphEditPoint *>(p));
        EXPECT_EQ(Prop(p, "X").toDouble(), 2);
        EXPECT_EQ(Prop(p, "y", {Variant(7)}).toDouble(), 3); // arguments are ignored
        // X is 2, so the test allows a gap of 0.2 and refuses one of 0.4. The match is
        // deliberately loose, since a student places the point by hand on a grid.
        EXPECT_TRUE(Prop(p, "HasX", {Variant(2.2)}).toBool());
        EXPECT_FALSE(Prop(p, "HasX", {Variant(2.4)}).toBool());
        // Given a pair, HasY looks at the second item: 3 matches Y, while 7 is far from both
        // coordinates and would fail if it were used.
        EXPECT_TRUE(Prop(p, "HasY", {Pair(7, 3)}).toBool());
        // Two pairs are the ends of a segment. The one from (0,0) to (4,6) has (2,3) as its
        // midpoint; the one from (0,0) to (4,0) runs 3 units below the point.
        EXPECT_TRUE(Prop(p, "Intersects", {Pair(0, 0), Pair(4, 6)}).toBool());
        EXPECT_FALSE(Prop(p, "Intersects", {Pair(0, 0), Pair(4, 0)}).toBool());
        // A single pair is compared as a point, here 0.1 off on each axis. A lone number or a name
        // that resolves to nothing answers false and does not raise.
        EXPECT_TRUE(Prop(p, "Intersects", {Pair(2.1, 3.1)}).toBool());
        EXPECT_FALSE(Prop(p, "Intersects", {Variant(1)}).toBool());
        EXPECT_FALSE(Prop(p, "Intersects", {Ref("Nobody")}).toBool());
        // The names L and M can be used again in the second pass because the owner is made anew
        // for each type. L runs through the point at y = 3, M lies 3 below it.
        owner.Add("line", "L", {{0, 3}, {10, 3}});
        owner.Add("line", "M", {{0, 0}, {10, 0}});
        EXPECT_TRUE(Prop(p, "Intersects", {Ref("L")}).toBool());
        EXPECT_FALSE(Prop(p, "Intersects", {Ref("M")}).toBool());
        // The base's names still answer; unknown ones raise.
        EXPECT_TRUE(Prop(p, "MidPt", {Pair(2, 3)}).toBool());
        // A missing argument is reported both when the property is evaluated and when it is only
        // checked with a count of 0, so a bad rule can be found without running it.
        EXPECT_EQ(ErrorOf([&] { Prop(p, "HasX"); }), "@P.HasX needs at least 1 argument.");
        EXPECT_EQ(ErrorOf([&] { p->CheckProperty("HasY", 0); }), "@P.HasY needs at least 1 argument.");
        EXPECT_EQ(ErrorOf([&] { Prop(p, "IsUp"); }), "@P.IsUp is not a valid property");
    }
}

TEST(EditPoint, SideOfAConicIsAskedOfTheConic)
{
    FixtureOwner owner;
    owner.Add("point", "P", {{8, 5}});
    owner.Add("point", "Q", {{5, 5}});
    owner.Add("circle", "C", {{5, 5}, {7, 5}});
    for (const char *pair : {"P", "Q"}) {
        SCOPED_TRACE(pair);
        const QString p = QLatin1String(pair);
        // Each phrase is compared with its mirror image asked of the circle, so the two ways of
        // writing a rule cannot drift apart.
        EXPECT_EQ(owner.RuleHolds("@" + p + ".IsRightOf(@C)"), owner.RuleHolds("@C.IsLeftOf(@" + p + ")"));
        EXPECT_EQ(owner.RuleHolds("@" + p + ".IsAbove(@C)"), owner.RuleHolds("@C.IsBelow(@" + p + ")"));
    }
    // The comparisons above would also hold if both sides were wrong alike, so two answers are
    // fixed here. The circle's radius is 2 and its right edge is at x = 7: P at 8 is beyond it, Q
    // is the centre.
    EXPECT_TRUE(owner.RuleHolds("@P.IsRightOf(@C)"));
    EXPECT_FALSE(owner.RuleHolds("@Q.IsRightOf(@C)"));
}

TEST(EditShapes, TextTriangleRectanglePolygon)
{
    FixtureOwner owner;
    auto *text = owner.AddAs<TQMXXYGraphEditText>("text", "T", {{1, 2}});
    ASSERT_TRUE(text);
    EXPECT_TRUE(Prop(text, "MidPt", {Pair(1, 2)}).toBool());
    EXPECT_EQ(ErrorOf([&] { Prop(text, "IsUp"); }), "@T.IsUp is not a valid property");

    TQMXXYGraphEditObject *rect = owner.Add("rectangle", "R", {{0, 0}, {4, 2}});
    // Only (0,0) and (4,2) are stored; the other two corners are derived by swapping their
    // coordinates.
    EXPECT_TRUE(Prop(rect, "HasVertices", {Pair(0, 2), Pair(4, 0)}).toBool());
    // The corner (4,0) does not count as passed through, although the centre (2,1) does: the
    // centre lies on the straight line between the two stored points and the corner does not.
    EXPECT_FALSE(Prop(rect, "PassesThrough", {Variant(4), Variant(0)}).toBool());
    EXPECT_TRUE(Prop(rect, "PassesThrough", {Variant(2), Variant(1)}).toBool());

    // The closing side (third vertex back to the first) is not part of the shape.
    TQMXXYGraphEditObject *tri = owner.Add("triangle", "Tr", {{0, 0}, {8, 0}, {8, 8}});
    EXPECT_FALSE(Prop(tri, "PassesThrough", {Variant(4), Variant(4)}).toBool());
    EXPECT_TRUE(Prop(tri, "PassesThrough", {Variant(8), Variant(4)}).toBool());
    EXPECT_EQ(ErrorOf([&] { Prop(tri, "Foo"); }), "@Tr.Foo is not a valid property");

    TQMXXYGraphEditObject *poly = owner.Add("polygon", "Pg", {{0, 0}, {1, 1}, {2, 0}});
    // An unknown name on a polygon gives an empty value, where the triangle above raises an error.
    EXPECT_TRUE(Prop(poly, "Foo").isEmpty());
}

TEST(EditShapes, TextKeepsItsTextInXml)
{
    FixtureOwner owner;
    for (const QString &value : {QString(), QStringLiteral("Demand")}) {
        TQMXXYGraphEditText text(&owner);
        text.Text = value;
        text.AddPoint()->SetValue({1, 2});
        xml::XmlDocument doc;
        xml::XmlElement element = doc.createRoot(QStringLiteral("object"));
        text.WriteXml(element);
        // The attribute is written even for an empty text, which the first pass of the loop
        // checks.
        EXPECT_TRUE(element.hasAttribute("text"));
        TQMXXYGraphEditText back(&owner);
        back.ReadXml(element);
        EXPECT_EQ(back.Text, value);
        EXPECT_EQ(back.GetPointCount(), 1);
    }
}

TEST(EditCurves, ThreePointCurve)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *cap = owner.Add("curve3", "C", {{0, 0}, {1, 1}, {2, 0}});
    // The middle point (1,1) lies above the chord from (0,0) to (2,0), which makes the curve a cap
    // and therefore concave.
    EXPECT_TRUE(Prop(cap, "IsInvertedUShaped").toBool());
    EXPECT_TRUE(Prop(cap, "IsConcave").toBool());
    EXPECT_FALSE(Prop(cap, "IsUShaped").toBool());
    EXPECT_FALSE(Prop(cap, "IsConvex").toBool());
    EXPECT_TRUE(Prop(cap, "HasNoInflections").toBool());
    // A reference that resolves to nothing answers true here, unlike Intersects on a point, which
    // answers false. Leaving the argument out is still an error.
    EXPECT_TRUE(Prop(cap, "IsParallelTo", {Ref("Nobody")}).toBool());
    EXPECT_EQ(ErrorOf([&] { Prop(cap, "IsParallelTo"); }), "@C.IsParallelTo needs at least 1 argument.");
    // "HasSlope" evaluates but does not pass the check.
    EXPECT_EQ(ErrorOf([&] { cap->CheckProperty("HasSlope", 1); }), "@C.HasSlope is not a valid property");
    EXPECT_NO_THROW(Prop(cap, "HasSlope", {Variant(1)}));
    EXPECT_EQ(ErrorOf([&] { Prop(cap, "Foo"); }), "@C.Foo is not a valid property");

    const auto samples = cap->GetDefiningPoints();
    ASSERT_EQ(samples.size(), 100u);
    EXPECT_NEAR(samples.front().X, 0, 1e-12);
    EXPECT_NEAR(samples.back().X, 2, 1e-9);
    EXPECT_NEAR(samples.back().Y, 0, 1e-9);
    // The curve passes through its middle point.
    EXPECT_TRUE(Prop(cap, "PassesThrough", {Variant(1), Variant(1)}).toBool());

    TQMXXYGraphEditObject *straight = owner.Add("curve3", "S", {{0, 0}, {1, 1}, {2, 2}});
    // The middle point lies on the chord itself, so there is no bend to either side and the curve
    // counts as linear with slope 1.
    EXPECT_FALSE(Prop(straight, "IsConcave").toBool());
    EXPECT_FALSE(Prop(straight, "IsConvex").toBool());
    EXPECT_TRUE(Prop(straight, "IsLinear").toBool());
    EXPECT_TRUE(Prop(straight, "HasPositiveSlope").toBool());
    // A vertical chord is neither.
    TQMXXYGraphEditObject *upright = owner.Add("curve3", "V", {{1, 0}, {2, 1}, {1, 2}});
    // Both ends have X = 1, so the chord has no side above or below it, even though the middle
    // point is off it at X = 2.
    EXPECT_FALSE(Prop(upright, "IsConcave").toBool());
    EXPECT_FALSE(Prop(upright, "IsConvex").toBool());
}

TEST(EditCurves, FourPointCurve)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *c = owner.Add("curve4", "C", {{3, 0}, {0, 0}, {1, 2}, {2, 2}});
    const auto samples = c->GetDefiningPoints();
    ASSERT_EQ(samples.size(), 100u);
    // The first point given is (3,0), yet the samples run from X = 0 to X = 3: the points are
    // taken in order of X, not in the order they were added.
    EXPECT_DOUBLE_EQ(samples.front().X, 0);
    EXPECT_DOUBLE_EQ(samples.back().X, 3);
    EXPECT_NEAR(samples.back().Y, 0, 1e-9);
    EXPECT_EQ(c->TypeName, "Curve4");
    // Unlike the three-point curve, this one accepts HasSlope in the check as well.
    EXPECT_NO_THROW(c->CheckProperty("HasSlope", 1));

    TQMXXYGraphEditObject *s = owner.Add("curve4", "S", {{0, 0}, {1, 2}, {2, -2}, {3, 0}});
    // The inner points lie on opposite sides of the chord y = 0, one at 2 and one at -2, so the
    // bend must change direction. In the hill below both are at 2 and it does not.
    EXPECT_FALSE(Prop(s, "HasNoInflections").toBool());
    TQMXXYGraphEditObject *hill = owner.Add("curve4", "H", {{0, 0}, {1, 2}, {2, 2}, {3, 0}});
    EXPECT_TRUE(Prop(hill, "HasNoInflections").toBool());
    EXPECT_TRUE(Prop(hill, "IsInvertedUShaped").toBool());
    EXPECT_TRUE(Prop(hill, "IsConcave").toBool());
    EXPECT_FALSE(Prop(hill, "IsUShaped").toBool());
    EXPECT_FALSE(Prop(hill, "SlopeIncreasingDecreasing").toBool());
    EXPECT_TRUE(Prop(hill, "IsParallelTo", {Ref("Nobody")}).toBool());
}

TEST(EditCurves, SlopeShapeOfAStraightLine)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *line = owner.Add("line", "L", {{0, 0}, {10, 5}});
    EXPECT_TRUE(line->HasNoInflections());
    EXPECT_FALSE(line->IsSlopeIncreasingDecreasing());
    EXPECT_FALSE(line->IsSlopeDecreasingIncreasing());
    // A curve whose slope only rises then only falls.
    TQMXXYGraphEditObject *s = owner.Add("curve4", "S", {{0, 0}, {3, 1}, {6, 9}, {9, 10}});
    // From point to point the slopes are 1/3, 8/3 and 1/3, so the order of rise and fall matters:
    // the opposite question must answer false.
    EXPECT_TRUE(s->IsSlopeIncreasingDecreasing());
    EXPECT_FALSE(s->IsSlopeDecreasingIncreasing());
}
