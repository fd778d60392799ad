// The control on which every two-dimensional graph is shown: XY graphs of
// content, the drawing grapher, number lines, pie and bar charts (a chart is
// a part of the model; a view of a chart that sizes itself follows the
// chart's preferred size). It is a
// thin view over a graph::GraphModel it hosts (axes, parts, layout): it
// turns Qt input into the model's hit tests and moves of draggable points,
// fires the control's events, shows hints and the pointer shape, and keeps
// a picture rendered by graph::Render for its own size. Callers reach the
// model's axes, parts, look and layout through Model(); the control keeps
// only what is its own (input, hints, the picture, its child controls).
//
// Rendering is lazy: every change of the model marks the picture stale; it
// is rendered once, before the next paint (or on Render()). Moving a
// draggable point repaints only its layer.
//
// On paper the control prints itself: the renderer draws the model, laid
// out for the control's size as on screen, as a drawing scaled into the
// item's box, and the controls on the graph (answer boxes) print over it.
#pragma once

#include "graph/BitmapLayers.h"
#include "graph/Bitmap32.h"
#include "graph/GraphModel.h"
#include "graph/GraphRenderer.h"
#include "graph/KXGraphEvents.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXRect.h"
#include "platform/hosted/HostedControl.h"

#include <QList>
#include <QPointer>
#include <QCursor>
#include <QWidget>
#include <functional>
#include <memory>

class TKXGraphPart;
class TKXGraphBlob;
class TKXGraphHintWindow;

class TKXCustomGraph : public QWidget, public graph::GraphModelHost, public hosted::HostedControl
{
    Q_OBJECT
    // The hosted model comes first: the reference members below point into it.
    graph::GraphModel *const m_model;

public:
    explicit TKXCustomGraph(QWidget *parent = nullptr);
    ~TKXCustomGraph() override;

    graph::GraphModel *Model() const { return m_model; }
    graph::GraphModel *HostedModel() const override { return m_model; }
    // The control that hosts a model, or null.
    static TKXCustomGraph *ViewOf(const graph::GraphModel *model);

    // ---- child controls (answer boxes placed on the graph) ----
    int GetControlCount() const { return int(m_controls.size()); }
    QWidget *GetControl(int i) const { return m_controls.value(i); }

    // Frees the regions, plots, labels, child controls and shapes, keeping
    // those tagged keepTag when it is not 0 (a control's tag is its "Tag"
    // property). Draggable points stay.
    void ClearParts(int keepTag);
    // ClearParts(0), and the items of the model's chart.
    virtual void Clear();
    // Copies into this graph the parts of `source` (its direct children in
    // order) tagged with one of `tags`; parts that cannot copy themselves
    // are skipped. Child controls among them become this control's.
    void CopyParts(QObject *source, const QList<int> &tags) { m_model->CopyParts(source, tags, this); }

    // ---- input state ----
    // The part whose hint is shown, or null.
    TKXGraphPart *GetHintPart() const { return m_hintPart; }
    TKXGraphHintWindow *HintWindow() const;

    TKXGraphClickEvent OnGraphClick;
    TKXGraphRightClickEvent OnGraphRightClick;
    std::function<void(TKXCustomGraph *sender, Qt::KeyboardModifiers shift, double x, double y)> OnGraphMouseMove;
    TKXGraphLabelEvent OnLabelEnter;
    TKXGraphLabelEvent OnLabelLeave;
    TKXGraphMouseEvent OnMouseDown;
    TKXGraphMouseEvent OnMouseMove;
    TKXGraphMouseEvent OnMouseUp;
    TKXGraphKeyEvent OnKeyDown;
    // A double click with the left button.
    std::function<void(TKXCustomGraph *sender)> OnDblClick;

    // ---- input (pixels of the control) ----
    // (Hit tests of blobs and plots are the model's: Model()->BlobAt,
    // Model()->PickPlot.)
    // Fires label enter and leave notifications; true when a handler asked
    // for a repaint.
    bool UpdateLabelHover(double x, double y);
    // Shows the hint of the hinted shape or plot under the pixel (a plot
    // nearer than 1.75 pixels wins over a shape), or hides the hint.
    void ShowPartHint(int x, int y);
    // The input handlers; the Qt events of the control call them.
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // True when the graph used the key (an arrow key moving a blob).
    virtual bool KeyDown(int key, Qt::KeyboardModifiers shift);
    // Ends a drag: the dragged blob hears it was released where it is.
    void EndDrag();
    // The pointer shape the graph shows at a pixel (hidden, hand or base).
    Qt::CursorShape PointerAt(QPoint p);

    // ---- rendering ----
    bool IsDirty() const { return m_dirty; }
    // How many times the control rendered its picture (moves of blobs do
    // not render it).
    int RenderCount() const { return m_renderCount; }
    // Renders the picture at the control's size when it is stale.
    void Render();
    // Renders the whole graph into a bitmap of the control's size (laying
    // the model out for it first); Render calls it, so a view may extend it.
    virtual void PaintGraph(Bitmap32 &bmp);
    // Takes the preferred size of the model's chart; nothing for a graph
    // without one.
    void FitChart();
    // FitChart while the chart sizes its views (AutoSize); every change of
    // the model calls it.
    void FollowChartSize();
    // The rendered picture (the layers of the draggable points are the
    // model's).
    Bitmap32 &Buffer() { return m_buffer; }
    // The picture with the layers composed over it (rendered first if stale).
    Q_INVOKABLE QImage Picture();
    // Printing: the graph and its controls as a drawing in the item's box.
    bool canPrintSelf() const override { return true; }
    void printSelf(const hosted::PrintSelfParams &params) override;

protected:
    virtual void GraphMouseDown(double x, double y);
    virtual void GraphRightMouseDown(int pixelX, int pixelY, double x, double y);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void modelChanged();
    void updatePointer(QPoint p);
    void hideHint();
    void scheduleRender();

    QList<QWidget *> m_controls;
    TKXGraphPart *m_hintPart = nullptr;
    QPointer<TKXGraphHintWindow> m_hintWindow;
    Qt::CursorShape m_baseCursor = Qt::ArrowCursor;

    Bitmap32 m_buffer;
    bool m_dirty = true;
    int m_renderCount = 0;
    bool m_renderScheduled = false;
    bool m_destroying = false;
    bool m_followingChart = false;
};
