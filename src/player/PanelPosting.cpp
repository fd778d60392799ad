/*
 * Adapts the problem panel and its problem to the interfaces that results posting reads and
 * writes. TPanelPosting forwards calls to the panel, its list record or its named settings, and
 * hands out a TProblemPosting for a problem. The panel is held by a QPointer, which turns null
 * when the panel is destroyed; calls that need it then do nothing or return a neutral value such
 * as false, 0, -1 or an empty string.
 */
#include "player/PanelPosting.h"

#include "player/QMXExerciseInfo.h"
#include "player/QMXProblemPanel.h"
#include "problem/QMXProblem.h"

// ---- the problem ----

QString TProblemPosting::SaveReviewDataToString() { return m_problem->SaveReviewDataToString(); }
double TProblemPosting::GetScore() { return m_problem->GetScore(); }
double TProblemPosting::TotalPossiblePoints() { return m_problem->PossiblePoints; }
bool TProblemPosting::IsSocratic() { return m_problem->ProblemType == qmxSocraticEx; }
// Clamped as integers to 0..100 before widening to double: 120 left reads as 100, -5 as 0.
double TProblemPosting::SocraticPointsRemaining() { return std::clamp(m_problem->GetSocraticPointsLeft(), 0, 100); }
bool TProblemPosting::UsesInitialValues() { return m_problem->UsingInitialValues != qmxRandomValues; }
bool TProblemPosting::IsComplete() { return m_problem->State == psComplete; }
bool TProblemPosting::MarkedAttempted() { return m_problem->Attempted; }
bool TProblemPosting::AnyAnswered() { return m_problem->AnyAnswered(); }
QString TProblemPosting::MemberName() { return m_problem->Host.SourceId; }

// ---- the panel ----

IPostingProblem *TPanelPosting::PostingFor(TQMXProblem *problem)
{
    if (!problem)
        return nullptr;
    // One wrapper is kept and reused while the same problem is asked for. Asking for another
    // destroys it, so a pointer returned earlier must not be held across calls with different
    // problems. Comparing addresses suffices because the wrapper holds nothing but the pointer.
    if (!m_posting || m_posting->problem() != problem)
        m_posting = std::make_unique<TProblemPosting>(problem);
    return m_posting.get();
}

IPostingProblem *TPanelPosting::CurrentProblem() { return PostingFor(m_panel ? m_panel->Problem() : nullptr); }

int TPanelPosting::CurrentIndex() const { return m_panel ? m_panel->CurrentIndex() : -1; }

std::optional<TPostingItem> TPanelPosting::CurrentItem() const
{
    const TQMXExerciseInfo *info = m_panel ? m_panel->CurrentExerciseInfo() : nullptr;
    if (!info)
        return std::nullopt;
    // A copy of the record's fields: changing it does not reach the list, which is written through
    // the two setters below.
    TPostingItem item;
    item.SectionId = info->SectionId;
    item.Id = info->Id;
    item.Points = info->Points;
    item.Score = info->Score;
    item.InProgress = info->InProgress;
    return item;
}

void TPanelPosting::SetCurrentItemScore(double score)
{
    if (TQMXExerciseInfo *info = m_panel ? m_panel->CurrentExerciseInfo() : nullptr)
        info->Score = score;
}

void TPanelPosting::SetCurrentItemInProgress(int inProgress)
{
    if (TQMXExerciseInfo *info = m_panel ? m_panel->CurrentExerciseInfo() : nullptr)
        info->InProgress = inProgress;
}

void TPanelPosting::UpdateQuestionInfo()
{
    if (m_panel)
        m_panel->UpdateQuestionInfo();
}

bool TPanelPosting::flag(const char *name) const
{
    return m_panel && m_panel->setting(QString::fromLatin1(name), false).toBool();
}

int TPanelPosting::number(const char *name) const
{
    return m_panel ? m_panel->setting(QString::fromLatin1(name), 0).toInt() : 0;
}

void TPanelPosting::set(const char *name, const QVariant &value)
{
    if (m_panel)
        m_panel->setSetting(QString::fromLatin1(name), value);
}

bool TPanelPosting::Printing() const { return m_panel && m_panel->Printing; }
// Either source turns the mode on, so a false member does not override a true setting.
bool TPanelPosting::TestMode() const { return (m_panel && m_panel->TestMode) || flag("TestMode"); }
bool TPanelPosting::HomeworkMode() const { return (m_panel && m_panel->HomeworkMode) || flag("HomeworkMode"); }
bool TPanelPosting::ReviewMode() const { return m_panel && m_panel->ReviewMode(); }
bool TPanelPosting::PartialCredit() const { return flag("PartialCredit"); }
void TPanelPosting::SetHandedIn(bool value) { set("HandedIn", value); }
void TPanelPosting::SetAllowReview(bool value) { set("AllowReview", value); }
void TPanelPosting::SetShowPrint(bool value) { set("ShowPrint", value); }

QString TPanelPosting::SummaryDate() const
{
    return m_panel ? m_panel->setting(QStringLiteral("SummaryDate")).toString() : QString();
}

void TPanelPosting::SetSummaryDate(const QString &value) { set("SummaryDate", value); }
int TPanelPosting::TimeLimit() const { return number("TimeLimit"); }
int TPanelPosting::WarningLimit() const { return number("WarningLimit"); }
int TPanelPosting::TimeSpent() const { return number("TimeSpent"); }
void TPanelPosting::SetTimeSpent(int seconds) { set("TimeSpent", seconds); }
void TPanelPosting::ShowClock(int seconds)
{
    if (m_panel)
        m_panel->ShowClock(seconds);
}

void TPanelPosting::ShowHandedIn()
{
    if (m_panel)
        m_panel->ShowHandedIn();
}

void TPanelPosting::SubmitTest(bool outOfTime)
{
    if (m_panel)
        m_panel->SubmitTest(outOfTime);
}

void TPanelPosting::RaiseSubmitTest()
{
    // Only calls the handler set on the panel, where SubmitTest above asks the panel itself to
    // submit; with no handler nothing happens.
    if (m_panel && m_panel->OnSubmitTest)
        m_panel->OnSubmitTest();
}
