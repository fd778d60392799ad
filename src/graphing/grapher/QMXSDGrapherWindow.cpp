// The drawing grapher's graph window: the student draws on a large copy of
// the graph; OK takes the drawing back into the answer and onto the graph
// in the text, Cancel leaves the answer as it was when the window opened.
//
// The window runs a modal loop, in which anything may happen to the
// problem (the host may even unload it): every pointer to the grapher, its
// graph and the window is held guarded and checked again after the loop.
#include "graphing/xy/FormGraphPalette.h"
#include "graphing/grapher/FormSDGrapher.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

// The frozen answers of the other graphers on the graph in the text (tag
// 1) drawn on the window's graph as well, frozen.
void copyFrozenAnswers(TQMXXYGraph *graph, TQMXSDGrapher *self, TGraphManager *target)
{
    for (int i = 0; i < graph->GetGrapherCount(); ++i) {
        auto *other = qobject_cast<TQMXSDGrapher *>(graph->GetGrapher(i));
        if (!other || other == self || !other->Locked)
            continue;
        for (int k = 0; k < other->GetDrawnObjectCount(); ++k)
            if (IEditableGraphObject *made = other->GetDrawnObject(k)->CreateGraphObject(target))
                made->GetObject()->SetTag(1);
    }
}

// The window at the screen position of the graph's parent, kept on the
// screen: moved left to end at its right edge and up to end at the bottom
// of the work area.
void placeWindow(QWidget *window, QWidget *graphControl)
{
    QWidget *anchor = graphControl->parentWidget() ? graphControl->parentWidget() : graphControl;
    QPoint at = anchor->mapToGlobal(QPoint(0, 0));
    QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        const QSize size = window->frameGeometry().size().expandedTo(window->size());
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
    }
    window->move(at);
}

} // namespace

void TQMXSDGrapher::OpenGraphWindow()
{
    QPointer<TQMXSDGrapher> self(this);
    QPointer<TQMXXYGraphControl> c = GetGraphControl();
    QPointer<TfrmSDGrapher> window = new TfrmSDGrapher(c ? c->window() : nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);

    // Whatever happens, the window goes (later: it may still be handling
    // the event that closed it) and the problem hears that it closed.
    struct Closer {
        QPointer<TQMXSDGrapher> grapher;
        QPointer<TfrmSDGrapher> window;
        ~Closer()
        {
            if (window)
                window->deleteLater();
            TQMXSDGrapher *g = grapher;
            if (!g || !g->WindowOpen)
                return;
            g->WindowOpen = false;
            if (TQMXProblem *problem = g->Problem())
                problem->Hooks.DoChange();
            if (TQMXXYGraphControl *control = g->GetGraphControl(); control && control->GetEditMode())
                control->Manager()->SelectTool(g->GetDrawnObjectCount() > 0 ? tkSelect : tkNone);
        }
    } closer{self, window};

    // The drawing in the text is in DrawnObjects already: its control
    // pushed every change.
    if (c)
        c->Manager()->SelectTool(tkNone);
    TQMXXYGraphControl *big = window->Graph();
    if (TQMXXYGraph *graph = GetXYGraphObject()) {
        graph->ConfigureControl(big, false);
        if (c) {
            copyFrozenAnswers(graph, this, big->Manager());
            placeWindow(window, c);
        }
    }
    big->DrawingTools = c ? c->DrawingTools : DrawingTools();
    big->SetEditMode(true);
    PutObjects(window->Manager(), Refs(m_drawn));
    window->Palette()->RefreshTools();
    // The palette's Help asks the problem for graph help, as every graph
    // control inside a problem does.
    window->Palette()->OnHelp = [self](TfrmGraphPalette *) {
        if (TQMXProblem *problem = self ? self->Problem() : nullptr)
            problem->Hooks.DoGraphHelp();
    };
    window->Palette()->UpdateButtons();
    window->ShowButtons();
    if (!m_drawn.empty())
        window->Manager()->SelectTool(tkSelect);

    WindowOpen = true;
    if (Problem())
        Problem()->Hooks.DoChange();

    const int result = Ui::service().execModal(window);
    // The loop is over: the problem, this grapher or the window may be gone.
    if (!self || !window || result != mrOk)
        return;
    CollectGivenPlots();
    CollectDrawnObjects(window->Manager(), m_drawn);
    ShowObjects(Refs(m_drawn));
    SetEmpty(m_drawn.empty());
}
