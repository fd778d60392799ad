// A result the course server did not take survives the control: answered
// while the server is down, kept when the control closes, and posted exactly
// once by the next control, started with the server back up. A kept result
// of another student is never posted. (Each host run's data folder is this
// test's own.)
#include "servers/StandInServer.h"
#include "player/HostRunner.h"
#include "common/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::events;
using hostrunner::runHost;

class HostKeptPost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_oldDataHome); }

    QList<QJsonObject> run(const QString &user, const QStringList &actions)
    {
        QStringList args{QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit")),
                         QStringLiteral("--param"), QStringLiteral("ServerParams=user=") + user};
        for (const QString &a : actions)
            args << QStringLiteral("--do") << a;
        args << QStringLiteral("--screenshot") << m_shots.filePath(QStringLiteral("kept.png"))
             << testsupport::fixturePath(QStringLiteral("player/answer.qmx"));
        return runHost(args);
    }
    // The problem is answered and checked while the server is down; the
    // student chooses Try Later and closes the control.
    QByteArray answerWhileDown(const QString &user)
    {
        server.reset();
        server.script(QStringLiteral("/submit"),
                      {{QStringLiteral("status"), 503}, {QStringLiteral("body"), QStringLiteral("down")}});
        const auto lines = run(user, {QStringLiteral("answer 0"), QStringLiteral("type 5"), QStringLiteral("key Enter"),
                                      QStringLiteral("wait OnResultsPosted")});
        EXPECT_EQ(events(lines, "OnResultsPosted").size(), 1);
        const QList<QByteArray> tried = bodies();
        EXPECT_FALSE(tried.isEmpty());
        return tried.isEmpty() ? QByteArray() : tried.first();
    }
    QList<QByteArray> bodies()
    {
        QList<QByteArray> out;
        for (const QJsonValue &v : server.log())
            if (v.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/submit"))
                out << testsupport::StandInServer::body(v.toObject());
        return out;
    }
    void serverUp()
    {
        server.reset();
        server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    }

    testsupport::StandInServer server{QStringLiteral("course_server.py")};

private:
    QTemporaryDir m_dataHome;
    QTemporaryDir m_shots;
    QByteArray m_oldDataHome;
};

TEST_F(HostKeptPost, KeptResultIsPostedOnceAfterARestart)
{
    const QByteArray kept = answerWhileDown(QStringLiteral("7"));
    ASSERT_TRUE(kept.contains("&result=1&")) << kept.constData();

    serverUp();
    run(QStringLiteral("7"), {});
    const QList<QByteArray> sent = bodies();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], kept);

    // Nothing is left for a third start.
    serverUp();
    run(QStringLiteral("7"), {});
    EXPECT_TRUE(bodies().isEmpty());
}

TEST_F(HostKeptPost, KeptResultOfAnotherUserIsNotPosted)
{
    answerWhileDown(QStringLiteral("7"));
    serverUp();
    run(QStringLiteral("8"), {});
    EXPECT_TRUE(bodies().isEmpty());
    // The student it belongs to still gets it through.
    serverUp();
    run(QStringLiteral("7"), {});
    EXPECT_EQ(bodies().size(), 1);
}

} // namespace
