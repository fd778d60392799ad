// The panel's side of the drawing-tool palette: it follows the graph in
// drawing mode that last had the focus (or, before any had, the problem's
// first drawing answer's graph), offers that graph's tools, and hides when
// no graph of the problem takes drawing.
#include "player/QMXProblemPanelBase.h"

#include "graphing/xy/FormGraphPalette.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectContracts.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QScopedValueRollback>

TfrmGraphPalette *TQMXProblemPanelBase::GraphPalette() const { return m_graphPalette; }

void TQMXProblemPanelBase::InitGraphPalette()
{
    m_graphPalette = CreateGraphPalette();
    if (!m_graphPalette)
        return;
    m_graphPalette->hide();
}

TQMXXYGraphControl *TQMXProblemPanelBase::ActiveGraphControl() const
{
    if (!m_problem)
        return nullptr;
    TQMXObjectManager *objects = m_problem->ObjectManager();
    for (int i = 0; objects && i < objects->GetObjectCount(); ++i) {
        TQMXNamedObject *object = objects->GetObject(i);
        auto *drawing = dynamic_cast<IQMXDrawingAnswer *>(object);
        if (!drawing || !drawing->IsDrawingMode(nullptr))
            continue;
        if (auto *graph = qobject_cast<TQMXXYGraphControl *>(object->GetFocusControl(nullptr));
            graph && isAncestorOf(graph))
            return graph;
    }
    return nullptr;
}

void TQMXProblemPanelBase::TrackGraphControl(TQMXXYGraphControl *control)
{
    if (control == m_trackedGraph)
        return;
    m_trackedGraph = control && control->GetEditMode() ? control : nullptr;
    UpdateGraphPalette();
}

void TQMXProblemPanelBase::UpdateGraphPalette()
{
    TfrmGraphPalette *palette = m_graphPalette;
    if (!palette || Printing || (m_problem && m_problem->SocraticReplaying) || m_updatingGraphPalette)
        return;
    // Attaching and detaching change the managers' tools, which the
    // problem hears of and reports back here.
    const QScopedValueRollback<bool> guard(m_updatingGraphPalette, true);
    TQMXXYGraphControl *graph = nullptr;
    if (m_problem && !m_problem->Modes.ReviewMode) {
        graph = m_trackedGraph && m_trackedGraph->GetEditMode() && isAncestorOf(m_trackedGraph) ? m_trackedGraph.data()
                                                                                              : ActiveGraphControl();
    }
    if (graph) {
        palette->SetManager(graph->Manager());
        graph->Palette = palette;
        QPointer<TQMXProblemPanelBase> self(this);
        palette->OnHelp = [self](TfrmGraphPalette *) {
            if (self)
                self->GraphHelp();
        };
        palette->UpdateButtons();
        palette->show();
        palette->raise();
    } else {
        palette->hide();
        palette->SetManager(nullptr);
    }
}

void TQMXProblemPanelBase::GraphHelp()
{
    if (OnGraphHelp)
        OnGraphHelp();
}
