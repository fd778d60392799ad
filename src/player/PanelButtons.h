// Which action buttons the problem panel shows for a problem's state, and in
// what order. The decision is a pure function of a few flags, so the form
// only places what it is told and the table can be tested without widgets.
#pragma once

#include "problem/QMXProblem.h"

#include <QString>
#include <vector>

enum class TPanelButton {
    CheckAnswer,
    Continue,
    StartOver,
    SimilarExercise,
    BackToEx,
    Done,
    ChooseHint,
    SubmitTest,
    ReviewTest,
    CheckAnswerTest,
    Reload,
    ShowAnswer,
    PrintSummary,
    PrintQuestion,
};
inline constexpr int PanelButtonCount = int(TPanelButton::PrintQuestion) + 1;

// The object name of the button ("btnCheckAnswer") and its caption.
QString PanelButtonName(TPanelButton button);
QString PanelButtonCaption(TPanelButton button);

// What the choice depends on.
struct TPanelButtonInputs {
    bool TestMode = false;
    bool HomeworkMode = false;
    bool HasProblem = false;
    bool HasItemProblems = false; // a test or homework list owns the problems
    bool PanelReviewMode = false; // the panel's ReviewMode setting
    bool AllowReview = false;
    bool HandedIn = false;
    bool ShowPrint = true;
    bool NoRetries = false;
    bool GuidedActive = false;
    // Of the problem.
    TQMXProblemState State = psNotStarted;
    TQMXProblemType Type = qmxExercise;
    bool ProblemReview = false;  // the problem's ReviewMode
    bool HomeworkReview = false; // a homework item shown for review
    bool IsAlgorithmic = false;
    double PointMultiplier = 1.0;
};

struct TPanelButtonPlan {
    // The first button stands rightmost.
    std::vector<TPanelButton> Buttons;
    // Similar Exercise restarts for half the points ("retry50").
    bool SimilarRetry50 = false;
    // The input marker beside the focused answer is hidden.
    bool HideMarker = false;

    bool Has(TPanelButton b) const;
    QStringList Names() const;
};

TPanelButtonPlan PlanActionButtons(const TPanelButtonInputs &in);
