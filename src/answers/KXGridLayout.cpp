// Layout of the grid model: how rows and columns map to pixels, spans, and
// the hit tests. Pixel sums are taken in 64 bits and capped, so huge
// extents or counts cannot overflow.
#include "answers/KXGridModel.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <climits>

namespace {

// Capping at half the int range leaves room for one more addition: two capped values, or a capped
// value and a line width, still add up within an int.
int capped(long long v)
{
    return int(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2));
}

} // namespace

int TKXGridModel::Extent(const TGridAxisDrawInfo &axis, int index) const
{
    return axis.Horizontal ? ColWidths(index) : RowHeights(index);
}

int TKXGridModel::Advance(const TGridAxisDrawInfo &axis, int index) const
{
    // With a line width of 1, an extent of 64 advances 65 pixels and an extent of -1 advances 0,
    // so such a line takes no room. The floor of 0 keeps the walks over lines from running
    // backwards.
    return std::max(0, capped(static_cast<long long>(Extent(axis, index)) + axis.EffectiveLineWidth));
}

// Walks the fixed lines, then the scrollable ones from FirstGridCell until one no longer fits.
// With an extent of 200, one fixed column and 64-pixel columns with 1-pixel lines, the boundaries
// are 65, 130, 195 and 260. Column 3 does not fit, so LastFullVisibleCell is 2, FullVisBoundary
// 195 and GridBoundary 200.
void TKXGridModel::calcAxisInfo(TGridAxisDrawInfo &axis, int extent) const
{
    axis.GridExtent = extent;
    long long fixed = 0;
    for (int i = 0; i < axis.FixedCellCount && fixed <= extent; ++i)
        fixed += Advance(axis, i);
    axis.FixedBoundary = capped(fixed);
    long long boundary = fixed;
    axis.GridBoundary = axis.FixedBoundary;
    axis.FullVisBoundary = axis.FixedBoundary;
    // Starting at FirstGridCell means that this cell is reported even when no scrollable cell
    // fits; FullVisBoundary then stays at FixedBoundary.
    axis.LastFullVisibleCell = axis.FirstGridCell;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        boundary += Advance(axis, i);
        // The slack of one line width lets a cell count as fully visible when just its trailing
        // grid line is cut off: at an extent of 129, a boundary of 130 still passes.
        if (boundary > static_cast<long long>(extent) + axis.EffectiveLineWidth) {
            axis.GridBoundary = extent;
            break;
        }
        axis.GridBoundary = capped(boundary);
        axis.LastFullVisibleCell = i;
        axis.FullVisBoundary = axis.GridBoundary;
    }
}

TGridDrawInfo TKXGridModel::CalcDrawInfoXY(int width, int height) const
{
    TGridDrawInfo info;
    TGridAxisDrawInfo &h = info.Horz;
    h.Horizontal = true;
    // Either option gives the whole axis its line width, so fixed and scrollable cells are spaced
    // alike even when lines are drawn for one kind alone.
    h.EffectiveLineWidth =
        (m_options.contains(goFixedVertLine) || m_options.contains(goVertLine)) ? m_gridLineWidth : 0;
    h.FixedCellCount = m_fixedCols;
    h.FirstGridCell = m_topLeft.X;
    h.GridCellCount = m_colCount;
    calcAxisInfo(h, width);

    TGridAxisDrawInfo &v = info.Vert;
    v.Horizontal = false;
    v.EffectiveLineWidth =
        (m_options.contains(goFixedHorzLine) || m_options.contains(goHorzLine)) ? m_gridLineWidth : 0;
    v.FixedCellCount = m_fixedRows;
    v.FirstGridCell = m_topLeft.Y;
    v.GridCellCount = m_rowCount;
    calcAxisInfo(v, height);
    return info;
}

TGridDrawInfo TKXGridModel::CalcDrawInfo() const
{
    return CalcDrawInfoXY(ClientWidth(), ClientHeight());
}

int TKXGridModel::LinePos(const TGridAxisDrawInfo &axis, int line) const
{
    long long start = 0;
    int i = 0;
    if (line >= axis.FixedCellCount) {
        if (line < axis.FirstGridCell)
            return 0;
        start = axis.FixedBoundary;
        i = axis.FirstGridCell;
    }
    for (; i < line; ++i) {
        start += Advance(axis, i);
        if (start > axis.GridExtent)
            return 0;
    }
    return int(start);
}

int TKXGridModel::CalcAxisCell(const TGridAxisDrawInfo &axis, int pos) const
{
    long long start = 0;
    int i = 0;
    // Past the fixed part the walk jumps to the first shown cell, passing over those scrolled
    // away: with FixedBoundary 65 and FirstGridCell 3, position 70 is in cell 3.
    if (pos >= axis.FixedBoundary) {
        start = axis.FixedBoundary;
        i = axis.FirstGridCell;
    }
    // A negative position never enters the loop and gives -1. A line with an advance of 0 is
    // stepped over, as no position lies before its end.
    while (start <= pos && i < axis.GridCellCount) {
        const long long stop = start + Advance(axis, i);
        if (pos < stop)
            return i;
        start = stop;
        ++i;
    }
    return -1;
}

int TKXGridModel::SpanAt(int ACol, int ARow)
{
    // The bounds are checked first, so overrides of GetCellSpan are asked about cells of the grid
    // alone.
    if (ACol < 0 || ARow < 0 || ACol >= m_colCount || ARow >= m_rowCount)
        return 1;
    return std::max(1, GetCellSpan(ACol, ARow));
}

// Walks the row from column 0, jumping from span to span, so the leftmost span wins where two
// overlap. If column 1 spans 3, a query for column 3 steps from 0 to 1 and returns 1, since 3 is
// below 1 + 3.
int TKXGridModel::SpanAnchor(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ARow >= m_rowCount)
        return ACol;
    for (int c = 0; c < ACol && c < m_colCount;) {
        const int s = SpanAt(c, ARow);
        if (s > 1 && static_cast<long long>(ACol) < static_cast<long long>(c) + s)
            return c;
        c = capped(static_cast<long long>(c) + s);
    }
    return ACol;
}

void TKXGridModel::SetRightToLeft(bool value)
{
    if (value == m_rightToLeft)
        return;
    m_rightToLeft = value;
    UpdateScrollPos();
    InvalidateGrid();
}

QRect TKXGridModel::MirrorRect(const QRect &r) const
{
    if (r.isEmpty())
        return r;
    // Left and right change places because mirroring reverses their order. In a client 200 wide,
    // pixels 0 to 63 become 136 to 199.
    return QRect(QPoint(MirrorX(r.right()), r.top()), QPoint(MirrorX(r.left()), r.bottom()));
}

TCellCoord TKXGridModel::CalcCoordFromPoint(int X, int Y, const TGridDrawInfo &info)
{
    // Hit positions are taken from the right edge with right-to-left reading.
    return CalcCoordFromLogicalPoint(m_rightToLeft ? MirrorX(X) : X, Y, info);
}

TCellCoord TKXGridModel::CalcCoordFromLogicalPoint(int X, int Y, const TGridDrawInfo &info)
{
    TCellCoord cell{CalcAxisCell(info.Horz, X), CalcAxisCell(info.Vert, Y)};
    // A miss on one axis makes the whole hit a miss, so callers never get half a cell. After a
    // hit, the anchor column may lie left of the first shown column, since a span can start in the
    // scrolled part.
    if (cell.X < 0 || cell.Y < 0)
        return {-1, -1};
    cell.X = SpanAnchor(cell.X, cell.Y);
    return cell;
}

TCellCoord TKXGridModel::MouseCoord(int X, int Y)
{
    return CalcCoordFromPoint(X, Y, CalcDrawInfo());
}

void TKXGridModel::MouseToCell(int X, int Y, int &ACol, int &ARow)
{
    const TCellCoord cell = MouseCoord(X, Y);
    ACol = cell.X;
    ARow = cell.Y;
}

namespace {

// One axis of a range's rectangle; false when the range lies wholly in the
// part scrolled out of view (or past the shown cells).
bool calcBoxAxis(const TKXGridModel &grid, const TGridAxisDrawInfo &axis, int first, int last, bool includeLine,
                 int &nearEdge, int &farEdge)
{
    if (first > last || last < 0 || first >= axis.GridCellCount)
        return false;
    first = std::max(first, 0);
    last = std::min(last, axis.GridCellCount - 1);
    if (first >= axis.FixedCellCount && first < axis.FirstGridCell) {
        if (last < axis.FirstGridCell)
            return false;
        first = axis.FirstGridCell;
    }
    // Lets the range reach into the partly visible cell after the last full one, and steps back if
    // LinePos finds that cell off screen.
    if (last > axis.LastFullVisibleCell) {
        last = axis.LastFullVisibleCell;
        if (last < axis.GridCellCount - 1)
            ++last;
        if (last > first && grid.LinePos(axis, last) == 0)
            --last;
    }
    // A range that starts beyond the shown cells has no place on screen.
    if (first > last)
        return false;
    nearEdge = grid.LinePos(axis, first);
    // Here an edge of 0 means that LinePos found the line outside the client, not that it starts
    // at the left or top.
    if (first > axis.LastFullVisibleCell && first >= axis.FixedCellCount && nearEdge == 0)
        return false;
    const int lastPos = grid.LinePos(axis, last);
    long long edge = lastPos == 0 ? static_cast<long long>(nearEdge) + grid.Extent(axis, first)
                                  : static_cast<long long>(lastPos) + grid.Extent(axis, last);
    // The clip comes before the line width is added, so with includeLine the far edge can pass the
    // extent by one line.
    edge = std::min<long long>(edge, axis.GridExtent);
    if (includeLine)
        edge += axis.EffectiveLineWidth;
    farEdge = int(edge);
    return true;
}

} // namespace

QRect TKXGridModel::ScreenRect(const TCellRange &range, bool includeLine) const
{
    const QRect r = LogicalRect(range, includeLine);
    const bool canvasMirrored = m_canvas && m_canvas->mirrorWidth() > 0;
    // A mirrored canvas flips the rectangle itself; mirroring it here too would undo that.
    return m_rightToLeft && !canvasMirrored ? MirrorRect(r) : r;
}

QRect TKXGridModel::LogicalRect(const TCellRange &range, bool includeLine) const
{
    const TGridDrawInfo info = CalcDrawInfo();
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!calcBoxAxis(*this, info.Horz, range.Left, range.Right, includeLine, left, right) ||
        !calcBoxAxis(*this, info.Vert, range.Top, range.Bottom, includeLine, top, bottom))
        return {};
    // QRect keeps right and bottom inclusive; the edges here are exclusive.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect TKXGridModel::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const
{
    return ScreenRect({ALeft, ATop, ARight, ABottom}, false);
}

QRect TKXGridModel::CellRect(int ACol, int ARow)
{
    // The column is used as given, without SpanAnchor, so a column covered by another's span is
    // measured by its own span count.
    return BoxRect(ACol, ARow, ACol + SpanAt(ACol, ARow) - 1, ARow);
}

int TKXGridModel::VisibleColCount() const
{
    const TGridDrawInfo info = CalcDrawInfo();
    // Partly visible columns are not counted, but the result is at least 1 because
    // LastFullVisibleCell starts at the first scrollable column.
    return info.Horz.LastFullVisibleCell - m_topLeft.X + 1;
}

int TKXGridModel::VisibleRowCount() const
{
    const TGridDrawInfo info = CalcDrawInfo();
    return info.Vert.LastFullVisibleCell - m_topLeft.Y + 1;
}

void TKXGridModel::InvalidateCell(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return;
    // A cell past the counts gets a span of 1 and then an empty rectangle, so nothing is repainted
    // for it.
    InvalidateRange({ACol, ARow, ACol + SpanAt(ACol, ARow) - 1, ARow});
}

void TKXGridModel::InvalidateRange(const TCellRange &range)
{
    if (!HandleAllocated())
        return;
    const QRect r = ScreenRect(range, true);
    if (!r.isEmpty())
        InvalidateRect(r);
}
