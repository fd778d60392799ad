/*
 * Turns a table item into column positions, row positions and placed cells, in px-scaled units.
 * Widths come first: every cell is measured, the results are merged into a plan per column, and
 * the plan is fitted to the room available. Only then is cell content formatted, because its
 * height depends on the width it gets; the heights size the rows, and the rows fix where each cell
 * and its content sit. The steps share one FormattedTable, each reading what earlier ones stored,
 * so their order in layout() matters. widths() runs only the measuring half.
 */
#include "platform/richview/RVTableLayout.h"

namespace rv::detail {

namespace {

// Per column: the narrowest width the content allows, its natural width and
// the width the cells ask for (0: none).
struct ColumnPlan {
    std::vector<qreal> min, max, fixed;
};

// Borders and spacing of the table outside its columns.
qreal tableOverhead(const TableItem &t, LayoutEnv &env, int nc)
{
    // Gaps lie between columns, so there is one fewer than columns; the max keeps a table of no
    // columns from subtracting one. Border 1, border spacing 2, cell spacing 3 and three columns
    // give 2 * 3 + 2 * 3 = 12.
    return 2 * (env.px(t.borderWidth) + env.px(t.borderHSpacing)) + std::max(0, nc - 1) * env.px(t.cellHSpacing);
}

// A cell spanning several columns: what its content needs beyond what the
// columns already have is shared among them.
void widenSpannedColumns(ColumnPlan &p, int c, int span, qreal mn, qreal mx, qreal gaps)
{
    // The gaps inside the span count as width the cell already has. Both sums are complete before
    // any column grows, so every column gets an equal share: minimums 30 and 50 with a gap of 4
    // make 84, and a cell needing 100 adds 8 to each.
    qreal haveMin = gaps, haveMax = gaps;
    for (int k = 0; k < span; ++k) {
        haveMin += p.min[size_t(c + k)];
        // A column's given width may still exceed its natural one here, as planColumns merges the
        // two only after its last pass.
        haveMax += std::max(p.max[size_t(c + k)], p.fixed[size_t(c + k)]);
    }
    for (int k = 0; k < span; ++k) {
        if (mn > haveMin)
            p.min[size_t(c + k)] += (mn - haveMin) / span;
        if (mx > haveMax)
            p.max[size_t(c + k)] += (mx - haveMax) / span;
    }
}

ColumnPlan planColumns(TableItem &t, LayoutEnv &env, qreal innerForPercent)
{
    const int nc = t.colCount();
    ColumnPlan p;
    p.min.assign(size_t(nc), 0);
    p.max.assign(size_t(nc), 0);
    p.fixed.assign(size_t(nc), 0);
    const qreal cellExtra = 2 * (env.px(t.cellBorderWidth) + env.px(t.cellPadding));
    // A positive bestWidth is a length, a negative one a percentage of innerForPercent, capped at
    // 100: -25 of 400 gives 100. With innerForPercent 0 a percentage counts as no given width.
    auto cellFixed = [&](const TableCell &c) -> qreal {
        if (c.bestWidth > 0)
            return env.px(c.bestWidth);
        if (c.bestWidth < 0 && innerForPercent > 0)
            return innerForPercent * std::min(100, -c.bestWidth) / 100.0;
        return 0;
    };
    // Single-column cells first, then spanning cells widen their columns.
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < nc; ++c) {
                TableCell *cell = t.cell(r, c);
                if (!cell)
                    continue;
                // A span reaching past the last column is cut at the table's edge, which keeps the
                // column indexes in range.
                const int span = std::min(cell->colSpan, nc - c);
                if ((span == 1) != (pass == 0))
                    continue;
                WidthRange w = dataWidths(cell->data, env);
                const qreal fx = cellFixed(*cell);
                qreal mn = w.min + cellExtra, mx = w.max + cellExtra;
                if (span == 1) {
                    // The widest given width in a column wins. It is compared with minimums that
                    // include cellExtra, so it covers the cell's border and padding too.
                    if (fx > 0)
                        p.fixed[size_t(c)] = std::max(p.fixed[size_t(c)], fx);
                    p.min[size_t(c)] = std::max(p.min[size_t(c)], mn);
                    p.max[size_t(c)] = std::max(p.max[size_t(c)], mx);
                } else {
                    // A given width on a spanning cell fixes no column; it replaces the cell's
                    // natural width, but never goes below its minimum.
                    if (fx > 0)
                        mx = std::max(mn, fx);
                    widenSpannedColumns(p, c, span, mn, mx, (span - 1) * env.px(t.cellHSpacing));
                }
            }
    // A given width replaces the natural one, even a larger one, unless the content's minimum is
    // wider. Afterwards max is at least min in every column, which the interpolation in
    // columnWidths relies on.
    for (int c = 0; c < nc; ++c) {
        if (p.fixed[size_t(c)] > 0)
            p.max[size_t(c)] = std::max(p.fixed[size_t(c)], p.min[size_t(c)]);
        p.max[size_t(c)] = std::max(p.max[size_t(c)], p.min[size_t(c)]);
    }
    return p;
}

// Column widths: given widths kept, the free columns share the room between
// their narrowest and natural widths. tableW is the table's given width (0:
// none), innerTarget the room for the columns.
std::vector<qreal> columnWidths(const ColumnPlan &p, int nc, qreal tableW, qreal innerTarget)
{
    std::vector<qreal> w(size_t(nc), 0);
    qreal sumFixed = 0, sumMinAuto = 0, sumMaxAuto = 0;
    for (int c = 0; c < nc; ++c) {
        if (p.fixed[size_t(c)] > 0)
            sumFixed += std::max(p.fixed[size_t(c)], p.min[size_t(c)]);
        else {
            sumMinAuto += p.min[size_t(c)];
            sumMaxAuto += p.max[size_t(c)];
        }
    }
    // Without a given width the table stops at its natural width instead of filling the room.
    qreal inner = tableW > 0 ? innerTarget : std::min(sumFixed + sumMaxAuto, innerTarget);
    inner = std::max(inner, sumFixed + sumMinAuto); // never narrower than the content allows
    const qreal autoRoom = inner - sumFixed;
    for (int c = 0; c < nc; ++c) {
        if (p.fixed[size_t(c)] > 0) {
            w[size_t(c)] = std::max(p.fixed[size_t(c)], p.min[size_t(c)]);
        } else if (autoRoom >= sumMaxAuto) {
            // Room to spare (a table of given width): shared by natural width.
            w[size_t(c)] = sumMaxAuto > 0 ? p.max[size_t(c)] * autoRoom / sumMaxAuto : autoRoom / nc;
        } else if (sumMaxAuto > sumMinAuto) {
            // k is how far the free columns go from minimum to natural width. Minimums 40 and 60,
            // naturals 100 and 300 and a room of 250 give k = (250 - 100) / 300 = 0.5, so widths
            // 70 and 180. The test above keeps the divisor positive.
            const qreal k = std::max<qreal>(0, (autoRoom - sumMinAuto) / (sumMaxAuto - sumMinAuto));
            w[size_t(c)] = p.min[size_t(c)] + (p.max[size_t(c)] - p.min[size_t(c)]) * k;
        } else {
            w[size_t(c)] = p.min[size_t(c)];
        }
    }
    // Fixed columns of a wider table without free columns: widen them in proportion.
    qreal sum = 0;
    for (qreal v : w)
        sum += v;
    // Free columns with a natural width have already taken up the spare room, hence the test on
    // sumMaxAuto. Fixed widths 100 and 200 in an inner width of 600 become 200 and 400.
    if (tableW > 0 && sum < inner && sum > 0 && sumMaxAuto == 0)
        for (qreal &v : w)
            v = v * inner / sum;
    return w;
}

void placeColumns(const TableItem &t, LayoutEnv &env, std::vector<qreal> w, FormattedTable &ft)
{
    const int nc = int(w.size());
    ft.colW = std::move(w);
    ft.colX.assign(size_t(nc), 0);
    qreal x = env.px(t.borderWidth) + env.px(t.borderHSpacing);
    for (int c = 0; c < nc; ++c) {
        ft.colX[size_t(c)] = x;
        x += ft.colW[size_t(c)] + env.px(t.cellHSpacing);
    }
    // The loop adds a gap after the last column too; it is taken back before the right-hand
    // spacing and border are added.
    ft.width = x - env.px(t.cellHSpacing) + env.px(t.borderHSpacing) + env.px(t.borderWidth);
}

// Each cell's content formatted at the cell's inner width (its columns, less
// border and padding on both sides).
void formatCells(TableItem &t, LayoutEnv &env, qreal inset, FormattedTable &ft)
{
    const int nc = t.colCount(), nr = t.rowCount();
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            TableCell *cell = t.cell(r, c);
            if (!cell)
                continue;
            FormattedCell fc;
            fc.cell = cell;
            fc.row = r;
            fc.col = c;
            const int span = std::min(cell->colSpan, nc - c);
            // Measured from the first column's left edge to the last one's right edge, so a
            // spanning cell also covers the gaps between its columns.
            const qreal cw = ft.colX[size_t(c + span - 1)] + ft.colW[size_t(c + span - 1)] - ft.colX[size_t(c)];
            // Top and height stay 0 until placeCells, since row heights depend on the content
            // formatted here.
            fc.rect = QRectF(ft.colX[size_t(c)], 0, cw, 0);
            formatData(cell->data, env, std::max<qreal>(0, cw - 2 * inset), fc.content);
            ft.cells.push_back(std::move(fc));
        }
}

// Row heights: single-row cells, then spanning cells stretch their last row.
void sizeRows(const TableItem &t, LayoutEnv &env, qreal inset, FormattedTable &ft)
{
    const int nr = t.rowCount();
    ft.rowH.assign(size_t(nr), 0);
    for (int pass = 0; pass < 2; ++pass)
        for (FormattedCell &fc : ft.cells) {
            const int span = std::min(fc.cell->rowSpan, nr - fc.row);
            if ((span == 1) != (pass == 0))
                continue;
            // bestHeight is a lower bound on the cell's whole height, insets included; taller
            // content still wins.
            const qreal need = std::max(fc.content.height + 2 * inset, env.px(fc.cell->bestHeight));
            if (span == 1) {
                ft.rowH[size_t(fc.row)] = std::max(ft.rowH[size_t(fc.row)], need);
            } else {
                // Rows 20 and 30 with a gap of 4 give 54; a cell needing 70 adds the missing 16 to
                // the last row, making it 46. Later spanning cells see that growth.
                qreal have = (span - 1) * env.px(t.cellVSpacing);
                for (int k = 0; k < span; ++k)
                    have += ft.rowH[size_t(fc.row + k)];
                if (need > have)
                    ft.rowH[size_t(fc.row + span - 1)] += need - have;
            }
        }
    ft.rowY.assign(size_t(nr), 0);
    qreal y = env.px(t.borderWidth) + env.px(t.borderVSpacing);
    for (int r = 0; r < nr; ++r) {
        ft.rowY[size_t(r)] = y;
        y += ft.rowH[size_t(r)] + env.px(t.cellVSpacing);
    }
    ft.height = y - env.px(t.cellVSpacing) + env.px(t.borderVSpacing) + env.px(t.borderWidth);
}

// Cells take the height of their rows; their content moves down by their
// vertical alignment (the row's when the cell has none).
void placeCells(const TableItem &t, qreal inset, FormattedTable &ft)
{
    const int nr = t.rowCount();
    for (FormattedCell &fc : ft.cells) {
        const int span = std::min(fc.cell->rowSpan, nr - fc.row);
        const int last = fc.row + span - 1;
        fc.rect.setTop(ft.rowY[size_t(fc.row)]);
        fc.rect.setHeight(ft.rowY[size_t(last)] + ft.rowH[size_t(last)] - ft.rowY[size_t(fc.row)]);
        CellVAlign va = fc.cell->vAlign;
        if (va == CellVAlign::Default)
            va = t.rows[size_t(fc.row)].vAlign;
        // With a height of 60, insets of 5 and content of 20, the room is 30: middle moves the
        // content down 15, bottom 30. Any other alignment leaves it at the top.
        const qreal room = fc.rect.height() - 2 * inset - fc.content.height;
        qreal dy = 0;
        if (va == CellVAlign::Middle)
            dy = room / 2;
        else if (va == CellVAlign::Bottom)
            dy = room;
        fc.contentOrigin = QPointF(fc.rect.left() + inset, fc.rect.top() + inset + std::max<qreal>(0, dy));
    }
}

} // namespace

WidthRange TableLayout::widths(TableItem &t, LayoutEnv &env)
{
    const int nc = t.colCount();
    const qreal over = tableOverhead(t, env, nc);
    if (t.bestWidth > 0)
        return {env.px(t.bestWidth), env.px(t.bestWidth)};
    // No available width is known here, so percentage widths are ignored and those columns count
    // by their content.
    ColumnPlan p = planColumns(t, env, 0);
    WidthRange r{over, over};
    for (int c = 0; c < nc; ++c) {
        r.min += p.min[size_t(c)];
        r.max += p.max[size_t(c)];
    }
    return r;
}

void TableLayout::layout(TableItem &t, LayoutEnv &env, qreal avail, FormattedTable &ft)
{
    ft.table = &t;
    const int nc = t.colCount(), nr = t.rowCount();
    // An empty table gets only its table pointer set; the steps below can then count on at least
    // one row and one column.
    if (nc == 0 || nr == 0)
        return;
    const qreal over = tableOverhead(t, env, nc);
    qreal tableW = 0;
    if (t.bestWidth > 0)
        tableW = env.px(t.bestWidth);
    else if (t.bestWidth < 0)
        tableW = avail * std::min(100, -t.bestWidth) / 100.0;
    // Percentage columns are taken from this room, after borders and spacing are subtracted, while
    // the table's own percentage is taken from the whole of avail.
    const qreal innerTarget = std::max<qreal>(0, (tableW > 0 ? tableW : avail) - over);
    const ColumnPlan p = planColumns(t, env, innerTarget);
    placeColumns(t, env, columnWidths(p, nc, tableW, innerTarget), ft);
    const qreal inset = env.px(t.cellBorderWidth) + env.px(t.cellPadding);
    formatCells(t, env, inset, ft);
    sizeRows(t, env, inset, ft);
    placeCells(t, inset, ft);
}

} // namespace rv::detail
