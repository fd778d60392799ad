// Properties, extents and count changes of the grid model.
#include "answers/KXGridModel.h"

#include <algorithm>

namespace {

// Resizes an own-extent array to `count` entries; only new entries get the
// default. An empty array stays absent.
void resizeExtents(std::vector<int> &extents, int count, int defaultExtent)
{
    // A grid without own extents returns before the limit is checked, so it may have more than
    // KXGridMaxExtents lines.
    if (extents.empty())
        return;
    if (count < 0)
        throw EInvalidGridOperation(GridErrors::tooManyDeleted());
    if (count > KXGridMaxExtents)
        throw EInvalidGridOperation(GridErrors::tooLarge());
    extents.resize(std::size_t(count), defaultExtent);
}

} // namespace

TKXGridModel::TKXGridModel()
{
    ResetCells();
}

TKXGridModel::~TKXGridModel() = default;

// Top-left, current cell and anchor at the first scrollable cell, the
// anchor's column at the last under row selection.
void TKXGridModel::ResetCells()
{
    // The fields are set directly, so neither SelectCell nor TopLeftChanged is called for this
    // move.
    m_topLeft = {m_fixedCols, m_fixedRows};
    m_current = m_topLeft;
    m_anchor = m_current;
    if (m_options.contains(goRowSelect))
        m_anchor.X = m_colCount - 1;
}

void TKXGridModel::SetColCount(int value)
{
    if (value == m_colCount)
        return;
    if (value < 1)
        value = 1;
    // Fixed columns shrink first, while the old count still holds, so SetFixedCols accepts the
    // value and resets the cells. Going from 5 columns with 3 fixed to 3 columns leaves 2 fixed.
    if (m_fixedCols >= value)
        SetFixedCols(value - 1);
    ChangeSize(value, m_rowCount);
    // ChangeSize sends the anchor to the current cell, so row selection has to stretch it to the
    // last column again.
    if (m_options.contains(goRowSelect)) {
        m_anchor.X = m_colCount - 1;
        InvalidateGrid();
    }
}

void TKXGridModel::SetRowCount(int value)
{
    if (value == m_rowCount)
        return;
    if (value < 1)
        value = 1;
    if (m_fixedRows >= value)
        SetFixedRows(value - 1);
    ChangeSize(m_colCount, value);
}

void TKXGridModel::SetFixedCols(int value)
{
    if (value == m_fixedCols)
        return;
    if (value < 0)
        throw EInvalidGridOperation(GridErrors::indexOutOfRange());
    // At least one scrollable column must remain, since the top-left and current cells are placed
    // on the first one.
    if (value >= m_colCount)
        throw EInvalidGridOperation(GridErrors::fixedColsTooBig());
    m_fixedCols = value;
    // The old current cell or top-left could now lie among the fixed columns, so both start again
    // at the first scrollable cell.
    ResetCells();
    InvalidateGrid();
}

void TKXGridModel::SetFixedRows(int value)
{
    if (value == m_fixedRows)
        return;
    if (value < 0)
        throw EInvalidGridOperation(GridErrors::indexOutOfRange());
    if (value >= m_rowCount)
        throw EInvalidGridOperation(GridErrors::fixedRowsTooBig());
    m_fixedRows = value;
    ResetCells();
    InvalidateGrid();
}

void TKXGridModel::SetDefaultColWidth(int value)
{
    // Own widths are dropped even when the default stays the same, so setting it again evens out
    // all columns.
    m_colWidths.clear();
    m_defaultColWidth = value;
    ColWidthsChanged();
    InvalidateGrid();
}

void TKXGridModel::SetDefaultRowHeight(int value)
{
    m_rowHeights.clear();
    m_defaultRowHeight = value;
    RowHeightsChanged();
    InvalidateGrid();
}

// An index outside the array, negative ones included, gives the default instead of throwing as the
// setter does.
int TKXGridModel::ColWidths(int index) const
{
    if (index >= 0 && std::size_t(index) < m_colWidths.size())
        return m_colWidths[std::size_t(index)];
    return m_defaultColWidth;
}

int TKXGridModel::RowHeights(int index) const
{
    if (index >= 0 && std::size_t(index) < m_rowHeights.size())
        return m_rowHeights[std::size_t(index)];
    return m_defaultRowHeight;
}

void TKXGridModel::SetColWidths(int index, int value)
{
    if (index < 0 || index >= m_colCount)
        throw EInvalidGridOperation(GridErrors::indexOutOfRange());
    // The first own width fills the array for every column: setting column 2 of 5 to 100 gives 64,
    // 64, 100, 64, 64. The array is made before the values are compared, so even setting the
    // default width makes HasOwnColWidths true.
    if (m_colWidths.empty()) {
        if (m_colCount > KXGridMaxExtents)
            throw EInvalidGridOperation(GridErrors::tooLarge());
        m_colWidths.assign(std::size_t(m_colCount), m_defaultColWidth);
    }
    if (m_colWidths[std::size_t(index)] == value)
        return;
    InvalidateGrid();
    m_colWidths[std::size_t(index)] = value;
    ColWidthsChanged();
}

void TKXGridModel::SetRowHeights(int index, int value)
{
    if (index < 0 || index >= m_rowCount)
        throw EInvalidGridOperation(GridErrors::indexOutOfRange());
    // As with the columns, the first own height creates an entry for every row, and so the row
    // count is limited from then on.
    if (m_rowHeights.empty()) {
        if (m_rowCount > KXGridMaxExtents)
            throw EInvalidGridOperation(GridErrors::tooLarge());
        m_rowHeights.assign(std::size_t(m_rowCount), m_defaultRowHeight);
    }
    if (m_rowHeights[std::size_t(index)] == value)
        return;
    InvalidateGrid();
    m_rowHeights[std::size_t(index)] = value;
    RowHeightsChanged();
}

void TKXGridModel::ColWidthsChanged()
{
    // The scroll range goes first, because UpdateEdit places the editor by CellRect, which depends
    // on the client size left by the shown bars.
    UpdateScrollRange();
    UpdateEdit();
}

void TKXGridModel::RowHeightsChanged()
{
    UpdateScrollRange();
    UpdateEdit();
}

void TKXGridModel::SetGridLineWidth(int value)
{
    if (value == m_gridLineWidth)
        return;
    m_gridLineWidth = value;
    InvalidateGrid();
}

void TKXGridModel::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    InvalidateGrid();
}

void TKXGridModel::SetDefaultDrawing(bool value)
{
    if (value == m_defaultDrawing)
        return;
    m_defaultDrawing = value;
    InvalidateGrid();
}

void TKXGridModel::SetScrollBars(TGridScrollBars value)
{
    if (value == m_scrollBars)
        return;
    m_scrollBars = value;
    // A bar that is no longer wanted loses its old state before the range is worked out again,
    // since the client size depends on which bars are shown.
    if (value == TGridScrollBars::None || value == TGridScrollBars::Vertical)
        m_horzBar = {};
    if (value == TGridScrollBars::None || value == TGridScrollBars::Horizontal)
        m_vertBar = {};
    UpdateScrollRange();
    ScrollBarsChanged();
}

void TKXGridModel::SetBorderStyle(TGridBorderStyle value)
{
    m_borderStyle = value;
}

void TKXGridModel::SetOptions(TGridOptions value)
{
    if (value == m_options)
        return;
    // Row selection rules out a permanently shown editor, so it wins when both options are given.
    if (value.contains(goRowSelect))
        value -= goAlwaysShowEditor;
    m_options = value;
    // An editor mode that is already on is left as it is; otherwise the new options decide it.
    if (!m_editorMode) {
        if (value.contains(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor(false);
    }
    if (value.contains(goRowSelect) && m_current.X >= 0 && m_current.Y >= 0)
        MoveCurrent(m_current.X, m_current.Y, true, false);
    InvalidateGrid();
}

void TKXGridModel::SetEditorMode(bool value)
{
    if (value)
        ShowEditor();
    else
        HideEditor(false);
}

void TKXGridModel::ShowEditor()
{
    // The mode must be set before UpdateEdit, because the widget's CanEditShow refuses while
    // EditorMode is false.
    m_editorMode = true;
    UpdateEdit();
}

// Clears the mode alone. The widget's override calls this first, then stores the text and hides
// the editor, and Force matters just there.
void TKXGridModel::HideEditor(bool Force)
{
    m_editorMode = false;
}

void TKXGridModel::SetAreaSize(QSize size)
{
    if (size == m_areaSize)
        return;
    m_areaSize = size;
    UpdateScrollRange();
}

int TKXGridModel::ClientWidth() const
{
    // The vertical bar takes its room from the width and the horizontal one from the height: an
    // area 300 wide with a 16-pixel vertical bar leaves 284.
    return std::max(0, AreaSize().width() - (m_vertBar.Shown() ? m_scrollBarExtent : 0));
}

int TKXGridModel::ClientHeight() const
{
    return std::max(0, AreaSize().height() - (m_horzBar.Shown() ? m_scrollBarExtent : 0));
}

int TKXGridModel::ZeroCharWidth() const
{
    return 8;
}

// Stores the new counts and brings the cells, the repaint and the scroll
// bars in line; a failing step restores the old counts and raises again.
void TKXGridModel::ChangeSize(int NewColCount, int NewRowCount)
{
    // The old layout must be taken before the counts change, as changeSizeSteps compares it with
    // the new one. Without a window the blank layout is never read, because hadWindow then selects
    // a full repaint.
    const bool hadWindow = HandleAllocated();
    const TGridDrawInfo oldInfo = hadWindow ? CalcDrawInfo() : TGridDrawInfo{};
    const TCellCoord oldTopLeft = m_topLeft;
    const int oldColCount = m_colCount;
    const int oldRowCount = m_rowCount;
    m_colCount = NewColCount;
    m_rowCount = NewRowCount;
    if (m_fixedCols >= m_colCount)
        m_fixedCols = m_colCount - 1;
    if (m_fixedRows >= m_rowCount)
        m_fixedRows = m_rowCount - 1;
    try {
        changeSizeSteps(oldColCount, oldRowCount, hadWindow, oldInfo, oldTopLeft);
    } catch (...) {
        m_colCount = oldColCount;
        m_rowCount = oldRowCount;
        // Runs the steps again with the old counts to resize the extent arrays and bring the cells
        // back in range. Passing false for hadWindow asks for a full repaint instead of a
        // comparison of layouts.
        changeSizeSteps(oldColCount, oldRowCount, false, oldInfo, oldTopLeft);
        InvalidateGrid();
        throw;
    }
}

void TKXGridModel::changeSizeSteps(int oldColCount, int oldRowCount, bool hadWindow, const TGridDrawInfo &oldInfo,
                                   const TCellCoord &oldTopLeft)
{
    // The extents come first, so a count over the limit throws before the current cell has moved.
    resizeExtents(m_colWidths, m_colCount, m_defaultColWidth);
    resizeExtents(m_rowHeights, m_rowCount, m_defaultRowHeight);

    // The current cell is pulled to the nearest one left: at column 4, a cut to 3 columns moves it
    // to column 2.
    TCellCoord cell{std::min(m_current.X, m_colCount - 1), std::min(m_current.Y, m_rowCount - 1)};
    if (!(cell == m_current)) {
        MoveCurrent(cell.X, cell.Y, true, true);
        // A vetoed move must not leave the current cell outside the grid.
        if (m_current.X >= m_colCount || m_current.Y >= m_rowCount) {
            m_current = cell;
            m_anchor = cell;
        }
    }
    // The anchor may still point past the new counts, so it is sent to the current cell.
    if (!(m_anchor == m_current))
        MoveAnchor(m_current);

    // A moved top-left shifts the scrollable cells, so a partial repaint would leave old pixels
    // behind.
    if (!hadWindow || !(m_topLeft == oldTopLeft)) {
        InvalidateGrid();
    } else if (HandleAllocated()) {
        const TGridDrawInfo info = CalcDrawInfo();
        // Up to the lesser of the two last visible lines both layouts agree, so the repaint starts
        // there. Cutting 5 visible columns to 3, with one fixed and advances of 65, gives column 2
        // and x = 130.
        const int col = std::min(oldInfo.Horz.LastFullVisibleCell, info.Horz.LastFullVisibleCell);
        const int row = std::min(oldInfo.Vert.LastFullVisibleCell, info.Vert.LastFullVisibleCell);
        const int x = LinePos(info.Horz, std::min(col, m_colCount - 1));
        const int y = LinePos(info.Vert, std::min(row, m_rowCount - 1));
        InvalidateRect(QRect(x, 0, std::max(0, ClientWidth() - x), ClientHeight()));
        InvalidateRect(QRect(0, y, ClientWidth(), std::max(0, ClientHeight() - y)));
    }
    UpdateScrollRange();
    // The hook gets the old counts and reads the new ones from the grid. It runs inside
    // ChangeSize's try block, so an exception from an override also restores the old counts.
    SizeChanged(oldColCount, oldRowCount);
}
