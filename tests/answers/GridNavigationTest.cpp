// The grid model's current cell, anchor, keys and scroll bars, headless.
#include "answers/GridTestModel.h"

#include <gtest/gtest.h>

namespace {

TCellCoord current(const TKXGridModel &g)
{
    return {g.Col(), g.Row()};
}

// The span at (1, 2) covers columns 1 to 3. Right therefore goes to 4 and not to 2, and Left from
// 4 reaches the covered column 3, which resolves to the anchor 1.
TEST(GridKeys, RightStepsOverASpanAndLeftLandsOnItsAnchor)
{
    GridTestModel g;
    g.spans[{1, 2}] = 3;
    g.FocusCell(1, 2, true);
    g.KeyDown(Qt::Key_Right, {});
    EXPECT_EQ(current(g), (TCellCoord{4, 2}));
    g.KeyDown(Qt::Key_Left, {});
    EXPECT_EQ(current(g), (TCellCoord{1, 2}));
    // Up and Down into a covered column land on the anchor.
    g.FocusCell(3, 1, true);
    g.KeyDown(Qt::Key_Down, {});
    EXPECT_EQ(current(g), (TCellCoord{1, 2}));
}

TEST(GridKeys, KeyTable)
{
    // Each case starts from a new grid of 5 x 5 cells with one fixed row and column, so the
    // current cell can range from 1 to 4 both ways.
    struct Case { const char *what; TGridOptions options; TCellCoord from; int key; Qt::KeyboardModifiers mods; TCellCoord to; };
    const TGridOptions plain{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    const TGridOptions rows = plain.with(goRowSelect);
    // Arrows stop at the edges, and only Tab wraps, from (4, 4) to (1, 1) and back with Shift.
    // With goRowSelect the column stays 1, and the horizontal keys act on the row instead.
    const Case cases[] = {
        {"Home", plain, {3, 2}, Qt::Key_Home, {}, {1, 2}},
        {"End", plain, {2, 2}, Qt::Key_End, {}, {4, 2}},
        {"Ctrl+Home", plain, {3, 3}, Qt::Key_Home, Qt::ControlModifier, {1, 1}},
        {"Ctrl+End", plain, {2, 2}, Qt::Key_End, Qt::ControlModifier, {4, 4}},
        {"Up at the first row", plain, {2, 1}, Qt::Key_Up, {}, {2, 1}},
        {"Left at the first column", plain, {1, 2}, Qt::Key_Left, {}, {1, 2}},
        {"row select: Right moves the row", rows, {1, 2}, Qt::Key_Right, {}, {1, 3}},
        {"row select: Left moves the row", rows, {1, 2}, Qt::Key_Left, {}, {1, 1}},
        {"row select: Home", rows, {1, 3}, Qt::Key_Home, {}, {1, 1}},
        {"row select: End", rows, {1, 2}, Qt::Key_End, {}, {1, 4}},
        {"Tab at the last cell wraps", plain, {4, 4}, Qt::Key_Tab, {}, {1, 1}},
        {"Tab at a row end", plain, {4, 2}, Qt::Key_Tab, {}, {1, 3}},
        {"Shift+Tab at the first cell wraps", plain, {1, 1}, Qt::Key_Tab, Qt::ShiftModifier, {4, 4}},
        {"Backtab", plain, {2, 2}, Qt::Key_Backtab, Qt::ShiftModifier, {1, 2}},
    };
    for (const Case &c : cases) {
        GridTestModel g;
        // The options go in before the start cell, since turning on goRowSelect changes the
        // selection by itself.
        g.SetOptions(c.options);
        g.FocusCell(c.from.X, c.from.Y, true);
        g.KeyDown(c.key, c.mods);
        EXPECT_EQ(current(g), c.to) << c.what;
    }
}

TEST(GridKeys, ShiftTabKeepsTheAnchorOnlyWithATabTarget)
{
    GridTestModel g;
    g.FocusCell(3, 3, true);
    g.KeyDown(Qt::Key_Tab, Qt::ShiftModifier); // default walk: the anchor goes along
    EXPECT_EQ(current(g), (TCellCoord{2, 3}));
    EXPECT_EQ(g.Anchor(), (TCellCoord{2, 3}));

    // The hook gets the direction, writes the target cell through its references and returns true
    // to have it used in place of the default walk.
    g.tabTarget = [](bool backward, int &c, int &r) {
        EXPECT_TRUE(backward);
        c = 1, r = 1;
        return true;
    };
    g.KeyDown(Qt::Key_Tab, Qt::ShiftModifier); // Shift stays held: a range
    EXPECT_EQ(current(g), (TCellCoord{1, 1}));
    EXPECT_EQ(g.Anchor(), (TCellCoord{2, 3}));
    // The anchor (2, 3) lies after the current cell (1, 1), yet the selection comes out ordered,
    // with the smaller column and row first.
    EXPECT_EQ(g.Selection(), (TCellRange{1, 1, 2, 3}));
}

// A refused cell is not jumped over: Right stays at (1, 1) instead of trying column 3. The refusal
// blocks that one move only, and Down still works.
TEST(GridKeys, RefusedCellStopsTheMove)
{
    GridTestModel g;
    g.refused.insert({2, 1});
    g.KeyDown(Qt::Key_Right, {});
    EXPECT_EQ(current(g), (TCellCoord{1, 1}));
    g.KeyDown(Qt::Key_Down, {});
    EXPECT_EQ(current(g), (TCellCoord{1, 2}));
}

TEST(GridKeys, ShiftExtendsTheRange)
{
    GridTestModel g;
    g.KeyDown(Qt::Key_Right, Qt::ShiftModifier);
    g.KeyDown(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(g.Selection(), (TCellRange{1, 1, 2, 2}));
    // A move without Shift takes the anchor along, so the range of 2 x 2 cells shrinks to the new
    // current cell.
    g.KeyDown(Qt::Key_Down, {});
    EXPECT_EQ(g.Selection(), (TCellRange{2, 3, 2, 3}));
}

TEST(GridOptions, RowSelectDropsAlwaysShowEditorAndSelectsTheRow)
{
    GridTestModel g;
    g.FocusCell(3, 2, true);
    // goRowSelect and goAlwaysShowEditor exclude each other, and row selection wins when both are
    // given. The selected row runs over columns 1 to 4 and leaves out the fixed column.
    g.SetOptions({goRowSelect, goAlwaysShowEditor, goEditing});
    EXPECT_FALSE(g.Options().contains(goAlwaysShowEditor));
    EXPECT_TRUE(g.Options().contains(goEditing));
    EXPECT_EQ(g.Selection(), (TCellRange{1, 2, 4, 2}));
}

TEST(GridOptions, SelectionSetterNeedsNoSelectCell)
{
    GridTestModel g;
    g.refused.insert({3, 3});
    // The far corner becomes the current cell and the near one the anchor. Setting the selection
    // does not ask whether a cell may be selected, unlike the keys.
    g.SetSelection({1, 1, 3, 3});
    EXPECT_EQ(current(g), (TCellCoord{3, 3}));
    EXPECT_EQ(g.Anchor(), (TCellCoord{1, 1}));
    g.SetSelection({-1, -1, -1, -1}); // nothing highlighted
    EXPECT_EQ(current(g), (TCellCoord{-1, -1}));
    // Simply adding one to column -1 would give the fixed column 0 in row -1, so the move has to
    // be brought to the first cell that is not fixed.
    g.KeyDown(Qt::Key_Right, {}); // keys still land inside the grid
    EXPECT_EQ(current(g), (TCellCoord{1, 1}));
}

TEST(GridScrolling, DownPastTheLastVisibleRowScrollsOneRow)
{
    GridTestModel g(QSize(400, 100));
    g.SetRowCount(10);
    // Rows 0 to 3 take 4 * 25 = 100 pixels, the whole height. Showing row 4 thus costs one row at
    // the top, and TopRow goes from 1 to 2.
    EXPECT_EQ(g.CalcDrawInfo().Vert.LastFullVisibleCell, 3);
    g.FocusCell(1, 3, true);
    g.KeyDown(Qt::Key_Down, {});
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.TopRow(), 2);
    EXPECT_EQ(g.topLeftChanges, 1);
    g.KeyDown(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g.TopRow(), 1);
}

// 20 x 30 cells in 300 x 200 pixels with both bars: the rows shown are
// those of 184 pixels (less the bar), so the largest TopRow is 24.
struct ScrollGrid : GridTestModel
{
    // The fixed row takes 25 of the 184 pixels. The other 159 hold six full rows of 25, so the
    // last six rows, 24 to 29, fill the view when TopRow is 24.
    ScrollGrid() : GridTestModel(QSize(300, 200), TGridScrollBars::Both)
    {
        SetColCount(20);
        SetRowCount(30);
    }
};

TEST(GridScrolling, RangeAndThumbFormula)
{
    ScrollGrid g;
    EXPECT_EQ(g.VertScrollBar(), (TGridScrollBarState{0, 127, 0}));
    EXPECT_TRUE(g.HorzScrollBar().Shown());
    EXPECT_EQ(g.ClientHeight(), 200 - g.ScrollBarExtent());
    const TCellCoord maxTopLeft = g.CalcMaxTopLeft({19, 29}, g.CalcDrawInfo());
    EXPECT_EQ(maxTopLeft.Y, 24);
    g.SetTopRow(10);
    // The thumb runs from 0 to 127 whatever the row count. Integer division rounds down: 9 * 127 /
    // 23 gives 49.
    EXPECT_EQ(g.VertScrollBar().Pos, (10 - 1) * 127 / (24 - 1));
    g.SetTopRow(24);
    EXPECT_EQ(g.VertScrollBar().Pos, 127);

    // Rows that all fit hide the bar.
    g.SetRowCount(5);
    // Five rows need 125 pixels and fit, so the range becomes 0. TopRow, left at 24 above, must
    // also return to the first row that is not fixed.
    EXPECT_EQ(g.VertScrollBar(), (TGridScrollBarState{0, 0, 0}));
    EXPECT_EQ(g.TopRow(), 1);
}

TEST(GridScrolling, ScrollCodes)
{
    struct Case { const char *what; TGridScrollCode code; int pos; bool tracking; int from; int to; };
    // Six full rows fit, and a page moves by five, so one row stays in view: 1 to 6 down, 10 to 5
    // up. Thumb position 64 gives 1 + 64 * 23 / 127 = 12, the reverse of the formula above.
    const Case cases[] = {
        {"line down", TGridScrollCode::LineDown, 0, false, 1, 2},
        {"line up at the first", TGridScrollCode::LineUp, 0, false, 1, 1},
        {"page down", TGridScrollCode::PageDown, 0, false, 1, 6},
        {"page up", TGridScrollCode::PageUp, 0, false, 10, 5},
        {"thumb position", TGridScrollCode::ThumbPosition, 64, false, 1, 1 + 64 * 23 / 127},
        {"thumb track without tracking", TGridScrollCode::ThumbTrack, 64, false, 1, 1},
        {"thumb track with tracking", TGridScrollCode::ThumbTrack, 127, true, 1, 24},
        {"bottom", TGridScrollCode::Bottom, 0, false, 3, 24},
        {"top", TGridScrollCode::Top, 0, false, 9, 1},
        {"line down at the last", TGridScrollCode::LineDown, 0, false, 24, 24},
    };
    for (const Case &c : cases) {
        ScrollGrid g;
        if (c.tracking)
            g.SetOptions(g.Options().with(goThumbTracking));
        g.SetTopRow(c.from);
        g.ModifyScrollBar(Qt::Vertical, c.code, c.pos);
        EXPECT_EQ(g.TopRow(), c.to) << c.what;
    }
}

// Row 2 takes no pixels and row 3 only its line, so stopping at either would look as if the click
// had done almost nothing. One step goes from 1 to 4.
TEST(GridScrolling, LineStepGoesOverHiddenLines)
{
    ScrollGrid g;
    g.SetRowHeights(2, -1);
    g.SetRowHeights(3, 0);
    g.ModifyScrollBar(Qt::Vertical, TGridScrollCode::LineDown, 0);
    EXPECT_EQ(g.TopRow(), 4);
}

// A single column leaves no other column to scroll to, so the bar counts pixels and LeftCol stays
// 0.
TEST(GridScrolling, SingleColumnScrollsByPixels)
{
    GridTestModel g(QSize(200, 100), TGridScrollBars::Both);
    g.SetFixedCols(0);
    g.SetColCount(1);
    // Two rows need only 50 pixels, so no vertical bar appears to narrow the view, and the range
    // is 500 - 200 = 300.
    g.SetRowCount(2);
    g.SetColWidths(0, 500);
    EXPECT_EQ(g.HorzScrollBar(), (TGridScrollBarState{0, 300, 0}));
    g.ModifyScrollBar(Qt::Horizontal, TGridScrollCode::LineDown, 0);
    EXPECT_EQ(g.HorzPixelOffset(), 7); // the width of "0"
    EXPECT_EQ(g.HorzScrollBar().Pos, 7);
    g.ModifyScrollBar(Qt::Horizontal, TGridScrollCode::PageDown, 0);
    // A page is the full client width: 7 + 200 = 207. The largest offset is 300, where the
    // column's right edge meets the client's.
    EXPECT_EQ(g.HorzPixelOffset(), 207);
    g.ModifyScrollBar(Qt::Horizontal, TGridScrollCode::Bottom, 0);
    EXPECT_EQ(g.HorzPixelOffset(), 300);
    EXPECT_EQ(g.LeftCol(), 0);
}

} // namespace
