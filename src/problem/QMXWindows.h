// The "windows" section: the window manager, its windows and their steps.
// A step is a named piece of rich text with its own feedback messages and,
// in a guided solution, a detour; the controller shows steps one after
// another in the frames the layout gives each window.
#pragma once

#include "problem/QMXDetour.h"
#include "problem/QMXElement.h"
#include "problem/QMXMessage.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class TQMXWindow;
class TQMXWindowManager;

enum TQMXStepLineMode { slmAddBlank = 0, slmNextLine = 1, slmSameLine = 2 };

class TQMXStep : public TQMXElement
{
public:
    explicit TQMXStep(TQMXWindow *window);
    ~TQMXStep() override;

    QString Content; // the whole "rvxml" element as text
    bool Pause = false;
    bool ClearFrame = false;
    bool HasGradedControls = false;
    bool Import = false;
    TQMXStepLineMode NewLineMode = slmAddBlank;
    int DetourLevel = 0;
    bool DetourTaken = false;
    // The editor showing the step while the problem text is edited.
    QPointer<QWidget> View;

    TQMXWindow *GetWindow() const;
    int GetWrongMessageCount() const { return int(m_wrongMessages.size()); }
    TQMXMessage *GetWrongMessage(int index) const;
    TQMXMessage *AddWrongMessage();
    TQMXMessage *GetFinalMessage();
    TQMXMessage *GetCorrectMessage();
    TQMXDetour *GetDetour();
    // Without creating them.
    TQMXMessage *FinalMessage() const { return m_finalMessage.get(); }
    TQMXMessage *CorrectMessage() const { return m_correctMessage.get(); }
    TQMXDetour *Detour() const { return m_detour.get(); }
    // A detour that names a step, in a guided solution.
    bool HasDetour();
    // The step's Socratic element as read, kept and written back in a
    // Socratic exercise until the Socratic data has its own reader.
    QString SocraticXml;
    void ResetSocratic() {}

    bool IsStep() const override { return true; }
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void StepNameChanged(const QString &oldName, const QString &newName) override;
    void StepDeleted(const QString &name) override;
    void ObjectNameChanged(const QString &oldName, const QString &newName) override;

private:
    std::vector<std::unique_ptr<TQMXMessage>> m_wrongMessages;
    std::unique_ptr<TQMXMessage> m_finalMessage;
    std::unique_ptr<TQMXMessage> m_correctMessage;
    std::unique_ptr<TQMXDetour> m_detour;
};

class TQMXWindow : public TQMXElement
{
public:
    explicit TQMXWindow(TQMXWindowManager *manager);
    ~TQMXWindow() override;

    int GetStepCount() const { return int(m_steps.size()); }
    TQMXStep *GetStep(int index) const;
    TQMXStep *AddStep(const QString &name = {});
    int IndexOfStep(const QString &name) const;
    int IndexOf(const TQMXStep *step) const;
    void MoveStep(int from, int to);
    void DeleteStep(TQMXStep *step);
    TQMXStep *FindDetourParent(const QString &name) const;
    // Places the named steps first, in the order given, each detour's steps
    // right after their parent (one level deeper).
    void ReorderSteps(const QStringList &names);

    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void StepNameChanged(const QString &oldName, const QString &newName) override;
    void StepDeleted(const QString &name) override;
    void ObjectNameChanged(const QString &oldName, const QString &newName) override;

private:
    void placeStep(TQMXStep *step, int &position, int depth, QSet<TQMXStep *> &placed);
    std::vector<std::unique_ptr<TQMXStep>> m_steps;
};

class TQMXWindowManager : public TQMXElement
{
public:
    explicit TQMXWindowManager(TQMXElement *owner);
    ~TQMXWindowManager() override;

    TQMXWindow *AddWindow();
    int GetWindowCount() const { return int(m_windows.size()); }
    TQMXWindow *GetWindow(int index) const;
    // Searches the windows from the last to the first.
    TQMXStep *FindStep(const QString &name) const;
    void DeleteStep(TQMXStep *step);

    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void StepNameChanged(const QString &oldName, const QString &newName) override;
    void ObjectNameChanged(const QString &oldName, const QString &newName) override;
    void StepDeleted(const QString &name) override;
    void ImportFromExercise(TQMXProblem *exercise) override;

    void RemoveDetourActions();
    void ReorderSteps();

private:
    std::vector<std::unique_ptr<TQMXWindow>> m_windows;
    bool m_reordering = false;
};
