// Saved work with one very long field answer (1 MiB and 16 MiB, the
// review-data cap), loaded through the player's reader into a problem with
// two fields and shown: the cost must not grow with the answer's length
// past what reading the review data itself costs. "peak_mb" is the
// process's peak resident memory after the runs.
#include "bench/PeakMemory.h"
#include "bench/PlayerBenchSupport.h"
#include "player/ProblemDisplay.h"
#include "player/ReviewData.h"
#include "problem/QMXProblem.h"

#include <QFile>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

void BM_ReviewDataLongAnswer(benchmark::State &state)
{
    bench::setUpPlayer();
    QFile f(QStringLiteral(QB_SOURCE_DIR "/tests/fixtures/answers/two_fields.qmx"));
    f.open(QIODevice::ReadOnly);
    const QByteArray problemBytes = f.readAll();
    const qsizetype length = state.range(0) - 256;
    QByteArray value;
    value.reserve(length);
    while (value.size() + 2 <= length)
        value += "1+";
    value += '1';
    const QByteArray review = "<nvxreviewdata version=\"1.0\" state=\"waiting\" attempted=\"1\"><data name=\"S1\" value=\"" +
                              value + "\"/><data name=\"S2\" value=\"x+1\"/></nvxreviewdata>";
    for (auto _ : state) {
        TQMXProblem problem;
        problem.LoadFromBytes(problemBytes);
        ReviewData::LoadFromBytes(problem, review);
        QWidget host;
        host.resize(800, 600);
        CreateDefaultProblemDisplay()->Display(problem, &host);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * review.size());
    state.counters["peak_mb"] = bench::peakMb();
}
BENCHMARK(BM_ReviewDataLongAnswer)->Arg(4096)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
