// Answers an author set up so that they can never be given (a choice list
// without choices, a point or a drawing on a graph the problem lacks) must
// not leave the student stuck with Check Answer disabled for good: the
// broken answer takes no part in "all answered", the rest of the problem is
// answered, checked and finished, and a problem with nothing else to answer
// says so and whom to tell.
#include "player/HostRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::runHost;

struct Broken {
    const char *what;
    const char *object; // the broken answer object, named X
};

const Broken kBroken[] = {
    {"multiple choice without choices", R"(<multchoice name="X"/>)"},
    {"fill-in without choices", R"(<fillin name="X" correct="0"/>)"},
    {"point answer on a missing graph", R"(<xycursor name="X" graph="market"><points><pt x="1" y="2"/></points></xycursor>)"},
    {"number-line answer on a missing line",
     R"(<nlcursor name="X" graph="NL9"><points><pt x="1" y="0"/></points></nlcursor>)"},
    {"drawing answer on a missing graph",
     R"(<sdgrapher name="X" graph="market"><reqobject name="S2" type="line"/></sdgrapher>)"},
};

// A problem with the broken answer and, when `withField`, a field f whose
// answer is 5.
QString problem(const Broken &b, bool withField)
{
    const QString field = withField ? QStringLiteral(R"(<field name="f" rule="numeric"><solution><expr>5</expr></solution></field>)")
                                    : QString();
    const QString fieldText =
        withField ? QStringLiteral(R"(<text>Two plus three: </text><control br="0" data="name='f'"/>)") : QString();
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<qmx version="4.1">
  <objects>%1%2</objects>
  <windows><window name="main"><step name="Question"><rvxml><document>
    <text>Pick one: </text><control br="0" data="name='X'"/>%3
  </document></rvxml></step></window></windows>
  <layout type="full"><frame window="main"/></layout>
  <controller><display step="Question"/></controller>
</qmx>)")
        .arg(QString::fromUtf8(b.object), field, fieldText);
}

QString write(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
}

QStringList valuesOf(const QList<QJsonObject> &lines, const char *verb, const char *name)
{
    QStringList out;
    for (const QJsonObject &o : lines)
        if (o.value(QLatin1String(verb)).toString() == QLatin1String(name))
            out << o.value(QStringLiteral("value")).toVariant().toString();
    return out;
}

TEST(HostStuckProblem, TheRestCanBeAnsweredCheckedAndFinished)
{
    QTemporaryDir dir;
    for (const Broken &b : kBroken) {
        SCOPED_TRACE(b.what);
        const QString file = write(dir, QStringLiteral("with-field.qmx"), problem(b, true));
        const auto lines = runHost({QStringLiteral("--do"), QStringLiteral("prop btnCheckAnswer enabled"),
                                    QStringLiteral("--do"), QStringLiteral("focus f"), QStringLiteral("--do"),
                                    QStringLiteral("type 5"), QStringLiteral("--do"),
                                    QStringLiteral("prop btnCheckAnswer enabled"), QStringLiteral("--do"),
                                    QStringLiteral("click btnCheckAnswer"), QStringLiteral("--do"),
                                    QStringLiteral("get ProblemState"), file});
        EXPECT_EQ(valuesOf(lines, "prop", "btnCheckAnswer"), QStringList({"false", "true"})) << dump(lines).toStdString();
        EXPECT_EQ(valuesOf(lines, "get", "ProblemState"), QStringList{"complete"}) << dump(lines).toStdString();
    }
}

TEST(HostStuckProblem, WithNothingElseToAnswerTheStudentIsTold)
{
    QTemporaryDir dir;
    for (const Broken &b : kBroken) {
        SCOPED_TRACE(b.what);
        const QString file = write(dir, QStringLiteral("alone.qmx"), problem(b, false));
        const auto lines = runHost({QStringLiteral("--do"), QStringLiteral("text lblStatus"), QStringLiteral("--do"),
                                    QStringLiteral("get ProblemState"), QStringLiteral("--do"),
                                    QStringLiteral("click btnCheckAnswer"), QStringLiteral("--do"),
                                    QStringLiteral("get ProblemState"), file});
        const QStringList status = valuesOf(lines, "text", "lblStatus");
        ASSERT_EQ(status.size(), 1) << dump(lines).toStdString();
        EXPECT_TRUE(status[0].contains(QStringLiteral("cannot be answered")) &&
                    status[0].contains(QStringLiteral("tell your instructor")))
            << status[0].toStdString();
        // It waits for the student instead of passing as answered, and Check
        // Answer says the same and finishes it, without credit.
        EXPECT_EQ(valuesOf(lines, "get", "ProblemState"), QStringList({"waitinginput", "complete"}))
            << dump(lines).toStdString();
        bool told = false;
        for (const QJsonObject &o : lines)
            told = told || ((o.contains(QStringLiteral("popup")) || o.contains(QStringLiteral("modalForm"))) &&
                            o.value(QStringLiteral("text")).toString().contains(QStringLiteral("cannot be answered")));
        EXPECT_TRUE(told) << dump(lines).toStdString();
    }
}

} // namespace
