// Drawing a figure of 500 elements (lines with arrows, rectangles, tilted
// ellipses, polygons, polylines, arcs and texts) into its control, from
// clearing the bitmap to the last element; the matrices are evaluated anew
// on every drawing, as the figure does each time its control is prepared.
#include "figure/FigureControl.h"
#include "figure/QMXFigure.h"
#include "platform/xml/XmlDom.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Creates the one application on the first call and hands back the same object afterwards. The
// platform variable is set before the constructor runs because Qt picks its platform plugin there;
// set later, it would have no effect.
QApplication &app()
{
    // These are static because QApplication keeps references to argc and argv, which must stay
    // valid for as long as it exists.
    static int argc = 1;
    static char name[] = "bench_figure_render";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}

// Builds the figure's XML from i alone, so each run draws the same picture. The kinds take turns
// by i % 7, and the remainders keep x within 20 to 759 and y within 20 to 559, inside the 800 x
// 600 figure. For i = 30 the kind is 2, an ellipse, at x = 390, y = 530, tilted by 150.
QByteArray figureText(int count, bool antialiased)
{
    QByteArray out = "<figure width=\"800\" height=\"600\" aashapes=\"" + QByteArray(antialiased ? "true" : "false") +
                     "\" aatext=\"" + QByteArray(antialiased ? "true" : "false") + "\">";
    for (int i = 0; i < count; ++i) {
        const QByteArray x = QByteArray::number(20 + (i * 37) % 740), y = QByteArray::number(20 + (i * 53) % 540);
        const QByteArray a = QByteArray::number((i * 17) % 360);
        switch (i % 7) {
        case 0:
            out += "<line originx=\"" + x + "\" originy=\"" + y + "\" angle=\"" + a +
                   "\" length=\"60\" arrows=\"arBoth\" thickness=\"2\"/>";
            break;
        case 1:
            out += "<rectangle originx=\"" + x + "\" originy=\"" + y + "\" angle=\"" + a +
                   "\" width=\"40\" height=\"25\" fill=\"fSolid\" backcolor=\"clYellow\" style=\"Dashed\"/>";
            break;
        case 2:
            out += "<ellipse originx=\"" + x + "\" originy=\"" + y + "\" insertx=\"0.5\" inserty=\"0.5\" angle=\"" + a +
                   "\" width=\"50\" height=\"20\" fill=\"fSolid\" backcolor=\"clAqua\"/>";
            break;
        case 3:
            out += "<polygon originx=\"" + x + "\" originy=\"" + y +
                   "\" width=\"30\" height=\"30\" fill=\"fSolid\" backcolor=\"clLime\"><point x=\"0\" y=\"0\"/><point "
                   "x=\"1\" y=\"0\"/><point x=\"0.5\" y=\"1\"/></polygon>";
            break;
        case 4:
            out += "<polyline originx=\"" + x + "\" originy=\"" + y +
                   "\" width=\"40\" height=\"20\"><point x=\"0\" y=\"0\"/><point x=\"0.3\" y=\"1\"/><point x=\"0.6\" "
                   "y=\"0\"/><point x=\"1\" y=\"1\"/></polyline>";
            break;
        case 5:
            out += "<arc originx=\"" + x + "\" originy=\"" + y + "\" width=\"30\" height=\"20\"/>";
            break;
        default:
            out += "<text originx=\"" + x + "\" originy=\"" + y + "\" insertx=\"0.5\" inserty=\"0.5\" value=\"P" +
                   QByteArray::number(i) + "\" fontname=\"Arial\" fontsize=\"9\"/>";
            break;
        }
    }
    return out + "</figure>";
}

// The XML is built and read before the loop, so only the drawing into one reused control is timed.
void BM_FigureRender500(benchmark::State &state)
{
    app();
    TQMXFigure figure;
    figure.ReadXml(xml::XmlDocument::parse(figureText(500, state.range(0) != 0)).documentElement());
    TFigureControl control;
    for (auto _ : state) {
        figure.DrawInto(control);
        benchmark::DoNotOptimize(control.Buffer().width());
    }
    // Looked at after the loop to keep the check out of the timing; a figure that reports a
    // drawing error then fails the benchmark instead of giving a misleading time.
    if (!figure.DrawError().isEmpty())
        state.SkipWithError(figure.DrawError().toStdString().c_str());
    // The 500 must match the count given to figureText, or the elements per second come out wrong.
    state.SetItemsProcessed(state.iterations() * 500);
    state.SetLabel(state.range(0) ? "anti-aliased" : "aliased");
}
BENCHMARK(BM_FigureRender500)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
