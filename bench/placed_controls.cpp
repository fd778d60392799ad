// Answer controls placed in one step's text: showing the step (controls made
// and recorded), refreshing them (each control found again by its record)
// and tearing the page down (each control's record dropped as it is freed).
// Each of the three must cost the same per control at 1,000 as at 16,000
// controls; the "per_control" counter shows it.
#include "bench/PlacedControlsProblem.h"
#include "bench/PlayerBenchSupport.h"
#include "player/ProblemDisplay.h"
#include "platform/richview/RichView.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"

#include <QCoreApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Page {
    TQMXProblem problem;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<TProblemDisplay> display = CreateDefaultProblemDisplay();

    explicit Page(int n) { problem.LoadFromBytes(bench::placedControlsProblem(n)); }
    void show()
    {
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        display->Display(problem, host.get());
        // What the event loop does next (polish, layout requests): a torn
        // down page has no events still queued for its controls.
        QCoreApplication::sendPostedEvents();
    }
    void refresh()
    {
        for (rv::RichView *view : host->findChildren<rv::RichView *>())
            TQMXPlacedControls::RefreshControls(*problem.ObjectManager(), view);
    }
    void tearDown() { host.reset(); }
};

void perControl(benchmark::State &state, int n, int recorded)
{
    state.counters["controls"] = recorded;
    state.counters["per_control"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlacedControlsShow(benchmark::State &state)
{
    bench::setUpPlayer();
    const int n = int(state.range(0));
    Page page(n);
    int recorded = 0;
    for (auto _ : state) {
        page.show();
        recorded = page.problem.ObjectManager()->GetControlCount();
        state.PauseTiming();
        page.tearDown();
        state.ResumeTiming();
    }
    perControl(state, n, recorded);
}

void BM_PlacedControlsRefresh(benchmark::State &state)
{
    bench::setUpPlayer();
    const int n = int(state.range(0));
    Page page(n);
    page.show();
    for (auto _ : state)
        page.refresh();
    perControl(state, n, page.problem.ObjectManager()->GetControlCount());
}

void BM_PlacedControlsTearDown(benchmark::State &state)
{
    bench::setUpPlayer();
    const int n = int(state.range(0));
    Page page(n);
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.show();
        state.ResumeTiming();
        page.tearDown();
        left = page.problem.ObjectManager()->GetControlCount();
    }
    perControl(state, n, left);
}

BENCHMARK(BM_PlacedControlsShow)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacedControlsRefresh)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacedControlsTearDown)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
