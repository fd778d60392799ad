// A problem panel and a problem as posting and the test clock see them,
// with every value settable and every call recorded, and a dialog service
// that lets a test act while a box is open.
#pragma once

#include "platform/ui/UiService.h"
#include "player/PostingPanel.h"

#include <QStringList>
#include <functional>

class FakePostingProblem final : public IPostingProblem
{
public:
    QString ReviewData = QStringLiteral("<nvxreviewdata step=\"a b\"/>");
    double Score = 0;
    double Total = 0;
    bool Socratic = false;
    double SocraticPoints = 100;
    bool InitialValues = false;
    bool Complete = false;
    bool Attempted = false;
    bool Answered = false;
    QString Member = QStringLiteral("ex 1.xml");

    QString SaveReviewDataToString() override { return ReviewData; }
    double GetScore() override { return Score; }
    double TotalPossiblePoints() override { return Total; }
    bool IsSocratic() override { return Socratic; }
    double SocraticPointsRemaining() override { return SocraticPoints; }
    bool UsesInitialValues() override { return InitialValues; }
    bool IsComplete() override { return Complete; }
    bool MarkedAttempted() override { return Attempted; }
    bool AnyAnswered() override { return Answered; }
    QString MemberName() override { return Member; }
};

class FakePostingPanel final : public IPostingPanel
{
public:
    bool Test = false, Homework = false, Review = false, Partial = false, IsPrinting = false;
    int Index = -1;
    FakePostingProblem *Problem = nullptr;
    bool HasItem = false;
    TPostingItem Item;
    bool HandedIn = false, AllowReview = true, ShowPrint = true;
    QString Date;
    int Limit = 0, Warning = 0, Spent = 0;
    QList<int> Clock;           // every ShowClock value
    QList<bool> Submissions;    // every SubmitTest (out of time)
    int SubmitEvents = 0, HandedInShown = 0, QuestionInfoUpdates = 0;
    // What the real panel does on SubmitTest: record through the control.
    std::function<void(IPostingProblem *, int)> Record;

    bool TestMode() const override { return Test; }
    bool HomeworkMode() const override { return Homework; }
    bool ReviewMode() const override { return Review; }
    bool PartialCredit() const override { return Partial; }
    bool Printing() const override { return IsPrinting; }
    int CurrentIndex() const override { return Index; }
    IPostingProblem *CurrentProblem() override { return Problem; }
    std::optional<TPostingItem> CurrentItem() const override
    {
        return HasItem ? std::optional<TPostingItem>(Item) : std::nullopt;
    }
    void SetCurrentItemScore(double s) override { Item.Score = s; }
    void SetCurrentItemInProgress(int v) override { Item.InProgress = v; }
    void UpdateQuestionInfo() override { ++QuestionInfoUpdates; }
    void SetHandedIn(bool v) override { HandedIn = v; }
    void SetAllowReview(bool v) override { AllowReview = v; }
    void SetShowPrint(bool v) override { ShowPrint = v; }
    QString SummaryDate() const override { return Date; }
    void SetSummaryDate(const QString &v) override { Date = v; }
    int TimeLimit() const override { return Limit; }
    int WarningLimit() const override { return Warning; }
    int TimeSpent() const override { return Spent; }
    void SetTimeSpent(int s) override { Spent = s; }
    void ShowClock(int s) override { Clock.append(s); }
    void ShowHandedIn() override
    {
        ++HandedInShown;
        Review = true;
        Index = -1;
    }
    void SubmitTest(bool outOfTime) override
    {
        Submissions.append(outOfTime);
        if (Review)
            return;
        Index = -1;
        if (Record)
            Record(Problem, outOfTime ? 1001 : 1000);
        RaiseSubmitTest();
        Review = true;
    }
    void RaiseSubmitTest() override { ++SubmitEvents; }
};

// Scripted answers, plus a hook that runs whenever a box opens.
class HookedUiService final : public ScriptedUiService
{
public:
    std::function<void(const QString &text)> onBox;

    int messageDlg(const QString &text, MsgKind kind, MsgButtons buttons, const QString &caption,
                   QWidget *parent) override
    {
        const int r = ScriptedUiService::messageDlg(text, kind, buttons, caption, parent);
        if (onBox)
            onBox(text);
        return r;
    }
    int choiceDlg(const QString &text, const QString &caption, const QStringList &buttons, int defaultIndex,
                  QWidget *parent) override
    {
        const int r = ScriptedUiService::choiceDlg(text, caption, buttons, defaultIndex, parent);
        if (onBox)
            onBox(text);
        return r;
    }
};
