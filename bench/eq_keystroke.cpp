// One keystroke in the equation editor holding about 200 nodes: the edit,
// the re-measure and the repaint of the whole control, offscreen with the
// real fonts. Each iteration types a digit in the middle of the equation
// and takes it out again with Backspace, so it measures two keystrokes.
#include "bench/EqBenchSample.h"
#include "equation/KXEqEditor.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_eq_keystroke";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

using eqbench::countNodes;
using eqbench::equationText;

void BM_Keystroke(benchmark::State &state)
{
    app();
    TKXEqEditor editor;
    editor.SetAutoSize(true);
    editor.SetText(equationText());
    TKXEqDocument &doc = editor.EqDocument();
    // The caret in the top row, half-way along.
    editor.Model().SetCaret(&doc, doc.GetCaretLength() / 2);
    QImage image(editor.size() + QSize(200, 0), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        editor.Model().KeyPress(u'7');
        editor.render(&image);
        editor.Model().KeyDown(Qt::Key_Backspace, Qt::NoModifier);
        editor.render(&image);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["nodes"] = countNodes(&doc);
    state.counters["us_per_keystroke"] =
        benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

} // namespace
