// The control on which every two-dimensional graph is drawn: XY graphs of
// content, the drawing grapher, number lines, pie and bar charts. It owns
// three axes and keeps, by kind, the parts drawn in it (plots, regions,
// labels, shapes, draggable points), which are objects owned by the graph or
// by another of its parts. It lays the plot rectangle out and renders
// everything into its picture in a fixed order: background, regions,
// shapes, grid, outline, axes, titles, plots clipped to the plot rectangle,
// region markers, labels; each draggable point then lives on a transparent
// layer of its own, so moving it recomposes only the layers.
//
// Rendering is lazy: every property setter of the graph, its axes and its
// parts ends in Changed(), which marks the picture stale; it is rendered
// once, before the next paint (or on Render()).
#pragma once

#include "graph/BitmapLayers.h"
#include "graph/Bitmap32.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXRect.h"
#include "utils/KXNumberStyle.h"

#include <QList>
#include <QPointer>
#include <QCursor>
#include <QWidget>
#include <functional>
#include <memory>

class TKXGraphPart;
class TKXGraphLabel;
class TKXGraphBlob;
class TKXGraphHintWindow;
class TKXCustomGraph;

enum TKXGraphTitlePosition { tpTop, tpBottom };

using TKXFormatNumberEvent = std::function<QString(TKXCustomGraph *sender, double value, const QString &format)>;
using TKXGraphClickEvent = std::function<void(TKXCustomGraph *sender, double x, double y)>;
using TKXGraphRightClickEvent =
    std::function<void(TKXCustomGraph *sender, int pixelX, int pixelY, double x, double y)>;
// The control's own mouse events: the buttons held (for a press or release,
// the button that changed), the modifier keys and the pixel.
using TKXGraphMouseEvent = std::function<void(TKXCustomGraph *sender, Qt::MouseButtons buttons,
                                              Qt::KeyboardModifiers shift, int x, int y)>;
// A handler may set key to 0 to keep the graph from using it.
using TKXGraphKeyEvent = std::function<void(TKXCustomGraph *sender, int &key, Qt::KeyboardModifiers shift)>;
// A handler sets updateGraph to ask for an immediate repaint.
using TKXGraphLabelEvent = std::function<void(TKXCustomGraph *sender, TKXGraphLabel *label, bool &updateGraph)>;

// The kinds by which the graph files its parts; a part tells its kind when
// it is made and keeps it.
enum class TKXGraphPartKind { Other, Plot, Region, Label, Shape, Blob };

class TKXCustomGraph : public QWidget
{
    Q_OBJECT
public:
    explicit TKXCustomGraph(QWidget *parent = nullptr);
    ~TKXCustomGraph() override;

    // ---- layout ----
    TKXRect GetMargins() const { return m_margins; }
    void SetMargins(int left, int top, int right, int bottom);
    void SetMarginLeft(int v) { SetMargins(v, m_margins.Top, m_margins.Right, m_margins.Bottom); }
    void SetMarginTop(int v) { SetMargins(m_margins.Left, v, m_margins.Right, m_margins.Bottom); }
    void SetMarginRight(int v) { SetMargins(m_margins.Left, m_margins.Top, v, m_margins.Bottom); }
    void SetMarginBottom(int v) { SetMargins(m_margins.Left, m_margins.Top, m_margins.Right, v); }
    TKXRect GetExtraMargins() const { return m_extraMargins; }
    void SetExtraMargins(int left, int top, int right, int bottom);
    bool GetIsotropic() const { return m_isotropic; }
    void SetIsotropic(bool value);
    bool GetSquareGraph() const { return m_squareGraph; }
    void SetSquareGraph(bool value);
    bool GetAlignPlotTop() const { return m_alignPlotTop; }
    void SetAlignPlotTop(bool value);
    bool GetAutoAdjustMargins() const { return m_autoAdjustMargins; }
    void SetAutoAdjustMargins(bool value);
    // The plot rectangle of the last layout, in control pixels.
    const TKXRect &GetPlotRect() const { return m_plotRect; }

    // ---- look ----
    TColor GetColor() const { return m_color; }
    void SetColor(TColor value);
    TColor GetPlotColor() const { return m_plotColor; }
    void SetPlotColor(TColor value);
    const FontValue &GetFont() const { return m_font; }
    int GetMajorTickLength() const { return m_majorTickLength; }
    void SetMajorTickLength(int value);
    int GetMinorTickLength() const { return m_minorTickLength; }
    void SetMinorTickLength(int value);
    bool GetShowGrid() const { return m_showGrid; }
    void SetShowGrid(bool value);
    TColor GetGridColor() const { return m_gridColor; }
    void SetGridColor(TColor value);
    bool GetShowOutline() const { return m_showOutline; }
    void SetShowOutline(bool value);
    TColor GetOutlineColor() const { return m_outlineColor; }
    void SetOutlineColor(TColor value);
    bool GetClipFunctions() const { return m_clipFunctions; }
    void SetClipFunctions(bool value);

    // ---- title ----
    const QString &GetTitle() const { return m_title; }
    void SetTitle(const QString &value);
    const FontValue &GetTitleFont() const { return m_titleFont; }
    void SetTitleFont(const FontValue &font);
    TKXGraphTitlePosition GetTitlePosition() const { return m_titlePosition; }
    void SetTitlePosition(TKXGraphTitlePosition value);
    int GetTitleMarginLeft() const { return m_titleMarginLeft; }
    int GetTitleMarginRight() const { return m_titleMarginRight; }
    void SetTitleMargins(int left, int right);

    // ---- number settings kept for content ----
    int CurrencyType = 0;
    TKXNumberStyle Numbers;

    // ---- axes ----
    TKXGraphAxis *AxisX() const { return m_axisX.get(); }
    TKXGraphAxis *AxisY() const { return m_axisY.get(); }
    TKXGraphAxis *AltAxisY() const { return m_altAxisY.get(); }
    // Exchanges the X and Y axis objects (horizontal bar charts).
    void SwapAxes();

    // ---- parts ----
    int GetPartCount() const;
    // Regions, shapes, plots, labels, blobs in that order; null past the end.
    TKXGraphPart *GetPart(int index) const;
    int GetPlotCount() const { return int(m_plots.size()); }
    TKXGraphPart *GetPlot(int i) const { return m_plots.value(i); }
    int GetRegionCount() const { return int(m_regions.size()); }
    TKXGraphPart *GetRegion(int i) const { return m_regions.value(i); }
    int GetLabelCount() const { return int(m_labels.size()); }
    TKXGraphLabel *GetLabel(int i) const;
    int GetShapeCount() const { return int(m_shapes.size()); }
    TKXGraphPart *GetShape(int i) const { return m_shapes.value(i); }
    int GetBlobCount() const { return int(m_blobs.size()); }
    TKXGraphBlob *GetBlob(int i) const;
    int GetControlCount() const { return int(m_controls.size()); }
    QWidget *GetControl(int i) const { return m_controls.value(i); }
    // All parts of a kind, in list order (a copy: parts may go meanwhile).
    QList<TKXGraphPart *> PartsOfKind(TKXGraphPartKind kind) const;

    // Frees the regions, plots, labels, child controls and shapes, keeping
    // those tagged keepTag when it is not 0 (a control's tag is its "Tag"
    // property). Draggable points stay.
    void ClearParts(int keepTag);
    virtual void Clear() { ClearParts(0); }
    // Copies into this graph the parts of `source` (its direct children in
    // order) tagged with one of `tags`; parts that cannot copy themselves
    // are skipped.
    void CopyParts(QObject *source, const QList<int> &tags);

    // ---- input state ----
    // The blob pressed with the left button, until the drag ends.
    TKXGraphBlob *GetDragBlob() const;
    void SetDragBlob(TKXGraphBlob *blob);
    TKXGraphBlob *GetFocusedBlob() const;
    // Moves the keyboard focus: the old blob hears it lost the focus, the
    // new one (when it is one of this graph's) that it gained it, and is
    // asked to move where it is.
    void SetFocusedBlob(TKXGraphBlob *blob);
    TKXGraphBlob *GetMouseBlob() const;
    // The blob that follows the pointer; one not of this graph clears it.
    void SetMouseBlob(TKXGraphBlob *blob);
    TKXGraphLabel *GetHoverLabel() const { return m_hoverLabel; }
    void SetHoverLabel(TKXGraphLabel *label) { m_hoverLabel = label; }
    // The plot nearest to the last left press outside the blobs.
    TKXGraphPart *GetClickedPlot() const { return m_clickedPlot; }
    void SetClickedPlot(TKXGraphPart *plot) { m_clickedPlot = plot; }
    // The part whose hint is shown, or null.
    TKXGraphPart *GetHintPart() const { return m_hintPart; }
    TKXGraphHintWindow *HintWindow() const;
    int GrabOffsetX = 0;
    int GrabOffsetY = 0;
    // The pointer shape over the graph when no blob asks for another.
    void SetBaseCursor(const QCursor &cursor);

    TKXGraphClickEvent OnGraphClick;
    TKXGraphRightClickEvent OnGraphRightClick;
    std::function<void(TKXCustomGraph *sender, Qt::KeyboardModifiers shift, double x, double y)> OnGraphMouseMove;
    TKXGraphLabelEvent OnLabelEnter;
    TKXGraphLabelEvent OnLabelLeave;
    TKXFormatNumberEvent OnFormatNumber;
    TKXGraphMouseEvent OnMouseDown;
    TKXGraphMouseEvent OnMouseMove;
    TKXGraphMouseEvent OnMouseUp;
    TKXGraphKeyEvent OnKeyDown;

    // ---- input (pixels of the control) ----
    // The first visible blob other than the mouse blob hit at the pixel,
    // else the visible mouse blob, else null.
    TKXGraphBlob *BlobAt(int x, int y);
    // Sets ClickedPlot to the nearest plot within 3.5 pixels (the first of
    // equals), visible or not.
    void PickPlot(int x, int y);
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
    virtual void Changed();
    bool IsDirty() const { return m_dirty; }
    // How many times the picture has been rendered (moves of blobs do not
    // render it).
    int RenderCount() const { return m_renderCount; }
    // Renders the picture at the control's size when it is stale.
    void Render();
    // Renders the whole graph into a bitmap, laid out for the bitmap's size.
    virtual void PaintGraph(Bitmap32 &bmp);
    // The rendered picture and the layers of the draggable points.
    Bitmap32 &Buffer() { return m_buffer; }
    BitmapLayers &Layers() { return m_layers; }
    // The picture with the layers composed over it (rendered first if stale).
    QImage Picture();

    // ---- conversions ----
    int PercentToPixelX(double x) const;
    int PercentToPixelY(double y) const;
    TFixed PercentToFixedX(double x) const;
    TFixed PercentToFixedY(double y) const;
    void DrawVertGuide(Bitmap32 &bmp, int lineStyle, TColor color, double x)
    {
        DrawVertGuide32(bmp, lineStyle, Color32FromColor(color), x);
    }
    void DrawHorzGuide(Bitmap32 &bmp, int lineStyle, TColor color, double y)
    {
        DrawHorzGuide32(bmp, lineStyle, Color32FromColor(color), y);
    }
    // The same in a colour with alpha.
    void DrawVertGuide32(Bitmap32 &bmp, int lineStyle, TColor32 color, double x);
    void DrawHorzGuide32(Bitmap32 &bmp, int lineStyle, TColor32 color, double y);

    // ---- what the axes report while they paint ----
    int TitleY = 0;
    int LabelsBottom = 0;
    int LabelsLeft = 0;
    // Pushes TitleY outward (down for a title below the plot, up above it).
    void TrackTitleY(int y);

protected:
    virtual void PlaceAxes();
    virtual void DrawTitle(Bitmap32 &bmp);
    virtual void DrawPlots(Bitmap32 &bmp);
    virtual void DrawChart(Bitmap32 &) {}
    virtual void DrawBackground(Bitmap32 &bmp);
    virtual void AdjustPlotRect(Bitmap32 &, TKXRect &) {}
    virtual void GraphMouseDown(double x, double y);
    virtual void GraphRightMouseDown(int pixelX, int pixelY, double x, double y);

    void CalcLayout(Bitmap32 &bmp, const TKXRect &client);
    void CalcScales();
    void DrawRegions(Bitmap32 &bmp);
    void DrawShapes(Bitmap32 &bmp);
    void DrawGrid(Bitmap32 &bmp);
    void DrawOutline(Bitmap32 &bmp);
    void DrawRegionMarkers(Bitmap32 &bmp);
    void DrawLabels(Bitmap32 &bmp);
    void RebuildBlobLayers(Bitmap32 &bmp);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    friend class TKXGraphPart;
    friend class TKXGraphBlob;
    // Called by a blob as it is freed, while it is still whole.
    void ForgetBlob(TKXGraphBlob *blob);
    void updatePointer(QPoint p);
    void hideHint();
    // Called by parts as they join or leave this graph.
    void InsertPart(TKXGraphPart *part);
    void RemovePart(TKXGraphPart *part);
    QList<TKXGraphPart *> *listOf(TKXGraphPartKind kind);
    void setPixelRanges(const TKXRect &r);
    void scheduleRender();

    TKXRect m_margins{20, 20, 20, 20};
    TKXRect m_extraMargins;
    TColor m_color = Colors::clBtnFace;
    TColor m_plotColor = Colors::clWindow;
    FontValue m_font{QStringLiteral("Arial"), 8};
    TKXRect m_plotRect;
    int m_majorTickLength = 5;
    int m_minorTickLength = 3;
    bool m_showGrid = false;
    TColor m_gridColor = Colors::clGrayText;
    bool m_isotropic = true;
    bool m_squareGraph = false;
    bool m_alignPlotTop = false;
    bool m_autoAdjustMargins = true;
    QString m_title;
    FontValue m_titleFont;
    TKXGraphTitlePosition m_titlePosition = tpTop;
    int m_titleMarginLeft = 0;
    int m_titleMarginRight = 0;
    bool m_showOutline = false;
    TColor m_outlineColor = 0;
    bool m_clipFunctions = true;

    QList<TKXGraphPart *> m_plots, m_regions, m_labels, m_shapes, m_blobs;
    QList<QWidget *> m_controls;
    TKXGraphPart *m_dragBlob = nullptr;
    TKXGraphPart *m_focusedBlob = nullptr;
    TKXGraphPart *m_mouseBlob = nullptr;
    TKXGraphLabel *m_hoverLabel = nullptr;
    TKXGraphPart *m_clickedPlot = nullptr;
    TKXGraphPart *m_hintPart = nullptr;
    QPointer<TKXGraphHintWindow> m_hintWindow;
    Qt::CursorShape m_baseCursor = Qt::ArrowCursor;

    std::unique_ptr<TKXGraphAxis> m_axisX, m_axisY, m_altAxisY;
    Bitmap32 m_buffer;
    BitmapLayers m_layers;
    QSize m_viewSize;
    bool m_dirty = true;
    int m_renderCount = 0;
    bool m_renderScheduled = false;
    bool m_destroying = false;
};
