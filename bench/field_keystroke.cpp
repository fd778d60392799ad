// One keystroke in an answer field on a problem's page, from the key to the
// page shown again: the editor's edit, the length check, the typing pushed
// to the field, the field's resize and the repaint the event loop then runs
// (offscreen, with the real fonts).
//
// BM_FieldKeystrokeLongRow/N: the present-value example with its field's
// saved answer a flat row of N - 1 characters ("1+2+3+..."), shown in a page
// of 1024 x 768, the caret at the row's end. Iterations alternate typing a
// digit (the row reaching N characters) and Backspace, so every figure is
// per single keystroke. At N = 10,000 the row stands at the longest text
// the editor takes, where every input is checked against that limit.
#include "bench/BenchApp.h"
#include "answers/QMXInputField.h"
#include "answers/QMXInputFieldControls.h"
#include "display/QMXProblemView.h"
#include "platform/ui/UiService.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace {

QApplication &app() { return benchapp::withObjectKinds(); }

struct FieldPage {
    ScriptedUiService ui;
    ScopedUiService scope{&ui};
    TQMXProblem problem;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TQMXInputField *field = nullptr;
    TQMXEqEditorField *editor = nullptr;

    explicit FieldPage(const QString &saved)
    {
        problem.LoadFromFile(QStringLiteral(QB_SOURCE_DIR "/examples/problems/present-value.qmx"));
        field = qobject_cast<TQMXInputField *>(problem.ObjectManager()->FindObject(QStringLiteral("pv")));
        if (!field)
            return;
        field->Response = saved;
        host->resize(1024, 768);
        host->show();
        auto *view = new TQMXProblemView(&problem, host.get());
        view->ModalThroughService = true;
        view->Display();
        QApplication::processEvents();
        for (auto *e : host->findChildren<TQMXEqEditorField *>())
            if (e->FInputField == field)
                editor = e;
        if (!editor)
            return;
        editor->setFocus();
        editor->Model().SetCaret(&editor->EqDocument(), editor->EqDocument().GetCaretLength());
        QApplication::processEvents();
    }
    ~FieldPage()
    {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A key pressed and released on the editor, and the event loop's turn.
    void key(int code, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(editor, &release);
        QApplication::processEvents();
    }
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
}
BENCHMARK(BM_FieldKeystrokeLongRow)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
