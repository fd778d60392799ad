// Current cell, anchor and selection of the grid model, and the keyboard.
// Every movement lands on a span anchor; SelectCell may refuse a cell.
#include "answers/KXGridModel.h"

#include <QRegion>
#include <algorithm>

// Anchor and current cell may lie in any order; anchor (5, 2) with current (3, 4) gives columns 3
// to 5 and rows 2 to 4.
TCellRange TKXGridModel::Selection() const
{
    return {std::min(m_anchor.X, m_current.X), std::min(m_anchor.Y, m_current.Y),
            std::max(m_anchor.X, m_current.X), std::max(m_anchor.Y, m_current.Y)};
}

// The right bottom corner becomes the current cell. This sets the fields directly, without asking
// SelectCell or scrolling, and takes the old range first so that SelectionMoved can compare.
void TKXGridModel::SetSelection(const TCellRange &range)
{
    const TCellRange old = Selection();
    m_anchor = {range.Left, range.Top};
    m_current = {range.Right, range.Bottom};
    SelectionMoved(old);
}

// An unchanged row must not reach FocusCell, which would call Click for a move that didn't happen.
void TKXGridModel::SetRow(int value)
{
    if (value != m_current.Y)
        FocusCell(m_current.X, value, true);
}

void TKXGridModel::SetLeftCol(int value)
{
    if (value != m_topLeft.X)
        MoveTopLeft(value, m_topLeft.Y);
}

void TKXGridModel::SetTopRow(int value)
{
    if (value != m_topLeft.Y)
        MoveTopLeft(m_topLeft.X, value);
}

// MoveCurrent doesn't report a refusal by SelectCell, so UpdateEdit and Click follow in that case
// too.
void TKXGridModel::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    Click();
}

// A cell outside the grid throws and a refused one returns, both before any field has changed. The
// checks cover the whole grid, so fixed cells pass them; callers keep those out themselves.
void TKXGridModel::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    if (ACol < 0 || ARow < 0 || ACol >= m_colCount || ARow >= m_rowCount)
        throw EInvalidGridOperation(GridErrors::indexOutOfRange());
    if (!SelectCell(ACol, ARow))
        return;
    const TCellRange oldSel = Selection();
    const TCellCoord oldCurrent = m_current;
    m_current = {ACol, ARow};
    if (!m_options.contains(goAlwaysShowEditor))
        HideEditor(false);
    // Without goRangeSelect the anchor follows whatever the caller asked for, which keeps the
    // selection to one cell or one row. With goRowSelect the two ends are spread over the row: in
    // a grid of 6 columns with 1 fixed, moving to (3, 2) gives anchor (5, 2) and current (1, 2).
    if (MoveAnchor || !m_options.contains(goRangeSelect)) {
        m_anchor = m_current;
        if (m_options.contains(goRowSelect))
            m_anchor.X = m_colCount - 1;
    }
    if (m_options.contains(goRowSelect))
        m_current.X = m_fixedCols;
    // Scrolling comes before SelectionMoved, which measures both ranges at the scroll position
    // then in force.
    if (Show)
        ClampInView(m_current);
    SelectionMoved(oldSel);
    // Both cells are repainted besides the selection's difference, because the focus look changes
    // even for a cell that lies in the old and the new selection alike.
    InvalidateCell(oldCurrent.X, oldCurrent.Y);
    InvalidateCell(ACol, ARow);
}

// Extends the selection while the current cell stays. Where ranges are off or editing is on, the
// current cell moves instead, with the anchor.
void TKXGridModel::MoveAnchor(const TCellCoord &NewAnchor)
{
    if (m_options.contains(goRangeSelect) && !m_options.contains(goEditing)) {
        const TCellRange oldSel = Selection();
        m_anchor = NewAnchor;
        if (m_options.contains(goRowSelect))
            m_anchor.X = m_colCount - 1;
        // The cell asked for is brought into view, not m_anchor: with goRowSelect that one sits in
        // the last column and would scroll the grid sideways.
        ClampInView(NewAnchor);
        SelectionMoved(oldSel);
    } else {
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
    }
}

// Repaints what lies in exactly one of the old and the new selection.
void TKXGridModel::SelectionMoved(const TCellRange &OldSel)
{
    if (!HandleAllocated())
        return;
    // When a selection of columns 1 to 3 grows to 1 to 4, the exclusive-or leaves just column 4 to
    // repaint.
    const QRegion oldRegion(ScreenRect(OldSel, true));
    const QRegion newRegion(ScreenRect(Selection(), true));
    for (const QRect &r : oldRegion.xored(newRegion))
        InvalidateRect(r);
}

// Scrolls no further than needed, each axis for itself: a cell before the first shown line becomes
// the first, one past the last full line becomes the last. A fixed cell counts as before, and the
// std::max stops the scroll position from entering the fixed lines.
void TKXGridModel::ClampInView(const TCellCoord &Cell)
{
    if (!HandleAllocated())
        return;
    const TGridDrawInfo info = CalcDrawInfo();
    if (Cell.X >= m_topLeft.X && Cell.Y >= m_topLeft.Y && Cell.X <= info.Horz.LastFullVisibleCell &&
        Cell.Y <= info.Vert.LastFullVisibleCell)
        return;
    const TCellCoord maxTopLeft = CalcMaxTopLeft(Cell, info);
    const TCellCoord oldTopLeft = m_topLeft;
    if (Cell.X < m_topLeft.X)
        m_topLeft.X = std::max(m_fixedCols, Cell.X);
    else if (Cell.X > info.Horz.LastFullVisibleCell)
        m_topLeft.X = maxTopLeft.X;
    if (Cell.Y < m_topLeft.Y)
        m_topLeft.Y = std::max(m_fixedRows, Cell.Y);
    else if (Cell.Y > info.Vert.LastFullVisibleCell)
        m_topLeft.Y = maxTopLeft.Y;
    if (!(m_topLeft == oldTopLeft))
        TopLeftMoved(oldTopLeft);
}

namespace {

// The first scrollable cell from which the cells up to `cell` fill the
// scrollable space.
int calcMaxCell(const TKXGridModel &grid, const TGridAxisDrawInfo &axis, int cell)
{
    int result = cell;
    // One line width is added because the last cell's own line needn't fit. With extent 200, fixed
    // boundary 41, line width 1 and cells of 50, space starts at 201; cell 10 leaves 150, cell 9
    // leaves 99, cell 8 leaves 48, and cell 7 would leave -3, so the result is 8.
    long long space = static_cast<long long>(axis.GridExtent) + axis.EffectiveLineWidth;
    for (int i = cell; i >= axis.FixedCellCount; --i) {
        const int extent = grid.Extent(axis, i);
        if (extent <= 0)
            continue;
        space -= static_cast<long long>(extent) + axis.EffectiveLineWidth;
        if (space < axis.FixedBoundary) {
            // If `cell` itself is hidden and the nearest shown one before it is too large to fit,
            // that one is returned rather than the hidden line.
            if (result == cell && grid.Extent(axis, cell) <= 0)
                result = i;
            break;
        }
        result = i;
    }
    return result;
}

} // namespace

TCellCoord TKXGridModel::CalcMaxTopLeft(const TCellCoord &Cell, const TGridDrawInfo &info) const
{
    return {calcMaxCell(*this, info.Horz, Cell.X), calcMaxCell(*this, info.Vert, Cell.Y)};
}

// Steps at least once, then on to a column with a tab stop, wrapping at the row's end and from the
// last row to the first scrollable one. With 5 columns, 1 of them fixed, Tab goes from (4, 2) to
// (1, 3). Coming back to startCol ends the walk when no column is a tab stop.
void TKXGridModel::tabWalk(TCellCoord &cell, Qt::KeyboardModifiers &shift) const
{
    const int startCol = m_current.X;
    do {
        if (shift & Qt::ShiftModifier) {
            if (--cell.X < m_fixedCols) {
                cell.X = m_colCount - 1;
                if (--cell.Y < m_fixedRows)
                    cell.Y = m_rowCount - 1;
            }
            // Further steps go forward and the move takes the anchor along.
            shift &= ~Qt::KeyboardModifiers(Qt::ShiftModifier);
        } else {
            if (++cell.X >= m_colCount) {
                cell.X = m_fixedCols;
                if (++cell.Y >= m_rowCount)
                    cell.Y = m_fixedRows;
            }
        }
    } while (!TabStops(cell.X) && cell.X != startCol);
}

// The key changes two working copies, the cell and the scroll position. They may overshoot the
// grid in the cases below and are brought into range and applied together at the end.
bool TKXGridModel::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (!CanGridAcceptKey(key, shift))
        return false;
    // With right-to-left reading Left goes forward and Right back: the two
    // keys change places (a forward step still skips a whole span).
    if (m_rightToLeft && (key == Qt::Key_Left || key == Qt::Key_Right))
        key = key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    const bool rowSelect = m_options.contains(goRowSelect);
    const TGridDrawInfo info = CalcDrawInfo();
    TCellCoord cell = m_current;
    TCellCoord topLeft = m_topLeft;
    // A page keeps one line of the old view: with top row 10 and last full row 19 it is 9 rows, so
    // row 19 comes to the top. It is at least 1, so paging still moves when a single line fits.
    const int pageWidth = std::max(1, info.Horz.LastFullVisibleCell - m_topLeft.X);
    const int pageHeight = std::max(1, info.Vert.LastFullVisibleCell - m_topLeft.Y);
    bool handled = true;
    if (shift & Qt::ControlModifier) {
        switch (key) {
        // Ctrl with Up or Down scrolls the view and leaves the current cell alone.
        case Qt::Key_Up: --topLeft.Y; break;
        case Qt::Key_Down: ++topLeft.Y; break;
        case Qt::Key_Left:
            if (!rowSelect)
                cell.X -= pageWidth, topLeft.X -= pageWidth;
            break;
        case Qt::Key_Right:
            if (!rowSelect)
                cell.X += pageWidth, topLeft.X += pageWidth;
            break;
        case Qt::Key_PageUp: cell.Y = m_topLeft.Y; break;
        case Qt::Key_PageDown: cell.Y = info.Vert.LastFullVisibleCell; break;
        case Qt::Key_Home: cell = {m_fixedCols, m_fixedRows}; break;
        case Qt::Key_End: cell = {m_colCount - 1, m_rowCount - 1}; break;
        default: handled = false; break;
        }
    } else {
        switch (key) {
        case Qt::Key_Up: --cell.Y; break;
        case Qt::Key_Down: ++cell.Y; break;
        case Qt::Key_Left:
            if (rowSelect)
                --cell.Y;
            else
                --cell.X;
            break;
        case Qt::Key_Right:
            // Right has to pass the whole span, since a single step would land inside it and
            // SpanAnchor would lead back. From a span of 3 at column 2 it goes to 5; Left from 5
            // gives 4, which SpanAnchor takes to 2.
            if (rowSelect)
                ++cell.Y;
            else
                cell.X += SpanAt(m_current.X, m_current.Y);
            break;
        case Qt::Key_PageUp: cell.Y -= pageHeight, topLeft.Y -= pageHeight; break;
        case Qt::Key_PageDown: cell.Y += pageHeight, topLeft.Y += pageHeight; break;
        case Qt::Key_Home:
            if (rowSelect)
                cell.Y = m_fixedRows;
            else
                cell.X = m_fixedCols;
            break;
        case Qt::Key_End:
            if (rowSelect)
                cell.Y = m_rowCount - 1;
            else
                cell.X = m_colCount - 1;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (shift & Qt::AltModifier)
                return false;
            // Qt reports Shift+Tab as Backtab; setting the Shift flag lets one path serve both
            // forms.
            if (key == Qt::Key_Backtab)
                shift |= Qt::ShiftModifier;
            if (!GetTabTarget((shift & Qt::ShiftModifier) != 0, cell.X, cell.Y))
                tabWalk(cell, shift);
            break;
        case Qt::Key_F2: SetEditorMode(true); break;
        default: handled = false; break;
        }
    }
    if (!handled)
        return false;

    // The position isn't clamped yet, so SpanAnchor has to cope with a column or row just outside
    // the grid.
    cell.X = SpanAnchor(cell.X, cell.Y);

    const TCellCoord maxTopLeft = CalcMaxTopLeft({m_colCount - 1, m_rowCount - 1}, info);
    // The farthest scroll position is the one that still shows the last cell in full. The inner
    // std::max keeps the upper bound from falling below the lower one, which std::clamp doesn't
    // allow.
    topLeft.X = std::clamp(topLeft.X, m_fixedCols, std::max(m_fixedCols, maxTopLeft.X));
    topLeft.Y = std::clamp(topLeft.Y, m_fixedRows, std::max(m_fixedRows, maxTopLeft.Y));
    if (!(topLeft == m_topLeft))
        MoveTopLeft(topLeft.X, topLeft.Y);

    cell.X = std::clamp(cell.X, m_fixedCols, m_colCount - 1);
    cell.Y = std::clamp(cell.Y, m_fixedRows, m_rowCount - 1);
    if (!(cell == m_current)) {
        // With Shift held the anchor stays and the current cell moves away from it, the reverse of
        // Shift with the mouse.
        FocusCell(cell.X, cell.Y, !(shift & Qt::ShiftModifier));
        if (EditorOnCurrentCell())
            EditCellEntered();
    }
    // A jump to a corner repaints everything with right-to-left reading.
    if (m_rightToLeft && (shift & Qt::ControlModifier) && (key == Qt::Key_Home || key == Qt::Key_End))
        InvalidateGrid();
    return true;
}

// Enter switches the editor on and off. With goAlwaysShowEditor there is nothing to switch and the
// character is reported as not handled.
bool TKXGridModel::KeyPress(QChar ch)
{
    if ((ch == u'\r' || ch == u'\n') && !m_options.contains(goAlwaysShowEditor)) {
        if (m_editorMode)
            HideEditor(false);
        else
            ShowEditor();
        return true;
    }
    return false;
}

bool TKXGridModel::WantsKey(int key) const
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Row selection turns Tab down even with goTabs, as there is no single cell to walk from.
        return m_options.contains(goTabs) && !m_options.contains(goRowSelect);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return m_options.contains(goEditing);
    default:
        return false;
    }
}
