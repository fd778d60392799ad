// The "controller" section: the problem's script of what appears when. Each
// display action shows one step; the problem runs actions until one shows a
// step that waits, and the controller marks the problem complete when all
// have run. The controller also keeps the stack of detours in progress so
// the main flow resumes after a detour's steps.
#pragma once

#include "problem/QMXElement.h"

#include <QList>
#include <memory>
#include <vector>

class TQMXStep;
class TQMXController;

class TQMXAction : public TQMXElement
{
public:
    explicit TQMXAction(TQMXController *controller);
    virtual QString GetText() const = 0;
    // True when the problem must stop and wait after the action.
    virtual bool Execute() = 0;
};

class TQMXDisplayAction : public TQMXAction
{
public:
    using TQMXAction::TQMXAction;
    QString StepName;
    QString GetText() const override { return StepName; }
    bool Execute() override;
    void ReadXml(const xml::XmlElement &element) override { StepName = element.attribute("step"); }
    void WriteXml(xml::XmlElement &element) override { element.setAttribute("step", StepName); }
    void StepNameChanged(const QString &oldName, const QString &newName) override;
};

class TQMXController : public TQMXElement
{
public:
    explicit TQMXController(TQMXElement *owner);
    ~TQMXController() override;

    int Position = 0;

    void Clear() override { Position = 0; }
    void Rewind() { Position = 0; }
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void StepNameChanged(const QString &oldName, const QString &newName) override;

    int GetActionCount() const { return int(m_actions.size()); }
    TQMXAction *GetAction(int index) const;
    TQMXDisplayAction *AddDisplayAction(const QString &stepName);
    int IndexOfStep(const QString &name) const;
    void DeleteAction(int index);
    void DeleteStepAction(const QString &name);
    void GetStepNames(QStringList &list) const;

    void PushDetour(TQMXStep *step) { m_detourStack.append(step); }
    TQMXStep *TopDetour() const { return m_detourStack.isEmpty() ? nullptr : m_detourStack.last(); }
    TQMXStep *PopDetour() { return m_detourStack.isEmpty() ? nullptr : m_detourStack.takeLast(); }
    void ClearDetours() { m_detourStack.clear(); }
    // Drops a step that is being freed from the detour stack.
    void ForgetDetour(TQMXStep *step) { m_detourStack.removeAll(step); }

    // Runs one action (or the next step of a detour in progress); true when
    // the problem must wait.
    bool RunNextAction();

private:
    bool NextDetourStep(bool &stop);
    void reorder();
    std::vector<std::unique_ptr<TQMXAction>> m_actions;
    QList<TQMXStep *> m_detourStack;
};
