// Re-layout of a problem page: 3 paragraphs of text holding 50 hosted
// controls, formatted again as on every keystroke in one of the controls.
#include "platform/richview/RVLayout.h"
#include "platform/richview/RichView.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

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

} // namespace
