// The multiple choice: its element, the shuffle with fixed choices, saved
// orders and choices, labels, single- and multiple-answer grading, tries,
// markup and messages; then its controls: panels in columns, the outcome
// pictures, the graded controls and the "You answered:" popup.
#include "common/TestSupport.h"

#include "answers/QMXMCAnswerPanel.h"
#include "answers/QMXMCControl.h"
#include "answers/QMXMultChoice.h"
#include "answers/QMXRichViewPanel.h"
#include "answers/frmMultChoiceHint.h"
#include "platform/random/Random.h"
#include "platform/richview/RichView.h"
#include "platform/ui/UiService.h"
#include "problem/QMXEquationControls.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "display/QMXProblemView.h"
#include "problem/QMXResources.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray choice(const char *text, const char *attrs = "")
{
    return QByteArray("<answer ") + attrs + "><rvxml><document><text>" + text + "</text></document></rvxml></answer>";
}

// Four choices A..D of the document; `attrs` go on the element.
QByteArray fourChoices(const char *attrs = "", const char *correct = "correct=\"1\"")
{
    return QByteArray("<multchoice ") + attrs + ">" + choice("Alpha", correct) + choice("Beta") + choice("Gamma") +
           choice("Delta") + "</multchoice>";
}

// A multiple choice of a bare problem with its choice control.
struct ChoiceSetup {
    TQMXProblem problem;
    Random random{7};
    TQMXMultChoice *mc;
    std::unique_ptr<TQMXMCControl> control;
    TQMXControlInfo info;

    explicit ChoiceSetup(const QByteArray &xml, TQMXProblemType type = qmxExercise)
    {
        problem.ProblemType = type;
        problem.ExprContext()->RandomOverride = &random;
        mc = new TQMXMultChoice(problem.ObjectManager()->Holder());
        mc->SetName(QStringLiteral("M1"));
        mc->SetProblem(&problem);
        mc->LoadFromBytes(xml);
        control.reset(qobject_cast<TQMXMCControl *>(mc->CreateControl(nullptr, {}, QString())));
        control->resize(600, 1);
        mc->FillControl(control.get());
        info.Control = control.get();
        info.NamedObject = mc;
    }
    // Display position of the choice with this document index.
    int positionOf(int index) const { return mc->DisplayPosition(mc->GetAnswer(index)); }
    // Clicks the buttons of the choices with these document indices.
    void choose(std::initializer_list<int> indices)
    {
        for (int index : indices)
            control->Panel(positionOf(index))->Button()->click();
    }
};

// Feedback that keeps the markup it is asked to show.
class MarkupFeedback : public TQMXUiFeedback
{
public:
    using TQMXUiFeedback::TQMXUiFeedback;
    QStringList Markups;
    int ShowPopupMessage(const QString &markup, int width, bool modal) override
    {
        Markups << markup;
        return 0;
    }
};

} // namespace

// ---- grading ----

TEST(MultChoiceGrading, MultipleAnswersNeedTheWholeSet)
{
    // Correct: Beta (1) and Delta (3).
    const QByteArray xml = "<multchoice multianswers=\"1\">" + choice("Alpha") + choice("Beta", "correct=\"1\"") +
                           choice("Gamma") + choice("Delta", "correct=\"1\"") + "</multchoice>";
    struct Case {
        std::initializer_list<int> chosen;
        TQMXGradeCode expected;
    } cases[] = {{{}, gcEmpty}, {{1}, gcIncorrect}, {{1, 3}, gcCorrect}, {{3, 1}, gcCorrect},
                 {{0, 1, 3}, gcIncorrect}, {{0}, gcIncorrect}, {{0, 1, 2, 3}, gcIncorrect}};
    for (const Case &c : cases) {
        ChoiceSetup s(xml);
        s.choose(c.chosen);
        EXPECT_EQ(s.mc->IsEmpty(&s.info), c.chosen.size() == 0);
        EXPECT_EQ(int(s.mc->Grade(&s.info)), int(c.expected)) << c.chosen.size();
        EXPECT_EQ(s.mc->Correct, c.expected == gcCorrect);
        EXPECT_EQ(s.mc->Score, c.expected == gcCorrect ? 1.0 : 0.0);
        for (int index : c.chosen)
            EXPECT_TRUE(s.mc->GetAnswer(index)->Chosen);
    }
    // A click that releases a box takes the choice back.
    ChoiceSetup s(xml);
    s.choose({1, 3, 0, 0});
    EXPECT_EQ(s.mc->Grade(&s.info), gcCorrect);
    EXPECT_EQ(s.mc->ChosenLabels(), s.mc->CorrectLabels());
}

TEST(MultChoiceGrading, SingleChoiceAndAnyOfSeveralCorrect)
{
    const QByteArray xml = "<multchoice>" + choice("Alpha", "correct=\"1\"") + choice("Beta") +
                           choice("Gamma", "correct=\"1\"") + "</multchoice>";
    ChoiceSetup s(xml);
    EXPECT_EQ(s.mc->Grade(&s.info), gcEmpty);
    EXPECT_EQ(s.mc->Selected, -1);
    s.choose({1});
    EXPECT_EQ(s.mc->Grade(&s.info), gcIncorrect);
    EXPECT_EQ(s.mc->Selected, 1);
    // One button down at a time.
    s.choose({2});
    EXPECT_FALSE(s.control->ButtonDown(s.positionOf(1)));
    EXPECT_EQ(s.mc->Grade(&s.info), gcCorrect);
    s.choose({0});
    EXPECT_EQ(s.mc->Grade(&s.info), gcCorrect);
    EXPECT_EQ(s.mc->Selected, 0);
    // Clicking the chosen button again leaves nothing chosen.
    s.choose({0});
    EXPECT_TRUE(s.mc->IsEmpty(&s.info));
    EXPECT_EQ(s.mc->Grade(&s.info), gcEmpty);
}

TEST(MultChoiceGrading, OnlyTheChoiceControlIsGraded)
{
    ChoiceSetup s(fourChoices());
    std::unique_ptr<QWidget> label(s.mc->CreateControl(nullptr, {}, QStringLiteral("output")));
    std::unique_ptr<QWidget> hint(s.mc->CreateControl(nullptr, {}, QStringLiteral("hint")));
    ASSERT_NE(qobject_cast<TQMXEqLabel *>(label.get()), nullptr);
    ASSERT_NE(qobject_cast<TQMXRichViewPanel *>(hint.get()), nullptr);
    for (const auto &[w, property] : {std::pair{label.get(), "output"}, std::pair{hint.get(), "hint"}}) {
        TQMXControlInfo other;
        other.Control = w;
        other.NamedObject = s.mc;
        other.PropPath = QLatin1String(property);
        EXPECT_FALSE(s.mc->IsGraded(&other));
        EXPECT_TRUE(s.mc->IsEmpty(&other));
        EXPECT_EQ(s.mc->Grade(&other), gcIncorrect);
    }
    EXPECT_TRUE(s.mc->IsGraded(&s.info));
}

TEST(MultChoiceGrading, TriesFollowTheChoiceCount)
{
    struct Case {
        int choices;
        TQMXProblemType type;
        const char *maxtries;
        int expected;
    } cases[] = {{3, qmxExercise, "", 2},       {5, qmxExercise, "", 3},       {2, qmxExercise, "", 1},
                 {1, qmxExercise, "", 1},       {4, qmxSocraticEx, "", 3},     {5, qmxSocraticEx, "", 3},
                 {4, qmxGuidedSolution, "", 2}, {4, qmxSampleProblem, "", 3},  {4, qmxExercise, "maxtries=\"5\"", 5},
                 {4, qmxExercise, "maxtries=\"-2\"", 3}};
    for (const Case &c : cases) {
        QByteArray xml = QByteArray("<multchoice ") + c.maxtries + ">";
        for (int i = 0; i < c.choices; ++i)
            xml += choice("x", i == 0 ? "correct=\"1\"" : "");
        ChoiceSetup s(xml + "</multchoice>", c.type);
        EXPECT_EQ(s.mc->GetMaxTries(), c.expected) << c.choices << " choices, type " << c.type;
    }
}

// ---- order ----

TEST(MultChoiceOrder, FixedChoiceKeepsItsPlaceTheOthersShuffle)
{
    const QByteArray xml = "<multchoice>" + choice("A", "correct=\"1\" fixed=\"1\"") + choice("B") + choice("C") +
                           choice("D") + "</multchoice>";
    std::set<int> second;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        TQMXProblem problem;
        Random random(seed);
        problem.ExprContext()->RandomOverride = &random;
        TQMXMultChoice mc(problem.ObjectManager()->Holder());
        mc.SetProblem(&problem);
        mc.LoadFromBytes(xml);
        mc.Calculate();
        ASSERT_EQ(mc.Order.size(), 4u);
        EXPECT_EQ(mc.Order[0], 0);
        std::vector<int> sorted = mc.Order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
        second.insert(mc.Order[1]);
    }
    EXPECT_EQ(second, (std::set<int>{1, 2, 3}));
}

TEST(MultChoiceOrder, RestoredOrderSurvivesRecalculationRegenerateDrawsAnew)
{
    ChoiceSetup s(fourChoices());
    xml::XmlDocument doc = xml::XmlDocument::parse(QByteArrayLiteral("<data order=\"3,1,0,2\" value=\"1\"/>"));
    s.mc->LoadState(doc.documentElement());
    EXPECT_TRUE(s.mc->OrderRestored);
    EXPECT_EQ(s.mc->Selected, 1);
    s.mc->ResetValue();
    s.mc->Calculate();
    EXPECT_EQ(s.mc->Order, (std::vector<int>{3, 1, 0, 2}));
    // The saved state reads back the same.
    xml::XmlDocument out;
    xml::XmlElement root = out.createRoot(QStringLiteral("r"));
    xml::XmlElement data = s.mc->SaveState(root);
    EXPECT_EQ(data.attribute("order"), QStringLiteral("3,1,0,2"));
    EXPECT_EQ(data.attribute("value"), QStringLiteral("1"));
    s.mc->Regenerate();
    EXPECT_TRUE(s.mc->Order.empty());
    s.mc->Calculate();
    EXPECT_EQ(s.mc->Order.size(), 4u);
}

TEST(MultChoiceOrder, DamagedSavedStateIsDroppedWithAWarning)
{
    struct Case {
        const char *data;
        bool orderKept;
        int selected;
        const char *chosen; // document indices chosen, with several answers
    } cases[] = {
        {R"(<data order="0,0,1,2" value="2"/>)", false, 2, ""},
        {R"(<data order="0,1,2" value="1"/>)", false, 1, ""},
        {R"(<data order="a,b,c,d" value="0"/>)", false, 0, ""},
        {R"(<data order="0,1,2,99" value="9"/>)", false, -1, ""},
        {R"(<data order="1,0,3,2" value="-7"/>)", true, -1, ""},
        {R"(<data order="1,0,3,2" multiresponses="3,x,99,-1,1"/>)", true, -1, "1,3"},
    };
    for (const Case &c : cases) {
        const bool multi = QByteArray(c.data).contains("multiresponses");
        ChoiceSetup s(fourChoices(multi ? "multianswers=\"1\"" : ""));
        const std::vector<int> before = s.mc->Order;
        xml::XmlDocument doc = xml::XmlDocument::parse(QByteArray(c.data));
        s.mc->LoadState(doc.documentElement());
        s.mc->Calculate();
        EXPECT_EQ(s.mc->OrderRestored, c.orderKept) << c.data;
        std::vector<int> sorted = s.mc->Order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3})) << c.data;
        if (c.orderKept) {
            EXPECT_EQ(s.mc->Order, (std::vector<int>{1, 0, 3, 2})) << c.data;
        } else {
            EXPECT_TRUE(s.problem.Log().join('\n').contains("[Warning] The saved order")) << c.data;
        }
        EXPECT_EQ(s.mc->Selected, c.selected) << c.data;
        QStringList chosen;
        for (int i = 0; i < 4; ++i)
            if (s.mc->GetAnswer(i)->Chosen)
                chosen << QString::number(i);
        EXPECT_EQ(chosen.join(','), QString::fromLatin1(c.chosen)) << c.data;
    }
}

TEST(MultChoiceXml, AChoiceListWithoutChoicesOrACorrectOneIsReportedAtLoad)
{
    ChoiceSetup empty("<multchoice/>");
    EXPECT_TRUE(empty.problem.Messages().contains(QStringLiteral(
        "[Warning] Multiple choice <M1> has no choices; it cannot be answered and is left out of grading.")))
        << empty.problem.Messages().join('\n').toStdString();
    // As the warning says: no part in "all answered", grading or the points.
    EXPECT_FALSE(empty.mc->IsGraded(&empty.info));
    EXPECT_TRUE(empty.mc->CannotBeAnswered(&empty.info));
    EXPECT_EQ(empty.problem.PossiblePoints, 0);
    ChoiceSetup four(fourChoices(""));
    EXPECT_FALSE(four.problem.HasMessages() && four.problem.Messages().join('\n').contains("has no choices"));
    EXPECT_FALSE(four.problem.HasMessages() && four.problem.Messages().join('\n').contains("no choice correct"));
    // Choices of which none is marked correct: no answer can be right.
    ChoiceSetup none(fourChoices("", ""));
    EXPECT_EQ(none.problem.Messages(), QStringList{QStringLiteral("[Warning] Multiple choice <M1> marks no choice correct "
                                                                  "(no <answer correct=\"1\">); every answer is graded "
                                                                  "wrong.")});
}

// ---- labels and values ----

TEST(MultChoiceLabels, LettersNumbersAndOrdinalWords)
{
    const char *none[] = {"the first choice", "the second choice", "the third choice",   "the fourth choice",
                          "the fifth choice", "the sixth choice",  "the seventh choice", "the eigth choice",
                          "the nineth choice", "the 10th choice",  "the 11th choice"};
    for (int p = 0; p < 11; ++p)
        EXPECT_EQ(TQMXMultChoice::LabelOfPosition(dsNone, p), QString::fromLatin1(none[p]));
    EXPECT_EQ(TQMXMultChoice::LabelOfPosition(dsLetter, 2), "C");
    EXPECT_EQ(TQMXMultChoice::LabelOfPosition(dsNumber, 2), "3");

    // The response counts the place in the document, the labels the place
    // on the screen.
    ChoiceSetup s(fourChoices());
    s.mc->Order = {2, 3, 0, 1};
    s.mc->FillControl(s.control.get());
    s.choose({0});
    s.mc->Grade(&s.info);
    EXPECT_EQ(s.mc->ResponseValue(), "A");
    EXPECT_EQ(s.mc->GetValueText(), "\"A\"");
    EXPECT_EQ(s.mc->ChoiceLabel(s.mc->GetAnswer(0)), "C");
    EXPECT_EQ(s.mc->GetPropValue("output").toString(), "C");
    EXPECT_EQ(s.mc->GetPropText(""), "C");
    EXPECT_TRUE(s.mc->GetPropValue("Correct").toBool());
    EXPECT_FALSE(s.mc->GetPropValue("incorrect").toBool());
    EXPECT_TRUE(s.mc->HasProperty("RESPONSE"));
    EXPECT_FALSE(s.mc->HasProperty("value"));
    EXPECT_THROW(s.mc->GetPropValue("value"), std::exception);

    ChoiceSetup n(fourChoices("distractor=\"number\""));
    n.mc->Order = {2, 3, 0, 1};
    n.choose({1});
    n.mc->Grade(&n.info);
    EXPECT_EQ(n.mc->ResponseValue(), "2");

    ChoiceSetup none4(fourChoices("multianswers=\"1\"", ""));
    EXPECT_EQ(none4.mc->CorrectLabels(), "<select no choices>");
    EXPECT_EQ(none4.mc->ChosenLabels(), "");
}

// ---- XML ----

TEST(MultChoiceXml, RoundTripKeepsSettingsChoicesAndMessages)
{
    const QByteArray xml =
        "<multchoice columns=\"2\" distractor=\"NONE\" maxtries=\"2\" distpos=\"Top\" distalignment=\"centerleft\" "
        "multianswers=\"1\"><defmsg><display step=\"Why\"/></defmsg><msgright><display step=\"Good\"/></msgright>" +
        choice("A", "correct=\"1\"") +
        "<answer fixed=\"1\"><rvxml><document><text>B</text></document></rvxml><msg><display step=\"NotB\"/></msg>"
        "</answer><other/></multchoice>";
    ChoiceSetup s(xml);
    EXPECT_EQ(s.mc->Columns, 2);
    EXPECT_EQ(s.mc->Distractor, dsNone);
    EXPECT_EQ(s.mc->MaxTries, 2);
    EXPECT_TRUE(s.mc->ButtonsOnTop);
    EXPECT_TRUE(s.mc->CenterButtons);
    EXPECT_TRUE(s.mc->MultiAnswers);
    ASSERT_EQ(s.mc->GetAnswerCount(), 2);
    EXPECT_TRUE(s.mc->GetAnswer(0)->Correct);
    EXPECT_TRUE(s.mc->GetAnswer(1)->Fixed);
    EXPECT_EQ(s.mc->GetAnswer(1)->Message.Steps, QStringList{"NotB"});
    const QByteArray written = s.mc->SaveToBytes();
    for (const char *piece : {"columns=\"2\"", "distractor=\"none\"", "maxtries=\"2\"", "distpos=\"top\"",
                              "distalignment=\"centerleft\"", "multianswers=\"1\"", "<defmsg", "<msgright",
                              "fixed=\"1\"", "<msg"})
        EXPECT_TRUE(written.contains(piece)) << piece << "\n" << written.constData();
    ChoiceSetup again(written);
    EXPECT_EQ(again.mc->SaveToBytes(), written);
    // Defaults are not written; a new object has four empty choices, the
    // first correct.
    TQMXMultChoice fresh(nullptr);
    ASSERT_EQ(fresh.GetAnswerCount(), 4);
    EXPECT_TRUE(fresh.GetAnswer(0)->Correct);
    EXPECT_FALSE(fresh.SaveToBytes().contains("columns"));
}

// ---- markup and messages ----

TEST(MultChoiceMarkup, ContentResponseTableAndFinalMessage)
{
    const QByteArray xml = "<multchoice distractor=\"none\">" +
                           QByteArray("<answer correct=\"1\"><rvxml><document><text>Falls</text><text br=\"0\">"
                                      " a lot</text></document></rvxml></answer>") +
                           choice("Rises") + "<answer><rvxml><notdocument/></rvxml></answer></multchoice>";
    ChoiceSetup s(xml);
    EXPECT_EQ(s.mc->GetAnswer(0)->ContentXml(), "<text br=\"0\">Falls</text><text br=\"0\"> a lot</text>");
    EXPECT_EQ(s.mc->GetAnswer(2)->ContentXml(), "");
    EXPECT_EQ(s.mc->GetOutputMarkup(), s.mc->GetAnswer(0)->ContentXml());
    EXPECT_EQ(s.mc->GetResponseMarkup(), "<text br=\"0\">empty</text>");
    EXPECT_EQ(s.mc->ResponseTable(), "<rvxml><document><text>nothing</text></document></rvxml>");
    s.choose({1});
    s.mc->Grade(&s.info);
    s.mc->LockInput(&s.info);
    EXPECT_EQ(s.mc->ResponseTable(), "<rvxml><document><table rows=\"1\" cols=\"2\" color=\"$00BBFFFF\"><row><cell "
                                     "width=\"16\"></cell><cell><text br=\"0\">Rises</text></cell></row></table>"
                                     "</document></rvxml>");
    EXPECT_EQ(s.control->Hint, "");

    ChoiceSetup l(fourChoices());
    l.mc->Order = {1, 0, 2, 3};
    l.choose({2});
    l.mc->Grade(&l.info);
    l.mc->LockInput(&l.info);
    EXPECT_EQ(l.control->Hint, "You answered C.");
    EXPECT_TRUE(l.mc->ResponseTable().contains("<row><cell width=\"16\"><text>C.</text></cell><cell><text br=\"0\">"
                                               "Gamma</text></cell></row>"));
    MarkupFeedback feedback(&l.problem);
    l.problem.SetFeedback(&feedback);
    EXPECT_TRUE(l.mc->ShowFinalAnswerMessage());
    ASSERT_EQ(feedback.Markups.size(), 1);
    EXPECT_EQ(feedback.Markups[0], "<text>Sorry, this is still not correct.  The correct answer is \nB\n.  Your "
                                   "answer was \nC\n.</text>");
    l.problem.SetFeedback(nullptr);
}

// ---- controls ----

TEST(MultChoiceControl, PanelsFillRowsOfColumns)
{
    QByteArray xml = "<multchoice columns=\"2\">";
    for (int i = 0; i < 5; ++i)
        xml += choice(i == 3 ? "A much longer choice that has to wrap over several lines in a narrow column of the "
                               "control, so its row grows taller than the others"
                             : "Short",
                      i == 0 ? "correct=\"1\"" : "");
    ChoiceSetup s(xml + "</multchoice>");
    s.mc->Order = {0, 1, 2, 3, 4};
    s.mc->FillControl(s.control.get());
    s.control->resize(401, 10);
    s.control->UpdateSize();
    ASSERT_EQ(s.control->PanelCount(), 5);
    const QRect p0 = s.control->Panel(0)->geometry(), p1 = s.control->Panel(1)->geometry();
    const QRect p2 = s.control->Panel(2)->geometry(), p3 = s.control->Panel(3)->geometry();
    const QRect p4 = s.control->Panel(4)->geometry();
    EXPECT_EQ(p0, QRect(0, 1, 200, p0.height()));
    EXPECT_EQ(p1, QRect(200, 1, 200, p0.height()));
    EXPECT_EQ(p2.top(), p0.bottom() + 2);
    EXPECT_EQ(p3.top(), p2.top());
    EXPECT_EQ(p2.height(), p3.height());
    EXPECT_GT(p3.height(), p0.height());
    EXPECT_EQ(p4.left(), 0);
    EXPECT_EQ(p4.top(), p2.bottom() + 2);
    EXPECT_GE(p0.height(), 10);
    EXPECT_EQ(s.control->height(), p4.bottom() + 2);
    EXPECT_EQ(s.control->Panel(1)->Button()->text(), "B.");
}

TEST(MultChoiceControl, OutcomePictures)
{
    auto face = [](TQMXMCControl *c, int position, TQMXImageButton::TFace f) {
        return c->Panel(position)->Button()->Face(f);
    };
    auto picture = [](int i) { return TQMXResources::Instance().ChoicePicture(i); };
    // A wrong single choice: the correct one revealed, the chosen one crossed.
    for (TQMXProblemType type : {qmxExercise, qmxSocraticEx}) {
        ChoiceSetup s(fourChoices(), type);
        s.mc->Order = {0, 1, 2, 3};
        s.mc->FillControl(s.control.get());
        s.choose({2});
        s.mc->Grade(&s.info);
        s.mc->ShowCorrectAnswer(&s.info);
        TQMXMCControl *c = s.control.get();
        EXPECT_FALSE(c->Panel(0)->Button()->isEnabled());
        EXPECT_TRUE(c->Panel(2)->Button()->isChecked());
        EXPECT_EQ(face(c, 2, TQMXImageButton::fcDownDisabled), picture(TQMXResources::cpChosenWrong));
        const bool socratic = type == qmxSocraticEx;
        EXPECT_EQ(c->Panel(0)->Button()->isChecked(), !socratic);
        if (!socratic) {
            EXPECT_EQ(face(c, 0, TQMXImageButton::fcDownDisabled), picture(TQMXResources::cpRoundRevealed));
        }
        EXPECT_FALSE(c->Panel(1)->Button()->isChecked());
    }
    // Several answers: a correct one not chosen is up with the revealed box.
    ChoiceSetup m("<multchoice multianswers=\"1\">" + choice("A", "correct=\"1\"") + choice("B", "correct=\"1\"") +
                  choice("C") + "</multchoice>");
    m.mc->Order = {0, 1, 2};
    m.mc->FillControl(m.control.get());
    m.choose({0, 2});
    m.mc->Grade(&m.info);
    m.mc->ShowCorrectAnswer(&m.info);
    TQMXMCControl *c = m.control.get();
    EXPECT_FALSE(c->Panel(1)->Button()->isChecked());
    EXPECT_EQ(face(c, 1, TQMXImageButton::fcUpDisabled), picture(TQMXResources::cpBoxRevealed));
    EXPECT_EQ(face(c, 0, TQMXImageButton::fcDownDisabled), picture(TQMXResources::cpBoxChosenRight));
    EXPECT_EQ(face(c, 2, TQMXImageButton::fcDownDisabled), picture(TQMXResources::cpBoxChosenWrong));
    // Unlocking gives the input pictures and the student's choices back.
    m.mc->UnlockInput(&m.info);
    EXPECT_TRUE(c->Panel(0)->Button()->isEnabled());
    EXPECT_TRUE(c->Panel(0)->Button()->isChecked());
    EXPECT_FALSE(c->Panel(1)->Button()->isChecked());
    EXPECT_EQ(face(c, 1, TQMXImageButton::fcUp), picture(TQMXResources::cpBoxUp));
    m.mc->ClearInput(&m.info);
    EXPECT_FALSE(c->AnyDown());
    EXPECT_TRUE(m.mc->IsEmpty(&m.info));
}

// A keyboard alone answers: the control is one Tab stop, the arrow keys
// move among the choices (wrapping; with one answer they choose), Space
// chooses or toggles, and the choice the keyboard is on is outlined while
// the control has the focus. A locked control takes no keys.
TEST(MultChoiceControl, KeyboardChoosesAndShowsWhereItIs)
{
    struct Case {
        const char *attrs;
        std::vector<Qt::Key> keys;
        std::vector<int> down; // display positions down afterwards
        int mark;              // the outlined position
        int tryAgainAfter = -1; // the input is cleared (Try Again) after this many keys
    };
    const Case cases[] = {
        {"", {Qt::Key_Down}, {0}, 0},
        {"", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}, {2}, 2},
        {"", {Qt::Key_Up}, {3}, 3},
        {"", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left}, {2}, 2},
        {"", {Qt::Key_Space}, {0}, 0},
        {"", {Qt::Key_Down, Qt::Key_Space}, {0}, 0},
        {"multianswers=\"1\"", {Qt::Key_Down, Qt::Key_Down}, {}, 1},
        {"multianswers=\"1\"", {Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space}, {0, 2}, 2},
        {"multianswers=\"1\"", {Qt::Key_Space, Qt::Key_Space, Qt::Key_Up}, {}, 3},
        // After Try Again the keyboard starts over from the first choice.
        {"", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, {0}, 0, 2},
        {"", {Qt::Key_Up, Qt::Key_Up}, {3}, 3, 1},
        {"multianswers=\"1\"", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Space, Qt::Key_Down}, {}, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.attrs) + " keys " + std::to_string(c.keys.size()));
        ChoiceSetup s(fourChoices(c.attrs));
        s.mc->Order = {0, 1, 2, 3};
        s.mc->FillControl(s.control.get());
        TQMXMCControl *control = s.control.get();
        for (int i = 0; i < control->PanelCount(); ++i)
            EXPECT_EQ(control->Panel(i)->Button()->focusPolicy(), Qt::NoFocus);
        control->show();
        QApplication::setActiveWindow(control);
        control->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(control->hasFocus());
        for (size_t k = 0; k < c.keys.size(); ++k) {
            if (int(k) == c.tryAgainAfter)
                s.mc->ClearInput(&s.info);
            QTest::keyClick(control, c.keys[k]);
        }
        std::vector<int> down, marked;
        for (int i = 0; i < control->PanelCount(); ++i) {
            if (control->ButtonDown(i))
                down.push_back(i);
            if (control->Panel(i)->FocusMark())
                marked.push_back(i);
        }
        EXPECT_EQ(down, c.down);
        EXPECT_EQ(marked, std::vector<int>{c.mark});
        if (!c.down.empty() && !s.mc->MultiAnswers) {
            EXPECT_EQ(control->ChosenPosition, c.down.front());
            EXPECT_FALSE(s.mc->IsEmpty(&s.info));
        }
        // Leaving the control takes the outline away.
        control->clearFocus();
        QApplication::processEvents();
        for (int i = 0; i < control->PanelCount(); ++i)
            EXPECT_FALSE(control->Panel(i)->FocusMark());
    }

    // Locked after grading: the arrow keys and Space change nothing.
    ChoiceSetup s(fourChoices());
    s.mc->Order = {0, 1, 2, 3};
    s.mc->FillControl(s.control.get());
    s.choose({1});
    s.mc->Grade(&s.info);
    s.mc->ShowCorrectAnswer(&s.info);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Up})
        QTest::keyClick(s.control.get(), key);
    EXPECT_EQ(s.control->ChosenPosition, 1);
}

TEST(MultChoiceControl, AnsweredPopupOnlyForALockedWrongAnswer)
{
    struct Case {
        TQMXProblemType type;
        bool lock;
        int chosen;
        bool shown;
    } cases[] = {{qmxExercise, true, 1, true},
                 {qmxExercise, true, 0, false},
                 {qmxExercise, false, 1, false},
                 {qmxSocraticEx, true, 1, false}};
    for (const Case &c : cases) {
        ChoiceSetup s(fourChoices(), c.type);
        s.choose({c.chosen});
        s.mc->Grade(&s.info);
        if (c.lock)
            s.mc->LockInput(&s.info);
        // The pointer is kept away from the window: only the events sent
        // here enter and leave the control.
        QCursor::setPos(QPoint(-500, -500));
        s.control->move(100, 100);
        s.control->show();
        QApplication::processEvents();
        QWidget *inner = s.control->Panel(0)->View()->viewport();
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(inner, &enter);
        auto *popup = qobject_cast<TfrmMultChoiceHint *>(s.control->HintPopup());
        EXPECT_EQ(popup && popup->isVisible(), c.shown) << c.type << c.lock << c.chosen;
        if (!c.shown)
            continue;
        EXPECT_EQ(popup->Caption()->text(), "You answered:");
        EXPECT_TRUE(popup->Panel()->Text().contains("Beta"));
        // Moving inside the control keeps it; leaving closes it.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(inner, &leave);
        QWidget *other = s.control->Panel(1)->View()->viewport();
        QApplication::sendEvent(other, &enter);
        QApplication::processEvents();
        EXPECT_TRUE(popup->isVisible());
        QApplication::sendEvent(other, &leave);
        QApplication::processEvents();
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST(MultChoiceControl, BondQuestionPlaysInTheProblemView)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    auto problem = std::make_unique<TQMXProblem>();
    problem->LoadFromFile(testsupport::fixturePath(QStringLiteral("answers/bond_choice.qmx")));
    auto host = std::make_unique<QWidget>();
    host->resize(800, 600);
    host->show();
    auto *view = new TQMXProblemView(problem.get(), host.get());
    view->ModalThroughService = true;
    view->Display();
    QApplication::processEvents();
    auto *control = host->findChild<TQMXMCControl *>();
    ASSERT_NE(control, nullptr);
    auto *mc = qobject_cast<TQMXMultChoice *>(problem->ObjectManager()->FindObject(QStringLiteral("M1")));
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->Order.back(), 3);
    EXPECT_EQ(control->PanelCount(), 4);
    // The control takes the line's width, in two columns of two rows.
    EXPECT_GT(control->width(), 600);
    EXPECT_EQ(control->Panel(2)->geometry().left(), 0);
    EXPECT_EQ(control->Panel(3)->geometry().top(), control->Panel(2)->geometry().top());
    EXPECT_GT(control->Panel(0)->View()->itemCount(), 0);
    int submits = 0;
    problem->Hooks.OnSubmit = [&](TQMXProblem *p) {
        ++submits;
        p->CheckAnswer();
    };
    // Enter without a choice does not submit.
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_EQ(submits, 0);
    control->Panel(mc->DisplayPosition(mc->GetAnswer(0)))->Button()->click();
    QTest::keyClick(control, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(submits, 1);
    EXPECT_TRUE(mc->Correct);
    EXPECT_TRUE(mc->Locked);
    EXPECT_FALSE(control->Panel(0)->Button()->isEnabled());
}

TEST(MultChoiceControl, LabelsAndHintPanelShowTheState)
{
    ChoiceSetup s(fourChoices());
    s.mc->Order = {3, 2, 1, 0};
    std::unique_ptr<TQMXEqLabel> response(qobject_cast<TQMXEqLabel *>(s.mc->CreateControl(nullptr, {}, "response")));
    std::unique_ptr<TQMXEqLabel> output(qobject_cast<TQMXEqLabel *>(s.mc->CreateControl(nullptr, {}, "output")));
    std::unique_ptr<TQMXEqLabel> other(qobject_cast<TQMXEqLabel *>(s.mc->CreateControl(nullptr, {}, "weight")));
    std::unique_ptr<TQMXRichViewPanel> hint(qobject_cast<TQMXRichViewPanel *>(s.mc->CreateControl(nullptr, {}, "Hint")));
    ASSERT_TRUE(response && output && other && hint);
    auto place = [&] {
        for (QWidget *w : std::initializer_list<QWidget *>{response.get(), output.get(), other.get(), hint.get()})
            s.mc->PlaceControlItem(nullptr, w);
    };
    place();
    EXPECT_EQ(response->GetText(), "nothing");
    EXPECT_EQ(output->GetText(), "D");
    EXPECT_EQ(other->GetText(), "M1.weight");
    EXPECT_TRUE(hint->Text().contains(">nothing<"));
    s.choose({1});
    s.mc->Grade(&s.info);
    s.mc->LockInput(&s.info);
    place();
    EXPECT_EQ(response->GetText(), "C");
    EXPECT_TRUE(hint->Text().contains("<text>C.</text>"));
    EXPECT_GT(hint->height(), 1);
}
