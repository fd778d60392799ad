#include "problem/FlowTestObjects.h"
#include "common/TestSupport.h"

#include "platform/ui/UiService.h"
#include "problem/QMXController.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <QImage>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

QString stateWord(const TQMXProblem &p) { return ProblemStateWords().value(p.State); }

// A problem of one step holding one control per answer object.
struct GradingSetup {
    TQMXProblem problem;
    ScriptedUiService ui;
    ScopedUiService scope{&ui};
    QList<ScriptedAnswer *> answers;
    TQMXStep *step = nullptr;

    explicit GradingSetup(int count, TQMXProblemType type = qmxExercise)
    {
        problem.ProblemType = type;
        QString content = QStringLiteral("<rvxml><p>");
        for (int i = 0; i < count; ++i) {
            auto *a = new ScriptedAnswer(problem.ObjectManager()->Holder());
            a->SetName(QStringLiteral("f%1").arg(i + 1));
            answers << a;
            content += QStringLiteral("<control data=\"name='f%1'\"/>").arg(i + 1);
        }
        content += QStringLiteral("</p></rvxml>");
        step = problem.GetWindowManager()->AddWindow()->AddStep(QStringLiteral("s1"));
        step->Content = content;
        problem.GetController()->AddDisplayAction(QStringLiteral("s1"));
        problem.Display();
    }
};

} // namespace

TEST(GradingTest, CombinationTable)
{
    struct Case {
        std::vector<TQMXGradeCode> codes;
        TQMXGradeCode expected;
    } cases[] = {
        {{}, gcCorrect},
        {{gcCorrect, gcCorrect}, gcCorrect},
        {{gcEmpty, gcEmpty}, gcEmpty},
        {{gcCorrect, gcEmpty}, gcIncorrect},
        {{gcManualGrade, gcIncorrect}, gcManualGrade},
        {{gcManualGrade, gcCorrect}, gcManualGrade},
        {{gcBadFormat, gcNotSimplified}, gcIncorrect},
    };
    for (const Case &c : cases) {
        GradingSetup s(int(c.codes.size()));
        for (size_t i = 0; i < c.codes.size(); ++i)
            s.answers[int(i)]->Code = c.codes[i];
        EXPECT_EQ(s.problem.ObjectManager()->GetResult(), c.expected) << c.codes.size();
        // Asking for the result grades only: the display stays as it was.
        for (const ScriptedAnswer *a : s.answers)
            EXPECT_EQ(a->ShownGrades, 0) << c.codes.size();
    }
}

TEST(GradingTest, ThreeTriesThenFinalMessageRevealsAndLocks)
{
    GradingSetup s(1);
    ASSERT_EQ(stateWord(s.problem), "waitinginput");
    s.answers[0]->Code = gcIncorrect;
    EXPECT_FALSE(s.problem.CheckAnswer());
    EXPECT_FALSE(s.problem.CheckAnswer());
    EXPECT_FALSE(s.answers[0]->Locked);
    EXPECT_EQ(s.ui.texts(), QStringList({"Please try again.", "Please try again."}));
    s.ui.clear();
    EXPECT_TRUE(s.problem.CheckAnswer());
    ASSERT_EQ(s.ui.texts().size(), 1);
    EXPECT_EQ(s.ui.texts()[0], "Sorry, your answer is not correct.\nCorrect answer:\n5\nYour answer:\n7");
    EXPECT_TRUE(s.answers[0]->Locked);
    EXPECT_FALSE(s.answers[0]->Correct);
    EXPECT_FALSE(s.problem.Creditable);
    EXPECT_FALSE(s.problem.ObjectManager()->IsGradedControl(s.problem.ObjectManager()->GetControlInfo(0)));
}

TEST(GradingTest, FinalMessageMarkup)
{
    struct Markup : IQMXFeedback {
        QStringList shown;
        QList<int> widths;
        int ShowMessage(TQMXMessage *, bool) override { return 0; }
        int ShowPopupMessage(const QString &m, int w, bool) override { shown << m; widths << w; return mrOk; }
        int ShowTryAgain(bool) override { shown << "tryagain"; return 0; }
        int ShowCorrect() override { return 0; }
        void CloseFeedback() override {}
        int ConfirmHint(const QString &) override { return mrCancel; }
    } feedback;
    GradingSetup s(2);
    s.problem.SetFeedback(&feedback);
    s.answers[1]->Code = gcIncorrect;
    EXPECT_EQ(s.problem.ObjectManager()->ShowFinalMessage(), mrOk);
    EXPECT_EQ(feedback.shown.value(0),
              "<text>Sorry, your answer is not correct.</text>\n<text>Correct answers: </text>\n"
              "<control br=\"0\" data=\"name='f1.output'\"/><text br=\"0\">, </text><control br=\"0\" "
              "data=\"name='f2.output'\"/>\n<text>Your answers: </text>\n<control br=\"0\" data=\"name='f1.response'\"/>"
              "<text br=\"0\">, </text><control br=\"0\" data=\"name='f2.response'\"/>");
    EXPECT_EQ(feedback.widths.value(0), 0);
}

TEST(GradingTest, LimitOfOneGivesModalPerCodeFeedbackAndLocks)
{
    // An empty answer that says what is missing shows its own words.
    const std::pair<const char *, const char *> cases[] = {
        {"", "Your expression is not complete.  Make sure that all blue boxes are filled in."},
        {"Not enough objects have been drawn.", "Not enough objects have been drawn."},
    };
    for (const auto &[message, shown] : cases) {
        GradingSetup s(1);
        s.answers[0]->MaxTries = 1;
        s.answers[0]->Code = gcEmpty;
        s.answers[0]->Message = QLatin1String(message);
        EXPECT_TRUE(s.problem.CheckAnswer());
        EXPECT_EQ(s.ui.texts(), QStringList({QLatin1String(shown)}));
        EXPECT_TRUE(s.answers[0]->Locked);
    }
}

TEST(GradingTest, HoldStepNeverLocksNorShowsFinal)
{
    GradingSetup s(1);
    s.problem.Modes.HoldStep = true;
    s.answers[0]->Code = gcIncorrect;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(s.problem.CheckAnswer());
    EXPECT_EQ(s.problem.Tries, 0);
    EXPECT_FALSE(s.answers[0]->Locked);
    for (const QString &t : s.ui.texts())
        EXPECT_EQ(t, "Please try again.");
    s.answers[0]->Code = gcCorrect;
    EXPECT_FALSE(s.problem.CheckAnswer()); // held: stays on the step, unlocked
    EXPECT_FALSE(s.answers[0]->Locked);
}

TEST(GradingTest, NeedHelpLeavesControlsUnlocked)
{
    GradingSetup s(1);
    s.answers[0]->Code = gcIncorrect;
    s.problem.CheckAnswer();
    s.problem.CheckAnswer();
    s.ui.queueAnswer(mrNeedHelp);
    EXPECT_FALSE(s.problem.CheckAnswer());
    EXPECT_FALSE(s.answers[0]->Locked);
    EXPECT_FALSE(s.problem.Creditable);
}

TEST(GradingTest, TwoFieldsWithCodeFourGetTryAgainNotFormText)
{
    GradingSetup s(2);
    s.answers[1]->Code = gcNotSimplified;
    EXPECT_FALSE(s.problem.CheckAnswer());
    EXPECT_EQ(s.ui.texts(), QStringList({"Please try again."}));

    GradingSetup one(1);
    one.answers[0]->Code = gcNotSimplified;
    EXPECT_FALSE(one.problem.CheckAnswer());
    ASSERT_EQ(one.ui.texts().size(), 1);
    EXPECT_TRUE(one.ui.texts()[0].endsWith("make sure your answer is fully simplified."));
}

TEST(GradingTest, NoGradedControlLocksAndReturnsTrue)
{
    GradingSetup s(0);
    EXPECT_EQ(s.problem.ObjectManager()->GetResult(), gcCorrect);
    EXPECT_TRUE(s.problem.CheckAnswer());
    EXPECT_TRUE(s.ui.texts().isEmpty());
}

TEST(GradingTest, InstructionsForFieldAndChoice)
{
    GradingSetup s(1);
    EXPECT_EQ(s.problem.GetInstructions(), "Enter any number or expression in the edit field, then click Check Answer.");
    s.problem.Modes.TestItem = true;
    EXPECT_EQ(s.problem.GetInstructions(), "Enter any number or expression in the edit field.");
}

namespace {

// The three-step fixture (ask, done, then the end) with its answer a1.
struct ThreeSteps {
    ScriptedUiService ui;
    ScopedUiService scope{&ui};
    TQMXProblem p;
    ScriptedAnswer *a1 = nullptr;
    ThreeSteps()
    {
        p.LoadFromFile(testsupport::fixturePath("problem/flow/three_steps.qmx"));
        a1 = new ScriptedAnswer(p.ObjectManager()->Holder());
        a1->SetName("a1");
    }
};

} // namespace

TEST(FlowTest, ThreeStepsWalkThroughTheStates)
{
    ThreeSteps s;
    TQMXProblem &p = s.p;
    int changes = 0;
    p.Hooks.OnChange = [&](TQMXProblem *) { ++changes; };
    EXPECT_EQ(stateWord(p), "notstarted");
    p.Display();
    EXPECT_EQ(stateWord(p), "waitinginput");
    ASSERT_TRUE(p.CurrentStep);
    EXPECT_EQ(p.CurrentStep->Name(), "ask");
    EXPECT_TRUE(p.CheckAnswer());
    p.Advance();
    EXPECT_EQ(stateWord(p), "paused");
    EXPECT_EQ(p.CurrentStep->Name(), "done");
    p.Advance();
    EXPECT_EQ(stateWord(p), "complete");
    EXPECT_GT(changes, 0);
    // the step's wrong message with condition 0 never holds
    EXPECT_FALSE(p.CurrentStep->GetWindow()->GetStep(1)->GetWrongMessage(0)->ConditionHolds());
}

TEST(FlowTest, MissingStepIsReportedAndWaits)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TQMXProblem p;
    p.GetController()->AddDisplayAction("nowhere");
    EXPECT_TRUE(p.GetController()->RunNextAction());
    EXPECT_EQ(ui.texts(), QStringList({"Step with name \"nowhere\" does not exist"}));
    EXPECT_TRUE(p.GetController()->RunNextAction());
    EXPECT_EQ(stateWord(p), "complete");
}

TEST(FlowTest, QueriesWithoutHandlerGiveOne)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    GradingSetup s(1);
    EXPECT_EQ(s.problem.QueryResult(false), 1);
    EXPECT_EQ(s.problem.QueryCompletion(false), 1);
    int passed = 99;
    s.problem.Hooks.OnQueryCompletion = [&](TQMXProblem *, int code) { passed = code; return 5; };
    s.answers[0]->Code = gcEmpty;
    EXPECT_EQ(s.problem.QueryResult(false), 5);
    EXPECT_EQ(passed, -1);
}

TEST(DetourTest, DisplayOrderAndLevels)
{
    TQMXProblem p;
    p.LoadFromFile(testsupport::fixturePath("problem/flow/detour.qmx"));
    TQMXWindow *w = p.GetWindowManager()->GetWindow(0);
    QStringList names;
    QList<int> levels;
    for (int i = 0; i < w->GetStepCount(); ++i) {
        names << w->GetStep(i)->Name();
        levels << w->GetStep(i)->DetourLevel;
    }
    EXPECT_EQ(names, QStringList({"A", "C", "D", "B"}));
    EXPECT_EQ(levels, QList<int>({0, 1, 1, 0}));
    // The detour steps lost their display actions.
    EXPECT_EQ(p.GetController()->IndexOfStep("C"), -1);
}

TEST(DetourTest, SelfNamingDetourDoesNotRecurse)
{
    TQMXProblem p;
    p.ProblemType = qmxGuidedSolution;
    TQMXWindow *w = p.GetWindowManager()->AddWindow();
    TQMXStep *a = w->AddStep("A");
    TQMXStep *b = w->AddStep("B");
    a->GetDetour()->AddStep("B");
    b->GetDetour()->AddStep("A");
    a->GetDetour()->AddStep("a");
    w->ReorderSteps({"B", "A"});
    EXPECT_EQ(w->GetStep(0), b);
    EXPECT_EQ(w->GetStep(1), a);
    EXPECT_EQ(a->DetourLevel, 1);
}

TEST(DetourTest, StartedDetourRunsBeforeNextAction)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TQMXProblem p;
    p.ProblemType = qmxGuidedSolution;
    TQMXWindow *w = p.GetWindowManager()->AddWindow();
    for (const char *n : {"A", "B", "D1", "D2", "D3"})
        w->AddStep(n)->Pause = true;
    TQMXDetour *d = w->GetStep(0)->GetDetour();
    d->AddStep("D1");
    d->AddStep("D2");
    d->AddStep("D3");
    p.GetController()->AddDisplayAction("A");
    p.GetController()->AddDisplayAction("B");
    p.Display();
    EXPECT_EQ(p.CurrentStep->Name(), "A");
    p.StartDetour("A");
    EXPECT_EQ(p.CurrentStep->Name(), "D1");
    EXPECT_TRUE(w->GetStep(0)->DetourTaken);
    p.Advance();
    EXPECT_EQ(p.CurrentStep->Name(), "D2");
    p.Advance();
    EXPECT_EQ(p.CurrentStep->Name(), "D3");
    p.Advance();
    EXPECT_EQ(p.CurrentStep->Name(), "B");
}

// Need Help after two wrong answers: the abandoned step's field leaves the
// grading with its text, and the detour's field starts with its own tries.
namespace {

struct DetourSetup {
    ScriptedUiService ui;
    ScopedUiService scope{&ui};
    TQMXProblem p;
    ScriptedAnswer *asked = new ScriptedAnswer(p.ObjectManager()->Holder());
    ScriptedAnswer *helped = new ScriptedAnswer(p.ObjectManager()->Holder());

    // Three tries each; "asked" is wrong twice, then Need Help.
    DetourSetup()
    {
        p.ProblemType = qmxGuidedSolution;
        asked->SetName(QStringLiteral("asked"));
        helped->SetName(QStringLiteral("helped"));
        asked->MaxTries = helped->MaxTries = 3;
        TQMXWindow *w = p.GetWindowManager()->AddWindow();
        w->AddStep("A")->Content = "<rvxml><p><control data=\"name='asked'\"/></p></rvxml>";
        w->AddStep("D1")->Content = "<rvxml><p><control data=\"name='helped'\"/></p></rvxml>";
        w->GetStep(0)->GetDetour()->AddStep("D1");
        p.GetController()->AddDisplayAction("A");
        p.Display();
        asked->Code = gcIncorrect;
        EXPECT_FALSE(p.CheckAnswer());
        EXPECT_FALSE(p.CheckAnswer());
        p.StartDetour("A");
        ui.clear();
    }
};

} // namespace

TEST(DetourTest, OnlyTheDetourAnswerIsGraded)
{
    DetourSetup s;
    ASSERT_EQ(s.p.CurrentStep->Name(), "D1");
    ASSERT_EQ(s.p.ObjectManager()->GetControlCount(), 1);
    EXPECT_EQ(s.p.ObjectManager()->GetControlInfo(0)->NamedObject, s.helped);
    // The abandoned answer stays wrong; the detour's right answer finishes.
    EXPECT_TRUE(s.p.CheckAnswer());
    EXPECT_EQ(s.ui.texts(), QStringList({"Correct!"}));
}

TEST(DetourTest, DetourAnswerHasItsOwnTries)
{
    DetourSetup s;
    s.helped->Code = gcIncorrect;
    // A first wrong detour answer, not the third of the step.
    EXPECT_FALSE(s.p.CheckAnswer());
    EXPECT_EQ(s.ui.texts(), QStringList({"Please try again."}));
}

TEST(ReviewDataTest, SaveLoadAndReplay)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    QByteArray saved;
    {
        TQMXProblem p;
        p.LoadFromFile(testsupport::fixturePath("problem/flow/three_steps.qmx"));
        auto *a1 = new ScriptedAnswer(p.ObjectManager()->Holder());
        a1->SetName("a1");
        a1->Code = gcIncorrect;
        p.Display();
        p.CheckAnswer();
        p.Host.SourceId = "src-1";
        saved = p.SaveReviewDataToBytes();
        xml::XmlDocument doc = xml::XmlDocument::parse(saved);
        QStringList names;
        for (const xml::XmlAttribute &a : doc.documentElement().attributes())
            names << a.name;
        EXPECT_EQ(names, QStringList({"version", "time", "state", "attempted", "step", "tries", "srcid", "ivindex", "ic"}));
        EXPECT_EQ(doc.documentElement().attribute("step"), "ask");
        EXPECT_EQ(doc.documentElement().attribute("tries"), "1");
        EXPECT_EQ(doc.documentElement().firstChildElement().attribute("name"), "a1");

        p.Modes.TestItem = true;
        xml::XmlDocument item = xml::XmlDocument::parse(p.SaveReviewDataToBytes());
        EXPECT_FALSE(item.documentElement().hasAttribute("state"));
        EXPECT_FALSE(item.documentElement().hasAttribute("step"));
        EXPECT_FALSE(item.documentElement().hasAttribute("tries"));
    }
    TQMXProblem q;
    q.LoadFromFile(testsupport::fixturePath("problem/flow/three_steps.qmx"));
    auto *a1 = new ScriptedAnswer(q.ObjectManager()->Holder());
    a1->SetName("a1");
    a1->Response.clear();
    q.LoadReviewDataFromBytes(saved);
    EXPECT_TRUE(q.ReviewDataLoaded);
    EXPECT_EQ(a1->Response, "7");
    q.Modes.Recording = true;
    q.Display();
    EXPECT_EQ(q.CurrentStep->Name(), "ask");
    EXPECT_EQ(q.Tries, 1);
    EXPECT_TRUE(q.Attempted);

    // "$$$" replays to the end.
    TQMXProblem r;
    r.LoadFromFile(testsupport::fixturePath("problem/flow/three_steps.qmx"));
    (new ScriptedAnswer(r.ObjectManager()->Holder()))->SetName("a1");
    r.LoadReviewDataFromBytes("<nvxreviewdata version=\"1.0\" state=\"complete\" step=\"$$$\"/>");
    r.Modes.Recording = true;
    r.Display();
    EXPECT_EQ(stateWord(r), "complete");

    // Another root is ignored.
    r.LoadReviewDataFromBytes("<other/>");
    EXPECT_FALSE(r.ReviewDataLoaded);
    EXPECT_THROW(r.LoadReviewDataFromBytes("<nvxreviewdata"), QbException);
}

// Saved work reopened: the replay grades what play graded, so the score the
// student had comes back.
namespace {

// An answer set up so that it can never be given (a list without choices):
// left out of grading, though its own verdict on "nothing chosen" would be
// right.
class UnanswerableAnswer : public ScriptedAnswer
{
public:
    using ScriptedAnswer::ScriptedAnswer;
    bool IsGraded(TQMXControlInfo *) override { return false; }
    bool CannotBeAnswered(TQMXControlInfo *info) override { return info && info->PropPath.isEmpty(); }
};

QString controlsText(std::initializer_list<const char *> names)
{
    QString text = QStringLiteral("<rvxml><p>");
    for (const char *name : names)
        text += QStringLiteral("<control data=\"name='%1'\"/>").arg(QLatin1String(name));
    return text + QStringLiteral("</p></rvxml>");
}

// A guided solution: A asks, and its detour D1 helps; then B asks last.
// "asked" is answered wrongly, the others rightly.
struct GuidedWork {
    ScriptedUiService ui;
    ScopedUiService scope{&ui};
    TQMXProblem p;
    ScriptedAnswer *asked = answer("asked");
    ScriptedAnswer *helped = answer("helped");
    ScriptedAnswer *last = answer("last");

    GuidedWork()
    {
        p.ProblemType = qmxGuidedSolution;
        TQMXWindow *w = p.GetWindowManager()->AddWindow();
        w->AddStep("A")->Content = controlsText({"asked"});
        w->AddStep("D1")->Content = controlsText({"helped"});
        w->AddStep("B")->Content = controlsText({"last"});
        w->GetStep(0)->GetDetour()->AddStep("D1");
        p.GetController()->AddDisplayAction("A");
        p.GetController()->AddDisplayAction("B");
        asked->Code = gcIncorrect;
    }
    ScriptedAnswer *answer(const char *name)
    {
        auto *a = new ScriptedAnswer(p.ObjectManager()->Holder());
        a->SetName(QLatin1String(name));
        return a;
    }
    void reopen(const QByteArray &saved)
    {
        p.LoadReviewDataFromBytes(saved);
        p.Modes.Recording = true;
        p.Display();
    }
};

} // namespace

TEST(ReviewDataTest, AnAnswerLeftOutOfGradingStaysOutOnReplay)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    struct Work {
        TQMXProblem p;
        ScriptedAnswer *field = new ScriptedAnswer(p.ObjectManager()->Holder());
        UnanswerableAnswer *empty = new UnanswerableAnswer(p.ObjectManager()->Holder());
        Work()
        {
            field->SetName("field");
            empty->SetName("empty");
            p.GetWindowManager()->AddWindow()->AddStep("ask")->Content = controlsText({"field", "empty"});
            p.GetController()->AddDisplayAction("ask");
        }
    };
    Work play;
    play.p.Display();
    ASSERT_TRUE(play.p.CheckAnswer());
    play.p.Advance();
    ASSERT_EQ(stateWord(play.p), "complete");
    ASSERT_DOUBLE_EQ(play.p.GetScore(), 1);

    Work again;
    again.p.LoadReviewDataFromBytes(play.p.SaveReviewDataToBytes());
    again.p.Modes.Recording = true;
    again.p.Display();
    EXPECT_EQ(stateWord(again.p), "complete");
    EXPECT_DOUBLE_EQ(again.p.GetScore(), 1);
    EXPECT_FALSE(again.empty->Graded);
    EXPECT_EQ(again.empty->ShownGrades, 0);
}

TEST(ReviewDataTest, ATakenDetourIsTakenAgainOnReplay)
{
    GuidedWork play;
    play.p.Display();
    EXPECT_FALSE(play.p.CheckAnswer());
    play.p.StartDetour("A");
    play.helped->Code = gcIncorrect;
    EXPECT_FALSE(play.p.CheckAnswer());
    const QByteArray inDetour = play.p.SaveReviewDataToBytes();
    // A new layout replays the same work: back in the detour, one try used.
    play.p.Modes.Recording = true;
    play.p.Redisplay();
    play.p.Modes.Recording = false;
    EXPECT_EQ(play.p.CurrentStep->Name(), "D1");
    EXPECT_EQ(play.p.Tries, 1);
    play.helped->Code = gcCorrect;
    ASSERT_TRUE(play.p.CheckAnswer());
    play.p.Advance();
    ASSERT_TRUE(play.p.CheckAnswer());
    play.p.Advance();
    ASSERT_EQ(stateWord(play.p), "complete");
    ASSERT_DOUBLE_EQ(play.p.GetScore(), 2);
    const QByteArray done = play.p.SaveReviewDataToBytes();
    const xml::XmlDocument doneDoc = xml::XmlDocument::parse(done);
    const xml::XmlElement detours = doneDoc.documentElement().firstChildElement();
    EXPECT_EQ(detours.tagName(), "detours");
    EXPECT_EQ(detours.firstChildElement().attribute("step"), "A");

    GuidedWork atDetour;
    atDetour.reopen(inDetour);
    EXPECT_EQ(atDetour.p.CurrentStep->Name(), "D1");
    EXPECT_EQ(stateWord(atDetour.p), "waitinginput");
    EXPECT_EQ(atDetour.p.Tries, 1);
    EXPECT_EQ(atDetour.asked->ShownGrades, 0) << "the step left for its detour is not graded";

    GuidedWork finished;
    finished.reopen(done);
    EXPECT_EQ(stateWord(finished.p), "complete");
    EXPECT_DOUBLE_EQ(finished.p.GetScore(), 2);
    EXPECT_EQ(finished.helped->ShownGrades, 1);

    // Work saved without the record of its detours reads as it always did:
    // the replay goes the script's way.
    QByteArray older = done;
    older.replace("<detours><detour step=\"A\"/></detours>", "");
    ASSERT_NE(older, done);
    GuidedWork before;
    before.reopen(older);
    EXPECT_EQ(stateWord(before.p), "complete");
    EXPECT_EQ(before.helped->ShownGrades, 0);
    EXPECT_DOUBLE_EQ(before.p.GetScore(), 1);
}

TEST(MessageTest, ConditionsSeeTheProblemsValues)
{
    TQMXProblem p;
    p.LoadFromBytes("<qmx><objects><var name='k' type='int'><constraint><incl><expr>5</expr></incl></constraint></var>"
                    "<var name='t' type='text'><constraint><incl><expr>\"ab\"</expr></incl></constraint></var>"
                    "</objects><windows/><layout/><controller/></qmx>");
    p.ObjectManager()->ComputeValues();
    TQMXMessage m(&p);
    const struct {
        const char *condition;
        bool holds;
    } cases[] = {
        {"~k > 1", true}, {"~k = 5", true}, {"~k > 5", false}, {"~t = \"AB\"", true}, {"~k*2 - 10", false},
        {"~missing > 1", false}, // evaluation fails: never holds
    };
    for (const auto &c : cases) {
        m.Condition = QString::fromLatin1(c.condition);
        EXPECT_EQ(m.ConditionHolds(), c.holds) << c.condition;
    }
}

TEST(MessageTest, XmlDefaultsAndRename)
{
    TQMXProblem p;
    TQMXMessage m(&p);
    xml::XmlDocument doc = xml::XmlDocument::parse(QByteArray("<msgwrong><display step=\"S2\"/><display step=\"s2\"/></msgwrong>"));
    m.ReadXml(doc.documentElement());
    EXPECT_EQ(m.Width, 70);
    EXPECT_EQ(m.Height, 0);
    m.RenameStep("S2", "S3");
    EXPECT_EQ(m.Steps, QStringList({"S3", "S3"}));
    EXPECT_TRUE(m.ConditionHolds());
    m.Condition = "   ";
    EXPECT_FALSE(m.ConditionHolds());
    m.Condition = "1+";
    EXPECT_FALSE(m.ConditionHolds());
    xml::XmlDocument out;
    xml::XmlElement e = out.createRoot("msgwrong");
    m.WriteXml(e);
    EXPECT_EQ(e.attribute("cw"), "70");
    EXPECT_EQ(e.attribute("ch"), "0");
}

TEST(FlowTest, AdvanceFreesTheToolWindowOfTheStepLeft)
{
    static QPointer<QWidget> made;
    TQMXProblem::RegisterToolWindow(QStringLiteral("flowtest"), [](QObject *reuse, TQMXNamedObject *, QObject *,
                                                                  double, double) -> QObject * {
        if (!reuse)
            made = new QWidget;
        return reuse ? reuse : made.data();
    });
    ThreeSteps s;
    TQMXProblem &p = s.p;
    p.Display();
    ASSERT_TRUE(p.ShowToolWindow(QStringLiteral("flowtest"), s.a1, nullptr, 0, 0));
    ASSERT_TRUE(made);
    EXPECT_TRUE(p.CheckAnswer());
    p.Advance();
    EXPECT_FALSE(made) << "the window of the step left is freed";
    EXPECT_FALSE(p.ToolWindow());
}

// Every check leaves one record per graded answer; a load forgets them.
TEST(FlowTest, ChecksLeaveAnswerStatsUntilTheNextLoad)
{
    GradingSetup s(2);
    EXPECT_EQ(s.problem.AnswerStats.Count(), 0);
    s.answers[1]->Code = gcIncorrect;
    s.problem.CheckAnswer();
    s.answers[1]->Code = gcCorrect;
    s.problem.CheckAnswer();
    ASSERT_EQ(s.problem.AnswerStats.Count(), 4);
    const TQMXAnswerStatInfo &second = s.problem.AnswerStats.At(1);
    EXPECT_EQ(second.ObjectName, "f2");
    EXPECT_EQ(second.StepName, "s1");
    EXPECT_EQ(second.Try, 1);
    EXPECT_EQ(second.Code, int(gcIncorrect));
    EXPECT_EQ(s.problem.AnswerStats.At(3).Try, 2);
    EXPECT_EQ(s.problem.AnswerStats.At(3).Code, int(gcCorrect));
    s.problem.LoadFromBytes("<qmx/>");
    EXPECT_EQ(s.problem.AnswerStats.Count(), 0);
}

TEST(FlowTest, HasRandomValuesFollowsTheVariablesAndTheMode)
{
    const QByteArray random = "<qmx><objects><var name='a' type='int'><constraint><incl><expr>1</expr></incl><incl><expr>2</expr></incl>"
                              "</constraint></var></objects><windows/><layout/><controller/></qmx>";
    const QByteArray fixed = "<qmx><objects><var name='a' type='int'><constraint><incl><expr>1</expr></incl></constraint></var>"
                             "</objects><windows/><layout/><controller/></qmx>";
    TQMXProblem p;
    p.LoadFromBytes(fixed);
    ASSERT_TRUE(p.Messages().isEmpty()) << p.Messages().join("\n").toStdString();
    p.Display();
    EXPECT_FALSE(p.HasRandomValues);
    p.LoadFromBytes(random);
    p.Display();
    EXPECT_TRUE(p.HasRandomValues);
    p.SetCustomInitialValue(0);
    p.Display();
    EXPECT_FALSE(p.HasRandomValues) << "the content's own set of values";
}

TEST(FlowTest, RelaysReachTheHost)
{
    GradingSetup s(1);
    QString edited;
    QWidget *editedControl = nullptr;
    QList<int> notes;
    QList<QPair<int, int>> undo;
    s.problem.Hooks.OnEditObject = [&](const QString &name, QWidget *control) {
        edited = name;
        editedControl = control;
    };
    s.problem.Hooks.OnGraphNotify = [&](TQMXProblem *, int code) { notes << code; };
    s.problem.Hooks.OnUndoChanged = [&](int count, int can) { undo << qMakePair(count, can); };
    TQMXControlInfo *info = s.problem.ObjectManager()->GetControlInfo(0);
    ASSERT_TRUE(info);
    TQMXPlacedControls::EditObject(*s.problem.ObjectManager(), s.answers[0], info->Control.data());
    EXPECT_EQ(edited, "f1");
    EXPECT_EQ(editedControl, info->Control.data());
    s.problem.Hooks.DoGraphNotify(TQMXProblemHooks::gnDrawingChanged);
    s.problem.Hooks.DoUndoChanged(2, 1);
    EXPECT_EQ(notes, QList<int>{TQMXProblemHooks::gnDrawingChanged});
    EXPECT_EQ(undo, (QList<QPair<int, int>>{{2, 1}}));
    // A control the manager never placed has no picture.
    QWidget stranger;
    EXPECT_TRUE(TQMXPlacedControls::RenderControl(*s.problem.ObjectManager(), nullptr, &stranger).isNull());
}
