// The control's side of results posting: the settings a post reads, the
// panel it talks to, the completion query's handler and the close-time
// delivery of kept results.
#include "player/PanelPosting.h"
#include "player/PlayerActiveForm.h"
#include "player/PlayerStartup.h"
#include "player/QMXProblemPanel.h"
#include "problem/QMXProblem.h"

#include <QLoggingCategory>
#include <QTimer>

// Links a problem's completion to the results poster. The handler set by BindCompletionQuery finds
// the posting side of the problem and calls RecordResult, which posts through m_poster and raises
// the page's event. Results that were not delivered stay with the poster until the timer or
// BeforeClose offers them again.
Q_DECLARE_LOGGING_CATEGORY(lcResults)

qint64 TPlayerActiveForm::tickCount() const { return m_clock->nowMs(); }

void TPlayerActiveForm::setMonotonicClock(IMonotonicClock *clock)
{
    // Null selects the steady system clock. Poster and control must share one clock, and
    // ClockStart is read anew because readings of two clocks cannot be subtracted from each other.
    m_clock = clock ? clock : &SteadyMonotonicClock::instance();
    m_poster->setClock(m_clock);
    ClockStart = tickCount();
}

TPostContext TPlayerActiveForm::postContext() const
{
    TPostContext c;
    c.SubmitURL = SubmitURL;
    c.ServerParams = ServerParams;
    c.Cookies = Cookies;
    c.TestList = TestList;
    c.UsePlainText = UsePlainText;
    c.ShowSubmitResult = ShowSubmitResult;
    c.TimeoutSeconds = PlayerSettings::DownloadTimeout();
    c.Tries = PlayerSettings::ServerTries;
    // The method is const, but the context needs plain pointers to the control as host and as
    // parent for dialogs.
    c.HostControl = const_cast<TPlayerActiveForm *>(this);
    c.DialogParent = const_cast<TPlayerActiveForm *>(this);
    return c;
}

IPostingPanel *TPlayerActiveForm::postingPanel()
{
    if (m_postingOverride)
        return m_postingOverride;
    if (!m_panel)
        return nullptr;
    // Made on first use and then kept, so BindCompletionQuery can recognise it by its address.
    if (!m_panelPosting) {
        m_panelPosting = std::make_unique<TPanelPosting>(m_panel);
    }
    return m_panelPosting.get();
}

void TPlayerActiveForm::BindCompletionQuery()
{
    TQMXProblem *problem = m_panel ? m_panel->Problem() : nullptr;
    if (!problem)
        return;
    const QPointer<TPlayerActiveForm> self(this);
    problem->Hooks.OnQueryCompletion = [self](TQMXProblem *p, int code) -> int {
        if (!self)
            return 1;
        IPostingPanel *panel = self->postingPanel();
        IPostingProblem *posting = nullptr;
        // The equal address proves the type for the cast. An override panel is asked for its
        // current problem instead, and posting may stay null.
        if (panel && panel == self->m_panelPosting.get())
            posting = static_cast<TPanelPosting *>(panel)->PostingFor(p);
        else if (panel)
            posting = panel->CurrentProblem();
        return self->RecordResult(posting, code) ? 1 : 0;
    };
}

bool TPlayerActiveForm::RecordResult(IPostingProblem *problem, int code)
{
    // With no panel there is nothing to post, and the completion counts as recorded.
    IPostingPanel *panel = postingPanel();
    if (!panel)
        return true;
    const QPointer<TPlayerActiveForm> self(this);
    TPostOutcome outcome;
    try {
        outcome = m_poster->RecordResult(postContext(), *panel, problem, code);
    } catch (const std::exception &e) {
        // Nothing may escape into the problem's handler.
        qCWarning(lcResults, "recording a result failed: %s", e.what());
        return false;
    }
    if (!self)
        return outcome.Recorded;
    // Queued, because this runs inside the problem's own completion handler, which should return
    // before the panel changes. HandleHandedIn tests TestList again, as the list may have changed
    // by then.
    if (outcome.HandedIn) {
        if (TestList)
            QMetaObject::invokeMethod(this, [this] { HandleHandedIn(); }, Qt::QueuedConnection);
        return false;
    }
    if (!outcome.Posted || !outcome.Delivered)
        qCInfo(lcResults) << "result" << outcome.Result << (outcome.Posted ? "not delivered yet" : "not posted (no submit address)");
    // Pages rely on the event after every recorded result, delivered or not.
    if (outcome.RaiseEvent)
        DoResultsPosted(outcome.Time, outcome.Result);
    return outcome.Recorded;
}

void TPlayerActiveForm::HandleHandedIn()
{
    IPostingPanel *panel = postingPanel();
    if (!panel || !TestList)
        return;
    panel->ShowHandedIn();
    panel->RaiseSubmitTest();
}

void TPlayerActiveForm::BeforeClose()
{
    if (m_closing)
        return;
    // Set before the page's event, so a close requested from its handler returns at once.
    m_closing = true;
    const QPointer<TPlayerActiveForm> self(this);
    OnBeforeClose();
    if (!self)
        return;
    // With the timer stopped, TimerTick cannot start a background resend during the flush below.
    m_timer->stop();
    if (!m_poster->pending().isEmpty() && !SubmitURL.isEmpty()) {
        TPostContext ctx = postContext();
        // The page is closing: one short last try each.
        ctx.TimeoutSeconds = std::min(ctx.TimeoutSeconds, 10);
        if (!m_poster->FlushPending(ctx))
            qCWarning(lcResults) << m_poster->pending().size() << "result(s) could not be delivered before closing";
    }
}
