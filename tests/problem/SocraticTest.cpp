// Socratic problems without a window: hint data and its XML, the cost of a
// hint, the navigation record and its replay, the step chain.
#include "problem/FlowTestObjects.h"
#include "common/TestSupport.h"

#include "platform/ui/UiService.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXController.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXSocraticStep.h"
#include "problem/QMXStep.h"
#include "problem/QMXWindow.h"
#include "problem/QMXWindowManager.h"

#include <gtest/gtest.h>

namespace {

// States are compared as words so that a failed check prints something readable.
QString stateWord(const TQMXProblem &p) { return ProblemStateWords().value(p.State); }

// The parsed document is kept in the caller's variable, so it is still there while the returned
// element is being read.
xml::XmlElement parsed(xml::XmlDocument &doc, const QString &text)
{
    doc = xml::XmlDocument::parse(text.toUtf8());
    return doc.documentElement();
}

// A Socratic problem built step by step: a graded step holds one scripted
// answer named after the step ("<step>_f"), a text step only text.
struct Socratic {
    // The order of these members matters: the scope points at the scripted service, and the
    // problem comes after both. Destruction runs backwards, so the problem goes first and the
    // service last.
    ScriptedUiService ui;
    ScopedUiService scope{&ui};
    TQMXProblem p;
    TQMXWindow *window = nullptr;
    // Plain pointers for the tests to script the answers through. The objects are created on the
    // problem's holder and are not deleted here.
    QHash<QString, ScriptedAnswer *> answers;

    Socratic()
    {
        p.ProblemType = qmxSocraticEx;
        window = p.GetWindowManager()->AddWindow();
    }
    TQMXStep *step(const QString &name, bool graded, const QString &socratic = {})
    {
        TQMXStep *s = window->AddStep(name);
        if (graded) {
            auto *a = new ScriptedAnswer(p.ObjectManager()->Holder());
            a->SetName(name + QStringLiteral("_f"));
            answers.insert(name, a);
            // The control refers to its answer by name, so this must match the SetName above: step
            // Ask needs a control named Ask_f.
            s->Content = QStringLiteral("<rvxml><control data=\"name='%1_f'\"/></rvxml>").arg(name);
        } else {
            s->Content = QStringLiteral("<rvxml><text>%1</text></rvxml>").arg(name);
        }
        // Without Socratic XML the step keeps the data it was created with.
        if (!socratic.isEmpty()) {
            xml::XmlDocument doc;
            s->Socratic().ReadXml(parsed(doc, socratic));
        }
        return s;
    }
    // Counts the step's hint entries from 0; hintinc entries have their own list. The step must
    // exist, because the lookup is not checked here.
    TQMXSocraticHint *hint(const QString &step, int n) { return stepNamed(step)->Socratic().GetHint(n); }
    TQMXStep *stepNamed(const QString &name) { return dynamic_cast<TQMXStep *>(p.FindStep(name)); }
};

// The net-present-value chain: Ask (graded) offers two hints of one group
// and a free one; Pva (graded) leads back to Ask2; Solution ends the path.
void buildChain(Socratic &s)
{
    s.step(QStringLiteral("Ask"), true,
           QStringLiteral("<socratic navto='Done' solnstep='Solution'>"
                          "<hint text='Find the PV first' nav='Pva' points='10' group='pv'/>"
                          "<hint text='Show the PV' nav='ShowPva' points='15' group='pv'/>"
                          "<hint text='What is NPV?' nav='Define'/>"
                          "<hintinc text='Forgot the cost?' nav='Cost' points='2' cond='1'/></socratic>"));
    s.step(QStringLiteral("Pva"), true, QStringLiteral("<socratic navto='Ask2' solnstep='Solution'/>"));
    // ShowPva and Define are text steps with nothing to answer, so reaching either one leads
    // straight on to Ask2.
    s.step(QStringLiteral("ShowPva"), false, QStringLiteral("<socratic navto='Ask2'/>"));
    s.step(QStringLiteral("Define"), false, QStringLiteral("<socratic navto='Ask2'/>"));
    s.step(QStringLiteral("Ask2"), true, QStringLiteral("<socratic navto='Done' solnstep='Solution'/>"));
    s.step(QStringLiteral("Done"), false);
    s.step(QStringLiteral("Solution"), false);
    // Makes Ask the step that Display opens. The other steps are reached only by moving through
    // the chain.
    s.p.GetController()->AddDisplayAction(QStringLiteral("Ask"));
}

TEST(SocraticPoints, CostsScaleByTheMultiplierHalvesToEven)
{
    // Half points go to the even neighbour: 15 x 0.5 = 7.5 costs 8, 5 x 0.5 = 2.5 costs 2, 1 x 0.5
    // = 0.5 costs nothing and 100 x 0.125 = 12.5 costs 12. A negative cost counts as 0.
    struct Case {
        double multiplier;
        int points;
        int cost;
    } cases[] = {{1.0, 15, 15}, {0.5, 15, 8}, {0.5, 5, 2}, {0.5, 3, 2}, {0.5, 1, 0}, {0.125, 100, 12}, {1.0, -4, 0}};
    for (const Case &c : cases) {
        Socratic s;
        s.step(QStringLiteral("A"), false, QStringLiteral("<socratic><hint text='h' nav='B' points='%1'/></socratic>")
                                                .arg(c.points));
        // Set after the hint was read, so the cost has to be scaled when it is asked for and not
        // when the XML is loaded.
        s.p.PointMultiplier = c.multiplier;
        EXPECT_EQ(s.hint(QStringLiteral("A"), 0)->GetPoints(), c.cost) << c.multiplier << " x " << c.points;
    }
    TQMXProblem p;
    // The maximum is 100 times the multiplier under the same rounding, so 0.125 gives 12 and not
    // 13.
    for (auto [multiplier, max] : {std::pair{1.0, 100}, {0.5, 50}, {0.125, 12}}) {
        p.PointMultiplier = multiplier;
        EXPECT_EQ(p.GetSocraticMaxPoints(), max) << multiplier;
    }
}

TEST(SocraticPoints, GroupSharesItsCostAndTheSolutionNeverCostsMoreThanIsLeft)
{
    Socratic s;
    buildChain(s);
    s.p.Display();
    TQMXSocraticHint *first = s.hint(QStringLiteral("Ask"), 0);
    TQMXSocraticHint *second = s.hint(QStringLiteral("Ask"), 1);
    // Asked before any hint of the group is chosen, while the full cost still applies.
    EXPECT_EQ(second->GetPoints(), 15);
    first->Choose();
    // The group is written pv in the XML and asked for as PV: names of values ignore case.
    EXPECT_EQ(s.p.GetSocraticValue(QStringLiteral("PV")), 10);
    // The group has already paid 10 of this hint's 15 points, so 5 remain.
    EXPECT_EQ(second->GetPoints(), 5);
    EXPECT_EQ(s.p.GetSocraticPointsLeft(), 90);
    // The solution entry of the step now current costs what is left.
    EXPECT_EQ(s.stepNamed(QStringLiteral("Pva"))->Socratic().SolutionHint.GetPoints(), 90);
    // Named values keep their first value; points left never go below 0.
    s.p.SetSocraticValue(QStringLiteral("pv"), 99);
    EXPECT_EQ(s.p.GetSocraticValue(QStringLiteral("pv")), 10);
    EXPECT_EQ(s.p.GetSocraticValue(QStringLiteral("other")), 0);
    // With the 10 points already spent this would leave 100 - 510 = -410, which is held at 0.
    s.p.RecordSocraticPoints(QStringLiteral("big"), 500);
    EXPECT_EQ(s.p.GetSocraticPointsLeft(), 0);
    EXPECT_EQ(s.stepNamed(QStringLiteral("Pva"))->Socratic().SolutionHint.GetPoints(), 0);
}

TEST(SocraticPoints, HintsLowerTheMaximumOfTheirSolutionStepUntilAnotherIsReached)
{
    Socratic s;
    s.step(QStringLiteral("A"), true,
           QStringLiteral("<socratic solnstep='S1'><hint text='a' nav='B' points='4'/>"
                          "<hint text='b' nav='C' points='6'/></socratic>"));
    s.step(QStringLiteral("B"), true, QStringLiteral("<socratic solnstep='S2' solnpts='40'/>"));
    s.step(QStringLiteral("S1"), false);
    s.step(QStringLiteral("S2"), false);
    s.p.GetController()->AddDisplayAction(QStringLiteral("A"));
    s.p.Display();
    // Displaying A makes its solution step S1 the current one, with the full 100 points.
    EXPECT_EQ(s.p.SocraticMaxPoints, 100);
    EXPECT_EQ(s.p.SocraticLastSolutionStep, "S1");
    s.p.AdjustSocraticPoints(4);
    s.p.AdjustSocraticPoints(6);
    // A free hint leaves the maximum alone: 100 - 4 - 6 - 0 = 90.
    s.p.AdjustSocraticPoints(0);
    EXPECT_EQ(s.p.SocraticMaxPoints, 90);
    s.p.NavigateSocratic(QStringLiteral("B"), 0, QString(), false);
    EXPECT_EQ(s.p.SocraticLastSolutionStep, "S2");
    // Step B names another solution step with its own 40 points, which replace the lowered 90
    // instead of being reduced by the 10 already taken off.
    EXPECT_EQ(s.p.SocraticMaxPoints, 40);
}

TEST(SocraticXml, StepAndHintsReadAndWriteBack)
{
    Socratic s;
    // The input strays from the written form on purpose of the checks below: SELF differs from the
    // step's name in case, the HINTINC element is in capitals and stands before the hints, and
    // link is given as a word.
    TQMXStep *step = s.step(QStringLiteral("Self"), false,
                            QStringLiteral("<socratic navto='SELF' solnpts='100' solnstep='Sol' solntext='All of it'>"
                                           "<HINTINC text='late' cond='~x &gt; 1' nav='L'/>"
                                           "<hint text='t' summary='s' nav='N' points='3' link='yes' group='g'/>"
                                           "<hint text='free' nav='F' points='0'/></socratic>"));
    TQMXSocraticStep &soc = step->Socratic();
    EXPECT_TRUE(soc.NavTo.isEmpty()) << "a step that names itself goes nowhere";
    // The two kinds are counted apart, whatever their order in the XML.
    ASSERT_EQ(soc.GetHintCount(), 2);
    ASSERT_EQ(soc.GetHintIncCount(), 1);
    EXPECT_TRUE(soc.GetHint(0)->Link);
    EXPECT_EQ(soc.GetHintInc(0)->Condition, "~x > 1");
    EXPECT_EQ(soc.SolutionHint.GetText(), "All of it");
    EXPECT_EQ(soc.RestartHint.GetText(), "Restart with new numbers for a maximum of 50 points");
    xml::XmlDocument out;
    xml::XmlElement e = out.createRoot(QStringLiteral("socratic"));
    soc.WriteXml(e);
    // The written form is normalised. The navto that named the step itself is gone, solnpts at 100
    // and points at 0 are left out, link becomes 1, and hint entries come before hintinc entries
    // although they were read the other way round.
    EXPECT_EQ(e.toString(), "<socratic solnstep=\"Sol\" solntext=\"All of it\">"
                            "<hint text=\"t\" summary=\"s\" nav=\"N\" points=\"3\" link=\"1\" group=\"g\"/>"
                            "<hint text=\"free\" nav=\"F\"/>"
                            "<hintinc text=\"late\" cond=\"~x &gt; 1\" nav=\"L\"/></socratic>");
    // Texts fall back: the solution entry without a text, a summary.
    TQMXSocraticStep plain(nullptr);
    EXPECT_EQ(plain.SolutionHint.GetText(), "Show the complete solution");
    EXPECT_EQ(plain.SolutionHint.GetSummary(), "Solution");
    EXPECT_EQ(soc.GetHint(1)->GetSummary(), "free");
    // Finding a stored choice: "hint" entries first, then the built-ins.
    EXPECT_EQ(soc.FindHint(QStringLiteral("n")), soc.GetHint(0));
    // Choices are found by the step they lead to, without regard to case: l finds the entry that
    // leads to L, and sol the solution entry through its solution step Sol.
    EXPECT_EQ(soc.FindHint(QStringLiteral("l")), soc.GetHintInc(0));
    EXPECT_EQ(soc.FindHint(QStringLiteral("<restart>")), &soc.RestartHint);
    EXPECT_EQ(soc.FindHint(QStringLiteral("sol")), &soc.SolutionHint);
    EXPECT_EQ(soc.FindHint(QStringLiteral("nothing")), nullptr);
}

// B and C are text steps that lead to each other, so following navto without remembering the steps
// already passed would never stop.
TEST(SocraticChain, ANavtoCycleOfTextStepsEnds)
{
    Socratic s;
    s.step(QStringLiteral("A"), true, QStringLiteral("<socratic navto='B'><hint text='go' nav='C'/></socratic>"));
    s.step(QStringLiteral("B"), false, QStringLiteral("<socratic navto='C'/>"));
    s.step(QStringLiteral("C"), false, QStringLiteral("<socratic navto='B'/>"));
    s.p.GetController()->AddDisplayAction(QStringLiteral("A"));
    s.p.Display();
    ASSERT_EQ(stateWord(s.p), "waitinginput");
    // The answer has to be accepted before Advance can leave a graded step.
    ASSERT_TRUE(s.p.CheckAnswer());
    s.p.Advance();
    // The path runs A, B, C; C leads back to B, which was already passed, so it ends at C and the
    // problem is complete.
    EXPECT_EQ(s.p.CurrentStep, s.stepNamed(QStringLiteral("C")));
    EXPECT_EQ(stateWord(s.p), "complete");
    // One move by the student makes one entry. The text steps passed on the way add none.
    EXPECT_EQ(*s.p.SocraticSteps, QStringList{"<nextstep>"});

    // A hint into the same cycle ends too.
    Socratic t;
    t.step(QStringLiteral("A"), true, QStringLiteral("<socratic><hint text='go' nav='B'/></socratic>"));
    t.step(QStringLiteral("B"), false, QStringLiteral("<socratic navto='C'/>"));
    t.step(QStringLiteral("C"), false, QStringLiteral("<socratic navto='B'/>"));
    t.p.GetController()->AddDisplayAction(QStringLiteral("A"));
    t.p.Display();
    t.hint(QStringLiteral("A"), 0)->Choose();
    EXPECT_EQ(t.p.CurrentStep, t.stepNamed(QStringLiteral("C")));
}

TEST(SocraticChain, AWrongLastTryWaitsForAHintAndAHintGoesOn)
{
    Socratic s;
    buildChain(s);
    // Scripted before Display, so that the first wrong answer is also the last try.
    s.answers[QStringLiteral("Ask")]->MaxTries = 1;
    s.answers[QStringLiteral("Ask")]->Code = gcIncorrect;
    s.p.Display();
    EXPECT_FALSE(s.p.CheckAnswer());
    EXPECT_EQ(s.ui.texts(), QStringList({"Your answer is not correct. Please select a hint."}));
    EXPECT_EQ(stateWord(s.p), "waitinghint");
    EXPECT_TRUE(s.p.StepChecked);
    EXPECT_EQ(s.p.ObjectManager()->SuspendedControls().size(), 1u) << "put away until a hint gives it back";
    // Define is a text step, so this one choice carries the student through it to Ask2, and as it
    // costs nothing all 100 points are still there below.
    s.hint(QStringLiteral("Ask"), 2)->Choose(); // the free definition
    EXPECT_EQ(s.p.CurrentStep, s.stepNamed(QStringLiteral("Ask2")));
    EXPECT_EQ(stateWord(s.p), "waitinginput");
    EXPECT_EQ(s.p.GetSocraticPointsLeft(), 100);
    // The solution ends the path.
    s.stepNamed(QStringLiteral("Ask2"))->Socratic().SolutionHint.Choose();
    EXPECT_EQ(s.p.CurrentStep, s.stepNamed(QStringLiteral("Solution")));
    EXPECT_EQ(stateWord(s.p), "complete");
    // The solution costs everything that is left, here the full 100.
    EXPECT_EQ(s.p.GetSocraticPointsLeft(), 0);
    // The record names the step each chosen hint leads to, so Define appears but Ask2, reached
    // from it automatically, does not.
    EXPECT_EQ(*s.p.SocraticSteps, QStringList({"Define", "Solution"}));
}

TEST(SocraticRecord, RestartEmptiesTheRecord)
{
    TQMXProblem p;
    // No record exists until the first move. After a restart it exists but is empty, so a null
    // record and an empty one are different states.
    EXPECT_FALSE(p.SocraticSteps);
    p.RecordSocraticNavigation(QStringLiteral("Pva"));
    p.RecordSocraticNavigation(QStringLiteral("<nextstep>"));
    EXPECT_EQ(p.SocraticSteps->size(), 2);
    p.RecordSocraticNavigation(QStringLiteral("<restart>"));
    ASSERT_TRUE(p.SocraticSteps);
    EXPECT_TRUE(p.SocraticSteps->isEmpty());
}

TEST(SocraticRecord, ReviewDataReplaysTheHintsAndMoves)
{
    // Kept outside the block, so the first problem is destroyed before the second is built and
    // only these bytes pass between them.
    QByteArray saved;
    {
        Socratic s;
        buildChain(s);
        s.p.Modes.Recording = true;
        s.p.Display();
        s.hint(QStringLiteral("Ask"), 0)->Choose(); // 10 points, to Pva
        ASSERT_TRUE(s.p.CheckAnswer());
        s.p.Advance(); // to Ask2
        ASSERT_EQ(s.p.CurrentStep, s.stepNamed(QStringLiteral("Ask2")));
        saved = s.p.SaveReviewDataToBytes();
    }
    EXPECT_TRUE(saved.contains("<socstep navto=\"Pva\"/>")) << saved.constData();
    // 100 points less the 10 of the chosen hint.
    EXPECT_TRUE(saved.contains("socmaxpoints=\"90\"")) << saved.constData();

    Socratic back;
    buildChain(back);
    back.p.Modes.Recording = true;
    // Loaded before Display, because the stored moves are replayed when the problem is displayed.
    back.p.LoadReviewDataFromBytes(saved);
    back.p.Display();
    // The replay takes the hint to Pva and then the stored next step, which leads to Ask2 where
    // the first problem was left.
    EXPECT_EQ(back.p.CurrentStep, back.stepNamed(QStringLiteral("Ask2")));
    EXPECT_EQ(stateWord(back.p), "waitinginput");
    // Still 90 and not 80: replaying the hint does not charge its 10 points a second time.
    EXPECT_EQ(back.p.GetSocraticPointsLeft(), 90);
    // The replayed moves appear once each, so saving again would not double them.
    EXPECT_EQ(*back.p.SocraticSteps, QStringList({"Pva", "<nextstep>"}));
    EXPECT_TRUE(back.p.Attempted);
    EXPECT_FALSE(back.p.SocraticReplaying);
    // A replay that finds all its hints shows the student no message.
    EXPECT_TRUE(back.ui.texts().isEmpty());
}

TEST(SocraticRecord, AHintNoLongerThereStopsTheReplayWithAWarning)
{
    Socratic s;
    buildChain(s);
    s.p.Modes.Recording = true;
    // The second stored step, Pva, is a real hint of Ask. It is there to show that the replay
    // stops at the missing one and does not skip ahead: the problem stays at Ask.
    s.p.LoadReviewDataFromBytes("<nvxreviewdata state='waitinginput'><socraticsteps><socstep navto='Gone'/>"
                                "<socstep navto='Pva'/></socraticsteps></nvxreviewdata>");
    s.p.Display();
    EXPECT_EQ(s.p.CurrentStep, s.stepNamed(QStringLiteral("Ask")));
    EXPECT_EQ(s.p.GetSocPointCount(), 0);
    const QStringList warnings = s.p.Log().filter(QStringLiteral("[Warning] The hint \"Gone\""));
    // Exactly one warning, and on failure the whole log is printed.
    EXPECT_EQ(warnings.size(), 1) << s.p.Log().join('\n').toStdString();
    // The student is told too, in a box a host can answer.
    EXPECT_EQ(s.ui.texts(), QStringList{QStringLiteral(
                                "The hint you previously selected which was stored for playback can not be found "
                                "anymore.  Your playback may not be representative of how you left the problem.")});
}

} // namespace
