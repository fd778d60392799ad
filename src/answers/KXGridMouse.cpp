// The grid's mouse: selecting by click and drag (scrolling on a timer while
// the pointer is beyond the shown cells), sizing lines by their borders in
// the header, moving lines by their header cells, the cursor over sizing
// bands, and cancelling a drag. Positions are client coordinates; past the
// event handlers they are in reading order (mirrored with right-to-left
// reading), and the drag hooks get them back in screen orientation.
#include "answers/KXCustomGrid.h"

#include "answers/KXGridGuard.h"
#include "answers/KXInplaceEdit.h"

#include <QMouseEvent>
#include <QTimerEvent>

namespace {

bool isSizing(TGridMouseState s)
{
    return s == TGridMouseState::ColSizing || s == TGridMouseState::RowSizing;
}

bool isMoving(TGridMouseState s)
{
    return s == TGridMouseState::ColMoving || s == TGridMouseState::RowMoving;
}

// Half of the move marker's width on each side of the line.
constexpr int kMarkerHalf = 2;

} // namespace

// Single and double presses both arrive here, told apart by the event type. The editor is hidden
// and the focus taken before the button is tested, so a press of the right button does both as
// well; what follows is for the left button.
void TKXCustomGrid::mousePressEvent(QMouseEvent *e)
{
    const bool dbl = e->type() == QEvent::MouseButtonDblClick;
    KXGridGuarded("mouse", [&] {
        HideEdit(false);
        // If the grid still isn't the active control after asking for the focus, the press is
        // dropped and neither a selection nor a drag begins.
        if (focusPolicy() != Qt::NoFocus) {
            setFocus(Qt::MouseFocusReason);
            if (!IsActiveControl())
                return;
        }
        if (e->button() != Qt::LeftButton)
            return;
        // The editor gets the time of the press before leftPress runs, because selectAt may show
        // the editor during that call.
        if (m_inplaceEdit)
            m_inplaceEdit->SetClickTime(qint64(e->timestamp()));
        if (dbl)
            DblClick();
        else
            leftPress(readingPoint(e->position().toPoint() - ClientRect().topLeft()), e->modifiers());
    });
}

void TKXCustomGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    mousePressEvent(e);
}

// The same call converts both ways: the event handlers use it to get reading order, the hooks and
// CalcSizingState to get screen orientation back. MirrorX therefore has to undo itself when
// applied twice.
QPoint TKXCustomGrid::readingPoint(QPoint clientPos) const
{
    return UseRightToLeftAlignment() ? QPoint(MirrorX(clientPos.x()), clientPos.y()) : clientPos;
}

// The press is tried as sizing first, then as a header press, then as a selection. A point in a
// sizing band also lies on or beside a cell, so testing the cell first would start a move or a
// selection instead.
void TKXCustomGrid::leftPress(QPoint p, Qt::KeyboardModifiers modifiers)
{
    m_lastMouse = p;
    TGridDrawInfo info;
    TGridMouseState state = TGridMouseState::Normal;
    int index = -1, pos = 0, ofs = 0;
    const QPoint screen = readingPoint(p);
    CalcSizingState(screen.x(), screen.y(), state, index, pos, ofs, info);
    if (isSizing(state)) {
        // State, index and position must be in place before setDragLine, which picks and places
        // the line from them.
        m_mouseState = state;
        m_sizingIndex = index;
        m_sizingPos = pos;
        m_sizingOfs = ofs;
        setDragLine(true);
        return;
    }
    // The cell lookup uses a fresh layout and doesn't depend on what CalcSizingState left in info.
    info = CalcDrawInfo();
    const TCellCoord cell = CalcCoordFromLogicalPoint(p.x(), p.y(), info);
    if (cell.X < 0 || cell.Y < 0)
        return;
    // A press in the header ends here whether or not a move starts, so fixed cells are not
    // selected by mouse.
    if (cell.X < FixedCols() || cell.Y < FixedRows()) {
        startMove(cell, p);
        return;
    }
    selectAt(cell, modifiers);
}

// With one fixed column and one fixed row, a press on (0, 3) offers row 3 for moving and one on
// (2, 0) offers column 2; the corner (0, 0) fits neither case. m_moveIndex holds the line being
// moved and m_movePos its present target, equal at the start. If the option is off or the hook
// refuses, the state stays Normal.
bool TKXCustomGrid::startMove(const TCellCoord &cell, QPoint p)
{
    TGridMouseState state = TGridMouseState::Normal;
    if (Options().contains(goRowMoving) && cell.X < FixedCols() && cell.Y >= FixedRows()) {
        m_moveIndex = m_movePos = cell.Y;
        if (BeginRowDrag(m_moveIndex, m_movePos, readingPoint(p)))
            state = TGridMouseState::RowMoving;
    } else if (Options().contains(goColMoving) && cell.Y < FixedRows() && cell.X >= FixedCols()) {
        m_moveIndex = m_movePos = cell.X;
        if (BeginColumnDrag(m_moveIndex, m_movePos, readingPoint(p)))
            state = TGridMouseState::ColMoving;
    }
    if (state == TGridMouseState::Normal)
        return false;
    m_mouseState = state;
    setDragLine(true);
    // A pointer at rest sends no move events, so the timer is what keeps the grid scrolling while
    // it is held outside the cells.
    m_scrollTimer.start(kDragScrollMs, this);
    return true;
}

// With goEditing there is no drag selection: the first click on a cell makes it current, another
// on the same cell shows the editor, and Click is called at the press. Without it the press opens
// a Selecting drag and Click waits for endDrag.
void TKXCustomGrid::selectAt(const TCellCoord &cell, Qt::KeyboardModifiers modifiers)
{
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
    m_mouseState = TGridMouseState::Selecting;
    m_scrollTimer.start(kDragScrollMs, this);
    // Shift leaves the current cell where it is and moves the other corner of the selection; a
    // plain press moves both.
    if (modifiers & Qt::ShiftModifier)
        MoveAnchor(cell);
    else
        MoveCurrent(cell.X, cell.Y, true, true);
}

void TKXCustomGrid::mouseMoveEvent(QMouseEvent *e)
{
    KXGridGuarded("mouse", [&] { dragTo(readingPoint(e->position().toPoint() - ClientRect().topLeft())); });
}

// The point is kept in m_lastMouse for DragTimerTick, which has no event of its own to take a
// position from.
void TKXCustomGrid::dragTo(QPoint p)
{
    m_lastMouse = p;
    switch (m_mouseState) {
    case TGridMouseState::Selecting: {
        const TGridDrawInfo info = CalcDrawInfo();
        const TCellCoord cell = CalcCoordFromLogicalPoint(p.x(), p.y(), info);
        // One cell past the last full one is accepted, so a partly shown line can be selected:
        // with column 5 the last full one, 6 counts and 7 doesn't. The test against Anchor saves
        // work while the pointer stays within a cell.
        if (cell.X >= FixedCols() && cell.Y >= FixedRows() && cell.X <= info.Horz.LastFullVisibleCell + 1 &&
            cell.Y <= info.Vert.LastFullVisibleCell + 1 && !(cell == Anchor()))
            MoveAnchor(cell);
        break;
    }
    case TGridMouseState::ColSizing:
    case TGridMouseState::RowSizing:
        // The offset found at the press keeps the line at the same distance from the pointer: with
        // an offset of -3, a pointer at 153 puts the line at 150.
        m_sizingPos = (m_mouseState == TGridMouseState::ColSizing ? p.x() : p.y()) + m_sizingOfs;
        setDragLine(true);
        break;
    case TGridMouseState::ColMoving:
    case TGridMouseState::RowMoving: {
        const TGridDrawInfo info = CalcDrawInfo();
        const bool cols = m_mouseState == TGridMouseState::ColMoving;
        const int cell = CalcAxisCell(cols ? info.Horz : info.Vert, cols ? p.x() : p.y());
        const int last = (cols ? info.Horz : info.Vert).LastFullVisibleCell + 1;
        // A negative cell passes this test too; moveAndScroll turns it into an end line or keeps
        // the old target.
        if (cell <= last)
            moveAndScroll(p, cell);
        break;
    }
    case TGridMouseState::Normal: break;
    }
    updateCursor(p);
}

// Follows a moved line with the marker; over the header or past the shown
// lines the grid scrolls one line that way.
void TKXCustomGrid::moveAndScroll(QPoint p, int cell)
{
    const bool cols = m_mouseState == TGridMouseState::ColMoving;
    const Qt::Orientation bar = cols ? Qt::Horizontal : Qt::Vertical;
    const int mouse = cols ? p.x() : p.y();
    TGridDrawInfo info = CalcDrawInfo();
    // The lambda reads info by reference, so after a scroll and a new CalcDrawInfo it yields the
    // new boundaries.
    const auto axis = [&]() -> const TGridAxisDrawInfo & { return cols ? info.Horz : info.Vert; };
    // Nothing to do when the target is unchanged, or when it is already the first or last line and
    // the pointer lies still further out.
    if (cell == m_movePos || (m_movePos == axis().FixedCellCount && mouse < axis().FixedBoundary) ||
        (m_movePos == axis().GridCellCount - 1 && mouse > axis().GridBoundary))
        return;
    if (mouse < axis().FixedBoundary) {
        if (m_movePos > axis().FixedCellCount) {
            ModifyScrollBar(bar, TGridScrollCode::LineUp, 0);
            info = CalcDrawInfo();
        }
        cell = axis().FirstGridCell;
    } else if (mouse >= axis().FullVisBoundary) {
        // Towards the end, the marker first goes to the last full line, and the grid scrolls on
        // later calls once it is there. Towards the start, it scrolls as soon as the target is
        // past the first scrollable line.
        if (m_movePos == axis().LastFullVisibleCell && m_movePos < axis().GridCellCount - 1) {
            ModifyScrollBar(bar, TGridScrollCode::LineDown, 0);
            info = CalcDrawInfo();
        }
        cell = axis().LastFullVisibleCell;
    } else if (cell < 0) {
        cell = m_movePos;
    }
    if (cols ? CheckColumnDrag(m_moveIndex, cell, readingPoint(p)) : CheckRowDrag(m_moveIndex, cell, readingPoint(p)))
        m_movePos = cell;
    // The marker is placed again even if the hook refused the target, since a scroll may have
    // shifted the line it belongs to.
    setDragLine(true);
}

void TKXCustomGrid::mouseReleaseEvent(QMouseEvent *e)
{
    KXGridGuarded("mouse", [&] { endDrag(readingPoint(e->position().toPoint() - ClientRect().topLeft())); });
    m_mouseState = TGridMouseState::Normal;
}

// The state is copied and reset before any hook or Click runs, so code called from here finds the
// grid out of its drag. Selecting and sizing take in the release point through a last dragTo; a
// moved line drops at the target the marker last had.
void TKXCustomGrid::endDrag(QPoint p)
{
    const TGridMouseState state = m_mouseState;
    if (state == TGridMouseState::Selecting || isSizing(state))
        dragTo(p);
    m_scrollTimer.stop();
    setDragLine(false);
    m_mouseState = TGridMouseState::Normal;
    if (state == TGridMouseState::Selecting) {
        UpdateEdit();
        Click();
    } else if (isSizing(state)) {
        const TGridDrawInfo info = CalcDrawInfo();
        const bool cols = state == TGridMouseState::ColSizing;
        // With the line's start at 40, a border released at 100 gives size 60, while one released
        // at 41 gives 1 and changes nothing. The index is compared with the count as it is now,
        // not as it was at the press.
        const int size = m_sizingPos - ResizeLineStart(cols ? info.Horz : info.Vert, m_sizingIndex);
        // A border dragged onto or over the line's start leaves it as it was.
        if (size > 1 && m_sizingIndex < (cols ? ColCount() : RowCount())) {
            if (cols)
                SetColWidths(m_sizingIndex, size);
            else
                SetRowHeights(m_sizingIndex, size);
        }
    } else if (isMoving(state)) {
        int from = m_moveIndex, to = m_movePos;
        const bool cols = state == TGridMouseState::ColMoving;
        const QPoint screen = readingPoint(p);
        // The end hook is asked even when the line is dropped where it began; then just the move
        // itself is left out.
        if ((cols ? EndColumnDrag(from, to, screen) : EndRowDrag(from, to, screen)) && to != from) {
            if (cols)
                MoveColumn(from, to);
            else
                MoveRow(from, to);
        }
        UpdateEdit();
    } else {
        UpdateEdit();
    }
    updateCursor(p);
}

// Both axes are judged separately, so a pointer beyond a corner scrolls diagonally. With a fixed
// boundary of 40 and a full boundary of 300, x = 20 gives sdLeft, 300 nothing and 301 sdRight.
// Outside a selecting or moving drag the timer stops itself.
void TKXCustomGrid::DragTimerTick()
{
    const QPoint p = m_lastMouse;
    if (m_mouseState == TGridMouseState::Selecting) {
        const TGridDrawInfo info = CalcDrawInfo();
        TGridScrollDirections dirs;
        if (p.x() < info.Horz.FixedBoundary)
            dirs += sdLeft;
        else if (p.x() > info.Horz.FullVisBoundary)
            dirs += sdRight;
        if (p.y() < info.Vert.FixedBoundary)
            dirs += sdUp;
        else if (p.y() > info.Vert.FullVisBoundary)
            dirs += sdDown;
        if (!dirs.empty())
            TimedScroll(dirs);
    } else if (isMoving(m_mouseState)) {
        const TGridDrawInfo info = CalcDrawInfo();
        const bool cols = m_mouseState == TGridMouseState::ColMoving;
        moveAndScroll(p, CalcAxisCell(cols ? info.Horz : info.Vert, cols ? p.x() : p.y()));
    } else {
        m_scrollTimer.stop();
    }
}

void TKXCustomGrid::timerEvent(QTimerEvent *e)
{
    if (e->timerId() != m_scrollTimer.timerId()) {
        QWidget::timerEvent(e);
        return;
    }
    KXGridGuarded("timer", [&] { DragTimerTick(); });
}

// No end hook is called, so a line being sized or moved stays as it was. A selection keeps the
// extent it had reached, because dragTo applies it step by step.
void TKXCustomGrid::CancelMode()
{
    m_scrollTimer.stop();
    setDragLine(false);
    m_mouseState = TGridMouseState::Normal;
}

QRect TKXCustomGrid::DragLineRect() const
{
    return m_dragLine;
}

// Works out the line's new rectangle from m_mouseState, then repaints the old and the new place.
// With shown false the new rectangle is empty, which erases the line.
void TKXCustomGrid::setDragLine(bool shown)
{
    QRect line;
    if (shown) {
        const TGridDrawInfo info = CalcDrawInfo();
        switch (m_mouseState) {
        case TGridMouseState::ColSizing: line = QRect(m_sizingPos, 0, 1, info.Vert.GridBoundary); break;
        case TGridMouseState::RowSizing: line = QRect(0, m_sizingPos, info.Horz.GridBoundary, 1); break;
        case TGridMouseState::RowMoving: {
            const QRect r = LogicalRect({0, m_movePos, SpanAt(0, m_movePos) - 1, m_movePos}, false);
            if (!r.isEmpty()) {
                // The marker stands where the line would land: moving row 2 to 5 puts it below row
                // 5, moving row 5 to 2 above row 2. It is 5 pixels thick, from y - 2 to y + 2. An
                // empty rectangle means no marker.
                const int y = m_movePos > m_moveIndex ? r.bottom() + 1 : r.top();
                line = QRect(0, y - kMarkerHalf, ClientWidth(), 2 * kMarkerHalf + 1);
            }
            break;
        }
        case TGridMouseState::ColMoving: {
            const QRect r = LogicalRect({m_movePos, 0, m_movePos + SpanAt(m_movePos, 0) - 1, 0}, false);
            if (!r.isEmpty()) {
                const int x = m_movePos > m_moveIndex ? r.right() + 1 : r.left();
                line = QRect(x - kMarkerHalf, 0, 2 * kMarkerHalf + 1, ClientHeight());
            }
            break;
        }
        default: break;
        }
        // The line was placed in reading order; it shows mirrored with
        // right-to-left reading (the far edge of a column is then its left).
        if (UseRightToLeftAlignment())
            line = MirrorRect(line);
    }
    if (line == m_dragLine)
        return;
    if (!m_dragLine.isEmpty())
        InvalidateRect(m_dragLine);
    m_dragLine = line;
    if (!m_dragLine.isEmpty())
        InvalidateRect(m_dragLine);
}

void TKXCustomGrid::updateCursor(QPoint p)
{
    TGridMouseState state = m_mouseState;
    // Sizing bands are looked up when no drag is on; during a sizing drag the cursor keeps its
    // shape wherever the pointer goes. The result goes into a local copy, so hovering doesn't
    // change m_mouseState.
    if (state == TGridMouseState::Normal && QRect(QPoint(0, 0), QSize(ClientWidth(), ClientHeight())).contains(p)) {
        TGridDrawInfo info;
        int index = -1, pos = 0, ofs = 0;
        const QPoint screen = readingPoint(p);
        CalcSizingState(screen.x(), screen.y(), state, index, pos, ofs, info);
    }
    if (state == TGridMouseState::ColSizing)
        setCursor(Qt::SplitHCursor);
    else if (state == TGridMouseState::RowSizing)
        setCursor(Qt::SplitVCursor);
    else
        unsetCursor();
}
