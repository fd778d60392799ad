// Grading an accounting table of 500 input cells: 10 groups of 20 grouped
// accounts, each with its amount linked beside it, answered in reverse
// order within every group (so every pairing searches), and 100 plain
// amounts. Per grading: the pairing of the groups and the grade of every
// cell, with the correct-value expressions kept from the first grading.
#include "answers/QMXAccountingTable.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_acctable_grade";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

constexpr int kGroups = 10, kMembers = 20, kPlain = 100;

// Builds the table in a problem and answers every cell right.
TQMXAccountingTable *buildTable(TQMXProblem &problem)
{
    auto *table = new TQMXAccountingTable(problem.ObjectManager()->Holder());
    table->SetName(QStringLiteral("AT1"));
    table->SetProblem(&problem);
    table->AddColumn();
    TQMXAccountingList *list = table->GetList(table->AddList());
    for (int i = 0; i <= kMembers; ++i)
        list->Items << QStringLiteral("Account %1").arg(i);
    for (int r = 1; r < kGroups * kMembers + kPlain; ++r)
        table->AddRow();
    for (int g = 0; g < kGroups; ++g)
        for (int m = 0; m < kMembers; ++m) {
            const int row = g * kMembers + m;
            TQMXAccountingCell *account = table->NewCell(0, row);
            account->Type = ctInputList;
            account->List = list->Name;
            account->ListItem = m + 1;
            account->Group = QStringLiteral("g%1").arg(g);
            TQMXAccountingCell *amount = table->NewCell(1, row);
            amount->Type = ctInputField;
            amount->Text = QStringLiteral("%1*10+0.25").arg(row);
            account->AddLink(amount);
        }
    for (int g = 0; g < kGroups; ++g)
        for (int m = 0; m < kMembers; ++m) {
            const int row = g * kMembers + m, mirror = g * kMembers + kMembers - 1 - m;
            table->GetCell(0, row)->SetChosenItem(kMembers - m, false);
            table->GetCell(1, row)->SetTypedText(QString::number(mirror * 10), false);
        }
    for (int p = 0; p < kPlain; ++p) {
        TQMXAccountingCell *cell = table->NewCell(1, kGroups * kMembers + p);
        cell->Type = ctInputField;
        cell->Text = QStringLiteral("-%1/4").arg(p * 1000);
        cell->IgnoreNegative = true;
        cell->SetTypedText(QStringLiteral("(%1)").arg(QString::number(p * 250)), false);
    }
    return table;
}

void BM_AccountingGrade(benchmark::State &state)
{
    app();
    TQMXProblem problem;
    TQMXAccountingTable *table = buildTable(problem);
    if (table->GetDefaultPoints() != 500 || table->GradeCells(false) != gcCorrect) {
        state.SkipWithError("the table does not grade as built");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(table->GradeCells(false));
    state.SetItemsProcessed(state.iterations() * 500);
    state.counters["right"] = table->RightCells;
}
BENCHMARK(BM_AccountingGrade)->Unit(benchmark::kMicrosecond);

void BM_AccountingMatchGroups(benchmark::State &state)
{
    app();
    TQMXProblem problem;
    TQMXAccountingTable *table = buildTable(problem);
    for (auto _ : state)
        table->MatchGroups();
    state.SetItemsProcessed(state.iterations() * kGroups * kMembers);
}
BENCHMARK(BM_AccountingMatchGroups)->Unit(benchmark::kMicrosecond);

} // namespace
