/*
 * Keeps the grid of a table's cells consistent as it is rebuilt and merged. Covered positions stay
 * in their row as null pointers, so column indexes never shift, and coveringCell finds the owner
 * of such a position from the spans. Reshaping takes a new change stamp.
 */
#include "platform/richview/RVTable.h"

namespace rv {

TableItem::TableItem(int rowCount, int colCount) : Item(rvsTable)
{
    resize(rowCount, colCount);
}

TableCell *TableItem::cell(int r, int c) const
{
    if (r < 0 || r >= rowCount() || c < 0 || c >= int(rows[size_t(r)].cells.size()))
        return nullptr;
    return rows[size_t(r)].cells[size_t(c)].get();
}

// Clearing first destroys every old cell and its content, so pointers to earlier cells dangle
// afterwards. Negative counts become 0.
void TableItem::resize(int rowCount, int colCount)
{
    changedAt = RVData::nextChangeStamp();
    rows.clear();
    rowCount = std::max(0, rowCount);
    colCount = std::max(0, colCount);
    rows.resize(size_t(rowCount));
    for (auto &row : rows)
        for (int c = 0; c < colCount; ++c)
            row.cells.push_back(std::make_unique<TableCell>());
}

bool TableItem::mergeCells(int r, int c, int colSpan, int rowSpan)
{
    TableCell *top = cell(r, c);
    if (!top)
        return false;
    colSpan = std::clamp(colSpan, 1, colCount() - c);
    rowSpan = std::clamp(rowSpan, 1, rowCount() - r);
    // Shrink the span so it never swallows a position already covered by another cell.
    for (int cc = 1; cc < colSpan; ++cc)
        if (!cell(r, c + cc)) { colSpan = cc; break; }
    // The width is settled on the top row first; the first lower row with a covered position
    // within that width then ends the span.
    for (int rr = 1; rr < rowSpan; ++rr) {
        bool free = true;
        for (int cc = 0; cc < colSpan; ++cc)
            if (!cell(r + rr, c + cc)) { free = false; break; }
        if (!free) { rowSpan = rr; break; }
    }
    changedAt = RVData::nextChangeStamp();
    // Spans already larger (merging again) cover their positions; just widen.
    for (int rr = 0; rr < rowSpan; ++rr)
        for (int cc = 0; cc < colSpan; ++cc)
            if (rr || cc)
                rows[size_t(r + rr)].cells[size_t(c + cc)].reset();
    top->colSpan = std::max(top->colSpan, colSpan);
    top->rowSpan = std::max(top->rowSpan, rowSpan);
    return true;
}

// Searches up and to the left for a cell whose spans reach (r, c): one at (0, 0) spanning 2 by 2
// covers (1, 1), since 0 + 2 > 1. The outputs stay untouched when null is returned.
TableCell *TableItem::coveringCell(int r, int c, int *topRow, int *leftCol) const
{
    for (int rr = r; rr >= 0; --rr)
        for (int cc = c; cc >= 0; --cc) {
            TableCell *x = cell(rr, cc);
            if (x && rr + x->rowSpan > r && cc + x->colSpan > c) {
                if (topRow) *topRow = rr;
                if (leftCol) *leftCol = cc;
                return x;
            }
        }
    return nullptr;
}

// Nested tables are reached too, as the call is virtual.
void TableItem::afterLoading()
{
    for (auto &row : rows)
        for (auto &cell : row.cells)
            if (cell)
                for (int i = 0; i < cell->data.count(); ++i)
                    cell->data.item(i)->afterLoading();
}

} // namespace rv
