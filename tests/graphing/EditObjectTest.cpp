/*
 * Checks the edit models of graph objects, from the XML they read and write to the geometry worked
 * out from their points. A FixtureOwner stands in for the grapher: it supplies the axis ranges and
 * the other graphers for lookups, evaluates coordinate expressions, and its Add builds an object
 * from a type word, a name and points. Objects read from XML take the other route: the type word
 * picks the class through CreateEditObjectOfType, and ReadXml then fills the new object. The
 * geometric tests measure distances as fractions of the axis ranges, so the ranges must be in
 * place before an object is asked.
 */
#include "graphing/GraphingFixture.h"

#include "graphing/shapes/parabola/QMXXYGraphEditParabola.h"
#include "platform/xml/XmlDom.h"

#include <cmath>

using namespace graphingtest;

namespace {

// The document is stored in the caller's variable, not in a local one, so it is still there while
// the caller reads from the returned element.
xml::XmlElement parseElement(xml::XmlDocument &doc, const QString &text)
{
    doc = xml::XmlDocument::parse(text);
    return doc.documentElement();
}

// WriteXml only fills an element it is handed, so a root is made here first. Returning the whole
// text lets a test check attribute order and missing attributes as well as values.
QString written(const TQMXXYGraphEditObject &object)
{
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(QStringLiteral("object"));
    object.WriteXml(root);
    return root.toString();
}

} // namespace

TEST(EditObjectXml, WritesAttributesInOrderAndOnlyWhenSet)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *line = owner.Add("line", "L", {{1, 2}, {3.5, 4}});
    // The colour is written although nothing set it, while the label, the dash and the flags are
    // left out as long as they are unset.
    EXPECT_EQ(written(*line), "<object type=\"line\" color=\"$00E0703C\"><point x=\"1\" y=\"2\"/>"
                              "<point x=\"3.5\" y=\"4\"/></object>");

    line->UseExpr = true;
    line->Label = QStringLiteral("L1");
    line->LabelPositionSet = true;
    line->LabelOffsetX = 0.25;
    line->LabelOffsetY = -1.5;
    line->LabelRefPoint = 1;
    line->Dashed = 1;
    line->Color = clRed;
    line->ShowPoints = true;
    // With UseExpr on, the first x is written as the text "a+1", not as a number. The other
    // coordinates keep their plain numbers.
    line->GetPoint(0)->XExpr = QStringLiteral("a+1");
    EXPECT_EQ(written(*line), "<object type=\"line\" useexpr=\"1\" label=\"L1\" labelpositionset=\"true\" "
                              "labeldx=\"0.25\" labeldy=\"-1.5\" labelrefpoint=\"1\" dashed=\"1\" color=\"clRed\" "
                              "showpoints=\"1\"><point x=\"a+1\" y=\"2\"/><point x=\"3.5\" y=\"4\"/></object>");
}

TEST(EditObjectXml, ReadsWhatItWritesAndKeepsTextsAsWritten)
{
    FixtureOwner owner;
    xml::XmlDocument doc;
    // The spellings are mixed on purpose: flags appear as "yes", "true" and "1", and one point tag
    // is in capitals. The XML comment between the points must not count as a point, and the second
    // point has no y.
    const xml::XmlElement e = parseElement(doc, QStringLiteral(
        "<object type=\"Parabola\" useexpr=\"yes\" label=\" P \" labelpositionset=\"1\" labeldx=\"2\" labeldy=\"3\" "
        "labelrefpoint=\"1\" dashed=\"true\" color=\"$000000FF\" showpoints=\"1\" parabolatype=\"LeftRight\">"
        "<POINT x=\"1+1\" y=\"0\"/><!-- note --><point x=\"5\"/></object>"));
    auto parabola = CreateEditObjectOfType(e.attribute("type"), &owner);
    ASSERT_TRUE(parabola);
    parabola->ReadXml(e);
    auto *p = dynamic_cast<TQMXXYGraphEditParabola *>(parabola.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ParabolaType, EditGeometry::TParabolaType::ptLeftRight);
    EXPECT_TRUE(p->UseExpr);
    EXPECT_EQ(p->Label, " P ");
    EXPECT_TRUE(p->LabelPositionSet);
    EXPECT_EQ(p->LabelOffsetX, 2);
    EXPECT_EQ(p->LabelOffsetY, 3);
    EXPECT_EQ(p->LabelRefPoint, 1);
    EXPECT_EQ(p->Dashed, 1);
    // In the hexadecimal form red is the lowest byte, so $000000FF is the same colour as clRed.
    EXPECT_EQ(p->Color, clRed);
    EXPECT_TRUE(p->ShowPoints);
    ASSERT_EQ(p->GetPointCount(), 2);
    EXPECT_EQ(p->GetPoint(0)->XExpr, "1+1");
    EXPECT_EQ(p->GetPoint(0)->GetX(), 2); // evaluated through the owner
    // A missing coordinate is kept as an empty text and is not replaced by "0".
    EXPECT_EQ(p->GetPoint(1)->YExpr, "");
    // The type was read as "LeftRight" but is written in lower case: the enum value is kept, not
    // the original spelling.
    EXPECT_TRUE(written(*p).contains("parabolatype=\"leftright\""));
}

TEST(EditObjectXml, DefaultsAndKeptValues)
{
    FixtureOwner owner;
    xml::XmlDocument doc;
    // Offsets without "labelpositionset" are not read; "dashed" false keeps
    // a dashed object dashed; a missing parabola type is up-down.
    const xml::XmlElement e = parseElement(
        doc, QStringLiteral("<object type=\"parabola\" labeldx=\"7\" dashed=\"0\"><point x=\"0\" y=\"0\"/></object>"));
    TQMXXYGraphEditParabola parabola(&owner);
    // Both values are set before reading, to tell apart what ReadXml resets from what it leaves:
    // the type returns to up-down, the dash stays.
    parabola.ParabolaType = EditGeometry::TParabolaType::ptLeftRight;
    parabola.Dashed = 1;
    parabola.ReadXml(e);
    EXPECT_EQ(parabola.Dashed, 1);
    EXPECT_EQ(parabola.LabelOffsetX, 0);
    EXPECT_EQ(parabola.Color, TQMXXYGraphEditObject::DefaultColor);
    EXPECT_EQ(parabola.ParabolaType, EditGeometry::TParabolaType::ptUpDown);
    EXPECT_TRUE(written(parabola).contains("parabolatype=\"updown\""));
}

// A region comes out yellow whatever colour its element names. A rectangle turns green when the
// colour is missing or is $00E0703C, the text an uncoloured line writes for its default, but keeps
// a different one such as clRed. A line takes the colour given, and a point without one is red.
TEST(EditObjectXml, RegionAndRectangleColours)
{
    FixtureOwner owner;
    const QMXColor yellow = RGBColor(255, 255, 166), green = RGBColor(60, 224, 112);
    struct Case {
        const char *type;
        const char *colorAttr; // null: no "color"
        QMXColor expected;
    } cases[] = {
        {"region", nullptr, yellow},
        {"region", "clRed", yellow},
        {"region", "$00E0703C", yellow},
        {"rectangle", nullptr, green},
        {"rectangle", "$00E0703C", green},
        {"rectangle", "clRed", clRed},
        {"line", nullptr, TQMXXYGraphEditObject::DefaultColor},
        {"line", "clRed", clRed},
        {"point", nullptr, clRed},
    };
    for (const Case &c : cases) {
        xml::XmlDocument doc;
        QString text = QStringLiteral("<object type=\"%1\"").arg(QLatin1String(c.type));
        if (c.colorAttr)
            text += QStringLiteral(" color=\"%1\"").arg(QLatin1String(c.colorAttr));
        text += QStringLiteral("><point x=\"1\" y=\"2\"/><point x=\"3\" y=\"4\"/></object>");
        const xml::XmlElement e = parseElement(doc, text);
        auto object = CreateEditObjectOfType(e.attribute("type"), &owner);
        ASSERT_TRUE(object) << c.type;
        object->ReadXml(e);
        EXPECT_EQ(object->Color, c.expected) << c.type << " " << (c.colorAttr ? c.colorAttr : "(none)");
    }
}

TEST(EditObjectKinds, TypeWordsSelectTheClassInAnyCase)
{
    FixtureOwner owner;
    struct Case {
        const char *word;
        const char *typeName;
    } cases[] = {{"LINE", "line"}, {"Circle", "circle"}, {"parabola", "parabola"}, {"Arrow1", "arrow1"},
                 {"arrow2", "arrow2"}};
    for (const Case &c : cases) {
        auto object = CreateEditObjectOfType(QString::fromLatin1(c.word), &owner);
        ASSERT_TRUE(object) << c.word;
        // The type name comes out in lower case however the word was spelled, so "LINE" gives
        // "line".
        EXPECT_EQ(object->TypeName, c.typeName);
    }
    // An unknown word gives a null pointer, not an error, so the result has to be tested before
    // use.
    EXPECT_FALSE(CreateEditObjectOfType(QStringLiteral("spline"), &owner));
    // Arrows are red before they read their element.
    EXPECT_EQ(CreateEditObjectOfType(QStringLiteral("arrow1"), &owner)->Color, clRed);
}

TEST(EditObject, ScalingFollowsTheOwnersRanges)
{
    FixtureOwner owner;
    // The order is x minimum, x maximum, y minimum, y maximum. A position is scaled as (value -
    // minimum) / range, so x = 0 gives 10 / 20 = 0.5. A length leaves the minimum out: 2 / 20 =
    // 0.1.
    owner.Ranges = {-10, 10, 0, 1000};
    TQMXXYGraphEditObject *object = owner.Add("polyline", "A", {});
    EXPECT_DOUBLE_EQ(object->ScaleX(0), 0.5);
    EXPECT_DOUBLE_EQ(object->ScaleY(250), 0.25);
    EXPECT_DOUBLE_EQ(object->ScaleLengthX(2), 0.1);
    owner.HasGraph = false; // the default range 0 to 10
    EXPECT_DOUBLE_EQ(object->ScaleX(5), 0.5);
    EXPECT_DOUBLE_EQ(object->ScaleY(2.5), 0.25);
    // An empty axis range fails the question instead of giving infinities.
    owner.HasGraph = true;
    owner.Ranges = {3, 3, 0, 10};
    EXPECT_EQ(ErrorOf([&] { object->ScaleX(1); }), "Floating point division by zero");
}

TEST(EditObject, LookupByNameReferenceAndOtherGrapher)
{
    FixtureOwner owner, other;
    owner.Graphers.insert(QStringLiteral("g2"), &other);
    TQMXXYGraphEditObject *a = owner.Add("line", "A", {{0, 0}, {1, 1}});
    TQMXXYGraphEditObject *b = other.Add("circle", "B", {{0, 0}, {1, 1}});
    // The "@" is optional here and case is ignored. A name before a colon selects another grapher,
    // so "@G2:B" searches the one registered as "g2". An unknown grapher or a bare "@" gives null.
    EXPECT_EQ(a->FindEditObject("@a"), a);
    EXPECT_EQ(a->FindEditObject("A"), a);
    EXPECT_EQ(a->FindEditObject("@G2:B"), b);
    EXPECT_EQ(a->FindEditObject("G3:B"), nullptr);
    EXPECT_EQ(a->FindEditObject("@"), nullptr);
    // Only a text starting with "@" passes as a reference. A plain name does not, although
    // FindEditObject accepts it, and neither does a pair of numbers.
    EXPECT_TRUE(TQMXXYGraphEditObject::IsObjectReference(Variant("@A")));
    EXPECT_FALSE(TQMXXYGraphEditObject::IsObjectReference(Variant("A")));
    EXPECT_FALSE(TQMXXYGraphEditObject::IsObjectReference(Pair(1, 2)));
}

TEST(EditObject, IsLinearOnDefiningPoints)
{
    FixtureOwner owner;
    // Fewer than two points define no chord, so the answer is false.
    EXPECT_FALSE(owner.Add("polyline", "E", {})->IsLinear());
    EXPECT_FALSE(owner.Add("polyline", "One", {{1, 1}})->IsLinear());
    EXPECT_TRUE(owner.Add("polyline", "Two", {{1, 1}, {9, 2}})->IsLinear());
    // Interior points within 0.03 of the chord (0.3 on a 0-10 axis).
    EXPECT_TRUE(owner.Add("polyline", "Near", {{0, 0}, {5, 5.2}, {10, 10}})->IsLinear());
    // The middle point is 0.5 above the chord, which is 0.05 of the axis, or about 0.035 measured
    // at right angles: just over the limit. The 5.2 above gives about 0.014.
    EXPECT_FALSE(owner.Add("polyline", "Far", {{0, 0}, {5, 5.5}, {10, 10}})->IsLinear());
    // Points are measured against the segment, not its extension.
    EXPECT_FALSE(owner.Add("polyline", "Beyond", {{0, 0}, {11, 11}, {10, 10}})->IsLinear());
}

TEST(EditObject, YAtXWidensTheFirstSegmentAtItsStartOnly)
{
    FixtureOwner owner;
    // The slope is 2, so x = 3 gives 2 + 2 * 1 = 4. A lone segment counts as the first and is
    // widened only at its start: x = 4.2 misses, and so does x = 1.6, which is 0.4 before it.
    TQMXXYGraphEditObject *two = owner.Add("polyline", "T", {{2, 2}, {4, 6}});
    EXPECT_DOUBLE_EQ(two->GetYAtX(3), 4);
    EXPECT_DOUBLE_EQ(two->GetYAtX(1.8), 1.6); // 0.2 before the start, within 0.3
    EXPECT_TRUE(std::isnan(two->GetYAtX(4.2)));
    EXPECT_TRUE(std::isnan(two->GetYAtX(1.6)));
    EXPECT_DOUBLE_EQ(two->GetXAtY(4), 3);

    TQMXXYGraphEditObject *three = owner.Add("polyline", "P", {{0, 0}, {2, 2}, {4, 0}});
    EXPECT_NEAR(three->GetYAtX(4.2), -0.2, 1e-12); // the last segment is widened at its end
    // Height 1 is reached at x = 1 and again at x = 3; the segments are searched in order, so 1 is
    // returned.
    EXPECT_DOUBLE_EQ(three->GetXAtY(1), 1);     // the first segment that reaches it
    EXPECT_TRUE(std::isnan(owner.Add("polyline", "E", {})->GetYAtX(0)));
}

TEST(EditObject, YAtXOnAVerticalSegmentFailsInsteadOfDividingByZero)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *vertical = owner.Add("polyline", "V", {{3, 0}, {3, 5}});
    // x = 3 falls within the segment, so the slope is needed and the zero width raises the error.
    // x = 6 is outside, and NaN comes back before any division.
    EXPECT_EQ(ErrorOf([&] { vertical->GetYAtX(3); }), "Floating point division by zero");
    EXPECT_TRUE(std::isnan(vertical->GetYAtX(6)));
}

TEST(EditObject, MidPointOfTheShapePoints)
{
    FixtureOwner owner;
    EXPECT_TRUE(owner.Add("polyline", "E", {})->GetMidPoint().isEmpty());
    const Variant one = owner.Add("polyline", "O", {{1, 2}})->GetMidPoint();
    EXPECT_EQ(TQMXXYGraphEditObject::PointValueX(one), 1);
    const Variant odd = owner.Add("polyline", "D", {{0, 0}, {1, 5}, {9, 9}})->GetMidPoint();
    EXPECT_EQ(TQMXXYGraphEditObject::PointValueY(odd), 5);
    // With an even count the two middle points are averaged: (1, 4) and (3, 6) give (2, 5). With
    // an odd count the middle point itself is the answer, and with none the result is an empty
    // variant.
    const Variant even = owner.Add("polyline", "V", {{0, 0}, {1, 4}, {3, 6}, {9, 9}})->GetMidPoint();
    EXPECT_EQ(TQMXXYGraphEditObject::PointValueX(even), 2);
    EXPECT_EQ(TQMXXYGraphEditObject::PointValueY(even), 5);
}

TEST(EditObject, ResetToValuesFixesExpressionsAsNumbers)
{
    FixtureOwner owner;
    TQMXXYGraphEditObject *line = owner.Add("line", "L", {{0, 0}, {1, 1}});
    line->UseExpr = true;
    line->GetPoint(0)->XExpr = QStringLiteral("10/3");
    // Each expression is evaluated and replaced by its value as text with 15 significant digits,
    // so 10/3 becomes 3 with fourteen decimals. UseExpr is switched off because only plain numbers
    // remain.
    line->ResetToValues();
    EXPECT_FALSE(line->UseExpr);
    EXPECT_EQ(line->GetPoint(0)->XExpr, "3.33333333333333");
    EXPECT_EQ(line->GetPoint(1)->YExpr, "1");
}
