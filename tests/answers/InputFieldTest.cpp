// The answer input field: reading and writing its element, grading through
// the answer checker, the correct-answer text, properties and the final
// message; then, displayed offscreen, its editor: Enter, the locked looks
// and the "You answered" popup.
#include "common/TestSupport.h"

#include "answers/QMXInputField.h"
#include "answers/QMXInputFieldControls.h"
#include "equation/KXEqEditModel.h"
#include "equation/frmResponseHint.h"
#include "platform/ui/UiService.h"
#include "platform/xml/XmlDom.h"
#include "expr/QMXExpression.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "display/QMXProblemView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A field of a bare problem with an editor control to grade.
struct FieldSetup {
    TQMXProblem problem;
    TQMXInputField *field;
    std::unique_ptr<TQMXEqEditorField> editor;
    TQMXControlInfo info;

    explicit FieldSetup(const QByteArray &xml = "<field/>")
    {
        field = new TQMXInputField(problem.ObjectManager()->Holder());
        field->SetName(QStringLiteral("S1"));
        field->SetProblem(&problem);
        field->LoadFromBytes(xml);
        editor.reset(qobject_cast<TQMXEqEditorField *>(field->CreateControl(nullptr, {}, QString())));
        info.Control = editor.get();
        info.NamedObject = field;
    }
    TQMXGradeCode grade(const QString &typed)
    {
        editor->SetText(typed);
        return field->Grade(&info);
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
        return TQMXUiFeedback::ShowPopupMessage(markup, width, modal);
    }
};

} // namespace

// ---- grading ----

TEST(InputFieldGrading, Table)
{
    struct Case {
        const char *xml;
        const char *typed;
        TQMXGradeCode expected;
    } cases[] = {
        // the text rule with all solutions: any order, one word per solution
        {R"(<field rule="text" allsolutions="1"><solution><expr>"a"</expr></solution><solution><expr>"b"</expr></solution></field>)",
         "b,a", gcCorrect},
        {R"(<field rule="text" allsolutions="1"><solution><expr>"a"</expr></solution><solution><expr>"b"</expr></solution></field>)",
         "a,,b", gcCorrect},
        {R"(<field rule="text" allsolutions="1"><solution><expr>"a"</expr></solution><solution><expr>"b"</expr></solution></field>)",
         "a", gcIncorrect},
        {R"(<field rule="text" allsolutions="1"><solution><expr>"a"</expr></solution><solution><expr>"b"</expr></solution></field>)",
         "a,a", gcIncorrect},
        // case and spaces of the text rule
        {R"(<field rule="text"><solution><expr>"newyork"</expr></solution></field>)", "New York", gcCorrect},
        {R"(<field rule="text" ignorecase="no"><solution><expr>"newyork"</expr></solution></field>)", "New York",
         gcIncorrect},
        // empty, incomplete and unmatched answers come before any solution
        {R"(<field><solution><expr>5</expr></solution></field>)", "   ", gcEmpty},
        {R"(<field><solution><expr>5</expr></solution></field>)", "@DIV{1;}", gcIncomplete},
        {R"(<field><solution><expr>5</expr></solution></field>)", "(5", gcBadFormat},
        // the checker's rules
        {R"(<field rule="numeric"><solution><expr>2+3</expr></solution></field>)", "5", gcCorrect},
        {R"(<field rule="numeric"><solution><expr>2+3</expr></solution></field>)", "6", gcIncorrect},
        {R"(<field><solution><expr>x+1</expr></solution></field>)", "1+x", gcCorrect},
        {R"(<field rule="reducednum"><solution><expr>1/2</expr></solution></field>)", "2/4", gcNotSimplified},
        {R"(<field><solution><expr>5</expr></solution></field>)", "5+", gcIncorrect},
        // without solutions: correct under the checker, never under the text rule
        {R"(<field/>)", "42", gcCorrect},
        {R"(<field rule="text"/>)", "42", gcIncorrect},
    };
    for (const Case &c : cases) {
        FieldSetup s(c.xml);
        EXPECT_EQ(int(s.grade(QString::fromUtf8(c.typed))), int(c.expected)) << c.xml << " typed " << c.typed;
        EXPECT_TRUE(s.field->ResponseSaved);
        EXPECT_EQ(s.field->Correct, c.expected == gcCorrect);
        EXPECT_EQ(s.field->Score, c.expected == gcCorrect ? 1.0 : 0.0);
    }
}

TEST(InputFieldGrading, NoSolutionWarnsAndTextSolutionErrorsAreLogged)
{
    FieldSetup s;
    EXPECT_EQ(s.grade("7"), gcCorrect);
    EXPECT_TRUE(s.problem.Log().join('\n').contains("[Warning] Field <S1> has no solution")) << s.problem.Log().join('\n').toStdString();
    // A text solution that fails to evaluate is logged and matches nothing;
    // the next solution still counts.
    FieldSetup t(R"(<field rule="text"><solution><expr>~missing</expr></solution><solution><expr>"ok"</expr></solution></field>)");
    EXPECT_EQ(t.grade("ok"), gcCorrect);
    EXPECT_EQ(t.field->MatchedSolution, 1);
    EXPECT_TRUE(t.problem.Log().join('\n').contains("Error evaluating solution 1 of field <S1>"));
    EXPECT_EQ(t.grade("nope"), gcIncorrect);
}

TEST(InputFieldGrading, BrokenSolutionsAreLoggedForTheAuthor)
{
    struct Case {
        const char *xml;
        const char *logged; // empty: nothing about solutions is logged
    };
    const Case cases[] = {
        {R"(<field rule="numeric"><solution><expr>~zz+1</expr></solution></field>)", "Error in solution 1 of field <S1>"},
        {R"(<field rule="numeric"><solution><expr>5+*</expr></solution></field>)", "Error in solution 1 of field <S1>"},
        {R"(<field><solution><expr>1/0</expr></solution></field>)", "Error in solution 1 of field <S1>"},
        {R"(<field><solution><expr>6</expr></solution><solution><expr>~zz</expr></solution></field>)",
         "Error in solution 2 of field <S1>"},
        // a wrong answer or an unreadable response is the student's, not the author's
        {R"(<field rule="numeric"><solution><expr>5</expr></solution></field>)", ""},
        {R"(<field><solution><expr>x+1</expr></solution></field>)", ""},
    };
    for (const Case &c : cases) {
        FieldSetup s(c.xml);
        for (const char *typed : {"7", "7+*", "y"})
            EXPECT_NE(s.grade(QString::fromLatin1(typed)), gcCorrect) << c.xml;
        const QString log = s.problem.Log().join('\n');
        if (*c.logged)
            EXPECT_TRUE(log.contains(QLatin1String(c.logged))) << c.xml << "\n" << log.toStdString();
        else
            EXPECT_FALSE(log.contains(QLatin1String("Error in solution"))) << c.xml << "\n" << log.toStdString();
    }
}

// A solution the checker cannot read is named at load, before any value
// is drawn; references in every written form stand for numbers and a text
// rule's solution is not an expression.
TEST(InputFieldGrading, SolutionSyntaxErrorsAreNamedAtLoad)
{
    struct Case {
        const char *rule;
        const char *solution;
        const char *reason; // empty: no warning
    };
    const Case cases[] = {
        {"numeric", "~fv/(1+~pct/100)^(~n", "\")\" expected"},
        {"numeric", "5+*2", "invalid"},
        {"anyform", "2x+", "invalid"},
        {"numeric", "~fv/(1+~pct/100)^~n", ""},
        {"numeric", "-~fv*2~pct+~[fv]/~[pct.value]", ""},
        {"numeric", "@CNUM{~fv}+@DIV{~pct;~n}", ""},
        {"numeric", "~A1.2 + ~A1.~n + ~fv.value", ""},
        {"numeric", "2*~[fv", ""}, // an unclosed bracket reference runs to the end
        {"anyform", "y=2x+~n", ""},
        {"numeric", "1,000.5", ""},
        {"text", "(unbalanced", ""},
    };
    for (const Case &c : cases) {
        const QString doc = QStringLiteral(
            "<qmx version=\"4.1\"><objects>"
            "<var name=\"fv\" type=\"int\" format=\"#,###\"><constraint><incl><expr>1000</expr></incl></constraint></var>"
            "<var name=\"pct\" type=\"int\"><constraint><incl><expr>5</expr></incl></constraint></var>"
            "<var name=\"n\" type=\"int\"><constraint><incl><expr>2</expr></incl></constraint></var>"
            "<array name=\"A1\"><data expr=\"1\"/><data expr=\"2\"/><data expr=\"3\"/></array>"
            "<field name=\"f\" rule=\"%1\"><solution><expr>%2</expr></solution></field>"
            "</objects></qmx>")
                                .arg(QLatin1String(c.rule), QString::fromUtf8(c.solution).toHtmlEscaped());
        TQMXProblem problem;
        problem.LoadFromBytes(doc.toUtf8());
        const QString messages = problem.Messages().join(u'\n');
        const bool warned = messages.contains(QLatin1String("cannot be read"));
        if (*c.reason) {
            EXPECT_TRUE(warned && messages.contains(QLatin1String(c.reason))) << c.solution << "\n" << messages.toStdString();
            EXPECT_TRUE(messages.contains(QLatin1String("Field <f>: the solution \"") + QString::fromUtf8(c.solution)))
                << messages.toStdString();
        } else {
            EXPECT_FALSE(warned) << c.solution << "\n" << messages.toStdString();
        }
    }
}

// A misspelt model in a solution is named as a plot's formula names it, not
// by the number of arguments a model it does not know would take.
TEST(InputFieldGrading, AMisspeltModelInASolutionIsNamedWithTheNearestModel)
{
    TQMXProblem problem;
    problem.LoadFromBytes(R"(<qmx version="4.1"><objects><field name="f" rule="numeric">)"
                          R"(<solution><expr>$Summ(1, 2)</expr></solution></field></objects></qmx>)");
    EXPECT_EQ(problem.Messages(), QStringList{"[Warning] Field <f>: the solution \"$Summ(1, 2)\" calls $Summ, which is "
                                              "no model of the model library (did you mean $Sum?)."});
}

// A solution of 200,000 characters is quoted in its load warning by its
// head only, whether it names an unknown object or cannot be read.
TEST(InputFieldGrading, LoadWarningsQuoteTheHeadOfALongSolution)
{
    const QString sum = QStringLiteral("1+").repeated(100'000);
    for (const QString &solution : {sum + QStringLiteral("~nosuch"), sum + QStringLiteral("*")}) {
        TQMXProblem problem;
        problem.LoadFromBytes(QStringLiteral("<qmx version=\"4.1\"><objects><field name=\"f\" rule=\"numeric\">"
                                             "<solution><expr>%1</expr></solution></field></objects></qmx>")
                                  .arg(solution)
                                  .toUtf8());
        const QStringList warnings = problem.Messages().filter(QStringLiteral("[Warning] Field <f>: the solution"));
        ASSERT_EQ(warnings.size(), 1) << problem.Messages().join(u'\n').left(2000).toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("the solution \"1+1+1+"))) << warnings[0].left(200).toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("\u2026\""))) << warnings[0].right(200).toStdString();
        EXPECT_LT(warnings[0].size(), 1000) << warnings[0].right(300).toStdString();
    }
}

TEST(InputFieldGrading, CheckerMessagesReachTheFeedback)
{
    FieldSetup s(R"(<field orderedpairs="1"><solution><expr>(1,2)</expr></solution></field>)");
    EXPECT_EQ(s.grade("3"), gcIncorrectWithMessage);
    EXPECT_EQ(s.info.GradeMessage, QString::fromUtf8(qmxcheck::kOrderedPairMessage));
    EXPECT_EQ(s.field->GradeMessage, s.info.GradeMessage);
    EXPECT_EQ(s.grade("(1,2)"), gcCorrect);
    EXPECT_TRUE(s.info.GradeMessage.isEmpty());
    EXPECT_EQ(s.field->MatchedSolution, 0);
}

// Numbers typed key by key into the editor of a problem with fixed values:
// the editor reads thousands commas, a currency sign and negative
// parentheses only where the field allows them, and the checker grades the
// number it reads or names the form it wants.
TEST(InputFieldGrading, TypedNumbers)
{
    TQMXProblem problem;
    problem.LoadFromFile(testsupport::fixturePath(QStringLiteral("answers/typed_numbers.qmx")));
    const char *const commas = "numbers equal to or greater than 1000 need to be specified with commas (for example, 1,000).";
    const char *const currency = "your answer must contain a valid currency symbol.";
    struct Case {
        const char *field;
        const char *typed;
        TQMXGradeCode expected;
        const char *message;
    } cases[] = {
        {"Plain", "1,000", gcCorrect, ""},
        {"Plain", "1000", gcCorrect, ""},
        // a blank is no thousands separator: 1 times 000
        {"Plain", "1 000", gcIncorrect, ""},
        // misplaced commas make no number
        {"Plain", "1,00", gcIncorrect, ""},
        {"Plain", "1,0000", gcIncorrect, ""},
        // the dollar sign is read only where the field's mask has one
        {"Plain", "$1,000", gcIncorrect, ""},
        {"CommasRequired", "1,000", gcCorrect, ""},
        {"CommasRequired", "1000", gcNotSimplified, commas},
        {"NoCommas", "1000", gcCorrect, ""},
        {"NoCommas", "1,000", gcIncorrect, ""},
        {"Dollars", "$1,000.50", gcCorrect, ""},
        {"Dollars", "1,000.5", gcCorrect, ""},
        {"Dollars", "$1000.5", gcCorrect, ""},
        {"DollarsEnforced", "$1,000.50", gcCorrect, ""},
        {"DollarsEnforced", "1000.50", gcNotSimplified, currency},
        // the solution is compared as its mask shows it
        {"Rounded", "1,234.57", gcCorrect, ""},
        {"Rounded", "1234.567", gcIncorrect, ""},
        {"NegParens", "(500)", gcCorrect, ""},
        {"NegParens", "-500", gcCorrect, ""},
        {"NegParens", "500", gcIncorrect, ""},
        {"NegDollars", "-$5", gcCorrect, ""},
        {"NegDollars", "$-5", gcIncorrect, ""},
        {"Half", ".5", gcCorrect, ""},
        {"Half", "0.50", gcCorrect, ""},
        {"Five", "5.", gcCorrect, ""},
        {"Five", "5%", gcIncorrect, ""},
    };
    for (const Case &c : cases) {
        auto *field = qobject_cast<TQMXInputField *>(problem.ObjectManager()->FindObject(QLatin1String(c.field)));
        ASSERT_NE(field, nullptr) << c.field;
        std::unique_ptr<QWidget> control(field->CreateControl(nullptr, {}, QString()));
        auto *editor = qobject_cast<TQMXEqEditorField *>(control.get());
        ASSERT_NE(editor, nullptr) << c.field;
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        TQMXControlInfo info;
        info.Control = editor;
        info.NamedObject = field;
        EXPECT_EQ(int(field->Grade(&info)), int(c.expected))
            << c.field << " typed " << c.typed << " read as " << field->Response.toStdString();
        EXPECT_EQ(info.GradeMessage, QString::fromLatin1(c.message)) << c.field << " typed " << c.typed;
    }
}

// ---- correct-answer text ----

TEST(InputFieldAnswerText, ReducedNumbersAndDisplayAnswers)
{
    struct Case {
        const char *solution;
        const char *expected;
    } cases[] = {{"6/-4", "-@DIV{3;2}"}, {"8/4", "2"}, {"2.5/2", "1.25"}, {"-3", "-3"}, {"(4/6,1)", "(@DIV{2;3},1)"}};
    for (const Case &c : cases) {
        FieldSetup s(QByteArray("<field rule=\"reducednum\"><solution><expr>") + c.solution + "</expr></solution></field>");
        EXPECT_EQ(s.field->GetCorrectAnswerText(-1), QString::fromUtf8(c.expected)) << c.solution;
    }
    FieldSetup all(R"(<field allsolutions="1"><solution><expr>1</expr></solution><solution><expr>2</expr></solution></field>)");
    EXPECT_EQ(all.field->GetCorrectAnswerText(-1), "1,2");
    FieldSetup numeric(R"(<field rule="numeric" format="#.##"><solution><expr>1/4</expr></solution></field>)");
    EXPECT_EQ(numeric.field->GetCorrectAnswerText(-1), "0.25");
    FieldSetup bad(R"(<field><solution><expr>3+*</expr></solution></field>)");
    EXPECT_EQ(bad.field->GetCorrectAnswerText(-1), "Error parsing: 3+*");
    // Without solutions "output" is empty, not an error.
    FieldSetup none;
    EXPECT_EQ(none.field->GetPropValue("output").toString(), QString());
}

// ---- XML and state ----

TEST(InputFieldXml, RoundTripKeepsEveryAttributeAndChild)
{
    QFile file(testsupport::fixturePath("answers/field_roundtrip.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray source = file.readAll().trimmed();
    FieldSetup s(source);
    EXPECT_EQ(s.field->Rule, arNumeric);
    EXPECT_EQ(s.field->CommaNumber, cnRequired);
    EXPECT_EQ(s.field->GetSolutionCount(), 2);
    EXPECT_EQ(s.field->GetWrongMessageCount(), 1);
    EXPECT_EQ(s.field->GetMaxTries(), 4);
    EXPECT_FALSE(s.field->IgnoreCase);
    EXPECT_FALSE(s.field->CommasAllowed());
    const QByteArray written = s.field->SaveToBytes();
    FieldSetup again(written);
    EXPECT_EQ(again.field->SaveToBytes(), written);
    for (const char *piece : {"format=\"$#,###.00\"", "maxtries=\"4\"", "tol=\"0.01\"", "enforceformatting=\"1\"",
                              "rule=\"numeric\"", "commanumber=\"required\"", "allsolutions=\"1\"", "orderedpairs=\"1\"",
                              "nofunc=\"1\"", "ignorecase=\"no\"", "ignorespaces=\"no\"", "dispans=\"~S9\"",
                              "<msgright", "<defmsgwrong", "<msgwrong", "1000/1.05"})
        EXPECT_TRUE(written.contains(piece)) << piece << "\n" << written.toStdString();
    // Defaults: "format" always written, "rule" always, nothing else.
    FieldSetup plain;
    const QByteArray p = plain.field->SaveToBytes();
    EXPECT_TRUE(p.contains("format=\"\"")) << p.toStdString();
    EXPECT_TRUE(p.contains("rule=\"anyform\""));
    EXPECT_FALSE(p.contains("ignorecase"));
    EXPECT_EQ(plain.field->GetMaxTries(), 3);
}

TEST(InputFieldXml, ReviewStateAndReset)
{
    FieldSetup s(R"(<field><solution><expr>5</expr></solution></field>)");
    s.grade("5");
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(QStringLiteral("review"));
    xml::XmlElement data = s.field->SaveState(root);
    EXPECT_EQ(data.tagName(), "data");
    EXPECT_EQ(data.attribute("value"), "5");
    s.field->Reset();
    EXPECT_TRUE(s.field->Response.isEmpty());
    EXPECT_FALSE(s.field->Correct || s.field->Locked || s.field->ResponseSaved);
    s.field->LoadState(data);
    EXPECT_EQ(s.field->Response, "5");
    EXPECT_FALSE(s.field->ResponseSaved);
}

// ---- properties ----

TEST(InputFieldProperties, ResponseOutputAndCircularReference)
{
    FieldSetup s(R"(<field allsolutions="1"><solution><expr>2</expr></solution><solution><expr>3</expr></solution></field>)");
    EXPECT_EQ(s.field->GetPropValue("response").toString(), "S1.response");
    EXPECT_EQ(s.field->GetPropValue("output").toString(), "2,3");
    s.grade("3,2");
    EXPECT_EQ(s.field->GetPropText("response"), "[3,2]");
    EXPECT_EQ(s.field->GetPropValue("input").toString(), "[3,2]");
    EXPECT_TRUE(s.field->GetPropValue("correct").toBool());
    EXPECT_FALSE(s.field->GetPropValue("incorrect").toBool());
    EXPECT_THROW(s.field->GetPropValue("color"), QbException);

    FieldSetup cycle(R"(<field dispans="~S1"/>)");
    try {
        cycle.field->GetPropValue("output");
        FAIL() << "no error";
    } catch (const QbException &e) {
        EXPECT_TRUE(e.message().contains("Circular reference evalulating field <S1>")) << e.message().toStdString();
    }
    EXPECT_FALSE(cycle.field->Evaluating);
}

// ---- final message ----

TEST(InputFieldFeedback, FinalAnswerMessageIsExact)
{
    FieldSetup s(R"(<field><solution><expr>5</expr></solution></field>)");
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    MarkupFeedback feedback(&s.problem);
    s.problem.SetFeedback(&feedback);
    EXPECT_TRUE(s.field->ShowFinalAnswerMessage());
    ASSERT_EQ(feedback.Markups.size(), 1);
    EXPECT_EQ(feedback.Markups[0],
              "<text>Sorry, this is still not correct.  The correct answer is </text>\n"
              "<control br=\"0\" data=\"name='S1.output'\"/>\n"
              "<text br=\"0\">. Your answer was </text>\n"
              "<control br=\"0\" data=\"name='S1.response'\"/>\n"
              "<text br=\"0\">.</text>");
    s.problem.SetFeedback(nullptr);
}

// ---- displayed ----

namespace {

struct Shown {
    std::unique_ptr<TQMXProblem> problem = std::make_unique<TQMXProblem>();
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TQMXProblemView *view = nullptr;

    // `saved` holds the answers the student saved, by field name.
    explicit Shown(TQMXProblemType type = qmxExercise, const QHash<QString, QString> &saved = {})
    {
        problem->LoadFromFile(testsupport::fixturePath(QStringLiteral("answers/two_fields.qmx")));
        problem->ProblemType = type;
        for (auto it = saved.begin(); it != saved.end(); ++it)
            if (TQMXInputField *f = field(it.key().toUtf8().constData()))
                f->Response = it.value();
        display();
    }
    // A problem from its text.
    explicit Shown(const QByteArray &qmx)
    {
        problem->LoadFromBytes(qmx);
        display();
    }
    void display()
    {
        host->resize(800, 600);
        host->show();
        view = new TQMXProblemView(problem.get(), host.get());
        view->ModalThroughService = true;
        view->Display();
        QApplication::processEvents();
    }
    TQMXEqLabelField *label(const char *property) const
    {
        for (auto *l : host->findChildren<TQMXEqLabelField *>())
            if (l->Property == QLatin1String(property))
                return l;
        return nullptr;
    }
    TQMXEqEditorField *editor(const char *name) const
    {
        for (auto *e : host->findChildren<TQMXEqEditorField *>())
            if (e->FInputField && e->FInputField->Name() == QLatin1String(name))
                return e;
        return nullptr;
    }
    TQMXInputField *field(const char *name) const
    {
        return qobject_cast<TQMXInputField *>(problem->ObjectManager()->FindObject(QLatin1String(name)));
    }
};

void savePng(const QImage &image, const QString &name) { testsupport::saveShot(image, name); }

} // namespace

TEST(InputFieldDisplay, TypingAndEnterMoveTheFocusThenSubmit)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Shown shown;
    TQMXEqEditorField *s1 = shown.editor("S1"), *s2 = shown.editor("S2");
    ASSERT_NE(s1, nullptr);
    ASSERT_NE(s2, nullptr);
    EXPECT_NE(shown.host->findChild<TQMXEqLabelField *>(), nullptr);
    EXPECT_EQ(shown.problem->PossiblePoints, 2);
    // The submit event runs the problem's check, as the panel does.
    int submits = 0;
    shown.problem->Hooks.OnSubmit = [&](TQMXProblem *p) {
        ++submits;
        p->CheckAnswer();
    };
    shown.host->activateWindow();
    s1->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(s1, QStringLiteral("5"));
    EXPECT_EQ(s1->GetText(), "5");
    QTest::keyClick(s1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(submits, 0);
    EXPECT_TRUE(s2->hasFocus() || QApplication::focusWidget() == s2);
    QTest::keyClicks(s2, QStringLiteral("1+x"));
    QTest::keyClick(s2, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(submits, 1);
    EXPECT_TRUE(shown.field("S1")->Correct);
    EXPECT_TRUE(shown.field("S2")->Correct);
    EXPECT_EQ(shown.field("S2")->Response, "1+x");
    // Correct answers lock the editors with the answered colour, no marker.
    EXPECT_TRUE(s1->ReadOnly());
    EXPECT_FALSE(s1->ShowsMarker());
}

// The field keeps the editor's text as the student's typing at every key
// of a long row, whether the row came back as a saved answer or was set by
// the host: typing at its end up to the longest text the editor takes (the
// keys past it refused), a little before its end, Backspace and Undo.
TEST(InputFieldDisplay, TheTypingKeptIsTheEditorsTextAtEveryKeyOfALongRow)
{
    const int limit = TKXEqEditModel::kMaxTextLength;
    QString row;
    for (int i = 1; row.size() < limit - 12; ++i)
        row += QString::number(i % 10) + QLatin1Char('+');
    row.truncate(limit - 13);
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        int times;
    };
    const Key keys[] = {
        {Qt::Key_7, Qt::NoModifier, 6},         {Qt::Key_Plus, Qt::NoModifier, 1},
        {Qt::Key_8, Qt::NoModifier, 12},        {Qt::Key_Backspace, Qt::NoModifier, 3},
        {Qt::Key_Z, Qt::ControlModifier, 2},    {Qt::Key_Left, Qt::NoModifier, 4},
        {Qt::Key_9, Qt::NoModifier, 4},         {Qt::Key_Left, Qt::NoModifier, 8},
        {Qt::Key_Backspace, Qt::NoModifier, 2}, {Qt::Key_5, Qt::NoModifier, 3},
        {Qt::Key_Backspace, Qt::NoModifier, 5}, {Qt::Key_Z, Qt::ControlModifier, 3},
    };
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "a saved answer" : "a text set by the host");
        ScriptedUiService ui;
        ScopedUiService scope(&ui);
        Shown shown(qmxExercise, saved ? QHash<QString, QString>{{QStringLiteral("S1"), row}} : QHash<QString, QString>{});
        TQMXEqEditorField *s1 = shown.editor("S1");
        ASSERT_NE(s1, nullptr);
        TQMXInputField *field = shown.field("S1");
        s1->setFocus();
        if (!saved)
            s1->SetText(row);
        ASSERT_EQ(field->Typed, row);
        s1->Model().SetCaret(&s1->EqDocument(), s1->EqDocument().GetCaretLength());
        QApplication::processEvents();
        bool full = false;
        for (const Key &k : keys) {
            for (int n = 0; n < k.times; ++n) {
                QTest::keyClick(s1, Qt::Key(k.key), k.modifiers);
                const QString text = s1->GetText();
                full = full || text.size() == limit;
                ASSERT_EQ(field->Typed, text.trimmed()) << "key " << k.key << ", " << n + 1 << " times";
            }
        }
        EXPECT_TRUE(full) << "the keys reached the longest text";
    }
}

TEST(InputFieldDisplay, LockedWrongFieldShowsTheCorrectAnswerMarkerAndPopup)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Shown shown;
    TQMXEqEditorField *s1 = shown.editor("S1");
    ASSERT_NE(s1, nullptr);
    // Unlocked: white with the active border colour.
    const QImage open = s1->grab().toImage();
    EXPECT_EQ(QColor(open.pixel(open.width() / 2, 0)), QColor(51, 102, 204));
    EXPECT_EQ(QColor(open.pixel(open.width() / 2, open.height() / 2)).rgb() | 0, QColor(Qt::white).rgb());

    s1->SetText(QStringLiteral("7"));
    TQMXControlInfo *info = shown.problem->ObjectManager()->FindControlInfo(s1);
    ASSERT_NE(info, nullptr);
    TQMXInputField *f = shown.field("S1");
    EXPECT_EQ(f->Grade(info), gcIncorrect);
    f->ShowCorrectAnswer(info);
    EXPECT_TRUE(shown.problem->AnswersShown);
    EXPECT_EQ(s1->GetText(), "5");
    EXPECT_EQ(f->Response, "7");
    EXPECT_TRUE(s1->ReadOnly());
    EXPECT_TRUE(s1->ShowsMarker());
    const QImage locked = s1->grab().toImage();
    savePng(locked, QStringLiteral("locked-wrong"));
    EXPECT_EQ(QColor(locked.pixel(3, locked.height() - 4)), QColor(217, 226, 241));
    EXPECT_EQ(QColor(locked.pixel(locked.width() - 3, 2)), QColor(191, 35, 36));

    // Hover: the popup with the student's answer under the editor.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), s1->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(s1, &enter);
    ASSERT_NE(f->Rollover(), nullptr);
    EXPECT_TRUE(f->Rollover()->isVisible());
    EXPECT_EQ(f->Rollover()->LastResponse(), "7");
    EXPECT_EQ(f->Rollover()->pos(), s1->mapToGlobal(QPoint(5, s1->height() + 5)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(s1, &leave);
    EXPECT_FALSE(f->Rollover()->isVisible());

    // The ".output" label shows the correct answer.
    auto *label = shown.host->findChild<TQMXEqLabelField *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "5");

    // Unlocking returns to the editable look.
    f->UnlockInput(info);
    EXPECT_FALSE(s1->ReadOnly());
    EXPECT_FALSE(s1->ShowsMarker());
}

TEST(InputFieldDisplay, SocraticLockedFieldShowsTheStudentsTextAndNoPopup)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    Shown shown(qmxSocraticEx);
    TQMXEqEditorField *s1 = shown.editor("S1");
    ASSERT_NE(s1, nullptr);
    s1->SetText(QStringLiteral("7"));
    TQMXControlInfo *info = shown.problem->ObjectManager()->FindControlInfo(s1);
    TQMXInputField *f = shown.field("S1");
    f->Grade(info);
    f->LockInput(info);
    int shift = 0;
    f->PrepareControl(info->View, s1, shift);
    EXPECT_EQ(s1->GetText(), "7");
    EXPECT_TRUE(s1->ShowsMarker());
    EXPECT_FALSE(shown.problem->AnswersShown);
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), s1->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(s1, &enter);
    EXPECT_EQ(f->Rollover(), nullptr);
}

TEST(InputFieldDisplay, CommaAndCurrencySettingsOfTheEditor)
{
    struct Case {
        const char *xml;
        bool commas, dollars, negParens;
    } cases[] = {
        {"<field/>", true, false, false},
        {R"(<field commanumber="notallowed"/>)", false, false, false},
        {R"(<field orderedpairs="1"/>)", false, false, false},
        {R"(<field allsolutions="1"><solution><expr>1</expr></solution><solution><expr>2</expr></solution></field>)",
         false, false, false},
        {R"(<field rule="numeric" format="$#,###.00"/>)", true, true, false},
        {R"x(<field rule="numeric" format="(#.00)"/>)x", true, false, true},
        {R"(<field format="$#.00"/>)", true, false, false},
    };
    for (const Case &c : cases) {
        FieldSetup s(c.xml);
        std::unique_ptr<QWidget> control(s.field->CreateControl(nullptr, {}, QString()));
        auto *editor = qobject_cast<TQMXEqEditorField *>(control.get());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EqDocument().AllowCommaNumbers, c.commas) << c.xml;
        EXPECT_EQ(editor->EqDocument().AllowDollarNumbers, c.dollars) << c.xml;
        EXPECT_EQ(editor->EqDocument().AllowNegParens, c.negParens) << c.xml;
    }
}

// Variables are upright unless the problem asks for italic ones; the same
// typing then draws other pixels.
TEST(InputFieldDisplay, ItalicVariablesFollowTheProblem)
{
    QImage shots[2];
    for (bool italic : {false, true}) {
        FieldSetup s;
        s.problem.DisplaySettings.ItalicVariables = italic;
        std::unique_ptr<QWidget> control(s.field->CreateControl(nullptr, {}, QString()));
        auto *editor = qobject_cast<TQMXEqEditorField *>(control.get());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EqDocument().GetItalicizeVariables(), italic);
        editor->SetText(QStringLiteral("xy+2"));
        editor->resize(120, 30);
        shots[italic] = editor->grab().toImage();
    }
    EXPECT_NE(shots[0], shots[1]);
}

TEST(InputFieldDisplay, ResponseLabelBeforeAndAfterLocking)
{
    FieldSetup s;
    std::unique_ptr<QWidget> control(s.field->CreateControl(nullptr, {}, QStringLiteral("response")));
    auto *label = qobject_cast<TQMXEqLabelField *>(control.get());
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isEnabled());
    int shift = 0;
    s.field->PrepareControl(nullptr, label, shift);
    EXPECT_EQ(label->GetText(), "S1.response");
    s.field->Locked = true;
    s.field->PrepareControl(nullptr, label, shift);
    EXPECT_EQ(label->GetText(), "nothing");
    std::unique_ptr<QWidget> output(s.field->CreateControl(nullptr, {}, QStringLiteral("output")));
    s.field->PrepareControl(nullptr, output.get(), shift);
    EXPECT_EQ(qobject_cast<TQMXEqLabelField *>(output.get())->GetText(), "No Solution Defined");
}

// A saved answer a little longer than can be typed (written back longer
// than it was typed) comes back whole; one far longer than any answer is
// dropped alone.
TEST(InputFieldXml, ASavedAnswerLongerThanTheEditorTakesIsDroppedTheRestKept)
{
    TQMXProblem problem;
    problem.LoadFromFile(testsupport::fixturePath(QStringLiteral("answers/two_fields.qmx")));
    const int limit = TKXEqEditModel::kMaxTextLength + 1;
    // Longer than the XML library reads in one value by default.
    const int tooLong = 10'000'001;
    const QByteArray review = "<nvxreviewdata version=\"1.0\" state=\"waiting\" attempted=\"1\">"
                              "<data name=\"S1\" value=\"" + QByteArray(tooLong, '7') + "\"/>"
                              "<data name=\"S2\" value=\"" + QByteArray(limit, 'x') + "\"/></nvxreviewdata>";
    problem.LoadReviewDataFromBytes(review);
    auto *s1 = qobject_cast<TQMXInputField *>(problem.ObjectManager()->FindObject(QStringLiteral("S1")));
    auto *s2 = qobject_cast<TQMXInputField *>(problem.ObjectManager()->FindObject(QStringLiteral("S2")));
    ASSERT_TRUE(s1 && s2);
    EXPECT_TRUE(s1->Response.isEmpty());
    EXPECT_EQ(s2->Response.size(), limit) << "an answer one past the longest typed length is kept";
    const QString log = problem.Log().join('\n');
    EXPECT_TRUE(log.contains(QStringLiteral("[Warning] Field <S1>: the saved answer of %1 characters").arg(tooLong)))
        << log.toStdString();
    EXPECT_FALSE(log.contains("<S2>"));
}

namespace {

// A problem of one field S1 and the variables it refers to, shown offscreen
// as the student sees it: the field, its ".output" and `shownVariables`.
Shown oneFieldShown(const QByteArray &objects, const QByteArray &shownVariables = QByteArray())
{
    return Shown(R"(<?xml version="1.0" encoding="UTF-8"?><qmx version="4.1">)"
                 R"(<meta name="ProblemType" value="exercise"/><objects>)" +
                 objects +
                 R"(</objects><windows><window name="main"><step name="ask"><rvxml><document>)"
                 R"(<text>Answer: </text><control br="0" data="name='S1'"/>)"
                 R"(<text>Shown: </text><control br="0" data="name='S1.output'"/>)" +
                 shownVariables +
                 R"(</document></rvxml></step></window></windows><layout type="full">)"
                 R"(<frame window="main"/></layout><controller><display step="ask"/></controller></qmx>)");
}

} // namespace

// What the student reads of a number the author gave no mask: the field
// played to its last wrong try shows its correct answer, in the locked
// editor, in its ".output" and in the last popup, as plain decimal that
// reads back to the value; a zero without a sign; a signed factor in
// brackets. A variable computed without the math server is shown plainly too.
TEST(InputFieldDisplay, NumbersShownAfterTheLastWrongTry)
{
    struct Case {
        const char *objects;
        const char *shown;
    } cases[] = {
        {R"(<var name="pct" type="int"><constraint><incl><expr>3</expr></incl></constraint></var>
            <field name="S1" rule="numeric"><solution><expr>(1+~pct/100)^(1/365)-1</expr></solution></field>)",
         "0.0000809862990531762"},
        {R"(<var name="k" type="int"><constraint><incl><expr>0</expr></incl></constraint></var>
            <field name="S1" rule="numeric"><solution><expr>-~k</expr></solution></field>)",
         "0"},
        {R"(<var name="r" type="real" format="#.###"><constraint><incl><expr>0.0</expr></incl></constraint></var>
            <field name="S1" rule="numeric"><solution><expr>-~r</expr></solution></field>)",
         "0.000"},
        {R"(<var name="k" type="int"><constraint><incl><expr>0</expr></incl></constraint></var>
            <field name="S1" rule="anyform"><solution><expr>-~k</expr></solution></field>)",
         "0"},
        {R"(<var name="r" type="real"><constraint><incl><expr>-0.001</expr></incl></constraint></var>
            <field name="S1" rule="numeric" format="#.##"><solution><expr>~r</expr></solution></field>)",
         "0.00"},
        {R"x(<field name="S1" rule="numeric" format="(#.##)"><solution><expr>-0.004</expr></solution></field>)x",
         "0.00"},
        {R"(<field name="S1" rule="anyform"><solution><expr>(x-y)*(-1)</expr></solution></field>)",
         "(x-y)(-1)"},
        {R"(<field name="S1" rule="anyform"><solution><expr>x*(-2)</expr></solution></field>)", "x(-2)"},
        {R"(<field name="S1" rule="anyform"><solution><expr>x/(-2)+1</expr></solution></field>)", "-@DIV{x;2}+1"},
        {R"(<field name="S1" rule="anyform"><solution><expr>x*(3*y)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)</expr></solution></field>)",
         "x(3y)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)/(-2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.objects);
        ScriptedUiService ui;
        ScopedUiService scope(&ui);
        QStringList popups;
        for (int i = 0; i < 6; ++i)
            ui.queueModal([&popups](QDialog *d) {
                popups << d->property("plainText").toString();
                return int(mrOk);
            });
        Shown shown = oneFieldShown(c.objects);
        auto *editor = shown.editor("S1");
        ASSERT_NE(editor, nullptr);
        for (int tries = 0; tries < 3; ++tries) {
            editor->SetText(QStringLiteral("12345"));
            shown.problem->CheckAnswer();
            QApplication::processEvents();
        }
        EXPECT_TRUE(editor->ReadOnly());
        EXPECT_EQ(editor->GetText().toStdString(), c.shown);
        auto *output = shown.label("output");
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->GetText().toStdString(), c.shown);
        // The final popup: "Correct answer:", then the answer as its control shows it.
        ASSERT_FALSE(popups.isEmpty());
        const QStringList lines = popups.last().split(u'\n');
        const qsizetype at = lines.indexOf(QStringLiteral("Correct answer:"));
        ASSERT_GE(at, 0) << popups.join(u'|').toStdString();
        EXPECT_EQ(lines.value(at + 1).toStdString(), c.shown) << popups.last().toStdString();

        // What was shown, typed back, is graded correct.
        Shown again = oneFieldShown(c.objects);
        again.editor("S1")->SetText(QString::fromLatin1(c.shown));
        again.problem->CheckAnswer();
        QApplication::processEvents();
        ASSERT_NE(again.field("S1"), nullptr);
        EXPECT_TRUE(again.field("S1")->Correct) << "typed back: " << c.shown;
    }
}

// A math variable computed without the math server has a plain decimal
// value: a field whose solution it is shows it so.
TEST(InputFieldDisplay, MathVariableComputedHereIsShownPlainly)
{
    const std::pair<const char *, const char *> rows[] = {{"10^8", "100000000"}, {"2/100000", "0.00002"}};
    for (const auto &[expr, text] : rows) {
        ScriptedUiService ui;
        ScopedUiService scope(&ui);
        Shown shown = oneFieldShown(QByteArray(R"(<var name="m" type="math"><constraint><incl><expr>)") + expr +
                                    R"(</expr></incl></constraint></var><field name="S1"><solution><expr>~m</expr></solution></field>)");
        EXPECT_EQ(shown.label("output")->GetText().toStdString(), text) << expr;
    }
}
