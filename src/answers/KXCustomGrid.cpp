#include "answers/KXCustomGrid.h"

#include "answers/KXGridGuard.h"
#include "answers/KXGridPainter.h"
#include "answers/KXInplaceEdit.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Focus.h"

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

} // namespace

TKXCustomGrid::TKXCustomGrid(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // the cursor shows the sizing bands
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : {m_hbar, m_vbar}) {
        bar->hide();
        // A press on a bar scrolls the grid and leaves the keys where they are.
        Ui::keepFocusOnPress(bar);
        bar->setRange(0, 0);
        const Qt::Orientation o = bar->orientation();
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, o](int action) { scrollBarAction(o, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, o, bar] {
            KXGridGuarded("scroll", [&] { ModifyScrollBar(o, TGridScrollCode::ThumbPosition, bar->sliderPosition()); });
            ScrollBarsChanged();
        });
    }
    // The horizontal bar keeps its own direction: with right-to-left reading
    // the grid sets positions that run from the right (127 - value).
    m_hbar->setLayoutDirection(Qt::LeftToRight);
    SetRightToLeft(layoutDirection() == Qt::RightToLeft);
    SetScrollBarExtent(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    resize(ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());
    layoutMargins();
}

// The editor may be inside one of its own handlers (a key that made the
// owner free the grid), so it goes with deleteLater.
TKXCustomGrid::~TKXCustomGrid()
{
    // Editor mode off first, so that no focus change on the way makes a new editor.
    TKXGridModel::HideEditor(false);
    TKXInplaceEdit *editor = m_inplaceEdit;
    m_inplaceEdit = nullptr;
    if (editor) {
        editor->hide();
        editor->setParent(nullptr);
        editor->deleteLater();
    }
}

int TKXCustomGrid::borderWidth() const
{
    // A single border is the sunken client edge of the 3D look: two pixels.
    return BorderStyle() == TGridBorderStyle::Single ? 2 : 0;
}

QRect TKXCustomGrid::ClientRect() const
{
    const int inset = borderWidth() + NonClientFrameWidth();
    // With right-to-left reading the vertical bar stands at the left.
    const int bar = UseRightToLeftAlignment() && VertScrollBar().Shown() ? ScrollBarExtent() : 0;
    return QRect(inset + bar, inset, ClientWidth(), ClientHeight());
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
    const bool rtl = UseRightToLeftAlignment();
    m_hbar->setGeometry(b + (rtl && vs.Shown() ? ext : 0), height() - b - ext, innerW - (vs.Shown() ? ext : 0), ext);
    m_vbar->setGeometry(rtl ? b : width() - b - ext, b, ext, innerH - (hs.Shown() ? ext : 0));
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
    KXGridGuarded("scroll", [&] { ModifyScrollBar(bar, code, sb->sliderPosition()); });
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
    KXGridGuarded("paint", [&] {
        QPainter painter(this);
        const QRect client = ClientRect();
        PaintNonClient(painter, client);
        painter.save();
        painter.setClipRect(client);
        painter.translate(client.topLeft());
        PaintClient(painter, e->region().translated(-client.topLeft()) & QRect(QPoint(0, 0), client.size()));
        // The sizing line or move marker, inverted over the cells.
        if (!m_dragLine.isEmpty()) {
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.fillRect(m_dragLine, QBrush(Qt::white, Qt::Dense4Pattern));
        }
        painter.restore();
    });
}

void TKXCustomGrid::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    KXGridGuarded("resize", [&] { layoutMargins(); });
    // Every mirrored position depends on the width.
    if (UseRightToLeftAlignment())
        InvalidateGrid();
}

void TKXCustomGrid::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange)
        KXGridGuarded("direction", [&] {
            SetRightToLeft(layoutDirection() == Qt::RightToLeft);
            layoutMargins();
            UpdateEdit();
        });
}

void TKXCustomGrid::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    KXGridGuarded("show", [&] {
        layoutMargins();
        UpdateEdit(); // an editor shown always appears with the grid
    });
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
    KXGridGuarded("key", [&] {
        if (e->key() == Qt::Key_Escape && m_mouseState != TGridMouseState::Normal) {
            CancelMode();
            used = true;
            return;
        }
        used = KeyDown(e->key(), e->modifiers());
        if (used || e->text().isEmpty() || e->key() == Qt::Key_Delete)
            return;
        const QChar ch = e->text().at(0);
        // Under goEditing typing opens the editor with the typed character.
        if (Options().contains(goEditing) && (ch == u'\b' || ch.unicode() >= 32)) {
            ShowEditorChar(e->key(), e->modifiers(), e->text());
            used = true;
        } else {
            used = KeyPress(ch);
        }
    });
    if (used)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void TKXCustomGrid::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // Focus coming back from the grid's own editor changes nothing.
    if (m_focusFromEditor) {
        m_focusFromEditor = false;
        return;
    }
    // QWidget's handler has repainted the whole grid, the selection's new
    // highlight with it.
    KXGridGuarded("focus", [&] {
        UpdateEdit();
    });
}

void TKXCustomGrid::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    KXGridGuarded("focus", [&] {
        CancelMode();
        if (!m_inplaceEdit || QApplication::focusWidget() != m_inplaceEdit) {
            HideEdit(false);
            LeftGrid(e->reason());
        }
    });
}

void TKXCustomGrid::LeftGrid(Qt::FocusReason reason)
{
    // Another window taking over is no exit: the focus comes back here.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (!Options().contains(goAlwaysShowEditor))
        HideEditor(false);
}
