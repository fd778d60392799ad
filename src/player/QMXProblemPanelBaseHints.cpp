// The problem panel's Socratic hint flow: the Choose Hint menu, the
// confirmation of a costly hint, the half-points restart, and the point
// details popup that itemises what the hints cost.
#include "player/QMXProblemPanelBase.h"

#include "player/frmHintMenu.h"
#include "player/frmPointDetails.h"
#include "platform/core/Exception.h"
#include "platform/ui/UiService.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXSocraticStep.h"

namespace {

// Each run on its own line, so that the plain text of a confirmation reads
// line by line.
const char *const kAskHint = "<text>Are you sure you want to choose the following hint? </text>\n<text></text>\n"
                             "<text parastyle=\"center\" textstyle=\"bold\">";
// Ends inside an open bold text element, so the caller must append the wording and then the
// closing tag.
const char *const kAskRestart = "<text>Are you sure you want to choose the following? </text>\n<text></text>\n"
                                "<text parastyle=\"center\" textstyle=\"bold\">";

} // namespace

// Returns a dialog result code, and callers go on only for mrOk. The hook answers first if one is
// set, then the problem; the plain message box serves only when there is neither.
int TQMXProblemPanelBase::ConfirmHint(const QString &markup)
{
    if (ConfirmHintHook)
        return ConfirmHintHook(markup);
    if (m_problem)
        return m_problem->ConfirmHint(markup);
    return Ui::service().messageDlg(TQMXUiFeedback::PlainText(markup), MsgKind::Confirmation, mbOK | mbCancel, {},
                                    this);
}

TfrmPointDetails *TQMXProblemPanelBase::PointDetails() const { return m_pointDetails; }

int TQMXProblemPanelBase::SocraticPointsLeft() const { return m_problem ? m_problem->GetSocraticPointsLeft() : 0; }

// The list holds pointers to hints that belong to the current step, so the caller must not delete
// them. It is empty without a problem or a Socratic step. The order built here is the order
// ChooseHint adds them to the menu.
QList<TQMXSocraticHint *> TQMXProblemPanelBase::OfferedHints() const
{
    QList<TQMXSocraticHint *> offered;
    TQMXSocraticStep *socratic = m_problem ? m_problem->CurrentSocratic() : nullptr;
    if (!socratic)
        return offered;
    for (int i = 0; i < socratic->GetHintCount(); ++i)
        if (!socratic->GetHint(i)->Used)
            offered << socratic->GetHint(i);
    // These hints join only once the step has been checked. A blank condition counts as met; any
    // other is evaluated afresh on each call.
    if (m_problem->StepChecked)
        for (int i = 0; i < socratic->GetHintIncCount(); ++i) {
            TQMXSocraticHint *hint = socratic->GetHintInc(i);
            if (!hint->Used && (hint->Condition.trimmed().isEmpty() ||
                                m_problem->ConditionEvaluator().ConditionHolds(m_problem, hint->Condition)))
                offered << hint;
        }
    // RestartForHalfPoints sets the multiplier to 0.5, which withdraws this entry afterwards. The
    // exact comparison works because 1.0 and 0.5 are both represented exactly in a double.
    if (m_problem->PointMultiplier == 1.0)
        offered << &socratic->RestartHint;
    // Offered whenever it has a target; unlike the step's listed hints, its Used flag is not
    // consulted.
    if (!socratic->SolutionHint.Nav.isEmpty())
        offered << &socratic->SolutionHint;
    return offered;
}

TfrmHintMenu *TQMXProblemPanelBase::ChooseHint(QPoint corner)
{
    // The earlier menu closes before the new list is tested, so it goes even when nothing is left
    // to offer and null is returned.
    if (m_hintMenu)
        m_hintMenu->close();
    const QList<TQMXSocraticHint *> hints = OfferedHints();
    if (hints.isEmpty())
        return nullptr;
    auto *menu = new TfrmHintMenu(this);
    for (TQMXSocraticHint *hint : hints)
        menu->AddHint(hint);
    menu->OnHintChosen = [this](TfrmHintMenu *m, TQMXSocraticHint *hint) { HintChosen(m, hint); };
    m_hintMenu = menu;
    menu->ShowAt(corner.x(), corner.y());
    return menu;
}

void TQMXProblemPanelBase::HintChosen(TfrmHintMenu *, TQMXSocraticHint *hint)
{
    if (!m_problem || !hint)
        return;
    const int points = hint->GetPoints();
    // Handled before the cost prompt because the restart asks its own question; otherwise the
    // student could be asked twice.
    if (hint->IsRestart()) {
        RestartForHalfPoints();
        return;
    }
    if (points > 0) {
        // The hint's text is escaped so that a character such as < in it cannot break the markup.
        // A hint costing 5 adds "5 points will be deducted from your remaining points."
        const QString markup = QString::fromLatin1(kAskHint) + hint->GetText().toHtmlEscaped() +
                               QStringLiteral("</text>\n<text></text>\n<text>") + QString::number(points) +
                               QStringLiteral(" points will be deducted from your remaining points.</text>\n<text></text>");
        if (ConfirmHint(markup) != mrOk)
            return;
    }
    // The feedback on the wrong answer goes once the hint is taken (a costly
    // hint's confirmation has closed it already).
    m_problem->Feedback().CloseFeedback();
    // If choosing fails, the link is not followed and the point details are not updated; the error
    // is shown and the frame is still updated.
    try {
        hint->Choose();
        if (hint->Link)
            m_problem->Hooks.DoLinkClicked(hint->Nav, hint->GetSummary());
        UpdatePointDetails();
    } catch (const QbException &e) {
        Ui::service().messageDlg(e.message(), MsgKind::Error, mbOK, {}, this);
    } catch (const std::exception &e) {
        Ui::service().messageDlg(QString::fromUtf8(e.what()), MsgKind::Error, mbOK, {}, this);
    }
    UpdateFrame();
}

void TQMXProblemPanelBase::RestartForHalfPoints()
{
    if (!m_problem)
        return;
    const QString markup = QString::fromLatin1(kAskRestart) + QString::fromLatin1(TQMXSocraticStep::kRestartText) +
                           QStringLiteral("</text>\n<text></text>");
    // Nothing has been changed yet, so declining leaves the exercise as it was.
    if (ConfirmHint(markup) != mrOk)
        return;
    TQMXProblem &p = *m_problem;
    p.PointMultiplier = 0.5;
    if (m_pointDetails)
        m_pointDetails->Reset();
    else
        p.ClearSocraticPoints();
    p.ResetSocraticProgress();
    p.UsingInitialValues = qmxRandomValues;
    p.Attempted = false;
    // New values must be drawn before StartOver, which lays the problem out again without drawing
    // any.
    p.ObjectManager()->RegenerateValues();
    StartOver();
    UpdateFrame();
    // Recorded last because StartOver switches the problem's Recording mode off while it
    // redisplays and restores it on return.
    if (m_problem)
        m_problem->RecordSocraticNavigation(QString::fromLatin1(TQMXSocraticStep::kRestartTarget));
}

void TQMXProblemPanelBase::UpdatePointDetails()
{
    // The popup is created hidden on first use; from then on a restart goes through its Reset
    // instead of clearing the problem's points directly.
    if (!m_pointDetails) {
        m_pointDetails = new TfrmPointDetails(this);
        m_pointDetails->hide();
    } else {
        m_pointDetails->MarkForRebuild();
    }
    m_pointDetails->SetProblem(m_problem);
}
