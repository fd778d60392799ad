/*
 * Plays a list of display actions in order, with Position as the index of the next one to run.
 * RunNextAction first serves the detour on top of the stack and turns to the main list only when
 * no detour has a step left. Both paths show their step through the problem's ShowStep, whose
 * result says whether to stop. Adding or deleting an action also has the window manager reorder
 * its steps.
 */
#include "problem/QMXController.h"

#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

TQMXAction::TQMXAction(TQMXController *controller) : TQMXElement(controller) {}

bool TQMXDisplayAction::Execute()
{
    TQMXProblem *problem = GetProblem();
    // Without a problem there is nothing to show, so the answer is to stop.
    return problem ? problem->ShowStep(StepName, QString(), false) : true;
}

void TQMXDisplayAction::StepNameChanged(const QString &oldName, const QString &newName)
{
    if (StepName.compare(oldName, Qt::CaseInsensitive) == 0)
        StepName = newName;
}

TQMXController::TQMXController(TQMXElement *owner) : TQMXElement(owner) {}
TQMXController::~TQMXController() = default;

void TQMXController::ReadXml(const xml::XmlElement &element)
{
    for (xml::XmlNode node = element.firstChild(); node; node = node.nextSibling()) {
        xml::XmlElement child = node.toElement();
        if (!child.isNull() && child.hasTag("display")) {
            m_actions.push_back(std::make_unique<TQMXDisplayAction>(this));
            m_actions.back()->ReadXml(child);
        } else {
            ReportUnknownNode(node);
        }
    }
    Position = 0;
}

void TQMXController::WriteXml(xml::XmlElement &element)
{
    for (const auto &a : m_actions) {
        xml::XmlElement e = element.appendElement(QStringLiteral("display"));
        a->WriteXml(e);
    }
}

void TQMXController::StepNameChanged(const QString &oldName, const QString &newName)
{
    for (const auto &a : m_actions)
        a->StepNameChanged(oldName, newName);
}

TQMXAction *TQMXController::GetAction(int index) const
{
    return index >= 0 && index < GetActionCount() ? m_actions[size_t(index)].get() : nullptr;
}

TQMXDisplayAction *TQMXController::AddDisplayAction(const QString &stepName)
{
    auto action = std::make_unique<TQMXDisplayAction>(this);
    action->StepName = stepName;
    m_actions.push_back(std::move(action));
    reorder();
    // The cast relies on the last entry still being the display action appended above, so reorder
    // must not change the end of this list.
    return static_cast<TQMXDisplayAction *>(m_actions.back().get());
}

int TQMXController::IndexOfStep(const QString &name) const
{
    for (int i = 0; i < GetActionCount(); ++i)
        if (auto *d = dynamic_cast<TQMXDisplayAction *>(m_actions[size_t(i)].get()))
            if (d->StepName.compare(name, Qt::CaseInsensitive) == 0)
                return i;
    return -1;
}

void TQMXController::reorder()
{
    if (TQMXProblem *problem = GetProblem())
        if (TQMXWindowManager *wm = problem->GetWindowManager())
            wm->ReorderSteps();
}

void TQMXController::DeleteAction(int index)
{
    if (index < 0 || index >= GetActionCount())
        return;
    m_actions.erase(m_actions.begin() + index);
    // Position counts the actions already run, so deleting one of those moves it down. With
    // Position 3, deleting index 1 gives 2 and the same action is still next; deleting index 3
    // leaves 3, which is now the action that followed.
    if (Position > index)
        --Position;
    reorder();
}

void TQMXController::DeleteStepAction(const QString &name)
{
    int i = IndexOfStep(name);
    if (i != -1)
        DeleteAction(i);
}

void TQMXController::GetStepNames(QStringList &list) const
{
    list.clear();
    for (const auto &a : m_actions)
        list.append(a->GetText());
}

bool TQMXController::NextDetourStep(bool &stop)
{
    // Used below without a null check: RunNextAction calls this only once it has a problem.
    TQMXProblem *problem = GetProblem();
    // Works from the innermost detour outwards: one with no further step is popped and the one
    // beneath it gets its turn. CurrentIndex starts at -1, so a detour of two steps shows index 0,
    // then index 1, and is popped on the third call. False means the stack is empty and the main
    // list may go on.
    while (TQMXStep *top = TopDetour()) {
        TQMXDetour *detour = top->Detour();
        if (detour && detour->CurrentIndex + 1 < detour->GetStepCount()) {
            ++detour->CurrentIndex;
            stop = problem->ShowStep(detour->GetDetourStep(detour->CurrentIndex)->StepName, QString(), false);
            return true;
        }
        PopDetour();
    }
    return false;
}

bool TQMXController::RunNextAction()
{
    TQMXProblem *problem = GetProblem();
    if (!problem)
        return true;
    bool stop = false;
    if (NextDetourStep(stop))
        return stop;
    if (Position >= GetActionCount()) {
        // The script is used up. A test item outside review mode still waits for input; in the
        // other cases the problem is complete.
        problem->SetState(problem->Modes.TestItem && !problem->Modes.ReviewMode ? psWaitingInput : psComplete);
        return true;
    }
    TQMXAction *action = m_actions[size_t(Position)].get();
    // Moved on before the action runs, so an exception from Execute does not make the next call
    // repeat the same action.
    ++Position;
    stop = action->Execute();
    // In these modes a step that would wait does not halt the run; the stop comes from the call
    // that finds no action left.
    if (problem->Modes.TestItem || problem->Modes.KeepStepContent || problem->Unroll)
        stop = false;
    // Plain unrolling stops together with the last action instead of one call later. Of three
    // actions the first two return false, and the third, with Position now 3, returns true.
    if (problem->Unroll && !problem->Modes.TestItem && !problem->Modes.KeepStepContent)
        stop = Position >= GetActionCount();
    return stop;
}
