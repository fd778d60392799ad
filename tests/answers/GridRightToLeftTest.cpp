// Right-to-left reading of the grid: everything horizontal is the mirror of
// left-to-right reading. Headless: hit tests, rectangles, invalidation,
// keys, scroll codes and sizing bands in both directions, and the recorded
// painting. Offscreen: the widget's pixels, its DrawCell rectangles, a
// click and a column sized by its mirrored border.
#include "answers/GridEditTestGrid.h"
#include "answers/GridTestModel.h"
#include "common/TestSupport.h"

#include "answers/KXGridPainter.h"
#include "platform/graphics/RecordingCanvas.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The default grid in a 400 x 200 client: columns 0..4 start at x 0, 65,
// 130, 195, 260 (64 pixels and a 1-pixel line each); the grid ends at 325.
constexpr int kWidth = 400;

int mirrorX(int x) { return kWidth - 1 - x; }

QRect mirror(const QRect &r) { return QRect(QPoint(mirrorX(r.right()), r.top()), QPoint(mirrorX(r.left()), r.bottom())); }

TEST(GridRightToLeft, HitTestsTakePositionsFromTheRightEdge)
{
    struct Case { int x, y; TCellCoord cell; };
    // x is the distance in pixels from the reading start (left edge, or
    // right edge with right-to-left reading).
    const Case cases[] = {
        {0, 0, {0, 0}},     {64, 10, {0, 0}},    {65, 10, {1, 0}},  {129, 30, {1, 1}}, {130, 30, {2, 1}},
        {200, 60, {1, 2}},  // covered by the span of (1, 2): its anchor
        {324, 124, {4, 4}}, {325, 60, {-1, -1}}, {399, 60, {-1, -1}},
    };
    GridTestModel ltr, rtl;
    rtl.SetRightToLeft(true);
    for (GridTestModel *g : {&ltr, &rtl})
        g->spans[{1, 2}] = 3;
    for (const Case &c : cases) {
        EXPECT_EQ(ltr.MouseCoord(c.x, c.y), c.cell) << c.x;
        EXPECT_EQ(rtl.MouseCoord(mirrorX(c.x), c.y), c.cell) << c.x;
    }
    // Rectangles of cells and ranges are mirrored; sizes stay.
    for (const TCellCoord cell : {TCellCoord{0, 0}, TCellCoord{1, 2}, TCellCoord{4, 3}})
        EXPECT_EQ(rtl.CellRect(cell.X, cell.Y), mirror(ltr.CellRect(cell.X, cell.Y))) << cell.X << "," << cell.Y;
    EXPECT_EQ(rtl.CellRect(4, 1), QRect(76, 25, 64, 24)); // x 260..323 from the right
    EXPECT_EQ(rtl.BoxRect(1, 1, 2, 2), mirror(ltr.BoxRect(1, 1, 2, 2)));
    // Invalidation (with the trailing lines) is mirrored too.
    ltr.InvalidateCell(2, 3);
    rtl.InvalidateCell(2, 3);
    ASSERT_EQ(rtl.invalidated.size(), 1);
    EXPECT_EQ(rtl.invalidated[0], mirror(ltr.invalidated[0]));
}

TEST(GridRightToLeft, HorizontalKeysChangePlaces)
{
    struct Case { const char *what; TCellCoord from; int key; Qt::KeyboardModifiers mods; bool rowSelect; TCellCoord ltr, rtl; };
    const Case cases[] = {
        {"Right", {2, 1}, Qt::Key_Right, {}, false, {3, 1}, {1, 1}},
        {"Left", {2, 1}, Qt::Key_Left, {}, false, {1, 1}, {3, 1}},
        // A forward step skips the whole span in both directions.
        {"forward over a span", {1, 2}, Qt::Key_Right, {}, false, {4, 2}, {1, 2}},
        {"forward over a span", {1, 2}, Qt::Key_Left, {}, false, {1, 2}, {4, 2}},
        {"back onto a span", {4, 2}, Qt::Key_Left, {}, false, {1, 2}, {5, 2}},
        {"back onto a span", {4, 2}, Qt::Key_Right, {}, false, {5, 2}, {1, 2}},
        {"back at the fixed column", {1, 1}, Qt::Key_Right, {}, false, {2, 1}, {1, 1}},
        {"row select", {1, 2}, Qt::Key_Left, {}, true, {1, 1}, {1, 3}},
        {"Ctrl+Right pages", {1, 1}, Qt::Key_Right, Qt::ControlModifier, false, {5, 1}, {1, 1}},
        {"Ctrl+Left pages", {1, 1}, Qt::Key_Left, Qt::ControlModifier, false, {1, 1}, {5, 1}},
        {"Up is Up", {2, 2}, Qt::Key_Up, {}, false, {2, 1}, {2, 1}},
        {"Home", {3, 2}, Qt::Key_Home, {}, false, {1, 2}, {1, 2}},
    };
    for (const Case &c : cases)
        for (const bool rightToLeft : {false, true}) {
            GridTestModel g;
            g.SetColCount(12);
            g.spans[{1, 2}] = 3;
            g.SetRightToLeft(rightToLeft);
            if (c.rowSelect)
                g.SetOptions(g.Options().with(goRowSelect));
            g.MoveCurrent(c.from.X, c.from.Y, true, false);
            EXPECT_TRUE(g.KeyDown(c.key, c.mods)) << c.what;
            EXPECT_EQ((TCellCoord{g.Col(), g.Row()}), rightToLeft ? c.rtl : c.ltr)
                << c.what << (rightToLeft ? " (right to left)" : "");
        }
}

TEST(GridRightToLeft, CtrlHomeRepaintsEverything)
{
    GridTestModel g;
    g.SetRightToLeft(true);
    g.MoveCurrent(3, 3, true, false);
    const int before = g.gridRepaints;
    g.KeyDown(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ((TCellCoord{g.Col(), g.Row()}), (TCellCoord{1, 1}));
    EXPECT_GT(g.gridRepaints, before);
}

TEST(GridRightToLeft, HorizontalScrollCodesAndThumbRunFromTheRight)
{
    struct Case { TGridScrollCode code; int pos; int ltr, rtl; };
    // Twenty columns, the first shown is 5; the last first column is 15.
    const Case cases[] = {
        {TGridScrollCode::LineDown, 0, 6, 4},
        {TGridScrollCode::LineUp, 0, 4, 6},
        {TGridScrollCode::ThumbPosition, 0, 1, 15},
        {TGridScrollCode::ThumbPosition, 127, 15, 1},
        {TGridScrollCode::Top, 0, 1, 1},
    };
    for (const Case &c : cases)
        for (const bool rightToLeft : {false, true}) {
            GridTestModel g(QSize(400, 200), TGridScrollBars::Horizontal);
            g.SetColCount(20);
            g.SetRightToLeft(rightToLeft);
            g.UpdateScrollRange();
            g.SetLeftCol(5);
            g.ModifyScrollBar(Qt::Horizontal, c.code, c.pos);
            EXPECT_EQ(g.LeftCol(), rightToLeft ? c.rtl : c.ltr) << int(c.code) << " " << c.pos;
        }
    // The thumb: at the first column it stands at the reading start.
    GridTestModel g(QSize(400, 200), TGridScrollBars::Horizontal);
    g.SetColCount(20);
    g.UpdateScrollRange();
    EXPECT_EQ(g.HorzScrollBar().Pos, 0);
    g.SetRightToLeft(true);
    EXPECT_EQ(g.HorzScrollBar().Pos, 127);
    g.SetLeftCol(15);
    EXPECT_EQ(g.HorzScrollBar().Pos, 0);
}

TEST(GridRightToLeft, SizingBandsAreFoundFromTheRightEdge)
{
    GridTestModel ltr, rtl;
    rtl.SetRightToLeft(true);
    for (GridTestModel *g : {&ltr, &rtl})
        g->SetOptions(g->Options().with(goColSizing).with(goRowSizing));
    for (const QPoint p : {QPoint(129, 10), QPoint(126, 10), QPoint(100, 10), QPoint(10, 49), QPoint(130, 60)}) {
        TGridDrawInfo info;
        TGridMouseState s1, s2;
        int i1, i2, pos1 = 0, pos2 = 0, ofs1 = 0, ofs2 = 0;
        ltr.CalcSizingState(p.x(), p.y(), s1, i1, pos1, ofs1, info);
        rtl.CalcSizingState(mirrorX(p.x()), p.y(), s2, i2, pos2, ofs2, info);
        EXPECT_EQ(s2, s1) << p.x() << "," << p.y();
        EXPECT_EQ(i2, i1) << p.x() << "," << p.y();
        EXPECT_EQ(pos2, pos1) << p.x() << "," << p.y(); // in reading order
        EXPECT_EQ(ofs2, ofs1) << p.x() << "," << p.y();
    }
}

// Every shape lands mirrored on the canvas; DrawCell gets the cell in screen
// orientation on a canvas that is not mirrored.
TEST(GridRightToLeft, PaintingIsTheMirrorImage)
{
    // Records whether the canvas was mirrored while a cell drew itself.
    struct Model : GridTestModel {
        QVector<int> mirrorWidths;
        void DrawCell(int c, int r, const QRect &rect, TGridDrawState state) override
        {
            mirrorWidths.push_back(GridCanvas()->mirrorWidth());
            GridTestModel::DrawCell(c, r, rect, state);
        }
    };
    const auto paint = [](Model &g, RecordingCanvas &canvas) {
        g.spans[{1, 2}] = 3;
        g.SetOptions(g.Options().with(goRowSelect));
        g.MoveCurrent(2, 3, true, false);
        g.SetGridCanvas(&canvas);
        TKXGridPainter(g, canvas, QRegion(0, 0, 400, 200), true).Paint();
        g.SetGridCanvas(nullptr);
    };
    Model ltr, rtl;
    rtl.SetRightToLeft(true);
    RecordingCanvas a, b;
    paint(ltr, a);
    paint(rtl, b);
    ASSERT_EQ(a.ops().size(), b.ops().size());
    ASSERT_GT(a.ops().size(), 30);
    for (qsizetype i = 0; i < a.ops().size(); ++i)
        EXPECT_EQ(b.ops()[i].rect, mirror(a.ops()[i].rect)) << qPrintable(a.ops()[i].toString());
    EXPECT_EQ(b.mirrorWidth(), 0) << "the mapping is reset after painting";
    ASSERT_EQ(ltr.drawn.size(), rtl.drawn.size());
    for (qsizetype i = 0; i < ltr.drawn.size(); ++i) {
        EXPECT_EQ(rtl.drawn[i].rect, mirror(ltr.drawn[i].rect));
        EXPECT_EQ(rtl.drawn[i].rect, rtl.CellRect(rtl.drawn[i].col, rtl.drawn[i].row));
    }
    EXPECT_EQ(rtl.mirrorWidths, QVector<int>(rtl.drawn.size(), 0));
}

TEST(GridRightToLeft, CanvasMirrorKeepsTextReadable)
{
    RecordingCanvas canvas;
    canvas.setMirrorWidth(100);
    canvas.fillRect(QRect(0, 0, 10, 5));
    canvas.line(0, 0, 10, 0); // ends before x 10: pixels 0..9
    canvas.textOut(5, 0, QStringLiteral("ab"));
    canvas.setMirrorWidth(0);
    canvas.textOut(5, 0, QStringLiteral("ab"));
    const QVector<CanvasOp> &ops = canvas.ops();
    ASSERT_EQ(ops.size(), 4);
    EXPECT_EQ(ops[0].rect, QRect(90, 0, 10, 5));
    EXPECT_EQ(ops[1].p1, QPoint(99, 0));
    EXPECT_EQ(ops[1].p2, QPoint(89, 0)); // the same ten pixels, mirrored
    // The text's box is mirrored: it ends where the left-to-right text starts, mirrored.
    EXPECT_EQ(ops[2].p1.x() + canvas.textWidth(QStringLiteral("ab")), 95);
    EXPECT_EQ(ops[3].p1.x(), 5);
}

// ---- the widget, offscreen ----

struct RtlGrid : EditTestGrid
{
    QVector<DrawCellCall> calls;
    explicit RtlGrid(bool rightToLeft)
    {
        SetOptions(Options().with(goColSizing).without(goEditing));
        if (rightToLeft)
            setLayoutDirection(Qt::RightToLeft);
        OnDrawCell = [this](TKXCustomDrawGrid *, int c, int r, const QRect &rect, TGridDrawState state) {
            calls.push_back({c, r, rect, state});
        };
    }
};

TEST_F(GridEditorTest, RightToLeftWidgetPaintsTheMirrorImage)
{
    RtlGrid ltr(false), rtl(true);
    EXPECT_FALSE(ltr.UseRightToLeftAlignment());
    EXPECT_TRUE(rtl.UseRightToLeftAlignment());
    for (RtlGrid *g : {&ltr, &rtl}) {
        g->spans[{1, 2}] = 3;
        g->resize(404, 204);
    }
    const QImage a = ltr.grab().toImage().copy(ltr.ClientRect());
    const QImage b = rtl.grab().toImage().copy(rtl.ClientRect());
    EXPECT_EQ(b, a.mirrored(true, false));
    ASSERT_EQ(ltr.calls.size(), rtl.calls.size());
    for (qsizetype i = 0; i < ltr.calls.size(); ++i)
        EXPECT_EQ(rtl.calls[i].rect, mirror(ltr.calls[i].rect));

    // Cells with their text, as a reader sees them: the shot to look at.
    rtl.OnDrawCell = [&rtl](TKXCustomDrawGrid *, int c, int r, const QRect &rect, TGridDrawState) {
        Canvas *canvas = rtl.GridCanvas();
        canvas->brush().style = BrushStyle::Clear;
        const QString text = QStringLiteral("C%1 R%2").arg(c).arg(r);
        canvas->textOut(rect.right() - 2 - canvas->textWidth(text), rect.top() + 4, text);
    };
    rtl.show404x204();
    testsupport::saveShot(rtl.grab().toImage(), QStringLiteral("grid-right-to-left"));
}

TEST_F(GridEditorTest, RightToLeftWidgetClicksAndSizesFromTheRight)
{
    RtlGrid g(true);
    g.SetColCount(20);
    g.show404x204();
    const QRect client = g.ClientRect();
    // The vertical bar would stand at the left; here only the horizontal one shows.
    EXPECT_TRUE(g.HorzScrollBarWidget()->isVisible());
    EXPECT_EQ(g.HorzScrollBarWidget()->value(), 127);
    const int w = client.width();
    const QPoint o = client.topLeft();
    QTest::mouseClick(&g, Qt::LeftButton, {}, o + QPoint(w - 1 - 140, 60)); // column 2, row 2
    EXPECT_EQ((TCellCoord{g.Col(), g.Row()}), (TCellCoord{2, 2}));
    pressKey(&g, Qt::Key_Left);
    EXPECT_EQ(g.Col(), 3);

    // The border after column 1 lies 129 pixels from the right edge; dragging
    // it further left widens the column.
    QTest::mousePress(&g, Qt::LeftButton, {}, o + QPoint(w - 1 - 129, 10));
    EXPECT_EQ(g.MouseState(), TGridMouseState::ColSizing);
    EXPECT_EQ(g.DragLineRect(), QRect(w - 1 - 129, 0, 1, 125));
    QTest::mouseMove(&g, o + QPoint(w - 1 - 159, 10));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, o + QPoint(w - 1 - 159, 10));
    EXPECT_EQ(g.ColWidths(1), 94);
}

TEST_F(GridEditorTest, RightToLeftVerticalBarStandsAtTheLeft)
{
    RtlGrid g(true);
    g.SetRowCount(30);
    g.show404x204();
    QScrollBar *vbar = g.VertScrollBarWidget();
    ASSERT_TRUE(vbar->isVisible());
    EXPECT_EQ(vbar->x(), 2);
    EXPECT_EQ(g.ClientRect().left(), 2 + vbar->width());
    // Going back to left-to-right puts it at the right again.
    g.setLayoutDirection(Qt::LeftToRight);
    EXPECT_FALSE(g.UseRightToLeftAlignment());
    EXPECT_EQ(g.ClientRect().left(), 2);
    EXPECT_EQ(vbar->x(), 404 - 2 - vbar->width());
}

TEST_F(GridEditorTest, RightToLeftPickListButtonStandsAtTheLeft)
{
    EditTestGrid g;
    g.listEditor = true;
    g.style = TCellEditStyle::cesPickList;
    g.items = {QStringLiteral("debit"), QStringLiteral("credit")};
    g.SetOptions(g.Options().with(goAlwaysShowEditor));
    g.setLayoutDirection(Qt::RightToLeft);
    g.show404x204();
    TKXInplaceEditList *e = g.listEdit();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->geometry().translated(-g.ClientRect().topLeft()), g.CellRect(1, 1));
    EXPECT_EQ(e->ButtonRect().left(), 0);
    QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());
    EXPECT_TRUE(e->ListVisible());
}

} // namespace
