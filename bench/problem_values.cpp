// The value passes over a problem of 300 objects, 200 of them variables drawn
// under constraints (ranges, real steps, inclusion and exclusion lists, a
// group, conditions and references to other variables), next to a bare
// libxml2 parse of the same file.
//
// The process has started the GUI with every folder's object kinds, as the
// player's has (QB_BENCH_NO_GUI=1 runs the same without it).
// BM_LoadAlternating is the comparison: a load of the problem with its
// values drawn, then libxml2's parse of the same bytes, in turn in one
// timed loop; its counter "ratio" is ours over libxml2's.
#include "bench/Alternate.h"
#include "bench/BenchApp.h"
#include "problem/QMXVariable.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <malloc.h>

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

// The GUI started once for the process (unless QB_BENCH_NO_GUI is set),
// and the heap kept: the allocator's default gives the top of the heap back
// to the system after a large free, so a loop that parses and frees a
// document would fault its pages in again at every parse. The loaded
// problem stays allocated between loads and never paid that; libxml2's bare
// parse paid it at every turn, which tripled its time and flattered the
// ratio. Kept, both are measured as a process that holds its heap.
void startGui()
{
    static const bool heapKept = mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024) == 1;
    (void)heapKept;
    if (qEnvironmentVariableIntValue("QB_BENCH_NO_GUI") == 0)
        benchapp::withObjectKinds();
}

// The floor: libxml2 reading the same bytes into a bare tree.
bool libxml2Parse(const QByteArray &bytes)
{
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    const bool parsed = doc != nullptr;
    xmlFreeDoc(doc);
    return parsed;
}

// The problem read from the bytes and its values drawn by their
// constraints, as the player opens it.
void loadWithValues(TQMXProblem &problem, const QByteArray &bytes)
{
    problem.LoadFromBytes(bytes);
    problem.ObjectManager()->ComputeValues();
}

void BM_Libxml2BareParse(benchmark::State &state)
{
    startGui();
    const QByteArray bytes = fixture();
    for (auto _ : state)
        libxml2Parse(bytes);
}
BENCHMARK(BM_Libxml2BareParse)->Unit(benchmark::kMillisecond);

void BM_LoadAndComputeValues(benchmark::State &state)
{
    startGui();
    const QByteArray bytes = fixture();
    TQMXProblem problem;
    for (auto _ : state)
        loadWithValues(problem, bytes);
    state.counters["passes"] = problem.ValuePassCount;
}
BENCHMARK(BM_LoadAndComputeValues)->Unit(benchmark::kMillisecond);

// A block of loads, then a block of libxml2 parses of the same bytes. The
// problem warns of nothing: the figure is that of a sound problem's load.
void BM_LoadAlternating(benchmark::State &state)
{
    startGui();
    const QByteArray bytes = fixture();
    TQMXProblem problem;
    loadWithValues(problem, bytes);
    if (!problem.Log().isEmpty()) {
        state.SkipWithError(problem.Log().join('\n').toUtf8().constData());
        return;
    }
    bench::alternate(
        state, "libxml2", 5, 1, [&] { loadWithValues(problem, bytes); return double(problem.ValuePassCount); },
        [&] { return double(libxml2Parse(bytes)); });
}
BENCHMARK(BM_LoadAlternating)->Unit(benchmark::kMillisecond);

void BM_DomParseOnly(benchmark::State &state)
{
    startGui();
    const QByteArray bytes = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(xml::XmlDocument::parse(bytes));
}
BENCHMARK(BM_DomParseOnly)->Unit(benchmark::kMillisecond);

void BM_LoadOnly(benchmark::State &state)
{
    startGui();
    const QByteArray bytes = fixture();
    TQMXProblem problem;
    for (auto _ : state)
        problem.LoadFromBytes(bytes);
}
BENCHMARK(BM_LoadOnly)->Unit(benchmark::kMillisecond);

void BM_ComputeValues(benchmark::State &state)
{
    startGui();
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
