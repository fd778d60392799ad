// Loading a problem of 300 objects, next to libxml2 parsing the same bytes
// into a bare tree: the difference is what the problem's own reading costs;
// and freeing a large problem.
#include "problem/QMXProblem.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

namespace {

QByteArray fixture()
{
    static const QByteArray bytes = [] {
        QFile f(QStringLiteral(QB_SOURCE_DIR "/tests/fixtures/problem/objects300.qmx"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("fixture objects300.qmx not found");
        return f.readAll();
    }();
    return bytes;
}

void BM_Libxml2BareParse(benchmark::State &state)
{
    const QByteArray bytes = fixture();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Libxml2BareParse)->Unit(benchmark::kMicrosecond);

void BM_XmlDomParse(benchmark::State &state)
{
    const QByteArray bytes = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(xml::XmlDocument::parse(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_XmlDomParse)->Unit(benchmark::kMicrosecond);

void BM_ProblemLoad(benchmark::State &state)
{
    const QByteArray bytes = fixture();
    TQMXProblem problem;
    for (auto _ : state)
        problem.LoadFromBytes(bytes);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ProblemLoad)->Unit(benchmark::kMicrosecond);

void BM_ProblemSave(benchmark::State &state)
{
    TQMXProblem problem;
    problem.LoadFromBytes(fixture());
    for (auto _ : state)
        benchmark::DoNotOptimize(problem.SaveToBytes(true));
}
BENCHMARK(BM_ProblemSave)->Unit(benchmark::kMicrosecond);

// A problem of n plain variables, for the unload figures.
QByteArray manyObjects(int n)
{
    QByteArray xml = "<qmx><objects>";
    for (int i = 0; i < n; ++i)
        xml += "<var name='v" + QByteArray::number(i) + "' type='int'/>";
    return xml + "</objects></qmx>";
}

// Freeing a loaded problem of 1000 and 3000 objects; only the freeing is
// timed. Time per object staying flat means the teardown grows linearly.
void BM_ProblemUnload(benchmark::State &state)
{
    const QByteArray bytes = manyObjects(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto problem = std::make_unique<TQMXProblem>();
        problem->LoadFromBytes(bytes);
        state.ResumeTiming();
        problem.reset();
    }
    state.counters["objects"] = double(state.range(0));
    state.counters["us_per_object"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)) * 1e-6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProblemUnload)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
