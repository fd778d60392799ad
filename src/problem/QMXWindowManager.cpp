#include "problem/QMXWindowManager.h"
#include "problem/QMXStep.h"
#include "problem/QMXWindow.h"
#include "problem/AttrParsers.h"
#include "problem/QMXController.h"
#include "problem/QMXProblem.h"
#include <QSet>
#include <QRegularExpression>

TQMXWindowManager::TQMXWindowManager(TQMXElement *owner) : TQMXElement(owner) {}
TQMXWindowManager::~TQMXWindowManager() = default;

TQMXWindow *TQMXWindowManager::AddWindow()
{
    m_windows.push_back(std::make_unique<TQMXWindow>(this));
    return m_windows.back().get();
}

TQMXWindow *TQMXWindowManager::GetWindow(int index) const
{
    return index >= 0 && index < GetWindowCount() ? m_windows[size_t(index)].get() : nullptr;
}

TQMXStep *TQMXWindowManager::FindStep(const QString &name) const
{
    for (int w = GetWindowCount() - 1; w >= 0; --w) {
        TQMXWindow *window = m_windows[size_t(w)].get();
        int i = window->IndexOfStep(name);
        if (i >= 0)
            return window->GetStep(i);
    }
    return nullptr;
}

void TQMXWindowManager::DeleteStep(TQMXStep *step)
{
    if (step)
        step->GetWindow()->DeleteStep(step);
}

void TQMXWindowManager::ReadXml(const xml::XmlElement &element)
{
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("window"))
            AddWindow()->ReadXml(child);
}

void TQMXWindowManager::WriteXml(xml::XmlElement &element)
{
    for (const auto &w : m_windows) {
        xml::XmlElement e = element.appendElement(QStringLiteral("window"));
        w->WriteXml(e);
    }
}

void TQMXWindowManager::StepNameChanged(const QString &oldName, const QString &newName)
{
    for (const auto &w : m_windows)
        w->StepNameChanged(oldName, newName);
}

void TQMXWindowManager::ObjectNameChanged(const QString &oldName, const QString &newName)
{
    for (const auto &w : m_windows)
        w->ObjectNameChanged(oldName, newName);
}

void TQMXWindowManager::StepDeleted(const QString &name)
{
    for (const auto &w : m_windows)
        w->StepDeleted(name);
}

void TQMXWindowManager::ImportFromExercise(TQMXProblem *exercise)
{
    TQMXProblem *problem = GetProblem();
    if (!problem || !exercise)
        return;
    for (const auto &w : m_windows)
        for (int i = 0; i < w->GetStepCount(); ++i) {
            TQMXStep *step = w->GetStep(i);
            if (!step->Import)
                continue;
            if (auto *source = dynamic_cast<TQMXStep *>(exercise->FindStep(step->Name())))
                step->Content = source->Content;
            else
                problem->LogMessage(QStringLiteral("Could not find step <") + step->Name() +
                                    QStringLiteral("> in exercise to import into GS"));
        }
}

void TQMXWindowManager::RemoveDetourActions()
{
    TQMXController *controller = GetProblem() ? GetProblem()->GetController() : nullptr;
    if (!controller)
        return;
    for (const auto &w : m_windows)
        for (int i = 0; i < w->GetStepCount(); ++i) {
            TQMXStep *step = w->GetStep(i);
            if (!step->HasDetour())
                continue;
            for (int d = 0; d < step->Detour()->GetStepCount(); ++d)
                controller->DeleteStepAction(step->Detour()->GetDetourStep(d)->StepName);
        }
}

void TQMXWindowManager::ReorderSteps()
{
    if (m_reordering)
        return;
    m_reordering = true;
    try {
        RemoveDetourActions();
        QStringList names;
        if (TQMXController *controller = GetProblem() ? GetProblem()->GetController() : nullptr)
            controller->GetStepNames(names);
        for (const auto &w : m_windows)
            w->ReorderSteps(names);
    } catch (...) {
        m_reordering = false;
        throw;
    }
    m_reordering = false;
}
