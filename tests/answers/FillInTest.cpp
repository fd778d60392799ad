// The drop-down fill-in object: reading and writing its element, the
// correct index, tries, copied choices, the display order and the review
// state (with damaged saved states), grading and its messages.
#include "common/TestSupport.h"

#include "answers/QMXFillIn.h"
#include "answers/QMXFillInControl.h"
#include "platform/random/Random.h"
#include "platform/ui/UiService.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <gtest/gtest.h>

namespace {

// Fill-ins of a bare problem; their log lines are kept.
struct FillInSetup {
    TQMXProblem problem;
    Random random{7};

    FillInSetup() { problem.ExprContext()->RandomOverride = &random; }
    TQMXFillIn *add(const QString &name, const QByteArray &xml)
    {
        auto *f = new TQMXFillIn(problem.ObjectManager()->Holder());
        f->SetName(name);
        f->SetProblem(&problem);
        f->LoadFromBytes(xml);
        return f;
    }
    bool logged(const QString &part) const
    {
        for (const QString &line : problem.Log())
            if (line.contains(part))
                return true;
        return false;
    }
};

QByteArray choices(int n, const QByteArray &attrs = {})
{
    QByteArray xml = "<fillin " + attrs + ">";
    for (int i = 0; i < n; ++i)
        xml += "<choice value=\"c" + QByteArray::number(i) + "\"/>";
    return xml + "</fillin>";
}

xml::XmlElement stateOf(xml::XmlDocument &doc, const QString &value, const QString &order)
{
    xml::XmlElement root = doc.createRoot(QStringLiteral("review"));
    xml::XmlElement data = root.appendElement(QStringLiteral("data"));
    if (!value.isNull())
        data.setAttribute("value", value);
    if (!order.isNull())
        data.setAttribute("order", order);
    return data;
}

} // namespace

TEST(FillInXml, CorrectIndexAndTries)
{
    struct Case {
        int count;
        QByteArray attrs;
        int correct;
        int tries;
    } cases[] = {
        {3, "correct=\"7\"", 0, 2},   // past the last choice: the first
        {3, "", 0, 2},                // none given: the first
        {3, "correct=\"-2\"", 0, 2},  // negative with choices: the first
        {4, "correct=\"2\"", 2, 3},   // four choices in an exercise: three tries
        {2, "correct=\"1\"", 1, 1},   // two choices: one try
        {2, "maxtries=\"5\"", 0, 5},  // maxtries overrides
        {0, "correct=\"1\"", -1, 1},  // no choices: none correct, still one try
    };
    for (const Case &c : cases) {
        FillInSetup s;
        TQMXFillIn *f = s.add(QStringLiteral("B1"), choices(c.count, c.attrs));
        EXPECT_EQ(f->CorrectIndex, c.correct) << c.count << " " << c.attrs.constData();
        EXPECT_EQ(f->GetMaxTries(), c.tries) << c.count << " " << c.attrs.constData();
    }
    // Without the attribute the author is told what is missing, not that an
    // empty index is out of range.
    FillInSetup s;
    s.add(QStringLiteral("B1"), choices(2));
    EXPECT_EQ(s.problem.Messages(), QStringList{QStringLiteral("[Warning] Fill-in <B1> names no correct choice (no "
                                                               "correct=\"...\", counted from 0); the first choice is "
                                                               "graded correct.")});
}

TEST(FillInXml, RoundTripWritesOnlyWhatIsSet)
{
    FillInSetup s;
    TQMXFillIn *f = s.add(QStringLiteral("B1"),
                          R"(<fillin correct="1" shuffle="yes" useformulas="1" align="center" maxtries="2">
                               <choice value="~a"><msg cw="50"><display step="why"/></msg></choice>
                               <choice value="b"><msg/></choice>
                               <defmsgwrong><display step="hint"/></defmsgwrong>
                             </fillin>)");
    EXPECT_EQ(f->Align, TQMXFillIn::alCenter);
    EXPECT_TRUE(f->Shuffle);
    EXPECT_TRUE(f->UseFormulas);
    EXPECT_FALSE(f->InterpretFunctions);
    const QString written = QString::fromUtf8(f->SaveToBytes());
    for (const char *part : {"correct=\"1\"", "shuffle=\"1\"", "useformulas=\"1\"", "align=\"Center\"", "maxtries=\"2\"",
                             "<choice value=\"~a\"><msg cw=\"50\"", "step=\"why\"", "<choice value=\"b\"/>", "step=\"hint\""})
        EXPECT_TRUE(written.contains(QLatin1String(part))) << part << "\n" << written.toStdString();
    EXPECT_FALSE(written.contains(QLatin1String("interpretfunctions")));

    // Read back, the copy writes the same element.
    TQMXFillIn *copy = s.add(QStringLiteral("B2"), f->SaveToBytes());
    EXPECT_EQ(QString::fromUtf8(copy->SaveToBytes()), written);
    EXPECT_EQ(copy->Choices[0]->Message.Steps, QStringList{QStringLiteral("why")});

    // Defaults write no optional attribute.
    const QString plain = QString::fromUtf8(s.add(QStringLiteral("B3"), "<fillin/>")->SaveToBytes());
    for (const char *part : {"correct", "shuffle", "useformulas", "align", "choice"})
        EXPECT_FALSE(plain.contains(QLatin1String(part))) << part;
}

// With useformulas each choice is an equation: one the equation reader
// cannot read is named to the author once, with what is wrong in it; plain
// choices are text, and the same words in them are no fault.
TEST(FillInXml, ChoiceEquationsThatCannotBeReadAreNamedOnce)
{
    const QByteArray choicesXml = R"(<choice value="@DVI{1;2}"/><choice value="@DIV{1;3}"/><choice value="@DVI{1;2}"/>)";
    const struct {
        const char *what;
        QByteArray attrs;
        QStringList messages;
    } cases[] = {
        {"equations", R"(correct="1" useformulas="1")",
         {QStringLiteral("[Warning] Fill-in <B1>: the choice \"@DVI{1;2}\" uses @DVI, which is no command of the "
                         "equation markup (did you mean @DIV?); it shows as !!ERROR.")}},
        {"plain text", R"(correct="1")", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FillInSetup s;
        s.add(QStringLiteral("B1"), "<fillin " + c.attrs + ">" + choicesXml + "</fillin>");
        EXPECT_EQ(s.problem.Messages().join(u'\n').toStdString(), c.messages.join(u'\n').toStdString());
    }
}

TEST(FillInXml, ChoiceSourceCopiesAnEarlierFillInOnly)
{
    FillInSetup s;
    s.add(QStringLiteral("B1"), R"(<fillin><choice value="Liabilities"><msg><display step="s"/></msg></choice>
                                   <choice value="Revenue"/></fillin>)");
    TQMXFillIn *b2 = s.add(QStringLiteral("B2"), R"(<fillin choicesource="b1" correct="2"><choice value="Equity"/></fillin>)");
    ASSERT_EQ(b2->ChoiceCount(), 3);
    EXPECT_EQ(b2->Choices[0]->Value, "Liabilities");
    EXPECT_EQ(b2->Choices[2]->Value, "Equity");
    EXPECT_FALSE(b2->Choices[0]->Message.NamesSteps()) << "messages are not copied";
    EXPECT_EQ(b2->CorrectIndex, 2);
    const QString written = QString::fromUtf8(b2->SaveToBytes());
    EXPECT_FALSE(written.contains(QLatin1String("choicesource")));
    EXPECT_TRUE(written.contains(QLatin1String("value=\"Liabilities\"")));

    // A source defined later (or no fill-in at all) copies nothing.
    TQMXFillIn *b3 = s.add(QStringLiteral("B3"), R"(<fillin choicesource="B4"><choice value="x"/></fillin>)");
    s.add(QStringLiteral("B4"), R"(<fillin><choice value="late"/></fillin>)");
    EXPECT_EQ(b3->ChoiceCount(), 1);
    EXPECT_TRUE(s.logged(QStringLiteral("[Warning] Fill-in <B3>: choicesource <B4>")));
}

TEST(FillInState, ShuffledOrderAndChoiceComeBackFromTheReviewState)
{
    FillInSetup s;
    TQMXFillIn *f = s.add(QStringLiteral("B1"), choices(6, "shuffle=\"1\""));
    f->Calculate();
    ASSERT_TRUE(KXOrder::IsPermutation(f->Order, 6));
    const KXOrder::Order drawn = f->Order;
    f->Calculate();
    EXPECT_EQ(f->Order, drawn) << "made once per value generation";
    f->SelectedIndex = 4;
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(QStringLiteral("review"));
    xml::XmlElement saved = f->SaveState(root);
    EXPECT_EQ(saved.attribute("value"), "4");
    EXPECT_EQ(saved.attribute("order"), KXOrder::ToText(drawn));

    // A new visit draws differently, then the saved state wins and survives
    // the regeneration of values.
    FillInSetup other;
    other.random.seed(99);
    TQMXFillIn *g = other.add(QStringLiteral("B1"), choices(6, "shuffle=\"1\""));
    g->LoadState(saved);
    g->ResetValue();
    g->Calculate();
    EXPECT_EQ(g->Order, drawn);
    EXPECT_EQ(g->SelectedIndex, 4);
    EXPECT_TRUE(g->StateLoaded);
}

TEST(FillInState, MissingOrDamagedSavedStatesAreDropped)
{
    struct Case {
        const char *value;
        const char *order;
        int selected;       // after loading
        bool shuffle;       // after loading
        bool warned;
    } cases[] = {
        {"2", nullptr, 2, false, false},       // saved before orders: the content order
        {"1", "3,1,0,2", 1, true, false},      // a good state
        {"1", "0,1,1,2", 1, true, true},       // not a permutation
        {"1", "0,1,2,7", 1, true, true},       // an index out of range
        {"1", "0,1,2", 1, true, true},         // too short
        {"1", "x,y", 1, true, true},           // no numbers
        {"9", "0,1,2,3", -1, true, true},      // a choice that does not exist
        {"-5", "0,1,2,3", -1, true, true},
    };
    for (const Case &c : cases) {
        FillInSetup s;
        TQMXFillIn *f = s.add(QStringLiteral("B1"), choices(4, "shuffle=\"1\""));
        xml::XmlDocument doc;
        f->LoadState(stateOf(doc, QLatin1String(c.value), c.order ? QString::fromLatin1(c.order) : QString()));
        f->Calculate();
        EXPECT_EQ(f->SelectedIndex, c.selected) << c.value << " " << (c.order ? c.order : "-");
        EXPECT_EQ(f->Shuffle, c.shuffle) << c.value << " " << (c.order ? c.order : "-");
        EXPECT_TRUE(KXOrder::IsPermutation(f->Order, 4)) << (c.order ? c.order : "-");
        EXPECT_EQ(s.logged(QStringLiteral("[Warning] Fill-in <B1>")), c.warned) << c.value << " " << (c.order ? c.order : "-");
        if (!c.order) {
            EXPECT_EQ(f->Order, (KXOrder::Order{0, 1, 2, 3}));
        }
    }
}

TEST(FillInState, ResetValueAndClearEmptyTheAnswer)
{
    FillInSetup s;
    TQMXFillIn *f = s.add(QStringLiteral("B1"), choices(3));
    f->Calculate();
    f->SelectedIndex = 1;
    f->ResetValue();
    EXPECT_EQ(f->SelectedIndex, -1);
    EXPECT_TRUE(f->Order.empty());
    f->Clear();
    EXPECT_EQ(f->ChoiceCount(), 0);
    EXPECT_EQ(f->CorrectIndex, -1);
}

TEST(FillInGrading, ByIndexWithTheBoxsChoice)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    FillInSetup s;
    TQMXFillIn *f = s.add(QStringLiteral("B1"), choices(3, "correct=\"2\""));
    f->Calculate();
    std::unique_ptr<QWidget> box(f->CreateControl(nullptr, {}, QString()));
    auto *fillBox = qobject_cast<TQMXFillInControl *>(box.get());
    ASSERT_NE(fillBox, nullptr);
    int shift = 0;
    f->PrepareControl(nullptr, fillBox, shift);
    TQMXControlInfo info;
    info.Control = fillBox;
    info.NamedObject = f;
    EXPECT_TRUE(f->IsGraded(&info));
    EXPECT_TRUE(f->IsEmpty(&info));
    EXPECT_EQ(f->Grade(&info), gcEmpty);
    // A pick in the list sets the row, then runs the box's change hook.
    const auto pick = [&](int row) {
        fillBox->SetSelectedItem(row);
        fillBox->OnChange();
    };
    pick(3); // list row 3: choice 2
    EXPECT_FALSE(f->IsEmpty(&info));
    EXPECT_EQ(f->Grade(&info), gcCorrect);
    EXPECT_TRUE(f->Correct);
    EXPECT_EQ(f->Score, 1);
    EXPECT_EQ(f->GetResponse().toString(), "c2");
    pick(1);
    EXPECT_EQ(f->Grade(&info), gcIncorrect);
    EXPECT_EQ(f->GetResponse().toString(), "c0");
    EXPECT_EQ(f->GetOutput().toString(), "c2");
    // Picking the blank row clears the answer.
    pick(0);
    EXPECT_EQ(f->Grade(&info), gcEmpty);
    // Labels of the answer are not graded.
    TQMXControlInfo label = info;
    label.PropPath = QStringLiteral("output");
    EXPECT_FALSE(f->IsGraded(&label));
}

TEST(FillInGrading, WithoutChoicesTakesNoPartInGrading)
{
    // Nothing can be picked, so the box can never be answered: it stays out
    // of "all answered", the grading and the points, as its warning says.
    FillInSetup s;
    TQMXFillIn *f = s.add(QStringLiteral("B1"), "<fillin/>");
    std::unique_ptr<QWidget> box(f->CreateControl(nullptr, {}, QString()));
    TQMXControlInfo info;
    info.Control = box.get();
    info.NamedObject = f;
    EXPECT_FALSE(f->IsGraded(&info));
    EXPECT_EQ(s.problem.PossiblePoints, 0);
    EXPECT_TRUE(s.problem.Messages().contains(
        QStringLiteral("[Warning] Fill-in <B1> has no choices; it shows an empty box and is left out of grading.")));
}

TEST(FillInGrading, ReferencesInChoicesAreExpanded)
{
    FillInSetup s;
    s.problem.LoadFromBytes(R"(<qmx version="4.1"><objects><var name="rate" type="int"><constraint><incl><expr>6</expr></incl></constraint></var>
        <fillin name="B1" correct="1"><choice value="~rate% a month"/><choice value="~rate% a year"/></fillin></objects></qmx>)");
    s.problem.ObjectManager()->ComputeValues();
    auto *f = qobject_cast<TQMXFillIn *>(s.problem.ObjectManager()->FindObject(QStringLiteral("B1")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetOutput().toString(), "6% a year");
    EXPECT_EQ(f->ChoiceText(0), "6% a month");
    EXPECT_EQ(f->ChoiceText(5), "");
}

// Text copied from a web page writes a closing quote as "&#146;" and a dash
// as "&#150;": the choice reads them as those characters, not as controls
// that show as nothing.
TEST(FillInGrading, WebStyleByteReferencesReadAsTheirCharacters)
{
    FillInSetup s;
    s.problem.LoadFromBytes(R"(<qmx version="4.1"><objects>
        <fillin name="B1" correct="0"><choice value="Owner&#146;s equity &#150; &#128;"/><choice value="Debt"/></fillin></objects></qmx>)");
    auto *f = qobject_cast<TQMXFillIn *>(s.problem.ObjectManager()->FindObject(QStringLiteral("B1")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ChoiceText(0), QString::fromUtf8("Owner\u2019s equity \u2013 \u20AC"));
}

TEST(FillInFeedback, TheChoicesMessageThenTheDefaultOne)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    FillInSetup s;
    TQMXFillIn *f = s.add(QStringLiteral("B1"), R"(<fillin correct="0">
        <choice value="right"><msg><display step="well"/></msg></choice>
        <choice value="own"><msg><display step="own"/></msg></choice>
        <choice value="plain"/>
        <defmsgwrong><display step="general"/></defmsgwrong></fillin>)");
    // Records the steps of each message shown and whether it was modal.
    struct Recording : IQMXFeedback {
        QStringList shown;
        int ShowMessage(TQMXMessage *message, bool modal) override
        {
            shown << message->GetStepsCommaText() + (modal ? QStringLiteral(" modal") : QString());
            return 0;
        }
        int ShowPopupMessage(const QString &, int, bool) override { return 0; }
        int ShowTryAgain(bool) override { return 0; }
        int ShowCorrect() override { return 0; }
        void CloseFeedback() override {}
        int ConfirmHint(const QString &) override { return 0; }
    } feedback;
    s.problem.SetFeedback(&feedback);
    int modal = -1;
    f->SelectedIndex = 1;
    EXPECT_TRUE(f->ShowWrongMessage(nullptr, false, modal));
    f->SelectedIndex = 2;
    EXPECT_TRUE(f->ShowWrongMessage(nullptr, false, modal));
    f->Key().GetDefaultWrongMessage()->Steps.clear();
    EXPECT_FALSE(f->ShowWrongMessage(nullptr, false, modal));
    f->SelectedIndex = 0;
    EXPECT_TRUE(f->ShowRightMessage(nullptr));
    EXPECT_TRUE(f->Choices[0]->Message.IsCorrectMessage);
    EXPECT_EQ(feedback.shown, (QStringList{"own", "general", "well modal"}));
    s.problem.SetFeedback(nullptr);
}
