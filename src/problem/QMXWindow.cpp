/*
 * Keeps one window's steps in an owning vector whose order is the step order used for lookup,
 * writing and reordering. Reading appends a step for each step element, and rename and delete
 * notices are passed on to each step in turn. Deleting a step first detaches it from the problem
 * and the controller, then frees it, then announces its name. ReorderSteps takes the wanted names
 * and lets placeStep move each step found, followed by the steps of its detour, to the front part
 * of the vector.
 */
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"
#include "problem/QMXWindowManager.h"
#include "problem/AttrParsers.h"
#include "problem/QMXController.h"
#include "problem/QMXProblem.h"
#include <QSet>
#include <QRegularExpression>

TQMXWindow::TQMXWindow(TQMXWindowManager *manager) : TQMXElement(manager) {}
TQMXWindow::~TQMXWindow() = default;

TQMXStep *TQMXWindow::GetStep(int index) const
{
    return index >= 0 && index < GetStepCount() ? m_steps[size_t(index)].get() : nullptr;
}

TQMXStep *TQMXWindow::AddStep(const QString &name)
{
    // The vector owns steps through pointers, so the address returned here stays valid when
    // m_steps grows or its steps are moved.
    m_steps.push_back(std::make_unique<TQMXStep>(this));
    TQMXStep *step = m_steps.back().get();
    if (!name.isEmpty())
        step->SetName(name);
    return step;
}

int TQMXWindow::IndexOfStep(const QString &name) const
{
    for (int i = 0; i < GetStepCount(); ++i)
        if (m_steps[size_t(i)]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TQMXWindow::IndexOf(const TQMXStep *step) const
{
    for (int i = 0; i < GetStepCount(); ++i)
        if (m_steps[size_t(i)].get() == step)
            return i;
    return -1;
}

// The target is an index in the list after removal: with A B C D, moving 0 to 2 gives B C A D. Bad
// indexes change nothing.
void TQMXWindow::MoveStep(int from, int to)
{
    if (from < 0 || from >= GetStepCount() || to < 0 || to >= GetStepCount() || from == to)
        return;
    auto step = std::move(m_steps[size_t(from)]);
    m_steps.erase(m_steps.begin() + from);
    m_steps.insert(m_steps.begin() + to, std::move(step));
}

void TQMXWindow::DeleteStep(TQMXStep *step)
{
    int i = IndexOf(step);
    if (i < 0)
        return;
    // Copied now, because the step is freed before the deletion is announced.
    const QString name = step->Name();
    TQMXProblem *problem = GetProblem();
    if (problem) {
        problem->UnregisterElement(step);
        // Nothing keeps pointing at the freed step.
        if (problem->CurrentStep == step)
            problem->CurrentStep = nullptr;
        if (TQMXController *controller = problem->GetController())
            controller->ForgetDetour(step);
    }
    m_steps.erase(m_steps.begin() + i);
    if (problem && !name.isEmpty())
        problem->StepDeleted(name);
}

TQMXStep *TQMXWindow::FindDetourParent(const QString &name) const
{
    for (const auto &s : m_steps)
        if (s->InGuidedSolution() && s->Detour() && s->Detour()->IndexOfStep(name) >= 0)
            return s.get();
    return nullptr;
}

// With steps A B C D, names A and D, and a detour of A naming C, the result is A C D B: C gets
// level 1, and B, which is not placed, keeps its old level and trails.
void TQMXWindow::placeStep(TQMXStep *step, int &position, int depth, QSet<TQMXStep *> &placed)
{
    // A step is placed once: a detour that names its own step, or two detours
    // naming each other, cannot make the ordering recurse without end.
    if (placed.contains(step))
        return;
    placed.insert(step);
    step->DetourLevel = depth;
    // Looked up afresh, since earlier placements shift indexes; an unplaced step sits at or after
    // position, so placed ones keep their places.
    MoveStep(IndexOf(step), position);
    ++position;
    if (step->HasDetour()) {
        TQMXDetour *detour = step->Detour();
        for (int i = 0; i < detour->GetStepCount(); ++i) {
            int j = IndexOfStep(detour->GetDetourStep(i)->StepName);
            if (j >= 0)
                placeStep(GetStep(j), position, depth + 1, placed);
        }
    }
}

void TQMXWindow::ReorderSteps(const QStringList &names)
{
    int position = 0;
    QSet<TQMXStep *> placed;
    for (const QString &name : names) {
        int j = IndexOfStep(name);
        if (j >= 0)
            placeStep(GetStep(j), position, 0, placed);
    }
}

void TQMXWindow::ReadXml(const xml::XmlElement &element)
{
    SetNameFromXml(element.attribute("name"));
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("step"))
            AddStep()->ReadXml(child);
}

void TQMXWindow::WriteXml(xml::XmlElement &element)
{
    element.setAttribute("name", Name());
    for (const auto &s : m_steps) {
        xml::XmlElement e = element.appendElement(QStringLiteral("step"));
        s->WriteXml(e);
    }
}

void TQMXWindow::StepNameChanged(const QString &oldName, const QString &newName)
{
    for (const auto &s : m_steps)
        s->StepNameChanged(oldName, newName);
}

void TQMXWindow::StepDeleted(const QString &name)
{
    for (const auto &s : m_steps)
        s->StepDeleted(name);
}

void TQMXWindow::ObjectNameChanged(const QString &oldName, const QString &newName)
{
    for (const auto &s : m_steps)
        s->ObjectNameChanged(oldName, newName);
}
