/*
 * Passes events of a problem on to the handlers its host has set, and stores grading records for
 * the host to read later. An event whose handler is unset is dropped without a trace, so callers
 * can raise one without checking first. Link clicks are the exception: the target is checked
 * before the handler is looked at.
 */
#include "problem/QMXProblemHooks.h"

#include "problem/QMXLinks.h"
#include "problem/QMXProblem.h"

void TQMXProblemHooks::DoChange() const
{
    if (OnChange)
        OnChange(m_problem);
}

void TQMXProblemHooks::DoDetour(const QString &stepName) const
{
    if (OnDetour)
        OnDetour(m_problem, stepName);
}

void TQMXProblemHooks::DoLinkClicked(const QString &linkName, const QString &linkText) const
{
    // The check comes first, so a refused target never reaches the host and is logged even when no
    // handler is set.
    if (!QMXLinks::MayOpen(linkName)) {
        m_problem->LogMessage(QStringLiteral("Link refused: only http and https links are opened <") + linkName +
                              QLatin1Char('>'));
        return;
    }
    if (OnLinkClicked)
        OnLinkClicked(m_problem, linkName, linkText);
}

void TQMXProblemHooks::DoGraphHelp() const
{
    if (OnGraphHelp)
        OnGraphHelp(m_problem);
}

void TQMXProblemHooks::DoEditObject(const QString &objectName, QWidget *control) const
{
    if (OnEditObject)
        OnEditObject(objectName, control);
}

void TQMXProblemHooks::DoGraphNotify(int code) const
{
    if (OnGraphNotify)
        OnGraphNotify(m_problem, code);
}

void TQMXProblemHooks::DoUndoChanged(int undoCount, int canUndo) const
{
    if (OnUndoChanged)
        OnUndoChanged(undoCount, canUndo);
}

void TQMXProblemHooks::FocusFirstControl() const
{
    if (OnFocusFirstControl)
        OnFocusFirstControl(m_problem);
}

void TQMXAnswerStats::Add(const TQMXAnswerStatInfo &record)
{
    // Clear drops the whole list, so this also runs for the first record after a Clear; until then
    // Count gives 0 and At has no list to read.
    if (!m_records)
        m_records = std::make_unique<std::vector<TQMXAnswerStatInfo>>();
    m_records->push_back(record);
}
