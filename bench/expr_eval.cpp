// Evaluation speed of typical finance expressions already parsed, through a
// real problem's expression context (the variables are objects of a loaded
// problem), next to muparser on the same formulas and values when it is
// available. Every figure is per single expression evaluation.
//
// BM_FinanceSetAlternating runs both engines inside one timed loop, a block
// of ours then a block of muparser's, so machine noise falls on both alike;
// its counters "ns_ours", "ns_muparser" and "ratio" are the comparison.
// bench/peers/run_peers.sh adds math.js (a JavaScript peer in its own
// process) to the same run, alternating.
#include "expr/QMXExpression.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
constexpr int kFormulaCount = int(std::size(kFormulas));

struct Values
{
    double P = 1000, r = 0.05, n = 12, t = 10, pmt = 250, c0 = 1000, c1 = 300, c2 = 350, c3 = 400, c4 = 450;
};

// A problem whose real variables hold the values, and the five expressions
// parsed once against its context.
class OurSet
{
public:
    OurSet()
    {
        const Values v;
        const std::pair<const char *, double> named[] = {{"P", v.P},     {"r", v.r},   {"n", v.n},   {"t", v.t},
                                                         {"pmt", v.pmt}, {"c0", v.c0}, {"c1", v.c1}, {"c2", v.c2},
                                                         {"c3", v.c3},   {"c4", v.c4}};
        QByteArray xml = "<qmx><objects>";
        for (const auto &[name, value] : named)
            xml += "<var name='" + QByteArray(name) + "' type='real'/>";
        m_problem.LoadFromBytes(xml + "</objects></qmx>");
        for (const auto &[name, value] : named)
            qobject_cast<TQMXVariable *>(m_problem.ObjectManager()->FindObject(QString::fromLatin1(name)))
                ->SetValue(Variant(value));
        for (const auto &f : kFormulas) {
            m_holders.push_back(TQMXExpression::CreateWithText(m_problem.ExprContext(), QString::fromLatin1(f.ours)));
            m_holders.back()->Parse();
        }
    }
    // As the callers that want a number evaluate (plots, value passes,
    // charts): EvaluateDouble, no Variant on the real path.
    double run()
    {
        double sum = 0;
        for (auto &h : m_holders)
            sum += h->EvaluateDouble();
        return sum;
    }
    double runOne(int i) { return m_holders[size_t(i)]->EvaluateDouble(); }
    // Through the Variant result, as callers that want the value itself do.
    double runVariant()
    {
        double sum = 0;
        for (auto &h : m_holders)
            sum += h->Evaluate().toDouble();
        return sum;
    }

private:
    TQMXProblem m_problem;
    std::vector<std::unique_ptr<TQMXExpression>> m_holders;
};

void perEvaluation(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * kFormulaCount);
    state.counters["ns_per_eval"] = benchmark::Counter(double(state.iterations()) * kFormulaCount * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <double (OurSet::*kRun)()> void ourFinanceSet(benchmark::State &state)
{
    OurSet set;
    double sum = 0;
    for (auto _ : state)
        sum += (set.*kRun)();
    benchmark::DoNotOptimize(sum);
    perEvaluation(state);
}

void BM_ProblemFinanceSet(benchmark::State &state) { ourFinanceSet<&OurSet::run>(state); }
BENCHMARK(BM_ProblemFinanceSet)->Unit(benchmark::kNanosecond);

void BM_ProblemFinanceSetVariant(benchmark::State &state) { ourFinanceSet<&OurSet::runVariant>(state); }
BENCHMARK(BM_ProblemFinanceSetVariant)->Unit(benchmark::kNanosecond);

#ifdef QB_HAVE_MUPARSER
class MuSet
{
public:
    MuSet()
    {
        for (const auto &f : kFormulas) {
            auto p = std::make_unique<mu::Parser>();
            p->DefineVar("P", &m_v.P);
            p->DefineVar("r", &m_v.r);
            p->DefineVar("n", &m_v.n);
            p->DefineVar("t", &m_v.t);
            p->DefineVar("pmt", &m_v.pmt);
            p->DefineVar("c0", &m_v.c0);
            p->DefineVar("c1", &m_v.c1);
            p->DefineVar("c2", &m_v.c2);
            p->DefineVar("c3", &m_v.c3);
            p->DefineVar("c4", &m_v.c4);
            p->SetExpr(f.mu);
            p->Eval(); // muparser compiles its byte code on the first evaluation
            m_parsers.push_back(std::move(p));
        }
    }
    double run()
    {
        double sum = 0;
        for (auto &p : m_parsers)
            sum += p->Eval();
        return sum;
    }
    double runOne(int i) { return m_parsers[size_t(i)]->Eval(); }

private:
    Values m_v;
    std::vector<std::unique_ptr<mu::Parser>> m_parsers;
};

void BM_MuparserFinanceSet(benchmark::State &state)
{
    MuSet set;
    double sum = 0;
    for (auto _ : state)
        sum += set.run();
    benchmark::DoNotOptimize(sum);
    perEvaluation(state);
}
BENCHMARK(BM_MuparserFinanceSet)->Unit(benchmark::kNanosecond);

// Blocks of ours and muparser's in turn, each timed on its own; `evals` is
// the number of evaluations one call of each makes.
template <class Ours, class Mu> void alternate(benchmark::State &state, int block, int evals, Ours ours, Mu mu)
{
    double sum = 0, oursNs = 0, muNs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < block; ++i)
            sum += ours();
        const auto t1 = Clock::now();
        for (int i = 0; i < block; ++i)
            sum += mu();
        const auto t2 = Clock::now();
        oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        muNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(sum);
    const double total = double(state.iterations()) * block * evals;
    state.counters["ns_ours"] = oursNs / total;
    state.counters["ns_muparser"] = muNs / total;
    state.counters["ratio"] = oursNs / muNs;
}

void BM_FinanceSetAlternating(benchmark::State &state)
{
    OurSet ours;
    MuSet mu;
    alternate(state, 2000, kFormulaCount, [&] { return ours.run(); }, [&] { return mu.run(); });
}
BENCHMARK(BM_FinanceSetAlternating)->Unit(benchmark::kMillisecond);

// The same through Evaluate().toDouble(): the Variant result made and read.
void BM_FinanceSetVariantAlternating(benchmark::State &state)
{
    OurSet ours;
    MuSet mu;
    alternate(state, 2000, kFormulaCount, [&] { return ours.runVariant(); }, [&] { return mu.run(); });
}
BENCHMARK(BM_FinanceSetVariantAlternating)->Unit(benchmark::kMillisecond);

// One formula at a time (the argument indexes kFormulas), to see which kind
// of formula costs what.
void BM_FormulaAlternating(benchmark::State &state)
{
    const int formula = int(state.range(0));
    OurSet ours;
    MuSet mu;
    alternate(state, 5000, 1, [&] { return ours.runOne(formula); }, [&] { return mu.runOne(formula); });
}
BENCHMARK(BM_FormulaAlternating)->DenseRange(0, kFormulaCount - 1)->Unit(benchmark::kMillisecond);
#endif

} // namespace
