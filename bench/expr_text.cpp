// Expression text written and read: figures per operation.
//
// BM_WriteDivisionChain/N: the equation text of a product of N divisions
// ("x/2/3/...", one flat node), written once; BM_WriteSumChain/N is a sum
// of as many terms, written the same way, beside it. Both grow with N alone.
// BM_ParseDeepMax: "max(<a sum of 1,000 terms>, max(...))" nested 400 deep,
// parsed once; every level's sum is made flat once.
// BM_ParseSmall and BM_ParseFinance: "1+2*x" and the five finance formulas
// of bench_expr_eval, parsed once (all five per operation). For the
// instructions a parse costs, count under callgrind, collecting inside the
// parser alone (one line):
//
//   valgrind --tool=callgrind --toggle-collect='TQMXExprParser::Execute*' --callgrind-out-file=/tmp/cg.out
//     build/release/bench/bench_expr_text --benchmark_filter='BM_ParseSmall$' --benchmark_min_time=0.05
//
// and divide the total (callgrind_annotate /tmp/cg.out | grep TOTALS) by the
// calls of Execute (callgrind_annotate --tree=caller /tmp/cg.out).
#include "expr/QMXExprParser.h"

#include <benchmark/benchmark.h>

namespace {

// "x" and N terms joined by `join` ("/2/3/4..."), the numbers 2 to 9 over
// and over.
QString chainText(int terms, char join)
{
    QString text = QStringLiteral("x");
    text.reserve(terms * 2 + 1);
    for (int i = 0; i < terms; ++i)
        text += QLatin1Char(join) + QString(QLatin1Char(char('2' + i % 8)));
    return text;
}

void writeChain(benchmark::State &state, char join)
{
    const int n = int(state.range(0));
    TQMXExprParserX parser;
    const TQMXExprPtr tree = parser.Execute(chainText(n, join));
    qsizetype written = 0;
    for (auto _ : state)
        written += tree->ToText(true).size();
    benchmark::DoNotOptimize(written);
    state.counters["terms"] = n;
}

void BM_WriteDivisionChain(benchmark::State &state) { writeChain(state, '/'); }
BENCHMARK(BM_WriteDivisionChain)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_WriteSumChain(benchmark::State &state) { writeChain(state, '+'); }
BENCHMARK(BM_WriteSumChain)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

// max(s, max(s, ... max(s) ...)), `levels` deep, s a sum of `terms` ones.
QString deepMax(int levels, int terms)
{
    const QString sum = QStringLiteral("1") + QStringLiteral("+1").repeated(terms - 1);
    QString text;
    for (int i = 0; i < levels; ++i)
        text += QStringLiteral("max(") + sum + (i + 1 < levels ? QStringLiteral(",") : QString());
    return text + QString(levels, QLatin1Char(')'));
}

void BM_ParseDeepMax(benchmark::State &state)
{
    const QString text = deepMax(400, 1000);
    for (auto _ : state) {
        TQMXExprParserX parser;
        benchmark::DoNotOptimize(parser.Execute(text));
    }
}
BENCHMARK(BM_ParseDeepMax)->Unit(benchmark::kMillisecond);

void parseEach(benchmark::State &state, std::initializer_list<const char *> texts)
{
    std::vector<QString> all;
    for (const char *t : texts)
        all.push_back(QString::fromLatin1(t));
    for (auto _ : state) {
        for (const QString &text : all) {
            TQMXExprParserX parser;
            benchmark::DoNotOptimize(parser.Execute(text));
        }
    }
}

void BM_ParseSmall(benchmark::State &state) { parseEach(state, {"1+2*x"}); }
BENCHMARK(BM_ParseSmall)->Unit(benchmark::kNanosecond);

void BM_ParseFinance(benchmark::State &state)
{
    parseEach(state, {"~P*(1+~r/~n)^(~n*~t)", "~pmt*(1-(1+~r)^(-~t))/~r", "~pmt*((1+~r)^~t-1)/~r",
                      "-~c0+~c1/(1+~r)+~c2/(1+~r)^2+~c3/(1+~r)^3+~c4/(1+~r)^4", "~P*exp(~r*~t)"});
}
BENCHMARK(BM_ParseFinance)->Unit(benchmark::kNanosecond);

} // namespace
