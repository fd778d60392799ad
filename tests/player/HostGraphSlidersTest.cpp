// The graph dialogs from the host program, on the example problems: a
// click on the coffee market opens the slider, a release animates the
// demand curve in eleven frames and "Reset Graph" brings it back; closing
// the control mid-animation leaves nothing running; a scatter of two data
// arrays is chosen and plotted in the data grapher.
#include "player/HostRunner.h"

#include <QImage>
#include <QJsonArray>
#include <QRect>
#include <QTemporaryDir>

using hostrunner::props;
using hostrunner::runHost;

namespace {

const QString kExamples = QStringLiteral(QB_SOURCE_DIR "/../examples/problems/");

int failures(const QList<QJsonObject> &lines)
{
    int n = 0;
    for (const QJsonObject &o : lines)
        n += o.contains(QStringLiteral("error")) ? 1 : 0;
    return n;
}

// Pixels of the demand curve's shift colour (fuchsia) in a picture.
int fuchsiaPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 200 && c.blue() > 200 && c.green() < 80;
        }
    return n;
}

} // namespace

TEST(HostGraphSliders, SliderAnimatesElevenFramesAndResetRestores)
{
    QTemporaryDir dir;
    const QString moved = dir.filePath("moved.png"), reset = dir.filePath("reset.png");
    QStringList args = hostrunner::script({"wait OnProblemLoaded", "click coffee", "text lblSelect",
                                           "prop sldParam0 maximum", "prop sldParam0 value", "slide sldParam0 15"});
    args << "--do" << "until frmInteractions animating false"
         << "--do" << "prop frmInteractions framesRun"
         << "--do" << "text lblValue0"
         << "--do" << ("shot " + moved)
         << "--do" << "click btnResetGraph"
         << "--do" << "prop sldParam0 value"
         << "--do" << "text lblValue0"
         << "--do" << ("shot " + reset) << kExamples + "tea-price-slider.qmx";
    const QList<QJsonObject> lines = runHost(args);
    EXPECT_EQ(failures(lines), 0) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(hostrunner::values(lines, "text", "lblSelect"), QStringList{"Demand for coffee"});
    EXPECT_EQ(props(lines, "sldParam0", "maximum"), QStringList{"20"});
    EXPECT_EQ(props(lines, "sldParam0", "value"), QStringList({"5", "5"}));
    EXPECT_EQ(props(lines, "frmInteractions", "framesRun"), QStringList{"11"});
    EXPECT_EQ(hostrunner::values(lines, "text", "lblValue0"), QStringList({"$7.50", "$2.50"}));
    // The moved curve shows in the shift colour until the reset.
    EXPECT_GT(fuchsiaPixels(QImage(moved)), 50);
    EXPECT_EQ(fuchsiaPixels(QImage(reset)), 0);
}

TEST(HostGraphSliders, ClosingMidAnimationLeavesNothingRunning)
{
    // The host closes the control (and with it the problem, the graph and
    // the dialog) while the curve is still moving.
    int exitCode = -1;
    const QStringList args = hostrunner::script({"wait OnProblemLoaded", "click coffee", "slide sldParam0 20",
                                                 "prop frmInteractions animating"})
                             << kExamples + "tea-price-slider.qmx";
    const QList<QJsonObject> lines = runHost(args, &exitCode);
    EXPECT_EQ(props(lines, "frmInteractions", "animating"), QStringList{"true"}) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(failures(lines), 0);
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().value("canUnloadNow").toBool());
}

TEST(HostGraphSliders, DataGrapherPlotsAScatterOfTwoArrays)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath("scatter.png");
    QStringList args = hostrunner::script({"wait OnProblemLoaded", "click macro", "click radScatter",
                                           "text cbxScatterX", "select cbxScatterX Unemployment rate (%)",
                                           "select cbxScatterY Inflation rate (%)", "click btnPlot"});
    args << "--do" << ("shot " + shot) << kExamples + "macro-data-grapher.qmx";
    const QList<QJsonObject> lines = runHost(args);
    EXPECT_EQ(failures(lines), 0) << hostrunner::dump(lines).toStdString();
    const QJsonObject list = hostrunner::answers(lines, "text").value(0);
    EXPECT_EQ(list.value("items").toArray().size(), 4); // "None" and three arrays
    EXPECT_TRUE(QImage(shot).width() > 0);
}

namespace {

QRect rectOf(const QString &text)
{
    const QStringList n = text.split(u',');
    return n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
}

} // namespace

// The slider window and the data grapher open beside the graph: they cover
// none of the question's answers (the field after the slider's graph, the
// choices after the data grapher's), on the screen as the student sees it.
TEST(HostGraphSliders, ToolWindowsOpenWhereTheyCoverNoAnswer)
{
    struct Case {
        const char *problem, *graph, *window, *answer;
    } cases[] = {{"tea-price-slider.qmx", "coffee", "frmInteractions", "slope"},
                 {"macro-data-grapher.qmx", "macro", "frmDataGrapher", "curve"}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString shot = dir.filePath("shot.png");
        QStringList args;
        for (const QString &line : {QStringLiteral("wait OnProblemLoaded"), QStringLiteral("click %1").arg(c.graph),
                                    QStringLiteral("prop %1 globalRect").arg(c.window),
                                    QStringLiteral("prop %1 globalRect").arg(c.answer), QStringLiteral("shot ") + shot})
            args << "--do" << line;
        args << kExamples + c.problem;
        const QList<QJsonObject> lines = runHost(args);
        EXPECT_EQ(failures(lines), 0) << c.problem << hostrunner::dump(lines).toStdString();
        const QRect window = rectOf(props(lines, c.window, "globalRect").value(0));
        const QRect answer = rectOf(props(lines, c.answer, "globalRect").value(0));
        ASSERT_FALSE(window.isEmpty()) << c.problem;
        ASSERT_FALSE(answer.isEmpty()) << c.problem;
        EXPECT_FALSE(window.intersects(answer)) << c.problem << ": window " << window.x() << ',' << window.y() << ' '
                                                << window.width() << 'x' << window.height() << ", answer " << answer.x()
                                                << ',' << answer.y();
    }
}
