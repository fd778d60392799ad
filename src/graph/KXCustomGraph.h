// The control on which every two-dimensional graph is shown: XY graphs of
// content, the drawing grapher, number lines, pie and bar charts (a chart is
// a part of the model; a view of a chart that sizes itself follows the
// chart's preferred size). It is a
// thin view over a graph::GraphModel it hosts (axes, parts, layout): it
// turns Qt input into the model's hit tests and moves of draggable points,
// fires the control's events, shows hints and the pointer shape, and keeps
// a picture rendered by graph::Render for its own size. The model's members
// stay reachable here through forwarders.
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

    // ---- layout ----
    TKXRect GetMargins() const { return m_model->GetMargins(); }
    void SetMargins(int left, int top, int right, int bottom) { m_model->SetMargins(left, top, right, bottom); }
    void SetMarginLeft(int v) { auto m = GetMargins(); SetMargins(v, m.Top, m.Right, m.Bottom); }
    void SetMarginTop(int v) { auto m = GetMargins(); SetMargins(m.Left, v, m.Right, m.Bottom); }
    void SetMarginRight(int v) { auto m = GetMargins(); SetMargins(m.Left, m.Top, v, m.Bottom); }
    void SetMarginBottom(int v) { auto m = GetMargins(); SetMargins(m.Left, m.Top, m.Right, v); }
    bool GetIsotropic() const { return m_model->GetIsotropic(); }
    void SetIsotropic(bool value) { m_model->SetIsotropic(value); }
    void SetSquareGraph(bool value) { m_model->SetSquareGraph(value); }
    void SetAutoAdjustMargins(bool value) { m_model->SetAutoAdjustMargins(value); }
    // The plot rectangle of the last layout, in control pixels.
    const TKXRect &GetPlotRect() const { return m_model->GetPlotRect(); }

    // ---- look ----
    TColor GetColor() const { return m_model->GetColor(); }
    void SetColor(TColor value) { m_model->SetColor(value); }
    TColor GetPlotColor() const { return m_model->GetPlotColor(); }
    const FontValue &GetFont() const { return m_model->GetFont(); }
    bool GetShowGrid() const { return m_model->GetShowGrid(); }
    void SetShowGrid(bool value) { m_model->SetShowGrid(value); }
    void SetGridColor(TColor value) { m_model->SetGridColor(value); }
    void SetShowOutline(bool value) { m_model->SetShowOutline(value); }
    TColor GetOutlineColor() const { return m_model->GetOutlineColor(); }
    void SetOutlineColor(TColor value) { m_model->SetOutlineColor(value); }
    void SetClipFunctions(bool value) { m_model->SetClipFunctions(value); }

    // ---- title ----
    const QString &GetTitle() const { return m_model->GetTitle(); }
    void SetTitle(const QString &value) { m_model->SetTitle(value); }
    const FontValue &GetTitleFont() const { return m_model->GetTitleFont(); }
    void SetTitleFont(const FontValue &font) { m_model->SetTitleFont(font); }
    TKXGraphTitlePosition GetTitlePosition() const { return m_model->GetTitlePosition(); }
    void SetTitlePosition(TKXGraphTitlePosition value) { m_model->SetTitlePosition(value); }
    void SetTitleMargins(int left, int right) { m_model->SetTitleMargins(left, right); }

    // ---- number settings kept for content (the model's fields) ----
    int &CurrencyType;
    TKXNumberStyle &Numbers;
    TKXFormatNumberEvent &OnFormatNumber;

    // ---- axes ----
    TKXGraphAxis *AxisX() const { return m_model->AxisX(); }
    TKXGraphAxis *AxisY() const { return m_model->AxisY(); }
    TKXGraphAxis *AltAxisY() const { return m_model->AltAxisY(); }

    // ---- parts ----
    int GetPartCount() const { return m_model->GetPartCount(); }
    // Regions, shapes, plots, labels, blobs in that order; null past the end.
    TKXGraphPart *GetPart(int index) const { return m_model->GetPart(index); }
    int GetPlotCount() const { return m_model->GetPlotCount(); }
    TKXGraphPart *GetPlot(int i) const { return m_model->GetPlot(i); }
    int GetRegionCount() const { return m_model->GetRegionCount(); }
    TKXGraphPart *GetRegion(int i) const { return m_model->GetRegion(i); }
    int GetLabelCount() const { return m_model->GetLabelCount(); }
    TKXGraphLabel *GetLabel(int i) const { return m_model->GetLabel(i); }
    int GetShapeCount() const { return m_model->GetShapeCount(); }
    TKXGraphPart *GetShape(int i) const { return m_model->GetShape(i); }
    int GetControlCount() const { return int(m_controls.size()); }
    QWidget *GetControl(int i) const { return m_controls.value(i); }
    // All parts of a kind, in list order (a copy: parts may go meanwhile).
    QList<TKXGraphPart *> PartsOfKind(TKXGraphPartKind kind) const { return m_model->PartsOfKind(kind); }

    // Frees the regions, plots, labels, child controls and shapes, keeping
    // those tagged keepTag when it is not 0 (a control's tag is its "Tag"
    // property). Draggable points stay.
    void ClearParts(int keepTag);
    // ClearParts(0), and the items of the model's chart.
    virtual void Clear();
    // Copies into this graph the parts of `source` (its direct children in
    // order) tagged with one of `tags`; parts that cannot copy themselves
    // are skipped.
    void CopyParts(QObject *source, const QList<int> &tags) { m_model->CopyParts(source, tags, this); }

    // ---- input state ----
    // The blob pressed with the left button, until the drag ends.
    TKXGraphBlob *GetDragBlob() const { return m_model->GetDragBlob(); }
    TKXGraphBlob *GetFocusedBlob() const { return m_model->GetFocusedBlob(); }
    void SetFocusedBlob(TKXGraphBlob *blob) { m_model->SetFocusedBlob(blob); }
    TKXGraphBlob *GetMouseBlob() const { return m_model->GetMouseBlob(); }
    void SetMouseBlob(TKXGraphBlob *blob) { m_model->SetMouseBlob(blob); }
    TKXGraphLabel *GetHoverLabel() const { return m_model->GetHoverLabel(); }
    // The plot nearest to the last left press outside the blobs.
    TKXGraphPart *GetClickedPlot() const { return m_model->GetClickedPlot(); }
    // The part whose hint is shown, or null.
    TKXGraphPart *GetHintPart() const { return m_hintPart; }
    TKXGraphHintWindow *HintWindow() const;
    int &GrabOffsetX;
    int &GrabOffsetY;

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
    // Marks the picture stale and asks for a repaint; every setter ends here.
    virtual void Changed() { m_model->Changed(); }
    bool IsDirty() const { return m_dirty; }
    // How many times the control rendered its picture (moves of blobs do
    // not render it).
    int RenderCount() const { return m_renderCount; }
    // Renders the picture at the control's size when it is stale.
    void Render();
    // Renders the whole graph into a bitmap of the control's size (laying
    // the model out for it first); Render calls it, so a view may extend it.
    virtual void PaintGraph(Bitmap32 &bmp);
    // Steps of PaintGraph on the current layout.
    void DrawBackground(Bitmap32 &bmp) { graph::DrawBackground(*m_model, bmp); }
    void DrawTitle(Bitmap32 &bmp) { graph::DrawTitle(*m_model, bmp); }
    void DrawPlots(Bitmap32 &bmp) { graph::DrawPlots(*m_model, bmp); }
    // Takes the preferred size of the model's chart; nothing for a graph
    // without one.
    void FitChart();
    // FitChart while the chart sizes its views (AutoSize); every change of
    // the model calls it.
    void FollowChartSize();
    // Results of the last layout pass: the row next to which the graph
    // title sits, the lowest row and the leftmost column the axis
    // decorations reach.
    const graph::GraphLayout &CurrentLayout() const { return m_model->CurrentLayout(); }
    int GetTitleY() const { return CurrentLayout().TitleY; }
    int GetLabelsBottom() const { return CurrentLayout().LabelsBottom; }
    int GetLabelsLeft() const { return CurrentLayout().LabelsLeft; }
    // The rendered picture and the layers of the draggable points.
    Bitmap32 &Buffer() { return m_buffer; }
    BitmapLayers &Layers() { return m_model->Layers(); }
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
