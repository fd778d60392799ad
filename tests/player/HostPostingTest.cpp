// qbhost against the loopback course server: a page's SubmitTest call is
// posted, and the host logs OnResultsPosted and OnSubmitTest.
#include "../servers/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QList<QJsonObject> runHost(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QB_QBHOST_PROGRAM), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    QList<QJsonObject> lines;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

QJsonObject event(const QList<QJsonObject> &lines, const char *name)
{
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("event")).toString() == QLatin1String(name))
            return o;
    return {};
}

TEST(HostPosting, SubmitTestIsPostedAndReported)
{
    testsupport::StandInServer server(QStringLiteral("course_server.py"));
    server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    QTemporaryDir dir;
    const auto lines = runHost({QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit")),
                                QStringLiteral("--param"), QStringLiteral("ServerParams=user=7"),
                                QStringLiteral("--do"), QStringLiteral("call SubmitTest"),
                                QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("x.png"))});
    const QJsonObject posted = event(lines, "OnResultsPosted");
    ASSERT_FALSE(posted.isEmpty());
    EXPECT_EQ(posted.value(QStringLiteral("args")).toArray().at(1).toString(), QStringLiteral("1000"));
    EXPECT_FALSE(event(lines, "OnSubmitTest").isEmpty());
    const QJsonArray log = server.log();
    ASSERT_EQ(log.size(), 1);
    const QByteArray body = testsupport::StandInServer::body(log[0].toObject());
    EXPECT_TRUE(body.startsWith("user=7&sId=-1&exerciseId=-1&time=")) << body.constData();
    EXPECT_TRUE(body.endsWith("&result=1000&plaintext=1")) << body.constData();
}

} // namespace
