// qbhost end to end: the example host page is played offscreen, events and
// script results come out as JSON lines, and the control is rendered.
#include "player/HostRunner.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::runHost;

TEST(HostProgram, PlaysTheExampleHostPageOffscreen)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("control.png"));
    int rc = -1;
    const auto lines = runHost({QStringLiteral("--page"), QStringLiteral(QB_EXAMPLES_DIR "/host-page.html"),
                                QStringLiteral("--do"), QStringLiteral("get BannerTitle"),
                                QStringLiteral("--do"), QStringLiteral("get TimeLimit"),
                                QStringLiteral("--do"), QStringLiteral("put SubmitURL http://127.0.0.1/post"),
                                QStringLiteral("--do"), QStringLiteral("answer ok"),
                                QStringLiteral("--do"), QStringLiteral("call ShowVarList"),
                                QStringLiteral("--do"), QStringLiteral("call StartOver"),
                                QStringLiteral("--do"), QStringLiteral("call GetMeta title"),
                                QStringLiteral("--size"), QStringLiteral("800x600"),
                                QStringLiteral("--screenshot"), png},
                               &rc);
    EXPECT_EQ(rc, 0) << "every script call succeeded";
    auto find = [&](const QString &key, const QString &value) {
        for (const QJsonObject &o : lines)
            if (o.value(key).toString() == value)
                return o;
        return QJsonObject();
    };
    // Character references of the page are decoded; values were coerced.
    EXPECT_EQ(find(QStringLiteral("get"), QStringLiteral("BannerTitle")).value(QStringLiteral("value")).toString(),
              QStringLiteral("Introduction to Finance & Accounting"));
    EXPECT_EQ(find(QStringLiteral("get"), QStringLiteral("TimeLimit")).value(QStringLiteral("value")).toInt(), 1800);
    EXPECT_EQ(find(QStringLiteral("messageBox"), QStringLiteral("Answers can only be displayed during preview."))
                  .value(QStringLiteral("answer")).toInt(), 1);
    EXPECT_EQ(find(QStringLiteral("call"), QStringLiteral("StartOver")).value(QStringLiteral("result")).toString(),
              QStringLiteral("0x00000000"));
    // The page's Source, a file beside the page, was loaded and shown.
    EXPECT_EQ(find(QStringLiteral("call"), QStringLiteral("GetMeta")).value(QStringLiteral("value")).toString(),
              QStringLiteral("Present value of a single payment"));
    EXPECT_FALSE(find(QStringLiteral("event"), QStringLiteral("OnProblemLoaded")).isEmpty());
    EXPECT_FALSE(find(QStringLiteral("event"), QStringLiteral("OnActivate")).isEmpty());
    EXPECT_FALSE(find(QStringLiteral("event"), QStringLiteral("OnDestroy")).isEmpty());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().value(QStringLiteral("canUnloadNow")).toBool());
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 600));
}

TEST(HostProgram, RefusesAPageWithoutAnObject)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("empty.html"));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><!-- <object></object> --></body></html>");
    f.close();
    const QString shot = dir.filePath(QStringLiteral("x.png"));
    int rc = -1;
    QByteArray error;
    const auto lines = runHost({QStringLiteral("--page"), page, QStringLiteral("--screenshot"), shot}, &rc, hostrunner::kHostLimitMs, &error);
    EXPECT_EQ(rc, 1);
    // It says why, and no control was made: no event, no picture.
    EXPECT_TRUE(QString::fromUtf8(error).split(u'\n').contains(
        QStringLiteral("qbhost: %1: the page has no <object> element").arg(page)))
        << error.constData();
    EXPECT_TRUE(lines.isEmpty()) << hostrunner::dump(lines).toStdString();
    EXPECT_FALSE(QFile::exists(shot));
}

// A page written by hand: the object in a comment is not the page's; tag
// and attribute names in any case; values quoted either way or not at all;
// the first of two values counts; references decoded unless they name
// nothing.
TEST(HostProgram, ReadsTheObjectAndParamsOfAHandWrittenPage)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body>\n"
            "<!-- <object classid=\"clsid:00000000-0000-0000-0000-000000000000\">\n"
            "     <param name=\"BannerTitle\" value=\"from a comment\"></object> -->\n"
            "<OBJECT id=player width=1024 CLASSID='clsid:9D997529-4782-4B80-8F5B-D726E6EA311A'>\n"
            "  <PARAM NAME=BannerTitle VALUE='Caf&#xe9; &AMP; &#169; &bogus; &#0; &#x110000; A&lt;B'>\n"
            "  <param name=\"ServerParams\" value = \"a=1&amp;b=2\" value=\"second\">\n"
            "  <parameter name=\"ServerParams\" value=\"not a param\">\n"
            "  <param name=\"Cookies\" value=k=v>\n"
            "</object >\n"
            "<param name=\"Cookies\" value=\"after the object\">\n"
            "</body></html>");
    f.close();
    int rc = -1;
    const auto lines = runHost({QStringLiteral("--page"), page, QStringLiteral("--do"), QStringLiteral("get BannerTitle"),
                                QStringLiteral("--do"), QStringLiteral("get ServerParams"), QStringLiteral("--do"),
                                QStringLiteral("get Cookies"), QStringLiteral("--screenshot"),
                                dir.filePath(QStringLiteral("x.png"))},
                               &rc);
    EXPECT_EQ(rc, 0) << hostrunner::dump(lines).toStdString();
    QMap<QString, QString> got;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("get")))
            got[o.value(QStringLiteral("get")).toString()] = o.value(QStringLiteral("value")).toString();
    EXPECT_EQ(got.value(QStringLiteral("BannerTitle")),
              QStringLiteral("Caf\u00e9 & \u00a9 &bogus; &#0; &#x110000; A<B"));
    EXPECT_EQ(got.value(QStringLiteral("ServerParams")), QStringLiteral("a=1&b=2"));
    EXPECT_EQ(got.value(QStringLiteral("Cookies")), QStringLiteral("k=v"));
}

// `wait` sees an event raised before it (here while the problem loaded),
// takes each event once, and fails after its safety limit instead of hanging
// when the event does not come.
TEST(HostProgram, WaitTakesEachEventOnceAndFailsPastItsLimit)
{
    QTemporaryDir dir;
    int rc = -1;
    const auto lines = runHost({QStringLiteral("--do"), QStringLiteral("wait OnProblemLoaded"),
                                QStringLiteral("--do"), QStringLiteral("wait onproblemloaded 300"),
                                QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("x.png")),
                                QStringLiteral(QB_FIXTURES_DIR "/player/answer.qmx")},
                               &rc);
    QList<QJsonObject> waits;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("wait")))
            waits << o;
    ASSERT_EQ(waits.size(), 2);
    EXPECT_TRUE(waits[0].value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(waits[1].value(QStringLiteral("error")).toString(), QStringLiteral("timed out"));
    EXPECT_EQ(rc, 3) << "a failed command fails the run";
}

// On a machine without a display, help and argument errors are answered
// without one, and a run goes offscreen instead of aborting.
TEST(HostProgram, RunsWithoutADisplay)
{
    struct Run {
        QStringList args;
        int exitCode;
        const char *output;
    };
    const Run runs[] = {
        {{QStringLiteral("--help")}, 0, "Usage: qbhost"},
        {{QStringLiteral("--bogus")}, 2, "unknown option --bogus"},
        {{QStringLiteral("--page")}, 2, "--page needs a value"},
        {{QStringLiteral("--size"), QStringLiteral("wide")}, 2, "--size wants WxH"},
        {{QStringLiteral("--do"), QStringLiteral("resize 0x600"), QStringLiteral(QB_EXAMPLES_DIR "/problems/present-value.qmx")},
         3, "wants WxH"},
        {{QStringLiteral("--do"), QStringLiteral("call GetMeta title"), QStringLiteral(QB_EXAMPLES_DIR "/problems/present-value.qmx")},
         0, "Present value of a single payment"},
    };
    for (const Run &r : runs) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QB_QBHOST_PROGRAM), r.args);
        ASSERT_TRUE(p.waitForFinished(hostrunner::kHostLimitMs));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), r.exitCode);
        const QString output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_TRUE(output.contains(QLatin1String(r.output))) << output.toStdString();
    }
}

// An author checking a problem: every load prints the problem's diagnostics
// (none for a clean one), and a file that is not there is named as missing.
TEST(HostProgram, PrintsTheProblemsMessagesAfterEveryLoad)
{
    QTemporaryDir dir;
    auto messagesOf = [&](const QString &source) {
        const auto lines = runHost({QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("x.png")), source});
        QList<QJsonObject> found;
        QStringList boxes;
        for (const QJsonObject &o : lines) {
            if (o.contains(QStringLiteral("problemMessages")))
                found << o;
            if (o.contains(QStringLiteral("messageBox")))
                boxes << o.value(QStringLiteral("messageBox")).toString();
        }
        return std::make_pair(found, boxes);
    };
    auto [misspelt, noBoxes] = messagesOf(QStringLiteral(QB_FIXTURES_DIR "/player/misspelt.qmx"));
    ASSERT_EQ(misspelt.size(), 1);
    EXPECT_EQ(misspelt[0].value(QStringLiteral("problemMessages")).toVariant().toStringList(),
              QStringList({QStringLiteral("[Unknown Element]"), QStringLiteral("objectz")}));
    EXPECT_TRUE(noBoxes.isEmpty());

    auto [clean, none] = messagesOf(QStringLiteral(QB_EXAMPLES_DIR "/problems/present-value.qmx"));
    ASSERT_EQ(clean.size(), 1);
    EXPECT_TRUE(clean[0].value(QStringLiteral("problemMessages")).toArray().isEmpty());

    const QString missing = dir.filePath(QStringLiteral("missing.qmx"));
    auto [nothing, boxes] = messagesOf(missing);
    EXPECT_TRUE(nothing.isEmpty()) << "no load took place";
    EXPECT_EQ(boxes, QStringList(QStringLiteral("File not found: ") + missing));
}

// Mistakes that show only while the problem runs reach the author too: a
// page with nothing to show is named at the load, and a plot that cannot be
// drawn is logged when the graph draws, and so is a table cell whose amount
// cannot be worked out.
TEST(HostProgram, PrintsAnEmptyPageAndWhatTheProblemLogsWhileItRuns)
{
    QTemporaryDir dir;
    auto keyed = [&](const char *fixture, const QString &key) {
        QStringList found;
        for (const QJsonObject &o : runHost({QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("x.png")),
                                             QStringLiteral(QB_FIXTURES_DIR) + QLatin1Char('/') + QLatin1String(fixture)})) {
            const QJsonValue v = o.value(key);
            if (v.isArray())
                found << v.toVariant().toStringList();
            else if (v.isString())
                found << v.toString();
        }
        return found;
    };
    EXPECT_EQ(keyed("player/no-controller.qmx", QStringLiteral("problemMessages")),
              QStringList(QStringLiteral("[Warning] The problem's controller displays no step: the problem is "
                                         "complete as soon as it opens.")));
    // The load names the missing variable already; the run says which plot fails.
    EXPECT_EQ(keyed("player/broken-plot.qmx", QStringLiteral("problemMessages")),
              QStringList(QStringLiteral("[Warning] XY graph <g>: fx=\"~nosuch*x\" of <plot> names <nosuch>, which is "
                                         "not an object of the problem.")));
    EXPECT_EQ(keyed("player/broken-plot.qmx", QStringLiteral("problemLog")),
              QStringList({QStringLiteral("Error creating graph plot <f(x)=~nosuch*x> for graph g."),
                           QStringLiteral("Variable <nosuch> does not exist.")}));
    // An amount cell of an accounting table that names a missing variable
    // shows "!!ERROR": the log says which cell and why.
    const QStringList cellLog = keyed("player/broken-cell.qmx", QStringLiteral("problemLog"));
    ASSERT_EQ(cellLog.size(), 2) << cellLog.join(u'\n').toStdString();
    EXPECT_EQ(cellLog[0], QStringLiteral("Error evaluating cell B1 of table AT1."));
    EXPECT_TRUE(cellLog[1].contains(QStringLiteral("nosuch"))) << cellLog[1].toStdString();
}

// A wrong answer opens the feedback popup; the problem text under it is
// still drawn in a picture taken right then, and so is the popup's text.
TEST(HostProgram, ProblemTextStaysDrawnWhenAPopupOpens)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.png")), popup = dir.filePath(QStringLiteral("popup.png"));
    int rc = -1;
    runHost({QStringLiteral("--do"), QStringLiteral("type 5"), QStringLiteral("--do"), QStringLiteral("click btnCheckAnswer"),
             QStringLiteral("--do"), QStringLiteral("shot ") + popup + QStringLiteral(" frmPopupMsg"),
             QStringLiteral("--screenshot"), page, QStringLiteral(QB_EXAMPLES_DIR "/problems/present-value.qmx")},
            &rc);
    EXPECT_EQ(rc, 0);
    auto darkIn = [](const QImage &image, const QRect &area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    const QImage shot(page);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(darkIn(shot, QRect(20, 45, 400, 50)), 200) << "the problem's lines are drawn";
    const QImage box(popup);
    ASSERT_FALSE(box.isNull());
    EXPECT_GT(darkIn(box, QRect(0, 51, box.width(), box.height() - 51 - 38)), 50) << "the popup's text is drawn";
}

} // namespace
