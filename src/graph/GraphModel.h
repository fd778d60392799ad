// The graph itself, apart from any widget: its settings, its three axes, the
// parts drawn in it (filed by kind), the state of its draggable points and
// the result of its last layout. Views, bitmaps for saving and the printer
// all draw the same model: lay it out for a size (GraphLayout.h), then
// render it (GraphRenderer.h). Nothing here paints a widget or reads input;
// the graph control forwards its input here and repaints on changed().
//
// Every property setter of the model, its axes and its parts ends in
// Changed(), which marks the layout stale and tells the views.
#pragma once

#include "graph/BitmapLayers.h"
#include "graph/Bitmap32.h"
#include "graph/GraphLayout.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXRect.h"
#include "utils/KXNumberStyle.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

class TKXGraphPart;
class TKXGraphLabel;
class TKXGraphBlob;
class TKXChart;

enum TKXGraphTitlePosition { tpTop, tpBottom };

// The kinds by which the graph files its parts; a part tells its kind when
// it is made and keeps it. A graph holds at most one chart (KXChart.h).
enum class TKXGraphPartKind { Other, Plot, Region, Label, Shape, Blob, Chart };

namespace graph {

class GraphModel;
class TextMeasure;

// Lets the content format the axis labels.
using FormatNumberEvent = std::function<QString(GraphModel *sender, double value, const QString &format)>;

// Implemented by an object that hosts a model (the graph control), so parts
// made with that object as their owner join the hosted model. The model
// asks nothing of its host.
class GraphModelHost
{
public:
    virtual ~GraphModelHost() = default;
    virtual GraphModel *HostedModel() const = 0;
};

class GraphModel : public QObject
{
    Q_OBJECT
public:
    explicit GraphModel(QObject *parent = nullptr);
    ~GraphModel() override;

    // The model an owner stands for: the model itself, a part's model, or
    // the model a host holds; null for anything else.
    static GraphModel *Of(QObject *owner);

    // ---- layout settings ----
    TKXRect GetMargins() const { return m_margins; }
    void SetMargins(int left, int top, int right, int bottom);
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

    // ---- look ----
    TColor GetColor() const { return m_color; }
    void SetColor(TColor value);
    TColor GetPlotColor() const { return m_plotColor; }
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
    FormatNumberEvent OnFormatNumber;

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
    // All parts of a kind, in list order (a copy: parts may go meanwhile).
    QList<TKXGraphPart *> PartsOfKind(TKXGraphPartKind kind) const;
    // Frees the regions, plots, labels and shapes, keeping those tagged
    // keepTag when it is not 0; `beforeShapes` runs between the labels and
    // the shapes (the control frees its child controls there). Draggable
    // points stay.
    void ClearParts(int keepTag, const std::function<void()> &beforeShapes = {});
    // Copies into this graph the parts of `source` (its direct children in
    // order, then those of the model it hosts) tagged with one of `tags`,
    // owned by `owner` (this model when null); parts that cannot copy
    // themselves are skipped.
    void CopyParts(QObject *source, const QList<int> &tags, QObject *owner = nullptr);

    // ---- state of the draggable points and hovering ----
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
    int GrabOffsetX = 0;
    int GrabOffsetY = 0;

    // ---- hit testing (pixels of the last layout) ----
    // The first visible blob other than the mouse blob hit at the pixel,
    // else the visible mouse blob, else null.
    TKXGraphBlob *BlobAt(int x, int y) const;
    // Sets ClickedPlot to the nearest plot within 3.5 pixels (the first of
    // equals), visible or not.
    void PickPlot(int x, int y);
    // The topmost label under a point in graph units, or null.
    TKXGraphLabel *LabelAt(double x, double y) const;
    // The hinted shape or plot under the pixel (a plot nearer than 1.75
    // pixels wins over a shape), or null.
    TKXGraphPart *HintPartAt(int x, int y) const;
    // Arrow keys step the focused blob; true when the key was used.
    bool StepFocusedBlob(int key);

    // ---- layout (GraphLayout.cpp) ----
    // Works out the plot rectangle, the axes' scales and positions, their
    // ticks and every label and title box for a picture of `size`. Draws
    // nothing.
    const GraphLayout &Layout(QSize size, const TextMeasure &measure);
    const GraphLayout &Layout(QSize size);
    // True when the model changed since the last layout or that layout was
    // for another size.
    bool NeedsLayout(QSize size) const { return m_dirty || m_layout.Size != size; }
    bool IsDirty() const { return m_dirty; }
    // The result of the last layout.
    const GraphLayout &CurrentLayout() const { return m_layout; }
    const TKXRect &GetPlotRect() const { return m_layout.PlotRect; }
    QSize LayoutSize() const { return m_layout.Size; }

    // ---- the layers of the draggable points (rebuilt by each render) ----
    BitmapLayers &Layers() { return m_layers; }

    // ---- conversions (percent of the laid-out picture) ----
    int PercentToPixelX(double x) const;
    int PercentToPixelY(double y) const;
    TFixed PercentToFixedX(double x) const;
    TFixed PercentToFixedY(double y) const;
    // Dotted guides across the plot at a value, in a colour with alpha.
    void DrawVertGuide32(Bitmap32 &bmp, int lineStyle, TColor32 color, double x) const;
    void DrawHorzGuide32(Bitmap32 &bmp, int lineStyle, TColor32 color, double y) const;

    // Marks the layout stale and tells the views; every setter ends here.
    void Changed();
    // A blob redrew its layer: the views repaint, nothing is laid out.
    void LayersChanged() { emit layersChanged(); }
    // A blob moved by the keys asks the views to bring the pointer along.
    void RequestPointer(QPoint pixel) { emit pointerRequested(pixel); }

    // ---- the chart (a bar or pie chart), which takes part in layout ----
    // The chart part of this graph, or null.
    TKXChart *Chart() const { return m_chart; }
    // The chart's constructor makes it the model's chart.
    void AttachChart(TKXChart *chart)
    {
        m_chart = chart;
        Changed();
    }
    // The steps the chart takes part in: the room it keeps beside the plot,
    // its place once the axes are placed, and its drawing between the plots
    // and the labels. Nothing without a chart.
    void AdjustPlotRect(const TextMeasure &measure, TKXRect &rect);
    void LayoutChart(const TextMeasure &measure, GraphLayout &layout);
    void DrawChart(Bitmap32 &bmp);

signals:
    void changed();
    void layersChanged();
    void pointerRequested(QPoint pixel);
    // A part left the model (the views drop any reference to it).
    void partRemoved(TKXGraphPart *part);

private:
    friend class ::TKXGraphPart;
    friend class ::TKXGraphBlob;
    // Called by parts as they join or leave this graph.
    void InsertPart(TKXGraphPart *part);
    void RemovePart(TKXGraphPart *part);
    void ForgetBlob(TKXGraphBlob *blob);
    QList<TKXGraphPart *> *listOf(TKXGraphPartKind kind);
    // Layout steps (GraphLayout.cpp).
    void setPixelRanges(const TKXRect &r);
    void placeAxes();
    void calcPlotRect(const TextMeasure &measure, const TKXRect &client);
    void calcScales();
    void layoutDecorations(const TextMeasure &measure);

    TKXRect m_margins{20, 20, 20, 20};
    TKXRect m_extraMargins;
    TColor m_color = Colors::clBtnFace;
    TColor m_plotColor = Colors::clWindow;
    FontValue m_font{QStringLiteral("Arial"), 8};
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
    TKXGraphPart *m_dragBlob = nullptr;
    TKXGraphPart *m_focusedBlob = nullptr;
    TKXGraphPart *m_mouseBlob = nullptr;
    TKXGraphLabel *m_hoverLabel = nullptr;
    TKXGraphPart *m_clickedPlot = nullptr;
    TKXChart *m_chart = nullptr;

    std::unique_ptr<TKXGraphAxis> m_axisX, m_axisY, m_altAxisY;
    GraphLayout m_layout;
    BitmapLayers m_layers;
    bool m_dirty = true;
    bool m_destroying = false;
};

} // namespace graph
