// One keystroke in an essay on the essay example's page, from
// the key to the page shown again: the editor's edit and format, the answer
// pushed to the essay, the height fit, the problem page's re-format and the
// repaint that the event loop then runs (offscreen, with the real fonts).
//
// BM_EssayKeystrokeNewLine alternates Return and Backspace on line 100, so
// every keystroke changes the essay's height by one line: the panel is
// fitted again and the page around it re-formatted. BM_EssayKeystrokeChar
// alternates typing a letter and Backspace on the same line, which leaves
// the height as it was: the fit finds nothing to do. Both keep the essay the
// same size over two keystrokes, so every figure is per single keystroke.
#include "bench/BenchApp.h"
#include "bench/PlayerBenchSupport.h"
#include "answers/QMXEssayControl.h"
#include "platform/richview/RichViewEdit.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

QApplication &app() { return benchapp::withObjectKinds(); }

constexpr int kLines = 200;
constexpr int kLineLength = 64; // characters of each line, with its break

// The example problem shown in a page of 1024 x 768, its essay holding
// `lines` one-line paragraphs and the caret at the end of the middle one.
struct EssayPage {
    bench::ShownProblem page;
    TQMXEssayControl *essay = nullptr;

    explicit EssayPage(int lineCount = kLines)
    {
        if (!load())
            return;
        QStringList lines;
        for (int i = 0; i < lineCount; ++i)
            lines << QStringLiteral("Line %1: the NPV rule ranks the machines by the wealth they add.")
                         .arg(i + 1, 5, 10, QLatin1Char('0'))
                         .left(kLineLength - 1);
        rv::RichViewEdit *editor = essay->Editor();
        editor->setFocus();
        editor->insertText(lines.join(QLatin1Char('\n')));
        // The end of line 100: its own text length from the start of the line.
        rv::EditModel &model = editor->editModel();
        const int middle = std::max(0, int(lines.size()) / 2 - 1);
        const int lineEnd = model.indexOf({middle, int(lines[middle].size())});
        model.setCaret(lineEnd);
        QApplication::processEvents();
    }
    // The essay holding `text`, the caret at index caret of it.
    EssayPage(const QString &text, int caret)
    {
        if (!load())
            return;
        rv::RichViewEdit *editor = essay->Editor();
        editor->setFocus();
        if (!text.isEmpty())
            editor->insertText(text);
        editor->editModel().setCaret(caret);
        QApplication::processEvents();
    }
    // The example problem shown; false when it shows no essay.
    bool load()
    {
        page.load(QStringLiteral(QB_SOURCE_DIR "/examples/problems/npv-irr-essay.qmx"));
        page.show();
        for (auto *c : page.host->findChildren<TQMXEssayControl *>())
            if (c->Kind.isEmpty())
                essay = c;
        return essay != nullptr;
    }
    void key(int code, const QString &text = {}) { bench::ShownProblem::key(essay->Editor(), code, text); }
};

void keystrokes(benchmark::State &state, int code, const QString &text, int lineCount = kLines)
{
    app();
    EssayPage page(lineCount);
    if (!page.essay) {
        state.SkipWithError("the example shows no essay");
        return;
    }
    const int before = page.essay->height();
    int grown = before;
    bool typed = false;
    for (auto _ : state) {
        if (typed) {
            page.key(Qt::Key_Backspace);
        } else {
            page.key(code, text);
            grown = page.essay->height();
        }
        typed = !typed;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["lines"] = lineCount;
    state.counters["chars"] = double(page.essay->Editor()->editModel().length());
    state.counters["height"] = before;
    state.counters["grown"] = grown - before;
}

void BM_EssayKeystrokeNewLine(benchmark::State &state)
{
    keystrokes(state, Qt::Key_Return, QStringLiteral("\r"));
}
BENCHMARK(BM_EssayKeystrokeNewLine)->Unit(benchmark::kMillisecond);

void BM_EssayKeystrokeChar(benchmark::State &state)
{
    keystrokes(state, Qt::Key_X, QStringLiteral("x"));
}
BENCHMARK(BM_EssayKeystrokeChar)->Unit(benchmark::kMillisecond);

void BM_EssayKeystrokeLength(benchmark::State &state)
{
    keystrokes(state, Qt::Key_X, QStringLiteral("x"), int(std::max<int64_t>(1, state.range(0) / kLineLength)));
}
BENCHMARK(BM_EssayKeystrokeLength)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A paragraph of about n characters: the words of an answer, no break.
QString paragraphText(int n)
{
    static const char *const words[] = {"the", "machine", "with", "the", "higher", "NPV", "adds", "more", "wealth,",
                                        "so", "we", "rank", "projects", "by", "NPV", "rather", "than", "IRR;",
                                        "cash-flows", "are", "discounted", "at", "12%", "each", "year."};
    QString s;
    for (int i = 0; s.size() < n; ++i)
        s += QLatin1String(words[i % std::size(words)]) + QLatin1Char(' ');
    s.truncate(n);
    return s;
}

void BM_EssayKeystrokeParagraph(benchmark::State &state)
{
    app();
    const QString text = paragraphText(int(state.range(0)));
    EssayPage page(text, int(text.size()) / 2);
    if (!page.essay) {
        state.SkipWithError("the example shows no essay");
        return;
    }
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            page.key(Qt::Key_Backspace);
        else
            page.key(Qt::Key_X, QStringLiteral("x"));
        typed = !typed;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(page.essay->Editor()->editModel().length());
    state.counters["height"] = page.essay->height();
}
BENCHMARK(BM_EssayKeystrokeParagraph)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Typed from empty, key by key, into one paragraph. Besides the time per
// key, the row reports how the keys spread: `slow_share` is the share of
// the typing time spent in keys that took over four times the median key
// (a key that lays out the whole paragraph again stands out so), and
// `slow_keys` the share of such keys.
void BM_EssayTypeParagraph(benchmark::State &state)
{
    app();
    const QString text = paragraphText(int(state.range(0)));
    std::vector<double> keyTimes;
    keyTimes.reserve(size_t(text.size()));
    for (auto _ : state) {
        state.PauseTiming();
        {
            EssayPage page(QString(), 0);
            if (!page.essay) {
                state.SkipWithError("the example shows no essay");
                return;
            }
            keyTimes.clear();
            state.ResumeTiming();
            for (QChar c : text) {
                const int code = c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(Qt::Key_A) + (c.toLower().unicode() % 26);
                const auto t0 = std::chrono::steady_clock::now();
                page.key(code, QString(c));
                keyTimes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    std::vector<double> sorted = keyTimes;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    double total = 0, slow = 0;
    int slowKeys = 0;
    for (double t : keyTimes) {
        total += t;
        if (t > 4 * median) {
            slow += t;
            ++slowKeys;
        }
    }
    state.SetItemsProcessed(state.iterations() * text.size());
    state.counters["chars"] = double(text.size());
    state.counters["us_per_key"] =
        benchmark::Counter(double(state.iterations() * text.size()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["median_us"] = median;
    state.counters["slow_share"] = total > 0 ? slow / total : 0;
    state.counters["slow_keys"] = keyTimes.empty() ? 0 : double(slowKeys) / double(keyTimes.size());
}
BENCHMARK(BM_EssayTypeParagraph)->Arg(1800)->Arg(5400)->Arg(10800)->Arg(21600)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
