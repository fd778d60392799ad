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

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class TKXGraphPart;
class TKXGraphLabel;
class TKXCustomGraph;

enum TKXGraphTitlePosition { tpTop, tpBottom };

using TKXFormatNumberEvent = std::function<QString(TKXCustomGraph *sender, double value, const QString &format)>;
using TKXGraphClickEvent = std::function<void(TKXCustomGraph *sender, double x, double y)>;
using TKXGraphRightClickEvent =
    std::function<void(TKXCustomGraph *sender, int pixelX, int pixelY, double x, double y)>;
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
    bool SIComma = false;
    QChar SICommaChar = QChar(u' ');
    bool SICommaDecimal = false;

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
    TKXGraphPart *GetBlob(int i) const { return m_blobs.value(i); }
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

    // ---- input state (the input routing builds on these) ----
    TKXGraphPart *GetDragBlob() const { return m_dragBlob; }
    void SetDragBlob(TKXGraphPart *blob) { m_dragBlob = blob; }
    TKXGraphPart *GetFocusedBlob() const { return m_focusedBlob; }
    void SetFocusedBlob(TKXGraphPart *blob);
    TKXGraphPart *GetMouseBlob() const { return m_mouseBlob; }
    void SetMouseBlob(TKXGraphPart *blob);
    TKXGraphLabel *GetHoverLabel() const { return m_hoverLabel; }
    void SetHoverLabel(TKXGraphLabel *label) { m_hoverLabel = label; }
    TKXGraphPart *GetClickedPlot() const { return m_clickedPlot; }
    void SetClickedPlot(TKXGraphPart *plot) { m_clickedPlot = plot; }
    int GrabOffsetX = 0;
    int GrabOffsetY = 0;

    TKXGraphClickEvent OnGraphClick;
    TKXGraphRightClickEvent OnGraphRightClick;
    std::function<void(TKXCustomGraph *sender, Qt::KeyboardModifiers shift, double x, double y)> OnGraphMouseMove;
    TKXGraphLabelEvent OnLabelEnter;
    TKXGraphLabelEvent OnLabelLeave;
    TKXFormatNumberEvent OnFormatNumber;

    // ---- rendering ----
    // Marks the picture stale and asks for a repaint; every setter ends here.
    virtual void Changed();
    bool IsDirty() const { return m_dirty; }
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
    void DrawVertGuide(Bitmap32 &bmp, int lineStyle, TColor color, double x);
    void DrawHorzGuide(Bitmap32 &bmp, int lineStyle, TColor color, double y);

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
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    friend class TKXGraphPart;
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

    std::unique_ptr<TKXGraphAxis> m_axisX, m_axisY, m_altAxisY;
    Bitmap32 m_buffer;
    BitmapLayers m_layers;
    QSize m_viewSize;
    bool m_dirty = true;
    bool m_renderScheduled = false;
    bool m_destroying = false;
};
