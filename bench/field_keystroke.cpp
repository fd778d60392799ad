// One keystroke in an answer field on a problem's page, from the key to the
// page shown again: the editor's edit, the length check, the typing pushed
// to the field, the field's resize and the repaint the event loop then runs
// (offscreen, with the real fonts).
//
// BM_FieldKeystrokeLongRow/N: the present-value example with its field's
// saved answer a flat row of N - 1 characters ("1+2+3+..."), shown in a page
// of 1024 x 768, the caret at the row's end. Iterations alternate typing a
// digit (the row reaching N characters) and Backspace, so every figure is
// per single keystroke; the counter "paints" is the editor's paints per
// key. At N = 10,000 the row stands at the longest text the editor takes,
// where every input is checked against that limit.
//
// BM_FieldFirstKeystroke/N: the first digit typed at the end of the same
// saved row after the page is shown (the page's set-up is not timed): what
// the student waits for on the first key into a long saved answer.
#include "bench/BenchApp.h"
#include "bench/PlayerBenchSupport.h"
#include "answers/QMXInputField.h"
#include "answers/QMXInputFieldControls.h"
#include "problem/QMXObjectManager.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

QApplication &app() { return benchapp::withObjectKinds(); }

// Counts the paints of the widget it watches.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The example shown on its page, the field's saved answer `saved`, the
// caret at its end.
struct FieldPage {
    PaintCounter painted; // outlives the editor it watches
    bench::ShownProblem page;
    TQMXInputField *field = nullptr;
    TQMXEqEditorField *editor = nullptr;

    explicit FieldPage(const QString &saved)
    {
        page.load(QStringLiteral(QB_SOURCE_DIR "/examples/problems/present-value.qmx"));
        field = qobject_cast<TQMXInputField *>(page.problem.ObjectManager()->FindObject(QStringLiteral("pv")));
        if (!field)
            return;
        field->Response = saved;
        page.show();
        for (auto *e : page.host->findChildren<TQMXEqEditorField *>())
            if (e->FInputField == field)
                editor = e;
        if (!editor)
            return;
        editor->setFocus();
        editor->Model().SetCaret(&editor->EqDocument(), editor->EqDocument().GetCaretLength());
        QApplication::processEvents();
        editor->installEventFilter(&painted);
    }
    void key(int code, const QString &text = {}) { bench::ShownProblem::key(editor, code, text); }
};

// "1+2+3+..." cut to n characters.
QString flatRow(int n)
{
    QString text;
    for (int i = 1; text.size() < n; ++i)
        text += QString::number(i % 10) + QLatin1Char('+');
    text.truncate(n);
    return text;
}

void BM_FieldKeystrokeLongRow(benchmark::State &state)
{
    app();
    const int length = int(state.range(0));
    // N - 1 characters ending in a digit (N even): the digit typed after it
    // makes a number of two digits and the row N characters long.
    const QString row = flatRow(length - 1);
    FieldPage page(row);
    if (!page.editor) {
        state.SkipWithError("the example shows no answer field");
        return;
    }
    bool typed = false;
    int longest = 0;
    for (auto _ : state) {
        if (typed) {
            page.key(Qt::Key_Backspace);
        } else {
            page.key(Qt::Key_7, QStringLiteral("7"));
            longest = std::max(longest, int(page.field->Typed.size()));
        }
        typed = !typed;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = longest;
    state.counters["paints"] = double(page.painted.paints) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_FieldKeystrokeLongRow)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FieldFirstKeystroke(benchmark::State &state)
{
    app();
    const QString row = flatRow(int(state.range(0)) - 1);
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            FieldPage page(row);
            if (!page.editor) {
                state.SkipWithError("the example shows no answer field");
                return;
            }
            state.ResumeTiming();
            page.key(Qt::Key_7, QStringLiteral("7"));
            state.PauseTiming();
            typed = int(page.field->Typed.size());
        }
        state.ResumeTiming();
    }
    state.counters["chars"] = typed;
}
// Each iteration sets a page up untimed: a fixed count keeps the run short.
BENCHMARK(BM_FieldFirstKeystroke)->Arg(1000)->Arg(4000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
