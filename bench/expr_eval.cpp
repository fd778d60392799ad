// Evaluation speed of typical finance expressions already parsed, through a
// real problem's expression context, next to muparser on the same formulas
// and values when it is available. Every figure is per single expression
// evaluation.
//
// The problem is loaded as a course's problem is: its variables have
// inclusion lists and limits, and hold the values drawn by them (numbers
// with their text, as the player shows them). The process has started the
// GUI, as the player's has; QB_BENCH_NO_GUI=1 runs the same without it, to
// see what the GUI changes.
//
// BM_FinanceSetAlternating runs both engines inside one timed loop, a block
// of ours then a block of muparser's, so machine noise falls on both alike;
// its counters "ns_ours", "ns_muparser" and "ratio" are the comparison.
// bench/peers/run_peers.sh adds math.js (a JavaScript peer in its own
// process) to the same run, alternating.
#include "bench/Alternate.h"
#include "bench/BenchApp.h"
#include "expr/QMXExpression.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"

#include <benchmark/benchmark.h>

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

// The values the problem's variables drew, read back for muparser.
struct Values
{
    double P = 0, r = 0, n = 0, t = 0, pmt = 0, c0 = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0;
};

// The GUI started once for the process, unless QB_BENCH_NO_GUI is set.
void startGui()
{
    if (qEnvironmentVariableIntValue("QB_BENCH_NO_GUI") == 0)
        benchapp::withObjectKinds();
}

// The problem: every variable drawn from a list or within limits, as
// authors write them.
const char kProblem[] = R"(<qmx><objects>
<var name="P" type="int" format="#,###"><constraint><incl><expr>1000</expr><expr>2500</expr><expr>5000</expr></incl></constraint></var>
<var name="r" type="real" format="#.###"><constraint><limits><limit type="ge">0.03</limit><limit type="le">0.09</limit></limits></constraint></var>
<var name="n" type="int"><constraint><incl><expr>1</expr><expr>4</expr><expr>12</expr></incl></constraint></var>
<var name="t" type="int"><constraint><limits><limit type="ge">5</limit><limit type="le">30</limit></limits></constraint></var>
<var name="pmt" type="int"><constraint><incl><expr>250</expr><expr>400</expr></incl></constraint></var>
<var name="c0" type="int"><constraint><incl><expr>1000</expr><expr>1200</expr></incl></constraint></var>
<var name="c1" type="int"><constraint><limits><limit type="ge">200</limit><limit type="le">400</limit></limits></constraint></var>
<var name="c2" type="int"><constraint><incl><expr>~c1+50</expr></incl></constraint></var>
<var name="c3" type="int"><constraint><incl><expr>~c2+50</expr></incl></constraint></var>
<var name="c4" type="int"><constraint><incl><expr>~c3+50</expr></incl></constraint></var>
</objects></qmx>)";

// A loaded problem whose variables hold the values drawn by their
// constraints, and the five expressions parsed once against its context.
class OurSet
{
public:
    OurSet()
    {
        startGui();
        m_problem.LoadFromBytes(QByteArray(kProblem));
        for (const auto &f : kFormulas) {
            m_holders.push_back(TQMXExpression::CreateWithText(m_problem.ExprContext(), QString::fromLatin1(f.ours)));
            m_holders.back()->Parse();
        }
        double *targets[] = {&values.P, &values.r, &values.n, &values.t, &values.pmt,
                             &values.c0, &values.c1, &values.c2, &values.c3, &values.c4};
        const char *names[] = {"P", "r", "n", "t", "pmt", "c0", "c1", "c2", "c3", "c4"};
        for (size_t i = 0; i < std::size(names); ++i)
            *targets[i] = qobject_cast<TQMXVariable *>(m_problem.ObjectManager()->FindObject(QString::fromLatin1(names[i])))
                            ->GetValue()
                            .toDouble();
    }
    Values values;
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
    double runOneVariant(int i) { return m_holders[size_t(i)]->Evaluate().toDouble(); }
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
    explicit MuSet(const Values &values) : m_v(values)
    {
        startGui();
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
    OurSet ours;
    MuSet set(ours.values);
    double sum = 0;
    for (auto _ : state)
        sum += set.run();
    benchmark::DoNotOptimize(sum);
    perEvaluation(state);
}
BENCHMARK(BM_MuparserFinanceSet)->Unit(benchmark::kNanosecond);

void BM_FinanceSetAlternating(benchmark::State &state)
{
    OurSet ours;
    MuSet mu(ours.values);
    bench::alternate(state, "muparser", 2000, kFormulaCount, [&] { return ours.run(); }, [&] { return mu.run(); });
}
BENCHMARK(BM_FinanceSetAlternating)->Unit(benchmark::kMillisecond);

// The same through Evaluate().toDouble(): the Variant result made and read.
void BM_FinanceSetVariantAlternating(benchmark::State &state)
{
    OurSet ours;
    MuSet mu(ours.values);
    bench::alternate(state, "muparser", 2000, kFormulaCount, [&] { return ours.runVariant(); }, [&] { return mu.run(); });
}
BENCHMARK(BM_FinanceSetVariantAlternating)->Unit(benchmark::kMillisecond);

// One formula at a time (the argument indexes kFormulas), to see which kind
// of formula costs what.
void BM_FormulaAlternating(benchmark::State &state)
{
    const int formula = int(state.range(0));
    OurSet ours;
    MuSet mu(ours.values);
    bench::alternate(state, "muparser", 5000, 1, [&] { return ours.runOne(formula); }, [&] { return mu.runOne(formula); });
}
BENCHMARK(BM_FormulaAlternating)->DenseRange(0, kFormulaCount - 1)->Unit(benchmark::kMillisecond);

// The same through Evaluate(), the Variant result, as constraints, field
// solutions and shown values evaluate.
void BM_FormulaVariantAlternating(benchmark::State &state)
{
    const int formula = int(state.range(0));
    OurSet ours;
    MuSet mu(ours.values);
    bench::alternate(state, "muparser", 5000, 1, [&] { return ours.runOneVariant(formula); },
                     [&] { return mu.runOne(formula); });
}
BENCHMARK(BM_FormulaVariantAlternating)->DenseRange(0, kFormulaCount - 1)->Unit(benchmark::kMillisecond);
#endif

} // namespace
