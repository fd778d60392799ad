// The drawing grapher from the host program on the supply-shift example
// (demand P = 180 - 2Q, supply P = 20 + 2Q, a tax of 40: the new supply is
// P = 60 + 2Q). The graph control is 320 x 320: Q = 0 is pixel column 41,
// Q = 40 column 172; P = 0 is row 290, P = 60 row 212, P = 140 row 107.
// Two clicks of the line tool draw a line, whose label "???" hangs below its
// upper end (the text from about column 177, row 112); a click on it offers
// the labels. Enter grades it; the review data keeps it and brings it back
// on the next visit; the last try freezes it.
#include "common/TestSupport.h"
#include "player/HostRunner.h"

#include <QJsonArray>
#include <QRect>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using hostrunner::gets;

// "x,y x,y" of the first line in the drawing's review element.
QString drawnLine(const QString &xml)
{
    const QRegularExpression point(QStringLiteral("<point x=\"([^\"]*)\" y=\"([^\"]*)\"/>"));
    const int at = int(xml.indexOf(QStringLiteral("name=\"G1\"")));
    if (at < 0)
        return QStringLiteral("<none>");
    QStringList points;
    for (auto it = point.globalMatch(xml.mid(at)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        points << m.captured(1) + u',' + m.captured(2);
    }
    return points.join(u' ');
}

// The result the control posted (its second argument; the first is the
// time spent).
QString posted(const QList<QJsonObject> &lines)
{
    const QJsonArray args = hostrunner::event(lines, "OnResultsPosted").value(QStringLiteral("args")).toArray();
    return args.size() == 2 ? args[1].toString() : QStringLiteral("<none>");
}

QStringList drawLine(int x1, int y1, int x2, int y2)
{
    return {QStringLiteral("hover market %1,%2").arg(x1).arg(y1), QStringLiteral("click market %1,%2").arg(x1).arg(y1),
            QStringLiteral("hover market %1,%2").arg(x2).arg(y2), QStringLiteral("click market %1,%2").arg(x2).arg(y2)};
}

// The line P = 2Q, right of the old supply curve, checked on both tries:
// the second locks it.
QStringList wrongLineTwice()
{
    QStringList script = drawLine(41, 290, 172, 185);
    script << QStringLiteral("key Enter") << QStringLiteral("click btnDone") << QStringLiteral("focus market")
           << QStringLiteral("key Enter");
    return script;
}

class HostDrawing : public hostrunner::CoursePageTest
{
protected:
    HostDrawing() : CoursePageTest(QStringLiteral(QB_EXAMPLES_DIR)) {}
    QList<QJsonObject> play(const QStringList &script)
    {
        return playFrom(QStringLiteral("/files/problems/supply-shift.qmx"), script);
    }
    // A new visit with the saved review data: the review data it gives.
    QString revisit(const QString &saved)
    {
        server.reset();
        acceptSubmits();
        serveSaved(saved);
        const QList<QJsonObject> lines = play({QStringLiteral("get ReviewData")});
        const QStringList back = hostrunner::gets(lines, "ReviewData");
        EXPECT_EQ(back.size(), 1) << hostrunner::dump(lines).toStdString();
        return back.value(0);
    }
};

} // namespace

TEST_F(HostDrawing, ARightLinePostsOneAndComesBackWithTheReviewData)
{
    acceptSubmits();
    serveSaved(QString());
    QStringList script = drawLine(41, 212, 172, 107);
    script << QStringLiteral("click market 182,118") << QStringLiteral("choose S2") << QStringLiteral("focus market")
           << QStringLiteral("get ReviewData") << QStringLiteral("key Enter");
    const QList<QJsonObject> first = play(script);
    const QStringList saved = gets(first, "ReviewData");
    ASSERT_EQ(saved.size(), 1) << hostrunner::dump(first).toStdString();
    EXPECT_EQ(drawnLine(saved[0]), "0,60 40,140");
    EXPECT_EQ(posted(first), "1");

    // The next visit takes the saved line back into the grapher's drawing
    // (the model grading reads, not the graph control): the review data it
    // writes again holds the same line.
    EXPECT_EQ(drawnLine(revisit(saved[0])), "0,60 40,140");
}

// Clicks with no move before them (a tap) draw at their own points, not
// where the pointer last moved.
TEST_F(HostDrawing, ClicksWithoutMovesDrawAtTheirPoints)
{
    acceptSubmits();
    serveSaved(QString());
    const QList<QJsonObject> lines = play({QStringLiteral("click market 41,212"), QStringLiteral("click market 172,107"),
                                           QStringLiteral("get ReviewData")});
    const QStringList saved = gets(lines, "ReviewData");
    ASSERT_EQ(saved.size(), 1) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(drawnLine(saved[0]), "0,60 40,140");
}

TEST_F(HostDrawing, WrongSideTwiceFreezesTheDrawing)
{
    acceptSubmits();
    serveSaved(QString());
    QStringList script = wrongLineTwice();
    // After the last try another line cannot be drawn.
    script << drawLine(41, 212, 172, 107) << QStringLiteral("get ReviewData");
    const QList<QJsonObject> lines = play(script);
    EXPECT_EQ(posted(lines), "0");
    const QStringList data = gets(lines, "ReviewData");
    ASSERT_EQ(data.size(), 1) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(drawnLine(data[0]), "0,0 40,80");
}

// Start Over clears the drawing and readies the line tool again, as the
// load did: two clicks draw a line at once, with no word to pick a tool.
TEST_F(HostDrawing, StartOverReadiesTheToolAgain)
{
    serveSaved(QString());
    QStringList script = drawLine(41, 290, 172, 185);
    script << QStringLiteral("click btnStartOver") << QStringLiteral("get ReviewData") << drawLine(41, 212, 172, 107)
           << QStringLiteral("get ReviewData");
    const QList<QJsonObject> lines = play(script);
    const QStringList saved = gets(lines, "ReviewData");
    ASSERT_EQ(saved.size(), 2) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(drawnLine(saved[0]), "");
    EXPECT_EQ(drawnLine(saved[1]), "0,60 40,140") << hostrunner::dump(lines).toStdString();
    for (const QJsonObject &o : lines)
        EXPECT_FALSE(o.contains(QStringLiteral("messageBox"))) << hostrunner::dump(lines).toStdString();
}

// Check with nothing drawn tells the student what is missing (not to fill
// in blue boxes, which a drawing has none of).
TEST_F(HostDrawing, CheckOnAnEmptyDrawingSaysNotEnoughObjects)
{
    acceptSubmits();
    serveSaved(QString());
    const QList<QJsonObject> lines = play({QStringLiteral("click btnCheckAnswer"), QStringLiteral("text frmPopupMsg")});
    const QStringList told = hostrunner::values(lines, "text", "frmPopupMsg");
    ASSERT_EQ(told.size(), 1) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(told[0].trimmed(), "Not enough objects have been drawn.");
}

// The graph's picture goes to the course server as a GIF file: once before
// and once after a line is drawn; the server names each, the page hears the
// names, and the second picture differs from the first along the line.
TEST_F(HostDrawing, GraphPictureIsUploadedAndNamed)
{
    serveSaved(QString());
    extraParams << QStringLiteral("EmailGraphURL=") + server.url(QStringLiteral("/graphs/upload"))
                << QStringLiteral("Cookies=sid=42");
    QStringList script{QStringLiteral("emailgraph market")};
    script << drawLine(41, 212, 172, 107) << QStringLiteral("emailgraph market");
    const QList<QJsonObject> lines = play(script);
    QStringList names;
    for (const QJsonObject &e : hostrunner::events(lines, "OnEmailGraph"))
        names << e.value(QStringLiteral("args")).toArray().at(0).toString();
    ASSERT_EQ(names, (QStringList{"graph1.gif", "graph2.gif"})) << hostrunner::dump(lines).toStdString();

    QList<QImage> pictures;
    for (const auto &v : server.log()) {
        const QJsonObject request = v.toObject();
        if (request[QStringLiteral("path")].toString() != QLatin1String("/graphs/upload"))
            continue;
        EXPECT_EQ(request[QStringLiteral("method")].toString(), "POST");
        EXPECT_EQ(testsupport::StandInServer::header(request, QStringLiteral("Content-Type")), "application/x-binary");
        EXPECT_TRUE(request[QStringLiteral("cookies")].toArray().contains(QStringLiteral("sid=42")));
        pictures << QImage::fromData(testsupport::StandInServer::body(request), "GIF");
    }
    ASSERT_EQ(pictures.size(), 2);
    ASSERT_FALSE(pictures[0].isNull());
    EXPECT_EQ(pictures[0].size(), pictures[1].size());
    // Along the drawn line (t from 0.2 to 0.8) the second picture has new
    // pixels near every point; away from it the two agree.
    for (double t : {0.2, 0.4, 0.6, 0.8}) {
        const QPoint at(int(std::lround(41 + t * (172 - 41))), int(std::lround(212 + t * (107 - 212))));
        bool changed = false;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                changed = changed || pictures[0].pixel(at + QPoint(dx, dy)) != pictures[1].pixel(at + QPoint(dx, dy));
        EXPECT_TRUE(changed) << "no line near " << at.x() << "," << at.y();
    }
    EXPECT_EQ(pictures[0].pixel(280, 60), pictures[1].pixel(280, 60));
}

// Addresses that are no course server are refused before anything is sent,
// and a server that takes the picture without naming it is a failure: the
// student is told, and the page hears of no picture.
TEST_F(HostDrawing, GraphUploadFailuresAreToldAndRaiseNoEvent)
{
    struct Case {
        QString address;
        const char *told;
        int requests;
    };
    server.script(QStringLiteral("/graphs/nameless"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    const Case cases[] = {
        {QStringLiteral("file:///tmp/graph.gif"), "only sent to an http or https address, not to \"file:///tmp/graph.gif\"",
         0},
        {QStringLiteral("ftp://127.0.0.1/graph.gif"), "only sent to an http or https address", 0},
        {server.url(QStringLiteral("/graphs/nameless")), "did not answer the name it was stored under", 1},
    };
    for (const Case &c : cases) {
        serveSaved(QString());
        extraParams = QStringList{QStringLiteral("EmailGraphURL=") + c.address};
        const QList<QJsonObject> lines = play({QStringLiteral("emailgraph market")});
        QString box;
        for (const QJsonObject &o : lines)
            if (o.contains(QStringLiteral("messageBox")))
                box = o[QStringLiteral("messageBox")].toString();
        EXPECT_TRUE(box.startsWith("Error posting graph image to server")) << box.toStdString();
        EXPECT_TRUE(box.contains(QLatin1String(c.told))) << box.toStdString();
        EXPECT_TRUE(hostrunner::events(lines, "OnEmailGraph").isEmpty());
        int requests = 0;
        for (const auto &v : server.log())
            requests += v.toObject()[QStringLiteral("path")].toString().startsWith(QLatin1String("/graphs/"));
        EXPECT_EQ(requests, c.requests) << c.address.toStdString();
        server.reset();
        server.script(QStringLiteral("/graphs/nameless"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    }
}

// The stand-alone grapher's E-mail command posts its drawing the same way.
TEST_F(HostDrawing, StandAloneGrapherEmailsItsDrawing)
{
    serveSaved(QString());
    extraParams << QStringLiteral("StandAloneGrapher=true")
                << QStringLiteral("EmailGraphURL=") + server.url(QStringLiteral("/graphs/upload"));
    const QList<QJsonObject> lines =
        play({QStringLiteral("click btnLine"), QStringLiteral("hover graph 80,300"), QStringLiteral("click graph 80,300"),
              QStringLiteral("hover graph 300,100"), QStringLiteral("click graph 300,100"),
              QStringLiteral("click MainMenu1 15,10"), QStringLiteral("choose E-mail")});
    const QList<QJsonObject> named = hostrunner::events(lines, "OnEmailGraph");
    ASSERT_EQ(named.size(), 1) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(named[0].value(QStringLiteral("args")).toArray().at(0).toString(), "graph1.gif");
    int pictures = 0;
    for (const auto &v : server.log()) {
        const QJsonObject request = v.toObject();
        if (request[QStringLiteral("path")].toString() == QLatin1String("/graphs/upload")) {
            ++pictures;
            EXPECT_FALSE(QImage::fromData(testsupport::StandInServer::body(request), "GIF").isNull());
        }
    }
    EXPECT_EQ(pictures, 1);
}

TEST_F(HostDrawing, ArrowStepsAndALabelTypedInPlaceAreGradedAndComeBack)
{
    acceptSubmits();
    serveSaved(QString());
    // P = 40 + 2Q, two snap steps of 10 below the right line.
    QStringList script = drawLine(41, 238, 172, 134);
    script << QStringLiteral("key Up") << QStringLiteral("key Up") << QStringLiteral("click market 182,118")
           << QStringLiteral("choose Type a Label...") << QStringLiteral("type s2") << QStringLiteral("key Enter")
           << QStringLiteral("get ReviewData") << QStringLiteral("key Enter");
    const QList<QJsonObject> first = play(script);
    const QStringList saved = gets(first, "ReviewData");
    ASSERT_EQ(saved.size(), 1) << hostrunner::dump(first).toStdString();
    EXPECT_EQ(drawnLine(saved[0]), "0,60 40,140") << "each arrow key steps by the snap";
    EXPECT_TRUE(saved[0].contains(QStringLiteral("label=\"s2\""))) << saved[0].toStdString();
    EXPECT_TRUE(saved[0].contains(QStringLiteral("labelrefpoint=\"1\""))) << saved[0].toStdString();
    EXPECT_EQ(posted(first), "1") << "labels are compared without case";

    const QString back = revisit(saved[0]);
    EXPECT_TRUE(back.contains(QStringLiteral("label=\"s2\""))) << back.toStdString();
}

// Once the last try has locked a wrong line, the palette has left the graph
// and resting the pointer on the grapher's mark shows the correct graph
// (the sample line P = 60 + 2Q up to Q = 30, labelled S2) beside the
// student's (P = 2Q); moving away hides it.
TEST_F(HostDrawing, LockedAnswerShowsTheCorrectGraphBesideTheStudentsOnHover)
{
    acceptSubmits();
    serveSaved(QString());
    QStringList script = wrongLineTwice();
    script << QStringLiteral("hover market") << QStringLiteral("prop frmGraphPalette visible") << QStringLiteral("hover G1") << QStringLiteral("prop frmSDGrapherHint visible")
           << QStringLiteral("prop HintCorrectGraph drawing") << QStringLiteral("prop HintStudentGraph drawing")
           << QStringLiteral("text lblStatic1") << QStringLiteral("text lblStatic2")
           << QStringLiteral("prop lblStatic1 font") << QStringLiteral("hover market")
           << QStringLiteral("prop frmSDGrapherHint visible");
    const QList<QJsonObject> lines = play(script);
    const QString log = hostrunner::dump(lines);
    EXPECT_EQ(hostrunner::values(lines, "prop", "frmGraphPalette"), QStringList{"false"}) << log.toStdString();
    EXPECT_EQ(hostrunner::values(lines, "prop", "frmSDGrapherHint"), (QStringList{"true", "false"})) << log.toStdString();
    EXPECT_EQ(hostrunner::values(lines, "prop", "HintCorrectGraph"), QStringList{"line 0,60 30,120 S2"});
    EXPECT_EQ(hostrunner::values(lines, "prop", "HintStudentGraph"), QStringList{"line 0,0 40,80"});
    EXPECT_EQ(hostrunner::values(lines, "text", "lblStatic1"), QStringList{"Correct answer:"});
    EXPECT_EQ(hostrunner::values(lines, "text", "lblStatic2"), QStringList{"Your answer:"});
    const QStringList font = hostrunner::values(lines, "prop", "lblStatic1");
    ASSERT_EQ(font.size(), 1) << log.toStdString();
    EXPECT_TRUE(font[0].startsWith(QLatin1String("Times New Roman,"))) << font[0].toStdString();
}

// The popup of the last try shows the correct graph and the student's whole,
// with no scroll bar: side by side where the page has room for both, one
// above the other on a page narrower than the two.
TEST_F(HostDrawing, TheLastTryPopupShowsBothGraphsWhole)
{
    struct Case {
        const char *size; // of the host window; empty: the default
        bool sideBySide;
    };
    for (const Case &c : {Case{"", true}, Case{"600x1000", false}}) {
        SCOPED_TRACE(c.size);
        hostOptions.clear();
        if (*c.size)
            hostOptions << QStringLiteral("--size") << QLatin1String(c.size);
        server.reset();
        acceptSubmits();
        serveSaved(QString());
        QStringList script = drawLine(41, 290, 172, 185);
        script << QStringLiteral("key Enter") << QStringLiteral("click btnDone") << QStringLiteral("focus market");
        for (const char *graph : {"G1.output", "G1.response"})
            script << QStringLiteral("modal prop %1 size").arg(QLatin1String(graph))
                   << QStringLiteral("modal prop %1 shownRect").arg(QLatin1String(graph))
                   << QStringLiteral("modal prop %1 globalRect").arg(QLatin1String(graph));
        script << QStringLiteral("modal prop frmPopupMsg hScroll") << QStringLiteral("modal prop frmPopupMsg vScroll")
               << QStringLiteral("modal shot %1 frmPopupMsg").arg(dir.filePath(QStringLiteral("final.png")))
               << QStringLiteral("modal click btnDone") << QStringLiteral("key Enter");
        const QList<QJsonObject> lines = play(script);
        const std::string log = hostrunner::dump(lines).toStdString();
        QList<QRect> placed;
        for (const char *graph : {"G1.output", "G1.response"}) {
            const QStringList shown = hostrunner::values(lines, "prop", graph);
            ASSERT_EQ(shown.size(), 3) << graph << log;
            EXPECT_NE(shown[0], "1,1") << graph;
            EXPECT_EQ((QStringLiteral("0,0,") + shown[0]).toStdString(), shown[1].toStdString()) << graph << log;
            const QStringList r = shown[2].split(u',');
            placed << QRect(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt());
        }
        if (c.sideBySide) {
            EXPECT_EQ(placed[0].top(), placed[1].top()) << log;
            EXPECT_GT(placed[1].left(), placed[0].right()) << log;
        } else {
            EXPECT_EQ(placed[0].left(), placed[1].left()) << log;
            EXPECT_GT(placed[1].top(), placed[0].bottom()) << log;
        }
        for (const char *bar : {"hScroll", "vScroll"})
            EXPECT_EQ(hostrunner::props(lines, "frmPopupMsg", bar).join(u';').toStdString(), "hidden") << bar;
    }
}

// A label that two required objects share, and that the label list names
// too, is offered once in the menu of a drawn object's label.
TEST(HostDrawingLabels, ASharedLabelIsOfferedOnce)
{
    QStringList args;
    for (const QString &c : drawLine(41, 212, 172, 107) + QStringList{QStringLiteral("click market 182,118"),
                                                                       QStringLiteral("text LabelChoices")})
        args << QStringLiteral("--do") << c;
    args << QStringLiteral(QB_FIXTURES_DIR "/player/shared-labels.qmx");
    const QList<QJsonObject> lines = hostrunner::runHost(args);
    QStringList offered;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("text")).toString() == QLatin1String("LabelChoices"))
            for (const QJsonValue &item : o.value(QStringLiteral("items")).toArray())
                offered << item.toString();
    EXPECT_EQ(offered, QStringList({"D", "S", "Type a Label..."})) << hostrunner::dump(lines).toStdString();
}

// The Help of the graph window, opened from the graph inside the problem,
// reaches the page as OnGraphHelp through the problem.
TEST_F(HostDrawing, GraphWindowHelpRaisesOnGraphHelp)
{
    serveSaved(QString());
    const QList<QJsonObject> lines = play({QStringLiteral("modal click btnHelp"), QStringLiteral("click zoom")});
    bool windowShown = false;
    for (const QJsonObject &o : lines)
        windowShown = windowShown || (o.value(QStringLiteral("modalForm")).toString() == QLatin1String("TfrmSDGrapher") &&
                                      o.value(QStringLiteral("shown")).toBool());
    EXPECT_TRUE(windowShown) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(hostrunner::events(lines, "OnGraphHelp").size(), 1) << hostrunner::dump(lines).toStdString();
}

// The grapher learning aide opens one stand-alone grapher per panel: a
// second click brings back the same window with its drawing; its Help and
// E-mail reach the page; once closed, the aide opens a new, empty one. With
// ShowGrapher off the aide is not offered.
TEST_F(HostDrawing, GrapherAideOpensOneWindowWithHelpAndEmail)
{
    serveSaved(QString());
    extraParams << QStringLiteral("EmailGraphURL=") + server.url(QStringLiteral("/graphs/upload"));
    const QList<QJsonObject> lines = play(
        {QStringLiteral("click btnLAGrapher"), QStringLiteral("click frmSAGrapher/btnLine"),
         QStringLiteral("hover frmSAGrapher/graph 80,300"), QStringLiteral("click frmSAGrapher/graph 80,300"),
         QStringLiteral("hover frmSAGrapher/graph 300,100"), QStringLiteral("click frmSAGrapher/graph 300,100"),
         QStringLiteral("click btnLAGrapher"), QStringLiteral("prop frmSAGrapher/graph drawing"),
         QStringLiteral("click frmSAGrapher/btnHelp"), QStringLiteral("click frmSAGrapher/MainMenu1 15,10"),
         QStringLiteral("choose E-mail"), QStringLiteral("click frmSAGrapher/btnClose"),
         QStringLiteral("click btnLAGrapher"), QStringLiteral("prop frmSAGrapher/graph drawing")});
    const QString log = hostrunner::dump(lines);
    const QStringList drawing = hostrunner::values(lines, "prop", "frmSAGrapher/graph");
    ASSERT_EQ(drawing.size(), 2) << log.toStdString();
    EXPECT_TRUE(drawing[0].startsWith(QLatin1String("line "))) << drawing[0].toStdString();
    EXPECT_EQ(drawing[1], "");
    EXPECT_EQ(hostrunner::events(lines, "OnGraphHelp").size(), 1) << log.toStdString();
    const QList<QJsonObject> named = hostrunner::events(lines, "OnEmailGraph");
    ASSERT_EQ(named.size(), 1) << log.toStdString();
    EXPECT_EQ(named[0].value(QStringLiteral("args")).toArray().at(0).toString(), "graph1.gif");

    extraParams = QStringList{QStringLiteral("ShowGrapher=false")};
    const QList<QJsonObject> hidden = play({QStringLiteral("text btnLAGrapher")});
    ASSERT_EQ(hostrunner::answers(hidden, "text").size(), 1) << hostrunner::dump(hidden).toStdString();
    EXPECT_FALSE(hostrunner::answers(hidden, "text")[0].value(QStringLiteral("visible")).toBool());
}

// Enter on the graph while nothing is drawn opens the graph window to draw
// in; Check on the same empty drawing says what is missing (above).
TEST_F(HostDrawing, EnterOnAnEmptyDrawingOpensTheGraphWindow)
{
    serveSaved(QString());
    const QList<QJsonObject> lines = play({QStringLiteral("focus market"), QStringLiteral("key Enter")});
    QStringList forms;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("modalForm")))
            forms << o.value(QStringLiteral("modalForm")).toString();
    EXPECT_EQ(forms, QStringList{"TfrmSDGrapher"}) << hostrunner::dump(lines).toStdString();
    EXPECT_TRUE(hostrunner::values(lines, "text", "frmPopupMsg").isEmpty());
}

// A problem that shows all its steps at once, asking for the drawing in a
// step before the graph's: the graph still takes the drawing.
TEST(HostUnrolledDrawing, TwoClicksDrawALineOnAGraphPlacedAfterItsGrapher)
{
    QStringList args{QStringLiteral("--size"), QStringLiteral("700x900")};
    const QStringList script = drawLine(41, 212, 172, 107) << QStringLiteral("get ReviewData");
    for (const QString &c : script)
        args << QStringLiteral("--do") << c;
    args << testsupport::fixturePath(QStringLiteral("player/unrolled-drawing.qmx"));
    const QList<QJsonObject> lines = hostrunner::runHost(args);
    const QStringList saved = gets(lines, "ReviewData");
    ASSERT_EQ(saved.size(), 1) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(drawnLine(saved[0]), "0,60 40,140") << saved[0].toStdString();
}
