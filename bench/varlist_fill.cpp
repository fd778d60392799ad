// The variable inspector's "Variables" grid filled for a problem of 1,000
// variables whose values are drawn already (the problem is on show): the
// rows worked out, the grid filled and its rows fitted to their texts. One
// iteration is one whole fill; items are variables.
#include "platform/settings/RegistryStore.h"
#include "player/FormVarList.h"
#include "player/KXStringGrid.h"
#include "player/PlayerStartup.h"
#include "player/VarListContent.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kVariables = 1000;

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_varlist_fill";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *created = new QApplication(argc, argv);
        InitObjectKinds();
        // The window state goes to a folder of this run.
        static QTemporaryDir settings;
        RegistryStore::setRootFolder(settings.path());
        return created;
    }();
    return *a;
}

// Integers with thousands, reals from a range, and every tenth variable
// with a long inclusion list whose constraint text wraps in its column.
QByteArray problemText()
{
    QByteArray objects;
    for (int i = 0; i < kVariables; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i % 10 == 9)
            objects += "<var name='list" + n + "' type='int' group='g" + QByteArray::number(i % 7) +
                       "'><constraint><incl><expr>1000</expr><expr>2000</expr><expr>3000</expr><expr>4000</expr>"
                       "<expr>5000</expr><expr>6000</expr><expr>7000</expr><expr>8000</expr></incl></constraint></var>";
        else if (i % 2)
            objects += "<var name='r" + n + "' type='real' format='#.###'><constraint><limits><limit type='ge'>0.01"
                       "</limit><limit type='le'>0.2</limit></limits></constraint></var>";
        else
            objects += "<var name='v" + n + "' type='int' format='#,###'><constraint><limits><limit type='ge'>10000"
                       "</limit><limit type='le'>99000</limit></limits></constraint></var>";
    }
    return "<?xml version='1.0'?><qmx version='4.1'><objects>" + objects +
           "</objects><windows><window name='w'><step name='s'><rvxml><document><text>x</text></document></rvxml>"
           "</step></window></windows><layout type='full'><frame window='w'/></layout>"
           "<controller><display step='s'/></controller></qmx>";
}

struct Fixture {
    Fixture()
    {
        app();
        problem.LoadFromBytes(problemText());
        problem.ObjectManager()->ComputeValues();
    }
    TQMXProblem problem;
};

Fixture &fixture()
{
    static Fixture *f = new Fixture;
    return *f;
}

void BM_VarListFillVariables(benchmark::State &state)
{
    Fixture &f = fixture();
    TFrmVarList form(nullptr);
    form.SetProblem(&f.problem);
    for (auto _ : state) {
        form.FillVariables();
        benchmark::DoNotOptimize(form.grdVariables->RowCount());
    }
    if (form.grdVariables->RowCount() != kVariables)
        state.SkipWithError("not every variable was listed");
    state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_VarListFillVariables)->Unit(benchmark::kMillisecond);

// The rows alone, without the grid.
void BM_VarListRows(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(VarList::VariableRows(f.problem, false));
    state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_VarListRows)->Unit(benchmark::kMillisecond);

} // namespace
