// Reading, measuring and painting an equation of about 200 nodes with the
// real fonts, offscreen.
#include "equation/KXEqDocument.h"
#include "platform/graphics/Bitmap.h"

#include <QGuiApplication>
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

int countNodes(const TKXEqNode *node)
{
    int n = 1;
    if (node->IsList()) {
        for (const TKXEqNode *c : static_cast<const TKXEqList *>(node)->GetChildren())
            n += countNodes(c);
    }
    return n;
}

// Scripts, fractions, roots, styles and entities, repeated.
QString equationText()
{
    QString t;
    for (int i = 0; i < 6; ++i)
        t += QStringLiteral("x@Sup{2}+@DIV{a+1;b@Sub{i}}-@RT{y;3}&times;@b{z}&alpha;@SupSub{k;n;0}=@CNUM{1234.5}+");
    return t + u'1';
}

void BM_ParseMeasurePaint(benchmark::State &state)
{
    app();
    const QString text = equationText();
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
BENCHMARK(BM_ParseMeasurePaint)->Unit(benchmark::kMicrosecond);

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
