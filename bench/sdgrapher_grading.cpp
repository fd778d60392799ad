// Grading a drawing by the drawing grapher: the search for an assignment of
// the required names to the drawn objects. Two cases without a solution,
// so that the search runs to its end:
//  - 6 required lines against 10 rules (720 assignments), graded by the
//    pruned search and, as the peer, by a plain walk over every permutation
//    that kind-checks and evaluates each one in full;
//  - 12 drawn lines for 12 required lines (479001600 assignments), where
//    the search stops at its cap of assignments.
#include "graphing/GraphingKinds.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/shapes/line/QMXXYGraphEditLine.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <numeric>

namespace {

// `count` required lines L0.. with rules that order them left to right
// (satisfiable) and five more that no drawing of vertical lines satisfies.
QByteArray grapherText(int count)
{
    QByteArray xml = "<sdgrapher>";
    for (int i = 0; i < count; ++i)
        xml += "<reqobject name=\"L" + QByteArray::number(i) + "\" type=\"line\"/>";
    const QByteArray last = QByteArray::number(count - 1);
    for (int i = 1; i <= 5; ++i)
        xml += "<rule><expr>@L" + QByteArray::number(i) + ".IsRightOf(@L" + QByteArray::number(i - 1) +
               ")</expr><display step=\"order\"/></rule>";
    xml += "<rule><expr>@L0.IsHorizontal</expr></rule>";
    xml += "<rule><expr>@L" + last + ".HasSlope(1)</expr></rule>";
    xml += "<rule><expr>@L2.IsAbove(@L3)</expr></rule>";
    xml += "<rule><expr>@L4.IsBelow(@L1)</expr></rule>";
    xml += "<rule><expr>@L3.PassesThrough(100, 100)</expr></rule>";
    return xml + "</sdgrapher>";
}

struct Drawing {
    TQMXProblem problem;
    TQMXSDGrapher *grapher;

    explicit Drawing(int count)
    {
        InitGraphingKinds();
        grapher = new TQMXSDGrapher(problem.ObjectManager()->Holder());
        grapher->SetName(QStringLiteral("G1"));
        grapher->SetProblem(&problem);
        grapher->LoadFromBytes(grapherText(count));
        // Drawn right to left, so that the left-to-right order is far away.
        for (int i = 0; i < count; ++i) {
            const double x = 9.5 - 0.7 * i;
            grapher->AddDrawnObject(QStringLiteral("line"), {{x, 1}, {x, 9}});
        }
    }
};

// The plain walk: every permutation in order, each one kind-checked and, when
// it passes, every rule evaluated.
int plainWalk(TQMXSDGrapher &g)
{
    const int n = g.GetRequiredObjectCount();
    std::vector<std::uint8_t> p(static_cast<size_t>(n));
    std::iota(p.begin(), p.end(), std::uint8_t(0));
    TQMXEditObjectList list;
    for (int i = 0; i < n; ++i) {
        auto copy = std::make_unique<TQMXXYGraphEditLine>(&g);
        copy->AddPoint()->Assign(*g.GetDrawnObject(i)->GetPoint(0));
        copy->AddPoint()->Assign(*g.GetDrawnObject(i)->GetPoint(1));
        list.push_back(std::move(copy));
    }
    int best = -1;
    do {
        g.AssignRequiredNames(p, list);
        if (!g.MatchRequiredKinds(p, list))
            continue;
        TQMXSDRule *failing = nullptr;
        const int m = g.EvaluateRules(list, failing);
        if (m == g.GetRuleCount())
            return m;
        best = std::max(best, m);
    } while (std::next_permutation(p.begin(), p.end()));
    return best;
}

void BM_SixLinesTenRules_PrunedSearch(benchmark::State &state)
{
    Drawing d(6);
    for (auto _ : state) {
        TQMXGradeCode code = d.grapher->Grade(nullptr);
        benchmark::DoNotOptimize(code);
    }
    state.counters["assignments"] = double(d.grapher->LastSearchAssignments);
}

void BM_SixLinesTenRules_PlainWalk(benchmark::State &state)
{
    Drawing d(6);
    for (auto _ : state) {
        int best = plainWalk(*d.grapher);
        benchmark::DoNotOptimize(best);
    }
}

void BM_TwelveLinesOfOneKind_Capped(benchmark::State &state)
{
    Drawing d(12);
    for (auto _ : state) {
        TQMXGradeCode code = d.grapher->Grade(nullptr);
        benchmark::DoNotOptimize(code);
    }
    state.counters["assignments"] = double(d.grapher->LastSearchAssignments);
    state.counters["evaluations"] = double(d.grapher->LastSearchEvaluations);
    state.counters["capped"] = d.grapher->LastSearchCapped ? 1 : 0;
}

} // namespace

BENCHMARK(BM_SixLinesTenRules_PrunedSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixLinesTenRules_PlainWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixLinesTenRules_PrunedSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixLinesTenRules_PlainWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwelveLinesOfOneKind_Capped)->Unit(benchmark::kMillisecond);
