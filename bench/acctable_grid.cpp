// The accounting grid over a table of 10 columns and 100 rows (1,000
// cells): an account list, amounts typed into number fields, computed
// numbers under masks with underlines and borders, fixed text. Measured: a
// full repaint (open, and locked after grading, which shows correct values
// and marks) and Rebuild, which takes widths and row heights from the table.
#include "bench/BenchApp.h"
#include "answers/QMXAccountingGrid.h"
#include "answers/QMXAccountingTable.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QApplication &app() { return benchapp::withObjectKinds(); }

constexpr int kCols = 10;
constexpr int kRows = 100;

QByteArray tableXml()
{
    QByteArray xml = "<acctable name='AT1' format='(#,###.##)' allowdollar='1' allownegparen='1' borderwidth='1' "
                     "bordercolor='clBlack'><lists><list name='Accounts'><item text=''/><item text='Cash'/>"
                     "<item text='Sales Revenue'/><item text='Accounts Receivable'/></list></lists><columns>";
    xml += "<col widthm='14'/>";
    for (int c = 1; c < kCols; ++c)
        xml += "<col widthm='7'/>";
    xml += "</columns><rows>";
    for (int r = 0; r < kRows; ++r) {
        xml += "<row><cell type='inputlist' list='Accounts' listitem='" + QByteArray::number(1 + r % 3) + "'/>";
        for (int c = 1; c < kCols; ++c) {
            const QByteArray value = QByteArray::number((r + 1) * 100 + c * 7 - 500);
            switch (c % 3) {
            case 0: xml += "<cell type='inputfield' text='" + value + "' align='Right'/>"; break;
            case 1: xml += "<cell text='" + value + "*1.5' isnumber='1' align='Right' underline='double' border='0,0,1,0'/>"; break;
            default: xml += "<cell text='Memo " + value + "' showell='1'/>"; break;
            }
        }
        xml += "</row>";
    }
    return xml + "</rows></acctable>";
}

struct Fixture {
    bool appReady = (app(), true); // before any widget
    TQMXProblem problem;
    TQMXAccountingTable *table = nullptr;
    TQMXAccountingGrid grid;
    TQMXControlInfo info;

    explicit Fixture(bool locked)
    {
        problem.LoadFromBytes("<qmx><objects>" + tableXml() + "</objects><windows/><layout/><controller/></qmx>");
        problem.ObjectManager()->ComputeValues();
        table = qobject_cast<TQMXAccountingTable *>(problem.ObjectManager()->FindObject(QStringLiteral("AT1")));
        for (int r = 0; r < kRows; ++r) {
            table->GetCell(0, r)->SetChosenItem(1 + (r + 1) % 3, false);
            for (int c = 3; c < kCols; c += 3)
                table->GetCell(c, r)->SetTypedText(QString::number((r + 1) * 100 + c * 7 - 500 + (r % 2)), false);
        }
        info.Control = &grid;
        info.NamedObject = table;
        grid.SetAutoSize(true);
        grid.SetTable(table);
        if (locked) {
            table->Grade(&info);
            table->LockInput(&info);
        }
    }
};

// state.range(0): the table locked after grading (1) or open (0).
void BM_AccountingGridRepaintAll(benchmark::State &state)
{
    Fixture f(state.range(0) != 0);
    QImage image(f.grid.ClientRect().size(), QImage::Format_ARGB32_Premultiplied);
    const QRegion all(QRect(QPoint(0, 0), image.size()));
    for (auto _ : state) {
        QPainter painter(&image);
        f.grid.PaintClient(painter, all);
    }
    state.counters["cells"] = kCols * kRows;
    state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_AccountingGridRepaintAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AccountingGridRebuild(benchmark::State &state)
{
    Fixture f(false);
    for (auto _ : state)
        f.grid.Rebuild();
    state.counters["cells"] = kCols * kRows;
}
BENCHMARK(BM_AccountingGridRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
