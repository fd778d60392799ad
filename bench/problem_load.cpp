// Loading a problem of 300 objects, next to libxml2 parsing the same bytes
// into a bare tree: the difference is what the problem's own reading costs.
#include "problem/QMXProblem.h"

#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

namespace {

QByteArray fixture()
{
    static const QByteArray bytes = [] {
        QFile f(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../tests/fixtures/problem/objects300.qmx");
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

} // namespace
