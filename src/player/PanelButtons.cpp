/*
 * Maps a problem's state and mode flags to an ordered list of action buttons, without touching a
 * widget. PlanActionButtons settles test mode first and returns from there, then handles the other
 * modes by state and problem type. The plan holds enum values; the name and caption functions turn
 * them into strings through one table indexed by the enum.
 */
#include "player/PanelButtons.h"

#include <algorithm>

namespace {

struct ButtonText {
    const char *Name;
    const char *Caption;
};

// Rows stand in the order of TPanelButton, since the enum value is the index: Reload is 10 and
// finds the eleventh row. A new enumerator needs its row at the same position, or the names and
// captions after it shift.
const ButtonText kButtons[PanelButtonCount] = {
    {"btnCheckAnswer", "Check Answer"},     {"btnContinue", "Continue"},
    {"btnStartOver", "Start Over"},         {"btnSimilarExercise", "Similar Exercise"},
    {"btnBackToEx", "Back to Exercise"},    {"btnDone", "Done"},
    {"btnChooseHint", "Choose Hint"},       {"btnSubmitTest", "Submit Test"},
    {"btnReviewTest", "Review Test"},       {"btnCheckAnswerTest", "Check Answer"},
    {"btnReload", "Reload"},                {"btnShowAnswer", "Show Answer"},
    {"btnPrintSummary", "Print Summary"},   {"btnPrintQuestion", "Print Question"},
};

} // namespace

QString PanelButtonName(TPanelButton button) { return QString::fromLatin1(kButtons[int(button)].Name); }
QString PanelButtonCaption(TPanelButton button) { return QString::fromLatin1(kButtons[int(button)].Caption); }

bool TPanelButtonPlan::Has(TPanelButton b) const { return std::find(Buttons.begin(), Buttons.end(), b) != Buttons.end(); }

QStringList TPanelButtonPlan::Names() const
{
    QStringList out;
    for (TPanelButton b : Buttons)
        out << PanelButtonName(b);
    return out;
}

TPanelButtonPlan PlanActionButtons(const TPanelButtonInputs &in)
{
    TPanelButtonPlan plan;
    auto add = [&](TPanelButton b) { plan.Buttons.push_back(b); };
    using B = TPanelButton;

    if (in.TestMode) {
        if (!in.HasProblem) {
            // The summary page.
            if (in.AllowReview)
                add(B::ReviewTest);
            if (!in.HandedIn)
                add(B::PrintSummary);
            plan.HideMarker = true;
            return plan;
        }
        // A test question not yet started gets an empty plan, without even Print Question.
        if (in.State == psNotStarted)
            return plan;
        if (!in.HasItemProblems) {
            // A single test item previewed on its own.
            add(B::CheckAnswerTest);
            add(B::Reload);
            add(B::ShowAnswer);
            if (in.ShowPrint)
                add(B::PrintQuestion);
        } else if (!in.PanelReviewMode) {
            add(B::SubmitTest);
        } else if (in.ShowPrint) {
            add(B::PrintQuestion);
        }
        return plan;
    }
    if (!in.HasProblem)
        return plan;

    const bool review = in.ProblemReview || in.HomeworkReview;
    // A paused problem also runs the else branch below, so a paused exercise gets Continue, then
    // Start Over to its left.
    if (in.State == psPaused && !review)
        add(B::Continue);
    // Review counts as complete whatever the state, so a reviewed problem that waits for input
    // offers no Check Answer.
    if (in.State == psComplete || review) {
        switch (in.Type) {
        case qmxExercise:
            if (in.IsAlgorithmic || in.HomeworkMode)
                add(B::SimilarExercise);
            break;
        case qmxGuidedSolution:
            if (in.GuidedActive)
                add(B::BackToEx);
            break;
        case qmxSocraticEx:
            // With retries barred, a Socratic exercise still gets the button while its multiplier
            // is exactly 1.0, flagged as the half-points restart; at 0.5, say, it gets none.
            if (!in.NoRetries) {
                add(B::SimilarExercise);
            } else if (in.PointMultiplier == 1.0) {
                add(B::SimilarExercise);
                plan.SimilarRetry50 = true;
            }
            break;
        case qmxSampleProblem:
            break;
        }
    } else {
        if (in.State == psWaitingInput || in.State == psWaitingHint) {
            add(B::CheckAnswer);
            if (in.Type == qmxSocraticEx)
                add(B::ChooseHint);
        }
        if (in.Type == qmxExercise)
            add(B::StartOver);
        if (in.Type == qmxGuidedSolution && in.GuidedActive)
            add(B::BackToEx);
    }
    if (in.Type == qmxSampleProblem)
        add(B::Done);
    return plan;
}
