// Sizing and moving lines of the grid model: the sizing bands along the
// line borders of the header, the leading edge of a sized line, moving and
// deleting columns and rows with everything that follows them, and the
// anchor steps of a selection dragged beyond the shown cells.
#include "answers/KXGridModel.h"

#include <algorithm>

namespace {

// A band at least 7 pixels wide around each border, so that thin lines can
// be caught with the mouse.
constexpr int kMinSizingBand = 7;

// Tests `pos` against the borders after the shown scrollable lines of one axis.
bool hitAxisBorder(const TKXGridModel &grid, const TGridAxisDrawInfo &axis, int pos, int &index, int &sizingPos,
                   int &sizingOfs)
{
    int range = axis.EffectiveLineWidth;
    int back = 0;
    if (range < kMinSizingBand) {
        range = kMinSizingBand;
        back = (kMinSizingBand - axis.EffectiveLineWidth) / 2;
    }
    long long line = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        line += grid.Extent(axis, i);
        if (line > axis.GridBoundary)
            break;
        if (pos >= line - back && pos <= line - back + range) {
            index = i;
            sizingPos = int(line);
            sizingOfs = int(line - pos);
            return true;
        }
        line += axis.EffectiveLineWidth;
    }
    // A line cut by the client edge is sized at the edge.
    if (axis.GridBoundary == axis.GridExtent && pos >= axis.GridExtent - back && pos <= axis.GridExtent &&
        axis.LastFullVisibleCell + 1 < axis.GridCellCount) {
        index = axis.LastFullVisibleCell + 1;
        sizingPos = axis.GridExtent;
        sizingOfs = axis.GridExtent - pos;
        return true;
    }
    return false;
}

// Where a cell position goes when the line at `from` moves to `to`.
void moveAdjust(int &pos, int from, int to)
{
    if (pos == from)
        pos = to;
    else if (pos > from && pos <= to)
        --pos;
    else if (pos < from && pos >= to)
        ++pos;
}

void moveExtent(std::vector<int> &extents, int from, int to)
{
    if (extents.empty())
        return;
    const int value = extents[std::size_t(from)];
    extents.erase(extents.begin() + from);
    extents.insert(extents.begin() + to, value);
}

} // namespace

void TKXGridModel::CalcSizingState(int X, int Y, TGridMouseState &State, int &Index, int &SizingPos, int &SizingOfs,
                                   TGridDrawInfo &FixedInfo)
{
    State = TGridMouseState::Normal;
    Index = -1;
    if (!m_options.contains(goRowSizing) && !m_options.contains(goColSizing))
        return;
    FixedInfo = CalcDrawInfo();
    // Borders are found in reading order: from the right edge with
    // right-to-left reading.
    if (m_rightToLeft)
        X = MirrorX(X);
    const TGridAxisDrawInfo &h = FixedInfo.Horz;
    const TGridAxisDrawInfo &v = FixedInfo.Vert;
    if (m_options.contains(goColSizing) && Y >= 0 && Y < v.FixedBoundary) {
        if (X >= h.FixedBoundary && hitAxisBorder(*this, h, X, Index, SizingPos, SizingOfs))
            State = TGridMouseState::ColSizing;
    } else if (m_options.contains(goRowSizing) && Y >= v.FixedBoundary && X >= 0 && X < h.FixedBoundary) {
        if (hitAxisBorder(*this, v, Y, Index, SizingPos, SizingOfs))
            State = TGridMouseState::RowSizing;
    }
}

int TKXGridModel::ResizeLineStart(const TGridAxisDrawInfo &axis, int index) const
{
    long long start = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i < index; ++i)
        start += Advance(axis, i);
    return int(std::min<long long>(start, axis.GridExtent));
}

void TKXGridModel::TimedScroll(TGridScrollDirections Direction)
{
    TCellCoord anchor = m_anchor;
    if (Direction.contains(sdLeft) && m_anchor.X > m_fixedCols)
        --anchor.X;
    if (Direction.contains(sdRight) && m_anchor.X < m_colCount - 1)
        ++anchor.X;
    if (Direction.contains(sdUp) && m_anchor.Y > m_fixedRows)
        --anchor.Y;
    if (Direction.contains(sdDown) && m_anchor.Y < m_rowCount - 1)
        ++anchor.Y;
    if (!(anchor == m_anchor))
        MoveAnchor(anchor);
}

void TKXGridModel::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex)
        return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= m_colCount || ToIndex >= m_colCount)
        throw EInvalidGridOperation(GridErrors::indexOutOfRange());
    const bool ownWidths = !m_colWidths.empty();
    moveExtent(m_colWidths, FromIndex, ToIndex);
    moveAdjust(m_current.X, FromIndex, ToIndex);
    moveAdjust(m_anchor.X, FromIndex, ToIndex);
    if (m_editorCell.X >= 0)
        moveAdjust(m_editorCell.X, FromIndex, ToIndex);
    InvalidateRange({std::min(FromIndex, ToIndex), 0, std::max(FromIndex, ToIndex), VisibleRowCount()});
    ColumnMoved(FromIndex, ToIndex);
    if (ownWidths)
        ColWidthsChanged();
    UpdateEdit();
}

void TKXGridModel::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex)
        return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= m_rowCount || ToIndex >= m_rowCount)
        throw EInvalidGridOperation(GridErrors::indexOutOfRange());
    const bool ownHeights = !m_rowHeights.empty();
    moveExtent(m_rowHeights, FromIndex, ToIndex);
    moveAdjust(m_current.Y, FromIndex, ToIndex);
    moveAdjust(m_anchor.Y, FromIndex, ToIndex);
    if (m_editorCell.Y >= 0)
        moveAdjust(m_editorCell.Y, FromIndex, ToIndex);
    // A derived grid repaints what it moved in RowMoved.
    RowMoved(FromIndex, ToIndex);
    if (ownHeights)
        RowHeightsChanged();
    UpdateEdit();
}

void TKXGridModel::DeleteColumn(int ACol)
{
    MoveColumn(ACol, m_colCount - 1);
    SetColCount(m_colCount - 1);
}

void TKXGridModel::DeleteRow(int ARow)
{
    MoveRow(ARow, m_rowCount - 1);
    SetRowCount(m_rowCount - 1);
}
