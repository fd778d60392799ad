// Evaluation speed of typical finance expressions through the expression
// holder, next to muparser on the same formulas and values when it is
// available. Each run evaluates the set of five expressions 200000 times
// (10^6 evaluations); "evals/s" is the rate per single expression.
#include "expr/QMXExpression.h"
#include "platform/random/Random.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <cmath>

#ifdef QB_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

struct Formula
{
    const char *ours;
    const char *mu;
};

// Compound interest, present value of an annuity, future value of an
// annuity, an NPV-style sum of discounted cash flows, continuous growth.
const Formula kFormulas[] = {
    {"~P*(1+~r/~n)^(~n*~t)", "P*(1+r/n)^(n*t)"},
    {"~pmt*(1-(1+~r)^(-~t))/~r", "pmt*(1-(1+r)^(-t))/r"},
    {"~pmt*((1+~r)^~t-1)/~r", "pmt*((1+r)^t-1)/r"},
    {"-~c0+~c1/(1+~r)+~c2/(1+~r)^2+~c3/(1+~r)^3+~c4/(1+~r)^4", "-c0+c1/(1+r)+c2/(1+r)^2+c3/(1+r)^3+c4/(1+r)^4"},
    {"~P*exp(~r*~t)", "P*exp(r*t)"},
};

constexpr int kSetRuns = 200000;

class BenchContext : public IQMXExprContext
{
public:
    QHash<QString, Variant> values;
    Random random{1};

    Variant GetValue(const QString &name, bool) override { return values.value(name); }
    Variant GetDisplayValue(const QString &name) override { return Variant(values.value(name).toString()); }
    QString ExpandReferencesEx(const QString &text, int) override { return text; }
    int GetInputRefKind(const QString &) override { return 0; }
    bool CheckAnswer(const QString &, const QString &, const QString &, bool) override { return false; }
    Variant CallModel(const QString &, const Variant &) override { return Variant(); }
    int GetModelArity(const QString &) override { return 0; }
    void LogMessage(const QString &) override {}
    QString FormatNumber(double value, const QString &) override { return QString::number(value); }
    QChar GetThousandsSeparator() override { return QLatin1Char(','); }
    bool SICommaDecimal() override { return false; }
    QChar CurrencySymbol() override { return QLatin1Char('$'); }
    QString MathRequest(const QString &, bool) override { return QString(); }
    Random &RandomSource() override { return random; }
};

struct Values
{
    double P = 1000, r = 0.05, n = 12, t = 10, pmt = 250, c0 = 1000, c1 = 300, c2 = 350, c3 = 400, c4 = 450;
};

void BM_HolderFinanceSet(benchmark::State &state)
{
    BenchContext ctx;
    const Values v;
    const std::pair<const char *, double> named[] = {{"p", v.P},     {"r", v.r},   {"n", v.n},   {"t", v.t},
                                                     {"pmt", v.pmt}, {"c0", v.c0}, {"c1", v.c1}, {"c2", v.c2},
                                                     {"c3", v.c3},   {"c4", v.c4}};
    for (const auto &[name, value] : named) {
        ctx.values.insert(QString::fromLatin1(name), Variant(value));
        ctx.values.insert(QString::fromLatin1(name).toUpper(), Variant(value));
    }
    std::vector<std::unique_ptr<TQMXExpression>> holders;
    for (const auto &f : kFormulas)
        holders.push_back(TQMXExpression::CreateWithText(&ctx, QString::fromLatin1(f.ours)));
    double sum = 0;
    for (auto _ : state) {
        for (auto &h : holders)
            sum += h->Evaluate().toDouble();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["evals/s"] = benchmark::Counter(double(state.iterations()) * std::size(kFormulas),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HolderFinanceSet)->Iterations(kSetRuns)->Unit(benchmark::kMillisecond);

#ifdef QB_HAVE_MUPARSER
void BM_MuparserFinanceSet(benchmark::State &state)
{
    Values v;
    std::vector<std::unique_ptr<mu::Parser>> parsers;
    for (const auto &f : kFormulas) {
        auto p = std::make_unique<mu::Parser>();
        p->DefineVar("P", &v.P);
        p->DefineVar("r", &v.r);
        p->DefineVar("n", &v.n);
        p->DefineVar("t", &v.t);
        p->DefineVar("pmt", &v.pmt);
        p->DefineVar("c0", &v.c0);
        p->DefineVar("c1", &v.c1);
        p->DefineVar("c2", &v.c2);
        p->DefineVar("c3", &v.c3);
        p->DefineVar("c4", &v.c4);
        p->SetExpr(f.mu);
        parsers.push_back(std::move(p));
    }
    double sum = 0;
    for (auto _ : state) {
        for (auto &p : parsers)
            sum += p->Eval();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["evals/s"] = benchmark::Counter(double(state.iterations()) * std::size(kFormulas),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MuparserFinanceSet)->Iterations(kSetRuns)->Unit(benchmark::kMillisecond);
#endif

} // namespace
