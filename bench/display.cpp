// Display of a problem with 50 answer controls in 3 frames, from the start of
// Display to the first paint of the page.
#include "problem/QMXInputObject.h"
#include "problem/QMXLayoutManager.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXProblem.h"
#include "display/QMXProblemView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_display";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

class BenchField : public TQMXInputObject
{
public:
    explicit BenchField(TQMXObjectHolder *holder) : TQMXInputObject(holder) { Tag = QStringLiteral("field"); }
    TQMXValue GetResponse() override { return {}; }
    TQMXValue GetOutput() override { return {}; }
    QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override
    {
        auto *e = new QLineEdit;
        e->resize(80, 22);
        return e;
    }

protected:
    TQMXGrade Judge(TQMXControlInfo *) override { return AllOrNothing(gcCorrect); }
};

// Three windows, one step each; 50 fields spread over them with text between.
// The last step shown holds the graded fields, the others their outputs, so
// every step is shown before the problem waits.
QByteArray problemText()
{
    QByteArray objects, windows, actions;
    QByteArray steps[3];
    for (int i = 0; i < 50; ++i) {
        objects += "<field name='F" + QByteArray::number(i) + "'/>";
        steps[i % 3] += "<text>Item " + QByteArray::number(i) +
                        ": enter the present value of the payment </text><control br='0' data=\"name='F" +
                        QByteArray::number(i) + (i % 3 ? ".output" : "") + "'\"/>";
    }
    for (int w = 0; w < 3; ++w) {
        windows += "<window name='w" + QByteArray::number(w) + "'><step name='s" + QByteArray::number(w) +
                   "'><rvxml><document>" + steps[w] + "</document></rvxml></step></window>";
        actions += "<display step='s" + QByteArray::number(2 - w) + "'/>";
    }
    return "<qmx version='4.1'><objects>" + objects + "</objects><windows>" + windows +
           "</windows><layout type='splittop'><frame window='w0'/><frame window='w1'/><frame window='w2'/></layout>"
           "<controller>" + actions + "</controller></qmx>";
}

void BM_DisplayFiftyControlsThreeFrames(benchmark::State &state)
{
    app();
    RegisterObjectCreator(TQMXObjectKind::Field, [](TQMXObjectHolder *h) -> TQMXNamedObject * { return new BenchField(h); });
    TQMXProblem problem;
    problem.LoadFromBytes(problemText());
    QPixmap target(1000, 700);
    int controls = 0;
    for (auto _ : state) {
        auto host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        auto *view = new TQMXProblemView(&problem, host.get());
        view->Display();
        host->render(&target); // the first paint
        controls = problem.ObjectManager()->GetControlCount();
    }
    state.counters["controls"] = controls;
}
BENCHMARK(BM_DisplayFiftyControlsThreeFrames)->Unit(benchmark::kMillisecond);

} // namespace
