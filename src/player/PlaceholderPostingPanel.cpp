/*
 * Adapts a panel's named settings to the posting interface, so posting and clock code can read
 * modes and limits and write back state without a real problem. Reads and writes pass through
 * three small helpers that tolerate a missing panel. Submitting a test posts a result code, raises
 * the panel's event and then switches to review mode, which blocks a second submission.
 */
#include "PlaceholderPostingPanel.h"

#include "QMXProblemPanel.h"

bool TPlaceholderPostingPanel::flag(const char *name) const
{
    // The QPointer turns null once the panel is destroyed, so a late read gives false instead of
    // touching freed memory.
    return m_panel && m_panel->setting(QString::fromLatin1(name), false).toBool();
}

int TPlaceholderPostingPanel::number(const char *name) const
{
    return m_panel ? m_panel->setting(QString::fromLatin1(name), 0).toInt() : 0;
}

void TPlaceholderPostingPanel::set(const char *name, const QVariant &value)
{
    if (m_panel)
        m_panel->setSetting(QString::fromLatin1(name), value);
}

bool TPlaceholderPostingPanel::TestMode() const { return flag("TestMode"); }
bool TPlaceholderPostingPanel::HomeworkMode() const { return flag("HomeworkMode"); }
bool TPlaceholderPostingPanel::ReviewMode() const { return flag("ReviewMode"); }
bool TPlaceholderPostingPanel::PartialCredit() const { return flag("PartialCredit"); }
void TPlaceholderPostingPanel::SetHandedIn(bool value) { set("HandedIn", value); }
void TPlaceholderPostingPanel::SetAllowReview(bool value) { set("AllowReview", value); }
void TPlaceholderPostingPanel::SetShowPrint(bool value) { set("ShowPrint", value); }

QString TPlaceholderPostingPanel::SummaryDate() const
{
    return m_panel ? m_panel->setting(QStringLiteral("SummaryDate")).toString() : QString();
}

void TPlaceholderPostingPanel::SetSummaryDate(const QString &value) { set("SummaryDate", value); }
int TPlaceholderPostingPanel::TimeLimit() const { return number("TimeLimit"); }
int TPlaceholderPostingPanel::WarningLimit() const { return number("WarningLimit"); }
int TPlaceholderPostingPanel::TimeSpent() const { return number("TimeSpent"); }
void TPlaceholderPostingPanel::SetTimeSpent(int seconds) { set("TimeSpent", seconds); }
void TPlaceholderPostingPanel::ShowClock(int seconds) { set("ClockSeconds", seconds); }
// Shares its setting with SubmitTest, which therefore returns early after this call.
void TPlaceholderPostingPanel::ShowHandedIn() { set("ReviewMode", true); }

void TPlaceholderPostingPanel::SubmitTest(bool outOfTime)
{
    if (ReviewMode())
        return; // submitted already: nothing is posted twice
    // There is no problem on show, but the submission is still posted.
    if (RecordSubmission)
        RecordSubmission(nullptr, outOfTime ? 1001 : 1000);
    // ReviewMode is set only after this returns, so an exception from posting or from the handler
    // leaves the test open for another try.
    RaiseSubmitTest();
    set("ReviewMode", true);
}

void TPlaceholderPostingPanel::RaiseSubmitTest()
{
    if (m_panel && m_panel->OnSubmitTest)
        m_panel->OnSubmitTest();
}
