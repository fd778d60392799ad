// The value passes over a problem of 300 objects, 200 of them variables drawn
// under constraints (ranges, real steps, inclusion and exclusion lists, a
// group, conditions and references to other variables), next to a bare
// libxml2 parse of the same file.
#include "problem/QMXVariable.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

namespace {

QByteArray fixture()
{
    static const QByteArray bytes = [] {
        QFile f(QStringLiteral(QB_SOURCE_DIR "/tests/fixtures/problem/values300.qmx"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("fixture values300.qmx not found");
        return f.readAll();
    }();
    return bytes;
}

// The floor: libxml2 reading the same bytes into a bare tree.
void BM_Libxml2BareParse(benchmark::State &state)
{
    const QByteArray bytes = fixture();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}
BENCHMARK(BM_Libxml2BareParse)->Unit(benchmark::kMillisecond);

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
