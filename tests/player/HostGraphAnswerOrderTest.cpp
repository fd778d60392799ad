// Answers that live on a graph work wherever their control stands in the
// text: before the graph in the same step, after it, or in an earlier step
// of a problem that shows all its steps at once. A drawing answer snaps to
// the graph's own ticks (axes 0..10 with tick spacing 1: two clicks of the
// circle tool at (5,5) and (7,5) draw that circle), and a point answer
// starts at its start point snapped to its graph's ticks ((40.4, 100.3) on
// ticks of 10 and 20 is (40, 100)).
#include "player/HostRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The drawing graph g is 320 pixels square ("xlarge"): x = 5 is pixel
// column 160 and x = 7 column 217; y = 5 is row 158.
const char *const kProblem = R"(<?xml version="1.0" encoding="UTF-8"?>
<qmx version="4.1" unroll="%1">
  <objects>
    <xygraph name="g" size="xlarge">
      <xaxis min="0" max="10" tickspacing="1"/>
      <yaxis min="0" max="10" tickspacing="1"/>
    </xygraph>
    <sdgrapher name="G1" graph="g" snap="grid">
      <reqobject name="C" type="circle"/>
      <answer><object type="circle"><point x="5" y="5"/><point x="7" y="5"/></object></answer>
    </sdgrapher>
    <xygraph name="m" size="large">
      <xaxis min="0" max="80" tickspacing="10"/>
      <yaxis min="0" max="200" tickspacing="20"/>
    </xygraph>
    <xycursor name="XC1" graph="m" startx="40.4" starty="100.3">
      <points><pt x="40" y="100"/></points>
    </xycursor>
  </objects>
  <windows>
    <window name="main">
      <step name="One"><rvxml><document>%2</document></rvxml></step>
      <step name="Two"><rvxml><document>%3</document></rvxml></step>
    </window>
  </windows>
  <layout type="full"><frame window="main"/></layout>
  <controller><display step="One"/>%4</controller>
</qmx>
)";

const char *const kAnswers = R"(<text>Draw: </text><control br="0" data="name='G1'"/><text>Plot: </text><control br="0" data="name='XC1'"/>)";
const char *const kGraphs = R"(<control data="name='g'"/><control data="name='m'"/>)";

struct Order {
    const char *name;
    bool unroll;
    QString one, two; // the texts of the two steps
};

QString problemFor(const Order &order)
{
    const QString second = order.two.isEmpty() ? QString() : QStringLiteral(R"(<display step="Two"/>)");
    return QString::fromLatin1(kProblem)
        .arg(order.unroll ? QStringLiteral("1") : QStringLiteral("0"), order.one,
             order.two.isEmpty() ? QStringLiteral("<text>-</text>") : order.two, second);
}

} // namespace

TEST(HostGraphAnswerOrder, SnapAndStartPointDoNotDependOnWhereTheControlStands)
{
    const QString answers = QString::fromLatin1(kAnswers), graphs = QString::fromLatin1(kGraphs);
    const Order orders[] = {
        {"graphs first, one step", false, graphs + answers, {}},
        {"answers first, one step", false, answers + graphs, {}},
        {"answers a step before their graphs, unrolled", true, answers, graphs},
    };
    QTemporaryDir dir;
    for (const Order &order : orders) {
        SCOPED_TRACE(order.name);
        const QString path = dir.filePath(QStringLiteral("order.qmx"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(problemFor(order).toUtf8());
        file.close();
        const QList<QJsonObject> lines = hostrunner::runHost(
            {QStringLiteral("--size"), QStringLiteral("800x1000"), QStringLiteral("--do"),
             QStringLiteral("get ReviewData"), QStringLiteral("--do"), QStringLiteral("hover g 160,158"),
             QStringLiteral("--do"), QStringLiteral("click g 160,158"), QStringLiteral("--do"),
             QStringLiteral("hover g 217,158"), QStringLiteral("--do"), QStringLiteral("click g 217,158"),
             QStringLiteral("--do"), QStringLiteral("prop g drawing"), path});
        const QString log = hostrunner::dump(lines);
        EXPECT_EQ(hostrunner::props(lines, "g", "drawing").value(0), "circle 5,5 7,5") << log.toStdString();
        const QString saved = hostrunner::gets(lines, "ReviewData").value(0);
        EXPECT_EQ(hostrunner::attr(saved, QStringLiteral("<data valuex=\"([^\"]*)\" valuey=\"[^\"]*\" name=\"XC1\"")),
                  "40")
            << saved.toStdString();
        EXPECT_EQ(hostrunner::attr(saved, QStringLiteral("<data valuex=\"[^\"]*\" valuey=\"([^\"]*)\" name=\"XC1\"")),
                  "100")
            << saved.toStdString();
    }
}
