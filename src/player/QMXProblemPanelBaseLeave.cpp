// Leaving an item: recording the current answer of a test question, and
// the warning before an unfinished exercise, test question or homework item
// is left (the control's StoreQuestion, NotCompleted and
// CheckProblemComplete, and navigation).
#include "player/QMXProblemPanelBase.h"

#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"

#include <QPointer>

namespace {

const char *const kTestIncomplete =
    "You have not completed all parts of this exercise.\r\n\r\nDo you want to complete this exercise now?";
const char *const kNoCreditYet =
    "Warning! You will not receive credit for this exercise until you have:\r\n\r\n"
    "             1. Answered all parts\r\n"
    "             2. Clicked Check Answer for each part\r\n\r\n"
    "Do you want to complete this exercise now?";

} // namespace

bool TQMXProblemPanelBase::RecordCurrentAnswer()
{
    if (!m_problem || ReviewMode() || !TestMode)
        return true;
    if (KeepsUnreadSavedWork())
        return true;
    return m_problem->QueryResult(false) != 0;
}

bool TQMXProblemPanelBase::KeepsUnreadSavedWork()
{
    // Saved work the server may still hold, which could not be fetched or
    // read, is not replaced by the blank problem shown in its place: the
    // item is recorded only once the student has answered something.
    return m_problem && m_problem->Host.SavedWorkUnread && !m_problem->Answered && !m_problem->AnyAnswered();
}

bool TQMXProblemPanelBase::NeedsCompletionWarning() const
{
    if (!m_problem || m_problem->State == psComplete)
        return false;
    if (HomeworkMode && ReviewMode())
        return false;
    return m_problem->Answered || m_problem->AnyAnswered();
}

bool TQMXProblemPanelBase::ConfirmIncomplete(bool recordWhenLeaving)
{
    if (TestMode) {
        if (!m_problem || ReviewMode() || !m_problem->AnyAnswered() || m_problem->AllAnswered())
            return true;
        return Ui::service().messageDlg(QString::fromLatin1(kTestIncomplete), MsgKind::Warning, mbYes | mbNo) != mrYes;
    }
    if (!NeedsCompletionWarning())
        return true;
    // The box runs events; the panel may go while it is open.
    QPointer<TQMXProblemPanelBase> self(this);
    const bool stay =
        Ui::service().messageDlg(QString::fromLatin1(kNoCreditYet), MsgKind::Warning, mbYes | mbNo) == mrYes;
    if (!self)
        return !stay;
    if (!stay && HomeworkMode && m_problem && m_problem->State != psComplete && recordWhenLeaving)
        CheckHomeworkComplete();
    return !stay;
}
