// The graph control that shows XY content: the control an XY graph places
// in problem text, the graph of its enlarged view and of the graphers. It
// owns a graph object factory and a graph manager, so every XY graph can
// host drawing: while the manager has a tool, presses, drags and keys go to
// it. It carries the hooks through which its owners react to Enter, to a
// press in the graph and to changes of the drawn objects.
#pragma once

#include "graph/KXXYGraph.h"
#include "graphing/tools/GraphDrawingView.h"

#include <QPointer>
#include <functional>
#include <memory>

class TGraphManager;
class TGraphObjectFactory;

class TQMXXYGraphControl : public TKXXYGraph, public IGraphDrawingView
{
    Q_OBJECT
    // What the student's objects on the graph are, for a host that reads
    // it by name: DrawingText.
    Q_PROPERTY(QString drawing READ DrawingText)
public:
    explicit TQMXXYGraphControl(QWidget *parent = nullptr);
    ~TQMXXYGraphControl() override;

    TGraphManager *Manager() const { return m_manager.get(); }
    TGraphObjectFactory *Factory() const { return m_factory.get(); }
    // The manager draws on this control's model; editors and menus go on
    // the control.
    QWidget *DrawingWidget() override { return this; }

    // The property path with which the control was placed ("output",
    // "response" or empty).
    QString PropertyPath;
    // Enter pressed in the control; the key goes no further.
    std::function<void(TQMXXYGraphControl *)> OnEnterKey;
    // A left press in the graph (graph units) outside every draggable point.
    std::function<void(TQMXXYGraphControl *, double x, double y)> OnContentClick;
    // The drawn objects or the selection of the manager changed.
    std::function<void(TQMXXYGraphControl *, TGraphManager *)> OnObjectsChanged;
    // A double click in the control.
    std::function<void(TQMXXYGraphControl *)> OnDblClick;
    // The tool palette that follows this control (not owned).
    QPointer<QWidget> Palette;
    // The zoom button the content placed on the control, or null.
    QPointer<QWidget> ZoomButton;
    // The control is the graph of an enlarged view: the content applies its
    // enlarged tick settings.
    bool EnlargedView = false;

    // The drawing tools offered on this graph (tool kinds), in order.
    QList<int> DrawingTools;

    bool GetEditMode() const { return m_editMode; }
    // Switching drawing mode on makes the manager apply its snap mode again.
    void SetEditMode(bool value);
    // Values the drawing grapher hands every graph; this control has no use
    // for them.
    void SetLabelList(const QString &) {}
    void SetObjectColor(TColor) {}

    // The drawn objects of the manager, in order, separated by "; ": each
    // its kind word, its points as x,y and its label's text when it has
    // one ("line 0,60 30,120 S2").
    QString DrawingText() const;

    // Relays a change reported by the manager.
    void ObjectsChanged(TGraphManager *manager);

    // The message shown for a press in drawing mode without a tool.
    static QString SelectToolMessage() { return QStringLiteral("Select a tool from the palette."); }

    // Enter goes to OnEnterKey when it is set (and no further).
    bool KeyDown(int key, Qt::KeyboardModifiers shift) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;

protected:
    void GraphMouseDown(double x, double y) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<TGraphObjectFactory> m_factory;
    std::unique_ptr<TGraphManager> m_manager;
    bool m_editMode = false;
};
