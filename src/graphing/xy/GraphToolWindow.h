// What the graph's tool windows (the slider dialog and the data grapher)
// share: their look, their place beside the graph they work on, and the
// panel of controls they build anew for each choice.
#pragma once

#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXProblem.h"

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace graphtool {

// Names and captions the window, gives it the tool windows' colour and
// font, and answers its layout: panels stacked top to bottom, the window
// sized to fit them.
QVBoxLayout *SetupWindow(QWidget *window, const QString &objectName, const QString &caption);
// Puts the window on the control's screen beside the graph control, where
// it covers none of the other controls of the text the graph stands in (the
// question's answers) and as little of the graph as the screen allows: to
// the right of the graph, to its left, beside the window, then below or
// above the graph; where every place covers something, the one covering
// least, answers counting far more than the graph.
void PlaceBeside(QWidget *window, QWidget *control);
// Frees the panel's layout and every widget it holds.
void ClearPanel(QWidget *panel);

// Binds the window to a graph and its control in place of the ones before;
// `gone` runs when either is freed.
template <class Gone>
void Bind(QWidget *window, QPointer<TQMXXYGraph> &graphRef, QPointer<TQMXXYGraphControl> &controlRef,
          TQMXXYGraph *graph, TQMXXYGraphControl *control, Gone gone)
{
    if (graphRef)
        QObject::disconnect(graphRef, nullptr, window, nullptr);
    if (controlRef)
        QObject::disconnect(controlRef, nullptr, window, nullptr);
    graphRef = graph;
    controlRef = control;
    if (graph)
        QObject::connect(graph, &QObject::destroyed, window, gone);
    if (control)
        QObject::connect(control, &QObject::destroyed, window, gone);
}

// Registers a window class as the problem's tool window of that kind: the
// window kept (of this class) or a new one is bound to the XY graph and
// the control clicked (`Window::SetGraph`).
template <class Window> void RegisterWindow(const QString &kind)
{
    TQMXProblem::RegisterToolWindow(kind, [](QObject *reuse, TQMXNamedObject *content, QObject *control, double,
                                             double) -> QObject * {
        auto *window = qobject_cast<Window *>(reuse);
        if (!window)
            window = new Window();
        window->SetGraph(qobject_cast<TQMXXYGraph *>(content), qobject_cast<TQMXXYGraphControl *>(control));
        return window;
    });
}

} // namespace graphtool
