#include "graphing/GraphingFixture.h"

#include <cmath>
#include <numbers>

using namespace graphingtest;

namespace {

// A segment of length 2 from (x, y) at `degrees` on the 0-10 axes (so
// scaled and axis angles agree).
TQMXXYGraphEditObject *segmentAt(FixtureOwner &owner, const QString &name, double x, double y, double degrees)
{
    const double r = degrees * std::numbers::pi / 180;
    return owner.Add("polyline", name, {{x, y}, {x + 2 * std::cos(r), y + 2 * std::sin(r)}});
}

} // namespace

TEST(Predicates, SidesOfPoints)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *p = owner.Add("point", "P", {{2, 3}});
    owner.Add("point", "Q", {{1, 3}});
    EXPECT_TRUE(p->IsOnSide(0, Ref("Q")));
    EXPECT_FALSE(p->IsOnSide(1, Ref("Q")));
    EXPECT_FALSE(p->IsOnSide(2, Ref("Q")));
    EXPECT_FALSE(p->IsOnSide(3, Ref("Q")));
    // A one-point object and an ordered pair: the plain comparison.
    EXPECT_TRUE(p->IsOnSide(2, Pair(9, 2.99)));
    EXPECT_FALSE(p->IsOnSide(0, Pair(2, 0)));
    EXPECT_FALSE(p->IsOnSide(0, Ref("Nobody")));
    EXPECT_FALSE(p->IsOnSide(0, Variant(1)));
}

TEST(Predicates, SidesOfAPointAndAVerticalLine)
{
    FixtureOwner owner;
    owner.Add("line", "L", {{5, 2}, {5, 8}});
    TQMXXYGraphEditObject *p = owner.Add("point", "P", {{5.2, 4}}); // 2% of the range to the right
    EXPECT_TRUE(p->IsOnSide(0, Ref("L")));
    EXPECT_FALSE(p->IsOnSide(1, Ref("L")));
    // Asked the other way round the roles are exchanged.
    TQMXXYGraphEditObject *line = owner.FindEditObject("L");
    EXPECT_TRUE(line->IsOnSide(1, Ref("P")));
    EXPECT_FALSE(line->IsOnSide(0, Ref("P")));
    // A point right of the line but above its top end has nothing to be right of.
    EXPECT_FALSE(owner.Add("point", "High", {{6, 9}})->IsOnSide(0, Ref("L")));
}

TEST(Predicates, SegmentRightOfALineNeedsOverlappingHeights)
{
    FixtureOwner owner;
    owner.Add("line", "Long", {{3, 1}, {3, 6}});
    EXPECT_TRUE(owner.Add("line", "Beside", {{4, 5}, {6, 7}})->IsOnSide(0, Ref("Long")));
    EXPECT_FALSE(owner.Add("line", "Above", {{4, 7}, {6, 9}})->IsOnSide(0, Ref("Long")));
    EXPECT_FALSE(owner.Add("line", "Across", {{2, 4}, {6, 4}})->IsOnSide(0, Ref("Long")));
    // Below a slanted line; a vertical line has no width to be below of.
    owner.Add("line", "Slant", {{2, 4}, {6, 6}});
    EXPECT_TRUE(owner.Add("line", "Under", {{1, 0.5}, {9, 0.2}})->IsOnSide(3, Ref("Slant")));
    EXPECT_FALSE(owner.FindEditObject("Under")->IsOnSide(2, Ref("Slant")));
    EXPECT_FALSE(owner.FindEditObject("Under")->IsOnSide(3, Ref("Long")));
}

TEST(Predicates, SideOfAnObjectAgainstAnOrderedPair)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *l = owner.Add("line", "L", {{5, 2}, {5, 8}});
    EXPECT_TRUE(l->IsOnSide(0, Pair(4, 5)));
    EXPECT_FALSE(l->IsOnSide(0, Pair(6, 5)));
    EXPECT_TRUE(l->IsOnSide(1, Pair(6, 5)));
    TQMXXYGraphEditObject *h = owner.Add("line", "H", {{8, 5}, {2, 5}}); // drawn right to left
    EXPECT_TRUE(h->IsOnSide(2, Pair(5, 4)));
    EXPECT_FALSE(h->IsOnSide(2, Pair(5, 6)));
    EXPECT_TRUE(h->IsOnSide(3, Pair(5, 6)));
}

TEST(Predicates, LongBoundariesAreNotCut)
{
    // A shape of many points still closes its side region.
    FixtureOwner owner;
    TQMXXYGraphEditObject *wave = owner.Add("polyline", "W", {});
    for (int i = 0; i <= 20000; ++i) {
        TKXGraphExprPt *pt = wave->AddPoint();
        pt->SetX(5 + 0.2 * std::sin(i * 0.01));
        pt->SetY(1 + 8.0 * i / 20000);
    }
    EXPECT_TRUE(owner.Add("point", "P", {{7, 5}})->IsOnSide(0, Ref("W")));
    EXPECT_TRUE(owner.Add("point", "Q", {{3, 5}})->IsOnSide(1, Ref("W")));
}

TEST(Predicates, SlopeBands)
{
    FixtureOwner owner;
    struct Case {
        double degrees;
        bool zero, positive, negative, infinite;
    } cases[] = {
        {45, false, true, false, false},  {89, false, false, false, true}, {87, false, true, false, true},
        {1, true, false, false, false},   {179, true, false, false, false}, {135, false, false, true, false},
        {225, false, true, false, false}, {270, false, false, false, true},
    };
    for (const Case &c : cases) {
        TQMXXYGraphEditObject *s = segmentAt(owner, QString::number(c.degrees), 4, 4, c.degrees);
        EXPECT_EQ(s->HasSlopeKind(0), c.zero) << c.degrees;
        EXPECT_EQ(s->HasSlopeKind(1), c.positive) << c.degrees;
        EXPECT_EQ(s->HasSlopeKind(2), c.negative) << c.degrees;
        EXPECT_EQ(s->HasSlopeKind(3), c.infinite) << c.degrees;
    }
    // Every segment must qualify.
    TQMXXYGraphEditObject *bent = owner.Add("polyline", "Bent", {{0, 0}, {2, 2 * std::tan(0.01745)}, {4, 0.4}});
    EXPECT_FALSE(bent->HasSlopeKind(0));
    // A given slope, on axes of different scales: measured in scaled units.
    owner.Ranges = {0, 10, 0, 100};
    EXPECT_TRUE(owner.Add("polyline", "S", {{0, 0}, {2, 20}})->HasSlopeKind(4, 10));
    EXPECT_FALSE(owner.FindEditObject("S")->HasSlopeKind(4, 12));
}

TEST(Predicates, TangencyOfSegments)
{
    FixtureOwner owner;
    owner.Add("polyline", "Base", {{2, 5}, {8, 5}});
    EXPECT_TRUE(segmentAt(owner, "Three", 4, 5.1, 3)->IsTangentTo({Ref("Base")}));
    EXPECT_FALSE(segmentAt(owner, "Five", 4, 5.1, 5)->IsTangentTo({Ref("Base")}));
    EXPECT_FALSE(segmentAt(owner, "Apart", 4, 5.5, 0)->IsTangentTo({Ref("Base")}));
    EXPECT_FALSE(segmentAt(owner, "Missing", 4, 5, 0)->IsTangentTo({Ref("Nobody")}));
    EXPECT_FALSE(segmentAt(owner, "Two", 4, 5, 0)->IsTangentTo({Ref("Base"), Ref("Base")}));
}

TEST(Predicates, IntersectionsReachSlightlyBeyondTheEnds)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *a = owner.Add("line", "A", {{0, 0}, {4, 0}});
    owner.Add("line", "Near", {{4.08, -1}, {4.08, 1}}); // 2% of A's length beyond its end
    owner.Add("line", "Far", {{4.2, -1}, {4.2, 1}});
    owner.Add("line", "Par", {{0, 1}, {4, 1}});
    EXPECT_TRUE(a->Intersects({Ref("Near")}));
    EXPECT_FALSE(a->Intersects({Ref("Far")}));
    EXPECT_FALSE(a->Intersects({Ref("Par")}));
    EXPECT_FALSE(a->Intersects({Ref("Nobody")}));
    EXPECT_TRUE(a->IntPt({Ref("Nobody")}).isEmpty());
    EXPECT_TRUE(a->Intersects({Pair(2, 0.2)}));                 // passes through
    EXPECT_TRUE(a->Intersects({Pair(1, -1), Pair(1, 1)}));      // against a segment
    EXPECT_FALSE(a->Intersects({Pair(1, 1), Pair(2, 1)}));
    EXPECT_TRUE(a->Intersects({Ref("Near"), Pair(4.08, 0.1)}));  // both pass through the point
    EXPECT_FALSE(a->Intersects({Ref("Near"), Pair(4.08, 0.9)}));
    EXPECT_FALSE(a->Intersects({Variant(1), Variant(2), Variant(3)}));
}

TEST(Predicates, SlopeShapeTests)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *line = owner.Add("line", "L", {{0, 0}, {8, 6}});
    EXPECT_TRUE(line->HasNoInflections());
    EXPECT_FALSE(line->IsSlopeIncreasingDecreasing());
    EXPECT_FALSE(line->IsSlopeDecreasingIncreasing());
    TQMXXYGraphEditObject *cap = owner.Add("polyline", "Cap", {{0, 0}, {2, 4}, {4, 5}, {6, 4}, {8, 0}});
    EXPECT_TRUE(cap->HasNoInflections());
    EXPECT_FALSE(cap->IsSlopeIncreasingDecreasing());
    TQMXXYGraphEditObject *s = owner.Add("polyline", "S", {{0, 0}, {2, 3}, {4, 4}, {6, 5}, {8, 8}});
    EXPECT_FALSE(s->HasNoInflections());
    EXPECT_TRUE(s->IsSlopeDecreasingIncreasing());
    EXPECT_FALSE(s->IsSlopeIncreasingDecreasing());
    EXPECT_TRUE(Prop(s, "SlopeDecreasingIncreasing").toBool());
}

// On a graph of 0-10 by 0-100 each coordinate is measured in its own axis's
// range: 0.2 in x and 2 in y are both 2% of the graph. A point at (5, 50),
// and segments ending there from the left and from below, against points
// offset from (5, 50). A point's own test takes each axis apart (a box);
// vertex matches and passing through take the distance (a circle).
TEST(Predicates, PointTestsOnUnequalAxesScaleEachAxisByItsOwnRange)
{
    FixtureOwner owner;
    owner.Ranges = {0, 10, 0, 100};
    TQMXXYGraphEditObject *point = owner.Add("point", "P", {{5, 50}});
    TQMXXYGraphEditObject *fromLeft = owner.Add("polyline", "H", {{1, 50}, {5, 50}});
    TQMXXYGraphEditObject *fromBelow = owner.Add("polyline", "V", {{5, 10}, {5, 50}});
    const struct {
        double dx, dy;
        bool inBox, inCircle;
    } cases[] = {
        {0.2, 0, true, true},     {0.4, 0, false, false}, {-0.2, 0, true, true},
        {0, 2, true, true},       {0, 4, false, false},   {0, -2.5, true, true},
        {0.25, 2.5, true, false}, {0.2, 2, true, true},
    };
    for (const auto &c : cases) {
        const double x = 5 + c.dx, y = 50 + c.dy;
        SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
        EXPECT_EQ(point->HasPoint(x, y), c.inBox);
        EXPECT_EQ(point->HasVertices({Pair(x, y)}), c.inCircle);
        EXPECT_EQ(point->PassesThrough(x, y), c.inCircle);
        // Off the ends of the segments, or beside them: the same distances.
        if (c.dx >= 0) {
            EXPECT_EQ(fromLeft->PassesThrough(x, y), c.inCircle);
        }
        if (c.dy >= 0) {
            EXPECT_EQ(fromBelow->PassesThrough(x, y), c.inCircle);
        }
    }
}

// A point level with either end of the other object's extent counts as
// beside it (the bounds are included); one a little beyond does not.
TEST(Predicates, SidesIncludeTheEndsOfTheOtherObjectsExtent)
{
    FixtureOwner owner;
    owner.Add("line", "Vertical", {{5, 2}, {5, 8}});
    owner.Add("line", "Level", {{2, 5}, {8, 5}});
    const struct {
        const char *other;
        int side;
        double x, y;
        bool expected;
    } cases[] = {
        {"Vertical", 0, 6, 2, true}, {"Vertical", 0, 6, 8, true}, {"Vertical", 0, 6, 8.1, false},
        {"Vertical", 1, 4, 2, true}, {"Vertical", 1, 4, 8, true}, {"Vertical", 1, 4, 1.9, false},
        {"Level", 2, 2, 6, true},    {"Level", 2, 8, 6, true},    {"Level", 2, 8.1, 6, false},
        {"Level", 3, 2, 4, true},    {"Level", 3, 8, 4, true},    {"Level", 3, 1.9, 4, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        TQMXXYGraphEditObject *p = owner.Add("point", QStringLiteral("P%1").arg(++n), {{c.x, c.y}});
        EXPECT_EQ(p->IsOnSide(c.side, Ref(QString::fromLatin1(c.other))), c.expected)
            << "(" << c.x << ", " << c.y << ") side " << c.side << " of " << c.other;
    }
}
