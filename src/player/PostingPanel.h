// What the results post and the test clock need from the problem panel and
// from the problem that records a result. The panel (and its problem)
// implement these two small interfaces, so posting and the clock do not
// depend on how the panel shows problems, lists and the test summary.
#pragma once

#include <QString>
#include <optional>

// The problem that hands a result to the control.
class IPostingProblem
{
public:
    virtual ~IPostingProblem() = default;

    // The student's work as review-data text.
    virtual QString SaveReviewDataToString() = 0;
    virtual double GetScore() = 0;
    virtual double TotalPossiblePoints() = 0;
    virtual bool IsSocratic() = 0;
    // Socratic points left, 0..100.
    virtual double SocraticPointsRemaining() = 0;
    virtual bool UsesInitialValues() = 0;
    virtual bool IsComplete() = 0;
    virtual bool MarkedAttempted() = 0;
    // Any answer holds input.
    virtual bool AnyAnswered() = 0;
    // The package member (or file) the problem came from.
    virtual QString MemberName() = 0;
};

// The list record of the item on show.
struct TPostingItem {
    int SectionId = -1;
    int Id = -1;
    double Points = 0;
    double Score = -1;
    int InProgress = 0;
};

// The problem panel as posting and the test clock see it.
class IPostingPanel
{
public:
    virtual ~IPostingPanel() = default;

    // Modes and flags.
    virtual bool TestMode() const = 0;
    virtual bool HomeworkMode() const = 0;
    virtual bool ReviewMode() const = 0;
    virtual bool PartialCredit() const = 0;
    virtual bool Printing() const = 0;

    virtual int CurrentIndex() const = 0;
    // The problem on show; none on a summary page or before a load.
    virtual IPostingProblem *CurrentProblem() = 0;
    // The record of the current item; none without a list, or when
    // CurrentIndex lies outside it.
    virtual std::optional<TPostingItem> CurrentItem() const = 0;
    virtual void SetCurrentItemScore(double score) = 0;
    virtual void SetCurrentItemInProgress(int inProgress) = 0;
    virtual void UpdateQuestionInfo() = 0;

    // Hand-in state written by the results post.
    virtual void SetHandedIn(bool value) = 0;
    virtual void SetAllowReview(bool value) = 0;
    virtual void SetShowPrint(bool value) = 0;
    virtual QString SummaryDate() const = 0;
    virtual void SetSummaryDate(const QString &value) = 0;

    // The test clock.
    virtual int TimeLimit() const = 0;
    virtual int WarningLimit() const = 0;
    virtual int TimeSpent() const = 0;
    virtual void SetTimeSpent(int seconds) = 0;
    // Shows the elapsed seconds; a negative value hides the clock.
    virtual void ShowClock(int seconds) = 0;

    // Review mode and the handed-in summary page.
    virtual void ShowHandedIn() = 0;
    // Submits the test; the submission records the code 1000, or 1001 when
    // out of time.
    virtual void SubmitTest(bool outOfTime) = 0;
    // Raises the panel's test-submitted event when it is bound.
    virtual void RaiseSubmitTest() = 0;
};
