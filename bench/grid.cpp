// The grid control with 50 columns and 20 rows (1,000 cells, a span of 3 in
// every fourth row), all shown: a full repaint, one arrow-key move, and one
// arrow-key move with the repaint of what it invalidated.
#include "answers/KXDrawGrid.h"
#include "platform/graphics/Canvas.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_grid";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

class BenchGrid : public TKXDrawGrid
{
public:
    QRegion dirty;
    int cellsDrawn = 0;
    bool drawText = true;

    BenchGrid()
    {
        SetColCount(50);
        SetRowCount(20);
        resize(50 * 65 + 4, 20 * 25 + 4);
        show(); // offscreen; repaints and scrolling start once shown
        for (int c = 0; c < 50; ++c)
            m_labels.push_back(QString::number(c * 10));
    }
    int GetCellSpan(int c, int r) override { return (r % 4 == 2 && c == 5) ? 3 : 1; }
    void DrawCell(int c, int r, const QRect &rect, TGridDrawState) override
    {
        ++cellsDrawn;
        if (drawText)
            GridCanvas()->textOut(rect.left() + 2, rect.top() + 2, m_labels[c]);
    }

protected:
    void InvalidateRect(const QRect &rect) override
    {
        dirty += rect;
        TKXDrawGrid::InvalidateRect(rect);
    }

private:
    QStringList m_labels;
};

void pressKey(QWidget &w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

// state.range(0): whether each cell draws its text (1) or only the grid's
// own fills, lines and edges (0).
void BM_GridRepaintAll(benchmark::State &state)
{
    app();
    BenchGrid grid;
    grid.drawText = state.range(0) != 0;
    QImage image(grid.ClientRect().size(), QImage::Format_ARGB32_Premultiplied);
    const QRegion all(QRect(QPoint(0, 0), image.size()));
    for (auto _ : state) {
        grid.cellsDrawn = 0;
        QPainter painter(&image);
        grid.PaintClient(painter, all);
    }
    state.counters["cells"] = grid.cellsDrawn;
}
BENCHMARK(BM_GridRepaintAll)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_GridArrowKey(benchmark::State &state)
{
    app();
    BenchGrid grid;
    grid.FocusCell(3, 2, true);
    int i = 0;
    for (auto _ : state)
        pressKey(grid, (i++ & 1) ? Qt::Key_Left : Qt::Key_Right); // over the span and back
    state.counters["col"] = grid.Col();
}
BENCHMARK(BM_GridArrowKey)->Unit(benchmark::kMicrosecond);

void BM_GridArrowKeyAndRepaint(benchmark::State &state)
{
    app();
    BenchGrid grid;
    grid.FocusCell(3, 2, true);
    QImage image(grid.ClientRect().size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    int cells = 0;
    for (auto _ : state) {
        grid.dirty = QRegion();
        pressKey(grid, (i++ & 1) ? Qt::Key_Left : Qt::Key_Right);
        grid.cellsDrawn = 0;
        QPainter painter(&image);
        painter.setClipRegion(grid.dirty);
        grid.PaintClient(painter, grid.dirty);
        cells = grid.cellsDrawn;
    }
    state.counters["cells"] = cells;
}
BENCHMARK(BM_GridArrowKeyAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
