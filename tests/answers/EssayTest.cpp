// The essay shown offscreen: what grades empty and what waits for a person,
// the answer through the review data (equations, tabs and spaces included)
// and back as a read-only review, a locked essay's equations, the height
// that follows the text, the sample answer copy, grading from what the
// editor pushed once the display is gone, and the length limits.
#include "answers/EssayShown.h"
#include "common/TestSupport.h"

#include "answers/QMXEssay.h"
#include "answers/QMXEssayControl.h"
#include "display/QMXProblemView.h"
#include "platform/richview/RichViewEdit.h"
#include "platform/ui/UiService.h"
#include "problem/QMXEquationControls.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStep.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <memory>
#include <random>
#include <gtest/gtest.h>

TEST(Essay, BlankGradesEmptyAnythingWrittenWaitsForAPerson)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    struct Case {
        const char *name;
        std::function<void(ShownEssay &)> write;
        TQMXGradeCode code;
        int completion; // what the page's completion query hears
    };
    const Case cases[] = {
        {"blank", [](ShownEssay &) {}, gcEmpty, -1},
        {"one empty paragraph left after deleting", [](ShownEssay &s) {
             s.type(QStringLiteral("ab"));
             QTest::keyClick(s.editor(), Qt::Key_Backspace);
             QTest::keyClick(s.editor(), Qt::Key_Backspace);
         }, gcEmpty, -1},
        {"two empty paragraphs", [](ShownEssay &s) { s.type(QStringLiteral("\n")); }, gcManualGrade, 0},
        {"text", [](ShownEssay &s) { s.type(QStringLiteral("NPV adds value.")); }, gcManualGrade, 0},
        {"only an equation", [](ShownEssay &s) {
             s.editor()->setFocus();
             ASSERT_NE(s.control()->InsertEquationEditor(), nullptr);
         }, gcManualGrade, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShownEssay s;
        ASSERT_NE(s.control(), nullptr);
        c.write(s);
        int heard = 99;
        s.problem->Hooks.OnQueryCompletion = [&heard](TQMXProblem *, int code) {
            heard = code;
            return 1;
        };
        s.problem->QueryResult(false);
        EXPECT_EQ(heard, c.completion);
        EXPECT_EQ(s.essay()->Grade(s.info()), c.code);
        EXPECT_EQ(s.essay()->Score, 0) << "never credit before a person grades it";
        EXPECT_EQ(s.problem->IsAnswerCorrect(), false);
    }
}

TEST(Essay, AnswerWithEquationsTravelsThroughReviewDataAndComesBackReadOnly)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    QByteArray review;
    {
        ShownEssay s;
        EXPECT_FALSE(s.problem->SaveReviewDataToString().contains(QLatin1String("<data")))
            << "an essay never written keeps no state";
        EXPECT_FALSE(s.problem->HasMessages() && s.problem->Messages().join(u'\n').contains(QLatin1String("ES1")));
        s.type(QStringLiteral("Profit is "));
        TKXEqEditor *eq = s.control()->InsertEquationEditor();
        ASSERT_NE(eq, nullptr);
        EXPECT_EQ(s.control()->FocusedEquation(), eq);
        eq->SetText(QStringLiteral("x/2"));
        s.editor()->setFocus();
        QTest::keyClicks(s.editor(), QStringLiteral(" dollars."));
        EXPECT_EQ(s.essay()->Grade(s.info()), gcManualGrade);
        const QString saved = s.problem->SaveReviewDataToString();
        EXPECT_TRUE(saved.contains(QLatin1String("$EQ"))) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QLatin1String("x/2"))) << saved.toStdString();
        review = saved.toUtf8();
    }
    ShownEssay r(review);
    TQMXEssayControl *control = r.control();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->ReadOnly());
    EXPECT_EQ(control->BorderColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(r.editor()->editModel().plainText(), QStringLiteral("Profit is  dollars."));
    auto *eq = control->findChild<TQMXEqEditor *>();
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->GetText(), QStringLiteral("x/2"));
    // Read-only: typing changes nothing.
    r.type(QStringLiteral("more"));
    EXPECT_EQ(r.editor()->editModel().plainText(), QStringLiteral("Profit is  dollars."));
    EXPECT_EQ(control->InsertEquationEditor(), nullptr);
    // The same answer is saved again as it was loaded.
    EXPECT_TRUE(r.problem->SaveReviewDataToString().contains(QLatin1String("x/2")));
}

// Saved work resumed outside review: the answer is there, editable, and
// waits for a person, both as the model holds it and once shown.
TEST(Essay, SavedWorkResumedOutsideReviewIsNotEmptyAndWaitsForAPerson)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    QByteArray review;
    {
        ShownEssay s;
        s.type(QStringLiteral("NPV adds value."));
        // Saved as the player saves work in progress: the answers stored, ungraded.
        s.problem->StoreResponses();
        review = s.problem->SaveReviewDataToString().toUtf8();
        ASSERT_TRUE(review.contains("NPV adds value.")) << review.constData();
    }
    TQMXProblem loaded;
    loaded.LoadFromFile(testsupport::fixturePath(QStringLiteral("answers/essay.qmx")));
    loaded.LoadReviewDataFromBytes(review);
    auto *essay = qobject_cast<TQMXEssay *>(loaded.ObjectManager()->FindObject(QStringLiteral("ES1")));
    ASSERT_NE(essay, nullptr);
    EXPECT_FALSE(essay->Empty) << "the loaded answer is not empty before anything is shown";

    ShownEssay r(review, QStringLiteral("answers/essay.qmx"), false);
    ASSERT_NE(r.control(), nullptr);
    EXPECT_FALSE(r.control()->ReadOnly());
    EXPECT_EQ(r.editor()->editModel().plainText(), QStringLiteral("NPV adds value."));
    EXPECT_FALSE(r.essay()->IsEmpty(r.info()));
    int heard = 99;
    r.problem->Hooks.OnQueryCompletion = [&heard](TQMXProblem *, int code) {
        heard = code;
        return 1;
    };
    r.problem->QueryResult(false);
    EXPECT_EQ(heard, 0) << "the page hears of a finished answer";
    EXPECT_EQ(r.essay()->Grade(r.info()), gcManualGrade);
    EXPECT_EQ(r.essay()->Score, 0);
}

// Curly quotes, dashes and the euro sign are characters of Windows-1252
// above 127, which the editor's narrow XML writes as byte references: the
// saved answer carries the characters themselves (not C1 controls), and
// they come back as typed.
TEST(Essay, CodePageCharactersSurviveTheReviewData)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    const QString typed = QString::fromUtf8("It\u2019s \u201CB\u201D \u2013 \u20AC5, caf\u00E9 \u2192 \u6F22");
    QByteArray review;
    {
        ShownEssay s;
        // Key clicks know only Latin-1: each character comes as the text of
        // a key the keyboard has no code for, as an input method sends it.
        s.editor()->setFocus();
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(s.editor(), &press);
        }
        s.problem->StoreResponses();
        const QString saved = s.problem->SaveReviewDataToString();
        EXPECT_TRUE(saved.contains(typed)) << saved.toStdString();
        for (char16_t c = 0x80; c < 0xA0; ++c)
            EXPECT_FALSE(saved.contains(QChar(c))) << "control " << int(c) << " in " << saved.toStdString();
        review = saved.toUtf8();
    }
    ShownEssay r(review, QStringLiteral("answers/essay.qmx"), false);
    ASSERT_NE(r.control(), nullptr);
    EXPECT_EQ(r.editor()->editModel().plainText(), typed);
}

// What the student sees while writing is what the saved work gives back:
// a pasted tab (a character of the text, shown at a tab stop), runs of
// spaces and paragraphs of blanks alone come back from the review data as
// they were written, are saved again the same, and the next edit keeps them.
TEST(Essay, TabsAndSpacesComeBackFromTheReviewDataAsWritten)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    const QString pasted[] = {
        QStringLiteral("col1\tcol2"),
        QStringLiteral("\tindented\n\t\ttwice\t"),
        QStringLiteral("several   spaces,  a trailing one "),
        QStringLiteral("  \n\t\n end"),
        QStringLiteral("a <b> & \"c\"\t'd' &amp;"),
    };
    // The essay's answer saved as the player saves work in progress, and
    // the essay reopened from it for the student.
    const auto reopened = [](const ShownEssay &s) {
        s.problem->StoreResponses();
        return std::make_unique<ShownEssay>(s.problem->SaveReviewDataToString().toUtf8(),
                                            QStringLiteral("answers/essay.qmx"), false);
    };
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString kept = clipboard->text();
    const auto restore = qScopeGuard([&] { kept.isEmpty() ? clipboard->clear() : clipboard->setText(kept); });
    for (const QString &text : pasted) {
        SCOPED_TRACE(text.toStdString());
        ShownEssay s;
        s.editor()->setFocus();
        clipboard->setText(text);
        QTest::keyClick(s.editor(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(s.editor()->editModel().plainText().toStdString(), text.toStdString());
        const auto r = reopened(s);
        ASSERT_NE(r->control(), nullptr);
        EXPECT_EQ(r->editor()->editModel().plainText().toStdString(), text.toStdString());
        EXPECT_EQ(r->control()->GetContentXml().toStdString(), s.control()->GetContentXml().toStdString());
        QTest::keyClick(r->editor(), Qt::Key_End, Qt::ControlModifier);
        r->type(QStringLiteral("!"));
        const auto again = reopened(*r);
        ASSERT_NE(again->control(), nullptr);
        EXPECT_EQ(again->editor()->editModel().plainText().toStdString(), (text + u'!').toStdString());
    }
}

// Everything in a locked essay is locked: once the answer is checked, its
// equations take no keys, no click gives them the focus, and the answer
// keeps what they held. An equation loaded into a locked essay is locked as
// well; unlocked again, the essay's equations take keys again.
TEST(Essay, ALockedEssaysEquationsTakeNoKeys)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    QByteArray review;
    {
        ShownEssay s;
        s.type(QStringLiteral("Area is r"));
        TKXEqEditor *eq = s.control()->InsertEquationEditor();
        ASSERT_NE(eq, nullptr);
        QTest::keyClicks(eq, QStringLiteral("2"));
        ASSERT_EQ(eq->GetText(), QStringLiteral("2"));
        ASSERT_TRUE(eq->hasFocus() || QApplication::focusWidget() == eq);
        s.problem->CheckAnswer();
        ASSERT_TRUE(s.control()->ReadOnly());
        EXPECT_TRUE(eq->ReadOnly());
        EXPECT_EQ(QApplication::focusWidget(), s.editor()) << "the keys stay with the essay's text";
        QTest::keyClicks(eq, QStringLiteral("777"));
        QTest::mouseClick(eq, Qt::LeftButton, {}, QPoint(eq->width() / 2, eq->height() / 2));
        EXPECT_NE(QApplication::focusWidget(), eq);
        QTest::keyClicks(s.editor(), QStringLiteral("777"));
        EXPECT_EQ(eq->GetText().toStdString(), "2");
        EXPECT_EQ(s.editor()->editModel().plainText().toStdString(), "Area is r");
        EXPECT_EQ(s.control()->InsertEquationEditor(), nullptr);
        review = s.problem->SaveReviewDataToString().toUtf8();
        EXPECT_TRUE(review.contains("data=\"2\"")) << review.constData();
        EXPECT_FALSE(review.contains("777")) << review.constData();

        s.essay()->UnlockInput(s.info());
        ASSERT_FALSE(s.control()->ReadOnly());
        EXPECT_FALSE(eq->ReadOnly());
        eq->setFocus();
        QTest::keyClicks(eq, QStringLiteral("+1"));
        EXPECT_EQ(eq->GetText().toStdString(), "2+1");
    }
    ShownEssay r(review);
    ASSERT_TRUE(r.control()->ReadOnly());
    auto *eq = r.control()->findChild<TQMXEqEditor *>();
    ASSERT_NE(eq, nullptr);
    EXPECT_TRUE(eq->ReadOnly());
    QTest::keyClicks(eq, QStringLiteral("777"));
    EXPECT_EQ(eq->GetText().toStdString(), "2");
}

TEST(Essay, HeightFollowsTheTextAndTheProblemTextReflows)
{
    ShownEssay s;
    TQMXEssayControl *control = s.control();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->height(), TQMXEssayControl::kMinHeight);
    EXPECT_EQ(control->BorderColor(), QColor(51, 102, 204));
    QWidget *below = s.control(QStringLiteral("output"));
    ASSERT_NE(below, nullptr);
    const int belowTop = below->y();

    for (int i = 0; i < 20; ++i)
        s.type(QStringLiteral("line\n"));
    EXPECT_GT(control->height(), 300);
    EXPECT_GE(control->height(), s.editor()->documentHeight());
    EXPECT_GT(below->y(), belowTop + 150) << "the text after the essay moved down";

    QTest::keyClick(s.editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(s.editor(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(control->height(), TQMXEssayControl::kMinHeight);
    EXPECT_EQ(below->y(), belowTop);
}

TEST(Essay, SampleAnswerCopyIsReadOnlyAndNeverGraded)
{
    ShownEssay s;
    TQMXEssayControl *sample = s.control(QStringLiteral("output"));
    TQMXEssayControl *none = s.control(QStringLiteral("output"), "ES2");
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(sample->ReadOnly());
    EXPECT_EQ(sample->Editor()->editModel().plainText(), QStringLiteral("Buy machine B: its NPV is higher."));
    EXPECT_TRUE(none->ReadOnly());
    EXPECT_TRUE(none->IsContentEmpty());
    TQMXControlInfo *copy = s.problem->ObjectManager()->FindControlInfo(sample);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(s.essay()->IsGraded(copy));

    // Grading the copy never takes the sample answer as the student's.
    s.type(QStringLiteral("mine"));
    s.problem->ObjectManager()->GetResult();
    EXPECT_FALSE(s.essay()->Response.contains(QLatin1String("machine B")));
    EXPECT_TRUE(s.essay()->Response.contains(QLatin1String("mine")));
}

// The sample answer's later steps join the text before them by their line
// mode; the first step never starts with a blank line.
TEST(Essay, SampleAnswerStepsJoinByTheirLineMode)
{
    ShownEssay s(QByteArray(), QStringLiteral("answers/essay-sample-steps.qmx"));
    TQMXEssayControl *sample = s.control(QStringLiteral("output"));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Editor()->editModel().plainText(),
              QStringLiteral("Buy machine B. Its NPV is higher.\n\nWhy it matters:\nThe IRR agrees."));
}

TEST(Essay, GradesFromWhatTheEditorPushedOnceTheDisplayIsGone)
{
    ShownEssay s;
    s.type(QStringLiteral("Written before the display went."));
    // The page goes, and with it the view and every control on it.
    s.host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(s.view.isNull());
    s.problem->PlaceStepControls(s.problem->CurrentStep, s.problem->CurrentStep->Content);
    EXPECT_EQ(s.problem->ObjectManager()->GetResult(), gcManualGrade);
    EXPECT_TRUE(s.problem->SaveReviewDataToString().contains(QLatin1String("Written before the display went.")));
}

// A text longer than the XML library's default limit for one value (ten
// million bytes) is read from the review data with a larger allowance; it
// must be saved again, not dropped with a warning.
TEST(Essay, AnswerLongerThanTheXmlValueLimitIsSavedAgain)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    ShownEssay s;
    s.type(QStringLiteral("marker"));
    // Grading makes the typed draft the essay's response.
    s.problem->ObjectManager()->GetResult();
    ASSERT_TRUE(s.essay()->Response.contains(QLatin1String("marker"))) << s.essay()->Response.toStdString();
    const QString longText(11 * 1000 * 1000, u'a');
    s.essay()->Response.replace(QLatin1String("marker"), longText);
    s.essay()->SetDraft(s.essay()->Response);
    const QString saved = s.problem->SaveReviewDataToString();
    EXPECT_TRUE(saved.contains(longText));
    const QString log = s.problem->Log().join(u'\n');
    EXPECT_FALSE(log.contains(QLatin1String("ES1"))) << log.left(300).toStdString();
}

// An earlier build let an equation in an essay grow to what the equation
// document reads (100,000 characters), above what the editor takes. Saved
// work holding one is resumed and edited: the equation comes back whole
// and the rest of the essay stays; one too long to read is dropped with a
// word in the log, never the rest of the essay.
TEST(Essay, ALongEquationSavedByAnEarlierBuildSurvivesTheNextEdit)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    const struct {
        int terms; // the equation is "1+1+...+1", 2 * terms + 1 characters
        bool kept;
    } cases[] = {{10000, true}, {49999, true}, {50000, false}};
    for (const auto &c : cases) {
        const QString equation = QStringLiteral("1+").repeated(c.terms) + QLatin1Char('1');
        SCOPED_TRACE(equation.size());
        const QByteArray review =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<nvxreviewdata version=\"1.0\" state=\"waiting\" attempted=\"1\">"
                           "<data name=\"ES1\"><rvxml><document><text>Profit is </text>"
                           "<control data=\"%1\">$EQ</control><text> dollars.</text></document></rvxml>"
                           "</data></nvxreviewdata>")
                .arg(equation)
                .toUtf8();
        ShownEssay s(review, QStringLiteral("answers/essay.qmx"), false);
        ASSERT_NE(s.control(), nullptr);
        ASSERT_FALSE(s.control()->ReadOnly());
        auto *eq = s.control()->findChild<TQMXEqEditor *>();
        ASSERT_NE(eq, nullptr);
        EXPECT_EQ(eq->GetText().size(), c.kept ? equation.size() : 0);
        s.type(QStringLiteral(" More."));
        s.problem->StoreResponses();
        const QString saved = s.problem->SaveReviewDataToString();
        EXPECT_TRUE(saved.contains(QLatin1String("Profit is "))) << saved.left(300).toStdString();
        EXPECT_TRUE(saved.contains(QLatin1String(" dollars. More."))) << saved.right(300).toStdString();
        EXPECT_EQ(saved.contains(equation), c.kept);
        const QString log = s.problem->Log().join(u'\n');
        EXPECT_EQ(log.contains(QLatin1String("Essay <ES1>")), !c.kept) << log.toStdString();
        EXPECT_TRUE(ui.requests().isEmpty()) << ui.texts().join(u'\n').toStdString();
    }
}

// The review data loads at most 16 MB: an edit that takes an essay past its
// limit is refused with a message and the answer stays as it was, so what
// is saved always loads back; the undo steps before it stay. Shortening is
// always allowed.
TEST(Essay, AnEditPastTheLimitIsRefusedAndTheAnswerKept)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    ShownEssay s;
    s.type(QStringLiteral("My answer.\nSecond."));
    const QString before = s.essay()->Draft();
    ASSERT_TRUE(before.contains(QLatin1String("My answer."))) << before.toStdString();

    s.editor()->insertText(QString(TQMXEssayControl::kMaxContentLength, u'a'));
    EXPECT_EQ(s.editor()->editModel().plainText(), QStringLiteral("My answer.\nSecond."));
    EXPECT_EQ(s.essay()->Draft(), before);
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_TRUE(ui.requests().front().text.contains(QLatin1String("cannot grow any longer"))) << ui.texts().join(u'\n').toStdString();
    // The undo keys still reach what was typed before: the last paragraph
    // typed goes, and comes back without the refused paste.
    QTest::keyClick(s.editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(s.editor()->editModel().plainText().contains(QLatin1String("Second.")));
    EXPECT_TRUE(s.editor()->editModel().plainText().startsWith(QLatin1String("My answer.")));
    EXPECT_FALSE(s.essay()->Draft().contains(QLatin1String("Second.")));
    QTest::keyClick(s.editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(s.editor()->editModel().plainText(), QStringLiteral("My answer.\nSecond."));
    EXPECT_EQ(s.essay()->Draft(), before);

    // Just under the limit is kept, saved and loads back.
    const QString longText(TQMXEssayControl::kMaxContentLength / 2, u'b');
    s.editor()->insertText(longText);
    EXPECT_EQ(ui.requests().size(), 1);
    EXPECT_TRUE(s.editor()->editModel().plainText().endsWith(longText));
    s.problem->StoreResponses();
    const QByteArray review = s.problem->SaveReviewDataToString().toUtf8();
    ShownEssay r(review, QStringLiteral("answers/essay.qmx"), false);
    ASSERT_NE(r.control(), nullptr);
    EXPECT_TRUE(r.editor()->editModel().plainText().endsWith(longText));
}

// Far from its limit an essay is not written out at every keystroke: its
// length is judged by a bound found from the items alone. The bound must
// hold for any content, or an answer could grow past what loads back: text
// of characters written as references, many short paragraphs, equations.
TEST(Essay, TheLengthBoundHoldsForAnyContent)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    ShownEssay s;
    const QString awkward = QStringLiteral("<&>\"' caf\u00e9 \u20ac\u2019 \U0001F600 \u0001\u0092\ufffe");
    s.editor()->insertText(awkward.repeated(40));
    for (int i = 0; i < 30; ++i)
        s.editor()->insertText(i % 3 ? QStringLiteral("\n") : QStringLiteral("\n") + awkward);
    TKXEqEditor *eq = s.control()->InsertEquationEditor();
    ASSERT_NE(eq, nullptr);
    eq->SetText(QStringLiteral("x<1+").repeated(50) + QStringLiteral("1"));
    s.editor()->insertText(QStringLiteral("\n\n"));
    const QString xml = s.control()->GetContentXml();
    ASSERT_TRUE(xml.contains(QLatin1String("$EQ"))) << xml.left(400).toStdString();
    EXPECT_LE(xml.size(), s.control()->ContentLengthBound());
    EXPECT_EQ(s.control()->ContentLength(), xml.size()) << "the length counted is that of the XML written";
    // What is graded and saved is the content as it is now.
    s.problem->StoreResponses();
    EXPECT_EQ(s.essay()->Response, xml);
}

// Near its limit the essay counts its saved length on every change, from
// what changed since the last count: after any run of edits, of any text,
// the count is the length of the XML written.
TEST(Essay, TheLengthCountedAfterEachEditIsThatOfTheXmlWritten)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    ShownEssay s;
    rv::RichViewEdit *editor = s.editor();
    editor->setFocus();
    const QStringList pieces = {QStringLiteral("plain words "), QStringLiteral("<&>\" "),
                                QString::fromUtf8("\u0440\u0443\u0431\u043b\u044c "),
                                QString::fromUtf8("caf\u00e9 \u20ac "), QString::fromUtf8("\U0001F600\U0001F4B0"),
                                QString(QChar(0xD83D)), QString(QChar(0xDE00)), QStringLiteral("\n"), QStringLiteral("x")};
    std::mt19937 rng(7);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    editor->insertText(pieces.join(QString()).repeated(30));
    for (int step = 0; step < 400; ++step) {
        rv::EditModel &model = editor->editModel();
        const int action = pick(8);
        if (action < 6)
            model.setCaret(pick(model.length() + 1), pick(4) == 0 && model.length() > 0);
        if (action < 3)
            editor->typeText(pieces[pick(int(pieces.size()))]);
        else if (action == 3)
            QTest::keyClick(editor, Qt::Key_Backspace);
        else if (action == 4)
            QTest::keyClick(editor, Qt::Key_Delete);
        else if (action == 5)
            editor->insertText(pieces[pick(int(pieces.size()))].repeated(1 + pick(3)));
        else if (action == 6)
            editor->undo();
        else
            editor->redo();
        // Now and then several edits go by uncounted.
        if (pick(3) == 0)
            continue;
        ASSERT_EQ(s.control()->ContentLength(), s.control()->GetContentXml().size()) << "step " << step;
    }
}

// The review data holds every essay of the problem: together they may not
// grow past what two essays at their own limit take, so a problem of many
// essays still loads back. The essay that would take them past it is
// refused with a message; what was kept saves and loads back.
TEST(Essay, EssaysTogetherStayWithinWhatLoadsBack)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    ShownEssay s({}, QStringLiteral("answers/essays-three.qmx"), false);
    const QString part(TQMXEssayControl::kMaxAnswersLength * 2 / 5, u'a');
    for (const char *name : {"ES1", "ES2"})
        s.control({}, name)->Editor()->insertText(part);
    EXPECT_TRUE(ui.requests().isEmpty()) << ui.texts().join(u'\n').toStdString();
    rv::RichViewEdit *third = s.control({}, "ES3")->Editor();
    third->insertText(QStringLiteral("Short."));
    EXPECT_TRUE(ui.requests().isEmpty());
    third->insertText(part);
    EXPECT_EQ(third->editModel().plainText(), QStringLiteral("Short."));
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_TRUE(ui.requests().front().text.contains(QLatin1String("answers of this problem together")))
        << ui.texts().join(u'\n').toStdString();

    s.problem->StoreResponses();
    const QByteArray review = s.problem->SaveReviewDataToString().toUtf8();
    ShownEssay r(review, QStringLiteral("answers/essays-three.qmx"), false);
    for (const char *name : {"ES1", "ES2"}) {
        ASSERT_NE(r.control({}, name), nullptr);
        EXPECT_TRUE(r.control({}, name)->Editor()->editModel().plainText().endsWith(part)) << name;
    }
    EXPECT_EQ(r.control({}, "ES3")->Editor()->editModel().plainText(), QStringLiteral("Short."));

    // Resumed, the saved answers count as much as typed ones: the third
    // essay is refused again, and the work still loads back.
    rv::RichViewEdit *resumed = r.control({}, "ES3")->Editor();
    resumed->insertText(part);
    EXPECT_EQ(resumed->editModel().plainText(), QStringLiteral("Short."));
    ASSERT_EQ(ui.requests().size(), 2);
    EXPECT_TRUE(ui.requests().back().text.contains(QLatin1String("answers of this problem together")));
    r.problem->StoreResponses();
    EXPECT_LE(r.problem->SaveReviewDataToString().toUtf8().size(), 16 * 1024 * 1024) << "what the player reads back";
}

// An undo can bring back more text than any key: a long answer deleted
// while the other essays grew. Should it take the answers past their limit
// it is refused like an edit: the student is told and the text stays as it
// was before the undo, with the history (the step can still be undone
// once the other answers are shorter).
TEST(Essay, AnUndoPastTheLimitIsRefusedAndTheTextKept)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    ShownEssay s({}, QStringLiteral("answers/essays-three.qmx"), false);
    const QString part(TQMXEssayControl::kMaxAnswersLength * 2 / 5, u'a');
    rv::RichViewEdit *third = s.control({}, "ES3")->Editor();
    third->insertText(part);
    third->editModel().selectAll();
    third->insertText(QStringLiteral("New."));
    for (const char *name : {"ES1", "ES2"})
        s.control({}, name)->Editor()->insertText(part);
    ASSERT_TRUE(ui.requests().isEmpty()) << ui.texts().join(u'\n').toStdString();

    QTest::keyClick(third, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(third->editModel().plainText(), QStringLiteral("New."));
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_TRUE(ui.requests().front().text.contains(QLatin1String("answers of this problem together")));
    EXPECT_TRUE(s.control({}, "ES3")->Essay->Draft().contains(QLatin1String("New.")));

    s.control({}, "ES1")->Editor()->editModel().selectAll();
    s.control({}, "ES1")->Editor()->insertText(QStringLiteral("Short."));
    QTest::keyClick(third, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(third->editModel().plainText(), part);
    EXPECT_EQ(ui.requests().size(), 1);
}

// A key in an equation that takes the answer past its limit is refused as
// well; what goes back is the equation's key, never the text typed before.
TEST(Essay, AnEquationKeyPastTheLimitTakesBackThatKeyAlone)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    ShownEssay s;
    TKXEqEditor *eq = s.control()->InsertEquationEditor();
    ASSERT_NE(eq, nullptr);
    QTest::keyClicks(eq, QStringLiteral("x"));
    s.editor()->setFocus();
    s.editor()->editModel().setCaret(s.editor()->editModel().length());
    s.editor()->insertText(QString(TQMXEssayControl::kMaxContentLength - 1000, u'c'));
    s.editor()->insertText(QString(TQMXEssayControl::kMaxContentLength - s.control()->ContentLength() - 2, u'c'));
    QTest::keyClicks(s.editor(), QStringLiteral("ab"));
    ASSERT_EQ(s.control()->ContentLength(), TQMXEssayControl::kMaxContentLength);
    ASSERT_TRUE(ui.requests().isEmpty()) << ui.texts().join(u'\n').toStdString();

    eq = s.control()->findChild<TKXEqEditor *>();
    ASSERT_NE(eq, nullptr);
    QTest::keyClicks(eq, QStringLiteral("1"));
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_TRUE(ui.requests().front().text.contains(QLatin1String("cannot grow any longer")));
    EXPECT_TRUE(s.editor()->editModel().plainText().endsWith(QLatin1String("ccab")));
    EXPECT_EQ(s.control()->ContentLength(), TQMXEssayControl::kMaxContentLength);
    EXPECT_EQ(s.essay()->Draft(), s.control()->GetContentXml());
}

// The essay writes its sample answer only when it has steps to show: an
// essay whose sample answer was left empty (or never given) writes none,
// and what is written reads back the same.
TEST(Essay, WritesItsSampleAnswerOnlyWhenItHasSteps)
{
    const QByteArray source = R"(<?xml version="1.0" encoding="UTF-8"?>
<qmx version="4.1">
  <objects>
    <essay name="ES1"><sampleanswermsg><display step="Sample"/></sampleanswermsg></essay>
    <essay name="ES2"><sampleanswermsg/></essay>
    <essay name="ES3"/>
  </objects>
  <windows><window name="main">
    <step name="Question"><rvxml><document><text>Explain.</text></document></rvxml></step>
    <step name="Sample"><rvxml><document><text>Buy B.</text></document></rvxml></step>
  </window></windows>
  <controller><display step="Question"/></controller>
</qmx>)";
    // The essay element of `name` in the written problem, and what follows it.
    const auto essayXml = [](const QByteArray &written, const char *name) {
        const QString text = QString::fromUtf8(written);
        const qsizetype at = text.indexOf(QStringLiteral("<essay name=\"%1\"").arg(QLatin1String(name)));
        const qsizetype end = text.indexOf(QLatin1String("</essay>"), at);
        const qsizetype next = text.indexOf(QLatin1String("<essay "), at + 1);
        return at < 0 ? QString() : text.mid(at, (next < 0 || (end >= 0 && end < next) ? end : next) - at);
    };
    TQMXProblem problem;
    problem.LoadFromBytes(source);
    const QByteArray written = problem.SaveToBytes();
    EXPECT_TRUE(essayXml(written, "ES1").contains(QLatin1String("<sampleanswermsg")))
        << written.constData();
    EXPECT_TRUE(essayXml(written, "ES1").contains(QLatin1String("step=\"Sample\""))) << written.constData();
    for (const char *none : {"ES2", "ES3"}) {
        ASSERT_FALSE(essayXml(written, none).isEmpty()) << none << written.constData();
        EXPECT_FALSE(essayXml(written, none).contains(QLatin1String("sampleanswermsg"))) << none << written.constData();
    }
    TQMXProblem again;
    again.LoadFromBytes(written);
    const QByteArray rewritten = again.SaveToBytes();
    for (const char *name : {"ES1", "ES2", "ES3"})
        EXPECT_EQ(essayXml(rewritten, name), essayXml(written, name));
}

// Undo reaches the essay's answer: the draft is what the editor shows after
// each undo and redo. The history begins at the saved work the essay was
// opened with, and the problem's ClearUndo forgets it.
TEST(Essay, UndoAndRedoChangeTheAnswerAndStopAtWhatWasLoaded)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    const auto undoKey = [](QWidget *w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); };
    const auto redoKey = [](QWidget *w) { QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier); };
    QByteArray review;
    {
        ShownEssay s;
        s.type(QStringLiteral("Kept."));
        s.type(QStringLiteral("\nGone."));
        undoKey(s.editor());
        EXPECT_FALSE(s.essay()->Draft().contains(QLatin1String("Gone."))) << s.essay()->Draft().toStdString();
        EXPECT_TRUE(s.essay()->Draft().contains(QLatin1String("Kept.")));
        redoKey(s.editor());
        EXPECT_TRUE(s.essay()->Draft().contains(QLatin1String("Gone.")));
        s.problem->StoreResponses();
        review = s.problem->SaveReviewDataToString().toUtf8();

        s.problem->ClearUndo();
        undoKey(s.editor());
        EXPECT_EQ(s.editor()->editModel().plainText(), QStringLiteral("Kept.\nGone."));
    }
    ShownEssay r(review, QStringLiteral("answers/essay.qmx"), false);
    r.type(QStringLiteral(" More."));
    undoKey(r.editor());
    undoKey(r.editor());
    EXPECT_EQ(r.editor()->editModel().plainText(), QStringLiteral("Kept.\nGone."));
    EXPECT_TRUE(r.essay()->Draft().contains(QLatin1String("Gone.")));
    EXPECT_FALSE(r.essay()->Draft().contains(QLatin1String("More.")));
}
