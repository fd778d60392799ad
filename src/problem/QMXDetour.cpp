/*
 * Keeps the ordered steps of one detour, each owned here and pointing back to it. A step is known
 * only by its name, compared without regard to case, so a step renamed elsewhere has to be passed
 * to RenameStep to stay matched.
 */
#include "problem/QMXDetour.h"

TQMXDetourStep *TQMXDetour::AddStep(const QString &name)
{
    auto step = std::make_unique<TQMXDetourStep>();
    step->Detour = this;
    step->StepName = name;
    m_steps.push_back(std::move(step));
    return m_steps.back().get();
}

void TQMXDetour::DeleteStepAt(int index)
{
    if (index >= 0 && index < GetStepCount())
        m_steps.erase(m_steps.begin() + index);
}

TQMXDetourStep *TQMXDetour::GetDetourStep(int index) const
{
    return index >= 0 && index < GetStepCount() ? m_steps[size_t(index)].get() : nullptr;
}

int TQMXDetour::IndexOfStep(const QString &name) const
{
    for (int i = 0; i < GetStepCount(); ++i)
        if (m_steps[size_t(i)]->StepName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TQMXDetour::RemoveStep(const QString &name)
{
    // Removes only the first match, whereas RenameStep changes each match; AddStep does not refuse
    // a repeated name.
    int i = IndexOfStep(name);
    if (i >= 0)
        DeleteStepAt(i);
}

void TQMXDetour::RenameStep(const QString &oldName, const QString &newName)
{
    for (auto &s : m_steps)
        if (s->StepName.compare(oldName, Qt::CaseInsensitive) == 0)
            s->StepName = newName;
}

bool TQMXDetour::NamesSteps() const
{
    for (const auto &s : m_steps)
        if (!s->StepName.isEmpty())
            return true;
    return false;
}

void TQMXDetour::ReadXml(const xml::XmlElement &element)
{
    // Adds to the steps already held; nothing is cleared first.
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("step"))
            AddStep(child.attribute("name"));
}

void TQMXDetour::WriteXml(xml::XmlElement &element) const
{
    // Unnamed steps are left out, so "a", "" and "b" are written as two elements and "b" reads
    // back at index 1 instead of 2.
    for (const auto &s : m_steps)
        if (!s->StepName.isEmpty())
            element.appendElement(QStringLiteral("step")).setAttribute("name", s->StepName);
}
