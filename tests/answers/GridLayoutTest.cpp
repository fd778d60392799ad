// The grid model's layout without a widget: extents, spans, hidden lines,
// cell rectangles, hit tests and the errors of counts and indexes.
// Default grid: 5 x 5 cells of 64 x 24 pixels, lines of 1, one fixed line
// each way, so column c starts at 65c and row r at 25r.
#include "answers/GridTestModel.h"

#include <gtest/gtest.h>

namespace {

TEST(GridLayout, NewGridDefaults)
{
    GridTestModel g;
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ((TCellCoord{g.Col(), g.Row()}), (TCellCoord{1, 1}));
    EXPECT_EQ(g.Anchor(), (TCellCoord{1, 1}));
    EXPECT_EQ((TCellCoord{g.LeftCol(), g.TopRow()}), (TCellCoord{1, 1}));
    EXPECT_EQ(g.Options().bits(), 0x1Fu); // four line flags and range select
    EXPECT_EQ(g.CellRect(2, 3), QRect(130, 75, 64, 24));
}

TEST(GridLayout, SpanCoversColumnsAndLinesBetween)
{
    GridTestModel g;
    g.spans[{1, 2}] = 3;
    // Columns 2 and 3 of that row resolve to the span's anchor.
    EXPECT_EQ(g.MouseCoord(140, 60), (TCellCoord{1, 2}));
    EXPECT_EQ(g.MouseCoord(200, 60), (TCellCoord{1, 2}));
    EXPECT_EQ(g.MouseCoord(270, 60), (TCellCoord{4, 2}));
    EXPECT_EQ(g.MouseCoord(200, 30), (TCellCoord{3, 1})); // other rows are not spanned
    EXPECT_EQ(g.CellRect(1, 2), QRect(65, 50, 3 * 64 + 2, 24));
    EXPECT_EQ(g.SpanAnchor(3, 2), 1);
    EXPECT_EQ(g.SpanAnchor(4, 2), 4);
    EXPECT_EQ(g.SpanAnchor(-1, 2), -1);
}

TEST(GridLayout, SpanValues)
{
    struct Case { int span; int width; } cases[] = {
        {0, 64}, {-3, 64}, {1, 64}, {2, 129}, {9, 2 * 64 + 1} // past ColCount: only the existing columns
    };
    for (const Case &c : cases) {
        GridTestModel g;
        g.spans[{3, 1}] = c.span;
        EXPECT_EQ(g.CellRect(3, 1).width(), c.width) << "span " << c.span;
    }
}

TEST(GridLayout, PointOutsideCellsGivesMinusOne)
{
    GridTestModel g;
    EXPECT_EQ(g.MouseCoord(399, 10), (TCellCoord{-1, -1}));
    EXPECT_EQ(g.MouseCoord(10, 199), (TCellCoord{-1, -1}));
    EXPECT_EQ(g.MouseCoord(-1, 10), (TCellCoord{-1, -1}));
    EXPECT_EQ(g.MouseCoord(0, 0), (TCellCoord{0, 0}));
    EXPECT_EQ(g.MouseCoord(64, 24), (TCellCoord{0, 0})); // the line belongs to the cell before it
}

TEST(GridLayout, EffectiveLineWidthNeedsALineOption)
{
    GridTestModel g;
    g.SetOptions({});
    const TGridDrawInfo info = g.CalcDrawInfo();
    EXPECT_EQ(info.Horz.EffectiveLineWidth, 0);
    EXPECT_EQ(info.Vert.EffectiveLineWidth, 0);
    EXPECT_EQ(g.CellRect(2, 1), QRect(128, 24, 64, 24));
    g.SetOptions({goFixedHorzLine});
    EXPECT_EQ(g.CalcDrawInfo().Vert.EffectiveLineWidth, 1);
    EXPECT_EQ(g.CalcDrawInfo().Horz.EffectiveLineWidth, 0);
}

TEST(GridLayout, HiddenAndZeroHeightRows)
{
    GridTestModel g;
    g.SetRowHeights(2, -1); // takes no pixels and no line
    EXPECT_EQ(g.CellRect(1, 3).top(), 50);
    EXPECT_EQ(g.MouseCoord(70, 50).Y, 3);
    g.SetRowHeights(2, 0); // keeps its line
    EXPECT_EQ(g.CellRect(1, 3).top(), 51);
    EXPECT_EQ(g.MouseCoord(70, 50).Y, 2);
}

TEST(GridLayout, ColumnWidthArrayAndDefaults)
{
    GridTestModel g;
    EXPECT_FALSE(g.HasOwnColWidths());
    g.SetColWidths(2, 10);
    EXPECT_TRUE(g.HasOwnColWidths());
    EXPECT_EQ(g.ColWidths(1), 64);
    EXPECT_EQ(g.CellRect(3, 1).left(), 65 + 65 + 11);
    g.SetColCount(7); // new columns get the default
    EXPECT_EQ(g.ColWidths(6), 64);
    EXPECT_EQ(g.ColWidths(2), 10);
    g.SetDefaultColWidth(40); // drops own widths
    EXPECT_FALSE(g.HasOwnColWidths());
    EXPECT_EQ(g.ColWidths(2), 40);
}

TEST(GridLayout, PartlyVisibleColumn)
{
    GridTestModel g(QSize(300, 200));
    const TGridDrawInfo info = g.CalcDrawInfo();
    EXPECT_EQ(info.Horz.LastFullVisibleCell, 3);
    EXPECT_EQ(info.Horz.GridBoundary, 300);
    EXPECT_EQ(g.VisibleColCount(), 3);
    EXPECT_EQ(g.CellRect(4, 1), QRect(260, 25, 40, 24)); // cut at the client edge
}

TEST(GridLayout, ScrolledOutCellsHaveNoRectangle)
{
    GridTestModel g(QSize(200, 200));
    g.SetColCount(10);
    g.SetLeftCol(4);
    EXPECT_TRUE(g.CellRect(2, 1).isEmpty());
    EXPECT_EQ(g.CellRect(4, 1).left(), 65);
    EXPECT_EQ(g.CellRect(0, 1).left(), 0); // fixed cells stay
    EXPECT_EQ(g.BoxRect(2, 1, 5, 1).left(), 65); // a range starts at the first shown column
    EXPECT_TRUE(g.CellRect(9, 1).isEmpty()); // beyond the shown columns
}

TEST(GridLayout, CountsAndTheirErrors)
{
    GridTestModel g;
    g.SetColCount(0);
    EXPECT_EQ(g.ColCount(), 1);
    EXPECT_EQ(g.FixedCols(), 0);

    GridTestModel h;
    h.SetColCount(1); // FixedCols 1 is first made 0
    EXPECT_EQ(h.FixedCols(), 0);

    struct Case { const char *what; std::function<void(GridTestModel &)> act; QString message; } cases[] = {
        {"FixedCols = ColCount", [](GridTestModel &m) { m.SetFixedCols(5); }, GridErrors::fixedColsTooBig()},
        {"FixedRows = RowCount", [](GridTestModel &m) { m.SetFixedRows(7); }, GridErrors::fixedRowsTooBig()},
        {"FixedRows = -1", [](GridTestModel &m) { m.SetFixedRows(-1); }, GridErrors::indexOutOfRange()},
        {"ColWidths[ColCount]", [](GridTestModel &m) { m.SetColWidths(5, 10); }, GridErrors::indexOutOfRange()},
        {"RowHeights[-1]", [](GridTestModel &m) { m.SetRowHeights(-1, 10); }, GridErrors::indexOutOfRange()},
        {"MoveCurrent outside", [](GridTestModel &m) { m.MoveCurrent(5, 1, true, true); },
         GridErrors::indexOutOfRange()},
    };
    for (const Case &c : cases) {
        GridTestModel m;
        try {
            c.act(m);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EInvalidGridOperation &e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
        EXPECT_EQ(m.ColCount(), 5) << c.what;
        EXPECT_EQ(m.FixedCols(), 1) << c.what;
        EXPECT_EQ((TCellCoord{m.Col(), m.Row()}), (TCellCoord{1, 1})) << c.what;
    }
}

TEST(GridLayout, GrowingOwnExtentsPastTheLimitRestoresTheCounts)
{
    GridTestModel g;
    g.SetRowHeights(1, 30);
    try {
        g.SetRowCount(KXGridMaxExtents + 1);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGridOperation &e) {
        EXPECT_EQ(e.message(), GridErrors::tooLarge());
    }
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.RowHeights(1), 30);
    // Without own heights nothing is stored, so any count is fine.
    GridTestModel h;
    h.SetRowCount(KXGridMaxExtents + 1);
    EXPECT_EQ(h.RowCount(), KXGridMaxExtents + 1);
    EXPECT_EQ(h.CalcDrawInfo().Vert.LastFullVisibleCell, 7);
}

TEST(GridLayout, CountChangeCollapsesTheSelectionIntoTheGrid)
{
    GridTestModel g;
    g.MoveCurrent(4, 4, true, true);
    g.MoveAnchor({2, 2});
    g.SetColCount(3);
    EXPECT_EQ((TCellCoord{g.Col(), g.Row()}), (TCellCoord{2, 4}));
    EXPECT_EQ(g.Anchor(), (TCellCoord{2, 4}));
}

} // namespace
