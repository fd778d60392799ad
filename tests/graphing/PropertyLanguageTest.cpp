/*
 * Checks the property queries that graph objects answer by name, first called directly on an
 * object and then written as conditions for the expression engine. Each test puts named shapes
 * into a FixtureOwner, asks one of them by property name and argument list, and compares the
 * returned value or the text of the error raised. A point query without arguments returns a point
 * or a coordinate; given arguments, it returns whether they match. The last test has the engine
 * resolve @Name against the objects of the same owner.
 */
#include "graphing/GraphingFixture.h"

#include <cmath>

using namespace graphingtest;

namespace {

double X(const Variant &v) { return TQMXXYGraphEditObject::PointValueX(v); }
double Y(const Variant &v) { return TQMXXYGraphEditObject::PointValueY(v); }

} // namespace

TEST(PropertyLanguage, CheckAcceptsTableNamesInAnyCaseWithEnoughArguments)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *a = owner.Add("polyline", "A", {{0, 0}, {1, 1}});
    EXPECT_NO_THROW(a->CheckProperty("hASpOINT", 2));
    EXPECT_NO_THROW(a->CheckProperty("YMinEndPt.x", 0));
    EXPECT_NO_THROW(a->CheckProperty("HasVertices", 0));
    // Passing this check does not promise a result: IntPt is accepted here without arguments, but
    // evaluating it that way raises an error, as ArgumentForms shows.
    EXPECT_NO_THROW(a->CheckProperty("IntPt", 0));
    // The count in the table is a minimum, and the text keeps the singular "argument" even for 2.
    EXPECT_EQ(ErrorOf([&] { a->CheckProperty("HasPoint", 1); }), "@A.HasPoint needs at least 2 argument.");
    EXPECT_EQ(ErrorOf([&] { a->CheckProperty("IsTangentTo", 0); }), "@A.IsTangentTo needs at least 1 argument.");
    EXPECT_EQ(ErrorOf([&] { a->CheckProperty("Foo", 3); }), "@A.Foo is not a valid property");
    // Names the base evaluates but does not accept, and suffixes it does not list.
    EXPECT_EQ(ErrorOf([&] { a->CheckProperty("IsConcave", 0); }), "@A.IsConcave is not a valid property");
    EXPECT_EQ(ErrorOf([&] { a->CheckProperty("FofX.x", 1); }), "@A.FofX.x is not a valid property");
}

TEST(PropertyLanguage, EndPointsPreferTheLastAndExtremesTheFirst)
{
    FixtureOwner owner;
    // Both ends lie at y = 2, so the tie decides: the end-point query gives x = 5, the other x =
    // 1.
    TQMXXYGraphEditObject *h = owner.Add("polyline", "H", {{1, 2}, {5, 2}});
    EXPECT_EQ(X(Prop(h, "YMinEndPt")), 5);
    EXPECT_EQ(X(Prop(h, "YMinPt")), 1);
    // The lowest point (4, 1) is no end, which separates the two families: YMinEndPt weighs just
    // (2, 8) and (6, 3) and gives x = 6, YMinPt gives x = 4.
    TQMXXYGraphEditObject *v = owner.Add("polyline", "V", {{2, 8}, {4, 1}, {6, 3}});
    EXPECT_EQ(Prop(v, "YMinEndPt.x").toDouble(), 6);
    EXPECT_EQ(Prop(v, "ymaxendpt.Y").toDouble(), 8);
    EXPECT_EQ(Prop(v, "XMinEndPt.x").toDouble(), 2);
    EXPECT_EQ(Prop(v, "XMaxEndPt.x").toDouble(), 6);
    EXPECT_EQ(Prop(v, "YMinPt.x").toDouble(), 4);
    EXPECT_EQ(Prop(v, "YMaxPt.y").toDouble(), 8);
    EXPECT_EQ(Prop(v, "XMinPt.y").toDouble(), 8);
    EXPECT_EQ(Prop(v, "XMaxPt.y").toDouble(), 3);
}

TEST(PropertyLanguage, PointResultsAreComparedWithTheirArguments)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *v = owner.Add("polyline", "V", {{2, 8}, {4, 1}, {6, 3}});
    // The lower end of V is (6, 3). An argument of 6.2 is 0.2 away and matches, 6.4 is 0.4 away
    // and does not. MidPt with two pairs averages them first: (0, 0) and (8, 2) give (4, 1).
    struct Case {
        const char *name;
        VariantArray args;
        bool expected;
    } cases[] = {
        {"YMinEndPt.x", {Variant(6.2)}, true},        // within 0.3 on a 0-10 axis
        {"YMinEndPt.x", {Variant(6.4)}, false},
        {"YMinEndPt.y", {Pair(0, 3.25)}, true},        // the pair's y is used
        {"YMinEndPt", {Pair(6.1, 3.1)}, true},
        {"YMinEndPt", {Pair(6.1, 3.4)}, false},
        {"YMinEndPt", {Variant(6)}, false},            // a number is no point
        {"MidPt", {Pair(0, 0), Pair(8, 2)}, true},     // (4, 1) on the segment
        {"MidPt", {Pair(0, 2), Pair(8, 2)}, false},
        {"MidPt.x", {Pair(0, 2), Pair(8, 2)}, false},  // two arguments ignore the suffix
    };
    for (const Case &c : cases)
        EXPECT_EQ(Prop(v, c.name, c.args).toBool(), c.expected) << c.name;
}

TEST(PropertyLanguage, ValuesOfShapeQueries)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *p = owner.Add("polyline", "P", {{1, 1}, {3, 5}});
    EXPECT_EQ(Prop(p, "").toString(), "@P");
    // P follows y = 2x - 1, so x = 2 gives 3, and y = 3 gives back x = 2.
    EXPECT_DOUBLE_EQ(Prop(p, "Y", {Variant(2)}).toDouble(), 3);
    EXPECT_DOUBLE_EQ(Prop(p, "X", {Pair(9, 3)}).toDouble(), 2); // the pair's y
    // P covers y from 1 to 5, so 9 has no x. NaN compares unequal even to itself, hence isnan
    // instead of an equality check.
    EXPECT_TRUE(std::isnan(Prop(p, "X", {Variant(9)}).toDouble()));
    EXPECT_TRUE(Prop(p, "XIntercept").isEmpty()); // never reaches y = 0
    // Without an intercept the question about its sign is answered with false, not with an error.
    EXPECT_FALSE(Prop(p, "HasNegativeXIntercept").toBool());
    EXPECT_DOUBLE_EQ(X(Prop(p, "FofX", {Variant(2)})), 2);
    EXPECT_DOUBLE_EQ(Y(Prop(p, "FofX", {Variant(2)})), 3);
    EXPECT_DOUBLE_EQ(X(Prop(p, "FofY", {Variant(3)})), 2);
    EXPECT_DOUBLE_EQ(X(Prop(p, "MidPt")), 2);
    EXPECT_DOUBLE_EQ(Prop(p, "MidPt.y").toDouble(), 3);
    EXPECT_TRUE(Prop(p, "IsSolid").toBool());
    EXPECT_FALSE(Prop(p, "IsDashed").toBool());
    EXPECT_TRUE(Prop(p, "Foo").isEmpty()); // an unknown name leaves no value

    // Q follows y = x - 1 and crosses the axes at (1, 0) and (0, -1).
    TQMXXYGraphEditObject *q = owner.Add("polyline", "Q", {{-2, -3}, {2, 1}});
    EXPECT_DOUBLE_EQ(Prop(q, "XIntercept").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Prop(q, "YIntercept").toDouble(), -1);
    EXPECT_TRUE(Prop(q, "HasPositiveXIntercept").toBool());
    EXPECT_TRUE(Prop(q, "HasNegativeYIntercept").toBool());
    EXPECT_FALSE(Prop(q, "HasPositiveYIntercept").toBool());
}

TEST(PropertyLanguage, ArgumentForms)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *p = owner.Add("polyline", "P", {{0, 0}, {4, 4}});
    EXPECT_TRUE(Prop(p, "PassesThrough", {Pair(2, 2.2)}).toBool());
    EXPECT_TRUE(Prop(p, "PassesThrough", {Variant(2), Variant(2.2)}).toBool());
    EXPECT_FALSE(Prop(p, "PassesThrough", {Variant(2), Variant(3)}).toBool());
    // Three loose numbers form neither one pair nor one x and y, so they raise the same error as a
    // single number.
    EXPECT_EQ(ErrorOf([&] { Prop(p, "PassesThrough", {Variant(1), Variant(1), Variant(1)}); }),
              "@P.PassesThrough needs at least 2 argument.");
    EXPECT_EQ(ErrorOf([&] { Prop(p, "PassesThrough", {Variant(1)}); }), "@P.PassesThrough needs at least 2 argument.");
    EXPECT_EQ(ErrorOf([&] { Prop(p, "IntPt"); }), "@P.IntPt needs at least 1 argument.");
    EXPECT_EQ(ErrorOf([&] { Prop(p, "HasPoint", {Variant(1)}); }), "@P.HasPoint needs at least 2 argument.");
    EXPECT_FALSE(Prop(p, "HasVertices").toBool());
    // Order is free and two arguments may share a vertex: (4.1, 3.9) matches (4, 4), while (0, 0)
    // and (0.2, 0) both match (0, 0).
    EXPECT_TRUE(Prop(p, "HasVertices", {Pair(4.1, 3.9), Pair(0, 0), Pair(0.2, 0)}).toBool());
    // A plain number among the pairs makes the answer false and raises nothing.
    EXPECT_FALSE(Prop(p, "HasVertices", {Pair(4, 4), Variant(1)}).toBool());
    EXPECT_TRUE(Prop(p, "HasPoint", {Variant(0.2), Variant(-0.25)}).toBool());
    EXPECT_FALSE(Prop(p, "HasPoint", {Variant(2), Variant(2)}).toBool()); // not a defining point
}

TEST(PropertyLanguage, IntersectionPointOfCrossingLines)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *a = owner.Add("line", "A", {{0, 0}, {4, 4}});
    owner.Add("line", "B", {{0, 3}, {3, 0}});
    // The lines y = x and y = 3 - x meet at x = 1.5.
    EXPECT_DOUBLE_EQ(Prop(a, "IntPt.x", {Ref("B")}).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(Prop(a, "IntPt.y", {Ref("B")}).toDouble(), 1.5);
    // A reference that finds no object is reported against the property, not against the missing
    // name.
    EXPECT_EQ(ErrorOf([&] { Prop(a, "IntPt", {Ref("Nobody")}); }), "@A.IntPt is not a valid property");
}

TEST(PropertyLanguage, RulesReachObjectsThroughTheExpressionEngine)
{
    FixtureOwner owner;
    owner.Add("line", "A", {{1, 0}, {1, 9}});
    owner.Add("line", "B", {{4, 0}, {4, 9}});
    owner.Add("line", "L", {{3, 1}, {5, 7}});
    EXPECT_TRUE(owner.RuleHolds("@B.IsRightOf(@A)"));
    EXPECT_FALSE(owner.RuleHolds("@A.isrightof(@B)"));
    // L runs from (3, 1) to (5, 7). The inner parentheses make (5,7) one pair, so YMaxEndPt gets a
    // single argument.
    EXPECT_TRUE(owner.RuleHolds("@L.YMinEndPt.x(3) and @L.YMaxEndPt((5,7))"));
    EXPECT_TRUE(owner.RuleHolds("@L.MidPt.x = 4"));
    EXPECT_EQ(owner.Evaluate("@A").toString(), "@A");
    // Parse-time errors reject the rule, with the property language's texts.
    EXPECT_TRUE(ErrorOf([&] { owner.Evaluate("@A.IsUp"); }).contains("@A.IsUp is not a valid property"));
    EXPECT_TRUE(ErrorOf([&] { owner.Evaluate("@A.IsRightOf"); }).contains("@A.IsRightOf needs at least 1 argument."));
    EXPECT_TRUE(ErrorOf([&] { owner.Evaluate("@C.IsRightOf(@A)"); }).contains("Object <C> not found"));
    // A division by zero fails the rule and goes no further.
    EXPECT_FALSE(owner.RuleHolds("@A.Slope > 0"));
    // The error ends the whole condition before "not" can turn a false into a true. Evaluate
    // passes the same error on, where RuleHolds answers false.
    EXPECT_FALSE(owner.RuleHolds("not (@A.Slope > 0)"));
    EXPECT_TRUE(ErrorOf([&] { owner.Evaluate("@A.Slope"); }).contains("Floating point division by zero"));
}
