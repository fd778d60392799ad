// The grid control as a widget: the grid model (TKXGridModel) shown in a
// QWidget painted with QPainter, with its own scroll bars and border. The
// "non-client" parts (border, scroll bars, a derived grid's frame band) lie
// in the widget's own margin around the client area where the cells are
// painted; all model coordinates are client coordinates.
//
// Mouse: a click selects (Shift extends the range under goRangeSelect), a
// drag extends the selection and scrolls every 60 ms while the pointer is
// beyond the shown cells; dragging a border in the header sizes a line,
// dragging a header cell moves its line (goColMoving / goRowMoving), with
// the sizing line or the move marker drawn inverted over the cells; the
// wheel is left to the parent.
//
// Editing (goEditing): the in-place editor (TKXInplaceEdit, or the editor a
// derived grid makes in CreateEditor) lies over the current cell while
// EditorMode is on; the grid gives it the cell's text, mask, limit and style
// through the editing hooks and receives the typed text through SetEditText.
#pragma once

#include "answers/KXGridModel.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

class QScrollBar;
class TKXInplaceEdit;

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

    // ---- editor (KXGridEditing) ----
    TKXInplaceEdit *InplaceEditor() const;
    void SetEditorMode(bool value) override;
    void HideEditor(bool Force) override;
    // Shows the editor and sends it the typed key.
    void ShowEditorChar(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    // Stores the editor's text in its cell, frees the cell and hides the window.
    void HideEdit(bool Force);
    // Stores the editor's text in the cell it was loaded for.
    void UpdateText();

    // ---- mouse (KXGridMouse) ----
    TGridMouseState MouseState() const { return m_mouseState; }
    // Ends a drag: the selection timer stops, a sizing line or move marker is
    // taken away, nothing is applied.
    void CancelMode();
    // Where the sizing line or the move marker is drawn (client
    // coordinates); empty when none is.
    QRect DragLineRect() const;
    static constexpr int kDragScrollMs = 60;
    bool DragTimerActive() const { return m_scrollTimer.isActive(); }

protected:
    // ---- editing hooks ----
    virtual bool CanEditShow() const;
    virtual TKXInplaceEdit *CreateEditor();
    virtual QString GetEditText(int ACol, int ARow) { return {}; }
    virtual void SetEditText(int ACol, int ARow, const QString &Value) {}
    virtual QString GetEditMask(int ACol, int ARow) { return {}; }
    // 0 no limit, -1 read-only.
    virtual int GetEditLimit() { return 0; }
    virtual TCellEditStyle GetEditStyle(int ACol, int ARow) { return TCellEditStyle::cesPlain; }
    virtual bool CanEditAcceptKey(QChar Key) { return true; }
    virtual bool CanEditModify() { return m_canEditModify; }
    void UpdateEdit() override;
    bool EditorOnCurrentCell() const override;
    void TopLeftChanged() override;

    // One step of the timer of a selection drag or a move.
    void DragTimerTick();

    // The width of the band a derived grid paints inside the scroll bars.
    virtual int NonClientFrameWidth() const { return 0; }
    // Paints border and band; `client` is the client rectangle in widget coordinates.
    virtual void PaintNonClient(QPainter &painter, const QRect &client);
    // Lays out border, bars and client again (after the margin changed).
    void BorderChanged();
    virtual void DblClick() {}
    // Whether DblClick does something of its own (the pick-list editor steps
    // through its items otherwise).
    virtual bool HasDblClickHandler() const { return false; }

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
    void changeEvent(QEvent *e) override;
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
    friend class TKXInplaceEdit;
    friend class TKXInplaceEditList;
    int borderWidth() const;
    void layoutMargins();
    void scrollBarAction(Qt::Orientation bar, int action);
    void leftPress(QPoint clientPos, Qt::KeyboardModifiers modifiers);
    void selectAt(const TCellCoord &cell, Qt::KeyboardModifiers modifiers);
    bool startMove(const TCellCoord &cell, QPoint clientPos);
    void dragTo(QPoint clientPos);
    void endDrag(QPoint clientPos);
    void moveAndScroll(QPoint clientPos, int cell);
    void updateCursor(QPoint clientPos);
    // A client point in reading order (mirrored with right-to-left
    // reading); its own inverse.
    QPoint readingPoint(QPoint clientPos) const;
    void setDragLine(bool shown);
    void loadEditor();
    // The focus left the grid and its editor for another control.
    void LeftGrid(Qt::FocusReason reason);

    QScrollBar *m_hbar = nullptr;
    QScrollBar *m_vbar = nullptr;
    QBasicTimer m_scrollTimer;
    TGridMouseState m_mouseState = TGridMouseState::Normal;
    int m_sizingIndex = -1;
    int m_sizingPos = 0;
    int m_sizingOfs = 0;
    int m_moveIndex = -1;
    int m_movePos = -1;
    QPoint m_lastMouse; // the last mouse position, client coordinates in reading order
    QRect m_dragLine;   // the line now drawn, client coordinates
    QPointer<TKXInplaceEdit> m_inplaceEdit;
    bool m_canEditModify = true;
    bool m_focusFromEditor = false;
    bool m_syncingBars = false;
    bool m_shown = false;
    bool m_hbarShown = false;
    bool m_vbarShown = false;
};
