// The graph control: hosting the model, its child controls, clearing parts,
// and the lazy rendering of its picture.
#include "graph/KXCustomGraph.h"

#include "graph/GraphRenderer.h"
#include "graph/KXChart.h"
#include "graph/KXGraphBlob.h"
#include "graph/KXGraphHintWindow.h"
#include "graph/KXGraphPart.h"
#include "graph/OwnedParts.h"

#include <QChildEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>

TKXCustomGraph::TKXCustomGraph(QWidget *parent)
    : QWidget(parent), m_model(new graph::GraphModel(this))
{
    connect(m_model, &graph::GraphModel::changed, this, &TKXCustomGraph::modelChanged);
    connect(m_model, &graph::GraphModel::layersChanged, this, qOverload<>(&QWidget::update));
    connect(m_model, &graph::GraphModel::partRemoved, this, [this](TKXGraphPart *part) {
        if (m_hintPart == part)
            hideHint();
    });
    connect(m_model, &graph::GraphModel::pointerRequested, this,
            [this](QPoint pixel) { QCursor::setPos(mapToGlobal(pixel)); });
    // Moves without a button reach the graph: tracking blobs, hover, hints.
    setMouseTracking(true);
    // A graph shown takes no keys, so a press on it leaves them where they
    // are; the answers that move a point or a drawn shape with the keys make
    // it a stop of the Tab order that a press focuses too.
    setFocusPolicy(Qt::NoFocus);
}

TKXCustomGraph::~TKXCustomGraph()
{
    // Parts leave quietly: no repaint, and none of them outlives the model.
    m_destroying = true;
    disconnect(m_model, nullptr, this, nullptr);
    delete m_hintWindow.data();
    graph::DeleteOwnedParts(this);
    delete m_model;
}

TKXCustomGraph *TKXCustomGraph::ViewOf(const graph::GraphModel *model)
{
    return model ? qobject_cast<TKXCustomGraph *>(model->parent()) : nullptr;
}

// ---- parts and child controls ---------------------------------------------------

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

void TKXCustomGraph::ClearParts(int keepTag)
{
    m_model->ClearParts(keepTag, [this, keepTag] {
        const QList<QPointer<QWidget>> controls(m_controls.begin(), m_controls.end());
        for (const QPointer<QWidget> &control : controls)
            if (control && (keepTag == 0 || control->property("Tag").toInt() != keepTag))
                delete control.data();
    });
}

void TKXCustomGraph::Clear()
{
    ClearParts(0);
    if (TKXChart *chart = m_model->Chart())
        chart->ClearItems();
}

TKXGraphHintWindow *TKXCustomGraph::HintWindow() const
{
    return m_hintWindow.data();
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

void TKXCustomGraph::modelChanged()
{
    m_dirty = true;
    if (m_destroying)
        return;
    FollowChartSize();
    scheduleRender();
    update();
}

void TKXCustomGraph::FitChart()
{
    TKXChart *chart = m_model->Chart();
    if (!chart || m_followingChart)
        return;
    // Resizing changes the model's layout size: the nested change must not
    // ask again.
    m_followingChart = true;
    // No view grows past the largest picture it could render.
    const QSize wanted = Bitmap32::CappedSize(chart->PreferredSize());
    if (wanted != size())
        resize(wanted);
    m_followingChart = false;
}

void TKXCustomGraph::FollowChartSize()
{
    if (TKXChart *chart = m_model->Chart(); chart && chart->GetAutoSize() && !chart->Updating())
        FitChart();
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
    m_buffer.setSize(std::max(0, width()), std::max(0, height()), Color32FromColor(m_model->GetColor()));
    if (!m_buffer.empty())
        PaintGraph(m_buffer);
}

void TKXCustomGraph::PaintGraph(Bitmap32 &bmp)
{
    graph::Render(*m_model, bmp);
}

QImage TKXCustomGraph::Picture()
{
    Render();
    return m_model->Layers().compose(m_buffer);
}

void TKXCustomGraph::printSelf(const hosted::PrintSelfParams &params)
{
    if (!params.canvas || width() <= 0 || height() <= 0 || params.itemRect.isEmpty())
        return;
    QPainter &p = *params.canvas;
    const QRectF box(params.itemRect);
    graph::Render(*m_model, p, box, size());
    const double sx = box.width() / width(), sy = box.height() / height();
    for (QWidget *child : std::as_const(m_controls)) {
        if (!child || child->isHidden())
            continue;
        const QRectF r(box.left() + child->x() * sx, box.top() + child->y() * sy, child->width() * sx,
                       child->height() * sy);
        hosted::printControl(p, child, r, params);
    }
}

void TKXCustomGraph::paintEvent(QPaintEvent *)
{
    try {
        Render(); // only when no scheduled rendering has run yet
        QPainter p(this);
        p.drawImage(0, 0, m_buffer.image());
        m_model->Layers().paint(p);
        // A graph the keyboard works on (a Tab stop) shows where the focus
        // is with a dotted frame at its edge.
        if (hasFocus() && (focusPolicy() & Qt::TabFocus)) {
            QPen pen(Qt::black);
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    } catch (const std::exception &e) {
        qWarning("Graph paint failed: %s", e.what());
    }
}

void TKXCustomGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    modelChanged();
}
