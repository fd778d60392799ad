// Input of the graph control: presses, drags and pointer tracking routed to
// the draggable points, arrow keys to the focused one, presses elsewhere
// reported in graph units, label enter and leave, the hint of the plot or
// shape under the pointer, and the pointer shape.
//
// The pointer is hidden only through the control's own cursor, so it shows
// again as soon as it leaves the control; and a drag ends on a release, on
// a move with no left button held and when the control loses the focus, so
// a release that never arrives cannot leave a drag (or a hidden pointer)
// behind.
#include "graph/KXCustomGraph.h"

#include "graph/KXGraphBlob.h"
#include "graph/KXGraphHintWindow.h"
#include "graph/KXGraphLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <cmath>

namespace {

QPoint pixelOf(const QMouseEvent *event)
{
    const QPointF p = event->position();
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

// Exceptions never leave an event handler of the control.
template <typename F>
void guardedInput(const char *what, F &&handle)
{
    try {
        handle();
    } catch (const std::exception &e) {
        qWarning("Graph %s failed: %s", what, e.what());
    } catch (...) {
        qWarning("Graph %s failed", what);
    }
}

} // namespace

// ---- Qt events ----------------------------------------------------------------

void TKXCustomGraph::mousePressEvent(QMouseEvent *event)
{
    guardedInput("press", [&] {
        const QPoint p = pixelOf(event);
        MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    });
    event->accept();
}

void TKXCustomGraph::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click takes the focus and tells the owner; no drag, no press.
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    event->accept();
    if (event->button() == Qt::LeftButton && OnDblClick)
        guardedInput("double click", [&] { OnDblClick(this); });
}

void TKXCustomGraph::mouseMoveEvent(QMouseEvent *event)
{
    guardedInput("move", [&] {
        const QPoint p = pixelOf(event);
        MouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
    });
    event->accept();
}

void TKXCustomGraph::mouseReleaseEvent(QMouseEvent *event)
{
    guardedInput("release", [&] {
        const QPoint p = pixelOf(event);
        MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    });
    event->accept();
}

void TKXCustomGraph::keyPressEvent(QKeyEvent *event)
{
    bool used = false;
    guardedInput("key", [&] { used = KeyDown(event->key(), event->modifiers()); });
    // Keys the graph does not use go on to the view that hosts it.
    if (used)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TKXCustomGraph::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update(); // the focus frame
}

void TKXCustomGraph::focusOutEvent(QFocusEvent *event)
{
    guardedInput("focus loss", [&] { EndDrag(); });
    QWidget::focusOutEvent(event);
    update();
}

void TKXCustomGraph::leaveEvent(QEvent *event)
{
    hideHint();
    QWidget::leaveEvent(event);
}

// ---- handlers -------------------------------------------------------------------

void TKXCustomGraph::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    QPointer<TKXCustomGraph> alive(this);
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
    if (!alive)
        return;
    if (button == Qt::LeftButton) {
        // The blob that follows the pointer is where the press is, though no
        // move brought it there (a tap, a click right after the window
        // came up): the press acts at its own point, not the last move's.
        if (TKXGraphBlob *mouse = m_model->GetMouseBlob(); mouse && mouse->GetVisible()) {
            mouse->MoveTo(gbMouseTrack, m_model->AxisX()->PixelToValue(x), m_model->AxisY()->PixelToValue(y));
            if (!alive)
                return;
        }
        QPointer<TKXGraphBlob> blob = m_model->BlobAt(x, y);
        m_model->SetDragBlob(blob.data());
        if (blob) {
            if (blob->CanMove) {
                m_model->SetFocusedBlob(blob);
                if (blob) {
                    m_model->GrabOffsetX = x - blob->ViewX();
                    m_model->GrabOffsetY = y - blob->ViewY();
                }
            }
            if (blob)
                blob->MoveTo(gbMouseDown, blob->GetLocationX(), blob->GetLocationY());
        } else {
            if (TKXGraphBlob *focused = m_model->GetFocusedBlob(); focused && !focused->StickyFocus)
                m_model->SetFocusedBlob(nullptr);
            m_model->PickPlot(x, y);
            GraphMouseDown(m_model->AxisX()->PixelToValue(x), m_model->AxisY()->PixelToValue(y));
        }
    } else if (button == Qt::RightButton) {
        GraphRightMouseDown(x, y, m_model->AxisX()->PixelToValue(x), m_model->AxisY()->PixelToValue(y));
    }
    if (alive)
        updatePointer(QPoint(x, y));
}

void TKXCustomGraph::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)
{
    QPointer<TKXCustomGraph> alive(this);
    if (OnMouseMove)
        OnMouseMove(this, buttons, shift, x, y);
    if (!alive)
        return;
    bool moved = false;
    if (TKXGraphBlob *mouse = m_model->GetMouseBlob(); mouse && mouse->GetVisible()) {
        mouse->MoveTo(gbMouseTrack, m_model->AxisX()->PixelToValue(x), m_model->AxisY()->PixelToValue(y));
        moved = true;
    }
    // A drag whose release was lost (the button is no longer held) ends here.
    if (m_model->GetDragBlob() && !(buttons & Qt::LeftButton))
        EndDrag();
    TKXGraphBlob *drag = m_model->GetDragBlob();
    if (!drag || !drag->GetVisible() || !(buttons & Qt::LeftButton)) {
        moved = UpdateLabelHover(x, y) || moved;
    } else if (drag->CanMove) {
        drag->MoveTo(gbMouseDrag, m_model->AxisX()->PixelToValue(x - m_model->GrabOffsetX), m_model->AxisY()->PixelToValue(y - m_model->GrabOffsetY));
        moved = true;
    }
    if (!alive)
        return;
    if (moved)
        repaint();
    else if (OnGraphMouseMove)
        OnGraphMouseMove(this, shift, m_model->AxisX()->PixelToValue(x), m_model->AxisY()->PixelToValue(y));
    if (!alive)
        return;
    if (buttons == Qt::NoButton && shift == Qt::NoModifier)
        ShowPartHint(x, y);
    updatePointer(QPoint(x, y));
}

void TKXCustomGraph::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    QPointer<TKXCustomGraph> alive(this);
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
    if (!alive)
        return;
    EndDrag();
    if (alive)
        updatePointer(QPoint(x, y));
}

void TKXCustomGraph::EndDrag()
{
    QPointer<TKXGraphBlob> blob = m_model->GetDragBlob();
    m_model->SetDragBlob(nullptr);
    if (blob)
        blob->MoveTo(gbMouseUp, blob->GetLocationX(), blob->GetLocationY());
    setCursor(m_baseCursor);
}

bool TKXCustomGraph::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    QPointer<TKXCustomGraph> alive(this);
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (!alive)
        return true;
    // A handler that set the key to 0 consumed it: it goes nowhere else.
    if (key == 0)
        return true;
    return m_model->StepFocusedBlob(key);
}

// ---- finding what is under the pointer ----------------------------------------------

bool TKXCustomGraph::UpdateLabelHover(double x, double y)
{
    bool update = false;
    // Handlers may free labels; each notification checks its label first.
    const auto notify = [&](TKXGraphLabel *label, bool enter) {
        QPointer<TKXGraphLabel> guard(label);
        if (const TKXGraphLabelEvent &graphEvent = enter ? OnLabelEnter : OnLabelLeave)
            graphEvent(this, label, update);
        if (guard)
            if (const TKXGraphLabelEvent &own = enter ? label->OnEnter : label->OnLeave)
                own(this, label, update);
    };
    TKXGraphLabel *hit = m_model->LabelAt(x, y);
    if (hit == m_model->GetHoverLabel())
        return false;
    QPointer<TKXGraphLabel> entered(hit);
    if (TKXGraphLabel *old = m_model->GetHoverLabel()) {
        m_model->SetHoverLabel(nullptr);
        notify(old, false);
    }
    if (entered) {
        m_model->SetHoverLabel(entered.data());
        notify(entered.data(), true);
    }
    if (update)
        repaint();
    return update;
}

void TKXCustomGraph::ShowPartHint(int x, int y)
{
    TKXGraphPart *best = m_model->HintPartAt(x, y);
    if (!best) {
        hideHint();
        return;
    }
    if (!m_hintWindow)
        m_hintWindow = new TKXGraphHintWindow();
    m_hintPart = best;
    m_hintWindow->ShowHint(best->Hint, mapToGlobal(QPoint(x, y)));
}

void TKXCustomGraph::hideHint()
{
    m_hintPart = nullptr;
    if (m_hintWindow && m_hintWindow->isVisible())
        m_hintWindow->hide();
}

// ---- the pointer ------------------------------------------------------------------

Qt::CursorShape TKXCustomGraph::PointerAt(QPoint p)
{
    const TKXRect &r = m_model->GetPlotRect();
    const QRect inner(QPoint(r.Left + 1, r.Top + 1), QPoint(r.Right - 2, r.Bottom - 2));
    TKXGraphBlob *mouse = m_model->GetMouseBlob();
    TKXGraphBlob *drag = m_model->GetDragBlob();
    if ((mouse && mouse->GetVisible() && inner.contains(p) && !mouse->ShowCursor) ||
        (drag && drag->GetVisible() && drag->CanMove && !drag->ShowCursor))
        return Qt::BlankCursor;
    if (!mouse && m_model->BlobAt(p.x(), p.y()))
        return Qt::PointingHandCursor;
    return m_baseCursor;
}

void TKXCustomGraph::updatePointer(QPoint p)
{
    const Qt::CursorShape shape = PointerAt(p);
    if (cursor().shape() != shape)
        setCursor(shape);
}
