// The control's 200 ms timer step and the test clock: the seconds spent on
// a timed test, the warning before the limit and the submission when it is
// reached. Time is read from the control's monotonic clock, so the count
// does not depend on how often the timer actually fired.
#include "player/PlayerActiveForm.h"
#include "platform/ui/UiService.h"

#include <climits>

namespace {
// Kept results are offered to the server again this often.
constexpr qint64 kResendIntervalMs = 30000;
} // namespace

void TPlayerActiveForm::TimerTick()
{
    ProcessIdle();
    RunTestClock();
    if (!m_poster->pending().isEmpty() && !m_poster->isPosting() && !SubmitURL.isEmpty()) {
        const qint64 now = tickCount();
        if (now - m_lastResendMs >= kResendIntervalMs) {
            m_lastResendMs = now;
            m_poster->ResendPendingInBackground(postContext());
        }
    }
}

void TPlayerActiveForm::StartTestClock() { ClockStart = tickCount(); }

void TPlayerActiveForm::DoProblemLoaded()
{
    BindCompletionQuery();
    // The clock of a test starts with its first problem, not with the page.
    if (TestList && !ClockStarted) {
        ClockStarted = true;
        StartTestClock();
    }
}

void TPlayerActiveForm::RunTestClock()
{
    IPostingPanel *panel = postingPanel();
    if (!panel || !panel->TestMode() || panel->ReviewMode())
        return;
    // While a result is being posted the step waits: the time is measured
    // from ClockStart, so nothing is lost.
    if (m_poster->isPosting())
        return;
    if (!panel->CurrentProblem() && panel->CurrentIndex() <= 0) {
        panel->ShowClock(-1);
        return;
    }
    TickCount = (TickCount + 1) % 5;
    if (TickCount != 1)
        return;

    const int limit = panel->TimeLimit();
    qint64 spent = WholeSecondsBetween(ClockStart, tickCount()) + TimeSpentBase;
    if (limit > 0 && spent > limit)
        spent = limit;
    const int seconds = int(std::clamp<qint64>(spent, 0, INT_MAX));
    panel->SetTimeSpent(seconds);
    panel->ShowClock(seconds);
    if (limit <= 0)
        return;

    const QPointer<TPlayerActiveForm> self(this);
    if (!TimeUp && seconds >= limit) {
        // Set before the box opens: the timer keeps ticking inside it.
        TimeUp = true;
        Ui::service().messageDlg(QStringLiteral("Your time is up.  Click OK to submit your test."), MsgKind::Warning,
                                 mbOK, {}, this);
        if (!self)
            return;
        if (IPostingPanel *p = postingPanel())
            p->SubmitTest(true);
        return;
    }
    const int warning = panel->WarningLimit();
    if (warning > 0 && !WarningShown && !TimeUp && seconds >= limit - warning) {
        WarningShown = true;
        TimeUp = true;
        Ui::service().messageDlg(QStringLiteral("You have about ") + FormatMinutesSeconds(warning) +
                                     QStringLiteral(" before your time is up.  Click OK to continue."),
                                 MsgKind::Warning, mbOK, {}, this);
        if (!self)
            return;
        TimeUp = false;
    }
}
