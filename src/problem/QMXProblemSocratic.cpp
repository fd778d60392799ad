// Socratic progress: the record of the path a student took through the
// hints (so that review data can replay it), the points taken per hint, the
// points still reachable on the current solution step, the named values
// hints use to remember what a group already charged, and the moves along
// the step chain that hints and the flow make.
#include "platform/ui/UiService.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXSocraticStep.h"
#include "problem/QMXStep.h"
#include "problem/QMXStepContent.h"

#include <QScopedValueRollback>
#include <QSet>
#include <cmath>

namespace {

const QString kNextStep = QStringLiteral("<nextstep>");
const QString kRestart = QStringLiteral("<restart>");

// A navigation record longer than this is damaged or hostile; the replay
// stops there rather than running for minutes.
constexpr qsizetype kMaxReplayEntries = 2000;

} // namespace

// ---- bookkeeping ----

void TQMXProblem::RecordSocraticNavigation(const QString &text)
{
    if (!SocraticSteps)
        SocraticSteps.emplace();
    if (text == kRestart)
        SocraticSteps->clear();
    else
        SocraticSteps->append(text);
}

void TQMXProblem::RecordSocraticPoints(const QString &name, int points) { m_socPoints.push_back({name, points}); }

TQMXProblem::TQMXSocPointInfo TQMXProblem::GetSocPointInfo(int index) const
{
    return index >= 0 && index < GetSocPointCount() ? m_socPoints[size_t(index)] : TQMXSocPointInfo{};
}

void TQMXProblem::ResetSocraticProgress()
{
    SocraticMaxPoints = 0;
    SocraticLastSolutionStep.clear();
}

int TQMXProblem::GetSocraticMaxPoints() const { return TQMXSocraticHint::ScalePoints(SolutionPoints, PointMultiplier); }

int TQMXProblem::GetSocraticPointsLeft() const
{
    long long left = GetSocraticMaxPoints();
    for (const TQMXSocPointInfo &info : m_socPoints)
        left -= info.Points;
    return left > 0 ? int(left) : 0;
}

void TQMXProblem::SetSocraticValue(const QString &name, int value)
{
    const QString key = name.toCaseFolded();
    if (!m_socValues.contains(key))
        m_socValues.insert(key, value);
}

int TQMXProblem::GetSocraticValue(const QString &name) const { return m_socValues.value(name.toCaseFolded(), 0); }

TQMXSocraticStep *TQMXProblem::CurrentSocratic() const { return CurrentStep ? &CurrentStep->Socratic() : nullptr; }

void TQMXProblem::AdjustSocraticPoints(int points)
{
    TQMXSocraticStep *socratic = CurrentSocratic();
    TQMXStep *solution = socratic ? socratic->GetSolutionStep() : nullptr;
    if (!solution)
        return;
    if (solution->Name().compare(SocraticLastSolutionStep, Qt::CaseInsensitive) == 0) {
        if (points > 0)
            SocraticMaxPoints -= points;
    } else {
        SocraticMaxPoints = socratic->SolutionHint.GetPointsLeft();
        SocraticLastSolutionStep = solution->Name();
    }
}

int TQMXProblem::ConfirmHint(const QString &markup) { return Feedback().ConfirmHint(markup); }

// ---- moves along the chain ----

void TQMXProblem::FollowSocraticChain(const QString &name, const QString &prefix)
{
    if (name.isEmpty()) {
        if (!prefix.isEmpty())
            ShowStep(QString(), prefix, false);
        return;
    }
    // Each name is shown once: a chain that comes back to a step ends there.
    QSet<QString> seen;
    QString next = name;
    bool first = true;
    while (!next.isEmpty()) {
        const QString key = next.toCaseFolded();
        if (seen.contains(key))
            break;
        seen.insert(key);
        const bool waits = ShowStep(next, first ? prefix : QString(), false);
        first = false;
        if (waits)
            break;
        next = CurrentStep->Socratic().NavTo;
    }
}

void TQMXProblem::SocraticAdvance()
{
    RecordSocraticNavigation(kNextStep);
    const QString navTo = CurrentStep->Socratic().NavTo;
    if (navTo.isEmpty()) {
        SetState(psComplete);
        return;
    }
    // Each name is shown once per move: a chain of steps that neither wait
    // nor end, and that comes back to a step, stops there.
    QSet<QString> seen;
    QString next = navTo;
    while (!next.isEmpty() && !seen.contains(next.toCaseFolded())) {
        seen.insert(next.toCaseFolded());
        if (ShowStep(next, QString(), false))
            break;
        next = CurrentStep->Socratic().NavTo;
    }
    SetState(CurrentStep && CurrentStep->HasGradedControls ? psWaitingInput : psComplete);
}

void TQMXProblem::ShowHintText(const QString &text)
{
    const bool graded = CurrentStep && CurrentStep->HasGradedControls;
    Tries = 0;
    ShowStep(QString(), text, false);
    if (CurrentStep)
        CurrentStep->HasGradedControls = graded;
    if (!SocraticReplaying) {
        Hooks.FocusFirstControl();
        Hooks.DoChange();
    }
}

void TQMXProblem::ChooseHintText(const QString &text, int points)
{
    AdjustSocraticPoints(points);
    if (!Modes.Printing) {
        Answered = true;
        Attempted = true;
    }
    ShowHintText(text);
    if (!SocraticReplaying)
        m_objectManager->ResumeInputs();
    UpdateLayout();
}

void TQMXProblem::NavigateSocratic(const QString &name, int points, const QString &prefix, bool mayComplete)
{
    AdjustSocraticPoints(points);
    Answered = true;
    Attempted = true;
    m_objectManager->SuspendInputs();
    m_objectManager->ClearControls();
    Tries = 0;
    // The step's answers are put away until a hint gives them back: it takes
    // no input now, so a wrong answer leaves the student choosing a hint.
    if (CurrentStep)
        CurrentStep->HasGradedControls = false;
    FollowSocraticChain(name, prefix);
    AdjustSocraticPoints(-1);
    if (!SocraticReplaying) {
        Hooks.FocusFirstControl();
        UpdateLayout();
    }
    if (mayComplete && CurrentStep && CurrentStep->EndsSocraticPath()) {
        SetState(psComplete);
        if (!SocraticReplaying && !Displaying && !Modes.TestItem && !Modes.ReviewMode && !Redisplaying)
            QueryCompletion(Creditable);
    }
    if (!SocraticReplaying)
        Hooks.DoChange();
}

// ---- replay ----

void TQMXProblem::ReplaySocraticRecord()
{
    if (Modes.RecordHintPlayback)
        HintPlaybackLog.clear();
    if (SocraticSteps) {
        const QScopedValueRollback<bool> replaying(SocraticReplaying, true);
        const QStringList record = *SocraticSteps;
        SocraticSteps.reset();
        for (qsizetype i = 0; i < record.size() && i < kMaxReplayEntries; ++i) {
            const QString &entry = record[i];
            if (Modes.RecordHintPlayback && CurrentStep)
                HintPlaybackLog.append(CurrentStep->Name());
            if (entry == kNextStep) {
                m_objectManager->GradeAll();
                m_objectManager->ClearControls();
                Advance();
                continue;
            }
            TQMXSocraticHint *hint = CurrentSocratic() ? CurrentSocratic()->FindHint(entry) : nullptr;
            if (!hint) {
                LogMessage(QStringLiteral("[Warning] The hint \"%1\" stored for playback can not be found anymore; the "
                                          "playback stops there and may not be representative of how the problem "
                                          "was left.")
                               .arg(entry));
                Ui::service().messageDlg(
                    QStringLiteral("The hint you previously selected which was stored for playback can not be found "
                                   "anymore.  Your playback may not be representative of how you left the problem."),
                    MsgKind::Warning, mbOK);
                break;
            }
            if (Modes.RecordHintPlayback)
                HintPlaybackLog.append(hint->GetText());
            hint->Choose();
        }
        if (!record.isEmpty()) {
            Answered = true;
            Attempted = true;
        }
    } else {
        Answered = m_objectManager->AnyAnswered();
    }
    ApplySavedSocraticState();
}

void TQMXProblem::ApplySavedSocraticState()
{
    if (SavedState == psPaused || SavedState == psWaitingHint) {
        m_objectManager->GradeAll();
        if (SavedState == psWaitingHint)
            m_objectManager->SuspendInputs();
        m_objectManager->ClearControls();
        SetState(SavedState);
        Hooks.DoChange();
    }
    if (State == psWaitingInput)
        Tries = SavedTries;
    if (!Modes.ReviewMode)
        Hooks.FocusFirstControl();
    UpdateLayout();
    Hooks.DoChange();
}
