// The grid control as a widget: the grid model (TKXGridModel) shown in a
// QWidget painted with QPainter, with its own scroll bars and border. The
// "non-client" parts (border, scroll bars, a derived grid's frame band) lie
// in the widget's own margin around the client area where the cells are
// painted; all model coordinates are client coordinates.
//
// Mouse: a click selects (Shift extends the range under goRangeSelect), a
// drag extends the selection and scrolls every 60 ms while the pointer is
// beyond the shown cells; the wheel is left to the parent.
#pragma once

#include "answers/KXGridModel.h"

#include <QBasicTimer>
#include <QWidget>

class QScrollBar;

class TKXCustomGrid : public QWidget, public TKXGridModel
{
    Q_OBJECT
public:
    explicit TKXCustomGrid(QWidget *parent = nullptr);
    ~TKXCustomGrid() override;

    void InvalidateGrid() override;
    void SetScrollBars(TGridScrollBars value) override;
    void SetBorderStyle(TGridBorderStyle value) override;
    void SetFont(const FontValue &font) override;

    // Where the client area lies in the widget.
    QRect ClientRect() const;
    // Paints the client area into `painter` (client coordinates), as the
    // widget does for the region `clip`.
    void PaintClient(QPainter &painter, const QRegion &clip);

    QScrollBar *HorzScrollBarWidget() const { return m_hbar; }
    QScrollBar *VertScrollBarWidget() const { return m_vbar; }

protected:
    // The width of the band a derived grid paints inside the scroll bars.
    virtual int NonClientFrameWidth() const { return 0; }
    // Paints border and band; `client` is the client rectangle in widget coordinates.
    virtual void PaintNonClient(QPainter &painter, const QRect &client);
    // Lays out border, bars and client again (after the margin changed).
    void BorderChanged();
    virtual void DblClick() {}

    QSize AreaSize() const override;
    // Like a window, the grid's scrolling, scroll bars and repaints start
    // once it has been shown; its stored state changes all the same before.
    bool HandleAllocated() const override { return m_shown; }
    bool IsActiveControl() const override;
    void InvalidateRect(const QRect &rect) override;
    void ScrollRect(int dx, int dy, const QRect &rect) override;
    void ScrollBarsChanged() override;
    void TakeFocusFromScrollBar() override;
    int ZeroCharWidth() const override;

    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void timerEvent(QTimerEvent *e) override;

private:
    enum class MouseState { Normal, Selecting };
    int borderWidth() const;
    void layoutMargins();
    void scrollBarAction(Qt::Orientation bar, int action);
    void selectAt(QPoint clientPos, Qt::KeyboardModifiers modifiers);
    void timedScroll();
    void repaintSelection();

    QScrollBar *m_hbar = nullptr;
    QScrollBar *m_vbar = nullptr;
    QBasicTimer m_scrollTimer;
    MouseState m_mouseState = MouseState::Normal;
    bool m_syncingBars = false;
    bool m_shown = false;
    bool m_hbarShown = false;
    bool m_vbarShown = false;
};
