// A step of a window: a named piece of rich text with its own feedback
// messages and, in a guided solution, a detour; the controller shows steps
// one after another in the frames the layout gives each window.
#pragma once

#include "platform/hosted/HostedControl.h"
#include "problem/QMXDetour.h"
#include "problem/QMXElement.h"
#include "problem/QMXMessage.h"
#include <QPointer>
#include <memory>
#include <vector>

// The notices of a step renamed or deleted and of an object renamed, as an
// element that holds what names them (its messages and detour, or its
// steps) passes them on. Declared once here; the step and the window say
// QMX_NAME_NOTICES in their public part.
#define QMX_NAME_NOTICES                                                                                             \
    void StepNameChanged(const QString &oldName, const QString &newName) override;                                   \
    void StepDeleted(const QString &name) override;                                                                  \
    void ObjectNameChanged(const QString &oldName, const QString &newName) override;

class QWidget;
class TQMXWindow;
class TQMXSocraticStep;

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
    // Part of the text was left out (too large or too deeply nested): answers
    // may be missing, so the step never grades as answered.
    bool CutShort = false;
    // An answer placed in it can never be given (CannotBeAnswered); when no
    // other answer is left, the step cannot be answered at all.
    bool HasBrokenAnswers = false;
    bool Unanswerable = false;
    bool Import = false;
    TQMXStepLineMode NewLineMode = slmAddBlank;
    int DetourLevel = 0;
    bool DetourTaken = false;
    // The editor showing the step while the problem text is edited.
    hosted::WidgetRef View;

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
    // The step belongs to a guided solution, where detours name steps.
    bool InGuidedSolution();
    // The step's Socratic data (hints, the next step of the chain).
    TQMXSocraticStep &Socratic() const { return *m_socratic; }
    // Makes every hint of the step available again before it is shown.
    void ResetSocratic();
    // The step ends a Socratic path: it offers no hints, placed no graded
    // control, and its chain goes nowhere else.
    bool EndsSocraticPath() const;

    bool IsStep() const override { return true; }
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    QMX_NAME_NOTICES

private:
    std::vector<std::unique_ptr<TQMXMessage>> m_wrongMessages;
    std::unique_ptr<TQMXMessage> m_finalMessage;
    std::unique_ptr<TQMXMessage> m_correctMessage;
    std::unique_ptr<TQMXDetour> m_detour;
    std::unique_ptr<TQMXSocraticStep> m_socratic;
};
