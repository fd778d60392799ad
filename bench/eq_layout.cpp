// Reading, measuring and painting an equation of about 200 nodes, and a small
// one of 9, with the real fonts, offscreen; and the same for fractions nested
// 7, 30 and 120 deep (about 60, 240 and 960 nodes), which shows how the cost
// grows.
#include "bench/EqBenchSample.h"
#include "equation/KXEqDocument.h"
#include "platform/graphics/Bitmap.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <benchmark/benchmark.h>

namespace {

QGuiApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_eq_layout";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *a;
}

using eqbench::countNodes;
using eqbench::equationText;

void parseMeasurePaint(benchmark::State &state, const QString &text)
{
    app();
    Bitmap bmp(4000, 120);
    int nodes = 0;
    for (auto _ : state) {
        TKXEqDocument doc;
        doc.SetText(text);
        doc.UpdateLayout();
        doc.Paint(bmp.canvas());
        nodes = countNodes(&doc);
        benchmark::DoNotOptimize(doc.GetWidth());
    }
    state.counters["nodes"] = nodes;
}

void BM_ParseMeasurePaint(benchmark::State &state) { parseMeasurePaint(state, equationText()); }
BENCHMARK(BM_ParseMeasurePaint)->Unit(benchmark::kMicrosecond);

void BM_ParseMeasurePaintSmall(benchmark::State &state) { parseMeasurePaint(state, eqbench::smallEquationText()); }
BENCHMARK(BM_ParseMeasurePaintSmall)->Unit(benchmark::kMicrosecond);

void BM_ParseMeasureNested(benchmark::State &state)
{
    app();
    const QString text = eqbench::nestedEquationText(int(state.range(0)));
    int nodes = 0;
    for (auto _ : state) {
        TKXEqDocument doc;
        doc.SetText(text);
        doc.UpdateLayout();
        nodes = countNodes(&doc);
        benchmark::DoNotOptimize(doc.GetWidth());
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_ParseMeasureNested)->Arg(7)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

// The whole equation painted on a bitmap of its own size, as a fresh
// render of an editor showing all of it.
void BM_ParseMeasurePaintNested(benchmark::State &state)
{
    app();
    const QString text = eqbench::nestedEquationText(int(state.range(0)));
    int nodes = 0;
    QSize size;
    // One bitmap of the equation's size, made beforehand and cleared before
    // each paint as a window's buffer is (BM_KeystrokeNestedWhole reuses
    // its image the same way).
    std::unique_ptr<Bitmap> bmp;
    {
        TKXEqDocument doc;
        doc.SetText(text);
        doc.UpdateLayout();
        bmp = std::make_unique<Bitmap>(std::max(1, doc.GetWidth()), std::max(1, doc.GetHeight()));
    }
    for (auto _ : state) {
        TKXEqDocument doc;
        doc.SetText(text);
        doc.UpdateLayout();
        if (!bmp || bmp->width() < doc.GetWidth() || bmp->height() < doc.GetHeight())
            bmp = std::make_unique<Bitmap>(std::max(1, doc.GetWidth()), std::max(1, doc.GetHeight()));
        else
            bmp->clear(Colors::clWhite);
        doc.Paint(bmp->canvas());
        nodes = countNodes(&doc);
        size = QSize(doc.GetWidth(), doc.GetHeight());
        benchmark::DoNotOptimize(doc.GetWidth());
    }
    state.counters["nodes"] = nodes;
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
}
BENCHMARK(BM_ParseMeasurePaintNested)->Arg(7)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

// What a student's first look at the equation costs: a fresh reading,
// layout and paint into a view of at most 1024 x 768 pixels (cleared first)
// onto the equation, centred where the keystroke benchmarks type (the
// innermost row) and kept inside the equation; a smaller equation is shown
// whole. The painter is clipped to the view, as a window's paint is to the
// part it shows.
void BM_ParseMeasurePaintNestedView(benchmark::State &state)
{
    app();
    const QString text = eqbench::nestedEquationText(int(state.range(0)));
    QSize viewSize(1024, 768);
    QPoint viewAt;
    {
        TKXEqDocument doc;
        doc.SetText(text);
        doc.UpdateLayout();
        viewSize = viewSize.boundedTo(QSize(std::max(1, doc.GetWidth()), std::max(1, doc.GetHeight())));
        int depth = -1;
        auto *row = const_cast<TKXEqNode *>(eqbench::deepestRow(&doc, 0, depth));
        const QPoint centre = row->GetAbsolutePos() + QPoint(row->GetWidth() / 2, row->GetHeight() / 2);
        viewAt = QPoint(std::clamp(centre.x() - viewSize.width() / 2, 0, std::max(0, doc.GetWidth() - viewSize.width())),
                        std::clamp(centre.y() - viewSize.height() / 2, 0, std::max(0, doc.GetHeight() - viewSize.height())));
    }
    QImage view(viewSize, QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::white);
    int nodes = 0;
    for (auto _ : state) {
        TKXEqDocument doc;
        doc.SetText(text);
        doc.UpdateLayout();
        QPainter painter(&view);
        painter.fillRect(view.rect(), Qt::white);
        painter.setClipRect(view.rect());
        PainterCanvas canvas(painter);
        canvas.setOrigin(-viewAt);
        doc.Paint(canvas);
        nodes = countNodes(&doc);
        benchmark::DoNotOptimize(doc.GetWidth());
    }
    state.counters["nodes"] = nodes;
    state.counters["view_x"] = viewAt.x();
    state.counters["view_y"] = viewAt.y();
    state.counters["view_width"] = viewSize.width();
    state.counters["view_height"] = viewSize.height();
}
BENCHMARK(BM_ParseMeasurePaintNestedView)->Arg(7)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

// The floor under BM_ParseMeasurePaintNested: clearing a bitmap of the
// whole equation's size, without reading, laying out or painting anything.
void BM_ClearNestedBitmap(benchmark::State &state)
{
    app();
    QSize size;
    {
        TKXEqDocument doc;
        doc.SetText(eqbench::nestedEquationText(int(state.range(0))));
        doc.UpdateLayout();
        size = QSize(std::max(1, doc.GetWidth()), std::max(1, doc.GetHeight()));
    }
    Bitmap bmp(size.width(), size.height());
    for (auto _ : state) {
        bmp.clear(Colors::clWhite);
        benchmark::DoNotOptimize(bmp.width());
    }
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
}
BENCHMARK(BM_ClearNestedBitmap)->Arg(7)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

void BM_ParseOnly(benchmark::State &state)
{
    app();
    const QString text = equationText();
    for (auto _ : state) {
        TKXEqDocument doc;
        doc.SetText(text);
        benchmark::DoNotOptimize(doc.GetCount());
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);

} // namespace
