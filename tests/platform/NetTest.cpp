#include "common/WaitLimit.h"
#include "platform/net/CookieString.h"
#include "platform/net/HttpDownload.h"
#include "platform/net/NetErrors.h"
#include "platform/net/NetSettings.h"
#include "platform/settings/RegistryStore.h"

#include "servers/StandInServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::StandInServer;

namespace {

TEST(NetCookies, CookieStringSplitsIntoItems)
{
    struct Case {
        QString text;
        QStringList items;
        QByteArray header;
    };
    // Splitting and the header are two steps: blanks, semicolons and line breaks outside quotes
    // separate items, and of these just the ones with a name before "=" go into the header. So the
    // text after the line break becomes "X-Evil:" and "1", and neither is sent. Quotes around a
    // whole item are dropped, those around a value stay.
    const Case cases[] = {
        {"a=1; b=2", {"a=1", "b=2"}, "a=1; b=2"},
        {"a=1;b=2;;", {"a=1", "b=2"}, "a=1; b=2"},
        {"a=x y", {"a=x", "y"}, "a=x"}, // a blank splits; "y" names no cookie
        {"a=\"x y\"; b=2", {"a=\"x y\"", "b=2"}, "a=\"x y\"; b=2"},
        {"\"a=x y\"", {"a=x y"}, "a=x y"},
        {"a=1\r\nX-Evil: 1", {"a=1", "X-Evil:", "1"}, "a=1"},
        {"  ", {}, ""},
        {"=v; ok=1", {"=v", "ok=1"}, "ok=1"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(net::splitCookieString(c.text), c.items) << c.text.toStdString();
        EXPECT_EQ(net::cookieHeaderValue(c.text), c.header) << c.text.toStdString();
    }
}

TEST(NetCookies, HostsAreMatchedByName)
{
    // An entry may be a full address or a bare host. Scheme, port, path and letter case do not
    // count, but the host must match as a whole, so a longer name that merely begins with an
    // allowed one is refused. An empty list allows no host.
    const QStringList hosts{"http://Course.Example.org/player/", "127.0.0.1"};
    EXPECT_TRUE(net::hostAllowed("https://course.example.org:8443/x", hosts));
    EXPECT_TRUE(net::hostAllowed("http://127.0.0.1:5/x", hosts));
    EXPECT_FALSE(net::hostAllowed("http://evil.example.net/x", hosts));
    EXPECT_FALSE(net::hostAllowed("http://course.example.org.evil.net/x", hosts));
    EXPECT_FALSE(net::hostAllowed("not a url", hosts));
    EXPECT_FALSE(net::hostAllowed("http://127.0.0.1/x", {}));
}

TEST(NetSettings, DownloadTimeOutComesFromTheMachineHive)
{
    QTemporaryDir dir;
    // The root folder is shared by the whole process, so it points to a temporary folder for this
    // test and is reset at the end, before that folder is deleted.
    RegistryStore::setRootFolder(dir.path());
    RegistryStore machine(RegistryHive::LocalMachine);
    EXPECT_EQ(net::downloadTimeoutSeconds(), 60);
    machine.writeInteger(net::playersSettingsKey(), "timeout", 15);
    EXPECT_EQ(net::downloadTimeoutSeconds(), 15);
    // Zero, a negative number and text that is no number all fall back to the default of 60
    // seconds.
    for (const char *bad : {"0", "-3", "soon"}) {
        machine.writeString(net::playersSettingsKey(), "timeout", bad);
        EXPECT_EQ(net::downloadTimeoutSeconds(), 60) << bad;
    }
    RegistryStore::setRootFolder({});
}

// Runs one download to its stop report and returns the result code.
quint32 run(net::HttpDownload &d, const QString &url, const net::HttpRequestData &data = {})
{
    bool stopped = false;
    quint32 code = 1;
    // The callback is set before the start so that an early stop is not missed. It refers to
    // locals of this call, and the next run on the same object replaces it.
    d.onStop = [&](quint32 c) {
        code = c;
        stopped = true;
    };
    d.start(url, data);
    // The limit only keeps a broken download from hanging the suite.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stopped; }, testsupport::kWaitLimitMs));
    return code;
}

TEST(NetHttpDownload, CertificateErrorsFailClosed)
{
    StandInServer tls("course_server.py", {"--tls", QStringLiteral(QB_SERVERS_DIR "/selfsigned.pem")});
    tls.script("/secret", QJsonObject{{"body", "should not arrive"}});
    net::HttpDownload d(true);
    QByteArray got;
    d.onDataRead = [&](const char *p, qint64 n) { got.append(p, n); };
    const QString url = QStringLiteral("https://127.0.0.1:%1/secret").arg(tls.port());
    EXPECT_EQ(run(d, url), net::kErrSecurityProblem);
    EXPECT_TRUE(got.isEmpty());
    // Options asking to ignore security problems change nothing.
    d.setBindFlags(net::kBindIgnoreSecurityProblem);
    EXPECT_EQ(run(d, url), net::kErrSecurityProblem);
    // An empty log shows that both attempts ended before any request was sent, not just that the
    // body was held back.
    EXPECT_TRUE(tls.log().isEmpty());
}

TEST(NetHttpDownload, RedirectsNeverCarryCookiesToAnotherHost)
{
    StandInServer server("course_server.py");
    server.script("/target", QJsonObject{{"body", "arrived"}});
    server.script("/away", QJsonObject{{"status", 302}, {"headers", QJsonArray{QJsonArray{"Location", server.url("/target", "localhost")}}}});
    server.script("/near", QJsonObject{{"status", 302}, {"headers", QJsonArray{QJsonArray{"Location", server.url("/target")}}}});

    net::HttpDownload plain(true);
    EXPECT_EQ(run(plain, server.url("/away")), net::kOk); // no cookies: followed
    EXPECT_EQ(plain.stream()->bytesAvailable() + plain.stream()->pos(), 0); // own buffer emptied after the stop

    net::HttpDownload withCookies(true);
    withCookies.setCookies("session=s1");
    withCookies.setCookieHosts({"127.0.0.1"});
    EXPECT_EQ(run(withCookies, server.url("/near")), net::kOk);
    // With cookies set, a redirect to another host ends the download with an error; it is not
    // followed without them.
    EXPECT_EQ(run(withCookies, server.url("/away")), net::kErrRedirectFailed);

    // Each entry is the path and the first cookie received. The last "/away" has no "/target"
    // after it, which shows that the refused redirect never reached the other host name.
    QStringList seen;
    for (const auto &r : server.log())
        seen << r.toObject()["path"].toString() + ":" + r.toObject()["cookies"].toArray().toVariantList().value(0).toString();
    EXPECT_EQ(seen, (QStringList{"/away:", "/target:", "/near:session=s1", "/target:session=s1", "/away:session=s1"}));
}

} // namespace
