#include "problem/FlowTestObjects.h"

#include "platform/ui/UiService.h"
#include "problem/QMXController.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <gtest/gtest.h>

namespace {

QByteArray qmx(const char *body)
{
    return QByteArray("<qmx version='1.0'>") + body + "</qmx>";
}

xml::XmlDocument written(TQMXProblem &p) { return xml::XmlDocument::parse(p.SaveToBytes(false)); }

} // namespace

TEST(StepsTest, StepXmlWordsAndBlankMessages)
{
    TQMXProblem p;
    p.LoadFromBytes(qmx("<windows><window name='w'>"
                        "<step name='a' newline='SAMELINE' pause='yes'><msgfinal/><rvxml/></step>"
                        "<step name='b' newline='addblank' clear='1'/></window></windows>"));
    TQMXStep *a = p.GetWindowManager()->FindStep("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->NewLineMode, slmSameLine);
    EXPECT_TRUE(a->Pause);
    a->GetCorrectMessage();
    xml::XmlDocument out = written(p);
    xml::XmlElement steps = out.documentElement().firstChildElement("windows").firstChildElement("window");
    EXPECT_EQ(steps.firstChildElement().toString(), "<step name=\"a\" pause=\"1\" newline=\"sameline\"><rvxml/></step>");
    EXPECT_EQ(steps.firstChildElement().nextSiblingElement().toString(), "<step name=\"b\" clear=\"1\"/>");
}

TEST(StepsTest, FindStepPrefersTheLaterWindow)
{
    TQMXProblem p;
    TQMXStep *first = p.GetWindowManager()->AddWindow()->AddStep();
    TQMXStep *second = p.GetWindowManager()->AddWindow()->AddStep();
    first->ReadXml(xml::XmlDocument::parse(QByteArray("<step name='s'/>")).documentElement());
    second->ReadXml(xml::XmlDocument::parse(QByteArray("<step name='S2'/>")).documentElement());
    EXPECT_EQ(p.GetWindowManager()->FindStep("s2"), second);
    EXPECT_EQ(p.GetWindowManager()->FindStep("S"), first);
}

TEST(StepsTest, RenameAndDeleteReachMessagesDetoursAndActions)
{
    TQMXProblem p;
    p.ProblemType = qmxGuidedSolution;
    TQMXWindow *w = p.GetWindowManager()->AddWindow();
    TQMXStep *a = w->AddStep("A");
    TQMXStep *s2 = w->AddStep("S2");
    a->GetDetour()->AddStep("s2");
    a->GetFinalMessage()->Steps << "S2";
    p.GetController()->AddDisplayAction("a");
    s2->SetName("S3");
    EXPECT_EQ(a->Detour()->GetDetourStep(0)->StepName, "S3");
    EXPECT_EQ(a->FinalMessage()->Steps, QStringList({"S3"}));
    a->SetName("B");
    EXPECT_EQ(p.GetController()->IndexOfStep("b"), 0);
    w->DeleteStep(s2);
    EXPECT_EQ(a->Detour()->GetStepCount(), 0);
    EXPECT_FALSE(p.FindElement("S3"));
}

TEST(StepsTest, DetourIsReadOnlyInGuidedSolutions)
{
    const char *body = "<windows><window name='w'><step name='a'><detour><step name='x'/><step/></detour></step>"
                       "<step name='x'/></window></windows>";
    TQMXProblem exercise;
    exercise.LoadFromBytes(qmx(body));
    EXPECT_FALSE(exercise.GetWindowManager()->FindStep("a")->Detour());

    TQMXProblem guided;
    guided.LoadFromBytes(qmx((std::string("<meta name='problemtype' value='guided'/>") + body).c_str()));
    TQMXStep *a = guided.GetWindowManager()->FindStep("a");
    ASSERT_TRUE(a->Detour());
    EXPECT_EQ(a->Detour()->GetStepCount(), 2); // the nameless one is kept ...
    xml::XmlDocument out = written(guided);
    EXPECT_EQ(out.documentElement().firstChildElement("windows").firstChildElement("window").firstChildElement()
                  .firstChildElement("detour").toString(),
              "<detour><step name=\"x\"/></detour>"); // ... but not written
}

TEST(InputObjectTest, MessagesMaxTriesAndProperties)
{
    TQMXProblem p;
    auto *a = new ScriptedAnswer(p.ObjectManager()->Holder());
    a->SetName("f");
    a->ReadXml(xml::XmlDocument::parse(QByteArray(
                   "<field maxtries='5'><solution><expr>~x</expr></solution>"
                   "<msgwrong/><msgwrong><expr>1</expr></msgwrong><msgright cw='10'/></field>"))
                   .documentElement());
    EXPECT_EQ(a->GetMaxTries(), 5);
    EXPECT_EQ(a->GetWrongMessageCount(), 1);
    EXPECT_EQ(a->GetSolutionCount(), 1);
    xml::XmlDocument out;
    xml::XmlElement e = out.createRoot("field");
    a->WriteXml(e);
    EXPECT_TRUE(e.firstChildElement("msgright").isNull());
    EXPECT_EQ(e.firstChildElement("msgwrong").toString(), "<msgwrong cw=\"70\" ch=\"0\"><expr>1</expr></msgwrong>");

    a->MaxTries = 0;
    EXPECT_EQ(a->GetMaxTries(), 3);
    a->Correct = true;
    EXPECT_EQ(a->GetPropValue("CORRECT"), QVariant(true));
    EXPECT_EQ(a->GetPropValue("incorrect"), QVariant(false));
    EXPECT_EQ(a->GetPropText(""), "5");
    EXPECT_THROW(a->GetPropValue("value"), QbException);

    TQMXControlInfo info;
    info.NamedObject = a;
    EXPECT_TRUE(a->IsGraded(&info));
    a->LockInput(&info);
    EXPECT_FALSE(a->IsGraded(&info));
    a->ResetDisplayState();
    EXPECT_TRUE(a->IsGraded(&info));
    info.PropPath = "output";
    EXPECT_FALSE(a->IsGraded(&info));
}

TEST(InputObjectTest, SetEmptyMarksTheProblemAnswered)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TQMXProblem p;
    auto *a = new ScriptedAnswer(p.ObjectManager()->Holder());
    a->SetName("f");
    TQMXStep *s = p.GetWindowManager()->AddWindow()->AddStep("s");
    s->Content = "<rvxml><control data=\"name='f'\"/></rvxml>";
    p.GetController()->AddDisplayAction("s");
    p.Display();
    EXPECT_FALSE(p.Answered);
    a->SetEmpty(false);
    EXPECT_TRUE(p.Answered);
    a->SetEmpty(true);
    EXPECT_TRUE(p.Answered); // sticky until the next display
}

TEST(FlowTest, TestItemWithNoTestShowsOnlyTheLabel)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TQMXProblem p;
    p.LoadFromBytes(qmx("<meta name='notest' value='yes'/><windows><window name='w'><step name='s' pause='1'/>"
                        "</window></windows><controller><display step='s'/></controller>"));
    p.Modes.TestItem = true;
    p.Display();
    EXPECT_EQ(p.NotTestItemLabel, "This problem can not be displayed as a test item.");
    EXPECT_EQ(p.State, psNotStarted);
    EXPECT_FALSE(p.CurrentStep);
}

TEST(FlowTest, ShowStepWithEmptyNameAppendsThePrefixOnly)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TQMXProblem p;
    TQMXStep *s = p.GetWindowManager()->AddWindow()->AddStep("s");
    s->Pause = true;
    s->Content = "<rvxml/>";
    p.GetController()->AddDisplayAction("s");
    p.Display();
    auto &sink = static_cast<TQMXRecordingFrameSink &>(p.FrameSink());
    EXPECT_TRUE(p.ShowStep(QString(), "<rvxml><p>hint</p></rvxml>", false));
    EXPECT_EQ(sink.Content(s->GetWindow()), QStringList({"<rvxml/>", "<rvxml><p>hint</p></rvxml>"}));
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST(FlowTest, InitialValueIndexIsKeptUntilReset)
{
    TQMXProblem p;
    const int first = p.GetInitialValueIndex(5);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 5);
    EXPECT_EQ(p.GetInitialValueIndex(5), first);
    p.SetCustomInitialValue(2);
    EXPECT_EQ(p.MetaValue("useiv"), "2");
    EXPECT_EQ(p.GetInitialValueIndex(5), 2);
    p.SetCustomInitialValue(-1);
    EXPECT_EQ(p.InitialValueIndex, -1);
    EXPECT_EQ(p.UsingInitialValues, qmxRandomValues);
}

TEST(FlowTest, SocraticOneTryWrongAsksForAHint)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TQMXProblem p;
    p.ProblemType = qmxSocraticEx;
    auto *a = new ScriptedAnswer(p.ObjectManager()->Holder());
    a->SetName("f");
    a->MaxTries = 1;
    a->Code = gcIncorrect;
    TQMXStep *s = p.GetWindowManager()->AddWindow()->AddStep("s");
    s->Content = "<rvxml><control data=\"name='f'\"/></rvxml>";
    p.GetController()->AddDisplayAction("s");
    p.Display();
    EXPECT_FALSE(p.CheckAnswer());
    EXPECT_EQ(ui.texts(), QStringList({"Your answer is not correct. Please select a hint."}));
    // The answers are put away until a hint is chosen.
    EXPECT_EQ(p.State, psWaitingHint);
    EXPECT_EQ(p.ObjectManager()->SuspendedControls().size(), 1u);
    EXPECT_TRUE(a->Locked); // put away, not revealed: a hint may give it back
}

// A step's controls as a frame without a view places them (printing of the
// shown frames, headless runs): "name.path" is the object "name" and its
// property "path", an unknown object places nothing.
TEST(FlowTest, PlacedControlNamesSplitIntoObjectAndProperty)
{
    TQMXProblem p;
    auto *a = new ScriptedAnswer(p.ObjectManager()->Holder());
    a->SetName("fv");
    TQMXStep *s = p.GetWindowManager()->AddWindow()->AddStep("s");
    p.PlaceStepControls(s, "<rvxml><control data=\"name='fv'\"/><control data=\"name='fv.output'\"/>"
                           "<control data=\"name='fv.a.b'\"/><control data=\"name='pv.output'\"/></rvxml>");
    QStringList placed;
    for (const auto &info : p.ObjectManager()->Controls()) {
        EXPECT_EQ(info->NamedObject.data(), static_cast<TQMXNamedObject *>(a));
        EXPECT_EQ(info->Step, s);
        placed << info->PropPath;
    }
    EXPECT_EQ(placed, QStringList({"", "output", "a.b"}));
    EXPECT_TRUE(s->HasGradedControls) << "the object itself is graded";
}

TEST(FlowTest, DeletingTheCurrentStepForgetsIt)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TQMXProblem p;
    TQMXWindow *w = p.GetWindowManager()->AddWindow();
    TQMXStep *s = w->AddStep("s");
    s->Pause = true;
    p.GetController()->AddDisplayAction("s");
    p.Display();
    ASSERT_EQ(p.CurrentStep, s);
    w->DeleteStep(s);
    EXPECT_FALSE(p.CurrentStep);
    EXPECT_NO_THROW(p.SaveReviewDataToBytes());
}

TEST(FlowTest, RedisplayWhileRecordingReturnsToTheStep)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TQMXProblem p;
    TQMXWindow *w = p.GetWindowManager()->AddWindow();
    for (const char *n : {"one", "two", "three"}) {
        w->AddStep(n)->Pause = true;
        p.GetController()->AddDisplayAction(n);
    }
    p.Modes.Recording = true;
    p.Display();
    p.Advance();
    ASSERT_EQ(p.CurrentStep->Name(), "two");
    p.Redisplay();
    EXPECT_EQ(p.CurrentStep->Name(), "two");
    EXPECT_EQ(p.State, psPaused);
    EXPECT_FALSE(p.Redisplaying);
}
