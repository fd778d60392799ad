// Sizing and moving lines: the sizing bands and line moves on the headless
// model, then dragging borders and header cells of the widget, the marker,
// the cursor, cancelling, and the timer of a selection drag.
#include "answers/GridEditTestGrid.h"
#include "answers/GridTestModel.h"

#include <QTest>

namespace {

struct MovingModel : GridTestModel
{
    QVector<std::pair<int, int>> colMoves, rowMoves;
    using GridTestModel::GridTestModel;

protected:
    void ColumnMoved(int from, int to) override { colMoves.push_back({from, to}); }
    void RowMoved(int from, int to) override { rowMoves.push_back({from, to}); }
};

// Default grid 400 x 200: columns of 64 and rows of 24 with 1-pixel lines;
// the first scrollable column's border lies at x 129, the first scrollable
// row's at y 49.
TEST(GridSizing, SizingBands)
{
    struct Case { const char *what; TGridOptions extra; QSize area; int x, y; TGridMouseState state; int index, pos, ofs; };
    const TGridMouseState N = TGridMouseState::Normal, C = TGridMouseState::ColSizing, R = TGridMouseState::RowSizing;
    const TGridOptions cols{goColSizing}, rows{goRowSizing}, both{goColSizing, goRowSizing};
    const Case cases[] = {
        {"band starts 3 before the border", cols, {400, 200}, 126, 10, C, 1, 129, 3},
        {"band ends 4 after it", cols, {400, 200}, 133, 10, C, 1, 129, -4},
        {"just before the band", cols, {400, 200}, 125, 10, N, -1, 0, 0},
        {"just after the band", cols, {400, 200}, 134, 10, N, -1, 0, 0},
        {"second column", cols, {400, 200}, 195, 3, C, 2, 194, -1},
        {"below the header", cols, {400, 200}, 129, 40, N, -1, 0, 0},
        {"without the option", rows, {400, 200}, 129, 10, N, -1, 0, 0},
        {"row border in the fixed column", rows, {400, 200}, 10, 46, R, 1, 49, 3},
        {"row border outside the fixed column", both, {400, 200}, 70, 49, N, -1, 0, 0},
        {"column cut by the client edge", cols, {300, 200}, 298, 10, C, 4, 300, 2},
    };
    for (const Case &c : cases) {
        GridTestModel g(c.area);
        for (TGridOption o : {goColSizing, goRowSizing})
            if (c.extra.contains(o))
                g.SetOptions(g.Options().with(o));
        TGridMouseState state;
        int index = 0, pos = 0, ofs = 0;
        TGridDrawInfo info;
        g.CalcSizingState(c.x, c.y, state, index, pos, ofs, info);
        EXPECT_EQ(state, c.state) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
        if (c.state != N) {
            EXPECT_EQ(pos, c.pos) << c.what;
            EXPECT_EQ(ofs, c.ofs) << c.what;
        }
    }
}

TEST(GridSizing, MovingLinesCarriesExtentsCellsAndEditorCell)
{
    MovingModel g;
    g.SetColWidths(1, 10);
    g.SetColWidths(3, 30);
    g.FocusCell(3, 2, true);
    g.MoveColumn(1, 3);
    EXPECT_EQ(g.ColWidths(3), 10);
    EXPECT_EQ(g.ColWidths(2), 30);
    EXPECT_EQ(g.ColWidths(1), 64);
    EXPECT_EQ(g.Col(), 2); // the columns between shift toward the source
    EXPECT_EQ(g.colMoves, (QVector<std::pair<int, int>>{{1, 3}}));
    g.MoveColumn(2, 4);
    EXPECT_EQ(g.Col(), 4); // the moved column takes its target
    EXPECT_THROW(g.MoveColumn(1, 5), EInvalidGridOperation);

    g.invalidated.clear();
    g.SetRowHeights(4, 40);
    g.MoveRow(4, 1);
    EXPECT_EQ(g.RowHeights(1), 40);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.rowMoves, (QVector<std::pair<int, int>>{{4, 1}}));
    EXPECT_TRUE(g.invalidated.isEmpty()); // moving a row repaints nothing itself

    g.DeleteRow(1);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.RowHeights(1), 24);
}

TEST(GridSizing, TimedScrollStepsTheAnchorWithinTheScrollableCells)
{
    GridTestModel g;
    g.SetRowCount(30);
    g.FocusCell(2, 3, true);
    g.TimedScroll({sdDown, sdRight});
    EXPECT_EQ(g.Anchor(), (TCellCoord{3, 4}));
    EXPECT_EQ(g.Selection(), (TCellRange{2, 3, 3, 4}));
    g.FocusCell(1, 1, true);
    g.TimedScroll({sdLeft, sdUp});
    EXPECT_EQ(g.Anchor(), (TCellCoord{1, 1}));
}

// ---- widget ----

struct SizingGrid : EditTestGrid
{
    QVector<std::pair<int, int>> colMoves;
    bool refuseMoves = false;
    SizingGrid()
    {
        SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing,
                                goRowSizing, goColMoving});
        OnColumnMoved = [this](TKXCustomDrawGrid *, int from, int to) { colMoves.push_back({from, to}); };
    }
    using TKXCustomGrid::DragTimerTick;

protected:
    bool CheckColumnDrag(int &, int &, const QPoint &) override { return !refuseMoves; }
};

TEST_F(GridEditorTest, DraggingAColumnBorderSizesTheColumn)
{
    struct Case { int releaseX; int width; };
    // The border of column 1 is at x 129; the column starts at 65.
    for (const Case c : {Case{180, 115}, Case{100, 35}, Case{67, 2}, Case{66, 64}, Case{20, 64}}) {
        SizingGrid g;
        g.show404x204();
        const QPoint o = g.ClientRect().topLeft();
        QTest::mousePress(&g, Qt::LeftButton, {}, o + QPoint(128, 10));
        EXPECT_EQ(g.MouseState(), TGridMouseState::ColSizing);
        EXPECT_EQ(g.DragLineRect(), QRect(129, 0, 1, 125)); // down to the last row
        QTest::mouseMove(&g, o + QPoint(c.releaseX - 1, 10));
        EXPECT_EQ(g.DragLineRect().left(), c.releaseX);
        QTest::mouseRelease(&g, Qt::LeftButton, {}, o + QPoint(c.releaseX - 1, 10));
        EXPECT_EQ(g.ColWidths(1), c.width) << "released at " << c.releaseX;
        EXPECT_EQ(g.MouseState(), TGridMouseState::Normal);
        EXPECT_TRUE(g.DragLineRect().isEmpty());
    }
}

TEST_F(GridEditorTest, CursorShowsTheSizingBands)
{
    SizingGrid g;
    g.show404x204();
    const QPoint o = g.ClientRect().topLeft();
    struct Case { QPoint at; Qt::CursorShape shape; };
    for (const Case c : {Case{{129, 10}, Qt::SplitHCursor}, Case{{10, 49}, Qt::SplitVCursor},
                         Case{{100, 10}, Qt::ArrowCursor}, Case{{129, 60}, Qt::ArrowCursor}}) {
        QTest::mouseMove(&g, o + c.at);
        EXPECT_EQ(g.cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(GridEditorTest, DraggingAHeaderCellMovesTheColumnWithAMarker)
{
    SizingGrid g;
    g.show404x204();
    const QPoint o = g.ClientRect().topLeft();
    const QImage before = g.grab().toImage();
    QTest::mousePress(&g, Qt::LeftButton, {}, o + QPoint(90, 10)); // header of column 1
    EXPECT_EQ(g.MouseState(), TGridMouseState::ColMoving);
    EXPECT_TRUE(g.DragTimerActive());
    QTest::mouseMove(&g, o + QPoint(230, 60)); // over column 3
    const QRect cell3 = g.CellRect(3, 0);
    EXPECT_EQ(g.DragLineRect(), QRect(cell3.right() + 1 - 2, 0, 5, 200)); // after the target: its right edge
    const QImage marked = g.grab().toImage();
    const QPoint onMarker = o + QPoint(cell3.right() + 1, 100);
    EXPECT_NE(marked.pixel(onMarker), before.pixel(onMarker));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, o + QPoint(230, 60));
    EXPECT_EQ(g.colMoves, (QVector<std::pair<int, int>>{{1, 3}}));
    EXPECT_FALSE(g.DragTimerActive());
    EXPECT_EQ(g.grab().toImage().pixel(onMarker), before.pixel(onMarker));

    // A refusing check keeps the marker where it was; the move is not made.
    g.refuseMoves = true;
    QTest::mousePress(&g, Qt::LeftButton, {}, o + QPoint(90, 10));
    QTest::mouseMove(&g, o + QPoint(230, 10));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, o + QPoint(230, 10));
    EXPECT_EQ(g.colMoves.size(), 1);
}

TEST_F(GridEditorTest, CancelEndsADragWithoutApplyingIt)
{
    SizingGrid g;
    g.show404x204();
    const QPoint o = g.ClientRect().topLeft();
    QTest::mousePress(&g, Qt::LeftButton, {}, o + QPoint(129, 10));
    QTest::mouseMove(&g, o + QPoint(200, 10));
    pressKey(&g, Qt::Key_Escape);
    EXPECT_EQ(g.MouseState(), TGridMouseState::Normal);
    EXPECT_TRUE(g.DragLineRect().isEmpty());
    QTest::mouseRelease(&g, Qt::LeftButton, {}, o + QPoint(200, 10));
    EXPECT_EQ(g.ColWidths(1), 64);

    QTest::mousePress(&g, Qt::LeftButton, {}, o + QPoint(90, 60)); // a selection drag
    EXPECT_TRUE(g.DragTimerActive());
    g.CancelMode();
    EXPECT_FALSE(g.DragTimerActive());
    EXPECT_EQ(g.MouseState(), TGridMouseState::Normal);
}

TEST_F(GridEditorTest, SelectionDragBelowTheGridScrollsOneRowPerTick)
{
    SizingGrid g;
    g.SetRowCount(30);
    g.show404x204();
    const QPoint o = g.ClientRect().topLeft();
    EXPECT_EQ(TKXCustomGrid::kDragScrollMs, 60);
    QTest::mousePress(&g, Qt::LeftButton, {}, o + QPoint(90, 60)); // (1, 2)
    ASSERT_EQ(g.MouseState(), TGridMouseState::Selecting);
    QTest::mouseMove(&g, o + QPoint(90, 300)); // below the shown rows
    const int last = g.CalcDrawInfo().Vert.LastFullVisibleCell;
    for (int tick = 1; tick <= last; ++tick) {
        g.DragTimerTick();
        EXPECT_EQ(g.Anchor().Y, 2 + tick);
    }
    EXPECT_EQ(g.Selection(), (TCellRange{1, 2, 1, 2 + last}));
    EXPECT_GT(g.TopRow(), 1); // the grid scrolled with the anchor
    QTest::mouseRelease(&g, Qt::LeftButton, {}, o + QPoint(90, 300));
    EXPECT_FALSE(g.DragTimerActive());
}

} // namespace
