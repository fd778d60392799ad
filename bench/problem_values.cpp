// The value passes over a problem of 300 objects, 200 of them variables drawn
// under constraints (ranges, real steps, inclusion and exclusion lists, a
// group, conditions and references to other variables).
#include "problem/QMXVariable.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

QByteArray fixture()
{
    static const QByteArray bytes = [] {
        QFile f(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../tests/fixtures/problem/values300.qmx");
        if (!f.open(QIODevice::ReadOnly))
            qFatal("fixture values300.qmx not found");
        return f.readAll();
    }();
    return bytes;
}

void BM_LoadAndComputeValues(benchmark::State &state)
{
    const QByteArray bytes = fixture();
    TQMXProblem problem;
    for (auto _ : state) {
        problem.LoadFromBytes(bytes);
        problem.ObjectManager()->ComputeValues();
    }
    state.counters["passes"] = problem.ValuePassCount;
}
BENCHMARK(BM_LoadAndComputeValues)->Unit(benchmark::kMillisecond);

void BM_ComputeValues(benchmark::State &state)
{
    TQMXProblem problem;
    problem.LoadFromBytes(fixture());
    int passes = 0;
    for (auto _ : state) {
        problem.ObjectManager()->ComputeValues();
        passes += problem.ValuePassCount;
    }
    if (!problem.Log().isEmpty())
        state.SkipWithError(problem.Log().join('\n').toUtf8().constData());
    state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComputeValues)->Unit(benchmark::kMillisecond);

} // namespace
