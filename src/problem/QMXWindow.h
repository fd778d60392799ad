// A window of the "windows" section: an ordered list of steps.
#pragma once

#include "problem/QMXDetour.h"
#include "problem/QMXElement.h"
#include "problem/QMXMessage.h"
#include "problem/QMXStep.h"
#include <QPointer>
#include <memory>
#include <vector>

class TQMXWindowManager;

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
    QMX_NAME_NOTICES

private:
    void placeStep(TQMXStep *step, int &position, int depth, QSet<TQMXStep *> &placed);
    std::vector<std::unique_ptr<TQMXStep>> m_steps;
};
