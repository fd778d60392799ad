// Painting of the grid: headless on a recording canvas (calls, rectangles,
// colours), then the widget offscreen (DrawCell calls, pixels of lines and
// of the frame band, mouse and keys).
#include "answers/GridTestModel.h"

#include "answers/KXDrawGrid.h"
#include "answers/KXGridPainter.h"
#include "platform/graphics/RecordingCanvas.h"

#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Checks the painting at two levels. The GridPaint tests set up a GridTestModel, run the painter
// once through paint() and compare two records: the canvas operations, searched by exact rectangle
// with fillAt(), and the model's own list of DrawCell calls. The GridWidget tests drive a real
// widget and read back pixels, the current cell and the scroll bars. Expected coordinates come
// from default cells of 64 x 24 pixels plus a 1-pixel line, so column n starts at 65 * n and row n
// at 25 * n; other defaults would shift most of the numbers below.
QVector<CanvasOp> paint(GridTestModel &g, bool focused = false, QRegion clip = QRegion(0, 0, 400, 200))
{
    RecordingCanvas canvas;
    g.SetGridCanvas(&canvas);
    // The painter gets the same canvas that the model was given above, so whatever the painter and
    // DrawCell draw lands in one list, in drawing order.
    TKXGridPainter(g, canvas, clip, focused).Paint();
    // The canvas dies with this function while the model lives on, so the model must not keep the
    // pointer.
    g.SetGridCanvas(nullptr);
    return canvas.ops();
}

// Returns the first fill whose rectangle equals r; a larger fill that merely covers r does not
// count. The result points into ops, so the caller has to keep that vector alive and unchanged,
// and it is null when nothing matches.
const CanvasOp *fillAt(const QVector<CanvasOp> &ops, const QRect &r)
{
    for (const CanvasOp &op : ops)
        if (op.kind == CanvasOp::FillRect && op.rect == r)
            return &op;
    return nullptr;
}

// Counts by colour wherever the fill lies, which lets a test show that a line colour is absent
// from the whole painting.
int countFills(const QVector<CanvasOp> &ops, TColor color)
{
    return int(std::count_if(ops.begin(), ops.end(), [&](const CanvasOp &op) {
        return op.kind == CanvasOp::FillRect && op.brush.color == color;
    }));
}

// Body of the default grid in 400 x 200: columns 1..4 from x 65 to 325,
// rows 1..4 from y 25 to 125.
const QRect kVertBodyLine(129, 25, 1, 100);  // after column 1
// Row 1 covers y 25 to 48, so its line lies at 49; columns 1 to 4 with their lines are 4 * 65 =
// 260 pixels wide.
const QRect kHorzBodyLine(65, 49, 260, 1);   // after row 1

TEST(GridPaint, OneDrawCellPerCellAndPerSpan)
{
    GridTestModel g;
    g.spans[{1, 2}] = 3;
    paint(g);
    // The span anchored at (1, 2) covers columns 1 to 3, so two of the 5 x 5 cells get no call of
    // their own: 25 - 2 = 23.
    EXPECT_EQ(g.drawn.size(), 23);
    const DrawCellCall *span = g.drawnAt(1, 2);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->rect, g.CellRect(1, 2));
    EXPECT_FALSE(g.drawnAt(2, 2));
    EXPECT_FALSE(g.drawnAt(3, 2));
    EXPECT_EQ(g.drawnAt(4, 2)->rect, g.CellRect(4, 2)); // the cell after the span stays in place
    EXPECT_TRUE(g.drawnAt(0, 3)->state.contains(gdsFixed));
    EXPECT_TRUE(g.drawnAt(3, 0)->state.contains(gdsFixed));
    EXPECT_FALSE(g.drawnAt(3, 3)->state.contains(gdsFixed));
}

TEST(GridPaint, BodyAndFixedLineColours)
{
    struct Case { const char *what; TColor color; TGridOptions options; TColor vert, horz; };
    const TGridOptions all{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
    // Silver lines would vanish on a silver grid, hence gray there. With goHorzLine off the strip
    // between the rows is still filled, but in the grid colour, so fillAt() finds it in all three
    // cases.
    const Case cases[] = {
        {"silver body lines", Colors::clWindow, all, Colors::clSilver, Colors::clSilver},
        {"gray on a silver grid", Colors::clSilver, all, Colors::clGray, Colors::clGray},
        {"horizontal lines off", Colors::clWindow, all.without(goHorzLine), Colors::clSilver, Colors::clWindow},
    };
    for (const Case &c : cases) {
        GridTestModel g;
        g.SetColor(c.color);
        g.SetOptions(c.options);
        const QVector<CanvasOp> ops = paint(g);
        ASSERT_TRUE(fillAt(ops, kVertBodyLine)) << c.what;
        EXPECT_EQ(fillAt(ops, kVertBodyLine)->brush.color, c.vert) << c.what;
        ASSERT_TRUE(fillAt(ops, kHorzBodyLine)) << c.what;
        EXPECT_EQ(fillAt(ops, kHorzBodyLine)->brush.color, c.horz) << c.what;
        // The header lines are black.
        ASSERT_TRUE(fillAt(ops, QRect(129, 0, 1, 25))) << c.what;
        EXPECT_EQ(fillAt(ops, QRect(129, 0, 1, 25))->brush.color, Colors::clBlack) << c.what;
    }
}

TEST(GridPaint, NoLinesWithoutWidthOrOptions)
{
    // Variant 0 keeps the line options but takes the width away; variant 1 keeps the width but
    // clears the options. Both must also close the gap between columns 1 and 2.
    for (int variant = 0; variant < 2; ++variant) {
        GridTestModel g;
        if (variant == 0)
            g.SetGridLineWidth(0);
        else
            g.SetOptions({});
        const QVector<CanvasOp> ops = paint(g);
        EXPECT_EQ(countFills(ops, Colors::clSilver), 0) << variant;
        EXPECT_EQ(countFills(ops, Colors::clBlack), 0) << variant;
        EXPECT_EQ(g.drawnAt(2, 2)->rect.left(), g.drawnAt(1, 2)->rect.right() + 1) << variant; // cells touch
    }
}

TEST(GridPaint, HiddenRowGetsNoCellAndNoLine)
{
    GridTestModel g;
    // A height of -1 cancels the 1-pixel line: the row advances by -1 + 1 = 0, so row 3 starts at
    // 50, just where row 2 would have.
    g.SetRowHeights(2, -1);
    const QVector<CanvasOp> ops = paint(g);
    for (const DrawCellCall &d : g.drawn)
        EXPECT_NE(d.row, 2);
    EXPECT_EQ(g.drawnAt(1, 3)->rect.top(), 50);
    EXPECT_TRUE(fillAt(ops, QRect(65, 74, 260, 1)));  // the line after row 3
    EXPECT_FALSE(fillAt(ops, QRect(65, 48, 260, 1))); // none for row 2
}

TEST(GridPaint, SelectionHighlightAndFocus)
{
    struct Case { const char *what; bool focused; TGridOptions extra; bool anchorLit, currentLit; };
    const Case cases[] = {
        {"focused", true, {}, true, false},
        {"focused, draw focus selected", true, {goDrawFocusSelected}, true, true},
        {"not focused", false, {}, true, true},
    };
    for (const Case &c : cases) {
        GridTestModel g;
        // The bits are combined so that the extra option is added to the model's defaults instead
        // of replacing them.
        g.SetOptions(TGridOptions::fromBits(g.Options().bits() | c.extra.bits()));
        g.FocusCell(2, 1, true);
        // With false the anchor stays at (2, 1) while the current cell moves, which selects
        // columns 2 to 3 of rows 1 to 2.
        g.FocusCell(3, 2, false);
        const QVector<CanvasOp> ops = paint(g, c.focused);
        // A highlighted cell shows as a highlight fill of exactly its own rectangle. No such fill,
        // or one in another colour first, counts as not lit.
        const auto lit = [&](int col, int row) {
            const CanvasOp *op = fillAt(ops, g.CellRect(col, row));
            return op && op->brush.color == Colors::clHighlight;
        };
        EXPECT_EQ(lit(2, 1), c.anchorLit) << c.what;
        EXPECT_EQ(lit(3, 2), c.currentLit) << c.what;
        EXPECT_FALSE(lit(4, 4)) << c.what;
        EXPECT_EQ(g.drawnAt(3, 2)->state.contains(gdsFocused), c.focused) << c.what;
        EXPECT_TRUE(g.drawnAt(2, 2)->state.contains(gdsSelected)) << c.what;
        // The focus rectangle depends on the focus alone; goDrawFocusSelected changes the fill
        // beneath it, not the rectangle.
        const bool focusRect = std::any_of(ops.begin(), ops.end(), [&](const CanvasOp &op) {
            return op.kind == CanvasOp::Rectangle && op.rect == g.CellRect(3, 2);
        });
        EXPECT_EQ(focusRect, c.focused) << c.what;
    }
}

TEST(GridPaint, WithoutDefaultDrawingOnlyDrawCellAndLines)
{
    GridTestModel g;
    g.SetDefaultDrawing(false);
    // Painted as focused, so that the missing focus rectangle is due to default drawing being off
    // and not to a missing focus.
    const QVector<CanvasOp> ops = paint(g, true);
    EXPECT_EQ(g.drawn.size(), 25);
    for (const DrawCellCall &d : g.drawn)
        EXPECT_FALSE(fillAt(ops, d.rect)) << d.col << "," << d.row;
    EXPECT_FALSE(std::any_of(ops.begin(), ops.end(), [](const CanvasOp &op) { return op.kind == CanvasOp::Rectangle; }));
}

TEST(GridPaint, OnlyCellsInTheClipAreDrawn)
{
    GridTestModel g;
    paint(g, false, QRegion(g.CellRect(2, 2)));
    ASSERT_EQ(g.drawn.size(), 1);
    EXPECT_EQ(g.drawn[0].col, 2);
    EXPECT_EQ(g.drawn[0].row, 2);
}

TEST(GridPaint, AreaBeyondTheGridShowsColor)
{
    GridTestModel g;
    g.SetColor(Colors::clYellow);
    const QVector<CanvasOp> ops = paint(g);
    // The rest of the 400 x 200 area is filled as two strips that do not overlap: right of x 325
    // down to the grid's end at y 125, then the full width below it.
    ASSERT_TRUE(fillAt(ops, QRect(325, 0, 75, 125)));
    EXPECT_EQ(fillAt(ops, QRect(325, 0, 75, 125))->brush.color, Colors::clYellow);
    ASSERT_TRUE(fillAt(ops, QRect(0, 125, 400, 75)));
    EXPECT_EQ(fillAt(ops, QRect(0, 125, 400, 75))->brush.color, Colors::clYellow);
}

// ---- the widget, offscreen ----

class RecordingGrid : public TKXDrawGrid
{
public:
    // Grows with every paint and is not cleared here, so a test must read the count before it
    // causes another paint.
    QVector<DrawCellCall> calls;
    std::map<std::pair<int, int>, int> spans;
    int GetCellSpan(int c, int r) override
    {
        // Looked up with find() because operator[] would insert a span of 0 for each cell that has
        // none.
        const auto it = spans.find({c, r});
        return it == spans.end() ? 1 : it->second;
    }
    void DrawCell(int c, int r, const QRect &rect, TGridDrawState state) override
    {
        calls.push_back({c, r, rect, state});
        // The inherited drawing still runs, so recording the call does not alter the pixels under
        // test.
        TKXDrawGrid::DrawCell(c, r, rect, state);
    }
};

QRgb rgbOf(TColor c)
{
    // QColor::rgb() has full alpha, as do the pixels of an opaque image, so the two values can be
    // compared directly.
    return Colors::toQColor(c).rgb();
}

TEST(GridWidget, PaintsOneCallPerCellAndSilverBodyLines)
{
    RecordingGrid grid;
    grid.spans[{1, 2}] = 3;
    grid.resize(404, 204); // client 400 x 200 inside the sunken edge
    EXPECT_EQ(grid.ClientRect(), QRect(2, 2, 400, 200));
    const QImage image = grid.grab().toImage();
    EXPECT_EQ(grid.calls.size(), 23);
    // The image starts at the widget's outer corner, whereas the points below are counted from the
    // client area.
    const QPoint origin = grid.ClientRect().topLeft();
    EXPECT_EQ(image.pixel(origin + QPoint(129, 90)), rgbOf(Colors::clSilver));
    EXPECT_EQ(image.pixel(origin + QPoint(129, 10)), rgbOf(Colors::clBlack));
    EXPECT_EQ(image.pixel(origin + QPoint(380, 180)), rgbOf(grid.Color()));

    grid.SetColor(Colors::clSilver);
    const QImage silver = grid.grab().toImage();
    EXPECT_EQ(silver.pixel(origin + QPoint(129, 90)), rgbOf(Colors::clGray));
}

TEST(GridWidget, FrameBandInsideTheBorder)
{
    TKXDrawGrid grid;
    grid.resize(404, 204);
    grid.SetFrameColor(Colors::clRed);
    grid.SetFrameWidth(3);
    // The client area starts after 2 pixels of edge and 3 of frame. Both sides count, so 404 - 2 *
    // 5 = 394 and 204 - 2 * 5 = 194.
    EXPECT_EQ(grid.ClientRect().topLeft(), QPoint(5, 5));
    EXPECT_EQ(grid.ClientRect().size(), QSize(394, 194));
    const QImage image = grid.grab().toImage();
    // x 2 and 4 are the outer and inner columns of the left band; 401 and 201 are the outermost
    // band pixels at the right and bottom. x 5 already belongs to the client area.
    for (QPoint p : {QPoint(2, 50), QPoint(4, 50), QPoint(200, 2), QPoint(401, 50), QPoint(200, 201)})
        EXPECT_EQ(image.pixel(p), rgbOf(Colors::clRed)) << p.x() << "," << p.y();
    EXPECT_NE(image.pixel(5, 50), rgbOf(Colors::clRed));

    grid.SetBorderStyle(TGridBorderStyle::None);
    EXPECT_EQ(grid.ClientRect().topLeft(), QPoint(3, 3));
    grid.SetFrameWidth(0);
    EXPECT_EQ(grid.ClientRect().topLeft(), QPoint(0, 0));
}

TEST(GridWidget, ClickSelection)
{
    RecordingGrid grid;
    grid.spans[{1, 2}] = 3;
    grid.resize(404, 204);
    grid.show();
    const QPoint o = grid.ClientRect().topLeft();
    QTest::mouseClick(&grid, Qt::LeftButton, {}, o + QPoint(200, 60)); // column 3, covered by the span
    EXPECT_EQ((TCellCoord{grid.Col(), grid.Row()}), (TCellCoord{1, 2}));
    QTest::mouseClick(&grid, Qt::LeftButton, {}, o + QPoint(10, 60)); // a fixed cell: nothing
    EXPECT_EQ((TCellCoord{grid.Col(), grid.Row()}), (TCellCoord{1, 2}));
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::ShiftModifier, o + QPoint(270, 85)); // Shift: the anchor moves
    EXPECT_EQ((TCellCoord{grid.Col(), grid.Row()}), (TCellCoord{1, 2}));
    // The point (270, 85) lies in column 4, row 3, so the range runs from the current cell (1, 2)
    // to there.
    EXPECT_EQ(grid.Selection(), (TCellRange{1, 2, 4, 3}));

    // The wheel neither moves the current cell nor scrolls.
    QWheelEvent wheel(QPointF(o + QPoint(100, 60)), grid.mapToGlobal(QPointF(o + QPoint(100, 60))), {}, {0, -120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid, &wheel);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.TopRow(), 1);
}

TEST(GridWidget, ScrollBarsFollowTheGrid)
{
    RecordingGrid grid;
    grid.SetRowCount(30);
    grid.resize(404, 204);
    grid.show();
    QScrollBar *vbar = grid.VertScrollBarWidget();
    EXPECT_TRUE(vbar->isVisible());
    EXPECT_FALSE(grid.HorzScrollBarWidget()->isVisible()); // the five columns fit beside the bar
    // The bar runs over a fixed scale of 0 to 127 whatever the row count, so its value is a scaled
    // position and not a row number.
    EXPECT_EQ(vbar->maximum(), 127);
    EXPECT_EQ(grid.ClientRect().width(), 400 - vbar->width());
    // A single step still means one row: the top row goes from 1, the first below the fixed row,
    // to 2.
    vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid.TopRow(), 2);
    vbar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(vbar->value(), 127);
    EXPECT_EQ(grid.CalcDrawInfo().Vert.LastFullVisibleCell, 29);
}

TEST(GridWidget, TabStaysInTheGridUnderGoTabs)
{
    RecordingGrid grid;
    grid.resize(404, 204);
    grid.SetOptions(grid.Options().with(goTabs));
    grid.show();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Tab);
    // QWidget normally tries Tab as a focus change first. Col going from 1 to 2 shows that the
    // grid took the key itself.
    EXPECT_EQ(grid.Col(), 2);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 3);
}

// What the screen shows of a window: what its paints so far have left, not a
// fresh rendering of all of it.
QImage onScreen(QWidget &window)
{
    // Repaints are queued as events; without this the grab would show the window as it was before
    // the last focus change.
    QApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// Dotted-frame pixels along the top edge of a cell.
int blackOnTopEdge(const QImage &image, const QRect &cell)
{
    int n = 0;
    // QRect::right() is the last pixel inside the rectangle, hence <=. The frame is dotted, so
    // callers test for some black or none, not for an exact number.
    for (int x = cell.left(); x <= cell.right(); ++x)
        n += image.pixel(x, cell.top()) == rgbOf(Colors::clBlack);
    return n;
}

// Under row select the grid frames the whole selected row while it has the
// focus. Losing and regaining the focus repaints every selected cell, not
// only the current one: a cell beside it loses and regains the frame.
TEST(GridWidget, FocusChangeRepaintsTheWholeSelection)
{
    QWidget window;
    window.resize(404, 240);
    auto *grid = new RecordingGrid;
    // The window now owns the grid and deletes it. The parent is set before show() so that the
    // grid is shown along with the window.
    grid->setParent(&window);
    grid->resize(404, 204);
    grid->SetOptions(grid->Options().with(goRowSelect));
    auto *other = new QLineEdit(&window);
    other->setGeometry(0, 210, 100, 24);
    window.show();
    window.activateWindow();
    grid->setFocus();
    // hasFocus() is true only in an active window, and the activation has to be processed first.
    QApplication::processEvents();
    ASSERT_TRUE(grid->hasFocus());
    ASSERT_EQ(grid->Selection(), (TCellRange{1, 1, 4, 1}));
    ASSERT_EQ(grid->Col(), 1);
    // CellRect() counts from the client area, so the client offset and the grid's position are
    // added to reach window coordinates. Column 3 is selected but is not the current cell.
    const QRect beside = grid->CellRect(3, 1).translated(grid->pos() + grid->ClientRect().topLeft());

    EXPECT_GT(blackOnTopEdge(onScreen(window), beside), 0) << "framed while focused";
    other->setFocus();
    EXPECT_EQ(blackOnTopEdge(onScreen(window), beside), 0) << "the frame goes with the focus";
    // Only the frame goes: the row stays selected and highlighted without the focus.
    EXPECT_EQ(onScreen(window).pixel(beside.center()), rgbOf(Colors::clHighlight));
    grid->setFocus();
    EXPECT_GT(blackOnTopEdge(onScreen(window), beside), 0) << "and comes back with it";
}

} // namespace
