// The problem panel working a problem: typing and Enter, the three-try
// reveal, Start Over, Similar Exercise, test items, guided solutions in
// place, the sample window, the status line and the guarded inspector.
#include "common/TestSupport.h"
#include "answers/QMXInputField.h"
#include "answers/QMXInputFieldControls.h"
#include "platform/ui/UiService.h"
#include "player/ProblemDisplay.h"
#include "player/QMXProblemPanel.h"
#include "player/QMXSampleWindow.h"
#include "player/FormVarList.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXVariable.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure messages for the texts these tests compare.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// Must stay in the global namespace: GoogleTest finds PrintTo through the namespace of the
// argument's type, and Qt's types live there. A list prints as [btnCheckAnswer|btnStartOver].
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }

namespace {

QString fixture(const char *name) { return testsupport::fixturePath(QStringLiteral("player/") + QLatin1String(name)); }

// The panel's own display (frames with rich text, the answer editors placed
// in them), with the feedback left to the ui service: these cases read the
// feedback texts as message boxes, where the display opens popups (the
// display tests cover those).
class FramesWithBoxFeedback : public TRichProblemDisplay
{
public:
    // The base runs first, and the feedback is cleared after it, so nothing the base sets up can
    // take the messages away from the ui service.
    void Display(TQMXProblem &problem, QWidget *host) override
    {
        TRichProblemDisplay::Display(problem, host);
        problem.SetFeedback(nullptr);
    }
    // A redisplay needs the same clearing, or the message boxes could give way to popups partway
    // through a test.
    void Redisplay(TQMXProblem &problem, QWidget *host) override
    {
        TRichProblemDisplay::Redisplay(problem, host);
        problem.SetFeedback(nullptr);
    }
};

// Works a problem the way a student does: load, type into the placed editor, press Enter, then
// read the state and the recorded messages. The panel may swap its problem at any of these steps,
// so the helpers look up the problem and its fields afresh on each call.
class PanelCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_panel.reset(MakeProblemPanel(nullptr));
        // The display is replaced before any load, so the first problem is already shown through
        // it.
        m_panel->setProblemDisplay(std::make_unique<FramesWithBoxFeedback>());
        m_panel->resize(873, 560);
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The panel owns the problem. The pointer can be null, and one kept from before a swap may no
    // longer be valid.
    TQMXProblem *problem() const { return m_panel->Problem(); }
    // Null when there is no problem, no object of that name, or an object that is not an input
    // field.
    TQMXInputField *answer(const char *name = "a1") const
    {
        return problem() ? qobject_cast<TQMXInputField *>(problem()->ObjectManager()->FindObject(QLatin1String(name)))
                         : nullptr;
    }
    // The equation editor placed for a field in the step shown, from the
    // problem's record of its placed controls.
    TQMXEqEditorField *editor(const char *name = "a1") const
    {
        TQMXInputField *field = answer(name);
        if (!field)
            return nullptr;
        // An entry counts only if it stands for the field itself, with an empty property path, and
        // its control really is an equation editor. Anything else placed for the field is passed
        // over.
        for (const auto &info : problem()->ObjectManager()->Controls())
            if (info->NamedObject == field && info->PropPath.isEmpty())
                if (auto *e = info->ControlAs<TQMXEqEditorField>())
                    return e;
        return nullptr;
    }
    // Types a whole new answer into the field's editor, key by key.
    void type(const QString &text, const char *name = "a1")
    {
        TQMXEqEditorField *e = editor(name);
        // An ASSERT in a helper leaves only the helper. The test goes on, with this failure
        // recorded.
        ASSERT_TRUE(e) << "no editor for " << name;
        // Without this a second call would add to the first text: "1" and then "0" would read
        // "10".
        e->Clear();
        QTest::keyClicks(e, text);
    }
    // What the field holds from the typing.
    QString typed(const char *name = "a1") const { return answer(name) ? answer(name)->Typed : QStringLiteral("<no field>"); }
    // Reads the value drawn for x, which the tests need to type a right or a wrong answer. The
    // result is -1 when there is no such variable.
    int x() const
    {
        auto *v = problem() ? qobject_cast<TQMXVariable *>(problem()->ObjectManager()->FindObject(QStringLiteral("x"))) : nullptr;
        return v ? v->StoredValue().toInt() : -1;
    }
    // Gives the state as its word, such as "complete", so a failed comparison is easy to read;
    // empty without a problem.
    QString state() const { return problem() ? ProblemStateWords().value(problem()->State) : QString(); }
    QString status() const { return m_panel->statusLabel()->text(); }
    // The key goes to the panel itself, not to the editor, so this tests the panel's own handling
    // of Enter.
    void enter() { QTest::keyClick(m_panel.get(), Qt::Key_Return); }
    void load(const char *name, bool test = false)
    {
        m_panel->LoadProblem(fixture(name), test, false);
        // Reports the panel's own error text when nothing was loaded. It does not stop the calling
        // test.
        ASSERT_TRUE(problem()) << m_panel->LastLoadError.toStdString();
    }

    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    // Declared last so that it is destroyed first, while the ui service it reports to is still in
    // place.
    std::unique_ptr<TQMXProblemPanel> m_panel;
};

} // namespace

TEST_F(PanelCheck, TypedAnswerAndEnterCompleteTheExercise)
{
    load("check.qmx");
    EXPECT_EQ(state(), "waitinginput");
    EXPECT_EQ(m_panel->ShownButtons(), QStringList({"btnCheckAnswer", "btnStartOver"}));
    // Check Answer is shown but disabled until something has been typed.
    EXPECT_FALSE(m_panel->ActionButton(TPanelButton::CheckAnswer)->isEnabled());
    EXPECT_EQ(status(), "Enter any number or expression in the edit field, then click Check Answer.");
    enter(); // nothing is answered: Enter does nothing
    EXPECT_EQ(problem()->Tries, 0);
    EXPECT_TRUE(m_ui.requests().isEmpty());

    // x is drawn at load, so the right answer has to be read from the problem and cannot be
    // written into the test.
    type(QString::number(x()));
    EXPECT_TRUE(m_panel->ActionButton(TPanelButton::CheckAnswer)->isEnabled());
    EXPECT_TRUE(m_panel->ActionButton(TPanelButton::StartOver)->isEnabled());
    enter();
    EXPECT_EQ(m_ui.texts(), QStringList({"Correct!"}));
    EXPECT_EQ(state(), "complete");
    EXPECT_EQ(status(), "The exercise is complete.");
    EXPECT_TRUE(m_panel->resultPicture()->isHidden()); // only a reviewed problem shows its result
    // x is drawn, so a similar exercise can be offered.
    EXPECT_EQ(m_panel->ShownButtons(), QStringList({"btnSimilarExercise"}));
    EXPECT_FALSE(problem()->Checking);
    // The flag is set directly, so the panel knows nothing of it until UpdateButtons runs.
    problem()->Modes.ReviewMode = true;
    m_panel->UpdateButtons();
    EXPECT_EQ(m_panel->resultPicture()->Image(), TResultImage::Right);
    EXPECT_FALSE(m_panel->resultPicture()->isHidden());
}

TEST_F(PanelCheck, ThreeWrongAnswersRevealAndLockTheAnswer)
{
    load("check.qmx");
    // One more than the drawn value, so it is wrong whatever was drawn.
    const QString wrong = QString::number(x() + 1);
    type(wrong);
    enter();
    enter();
    // The same text sent twice counts as two tries; it need not be retyped in between.
    EXPECT_EQ(m_ui.texts(), QStringList({"Please try again.", "Please try again."}));
    EXPECT_EQ(state(), "waitinginput");
    EXPECT_FALSE(answer()->Locked);
    // Drops the two earlier messages, so the third try's message stands alone at index 0.
    m_ui.clear();
    enter();
    ASSERT_EQ(m_ui.texts().size(), 1);
    // The message names both values: with x drawn as 7 it gives 7 as the correct answer and 8 as
    // the student's.
    EXPECT_EQ(m_ui.texts()[0],
              QStringLiteral("Sorry, your answer is not correct.\nCorrect answer:\n%1\nYour answer:\n%2").arg(x()).arg(wrong));
    EXPECT_TRUE(answer()->Locked);
    EXPECT_EQ(state(), "complete");
    EXPECT_EQ(status(), "The exercise is complete. Roll your mouse over any red indicators to see incorrect answers.");
    EXPECT_TRUE(m_panel->resultPicture()->isHidden());
    problem()->Modes.ReviewMode = true;
    m_panel->UpdateButtons();
    EXPECT_EQ(status(), "Roll your mouse over any red indicators above to see incorrect answers.");
    EXPECT_EQ(m_panel->resultPicture()->Image(), TResultImage::Wrong);
    // Back out of review, so that the Enter below meets an ordinary complete exercise.
    problem()->Modes.ReviewMode = false;
    m_panel->UpdateButtons();
    m_ui.clear();
    enter(); // complete: Enter runs Similar Exercise, the answer is not checked again
    // No message at all: a fourth check of the wrong answer would have left one here.
    EXPECT_TRUE(m_ui.requests().isEmpty());
    EXPECT_EQ(state(), "waitinginput");
}

TEST_F(PanelCheck, StartOverClearsOrRestartsWithTheSameValuesAndSimilarDrawsNewOnes)
{
    load("check.qmx");
    const int first = x();
    type(QStringLiteral("oops"));
    enter();
    // Even a text that is no number uses up a try.
    EXPECT_EQ(problem()->Tries, 1);
    // The Start Over button clears the answers.
    m_panel->ActionButton(TPanelButton::StartOver)->click();
    EXPECT_TRUE(typed().isEmpty());
    EXPECT_EQ(problem()->Tries, 0);
    EXPECT_FALSE(m_panel->ActionButton(TPanelButton::CheckAnswer)->isEnabled());

    // The control's StartOver shows the problem again from its first step.
    type(QString::number(first));
    enter();
    ASSERT_EQ(state(), "complete");
    // Called on a complete exercise, unlike the button above, which was clicked while the problem
    // was still waiting.
    m_panel->StartOver();
    EXPECT_EQ(state(), "waitinginput");
    EXPECT_EQ(problem()->CurrentStep->Name(), "ask");
    // A restart keeps the drawn value, and that is what sets it apart from Similar Exercise.
    EXPECT_EQ(x(), first);
    EXPECT_FALSE(answer()->Locked);
    EXPECT_TRUE(typed().isEmpty());

    // Similar Exercise: the same document with values drawn again.
    type(QString::number(first));
    enter();
    ASSERT_EQ(m_panel->ShownButtons(), QStringList({"btnSimilarExercise"}));
    m_panel->ActionButton(TPanelButton::SimilarExercise)->click();
    EXPECT_EQ(state(), "waitinginput");
    EXPECT_NE(x(), first);
    // Having tried the exercise once still counts after new values are drawn.
    EXPECT_TRUE(problem()->Attempted);
}

TEST_F(PanelCheck, InATestItemEnterChangesNothing)
{
    load("check.qmx", true);
    EXPECT_EQ(m_panel->ShownButtons(),
              QStringList({"btnCheckAnswerTest", "btnReload", "btnShowAnswer", "btnPrintQuestion"}));
    EXPECT_EQ(status(), "Enter any number or expression in the edit field.");
    type(QString::number(x()));
    enter();
    // Calls the check directly as well, so the refusal does not rest on the Enter key alone.
    m_panel->CheckAnswer();
    EXPECT_EQ(state(), "waitinginput");
    EXPECT_EQ(problem()->Tries, 0);
    EXPECT_FALSE(problem()->Attempted);
    EXPECT_TRUE(m_ui.requests().isEmpty());

    // Its own Check Answer says right or wrong with the score: the field's
    // one point of one.
    m_panel->ActionButton(TPanelButton::CheckAnswerTest)->click();
    type(QStringLiteral("0"));
    m_panel->ActionButton(TPanelButton::CheckAnswerTest)->click();
    // Two clicks, two messages. This has to hold before they are read by index below.
    ASSERT_EQ(m_ui.requests().size(), 2);
    EXPECT_EQ(m_ui.requests()[0].text.toStdString(), "Your input is correct.\r\nScore: 100%");
    EXPECT_EQ(m_ui.requests()[0].kind, MsgKind::Information);
    EXPECT_EQ(m_ui.requests()[1].text.toStdString(), "Your input is incorrect.\r\nScore: 0%");
    EXPECT_EQ(m_ui.requests()[1].kind, MsgKind::Error);
    EXPECT_EQ(state(), "waitinginput");

    // Show Answer reveals and locks; a test item keeps waiting for input.
    m_panel->ActionButton(TPanelButton::ShowAnswer)->click();
    EXPECT_TRUE(answer()->Locked);
    EXPECT_TRUE(problem()->AnswersShown);
    // The last text typed was 0, so finding x here shows that the reveal replaced the student's
    // answer.
    EXPECT_EQ(answer()->GetOutput().toString(), QString::number(x()));
}

TEST_F(PanelCheck, GuidedSolutionKeepsTheValuesAndBackToExerciseDrawsNewOnes)
{
    load("check_package.zip");
    EXPECT_EQ(m_panel->ShownAides(), QStringList({"mail", "print", "guidedsolution", "sampleproblem"}));
    // Kept to compare twice: the guided solution must show the same value, and the exercise it
    // returns to a different one.
    const int exerciseX = x();
    type(QStringLiteral("1"));
    enter();
    // A real mouse click on the aide, so the path from the button to the guided solution is tested
    // too.
    QTest::mouseClick(m_panel->findChild<QAbstractButton *>(QStringLiteral("btnLAGuidedSoln")), Qt::LeftButton);
    ASSERT_TRUE(problem());
    EXPECT_EQ(problem()->ProblemType, qmxGuidedSolution);
    EXPECT_TRUE(m_panel->GuidedSolutionActive());
    EXPECT_EQ(x(), exerciseX);
    EXPECT_EQ(problem()->Host.SourceId, "guided.qmx");
    EXPECT_EQ(m_panel->ShownButtons(), QStringList({"btnCheckAnswer", "btnBackToEx"}));
    EXPECT_FALSE(m_panel->findChild<QAbstractButton *>(QStringLiteral("btnLAGuidedSoln"))->isEnabled());
    // Asking again while it is shown does nothing.
    TQMXProblem *guided = problem();
    m_panel->OpenGuidedSolution();
    // The same object, not just the same type: a reload would have thrown away the student's work
    // in the guided solution.
    EXPECT_EQ(problem(), guided);

    // The guided solution has its own answer field, g1, while the exercise uses a1. It takes the
    // exercise's value as its answer.
    type(QString::number(exerciseX), "g1");
    enter();
    EXPECT_EQ(state(), "complete");
    EXPECT_EQ(m_panel->ShownButtons(), QStringList({"btnBackToEx"}));
    enter(); // Enter on a complete guided solution goes back
    EXPECT_EQ(problem()->ProblemType, qmxExercise);
    EXPECT_FALSE(m_panel->GuidedSolutionActive());
    EXPECT_NE(x(), exerciseX);
    EXPECT_EQ(state(), "waitinginput");
    // The attempt made before the guided solution is not carried into the new exercise.
    EXPECT_EQ(problem()->Tries, 0);
}

TEST_F(PanelCheck, AFailingGuidedSolutionLeavesTheExercise)
{
    load("check.qmx");
    // Kept so the test can tell the untouched exercise from a fresh copy of it.
    TQMXProblem *exercise = problem();
    const int before = x();
    m_panel->GuidedMember = QStringLiteral("guided.qmx");
    const QString bad = testsupport::fixturePath(QStringLiteral("problem/not_qmx.xml"));
    // The file is not a problem document, so loading it throws. The exception reaches the caller,
    // and the checks below show that the panel was not left half changed.
    EXPECT_ANY_THROW(m_panel->ShowGuidedSolution(bad));
    EXPECT_EQ(problem(), exercise);
    EXPECT_EQ(x(), before);
    EXPECT_FALSE(m_panel->GuidedSolutionActive());
}

TEST_F(PanelCheck, SampleWindowIsReusedAndClosedByDone)
{
    load("check_package.zip");
    m_panel->OpenSampleProblem(QStringLiteral("An example"));
    auto *window = qobject_cast<TQMXSampleWindow *>(m_panel->SampleWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Title(), "An example");
    // The sample window holds a complete panel of its own, with its own problem and buttons, so
    // the outer exercise stays as it is.
    TQMXProblemPanel *inner = window->Panel();
    ASSERT_TRUE(inner->Problem());
    EXPECT_EQ(inner->Problem()->ProblemType, qmxSampleProblem);
    EXPECT_EQ(inner->Problem()->Host.SourceId, "sample.qmx");
    EXPECT_EQ(inner->ShownButtons(), QStringList({"btnDone"}));
    EXPECT_TRUE(inner->topPanel()->isHidden());

    m_panel->OpenSampleProblem(QStringLiteral("Again"));
    // A second request reuses the open window and changes only what it shows, here the title.
    EXPECT_EQ(m_panel->SampleWindow(), window);
    EXPECT_EQ(window->Title(), "Again");

    // Turns null when the window is deleted. The plain pointer would be left dangling and could
    // not be tested.
    QPointer<QWidget> guard(window);
    inner->ActionButton(TPanelButton::Done)->click();
    settle();
    // processEvents() does not carry out deferred deletes when no event loop is running, so they
    // are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_FALSE(m_panel->SampleWindow());
}

TEST_F(PanelCheck, ShowingAnotherProblemClosesTheSample)
{
    load("check_package.zip");
    m_panel->OpenSampleProblem();
    // Held through a QPointer because the reload is expected to delete the window.
    QPointer<QWidget> window = m_panel->SampleWindow();
    ASSERT_TRUE(window);
    m_panel->Reload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

TEST_F(PanelCheck, TheInspectorIsRefusedDuringGradedWork)
{
    load("check.qmx");
    m_panel->VersionText = QStringLiteral("1.2.3.4");
    // With a submit address set, the work counts as graded, and the inspector would give away the
    // answers.
    m_panel->setSetting(QStringLiteral("HasSubmitURL"), true);
    m_panel->About(Qt::ControlModifier, true);
    EXPECT_EQ(m_ui.texts(), QStringList({"Answers can only be displayed during preview."}));
    // The refusal is more than a message: no inspector was created.
    EXPECT_FALSE(m_panel->VariableInspector());

    m_ui.clear();
    m_panel->setSetting(QStringLiteral("HasSubmitURL"), false);
    m_panel->About(Qt::ControlModifier, false); // the left Shift: the about box
    ASSERT_EQ(m_ui.requests().size(), 1);
    EXPECT_TRUE(m_ui.requests()[0].text.contains("1.2.3.4"));
    EXPECT_FALSE(m_panel->VariableInspector());

    // The same call as the refused one above; the setting alone makes the difference.
    m_panel->About(Qt::ControlModifier, true);
    auto *inspector = qobject_cast<TFrmVarList *>(m_panel->VariableInspector());
    ASSERT_TRUE(inspector);
    // The inspector shows the panel's live problem, not a copy.
    EXPECT_EQ(inspector->Problem(), problem());
    inspector->hide();
}

TEST_F(PanelCheck, DiagnosticsShowTheAuthorItemsOfTheMenu)
{
    // What the right-click menu shows, in order ("-" a separator).
    auto shown = [this] {
        // Hidden actions are skipped, separators included, so the list is what a user would see.
        QStringList items;
        for (QAction *a : m_panel->popupMenu()->actions())
            if (a->isVisible())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return items;
    };
    EXPECT_FALSE(m_panel->menuAction("Preferences")->isVisible());
    EXPECT_FALSE(m_panel->menuAction("Show Variables")->isVisible());
    EXPECT_TRUE(m_panel->menuAction("About")->isVisible());
    // The separator is hidden along with the author items, or the menu would open with a stray
    // line above About.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("About")});
    // The menu follows the setting at once, with no reload and no UpdateFrame in between.
    m_panel->setSetting(QStringLiteral("EnableDiag"), true);
    EXPECT_TRUE(m_panel->menuAction("Preferences")->isVisible());
    EXPECT_TRUE(m_panel->menuAction("Show Variables")->isVisible());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Preferences"), QStringLiteral("Show Variables"),
                                    QStringLiteral("-"), QStringLiteral("About")}));
}

TEST_F(PanelCheck, LearningAidesFollowTheSettings)
{
    QStringList words;
    m_panel->OnLearningAide = [&](const QString &w) { words << w; };
    load("check_package.zip");
    m_panel->setSetting(QStringLiteral("ShowPrint"), false);
    m_panel->setSetting(QStringLiteral("HideSampleProblem"), true);
    m_panel->setSetting(QStringLiteral("AlwaysShowSpreadSheet"), true);
    // The settings were changed after the load, so the row of aides is brought up to date before
    // it is read.
    m_panel->UpdateFrame();
    // Print and the sample are gone, and the spreadsheet takes its place after mail, not at the
    // end of the row.
    EXPECT_EQ(m_panel->ShownAides(), QStringList({"mail", "spreadsheet", "guidedsolution"}));
    m_panel->findChild<QAbstractButton *>(QStringLiteral("btnLAMail"))->click();
    // The callback is given the aide's word, the same one ShownAides lists.
    EXPECT_EQ(words, QStringList({"mail"}));
    m_panel->LoadProblem(fixture("check.qmx"), true, false);
    EXPECT_TRUE(m_panel->ShownAides().isEmpty()); // never in a test
}

// In a narrow panel the action buttons keep their place at the right of the
// bottom bar and the learning aides that would reach them are left out from
// the row's end: nothing shown in the bar overlaps or leaves it, and the
// aides come back when the panel widens.
TEST_F(PanelCheck, LearningAidesStayClearOfTheActionButtons)
{
    // Qt holds back the resize event of a hidden widget until it is shown, so without this the bar
    // would not be laid out again at each width.
    m_panel->show();
    load("check_package.zip");
    const QStringList all{"mail", "print", "guidedsolution", "sampleproblem"};
    struct Case {
        int width;
        int aides; // how many of the row are shown
    };
    // The wide case comes again at the end to show that aides left out earlier return.
    for (const Case c : {Case{873, 4}, Case{480, 2}, Case{400, 0}, Case{873, 4}}) {
        m_panel->resize(c.width, 560);
        QWidget *bar = m_panel->bottomBar();
        QList<QWidget *> shown;
        // Direct children only: a deeper widget gives its geometry in its own parent's
        // coordinates, which could not be compared with the bar's.
        for (QWidget *w : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                shown << w;
        for (QWidget *a : shown) {
            EXPECT_TRUE(bar->rect().contains(a->geometry())) << c.width << " " << a->objectName().toStdString();
            for (QWidget *b : shown)
                EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                    << c.width << ": " << a->objectName().toStdString() << " meets " << b->objectName().toStdString();
        }
        EXPECT_EQ(m_panel->ShownButtons(), QStringList({"btnCheckAnswer", "btnStartOver"})) << c.width;
        // The aides shown are the first ones of the full row: at 480 mail and print remain, at 400
        // none.
        EXPECT_EQ(m_panel->ShownAides(), all.mid(0, c.aides)) << c.width;
    }
}

TEST_F(PanelCheck, FormColoursAndColumnsFollowTheMode)
{
    load("check.qmx");
    EXPECT_EQ(m_panel->FormColor(), QColor(242, 236, 222));
    EXPECT_EQ(m_panel->rightColumn()->width(), 65);
    // Changes the type in place instead of loading another problem, so UpdateFrame must be called
    // for the column to follow.
    problem()->ProblemType = qmxSocraticEx;
    m_panel->UpdateFrame();
    EXPECT_EQ(m_panel->rightColumn()->width(), 10);
    load("check.qmx", true);
    // The same file in test mode: the mode, not the problem, sets the colour.
    EXPECT_EQ(m_panel->FormColor(), QColor(225, 238, 246));
}

TEST_F(PanelCheck, ActionButtonsStandFromTheRightOfTheBottomBar)
{
    m_panel->setSetting(QStringLiteral("BannerTitle"), QStringLiteral("Introduction to Finance"));
    load("check_package.zip");
    QWidget *bar = m_panel->bottomBar();
    TPictureButton *check = m_panel->ActionButton(TPanelButton::CheckAnswer);
    TPictureButton *over = m_panel->ActionButton(TPanelButton::StartOver);
    // The positions are worked out from the bar's right edge. In a bar 873 wide, Check Answer
    // starts at 873 - 5 - 145 = 723, and Start Over at 723 - 8 - 145 = 570.
    EXPECT_EQ(check->geometry(), QRect(bar->width() - 5 - 145, 5, 145, 22));
    EXPECT_EQ(over->geometry(), QRect(bar->width() - 5 - 145 - 8 - 145, 5, 145, 22));
    EXPECT_EQ(m_panel->bottomBar()->height(), 33);
    // grab() renders the panel even though this test never shows it.
    const QImage shot = m_panel->grab().toImage();
    testsupport::saveShot(shot, QStringLiteral("panel-waiting"));
    // The bar is drawn in its colour under the buttons' row.
    EXPECT_EQ(shot.pixelColor(bar->geometry().center().x() - 100, bar->geometry().top() + 3), QColor(78, 131, 183));
}

TEST_F(PanelCheck, TheProblemsSubmitRequestChecksAfterTheKeyHandler)
{
    load("check.qmx");
    type(QString::number(x()));
    // The hook must be set before the next line calls it.
    ASSERT_TRUE(problem()->Hooks.OnSubmit);
    problem()->Hooks.OnSubmit(problem());
    EXPECT_EQ(state(), "waitinginput") << "the check waits for the event loop";
    // The request was only queued. Running the loop carries it out, after the caller that raised
    // it has returned.
    settle();
    EXPECT_EQ(state(), "complete");
    EXPECT_EQ(m_ui.texts(), QStringList({"Correct!"}));
}

TEST_F(PanelCheck, HalfPointsRestartAsksThenDrawsNewValuesOnce)
{
    load("check.qmx");
    QStringList asked;
    // Captured by reference, so changing it later changes how the next question is answered.
    int answerWith = mrCancel;
    m_panel->ConfirmHintHook = [&](const QString &markup) {
        asked << markup;
        return answerWith;
    };
    const int first = x();
    m_panel->RestartForHalfPoints();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("Restart with new numbers for a maximum of 50 points"));
    // Cancelling leaves both the full points and the drawn value alone.
    EXPECT_EQ(problem()->PointMultiplier, 1.0);
    EXPECT_EQ(x(), first);

    answerWith = mrOk;
    // An attempt is made first, so the zero tries and the empty field below show a real reset.
    type(QStringLiteral("1"));
    enter();
    m_panel->RestartForHalfPoints();
    // The maximum is halved at the same time as the new value is drawn; the points are the price
    // of the new numbers.
    EXPECT_EQ(problem()->PointMultiplier, 0.5);
    EXPECT_NE(x(), first);
    EXPECT_EQ(state(), "waitinginput");
    EXPECT_EQ(problem()->Tries, 0);
    EXPECT_TRUE(typed().isEmpty());
}

TEST_F(PanelCheck, PageTextsAreShownAsTheyStand)
{
    m_panel->setSetting(QStringLiteral("BannerTitle"), QStringLiteral("<b>Unit & test</b>"));
    load("check.qmx");
    // As plain text the tags stay visible; in rich text the title would lose them and turn bold.
    EXPECT_EQ(m_panel->bannerLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(m_panel->bannerLabel()->text(), "<b>Unit & test</b>");
    // A tool tip may be read as rich text, so the title is escaped and wrapped to show the same
    // characters as the label.
    EXPECT_EQ(m_panel->bannerLabel()->toolTip(), "<qt>&lt;b&gt;Unit &amp; test&lt;/b&gt;</qt>");
    EXPECT_EQ(m_panel->statusLabel()->textFormat(), Qt::PlainText);
}

// The banner title is elided to the room the banner has now: whole in the
// top bar of a full-size panel, shortened in a narrow one, whole again
// when the panel grows back.
TEST_F(PanelCheck, BannerTitleFitsTheBarOnEveryResize)
{
    const QString title = QStringLiteral("Introduction to Finance & Accounting");
    m_panel->setSetting(QStringLiteral("BannerTitle"), title);
    // The panel must be shown, or the resizes below would not reach the layout until later.
    m_panel->show();
    load("check.qmx");
    QLabel *banner = m_panel->bannerLabel();
    EXPECT_EQ(banner->text(), title);
    // The whole title is shown because it fits, not because it is cut off at the label's edge.
    EXPECT_GE(banner->width(), banner->fontMetrics().horizontalAdvance(title));
    m_panel->resize(260, 560);
    EXPECT_NE(banner->text(), title);
    EXPECT_TRUE(banner->text().endsWith(QChar(0x2026))) << banner->text().toStdString();
    // The shortened text, with its ellipsis, fits the width the label has now.
    EXPECT_LE(banner->fontMetrics().horizontalAdvance(banner->text()), banner->width());
    m_panel->resize(873, 560);
    // The full title returns, so the shortening must start from the stored title and not from the
    // text shown last.
    EXPECT_EQ(banner->text(), title);
    // The tool tip holds the full title, with "&" escaped, so a reader can still get at a
    // shortened one.
    EXPECT_EQ(banner->toolTip(), QStringLiteral("<qt>Introduction to Finance &amp; Accounting</qt>"));
}
