// The "windows" section: the window manager and its windows.
#pragma once

#include "problem/QMXDetour.h"
#include "problem/QMXElement.h"
#include "problem/QMXMessage.h"
#include <QPointer>
#include <memory>
#include <vector>

class TQMXWindow;
class TQMXStep;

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
    // The names of the steps whose detour the student took (DetourTaken),
    // window by window in step order.
    QStringList TakenDetours() const;
    // A new display starts the work afresh: no detour is taken yet.
    void ForgetTakenDetours();

private:
    std::vector<std::unique_ptr<TQMXWindow>> m_windows;
    bool m_reordering = false;
};
