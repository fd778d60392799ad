// Formatting and reading numbers by mask, a million at a time.
#include "equation/KXEqTextParser.h"
#include "utils/KXStrUtils.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kCount = 1000000;

const std::vector<double> &values()
{
    static const std::vector<double> v = [] {
        std::mt19937_64 rng(12345);
        std::uniform_real_distribution<double> dist(-1e6, 1e6);
        std::vector<double> out(kCount);
        for (double &x : out)
            x = dist(rng);
        return out;
    }();
    return v;
}

const char *const kMasks[] = {"#.--", "#,###.##", "($#,###.##)", "#.##E##"};

void BM_FormatByMask(benchmark::State &state)
{
    const TNumberMaskInfo info = ParseNumberMask(QString::fromLatin1(kMasks[state.range(0)]));
    const auto &v = values();
    for (auto _ : state) {
        for (double x : v)
            benchmark::DoNotOptimize(FormatNumberWithMaskInfo(info, currDollar, x));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(kMasks[state.range(0)]);
}
BENCHMARK(BM_FormatByMask)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ParseFormatted(benchmark::State &state)
{
    const TNumberMaskInfo info = ParseNumberMask(QString::fromLatin1(kMasks[state.range(0)]));
    std::vector<QString> texts;
    texts.reserve(kCount);
    for (double x : values())
        texts.push_back(FormatNumberWithMaskInfo(info, currDollar, x));
    for (auto _ : state) {
        double sum = 0;
        for (const QString &t : texts)
            sum += ParseFormattedNumber(t, currDollar);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(kMasks[state.range(0)]);
}
BENCHMARK(BM_ParseFormatted)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_TryParseEqNumber(benchmark::State &state)
{
    const TNumberMaskInfo info = ParseNumberMask(QStringLiteral("($#,###.##)"));
    std::vector<QString> texts;
    texts.reserve(kCount);
    for (double x : values())
        texts.push_back(FormatNumberWithMaskInfo(info, currDollar, x).trimmed());
    const unsigned options = kxnThousands | kxnCurrency | kxnLeadingMinus | kxnNegParens;
    for (auto _ : state) {
        double sum = 0, v = 0;
        for (const QString &t : texts) {
            if (TryParseNumber(t, v, TKXCurrency::Dollar, options))
                sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TryParseEqNumber)->Unit(benchmark::kMillisecond);

} // namespace
