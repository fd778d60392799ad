// Every answer kind of one problem answered through its own control, then
// graded twice: with the controls on screen, and after the display and all
// its controls are gone, from what the controls pushed to their objects.
// Both give the same verdict and the same review data. The drawing answer
// is drawn with the mouse on its graph, so a grader that read the drawing
// off the graph control would find nothing once the display is gone.
#include "common/TestSupport.h"

#include "answers/QMXAccountingGrid.h"
#include "answers/QMXAccountingTable.h"
#include "answers/QMXAccountingInPlaceEdit.h"
#include "answers/QMXFillInControl.h"
#include "answers/QMXInputFieldControls.h"
#include "answers/QMXMCAnswerPanel.h"
#include "answers/QMXMCControl.h"
#include "answers/QMXMultChoice.h"
#include "graph/KXCustomGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "platform/random/Random.h"
#include "platform/ui/UiService.h"
#include "platform/ui/QMXImageButton.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "display/QMXProblemView.h"
#include "problem/QMXStep.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// What a verdict says, by object name, in a form that compares.
struct Outcome {
    QStringList codes; // "S1=0", ... in record order
    int code = -1;
    QString failing;
    QString message;
    bool lastTry = false;
    QString review;

    bool operator==(const Outcome &) const = default;
};

void PrintTo(const Outcome &o, std::ostream *os)
{
    *os << o.codes.join(u' ').toStdString() << " code " << o.code << " failing " << o.failing.toStdString()
        << " message \"" << o.message.toStdString() << "\" last try " << o.lastTry << "\n"
        << o.review.toStdString();
}

Outcome outcomeOf(TQMXProblem &problem)
{
    const TQMXVerdict verdict = problem.ObjectManager()->GradeStep();
    Outcome o;
    for (const TQMXVerdict::Graded &g : verdict.Controls)
        o.codes << g.Info->NamedObject->Name() + u'=' + QString::number(int(g.Code));
    o.code = int(verdict.Code);
    o.failing = verdict.FailingObject ? verdict.FailingObject->Name() : QString();
    o.message = verdict.Message;
    o.lastTry = verdict.LastTry;
    // The stamp of when it was saved may fall in another second.
    o.review = problem.SaveReviewDataToString().remove(QRegularExpression(QStringLiteral(" time=\"[^\"]*\"")));
    return o;
}

// The problem shown offscreen, each answer entered as a student would.
struct Played {
    Random random{11}; // the same choice order in every run
    std::unique_ptr<TQMXProblem> problem = std::make_unique<TQMXProblem>();
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    QPointer<TQMXProblemView> view;

    Played()
    {
        problem->ExprContext()->RandomOverride = &random;
        problem->LoadFromFile(testsupport::fixturePath(QStringLiteral("player/all_answers.qmx")));
        host->resize(900, 1400);
        host->show();
        view = new TQMXProblemView(problem.get(), host.get());
        view->ModalThroughService = true;
        view->Display();
        QApplication::processEvents();
    }
    template <class T>
    T *control(const char *name) const
    {
        T *found = host->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void answerEverything()
    {
        QTest::keyClicks(control<TQMXEqEditorField>("S1"), QStringLiteral("5")); // right
        // The multiple choice: "Rises", which is wrong.
        auto *mc = qobject_cast<TQMXMultChoice *>(problem->ObjectManager()->FindObject(QStringLiteral("M1")));
        control<TQMXMCControl>("M1")->Panel(mc->DisplayPosition(mc->GetAnswer(1)))->Button()->click();
        // The fill-in: two steps down the list give "Equity", which is right.
        auto *box = control<TQMXFillInControl>("B1");
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        // The table: the amount typed, the account left blank (wrong).
        auto *grid = control<TQMXAccountingGrid>("AT1");
        grid->FocusCellForEditing(1, 0);
        ASSERT_NE(grid->Editor(), nullptr);
        QTest::keyClicks(grid->Editor(), QStringLiteral("100"));
        // The point: from the start (2, 3) to (4, 4), which is right.
        auto *graph = control<TQMXXYGraphControl>("market");
        QTest::keyClick(graph, Qt::Key_Right);
        QTest::keyClick(graph, Qt::Key_Right);
        QTest::keyClick(graph, Qt::Key_Up);
        // The drawing: the line tool is ready; two clicks draw a line from
        // (2, 2) to (8, 6), which rises, so it is right.
        auto *field = control<TQMXXYGraphControl>("field");
        field->Render();
        for (const QPointF &at : {QPointF(2, 2), QPointF(8, 6)}) {
            const QPoint pixel(field->Model()->AxisX()->ValueToPixel(at.x()), field->Model()->AxisY()->ValueToPixel(at.y()));
            QTest::mouseMove(field, pixel);
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, pixel);
        }
        // The number line: from 0 four steps right to 4, which is right.
        auto *line = control<TKXCustomGraph>("NL1");
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(line, Qt::Key_Right);
        QApplication::processEvents();
    }
};

} // namespace

TEST(AnswerProtocol, GradingWithoutControlsGivesTheSameVerdictAndReviewData)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);

    Played alive;
    alive.answerEverything();
    const Outcome shown = outcomeOf(*alive.problem);
    EXPECT_EQ(shown.codes, QStringList({"S1=0", "M1=5", "B1=0", "AT1=5", "XC1=0", "G1=0", "NC1=0"}));
    EXPECT_EQ(shown.code, int(gcIncorrect));
    EXPECT_EQ(shown.failing, "M1");
    EXPECT_TRUE(shown.review.contains(QLatin1String("value=\"5\""))) << shown.review.toStdString();
    EXPECT_TRUE(shown.review.contains(QLatin1String("<point x=\"8\" y=\"6\"/>"))) << shown.review.toStdString();

    Played gone;
    gone.answerEverything();
    TQMXProblem &problem = *gone.problem;
    // The display goes, and every control with it; so do their records.
    delete gone.view.data();
    QApplication::processEvents();
    ASSERT_EQ(gone.host->findChild<TQMXEqEditorField *>(), nullptr);
    ASSERT_EQ(gone.host->findChild<TQMXMCControl *>(), nullptr);
    ASSERT_EQ(problem.ObjectManager()->GetControlCount(), 0);
    // The step's answers placed again without a display, as the problem
    // places them with no window attached.
    problem.PlaceStepControls(problem.CurrentStep, problem.CurrentStep->Content);
    const Outcome model = outcomeOf(problem);

    EXPECT_EQ(model, shown);
}
