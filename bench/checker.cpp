// Checks per second of the answer checker for a typical "anyform" answer in
// two variables (eight random trials each), and for a numeric answer with a
// mask (one direct comparison). The process has started the GUI, as the
// player's has.
#include "bench/BenchApp.h"
#include "expr/QMXEvaluator.h"
#include "platform/random/Random.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AnyFormTwoVariables(benchmark::State &state)
{
    benchapp::withObjectKinds();
    Random random(1);
    for (auto _ : state) {
        TQMXEvaluator checker(nullptr);
        checker.RandomSource = &random;
        checker.Response = QStringLiteral("P(1 + r)^2 - P");
        checker.AddSolution(QStringLiteral("2P r + P r^2"));
        if (checker.Check() != crCorrect)
            state.SkipWithError("check failed");
    }
    state.counters["checks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnyFormTwoVariables);

void BM_NumericWithMask(benchmark::State &state)
{
    benchapp::withObjectKinds();
    for (auto _ : state) {
        TQMXEvaluator checker(nullptr);
        checker.Rule = arNumeric;
        checker.Tolerance = 0.01;
        checker.Response = QStringLiteral("1234.57");
        checker.AddSolution(QStringLiteral("1234.567"), QStringLiteral("#,###.##"));
        if (checker.Check() != crCorrect)
            state.SkipWithError("check failed");
    }
    state.counters["checks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NumericWithMask);

} // namespace
