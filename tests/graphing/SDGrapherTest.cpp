// The drawing grapher: its element, the references of its rules, grading by
// assignment of the required names, and its review state.
#include "graphing/DrawingSurface.h"
#include "graphing/GraphingFixture.h"

#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/shapes/curve/QMXXYGraphEditCurve4.h"
#include "graphing/xy/QMXXYGraphLink.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <memory>

using namespace graphingtest;

namespace {

// One problem with a drawing grapher in it, and the control record that grading writes its message
// to. The problem's object manager creates the grapher, so the pointer here is valid while the
// problem lives. A test loads the definition through the constructor, draws with Draw, calls
// Grade, and then reads names, score and message.
struct GrapherSetup {
    TQMXProblem problem;
    TQMXSDGrapher *grapher = nullptr;
    TQMXControlInfo info;

    explicit GrapherSetup(const QByteArray &xml, const QString &name = QStringLiteral("G1"))
    {
        grapher = Add(xml, name);
        info.NamedObject = grapher;
    }
    // Creates a further grapher in the same problem, which lets a rule refer to objects across
    // graphers. It does not change the grapher member, so Draw, Grade and Names keep working on
    // the first one.
    TQMXSDGrapher *Add(const QByteArray &xml, const QString &name)
    {
        auto *g = qobject_cast<TQMXSDGrapher *>(problem.ObjectManager()->AddObject(TQMXObjectKind::SDGrapher, name));
        EXPECT_TRUE(g) << "the sdgrapher tag makes a drawing grapher";
        g->LoadFromBytes(xml);
        return g;
    }
    // Returns the new object so that a test can set its Label, Dashed or Name. Unless a test sets
    // the name itself, it stays empty until grading assigns one.
    TQMXXYGraphEditObject *Draw(const QString &type, std::vector<TKXGraphPt> points)
    {
        return grapher->AddDrawnObject(type, points);
    }
    TQMXGradeCode Grade() { return grapher->Grade(&info); }
    // Lists the names in the order of drawing, not in the order of the required objects. An
    // unnamed object leaves an empty entry, so two unnamed objects give a single comma.
    QString Names() const
    {
        QStringList names;
        for (int i = 0; i < grapher->GetDrawnObjectCount(); ++i)
            names << grapher->GetDrawnObject(i)->Name;
        return names.join(QLatin1Char(','));
    }
    QString Xml()
    {
        return QString::fromUtf8(grapher->SaveToBytes());
    }
};

// Two required lines and one rule that only the line further right can satisfy as B. The state
// tests use it as a plain definition, without grading against it.
const QByteArray kTwoLines = R"(<sdgrapher>
  <reqobject name="A" type="line"/><reqobject name="B" type="line"/>
  <rule><expr>@B.IsRightOf(@A)</expr><display step="Right"/></rule>
</sdgrapher>)";

} // namespace

TEST(SDGrapherXml, ReadsAndWritesBack)
{
    // The input is deliberately untidy: mixed case, padded labels, a blank rule, a blank label, an
    // unknown sample type and a tiny snapx. The checks below show which of these are cleaned up on
    // loading and which only on writing.
    GrapherSetup s(R"(<sdgrapher graph="XY1" clear="1" sampleanswer="1" snap="Grid" snapx="1e-13" snapy="0.25" maxtries="2">
      <reqobject name="C" type="Curve3" requirelabel="1" label=" D "/>
      <reqobject name="S" type="spline" dashed="1"/>
      <rule><expr>@C.IsConcave</expr><display step="hint"/></rule>
      <rule><expr>  </expr><display step="lost"/></rule>
      <answer><object type="point"><point x="1" y="2"/></object><object type="hyperbola"/>
        <object type="Arrow1" color="#00FF00"><point x="0" y="0"/><point x="1" y="1"/></object></answer>
      <label value=" Supply "/><label value="  "/>
    </sdgrapher>)");
    TQMXSDGrapher &g = *s.grapher;
    EXPECT_EQ(g.GraphName, "XY1");
    EXPECT_TRUE(g.ClearGraph);
    EXPECT_EQ(g.Snap, TQMXSnapMode::Grid);
    ASSERT_EQ(g.GetRequiredObjectCount(), 2);
    // Kinds are stored in lower case, and the second object's "spline" is read as a line.
    EXPECT_EQ(g.GetRequiredObject(0)->Kind, "curve3");
    EXPECT_EQ(g.GetRequiredObject(1)->Kind, "line");
    // The rule with the blank condition still counts after loading; it is dropped only when the
    // grapher is written.
    EXPECT_EQ(g.GetRuleCount(), 2);
    ASSERT_EQ(g.GetSampleObjectCount(), 2); // the unknown type is skipped
    // The sample point gives no colour of its own and comes out red.
    EXPECT_EQ(g.GetSampleObject(0)->Color, RGBColor(255, 0, 0));
    // Labels are trimmed, and the one that holds nothing but spaces is left out.
    EXPECT_EQ(g.Labels, QStringList{"Supply"});

    const QString xml = s.Xml();
    // The equals sign in the pattern matters: without it the snapy attribute, which is written,
    // would match too.
    EXPECT_FALSE(xml.contains("snap=")) << xml.toStdString();
    // A step of 1e-13 is not written at all, while 0.25 is kept as it was.
    EXPECT_FALSE(xml.contains("snapx")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(R"(snapy="0.25")")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(R"(type="curve3")")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(R"(label="D")")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("lost")) << "a rule with a blank condition is not written";
    // The opening bracket limits the count to label elements, so the label attribute of the
    // required object C does not add to it.
    EXPECT_EQ(xml.count("<label"), 1);

    // What is written reads back to the same text.
    GrapherSetup again(xml.toUtf8(), QStringLiteral("G2"));
    // The second text is compared with the first one written and not with the input, because
    // loading and writing have already normalised the input.
    EXPECT_EQ(again.Xml(), xml);
}

TEST(SDGrapherRules, ReferencesAreCheckedWhenParsed)
{
    GrapherSetup s(R"(<sdgrapher><reqobject name="A"/><reqobject name="B"/></sdgrapher>)");
    // This A has the same name as the one in G1 but is a circle, so a prefixed reference can be
    // told from a plain one by the properties it accepts.
    s.Add(R"(<sdgrapher><reqobject name="A" type="circle"/></sdgrapher>)", QStringLiteral("G2"));
    // Adds the condition as a rule of G1 and evaluates it at once, returning the error text.
    // Errors found while parsing and errors found while evaluating can therefore be compared in
    // the same way.
    auto error = [&](const QString &condition) {
        TQMXSDRule *rule = s.grapher->AddRule(condition);
        return ErrorOf([&] { rule->Message->EvaluateCondition(); });
    };
    // Parsing succeeds; evaluation finds nothing drawn yet.
    EXPECT_TRUE(error("@B.IsRightOf(@A)").contains("Object <B> not found in SDGrapher <G1>."));
    // C is not among the required objects, so the text speaks of the list of available objects.
    // For B, which is required but not drawn, it speaks of the grapher instead.
    EXPECT_TRUE(error("@C.IsRightOf(@A)").contains("Object <C> not found in list of available objects."));
    EXPECT_TRUE(error("@A.Foo").contains("@A.Foo is not a valid property"));
    EXPECT_TRUE(error("@A.HasSlope").contains("@A.HasSlope needs at least 1 argument."));
    // Radius is accepted because the A of G2 is a circle; what stops the rule is that nothing is
    // drawn. The text names G1, the grapher that holds the rule.
    EXPECT_TRUE(error("@G2:A.Radius > 0").contains("Object <G2:A> not found in SDGrapher <G1>."));
    // An error about the property leaves out the grapher prefix, so the text says @A and not
    // @G2:A.
    EXPECT_TRUE(error("@G2:A.IsUp").contains("@A.IsUp is not a valid property"));
    EXPECT_TRUE(error("@Nope:A.Radius").contains("Reference to SDGrapher <Nope> not found."));
    // A bare reference yields its own text and needs no drawn object, unlike a query for one of
    // its properties.
    EXPECT_EQ(s.grapher->AddRule("@A")->Message->EvaluateCondition().toString(), "@A");
}

TEST(SDGrapherRules, ReachObjectsOfAnotherGrapherAndGivenCurves)
{
    // An XY graph stand-in with one named curve on a 0-to-100 x range.
    class Graph : public TQMXNamedObject, public IQMXXYGraphLink
    {
    public:
        using TQMXNamedObject::TQMXNamedObject;
        QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override { return nullptr; }
        TQMXAxisRanges GetGraphAxisRanges() override { return {0, 100, 0, 10}; }
        // Four curves for four situations: "d" has a title and a long decimal, "$d" differs from
        // it only by the prefix, "$A" shares its letter with the required object A, and the last
        // has no name. Only the named ones become given plots, which is why three are expected
        // below.
        std::vector<TQMXGivenCurve> GetGivenCurves() override
        {
            return {{"d", "Demand", {{0, 8}, {100, 0.123456}}},
                    {"$d", "", {{0, 9}, {100, 1}}},
                    {"$A", "", {{0, 0}, {100, 1}}},
                    {"", "", {{1, 1}}}};
        }
        QStringList GetGivenCurveNames() override { return {"d", "$d", "$A"}; }
    };
    // The link is written "xy" while the graph is called "XY"; the curves are still found, so the
    // case of the name does not matter.
    GrapherSetup s(R"(<sdgrapher graph="xy"><reqobject name="A"/></sdgrapher>)");
    auto *graph = new Graph(s.problem.ObjectManager()->Holder());
    graph->SetName(QStringLiteral("XY"));
    TQMXSDGrapher *other = s.Add(R"(<sdgrapher><reqobject name="K" type="circle"/></sdgrapher>)", QStringLiteral("G2"));
    // Names are normally handed out by grading. No grading runs in this test, so the drawn objects
    // get theirs by hand, or the rules could not find them.
    other->AddDrawnObject("circle", {{5, 5}, {7, 5}})->Name = QStringLiteral("K");

    s.grapher->CollectGivenPlots();
    ASSERT_EQ(s.grapher->GetGivenPlotCount(), 3);
    // Coordinates of a given curve are taken over as text, with 0.123456 shortened to 0.1235.
    EXPECT_EQ(s.grapher->FindGivenPlot("d")->GetPoint(1)->YExpr, "0.1235");
    EXPECT_EQ(s.grapher->FindGivenPlot("d")->Title, "Demand");
    // The line falls by 0.08 per unit of x: it is at y = 4 for x = 50 and at 3.96 for x = 50.5.
    s.Draw("line", {{0, 8}, {100, 0}});
    s.grapher->GetDrawnObject(0)->Name = QStringLiteral("A");
    auto holds = [&](const QString &condition) { return s.grapher->AddRule(condition)->Message->RuleHolds(); };
    // 0.5 on x is within the tolerance of a 100-wide range.
    EXPECT_TRUE(holds("@A.PassesThrough(50.5, 4)"));
    // Halfway along, "d" is at about (8 + 0.1235) / 2 = 4.06, close enough to 4. The curve "$d" is
    // at (9 + 1) / 2 = 5 there, so the two cannot be mistaken for each other.
    EXPECT_TRUE(holds("@d.PassesThrough(50, 4)"));
    EXPECT_TRUE(holds("@@d.PassesThrough(50, 4)"));  // "@@" names the curve itself
    EXPECT_TRUE(holds("@@$d.PassesThrough(50, 5)")); // the initial curve "$d"
    // "@@A" is the required A even where a given curve "$A" exists too.
    EXPECT_TRUE(holds("@@A.PassesThrough(50.5, 4)"));
    // The given curve "$A" does pass through (50, 0.5), so a true here would mean that the
    // reference had reached it in place of the drawn A.
    EXPECT_FALSE(holds("@@A.PassesThrough(50, 0.5)"));
    // The circle was drawn with the points (5, 5) and (7, 5), which are 2 apart.
    EXPECT_TRUE(holds("@G2:K.Radius = 2"));
    // RuleHolds answers false for a condition that does not parse, where EvaluateCondition raises
    // the error.
    EXPECT_FALSE(holds("@A.Foo"));
}

TEST(SDGrapherRules, ARuleThatNamesNothingIsReportedAtLoad)
{
    TQMXProblem problem;
    // The graph stands after the grapher that links to it. The rule about the curves d and $d must
    // stay without a warning all the same, so the rules cannot be judged before the whole problem
    // is loaded.
    problem.LoadFromBytes(R"(<qmx><objects>
      <sdgrapher name="G1" graph="xy">
        <reqobject name="A"/><reqobject name="B"/>
        <rule><expr>@@B.IsRightOf(@@A)</expr></rule>
        <rule><expr>@d.PassesThrough(1, 1) and @@$d.PassesThrough(1, 1)</expr></rule>
        <rule><expr>@@C.IsRightOf(@@A)</expr></rule>
        <rule><expr>@A.Wobbles</expr></rule>
      </sdgrapher>
      <xygraph name="xy"><plot type="data" label="d"><data><pt x="1" y="1"/><pt x="2" y="2"/></data></plot></xygraph>
    </objects></qmx>)");
    // Other parts of the load may add messages too, so only the warnings about this grapher are
    // counted.
    const QStringList warnings = problem.Messages().filter(QStringLiteral("[Warning] Drawing grapher <G1>"));
    // Two of the four rules are reported. That A and B are not drawn yet is no reason for a
    // warning, since nothing can be drawn at load; an unknown object or an unknown property is.
    ASSERT_EQ(warnings.size(), 2) << problem.Messages().join('\n').toStdString();
    // The warnings follow the order of the rules and quote the condition as it was written, with
    // the doubled signs.
    EXPECT_TRUE(warnings[0].contains("@@C.IsRightOf(@@A)")) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains("Object <C> not found in list of available objects.")) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains("@A.Wobbles is not a valid property")) << warnings[1].toStdString();
}

TEST(SDGrapherGrading, Scenarios)
{
    // One drawing to grade: the definition, the objects in the order they are drawn, and the
    // expected verdict, names and message. The names are listed in drawing order, and a message of
    // "*" stands for either of two arithmetic errors.
    struct Case {
        const char *name;
        QByteArray xml;
        std::vector<std::pair<const char *, std::vector<TKXGraphPt>>> drawn;
        TQMXGradeCode code;
        const char *names;    // after grading
        const char *message;  // left in the control's record
    };
    const std::vector<TKXGraphPt> left{{2, 0}, {2, 10}}, right{{8, 0}, {8, 10}};
    // In the first case the line at x = 8 is drawn before the one at x = 2. B must be right of A,
    // so the search names the first line B and the second A, giving "B,A". Where the number of
    // objects is wrong no names are given, which leaves "," for two lines. A rule that asks for a
    // property the drawn kind lacks counts as not holding, so the Slope of a curve3 ends in
    // gcIncorrect and not in an error.
    const Case cases[] = {
        {"lines either order", kTwoLines, {{"line", right}, {"line", left}}, gcCorrect, "B,A", ""},
        {"doubled references, right", R"(<sdgrapher><reqobject name="A"/><reqobject name="B"/>
            <rule><expr>@@B.IsRightOf(@@A)</expr></rule></sdgrapher>)", {{"line", right}, {"line", left}}, gcCorrect,
         "B,A", ""},
        {"doubled references, wrong side", R"(<sdgrapher><reqobject name="A"/><reqobject name="B"/>
            <rule><expr>@@B.IsAbove(@@A)</expr></rule></sdgrapher>)", {{"line", left}, {"line", right}}, gcIncorrect,
         "A,B", ""},
        {"lines wrong side", R"(<sdgrapher><reqobject name="A"/><reqobject name="B"/>
            <rule><expr>@B.IsAbove(@A)</expr></rule></sdgrapher>)", {{"line", left}, {"line", right}}, gcIncorrect, "A,B", ""},
        {"kinds decide", R"(<sdgrapher><reqobject name="A" type="line"/><reqobject name="B" type="circle"/></sdgrapher>)",
         {{"circle", {{5, 5}, {6, 5}}}, {"line", left}}, gcCorrect, "B,A", ""},
        {"no kind fits", R"(<sdgrapher><reqobject name="P" type="point"/></sdgrapher>)", {{"line", left}}, gcIncorrect, "P", ""},
        // still empty (not answered), but it says what is missing
        {"nothing drawn", kTwoLines, {}, gcEmpty, "", "Not enough objects have been drawn."},
        {"too few", R"(<sdgrapher><reqobject name="A"/><reqobject name="B"/><reqobject name="C"/></sdgrapher>)",
         {{"line", left}, {"line", right}}, gcWrongObjectCount, ",", "Not enough objects have been drawn."},
        {"none required, two drawn", "<sdgrapher/>", {{"line", left}, {"line", right}}, gcWrongObjectCount, ",",
         "Too many objects have been drawn."},
        {"none required, none drawn", "<sdgrapher/>", {}, gcCorrect, "", ""},
        {"none required, a false rule", "<sdgrapher><rule><expr>1 = 2</expr></rule></sdgrapher>", {}, gcIncorrect, "", ""},
        {"property missing on the drawn kind",
         R"(<sdgrapher><reqobject name="L" type="lineorcurve"/><rule><expr>@L.Slope &gt; 0</expr></rule></sdgrapher>)",
         {{"curve3", {{0, 0}, {1, 2}, {2, 3}}}}, gcIncorrect, "L", ""},
        {"label required", R"(<sdgrapher><reqobject name="A" requirelabel="1" label="L1"/></sdgrapher>)",
         {{"line", left}}, gcIncorrect, "A", ""},
        {"curve3 takes a four-point curve without inflection", R"(<sdgrapher><reqobject name="C" type="curve3"/></sdgrapher>)",
         {{"curve4", {{0, 0}, {1, 2}, {2, 2}, {3, 0}}}}, gcCorrect, "C", ""},
        {"curve3 refuses an S curve", R"(<sdgrapher><reqobject name="C" type="curve3"/></sdgrapher>)",
         {{"curve4", {{0, 0}, {1, 2}, {2, -2}, {3, 0}}}}, gcIncorrect, "C", ""},
        {"an upright four-point curve cannot be tested", R"(<sdgrapher><reqobject name="C" type="curve3"/></sdgrapher>)",
         {{"curve4", {{1, 0}, {1, 2}, {1, 4}, {1, 6}}}}, gcIncorrectWithMessage, "C", "*"},
        {"point takes a region", R"(<sdgrapher><reqobject name="P" type="point"/></sdgrapher>)",
         {{"region", {{1, 1}}}}, gcCorrect, "P", ""},
        {"region refuses a point", R"(<sdgrapher><reqobject name="R" type="region"/></sdgrapher>)",
         {{"point", {{1, 1}}}}, gcIncorrect, "R", ""},
        {"dashed refuses solid", R"(<sdgrapher><reqobject name="A" dashed="1"/></sdgrapher>)", {{"line", left}},
         gcIncorrect, "A", ""},
        {"an arrow is a line", R"(<sdgrapher><reqobject name="A"/></sdgrapher>)", {{"arrow2", left}}, gcCorrect, "A", ""},
        {"a level parabola is a line", R"(<sdgrapher><reqobject name="A"/></sdgrapher>)",
         {{"parabola", {{1, 5}, {4, 5}}}}, gcCorrect, "A", ""},
        {"but not a line or curve", R"(<sdgrapher><reqobject name="A" type="lineorcurve"/></sdgrapher>)",
         {{"parabola", {{1, 5}, {4, 5}}}}, gcIncorrect, "A", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new problem for each case keeps names, score and message of one case out of the next.
        GrapherSetup s(c.xml);
        for (const auto &[type, points] : c.drawn)
            ASSERT_TRUE(s.Draw(QLatin1String(type), points));
        // The leftover text shows that grading replaces the message: most cases expect an empty
        // one afterwards, which would fail if "old" survived.
        s.info.GradeMessage = QStringLiteral("old");
        EXPECT_EQ(s.Grade(), c.code);
        EXPECT_EQ(s.Names(), QLatin1String(c.names));
        if (QLatin1String(c.message) == QLatin1String("*")) {
            // All four points have x = 1, so the test for an inflection divides by zero. Either
            // floating point error text is accepted.
            EXPECT_TRUE(s.info.GradeMessage.contains("Invalid floating point operation") ||
                        s.info.GradeMessage.contains("division by zero"))
                << s.info.GradeMessage.toStdString();
        } else {
            EXPECT_EQ(s.info.GradeMessage, QLatin1String(c.message));
        }
        // The Correct flag is compared only for these two verdicts; for the others the table makes
        // no statement about it.
        if (c.code == gcCorrect || c.code == gcIncorrect) {
            EXPECT_EQ(s.grapher->Correct, c.code == gcCorrect);
        }
    }
}

TEST(SDGrapherGrading, LabelsAreComparedWithoutCase)
{
    GrapherSetup s(R"(<sdgrapher><reqobject name="A" requirelabel="1" label="L1"/></sdgrapher>)");
    s.Draw("line", {{0, 0}, {1, 1}})->Label = QStringLiteral("l1");
    EXPECT_EQ(s.Grade(), gcCorrect);
    // "l1" satisfies the required "L1", and a right drawing earns the full points.
    EXPECT_EQ(s.grapher->Score, s.grapher->GetMaxPoints());
}

// A drawing checked right and then changed (the step held, so nothing was
// locked) is graded afresh: a wrong count of objects takes back the points.
TEST(SDGrapherGrading, AWrongCountAfterARightDrawingTakesThePointsBack)
{
    GrapherSetup s(R"(<sdgrapher><reqobject name="A"/></sdgrapher>)");
    s.Draw("line", {{0, 0}, {1, 1}});
    // The drawing must first be right and hold its points; otherwise a score of 0 at the end would
    // prove nothing.
    ASSERT_EQ(s.Grade(), gcCorrect);
    ASSERT_EQ(s.grapher->Score, s.grapher->GetMaxPoints());
    // A second line against one required object makes the count wrong, whatever the lines look
    // like.
    s.Draw("line", {{0, 1}, {1, 2}});
    EXPECT_EQ(s.Grade(), gcWrongObjectCount);
    EXPECT_FALSE(s.grapher->IsCorrect());
    EXPECT_EQ(s.grapher->Score, 0);
    EXPECT_FALSE(s.info.GradeMessage.isEmpty());
}

TEST(SDGrapherGrading, TheBestAssignmentChoosesTheWrongMessage)
{
    // Three lines: A left of B left of C. Drawn out of order and with C
    // misplaced, the best assignment satisfies the first rule only.
    GrapherSetup s(R"(<sdgrapher>
      <reqobject name="A"/><reqobject name="B"/><reqobject name="C"/>
      <rule><expr>@B.IsRightOf(@A)</expr><display step="ab"/></rule>
      <rule><expr>@C.IsAbove(@B)</expr><display step="bc"/></rule>
      <rule><expr>@C.IsAbove(@A)</expr></rule>
    </sdgrapher>)");
    // The three upright lines cover the same heights, so no line is above another and both IsAbove
    // rules fail under every assignment. Only the first rule can be met.
    s.Draw("line", {{8, 0}, {8, 10}});
    s.Draw("line", {{2, 0}, {2, 10}});
    s.Draw("line", {{5, 0}, {5, 10}});
    EXPECT_EQ(s.Grade(), gcIncorrect);
    ASSERT_TRUE(s.grapher->FailingRule);
    // With the first rule met, the second is the first to fail, and its step "bc" is the one to
    // show.
    EXPECT_EQ(s.grapher->FailingRule->Message->Steps, QStringList{"bc"});
    // A becomes the line at x = 2 and B the one at x = 8, so B is right of A. Other assignments
    // also meet one rule, but a later one that is only equally good does not replace the first.
    EXPECT_EQ(s.Names(), "B,A,C"); // the first assignment with one rule holding
    // Three names on three lines give 3 x 2 x 1 = 6 assignments. None meets every rule, so the
    // search goes through them all.
    EXPECT_EQ(s.grapher->LastSearchAssignments, 6);
    EXPECT_FALSE(s.grapher->LastSearchCapped);
}

TEST(SDGrapherGrading, ConditionalWrongMessagesSeeTheNamesOfTheBestAssignment)
{
    // The required A should be vertical, but a level line is drawn. The condition of the wrong
    // message refers to A by name, so it can only be evaluated once a drawn object carries that
    // name.
    GrapherSetup s(R"(<sdgrapher>
      <reqobject name="A"/><rule><expr>@A.IsVertical</expr></rule>
      <msgwrong><expr>@A.IsHorizontal</expr><display step="flat"/></msgwrong>
    </sdgrapher>)");
    s.Draw("line", {{0, 5}, {10, 5}});
    EXPECT_EQ(s.Grade(), gcIncorrect);
    EXPECT_FALSE(s.grapher->FailingRule); // the rule names no step
    auto *message = dynamic_cast<TQMXSDMessage *>(s.grapher->GetWrongMessage(0));
    ASSERT_TRUE(message);
    // This holds because a failed search still leaves the names of its best assignment on the
    // drawn objects.
    EXPECT_TRUE(message->RuleHolds());
}

TEST(SDGrapherGrading, RulesAreEvaluatedOncePerPlacementOfTheirObjects)
{
    // Four lines, one rule about two of them: 4 x 3 placements of A and B.
    GrapherSetup s(R"(<sdgrapher><reqobject name="A"/><reqobject name="B"/><reqobject name="C"/><reqobject name="D"/>
      <rule><expr>@A.IsAbove(@B)</expr></rule></sdgrapher>)");
    for (int i = 0; i < 4; ++i)
        s.Draw("line", {{double(i), 0}, {double(i), 10}});
    // Upright lines of equal height are never above each other, so no early success shortens the
    // search and the counts below are those of a full one.
    EXPECT_EQ(s.Grade(), gcIncorrect);
    // All 4 x 3 x 2 x 1 = 24 assignments are tried, but the rule depends on A and B alone. Each of
    // their 12 placements occurs twice, with C and D swapped, and the second time the remembered
    // result is used.
    EXPECT_EQ(s.grapher->LastSearchAssignments, 24);
    EXPECT_EQ(s.grapher->LastSearchEvaluations, 12);
}

TEST(SDGrapherGrading, ASearchWithoutEndIsCappedAndLogged)
{
    // A text in the condition could name any object, so its value is not
    // remembered: every assignment evaluates it.
    QByteArray xml = "<sdgrapher>";
    // Nine names on nine lines allow 362880 assignments, far more than the limit.
    for (int i = 0; i < 9; ++i)
        xml += "<reqobject name=\"L" + QByteArray::number(i) + "\"/>";
    xml += "<rule><expr>\"a\" = \"b\"</expr></rule></sdgrapher>";
    GrapherSetup s(xml);
    for (int i = 0; i < 9; ++i)
        s.Draw("line", {{double(i), 0}, {double(i), 10}});
    EXPECT_EQ(s.Grade(), gcIncorrect);
    EXPECT_TRUE(s.grapher->LastSearchCapped);
    // The single rule is evaluated once per assignment, so the limit on evaluations is reached
    // after as many assignments, the 5000 named in the log.
    EXPECT_EQ(s.grapher->LastSearchEvaluations, TQMXSDGrapher::MaxRuleEvaluations);
    // The condition is false under every assignment, so none improves on the first, which gives
    // the names in drawing order.
    EXPECT_EQ(s.Names(), "L0,L1,L2,L3,L4,L5,L6,L7,L8");
    EXPECT_TRUE(s.problem.Log().join('\n').contains("the search for names stopped after 5000 assignments"))
        << s.problem.Log().join('\n').toStdString();
}

TEST(SDGrapherState, ReviewDataRoundTrips)
{
    GrapherSetup s(kTwoLines);
    // The three objects differ in what has to survive the trip: a label, a dashed style on a
    // four-point curve, and fractional coordinates.
    s.Draw("line", {{8, 0}, {8, 10}})->Label = QStringLiteral("S");
    s.Draw("curve4", {{0, 0}, {1, 2}, {2, 2}, {3, 0}})->Dashed = 1;
    s.Draw("point", {{1.5, 2.25}});
    const QByteArray saved = s.problem.SaveReviewDataToBytes();

    // The review data holds the drawing, so it is loaded into a second problem built from the same
    // definition and with the same grapher name.
    GrapherSetup restored(kTwoLines);
    restored.problem.LoadReviewDataFromBytes(saved);
    ASSERT_EQ(restored.grapher->GetDrawnObjectCount(), 3);
    // Loading review data marks the grapher as graded, although this test never calls Grade.
    EXPECT_TRUE(restored.grapher->Graded);
    EXPECT_FALSE(restored.grapher->IsEmpty(nullptr));
    EXPECT_EQ(restored.grapher->GetDrawnObject(0)->Label, "S");
    // The cast shows that the object came back as its own class and not just as some object with
    // four points.
    EXPECT_TRUE(dynamic_cast<TQMXXYGraphEditCurve4 *>(restored.grapher->GetDrawnObject(1)));
    EXPECT_EQ(restored.grapher->GetDrawnObject(1)->Dashed, 1);
    EXPECT_EQ(restored.grapher->GetDrawnObject(2)->GetPoint(0)->YExpr, "2.25");

    // Saving again gives the same objects.
    auto objects = [](TQMXProblem &problem) {
        // Cuts off what stands before the first data element, so that the comparison covers the
        // saved drawing and not the text ahead of it.
        QString text = QString::fromUtf8(problem.SaveReviewDataToBytes());
        return text.mid(text.indexOf("<data"));
    };
    EXPECT_EQ(objects(restored.problem), objects(s.problem));
}

// Taking the drawing off the graph (for grading and the review data) and
// telling it as text each gather the drawn objects from the graph's parts
// once, however many there are: gathering them again per object made a
// save of a large drawing cost the square of its size.
TEST(SDGrapherState, TheDrawingIsGatheredFromTheGraphOnce)
{
    GrapherSetup s(kTwoLines);
    drawingtest::Surface surface;
    // Two sizes are needed to tell a fixed number of walks from one that grows with the drawing.
    // The second round adds 30 points to the 10 already on the surface.
    for (int n : {10, 40}) {
        SCOPED_TRACE(n);
        while (surface.manager->GetDrawnObjectCount() < n)
            surface.Add(okPoint, {{double(surface.manager->GetDrawnObjectCount() % 10), 1}});
        // Read after the loop, so that walks made while adding and counting the points do not
        // enter the differences below.
        const int before = surface.manager->DrawnObjectWalks();
        TQMXEditObjectList list;
        s.grapher->CollectDrawnObjects(surface.manager, list);
        EXPECT_EQ(int(list.size()), n);
        EXPECT_EQ(surface.manager->DrawnObjectWalks(), before + 1);
        EXPECT_EQ(surface.control.DrawingText().count(QLatin1String("point")), n);
        // The count is cumulative: one walk for collecting the objects and one more for the text.
        EXPECT_EQ(surface.manager->DrawnObjectWalks(), before + 2);
    }
}

TEST(SDGrapherState, ObjectsThatCannotBeRestoredAreLogged)
{
    GrapherSetup s(kTwoLines);
    xml::XmlDocument doc;
    xml::XmlElement data = doc.createRoot(QStringLiteral("data"));
    xml::XmlElement line = data.appendElement(QStringLiteral("object"));
    line.setAttribute("type", QStringLiteral("line"));
    // One known type and one unknown: the bad entry must not keep the good one from being
    // restored. The line has no points and is still accepted.
    data.appendElement(QStringLiteral("object")).setAttribute("type", QStringLiteral("squiggle"));
    s.grapher->LoadState(data);
    EXPECT_EQ(s.grapher->GetDrawnObjectCount(), 1);
    // The loss is reported as a warning in the problem's log, and LoadState itself goes through
    // without an error.
    EXPECT_TRUE(s.problem.Log().join('\n').contains("[Warning] The saved drawing of <G1>"));
}

TEST(SDGrapherState, ResetAndClearInputDropTheDrawing)
{
    GrapherSetup s(kTwoLines);
    s.Draw("line", {{0, 0}, {1, 1}});
    // ClearInput and Reset each drop the drawing, so a line is drawn again in between to give
    // Reset something to remove.
    s.grapher->ClearInput(&s.info);
    EXPECT_EQ(s.grapher->GetDrawnObjectCount(), 0);
    EXPECT_TRUE(s.grapher->IsEmpty(nullptr));
    s.Draw("line", {{0, 0}, {1, 1}});
    s.grapher->Reset();
    EXPECT_EQ(s.grapher->GetDrawnObjectCount(), 0);
    // Reset keeps the definition, so the two required lines are still there. Clear, called next,
    // removes the required objects and the rules as well.
    EXPECT_EQ(s.grapher->GetRequiredObjectCount(), 2);
    s.grapher->Clear();
    EXPECT_EQ(s.grapher->GetRequiredObjectCount(), 0);
    EXPECT_EQ(s.grapher->GetRuleCount(), 0);
}
