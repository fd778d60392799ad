// The problem panel as results posting and the test clock see it. The
// problem on show and the list record come from the panel; modes the panel
// does not hold itself, limits and hand-in state are the panel's plain
// settings ("TimeLimit", "SummaryDate", ...). Review mode, the clock, the
// handed-in page and submitting are the panel's own.
#pragma once

#include "player/PostingPanel.h"

#include <QPointer>
#include <functional>
#include <memory>

class TQMXProblem;
class TQMXProblemPanel;

// A problem as the results post reads it.
class TProblemPosting final : public IPostingProblem
{
public:
    explicit TProblemPosting(TQMXProblem *problem) : m_problem(problem) {}
    TQMXProblem *problem() const { return m_problem; }

    QString SaveReviewDataToString() override;
    double GetScore() override;
    double TotalPossiblePoints() override;
    bool IsSocratic() override;
    double SocraticPointsRemaining() override;
    bool UsesInitialValues() override;
    bool IsComplete() override;
    bool MarkedAttempted() override;
    bool AnyAnswered() override;
    QString MemberName() override;

private:
    TQMXProblem *m_problem;
};

class TPanelPosting final : public IPostingPanel
{
public:
    explicit TPanelPosting(TQMXProblemPanel *panel) : m_panel(panel) {}

    bool TestMode() const override;
    bool HomeworkMode() const override;
    bool ReviewMode() const override;
    bool PartialCredit() const override;
    bool Printing() const override;
    int CurrentIndex() const override;
    IPostingProblem *CurrentProblem() override;
    // The posting view of a given problem (the panel's or a test item's).
    IPostingProblem *PostingFor(TQMXProblem *problem);
    std::optional<TPostingItem> CurrentItem() const override;
    void SetCurrentItemScore(double score) override;
    void SetCurrentItemInProgress(int inProgress) override;
    void UpdateQuestionInfo() override;
    void SetHandedIn(bool value) override;
    void SetAllowReview(bool value) override;
    void SetShowPrint(bool value) override;
    QString SummaryDate() const override;
    void SetSummaryDate(const QString &value) override;
    int TimeLimit() const override;
    int WarningLimit() const override;
    int TimeSpent() const override;
    void SetTimeSpent(int seconds) override;
    void ShowClock(int seconds) override;
    void ShowHandedIn() override;
    void SubmitTest(bool outOfTime) override;
    void RaiseSubmitTest() override;

private:
    bool flag(const char *name) const;
    int number(const char *name) const;
    void set(const char *name, const QVariant &value);

    QPointer<TQMXProblemPanel> m_panel;
    std::unique_ptr<TProblemPosting> m_posting;
};
