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
#include <QKeyEvent>
#include <QPaintEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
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
    // A key with modifiers (Ctrl+Right, Ctrl+A), and the event loop's turn.
    void chord(int code, Qt::KeyboardModifiers modifiers)
    {
        QWidget *target = essay->Editor();
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers);
        QCoreApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }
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

// One key other than typing in an essay of 1k, 10k, 100k characters (the
// lines of the Length rows, the caret at the end of the middle one), each
// timed alone: the key that puts the essay back runs untimed. Enter (Backspace
// joins the lines again), Backspace (the letter typed back), Ctrl+Right (the
// caret put back where it was).
void otherKey(benchmark::State &state, const std::function<void(EssayPage &)> &timed,
              const std::function<void(EssayPage &)> &back)
{
    app();
    EssayPage page(int(std::max<int64_t>(1, state.range(0) / kLineLength)));
    if (!page.essay) {
        state.SkipWithError("the example shows no essay");
        return;
    }
    // Ctrl+Right from the start of the middle line's last word.
    rv::EditModel &model = page.essay->Editor()->editModel();
    model.setCaret(model.caret() - 5);
    QApplication::processEvents();
    for (auto _ : state) {
        timed(page);
        state.PauseTiming();
        back(page);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(model.length());
}

void BM_EssayEnterLength(benchmark::State &state)
{
    otherKey(
        state, [](EssayPage &p) { p.key(Qt::Key_Return, QStringLiteral("\r")); },
        [](EssayPage &p) { p.key(Qt::Key_Backspace); });
}
BENCHMARK(BM_EssayEnterLength)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EssayBackspaceLength(benchmark::State &state)
{
    otherKey(
        state, [](EssayPage &p) { p.key(Qt::Key_Backspace); }, [](EssayPage &p) { p.key(Qt::Key_Y, QStringLiteral("y")); });
}
BENCHMARK(BM_EssayBackspaceLength)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EssayWordRightLength(benchmark::State &state)
{
    int from = -1;
    otherKey(
        state,
        [&](EssayPage &p) {
            if (from < 0)
                from = p.essay->Editor()->editModel().caret();
            p.chord(Qt::Key_Right, Qt::ControlModifier);
        },
        [&](EssayPage &p) {
            p.essay->Editor()->editModel().setCaret(from);
            QApplication::processEvents();
        });
}
BENCHMARK(BM_EssayWordRightLength)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Paragraphs of 900 characters, n of them, joined by line breaks.
QString longEssay(int paragraphs)
{
    QString para;
    for (int i = 0; para.size() < 900; ++i)
        para += QStringLiteral("word%1 ").arg(i % 97);
    para.truncate(900);
    QStringList all;
    for (int i = 0; i < paragraphs; ++i)
        all << para;
    return all.join(QLatin1Char('\n'));
}

// Select all and Delete on the edit model alone, in n paragraphs of 900
// characters (2,000: 1.8 million characters); Ctrl+Z puts the text back
// untimed.
void BM_EditModelSelectAllDelete(benchmark::State &state)
{
    rv::RVData data;
    rv::EditModel model(data);
    model.ensureItem();
    model.insertText(longEssay(int(state.range(0))));
    const int chars = model.length();
    for (auto _ : state) {
        model.selectAll();
        model.deleteSelection();
        state.PauseTiming();
        model.undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = chars;
}
BENCHMARK(BM_EditModelSelectAllDelete)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The same through the essay on the page: Ctrl+A, then Delete, each key
// with the repaint after it; Ctrl+Z puts the text back untimed.
// `select_ms` is the Ctrl+A alone.
void BM_EssaySelectAllDelete(benchmark::State &state)
{
    app();
    EssayPage page(longEssay(int(state.range(0))), 0);
    if (!page.essay) {
        state.SkipWithError("the example shows no essay");
        return;
    }
    const int chars = page.essay->Editor()->editModel().length();
    double selecting = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        page.chord(Qt::Key_A, Qt::ControlModifier);
        selecting += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        page.key(Qt::Key_Delete);
        state.PauseTiming();
        page.chord(Qt::Key_Z, Qt::ControlModifier);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = chars;
    state.counters["select_ms"] = state.iterations() ? selecting / double(state.iterations()) : 0;
}
BENCHMARK(BM_EssaySelectAllDelete)->Arg(1000)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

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

// Text that no cache of word widths can hide: every word of it is new.
// Figures as a table of amounts reads them ("12305.47 881.3 ..."), words
// numbered along the text ("a0 a1 ... b126385"), and Cyrillic words of
// letters drawn at random (as good as distinct).
enum class Kind { Prose, Figures, Words, Cyrillic };

QString distinctText(Kind kind, int n)
{
    std::mt19937 rng(20261218);
    QString s;
    s.reserve(n + 16);
    for (int i = 0; s.size() < n; ++i) {
        switch (kind) {
        case Kind::Figures:
            s += QString::number(rng() % 100000) + QLatin1Char('.') + QString::number(rng() % 100);
            break;
        case Kind::Words:
            s += QLatin1Char(char('a' + i / 100000)) + QString::number(i);
            break;
        default:
            for (int k = 3 + int(rng() % 7); k > 0; --k)
                s += QChar(0x0430 + int(rng() % 32));
            break;
        }
        s += QLatin1Char(' ');
    }
    s.truncate(n);
    return s;
}

QString textOf(Kind kind, int n) { return kind == Kind::Prose ? paragraphText(n) : distinctText(kind, n); }

// The essay holding a paragraph of state.range(0) characters of the kind
// given, the caret in its middle; none (the row skipped) where the example
// shows no essay or the essay refused the text.
std::unique_ptr<EssayPage> paragraphPage(benchmark::State &state, Kind kind = Kind::Prose)
{
    app();
    const QString text = textOf(kind, int(state.range(0)));
    auto page = std::make_unique<EssayPage>(text, int(text.size()) / 2);
    if (!page->essay) {
        state.SkipWithError("the example shows no essay");
        return nullptr;
    }
    // An essay refuses text whose saved form passes its limit: the row
    // would time an empty essay.
    if (page->essay->Editor()->editModel().length() < text.size()) {
        state.SkipWithError("the essay refused the text: its saved form passes the essay's limit");
        return nullptr;
    }
    return page;
}

// Sums the area of the paint events a widget gets.
struct PaintedArea : QObject {
    double area = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                area += double(r.width()) * r.height();
        return false;
    }
};

void keystrokeParagraph(benchmark::State &state, Kind kind)
{
    const std::unique_ptr<EssayPage> page = paragraphPage(state, kind);
    if (!page)
        return;
    PaintedArea painted;
    page->essay->Editor()->viewport()->installEventFilter(&painted);
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            page->key(Qt::Key_Backspace);
        else
            page->key(Qt::Key_X, QStringLiteral("x"));
        typed = !typed;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(page->essay->Editor()->editModel().length());
    state.counters["height"] = page->essay->height();
    // The editor's pixels painted again per key.
    state.counters["painted"] = benchmark::Counter(painted.area, benchmark::Counter::kAvgIterations);
}
void BM_EssayKeystrokeParagraph(benchmark::State &state) { keystrokeParagraph(state, Kind::Prose); }
BENCHMARK(BM_EssayKeystrokeParagraph)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same key in the middle of one paragraph of 100,000 to 1,800,000
// characters, the longest an essay takes (its saved form then nears its
// limit of two million characters).
void BM_EssayKeystrokeLongParagraph(benchmark::State &state) { keystrokeParagraph(state, Kind::Prose); }
BENCHMARK(BM_EssayKeystrokeLongParagraph)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(1800000)
    ->Unit(benchmark::kMillisecond);

// The same key among words that do not repeat: the second argument is the
// kind of text (1 figures, 2 numbered words, 3 Cyrillic words). Each
// Cyrillic letter is saved as a character reference of seven characters,
// so an essay holds at most some 280,000 of them.
void BM_EssayKeystrokeLongDistinct(benchmark::State &state) { keystrokeParagraph(state, Kind(state.range(1))); }
BENCHMARK(BM_EssayKeystrokeLongDistinct)
    ->ArgsProduct({{100000, 1000000, 1800000}, {int(Kind::Figures), int(Kind::Words)}})
    ->Args({100000, int(Kind::Cyrillic)})
    ->Args({280000, int(Kind::Cyrillic)})
    ->ArgNames({"chars", "kind"})
    ->Unit(benchmark::kMillisecond);

// The same key in the editor alone, at the essay's width on a page of the
// same size: no limit on what it holds, so Cyrillic words run to 1.8
// million characters too.
void BM_EditorKeystrokeLongDistinct(benchmark::State &state)
{
    app();
    const QString text = textOf(Kind(state.range(1)), int(state.range(0)));
    QWidget host;
    host.resize(1024, 768);
    auto *editor = new rv::RichViewEdit(&host);
    editor->setGeometry(20, 20, 860, 700);
    host.show();
    editor->setFocus();
    editor->insertText(text);
    editor->editModel().setCaret(int(text.size()) / 2);
    QApplication::processEvents();
    PaintedArea painted;
    editor->viewport()->installEventFilter(&painted);
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            bench::ShownProblem::key(editor, Qt::Key_Backspace);
        else
            bench::ShownProblem::key(editor, Qt::Key_X, QStringLiteral("x"));
        typed = !typed;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(editor->editModel().length());
    state.counters["painted"] = benchmark::Counter(painted.area, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditorKeystrokeLongDistinct)
    ->ArgsProduct({{100000, 1000000, 1800000}, {int(Kind::Prose), int(Kind::Figures), int(Kind::Cyrillic)}})
    ->ArgNames({"chars", "kind"})
    ->Unit(benchmark::kMillisecond);

// Other keys in the middle of one paragraph of n characters, each timed
// alone with the paint after it; the keys that put the essay back run
// untimed. Enter (Backspace joins the halves again), Backspace joining the
// halves (after an untimed Enter), the undo of either, and the undo of
// select all and Delete.
void paragraphKey(benchmark::State &state, const std::function<void(EssayPage &)> &before,
                  const std::function<void(EssayPage &)> &timed, const std::function<void(EssayPage &)> &after)
{
    const std::unique_ptr<EssayPage> page = paragraphPage(state);
    if (!page)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        before(*page);
        state.ResumeTiming();
        timed(*page);
        state.PauseTiming();
        after(*page);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(page->essay->Editor()->editModel().length());
}

void enter(EssayPage &p) { p.key(Qt::Key_Return, QStringLiteral("\r")); }
void backspace(EssayPage &p) { p.key(Qt::Key_Backspace); }
void undo(EssayPage &p) { p.chord(Qt::Key_Z, Qt::ControlModifier); }
void nothing(EssayPage &) {}

void BM_EssayParagraphEnter(benchmark::State &state) { paragraphKey(state, nothing, enter, backspace); }
void BM_EssayParagraphJoin(benchmark::State &state) { paragraphKey(state, enter, backspace, nothing); }
void BM_EssayParagraphUndoEnter(benchmark::State &state) { paragraphKey(state, enter, undo, nothing); }
void BM_EssayParagraphUndoJoin(benchmark::State &state)
{
    // Enter and the join untimed: the undo brings the two halves back, Backspace joins them again.
    paragraphKey(
        state,
        [](EssayPage &p) {
            enter(p);
            backspace(p);
        },
        undo, backspace);
}
// Select all and Delete untimed, the undo that puts the paragraph back timed.
void BM_EssayParagraphUndoDeleteAll(benchmark::State &state)
{
    paragraphKey(
        state,
        [](EssayPage &p) {
            p.chord(Qt::Key_A, Qt::ControlModifier);
            p.key(Qt::Key_Delete);
        },
        undo, nothing);
}
BENCHMARK(BM_EssayParagraphEnter)->Arg(100000)->Arg(1000000)->Arg(1800000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EssayParagraphJoin)->Arg(100000)->Arg(1000000)->Arg(1800000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EssayParagraphUndoEnter)->Arg(100000)->Arg(1000000)->Arg(1800000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EssayParagraphUndoJoin)->Arg(100000)->Arg(1000000)->Arg(1800000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EssayParagraphUndoDeleteAll)->Arg(100000)->Arg(1000000)->Arg(1800000)->Unit(benchmark::kMillisecond);

// The first Enter in the middle of a paragraph of n characters just
// loaded into the essay (prose, or figures: the second argument), with its
// paint; the load and the page's first paint run untimed before each. The
// third argument 1 brings the caret into view first (Left and Right,
// untimed), as a student who clicked there sees it.
void BM_EssayParagraphFirstEnter(benchmark::State &state)
{
    app();
    const Kind kind = Kind(state.range(1));
    const QString text = textOf(kind, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        {
            EssayPage page(text, int(text.size()) / 2);
            if (!page.essay) {
                state.SkipWithError("the example shows no essay");
                return;
            }
            if (state.range(2) != 0) {
                page.key(Qt::Key_Left);
                page.key(Qt::Key_Right);
            }
            state.ResumeTiming();
            enter(page);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_EssayParagraphFirstEnter)
    ->ArgsProduct({{1000000, 1800000}, {int(Kind::Prose), int(Kind::Figures)}, {0, 1}})
    ->ArgNames({"chars", "kind", "shown"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// n short paragraphs of figures and numbered words, none alike.
QString shortParagraphs(int n, int seed)
{
    QStringList paras;
    for (int i = 0; i < n; ++i)
        paras << QStringLiteral("Paragraph %1.%2: ").arg(seed).arg(i) + distinctText(Kind::Figures, 40 + i % 23);
    return paras.join(QLatin1Char('\n'));
}

// Select all in an essay of n short paragraphs and paste n others over
// them (untimed), then the undo of that paste (Ctrl+Z), or its redo
// (Ctrl+Y, after an untimed undo), each with its paint.
void pasteUndo(benchmark::State &state, bool redo)
{
    app();
    const int n = int(state.range(0));
    EssayPage page(shortParagraphs(n, 1), 0);
    if (!page.essay) {
        state.SkipWithError("the example shows no essay");
        return;
    }
    const QString other = shortParagraphs(n, 2);
    for (auto _ : state) {
        state.PauseTiming();
        page.chord(Qt::Key_A, Qt::ControlModifier);
        page.essay->Editor()->insertText(other);
        QApplication::processEvents();
        if (redo)
            undo(page);
        state.ResumeTiming();
        page.chord(redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
        state.PauseTiming();
        if (redo)
            undo(page);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(page.essay->Editor()->editModel().length());
}
void BM_EssayUndoPaste(benchmark::State &state) { pasteUndo(state, false); }
void BM_EssayRedoPaste(benchmark::State &state) { pasteUndo(state, true); }
BENCHMARK(BM_EssayUndoPaste)->Arg(1000)->Arg(8000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EssayRedoPaste)->Arg(1000)->Arg(8000)->Iterations(3)->Unit(benchmark::kMillisecond);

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
