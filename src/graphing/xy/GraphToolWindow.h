// What the graph's tool windows (the slider dialog and the data grapher)
// share: their look, their place below the graph they work on, and the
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
// Puts the window 20 pixels below the control's left bottom corner, moved
// as needed to lie wholly on the control's screen.
void PlaceBelow(QWidget *window, QWidget *control);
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
