// One keystroke in the equation editor: the edit, the re-measure and the
// repaint, offscreen with the real fonts. Iterations alternate typing a
// digit and taking it out again with Backspace, so the equation stays the
// same size and every figure is per single keystroke. The repaint covers a
// window of 800 x 300 pixels around the caret, as a scrolled page shows it
// (a nested equation's whole area grows as the square of its depth, and
// filling it would measure the pixels rather than the editor).
//
// BM_Keystroke edits the flat sample of about 200 nodes half-way along its
// top row. BM_KeystrokeNested edits the innermost row of fractions nested
// 30, 60 and 120 deep (about 240, 480 and 960 nodes), which shows how the
// cost grows with the size of the equation. BM_KeystrokeNestedWhole does the
// same edit but renders the whole control each time, as a window showing all
// of it does; its peer is BM_ParseMeasurePaintNested in bench_eq_layout, a
// fresh reading, layout and paint of the same equation.
//
// BM_KeystrokeNestedVsFresh runs the two side by side in one timed loop, so
// that machine noise falls on both alike: a keystroke with a render of the
// whole control, then a fresh reading, layout and paint of the equation as
// it now stands into the same image (cleared first through the painter, as
// the editor clears its area), then a bare clear of that image: the floor
// that every render of the whole area pays. Its counters are microseconds per keystroke ("us_keystroke"),
// per fresh render ("us_fresh") and per clear ("us_clear"), and "ratio" =
// us_keystroke / us_fresh.
#include "bench/EqBenchSample.h"
#include "equation/KXEqEditor.h"
#include "equation/KXEqRow.h"
#include "platform/graphics/Canvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>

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

// Types a digit and erases it again, rendering the editor after each key:
// the whole control, or (windowed) only a window around the caret.
void typeAndErase(benchmark::State &state, TKXEqEditor &editor, bool windowed = true)
{
    const QSize window(800, 300);
    QImage image(window, QImage::Format_ARGB32_Premultiplied);
    if (!windowed) {
        // The whole control is rendered into one image made beforehand at
        // the larger of its two sizes, as a window's buffer is made once,
        // not at each keystroke (the first touch of fresh pages would be
        // timed instead of the editor).
        editor.Model().KeyPress(u'7');
        const QSize typedSize = editor.size();
        editor.Model().KeyDown(Qt::Key_Backspace, Qt::NoModifier);
        image = QImage(typedSize.expandedTo(editor.size()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
    }
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            editor.Model().KeyDown(Qt::Key_Backspace, Qt::NoModifier);
        else
            editor.Model().KeyPress(u'7');
        typed = !typed;
        if (!windowed) {
            if (!QRect(QPoint(), image.size()).contains(editor.rect()))
                image = QImage(image.size().expandedTo(editor.size()), QImage::Format_ARGB32_Premultiplied);
            editor.render(&image);
            continue;
        }
        const QPoint caret = editor.Model().CaretRect().center();
        const QRect shown(caret - QPoint(window.width() / 2, window.height() / 2), window);
        editor.render(&image, QPoint(), QRegion(shown));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["nodes"] = countNodes(&editor.EqDocument());
    state.counters["width"] = editor.width();
    state.counters["height"] = editor.height();
}

void BM_Keystroke(benchmark::State &state)
{
    app();
    TKXEqEditor editor;
    editor.SetAutoSize(true);
    editor.SetText(eqbench::equationText());
    TKXEqDocument &doc = editor.EqDocument();
    // The caret in the top row, half-way along.
    editor.Model().SetCaret(&doc, doc.GetCaretLength() / 2);
    typeAndErase(state, editor);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

// A long flat answer, as a long answer read back into the field makes it: N
// characters in the top row ("1+2+3+..." cut to N), the caret at its end, where typing
// goes on.
void keystrokeLongRow(benchmark::State &state, bool middle)
{
    app();
    TKXEqEditor editor;
    editor.SetAutoSize(true);
    QString text;
    for (int i = 1; text.size() < state.range(0); ++i)
        text += QString::number(i % 10) + QLatin1Char('+');
    text.truncate(int(state.range(0)));
    if (text.endsWith(QLatin1Char('+')))
        text.chop(1);
    editor.SetText(text);
    TKXEqDocument &doc = editor.EqDocument();
    editor.Model().SetCaret(&doc, middle ? doc.GetCaretLength() / 2 : doc.GetCaretLength());
    typeAndErase(state, editor);
}

void BM_KeystrokeLongRow(benchmark::State &state)
{
    keystrokeLongRow(state, false);
}
BENCHMARK(BM_KeystrokeLongRow)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same row edited half-way along: everything after the caret moves, so
// this grows with the length; it shows what a correction in the middle of
// a long answer costs.
void BM_KeystrokeLongRowMiddle(benchmark::State &state)
{
    keystrokeLongRow(state, true);
}
BENCHMARK(BM_KeystrokeLongRowMiddle)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void keystrokeNested(benchmark::State &state, bool windowed)
{
    app();
    TKXEqEditor editor;
    editor.SetAutoSize(true);
    editor.SetText(eqbench::nestedEquationText(int(state.range(0))));
    int depth = -1;
    auto *row = const_cast<TKXEqRow *>(
        static_cast<const TKXEqRow *>(eqbench::deepestRow(&editor.EqDocument(), 0, depth)));
    editor.Model().SetCaret(row, row->GetCaretLength());
    typeAndErase(state, editor, windowed);
}

void BM_KeystrokeNested(benchmark::State &state)
{
    keystrokeNested(state, true);
}
BENCHMARK(BM_KeystrokeNested)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

// Fractions nested 7, 30 and 120 deep: about 60, 240 and 960 nodes.
void BM_KeystrokeNestedWhole(benchmark::State &state)
{
    keystrokeNested(state, false);
}
BENCHMARK(BM_KeystrokeNestedWhole)->Arg(7)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeNestedVsFresh(benchmark::State &state)
{
    app();
    TKXEqEditor editor;
    editor.SetAutoSize(true);
    const QString plain = eqbench::nestedEquationText(int(state.range(0)));
    editor.SetText(plain);
    int depth = -1;
    auto *row = const_cast<TKXEqRow *>(
        static_cast<const TKXEqRow *>(eqbench::deepestRow(&editor.EqDocument(), 0, depth)));
    editor.Model().SetCaret(row, row->GetCaretLength());
    // The text after the key, read once beforehand: the fresh render reads
    // the equation the keystroke left.
    editor.Model().KeyPress(u'7');
    const QString typedText = editor.GetText();
    const QSize typedSize = editor.size();
    editor.Model().KeyDown(Qt::Key_Backspace, Qt::NoModifier);
    QImage image(typedSize.expandedTo(editor.size()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);

    using Clock = std::chrono::steady_clock;
    double keystrokeUs = 0, freshUs = 0, clearUs = 0;
    bool typed = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (typed)
            editor.Model().KeyDown(Qt::Key_Backspace, Qt::NoModifier);
        else
            editor.Model().KeyPress(u'7');
        typed = !typed;
        editor.render(&image);
        const auto t1 = Clock::now();
        {
            TKXEqDocument doc;
            doc.Editable = true;
            doc.SetColorize(true);
            doc.SetText(typed ? typedText : plain);
            doc.UpdateLayout();
            QPainter painter(&image);
            painter.fillRect(image.rect(), Qt::white);
            PainterCanvas canvas(painter);
            canvas.setOrigin(QPoint(editor.BevelWidth(), editor.BevelWidth()));
            doc.Paint(canvas);
        }
        const auto t2 = Clock::now();
        QPainter(&image).fillRect(image.rect(), Qt::white);
        const auto t3 = Clock::now();
        keystrokeUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        freshUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        clearUs += std::chrono::duration<double, std::micro>(t3 - t2).count();
    }
    const double n = double(state.iterations());
    state.counters["us_keystroke"] = keystrokeUs / n;
    state.counters["us_fresh"] = freshUs / n;
    state.counters["us_clear"] = clearUs / n;
    state.counters["ratio"] = keystrokeUs / freshUs;
    state.counters["nodes"] = countNodes(&editor.EqDocument());
}
BENCHMARK(BM_KeystrokeNestedVsFresh)->Arg(7)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

} // namespace
