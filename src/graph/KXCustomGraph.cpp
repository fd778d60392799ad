// The graph control: settings, the lists of parts, clearing and copying
// parts, the lazy rendering and the conversions from percent of the control.
#include "graph/KXCustomGraph.h"

#include "graph/KXGraphBlob.h"
#include "graph/KXGraphHintWindow.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphPart.h"
#include "graph/KXPixelLines.h"
#include "graph/KXStoreChange.h"

#include <QChildEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>

using graphstore::store;

TKXCustomGraph::TKXCustomGraph(QWidget *parent) : QWidget(parent)
{
    m_titleFont = m_font;
    m_axisX = std::make_unique<TKXGraphAxis>(this, 0);
    m_axisY = std::make_unique<TKXGraphAxis>(this, 1);
    m_altAxisY = std::make_unique<TKXGraphAxis>(this, 1);
    m_altAxisY->SetVisible(false);
    m_altAxisY->SetLocation(aoMaximum);
    m_altAxisY->SetShowGrid(false);
    m_viewSize = size();
    // Moves without a button reach the graph: tracking blobs, hover, hints.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

TKXCustomGraph::~TKXCustomGraph()
{
    // Parts leave quietly: no repaint, and none of them outlives the axes.
    m_destroying = true;
    delete m_hintWindow.data();
    const QList<QObject *> owned = children();
    for (QObject *child : owned)
        if (qobject_cast<TKXGraphPart *>(child))
            delete child;
}

// ---- settings ---------------------------------------------------------------

#define QB_GRAPH_SETTER(Name, field, Type)                                                                            \
    void TKXCustomGraph::Set##Name(Type value)                                                                         \
    {                                                                                                                  \
        if (store(field, value))                                                                                       \
            Changed();                                                                                                 \
    }
QB_GRAPH_SETTER(Isotropic, m_isotropic, bool)
QB_GRAPH_SETTER(SquareGraph, m_squareGraph, bool)
QB_GRAPH_SETTER(AlignPlotTop, m_alignPlotTop, bool)
QB_GRAPH_SETTER(AutoAdjustMargins, m_autoAdjustMargins, bool)
QB_GRAPH_SETTER(Color, m_color, TColor)
QB_GRAPH_SETTER(PlotColor, m_plotColor, TColor)
QB_GRAPH_SETTER(MajorTickLength, m_majorTickLength, int)
QB_GRAPH_SETTER(MinorTickLength, m_minorTickLength, int)
QB_GRAPH_SETTER(ShowGrid, m_showGrid, bool)
QB_GRAPH_SETTER(GridColor, m_gridColor, TColor)
QB_GRAPH_SETTER(ShowOutline, m_showOutline, bool)
QB_GRAPH_SETTER(OutlineColor, m_outlineColor, TColor)
QB_GRAPH_SETTER(ClipFunctions, m_clipFunctions, bool)
QB_GRAPH_SETTER(Title, m_title, const QString &)
QB_GRAPH_SETTER(TitleFont, m_titleFont, const FontValue &)
QB_GRAPH_SETTER(TitlePosition, m_titlePosition, TKXGraphTitlePosition)
#undef QB_GRAPH_SETTER

void TKXCustomGraph::SetMargins(int left, int top, int right, int bottom)
{
    if (store(m_margins, TKXRect{left, top, right, bottom}))
        Changed();
}

void TKXCustomGraph::SetExtraMargins(int left, int top, int right, int bottom)
{
    if (store(m_extraMargins, TKXRect{left, top, right, bottom}))
        Changed();
}

void TKXCustomGraph::SetTitleMargins(int left, int right)
{
    if (left == m_titleMarginLeft && right == m_titleMarginRight)
        return;
    m_titleMarginLeft = left;
    m_titleMarginRight = right;
    Changed();
}

void TKXCustomGraph::SwapAxes()
{
    std::swap(m_axisX, m_axisY);
    m_axisX->SetOrientation(0);
    m_axisY->SetOrientation(1);
    Changed();
}

// ---- parts ------------------------------------------------------------------

QList<TKXGraphPart *> *TKXCustomGraph::listOf(TKXGraphPartKind kind)
{
    switch (kind) {
    case TKXGraphPartKind::Plot:
        return &m_plots;
    case TKXGraphPartKind::Region:
        return &m_regions;
    case TKXGraphPartKind::Label:
        return &m_labels;
    case TKXGraphPartKind::Shape:
        return &m_shapes;
    case TKXGraphPartKind::Blob:
        return &m_blobs;
    case TKXGraphPartKind::Other:
        break;
    }
    return nullptr;
}

void TKXCustomGraph::InsertPart(TKXGraphPart *part)
{
    QList<TKXGraphPart *> *list = listOf(part->Kind());
    if (list && !list->contains(part))
        list->append(part);
    Changed();
}

void TKXCustomGraph::RemovePart(TKXGraphPart *part)
{
    // Every reference goes, whatever list the part was filed in.
    for (QList<TKXGraphPart *> *list : {&m_plots, &m_regions, &m_labels, &m_shapes, &m_blobs})
        list->removeAll(part);
    if (m_dragBlob == part)
        m_dragBlob = nullptr;
    if (m_focusedBlob == part)
        m_focusedBlob = nullptr;
    if (m_mouseBlob == part)
        m_mouseBlob = nullptr;
    if (m_hoverLabel && static_cast<TKXGraphPart *>(m_hoverLabel) == part)
        m_hoverLabel = nullptr;
    if (m_clickedPlot == part)
        m_clickedPlot = nullptr;
    if (m_hintPart == part)
        hideHint();
    m_layers.removeOwnedBy(part);
    if (!m_destroying)
        Changed();
}

void TKXCustomGraph::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    QObject *child = event->child();
    // A widget being freed no longer says it is one: remove by address.
    if (event->removed()) {
        m_controls.removeIf([child](QWidget *w) { return static_cast<QObject *>(w) == child; });
        return;
    }
    if (event->added() && child->isWidgetType() && !m_controls.contains(static_cast<QWidget *>(child)))
        m_controls.append(static_cast<QWidget *>(child));
}

int TKXCustomGraph::GetPartCount() const
{
    return int(m_regions.size() + m_shapes.size() + m_plots.size() + m_labels.size() + m_blobs.size());
}

TKXGraphPart *TKXCustomGraph::GetPart(int index) const
{
    if (index < 0)
        return nullptr;
    for (const QList<TKXGraphPart *> *list : {&m_regions, &m_shapes, &m_plots, &m_labels, &m_blobs}) {
        if (index < list->size())
            return list->at(index);
        index -= int(list->size());
    }
    return nullptr;
}

TKXGraphLabel *TKXCustomGraph::GetLabel(int i) const
{
    return static_cast<TKXGraphLabel *>(m_labels.value(i));
}

QList<TKXGraphPart *> TKXCustomGraph::PartsOfKind(TKXGraphPartKind kind) const
{
    return *const_cast<TKXCustomGraph *>(this)->listOf(kind);
}

void TKXCustomGraph::ClearParts(int keepTag)
{
    const auto freeList = [keepTag](const QList<TKXGraphPart *> &list) {
        // Freeing one part may free parts it owns: hold them by guarded pointers.
        QList<QPointer<TKXGraphPart>> guarded(list.begin(), list.end());
        for (const QPointer<TKXGraphPart> &part : guarded)
            if (part && (keepTag == 0 || part->GetTag() != keepTag))
                delete part.data();
    };
    freeList(m_regions);
    freeList(m_plots);
    freeList(m_labels);
    const QList<QPointer<QWidget>> controls(m_controls.begin(), m_controls.end());
    for (const QPointer<QWidget> &control : controls)
        if (control && (keepTag == 0 || control->property("Tag").toInt() != keepTag))
            delete control.data();
    freeList(m_shapes);
    Changed();
}

void TKXCustomGraph::CopyParts(QObject *source, const QList<int> &tags)
{
    if (!source)
        return;
    const QList<QObject *> owned = source->children();
    for (QObject *child : owned) {
        auto *part = qobject_cast<TKXGraphPart *>(child);
        if (!part || !tags.contains(part->GetTag()))
            continue;
        std::unique_ptr<TKXGraphPart> copy = part->Clone();
        if (copy)
            copy.release()->SetOwner(this);
    }
}

TKXGraphBlob *TKXCustomGraph::GetBlob(int i) const
{
    return static_cast<TKXGraphBlob *>(m_blobs.value(i));
}

TKXGraphBlob *TKXCustomGraph::GetDragBlob() const
{
    return static_cast<TKXGraphBlob *>(m_dragBlob);
}

void TKXCustomGraph::SetDragBlob(TKXGraphBlob *blob)
{
    m_dragBlob = blob && m_blobs.contains(blob) ? blob : nullptr;
}

TKXGraphBlob *TKXCustomGraph::GetFocusedBlob() const
{
    return static_cast<TKXGraphBlob *>(m_focusedBlob);
}

TKXGraphBlob *TKXCustomGraph::GetMouseBlob() const
{
    return static_cast<TKXGraphBlob *>(m_mouseBlob);
}

void TKXCustomGraph::SetFocusedBlob(TKXGraphBlob *blob)
{
    // Handlers may free blobs: each step checks that its blob is still here.
    if (QPointer<TKXGraphBlob> old = GetFocusedBlob()) {
        m_focusedBlob = nullptr;
        old->DoFocusLost();
    }
    if (!blob || blob->GetGraph() != this || !m_blobs.contains(blob))
        return;
    QPointer<TKXGraphBlob> gained(blob);
    m_focusedBlob = blob;
    blob->DoFocusGained();
    if (gained)
        gained->MoveTo(gbFocus, gained->GetLocationX(), gained->GetLocationY());
}

void TKXCustomGraph::SetMouseBlob(TKXGraphBlob *blob)
{
    m_mouseBlob = blob && m_blobs.contains(blob) ? blob : nullptr;
}

void TKXCustomGraph::ForgetBlob(TKXGraphBlob *blob)
{
    RemovePart(blob);
}

TKXGraphHintWindow *TKXCustomGraph::HintWindow() const
{
    return m_hintWindow.data();
}

void TKXCustomGraph::SetBaseCursor(const QCursor &cursor)
{
    m_baseCursor = cursor.shape();
    setCursor(cursor);
}

void TKXCustomGraph::GraphMouseDown(double x, double y)
{
    if (OnGraphClick)
        OnGraphClick(this, x, y);
}

void TKXCustomGraph::GraphRightMouseDown(int pixelX, int pixelY, double x, double y)
{
    if (OnGraphRightClick)
        OnGraphRightClick(this, pixelX, pixelY, x, y);
}

// ---- rendering ----------------------------------------------------------------

void TKXCustomGraph::Changed()
{
    m_dirty = true;
    if (m_destroying)
        return;
    scheduleRender();
    update();
}

void TKXCustomGraph::scheduleRender()
{
    // The picture is rendered from the event loop before the repaint, so
    // painting only composes what is ready.
    if (m_renderScheduled)
        return;
    m_renderScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_renderScheduled = false;
            Render();
        },
        Qt::QueuedConnection);
}

void TKXCustomGraph::Render()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    ++m_renderCount;
    m_buffer.setSize(std::max(0, width()), std::max(0, height()), Color32FromColor(m_color));
    if (!m_buffer.empty())
        PaintGraph(m_buffer);
}

QImage TKXCustomGraph::Picture()
{
    Render();
    return m_layers.compose(m_buffer);
}

void TKXCustomGraph::paintEvent(QPaintEvent *)
{
    try {
        Render(); // only when no scheduled rendering has run yet
        QPainter p(this);
        p.drawImage(0, 0, m_buffer.image());
        m_layers.paint(p);
    } catch (const std::exception &e) {
        qWarning("Graph paint failed: %s", e.what());
    }
}

void TKXCustomGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Changed();
}

// ---- conversions ------------------------------------------------------------

int TKXCustomGraph::PercentToPixelX(double x) const
{
    return GuardedRound(x * 0.01 * m_viewSize.width());
}

int TKXCustomGraph::PercentToPixelY(double y) const
{
    return m_viewSize.height() - GuardedRound(y * 0.01 * m_viewSize.height());
}

TFixed TKXCustomGraph::PercentToFixedX(double x) const
{
    return Fixed(x * 0.01 * m_viewSize.width());
}

TFixed TKXCustomGraph::PercentToFixedY(double y) const
{
    return Fixed(m_viewSize.height() - y * 0.01 * m_viewSize.height());
}

void TKXCustomGraph::DrawVertGuide32(Bitmap32 &bmp, int lineStyle, TColor32 c, double x)
{
    ApplyLineStyle(bmp, TKXGRLineStyle(lineStyle), c);
    const TFixed fx = m_axisX->ValueToFixed(x);
    bmp.lineFS(fx, m_axisY->ValueToFixed(m_axisY->GetMaximum()), fx, m_axisY->ValueToFixed(m_axisY->GetMinimum()),
               false);
    ApplyLineStyle(bmp, grSolid, c);
}

void TKXCustomGraph::DrawHorzGuide32(Bitmap32 &bmp, int lineStyle, TColor32 c, double y)
{
    ApplyLineStyle(bmp, TKXGRLineStyle(lineStyle), c);
    const TFixed fy = m_axisY->ValueToFixed(y);
    bmp.lineFS(m_axisX->ValueToFixed(m_axisX->GetMinimum()), fy, m_axisX->ValueToFixed(m_axisX->GetMaximum()), fy,
               false);
    ApplyLineStyle(bmp, grSolid, c);
}

void TKXCustomGraph::TrackTitleY(int y)
{
    if (m_titlePosition == tpBottom)
        TitleY = std::max(TitleY, y);
    else
        TitleY = std::min(TitleY, y);
}
