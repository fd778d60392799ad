// A detour of a guided-solution step: further steps that explain the step in
// more detail, shown only when the student asks for them.
#pragma once

#include "platform/xml/XmlDom.h"

#include <QString>
#include <memory>
#include <vector>

class TQMXStep;
class TQMXDetour;

struct TQMXDetourStep {
    TQMXDetour *Detour = nullptr;
    QString StepName;
};

class TQMXDetour
{
public:
    explicit TQMXDetour(TQMXStep *step) : m_step(step) {}

    TQMXStep *Step() const { return m_step; }
    // Index of the detour step shown last.
    int CurrentIndex = -1;

    TQMXDetourStep *AddStep(const QString &name);
    void DeleteStepAt(int index);
    int GetStepCount() const { return int(m_steps.size()); }
    TQMXDetourStep *GetDetourStep(int index) const;
    int IndexOfStep(const QString &name) const;
    void RemoveStep(const QString &name);
    void RenameStep(const QString &oldName, const QString &newName);
    // At least one detour step with a name.
    bool NamesSteps() const;

    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;

private:
    TQMXStep *m_step;
    std::vector<std::unique_ptr<TQMXDetourStep>> m_steps;
};
