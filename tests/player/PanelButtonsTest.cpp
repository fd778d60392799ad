// The action buttons the panel offers for each mode and problem state.
#include "player/PanelButtons.h"

#include <gtest/gtest.h>

// Checks the planning of the action buttons as a plain function of its inputs, with no panel or
// window. Each row starts from a base input, changes a few fields and names the buttons expected,
// in order. The rows do not depend on each other, so a new rule can be covered by adding a row.
TEST(PanelButtons, FollowTheStateTable)
{
    using B = TPanelButton;
    // retry50 comes last with a default, so a row may leave it out. Only the "socratic, no
    // retries" row expects it to be true.
    struct Case {
        const char *what;
        TPanelButtonInputs in;
        std::vector<B> expected;
        bool retry50 = false;
    };
    // Leaves the type and the mode flags at their defaults, so a row shows just what it changes.
    auto exercise = [](TQMXProblemState state) {
        TPanelButtonInputs in;
        in.HasProblem = true;
        in.State = state;
        return in;
    };
    // Takes the input by value and returns the changed copy, so the shared bases stay as they are
    // for the rows that follow.
    auto with = [](TPanelButtonInputs in, auto change) {
        change(in);
        return in;
    };
    const TPanelButtonInputs waiting = exercise(psWaitingInput);
    const TPanelButtonInputs complete = exercise(psComplete);
    // The base for the test rows: a single item waiting for input. Setting HasItemProblems turns
    // it into the list, and clearing HasProblem into the summary page.
    TPanelButtonInputs test;
    test.TestMode = true;
    test.HasProblem = true;
    test.State = psWaitingInput;

    // Rows that differ by one field show what that field decides. With NoRetries set, a complete
    // Socratic exercise offers Similar Exercise for half points; with PointMultiplier already at
    // 0.5 it offers nothing.
    const Case cases[] = {
        {"no problem", TPanelButtonInputs{}, {}},
        {"exercise waiting", waiting, {B::CheckAnswer, B::StartOver}},
        {"exercise paused", exercise(psPaused), {B::Continue, B::StartOver}},
        {"exercise not started", exercise(psNotStarted), {B::StartOver}},
        {"complete, fixed values", complete, {}},
        {"complete, drawn values", with(complete, [](auto &i) { i.IsAlgorithmic = true; }), {B::SimilarExercise}},
        {"complete homework", with(complete, [](auto &i) { i.HomeworkMode = true; }), {B::SimilarExercise}},
        {"review while waiting",
         with(waiting, [](auto &i) { i.ProblemReview = true; i.IsAlgorithmic = true; }),
         {B::SimilarExercise}},
        {"paused homework review", with(exercise(psPaused), [](auto &i) { i.HomeworkReview = true; }), {}},
        {"guided waiting", with(waiting, [](auto &i) { i.Type = qmxGuidedSolution; i.GuidedActive = true; }),
         {B::CheckAnswer, B::BackToEx}},
        {"guided complete", with(complete, [](auto &i) { i.Type = qmxGuidedSolution; i.GuidedActive = true; }),
         {B::BackToEx}},
        {"guided loaded alone", with(complete, [](auto &i) { i.Type = qmxGuidedSolution; }), {}},
        {"socratic waiting for a hint", with(exercise(psWaitingHint), [](auto &i) { i.Type = qmxSocraticEx; }),
         {B::CheckAnswer, B::ChooseHint}},
        {"socratic complete", with(complete, [](auto &i) { i.Type = qmxSocraticEx; }), {B::SimilarExercise}},
        {"socratic, no retries",
         with(complete, [](auto &i) { i.Type = qmxSocraticEx; i.NoRetries = true; }),
         {B::SimilarExercise},
         true},
        {"socratic, half points taken",
         with(complete, [](auto &i) { i.Type = qmxSocraticEx; i.NoRetries = true; i.PointMultiplier = 0.5; }),
         {}},
        {"sample", with(complete, [](auto &i) { i.Type = qmxSampleProblem; }), {B::Done}},
        {"sample waiting", with(waiting, [](auto &i) { i.Type = qmxSampleProblem; }), {B::CheckAnswer, B::Done}},
        {"test item", test, {B::CheckAnswerTest, B::Reload, B::ShowAnswer, B::PrintQuestion}},
        {"test item, no printing", with(test, [](auto &i) { i.ShowPrint = false; }),
         {B::CheckAnswerTest, B::Reload, B::ShowAnswer}},
        {"test item not shown", with(test, [](auto &i) { i.State = psNotStarted; }), {}},
        {"test list", with(test, [](auto &i) { i.HasItemProblems = true; }), {B::SubmitTest}},
        {"test list reviewed", with(test, [](auto &i) { i.HasItemProblems = true; i.PanelReviewMode = true; }),
         {B::PrintQuestion}},
        {"summary page", with(test, [](auto &i) { i.HasProblem = false; i.AllowReview = true; }),
         {B::ReviewTest, B::PrintSummary}},
        {"summary page handed in", with(test, [](auto &i) { i.HasProblem = false; i.HandedIn = true; }), {}},
    };
    for (const Case &c : cases) {
        const TPanelButtonPlan plan = PlanActionButtons(c.in);
        // Compares the order as well as the set. The names are printed on failure because the enum
        // values alone would be hard to read.
        EXPECT_EQ(plan.Buttons, c.expected) << c.what << ": " << plan.Names().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(plan.SimilarRetry50, c.retry50) << c.what;
    }
    // The marker is hidden on the summary page, where test mode has no problem to show.
    EXPECT_TRUE(PlanActionButtons(with(test, [](auto &i) { i.HasProblem = false; })).HideMarker);
    EXPECT_EQ(PanelButtonName(B::CheckAnswerTest), "btnCheckAnswerTest");
}
