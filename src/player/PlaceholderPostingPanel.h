// The posting view of the placeholder panel: modes, limits and hand-in state
// are the placeholder's plain settings ("TestMode", "ReviewMode",
// "TimeLimit", "SummaryDate", ...); there is never a current problem or list
// record. A test submission is still posted (with no problem, code 1000 or
// 1001) through the control, so a page's SubmitTest reaches the server.
#pragma once

#include "PostingPanel.h"

#include <QPointer>
#include <functional>

class TQMXProblemPanel;

class TPlaceholderPostingPanel final : public IPostingPanel
{
public:
    explicit TPlaceholderPostingPanel(TQMXProblemPanel *panel) : m_panel(panel) {}

    // Records a submission through the control (problem, code).
    std::function<void(IPostingProblem *, int)> RecordSubmission;

    bool TestMode() const override;
    bool HomeworkMode() const override;
    bool ReviewMode() const override;
    bool PartialCredit() const override;
    bool Printing() const override { return false; }
    int CurrentIndex() const override { return -1; }
    IPostingProblem *CurrentProblem() override { return nullptr; }
    std::optional<TPostingItem> CurrentItem() const override { return std::nullopt; }
    void SetCurrentItemScore(double) override {}
    void SetCurrentItemInProgress(int) override {}
    void UpdateQuestionInfo() override {}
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
};
