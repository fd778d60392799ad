// Re-layout of a problem page: 3 paragraphs of text holding 50 hosted
// controls, formatted again as on every keystroke in one of the controls;
// and a key in the middle of one long paragraph in the editor alone.
#include "platform/richview/RVLayout.h"
#include "platform/richview/RichView.h"
#include "platform/richview/RichViewEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <random>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_richview_layout";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and never destroyed: a static QApplication would be torn
    // down after Qt's own globals at exit, which crashed.
    static QApplication *a = new QApplication(argc, argv);
    return *a;
}

// Controls are freed by deleteLater, which needs the event loop's turn:
// declared before the data, this frees them once the data has gone.
struct FreeDeferredAtEnd
{
    ~FreeDeferredAtEnd() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

const QString kSentence = QStringLiteral(
    "The present value of the cash flows, discounted at the required rate of return, gives the price that an "
    "investor should be willing to pay today for the stream of payments ");

// Fills data with 3 paragraphs, 50 controls spread between runs of text.
std::vector<QLineEdit *> fillPage(rv::RVData &d)
{
    std::vector<QLineEdit *> edits;
    for (int p = 0; p < 3; ++p) {
        const int controls = p < 2 ? 17 : 16;
        for (int c = 0; c < controls; ++c) {
            auto t = std::make_unique<rv::TextItem>(kSentence.left(60 + (c * 7) % 80));
            t->sameAsPrev = c > 0;
            d.append(std::move(t));
            auto *e = new QLineEdit;
            e->resize(60 + (c % 4) * 10, 22);
            edits.push_back(e);
            auto item = std::make_unique<rv::ControlItem>(e);
            item->sameAsPrev = true;
            d.append(std::move(item));
        }
    }
    return edits;
}

void BM_LayoutFormat(benchmark::State &state)
{
    app();
    FreeDeferredAtEnd freeAtEnd;
    rv::StyleSheet sheet;
    rv::RVData d;
    fillPage(d);
    // The previous result lives until the new one replaces it, as in the view.
    rv::FormattedData fd;
    for (auto _ : state) {
        fd = rv::Layout::format(d, sheet, 760);
        benchmark::DoNotOptimize(fd.height);
    }
}
BENCHMARK(BM_LayoutFormat)->Unit(benchmark::kMicrosecond);

// A keystroke that changes a text run: its words are measured again.
void BM_LayoutFormatAfterTextEdit(benchmark::State &state)
{
    app();
    FreeDeferredAtEnd freeAtEnd;
    rv::StyleSheet sheet;
    rv::RVData d;
    fillPage(d);
    int n = 0;
    rv::FormattedData fd;
    for (auto _ : state) {
        auto *t = static_cast<rv::TextItem *>(d.item(20));
        t->setText(kSentence.left(60 + (n++ % 50)));
        fd = rv::Layout::format(d, sheet, 760);
        benchmark::DoNotOptimize(fd.height);
    }
}
BENCHMARK(BM_LayoutFormatAfterTextEdit)->Unit(benchmark::kMicrosecond);

// The whole view: layout plus moving 50 real child widgets, after one control grew.
void BM_ViewReformatAfterControlResize(benchmark::State &state)
{
    app();
    FreeDeferredAtEnd freeAtEnd;
    rv::RichView view;
    auto edits = fillPage(view.data());
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    view.format();
    int n = 0;
    for (auto _ : state) {
        edits[5]->resize(60 + (n++ % 40), 22);
        view.format();
        benchmark::DoNotOptimize(view.documentHeight());
    }
}
BENCHMARK(BM_ViewReformatAfterControlResize)->Unit(benchmark::kMicrosecond);

// The editor alone, without a page around it: a key (a letter, then
// Backspace) in the middle of one paragraph of state.range(0) characters,
// with the paint after it. The paragraph is prose (kind 0), whose words
// repeat, or figures that do not repeat (kind 1: "12305.47 881.3 ...").
QString longParagraph(int n, bool figures)
{
    static const char *const words[] = {"the", "present", "value", "of", "the", "cash", "flows,", "discounted",
                                        "at", "the", "rate", "of", "return,", "gives", "a", "price;"};
    std::mt19937 rng(7);
    QString s;
    s.reserve(n + 16);
    for (size_t i = 0; s.size() < n; ++i) {
        if (figures)
            s += QString::number(rng() % 100000) + QLatin1Char('.') + QString::number(rng() % 100);
        else
            s += QLatin1String(words[i % std::size(words)]);
        s += QLatin1Char(' ');
    }
    s.truncate(n);
    return s;
}

void BM_EditorKeyLongParagraph(benchmark::State &state)
{
    app();
    rv::RichViewEdit editor;
    editor.resize(700, 500);
    editor.show();
    const QString text = longParagraph(int(state.range(0)), state.range(1) != 0);
    editor.setFocus();
    editor.insertText(text);
    editor.editModel().setCaret(int(text.size()) / 2);
    QCoreApplication::processEvents();
    const auto key = [&](int code, const QString &typed) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(&editor, &release);
        QCoreApplication::processEvents();
    };
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            key(Qt::Key_Backspace, QString());
        else
            key(Qt::Key_X, QStringLiteral("x"));
        typed = !typed;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(editor.editModel().length());
}
BENCHMARK(BM_EditorKeyLongParagraph)
    ->ArgsProduct({{100000, 1000000, 1800000}, {0, 1}})
    ->ArgNames({"chars", "figures"})
    ->Unit(benchmark::kMillisecond);

} // namespace
