#include "answers/KXCustomGrid.h"

#include "answers/KXGridPainter.h"
#include "platform/graphics/Canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimerEvent>
#include <QtDebug>

namespace {

constexpr int kScrollTimerMs = 60;

TGridScrollCode codeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return TGridScrollCode::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return TGridScrollCode::LineDown;
    case QAbstractSlider::SliderPageStepSub: return TGridScrollCode::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return TGridScrollCode::PageDown;
    case QAbstractSlider::SliderToMinimum: return TGridScrollCode::Top;
    case QAbstractSlider::SliderToMaximum: return TGridScrollCode::Bottom;
    case QAbstractSlider::SliderMove: return TGridScrollCode::ThumbTrack;
    default: return TGridScrollCode::EndScroll;
    }
}

// Runs an event handler's work; errors never leave the handler.
template <typename F>
void guarded(const char *where, F &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        qWarning() << "grid:" << where << e.what();
    } catch (...) {
        qWarning() << "grid:" << where << "unknown error";
    }
}

} // namespace

TKXCustomGrid::TKXCustomGrid(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : {m_hbar, m_vbar}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setRange(0, 0);
        const Qt::Orientation o = bar->orientation();
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, o](int action) { scrollBarAction(o, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, o, bar] {
            guarded("scroll", [&] { ModifyScrollBar(o, TGridScrollCode::ThumbPosition, bar->sliderPosition()); });
            ScrollBarsChanged();
        });
    }
    SetScrollBarExtent(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    resize(ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());
    layoutMargins();
}

TKXCustomGrid::~TKXCustomGrid() = default;

int TKXCustomGrid::borderWidth() const
{
    // A single border is the sunken client edge of the 3D look: two pixels.
    return BorderStyle() == TGridBorderStyle::Single ? 2 : 0;
}

QRect TKXCustomGrid::ClientRect() const
{
    const int inset = borderWidth() + NonClientFrameWidth();
    return QRect(inset, inset, ClientWidth(), ClientHeight());
}

QSize TKXCustomGrid::AreaSize() const
{
    const int inset = borderWidth() + NonClientFrameWidth();
    return QSize(std::max(0, width() - 2 * inset), std::max(0, height() - 2 * inset));
}

void TKXCustomGrid::layoutMargins()
{
    UpdateScrollRange();
    ScrollBarsChanged();
}

void TKXCustomGrid::BorderChanged()
{
    layoutMargins();
    update();
}

void TKXCustomGrid::SetScrollBars(TGridScrollBars value)
{
    TKXGridModel::SetScrollBars(value);
    BorderChanged();
}

void TKXCustomGrid::SetBorderStyle(TGridBorderStyle value)
{
    if (value == BorderStyle())
        return;
    TKXGridModel::SetBorderStyle(value);
    BorderChanged();
}

void TKXCustomGrid::SetFont(const FontValue &font)
{
    TKXGridModel::SetFont(font);
    update();
}

// The scroll bars sit inside the border and outside the frame band.
void TKXCustomGrid::ScrollBarsChanged()
{
    if (m_syncingBars)
        return;
    m_syncingBars = true;
    const int b = borderWidth();
    const int ext = ScrollBarExtent();
    const TGridScrollBarState &hs = HorzScrollBar();
    const TGridScrollBarState &vs = VertScrollBar();
    const int innerW = width() - 2 * b, innerH = height() - 2 * b;
    m_hbar->setGeometry(b, height() - b - ext, innerW - (vs.Shown() ? ext : 0), ext);
    m_vbar->setGeometry(width() - b - ext, b, ext, innerH - (hs.Shown() ? ext : 0));
    for (auto [bar, state] : {std::pair{m_hbar, hs}, std::pair{m_vbar, vs}}) {
        const QSignalBlocker blocker(bar);
        bar->setRange(state.Min, state.Max);
        bar->setPageStep(std::max(1, (state.Max - state.Min) / 8));
        if (!bar->isSliderDown())
            bar->setValue(state.Pos);
        bar->setVisible(state.Shown());
    }
    m_syncingBars = false;
    // A bar that came or went changes the client area.
    if (hs.Shown() != m_hbarShown || vs.Shown() != m_vbarShown) {
        m_hbarShown = hs.Shown();
        m_vbarShown = vs.Shown();
        update();
    }
}

void TKXCustomGrid::scrollBarAction(Qt::Orientation bar, int action)
{
    const TGridScrollCode code = codeOf(action);
    if (code == TGridScrollCode::EndScroll)
        return;
    QScrollBar *sb = bar == Qt::Horizontal ? m_hbar : m_vbar;
    guarded("scroll", [&] { ModifyScrollBar(bar, code, sb->sliderPosition()); });
    // The thumb shows where the grid went, except while it is dragged.
    if (code != TGridScrollCode::ThumbTrack) {
        const TGridScrollBarState &s = bar == Qt::Horizontal ? HorzScrollBar() : VertScrollBar();
        sb->setSliderPosition(s.Pos);
    }
}

void TKXCustomGrid::TakeFocusFromScrollBar()
{
    if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

int TKXCustomGrid::ZeroCharWidth() const
{
    return QFontMetrics(Font().toQFont()).horizontalAdvance(QLatin1Char('0'));
}

bool TKXCustomGrid::IsActiveControl() const
{
    const QWidget *focus = window()->focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void TKXCustomGrid::InvalidateGrid()
{
    update();
}

void TKXCustomGrid::InvalidateRect(const QRect &rect)
{
    update(rect.translated(ClientRect().topLeft()).intersected(ClientRect()));
}

void TKXCustomGrid::ScrollRect(int dx, int dy, const QRect &rect)
{
    const QRect r = rect.translated(ClientRect().topLeft()).intersected(ClientRect());
    if (!r.isEmpty())
        scroll(dx, dy, r);
}

void TKXCustomGrid::PaintNonClient(QPainter &painter, const QRect &client)
{
    if (borderWidth() > 0) {
        // Sunken edge: shadow and dark shadow on the top and left, light and
        // highlight on the bottom and right.
        const QRect r = rect();
        const auto edge = [&](const QRect &outer, TColor topLeft, TColor bottomRight) {
            painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), 1), Colors::toQColor(topLeft));
            painter.fillRect(QRect(outer.left(), outer.top(), 1, outer.height()), Colors::toQColor(topLeft));
            painter.fillRect(QRect(outer.left(), outer.bottom(), outer.width(), 1), Colors::toQColor(bottomRight));
            painter.fillRect(QRect(outer.right(), outer.top(), 1, outer.height()), Colors::toQColor(bottomRight));
        };
        edge(r, Colors::clBtnShadow, Colors::clBtnHighlight);
        edge(r.adjusted(1, 1, -1, -1), Colors::cl3DDkShadow, Colors::cl3DLight);
    }
    // The square between two shown bars.
    if (HorzScrollBar().Shown() && VertScrollBar().Shown())
        painter.fillRect(QRect(m_vbar->x(), m_hbar->y(), m_vbar->width(), m_hbar->height()),
                         Colors::toQColor(Colors::clBtnFace));
}

void TKXCustomGrid::PaintClient(QPainter &painter, const QRegion &clip)
{
    PainterCanvas canvas(painter);
    canvas.setFont(Font());
    SetGridCanvas(&canvas);
    try {
        TKXGridPainter(*this, canvas, clip, IsActiveControl()).Paint();
    } catch (...) {
        SetGridCanvas(nullptr);
        throw;
    }
    SetGridCanvas(nullptr);
}

void TKXCustomGrid::paintEvent(QPaintEvent *e)
{
    guarded("paint", [&] {
        QPainter painter(this);
        const QRect client = ClientRect();
        PaintNonClient(painter, client);
        painter.save();
        painter.setClipRect(client);
        painter.translate(client.topLeft());
        PaintClient(painter, e->region().translated(-client.topLeft()) & QRect(QPoint(0, 0), client.size()));
        painter.restore();
    });
}

void TKXCustomGrid::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    guarded("resize", [&] { layoutMargins(); });
}

void TKXCustomGrid::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    guarded("show", [&] { layoutMargins(); });
}

bool TKXCustomGrid::event(QEvent *e)
{
    // Tab moves within the grid when the grid wants it (goTabs).
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && WantsKey(ke->key())) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QWidget::event(e);
}

void TKXCustomGrid::keyPressEvent(QKeyEvent *e)
{
    bool used = false;
    guarded("key", [&] {
        used = KeyDown(e->key(), e->modifiers());
        if (!used && !e->text().isEmpty())
            used = KeyPress(e->text().at(0));
    });
    if (used)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void TKXCustomGrid::selectAt(QPoint clientPos, Qt::KeyboardModifiers modifiers)
{
    const TGridDrawInfo info = CalcDrawInfo();
    const TCellCoord cell = CalcCoordFromPoint(clientPos.x(), clientPos.y(), info);
    // Fixed cells and points outside every cell select nothing.
    if (cell.X < FixedCols() || cell.Y < FixedRows())
        return;
    if (Options().contains(goEditing)) {
        if (cell.X == Col() && cell.Y == Row()) {
            ShowEditor();
        } else {
            MoveCurrent(cell.X, cell.Y, true, true);
            UpdateEdit();
        }
        Click();
        if (EditorOnCurrentCell())
            EditCellEntered();
        return;
    }
    m_mouseState = MouseState::Selecting;
    m_scrollTimer.start(kScrollTimerMs, this);
    if (modifiers & Qt::ShiftModifier)
        MoveAnchor(cell);
    else
        MoveCurrent(cell.X, cell.Y, true, true);
}

void TKXCustomGrid::mousePressEvent(QMouseEvent *e)
{
    guarded("mouse", [&] {
        HideEditor(false);
        if (focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        if (e->button() == Qt::LeftButton)
            selectAt(e->position().toPoint() - ClientRect().topLeft(), e->modifiers());
    });
}

void TKXCustomGrid::mouseMoveEvent(QMouseEvent *e)
{
    if (m_mouseState != MouseState::Selecting)
        return;
    guarded("mouse", [&] {
        const QPoint p = e->position().toPoint() - ClientRect().topLeft();
        const TGridDrawInfo info = CalcDrawInfo();
        const TCellCoord cell = CalcCoordFromPoint(p.x(), p.y(), info);
        if (cell.X >= FixedCols() && cell.Y >= FixedRows() && cell.X <= info.Horz.LastFullVisibleCell + 1 &&
            cell.Y <= info.Vert.LastFullVisibleCell + 1 && !(cell == Anchor()))
            MoveAnchor(cell);
    });
}

void TKXCustomGrid::mouseReleaseEvent(QMouseEvent *e)
{
    guarded("mouse", [&] {
        if (m_mouseState == MouseState::Selecting) {
            mouseMoveEvent(e);
            m_scrollTimer.stop();
            m_mouseState = MouseState::Normal;
            UpdateEdit();
            Click();
        } else {
            UpdateEdit();
        }
    });
    m_mouseState = MouseState::Normal;
}

void TKXCustomGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        guarded("mouse", [&] { DblClick(); });
    mousePressEvent(e);
}

// While a selection is dragged beyond the shown cells, the anchor steps one
// cell that way on every tick.
void TKXCustomGrid::timedScroll()
{
    const QPoint p = mapFromGlobal(QCursor::pos()) - ClientRect().topLeft();
    const TGridDrawInfo info = CalcDrawInfo();
    TCellCoord anchor = Anchor();
    if (p.x() < info.Horz.FixedBoundary && anchor.X > FixedCols())
        --anchor.X;
    else if (p.x() > info.Horz.FullVisBoundary && anchor.X < ColCount() - 1)
        ++anchor.X;
    if (p.y() < info.Vert.FixedBoundary && anchor.Y > FixedRows())
        --anchor.Y;
    else if (p.y() > info.Vert.FullVisBoundary && anchor.Y < RowCount() - 1)
        ++anchor.Y;
    if (!(anchor == Anchor()))
        MoveAnchor(anchor);
}

void TKXCustomGrid::timerEvent(QTimerEvent *e)
{
    if (e->timerId() != m_scrollTimer.timerId()) {
        QWidget::timerEvent(e);
        return;
    }
    if (m_mouseState != MouseState::Selecting) {
        m_scrollTimer.stop();
        return;
    }
    guarded("timer", [&] { timedScroll(); });
}

void TKXCustomGrid::repaintSelection()
{
    InvalidateRange(Selection());
    InvalidateCell(Col(), Row());
}

void TKXCustomGrid::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    guarded("focus", [&] {
        repaintSelection();
        UpdateEdit();
    });
}

void TKXCustomGrid::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    guarded("focus", [&] { repaintSelection(); });
}
