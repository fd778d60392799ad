#include "problem/URL_Loader.h"

#include "common/WaitLimit.h"
#include "servers/StandInServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/net/NetSettings.h"
#include "platform/settings/RegistryStore.h"

using testsupport::StandInServer;

namespace {

class URLLoaderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = new StandInServer(QStringLiteral("course_server.py")); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        server->reset();
        RegistryStore::setRootFolder(settingsDir.path());
    }
    void TearDown() override { RegistryStore::setRootFolder({}); }

    static StandInServer *server;
    QTemporaryDir settingsDir;
};
StandInServer *URLLoaderTest::server = nullptr;

QJsonObject textReply(const QString &body, int status = 200)
{
    return {{"status", status}, {"headers", QJsonArray{QJsonArray{"Content-Type", "text/plain"}}}, {"body", body}};
}

// Blocking download of url with the given request; returns the code and
// fills body.
quint32 fetch(const QString &url, QByteArray &body, const THTTPRequestData &req = {},
              int timeout = testsupport::kWaitLimitSeconds)
{
    TURL_Loader loader;
    loader.SetURL(url);
    loader.OnHTTPRequestData = [req](TURL_Loader &, QString &m, QString &h, QByteArray &b) {
        m = req.Method;
        h = req.ExtraHeaders;
        b = req.RequestBody;
    };
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    const quint32 code = TURL_Loader::DownloadToStream(loader, &buf, timeout, false);
    body = buf.data();
    return code;
}

TEST_F(URLLoaderTest, MethodsHeadersAndBodiesReachTheServerAsSent)
{
    struct Case {
        QString method;
        QByteArray body;
        QString sentMethod;
        QByteArray sentBody;
    };
    const Case cases[] = {
        {"", "", "GET", ""},
        {"get", "ignored", "GET", ""},             // a body with GET is not sent
        {"post", "a=1&b=%20", "POST", "a=1&b=%20"}, // lower case still posts
        {"POST", "", "POST", ""},
        {"PUT", "x", "PUT", "x"},
        {"DELETE", "", "DELETE", ""},
        {"FROB", "payload", "FROB", "payload"}, // any other word is a custom verb
    };
    server->script("/echo", textReply("fine"));
    for (const Case &c : cases) {
        server->reset();
        server->script("/echo", textReply("fine"));
        QByteArray body;
        const THTTPRequestData req{c.method, "Content-Type: application/x-www-form-urlencoded\r\nX-Test: one two\r\n",
                                   c.body};
        EXPECT_EQ(fetch(server->url("/echo?k=v&z=%20%2B"), body, req), 0u) << c.method.toStdString();
        EXPECT_EQ(body, "fine");
        const QJsonArray log = server->log();
        ASSERT_EQ(log.size(), 1) << c.method.toStdString();
        const QJsonObject r = log[0].toObject();
        EXPECT_EQ(r["method"].toString(), c.sentMethod);
        EXPECT_EQ(r["path"].toString(), "/echo");
        EXPECT_EQ(r["query"].toString(), "k=v&z=%20%2B");
        EXPECT_EQ(StandInServer::header(r, "X-Test"), "one two");
        EXPECT_EQ(StandInServer::body(r), c.sentBody) << c.method.toStdString();
    }
}

TEST_F(URLLoaderTest, CookiesGoOnlyToConfiguredHosts)
{
    server->script("/c", textReply("ok"));
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    TURL_Loader loader;
    loader.Cookies = "a=1; b=2";
    loader.CookieHosts = {"http://127.0.0.1/course/"};
    loader.SetURL(server->url("/c"));
    EXPECT_EQ(TURL_Loader::DownloadToStream(loader, &buf, testsupport::kWaitLimitSeconds, false), 0u);
    // The same server under a name the configuration does not list.
    loader.SetURL(server->url("/c", "localhost"));
    EXPECT_EQ(TURL_Loader::DownloadToStream(loader, &buf, testsupport::kWaitLimitSeconds, false), 0u);

    const QJsonArray log = server->log();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].toObject()["cookies"].toArray(), (QJsonArray{"a=1", "b=2"}));
    EXPECT_TRUE(log[1].toObject()["cookies"].toArray().isEmpty());
}

TEST_F(URLLoaderTest, TimeOutAbortsAndRestoresTheLoader)
{
    // The reply would come long after the 1-second time-out: the download
    // can only end by giving up.
    server->script("/slow", QJsonObject{{"delay", 60.0}, {"body", "late"}});
    TURL_Loader loader;
    loader.SetURL(server->url("/slow"));
    loader.Synchronous = true;
    int ownHandlerCalls = 0;
    loader.OnDownloadToStream = [&](TURL_Loader &, quint32, QIODevice *, qint64) { ++ownHandlerCalls; };
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    const quint32 code = TURL_Loader::DownloadToStream(loader, &buf, 1, false);
    EXPECT_EQ(code, net::kErrAbort);
    EXPECT_TRUE(buf.data().isEmpty());
    EXPECT_TRUE(loader.Synchronous);
    EXPECT_FALSE(loader.IsBusy());
    ASSERT_TRUE(bool(loader.OnDownloadToStream));
    EXPECT_EQ(ownHandlerCalls, 0);
    loader.OnDownloadToStream(loader, 0, nullptr, 0);
    EXPECT_EQ(ownHandlerCalls, 1);
}

TEST_F(URLLoaderTest, TimeOutOfZeroOrLessUsesTheConfiguredDefault)
{
    TURL_Loader loader;
    QBuffer buf;
    const struct {
        int configured; // 0: nothing configured
        int asked;
        int used;
    } cases[] = {
        {0, 0, net::kDefaultTimeoutSeconds}, {0, 7, 7}, {5, 0, 5}, {5, -5, 5}, {5, 1, 1},
    };
    RegistryStore machine(RegistryHive::LocalMachine);
    for (const auto &c : cases) {
        if (c.configured)
            machine.writeInteger("Software\\Norvanta\\kestrin\\players", "timeout", c.configured);
        EXPECT_EQ(TURLLoaderHelper(loader, &buf, c.asked, false).TimeoutSeconds(), c.used)
            << c.configured << " " << c.asked;
    }
    // A download with the configured time-out is not given up at once.
    server->script("/quick", QJsonObject{{"body", "in time"}});
    for (int timeout : {0, -5}) {
        QByteArray body;
        EXPECT_EQ(fetch(server->url("/quick"), body, {}, timeout), 0u);
        EXPECT_EQ(body, "in time");
    }
}

TEST_F(URLLoaderTest, FailuresGiveNonZeroCodesAndKeepWhatArrived)
{
    server->script("/gone", textReply("no such page", 404));
    server->script("/drop", QJsonObject{{"drop", "before"}});
    server->script("/half", QJsonObject{{"drop", "after_headers"}, {"body", "0123456789"}});
    QByteArray body;
    EXPECT_EQ(fetch(server->url("/gone"), body), net::kErrDownloadFailure);
    EXPECT_EQ(body, "no such page");
    EXPECT_NE(fetch(server->url("/drop"), body), 0u);
    EXPECT_NE(fetch(server->url("/half"), body), 0u);
    EXPECT_EQ(fetch("not a url", body), net::kErrFail);
    EXPECT_EQ(fetch("ftp://127.0.0.1/x", body), net::kErrFail);
    EXPECT_EQ(fetch("http://127.0.0.1:1/closed", body), net::kErrCannotConnect);
}

TEST_F(URLLoaderTest, LocalFilesAreRead)
{
    QFile f(settingsDir.filePath("problem.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<problem/>");
    f.close();
    QByteArray body;
    EXPECT_EQ(fetch(QUrl::fromLocalFile(f.fileName()).toString(), body), 0u);
    EXPECT_EQ(body, "<problem/>");
    EXPECT_NE(fetch(QUrl::fromLocalFile(settingsDir.filePath("missing.xml")).toString(), body), 0u);
    // A post to a file is no success, and nothing writes the file.
    for (const char *verb : {"POST", "PUT"}) {
        THTTPRequestData post;
        post.Method = QString::fromLatin1(verb);
        post.RequestBody = "result=1";
        EXPECT_NE(fetch(QUrl::fromLocalFile(f.fileName()).toString(), body, post), 0u) << verb;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "<problem/>");
}

TEST_F(URLLoaderTest, ResponseHandlerGetsStatusAndHeaderText)
{
    server->script("/h", QJsonObject{{"status", 201},
                                     {"headers", QJsonArray{QJsonArray{"Content-Type", "image/gif"},
                                                            QJsonArray{"X-Extra", "v"}}},
                                     {"body", "GIF"}});
    TURL_Loader loader;
    loader.SetURL(server->url("/h"));
    quint32 status = 0;
    QString headers;
    int calls = 0;
    loader.OnHTTPResponse = [&](TURL_Loader &, quint32 code, const QString &text) {
        status = code;
        headers = text;
        ++calls;
    };
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    EXPECT_EQ(TURL_Loader::DownloadToStream(loader, &buf, testsupport::kWaitLimitSeconds, false), 0u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status, 201u);
    EXPECT_TRUE(headers.startsWith("HTTP/1.1 201 Created\r\n")) << headers.toStdString();
    EXPECT_TRUE(headers.contains("\r\nContent-Type: image/gif\r\n"));
    EXPECT_TRUE(headers.contains("\r\nX-Extra: v\r\n"));
}

TEST_F(URLLoaderTest, UrlIsKeptWhileBusyAndPlainDownloadsReportThroughEvents)
{
    server->script("/p", QJsonObject{{"delay", 0.3}, {"body", "plain data"}});
    TURL_Loader loader;
    loader.SetURL(server->url("/p"));
    QByteArray got;
    quint32 stopCode = 1;
    bool stopped = false;
    loader.OnDataRead = [&](TURL_Loader &, const char *d, qint64 n) { got.append(d, n); };
    loader.OnDownloadStop = [&](TURL_Loader &, quint32 code) {
        stopCode = code;
        stopped = true;
    };
    loader.StartDownload(false, nullptr);
    EXPECT_TRUE(loader.IsBusy());
    loader.SetURL(server->url("/other"));
    EXPECT_EQ(loader.URL(), server->url("/p"));
    // A blocking download on a busy loader is refused, not waited out.
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    EXPECT_EQ(TURL_Loader::DownloadToStream(loader, &buf, testsupport::kWaitLimitSeconds, false), net::kErrFail);
    // Waits for the stop report; the limit only keeps a broken download
    // from hanging the suite.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped; }, testsupport::kWaitLimitMs));
    EXPECT_EQ(stopCode, 0u);
    EXPECT_EQ(got, "plain data");
    EXPECT_FALSE(loader.IsBusy());
}

// A widget that counts the keys it is given.
class KeyCounter : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

TEST_F(URLLoaderTest, UserInputWaitsUntilTheDownloadEndsAndModalDisablesWindows)
{
    server->script("/w", QJsonObject{{"delay", 0.3}, {"body", "x"}});
    KeyCounter window;
    window.show();
    for (bool modal : {false, true}) {
        window.keys = 0;
        TURL_Loader loader;
        loader.SetURL(server->url("/w"));
        bool enabledDuring = true;
        int keysDuring = -1;
        loader.OnHTTPResponse = [&](TURL_Loader &, quint32, const QString &) {
            enabledDuring = window.isEnabled();
            QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            keysDuring = window.keys;
        };
        loader.OnDataRead = nullptr;
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        EXPECT_EQ(TURL_Loader::DownloadToStream(loader, &buf, testsupport::kWaitLimitSeconds, modal), 0u);
        EXPECT_EQ(enabledDuring, !modal);
        EXPECT_EQ(keysDuring, 0);
        EXPECT_TRUE(window.isEnabled());
        QCoreApplication::processEvents();
        EXPECT_EQ(window.keys, 1) << "modal " << modal;
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define QB_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_TEST_ASAN 1
#endif
#endif

#ifdef QB_TEST_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
long residentKiB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
#endif

// Memory the process holds now, in KiB. Under AddressSanitizer freed blocks
// wait in quarantine, so the resident set grows with all that was ever
// allocated; the allocator's count of live bytes is what is held there.
long heldKiB()
{
#ifdef QB_TEST_ASAN
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return residentKiB();
#endif
}

// A stream that keeps nothing: counts bytes and the largest single write,
// and samples the memory held as the data arrives.
class CountingDevice : public QIODevice
{
public:
    qint64 total = 0;
    qint64 largestWrite = 0;
    long peakHeld = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        total += len;
        largestWrite = std::max(largestWrite, len);
        peakHeld = std::max(peakHeld, heldKiB());
        return len;
    }
};

// A large body reaches the stream block by block, whatever serves it.
TEST_F(URLLoaderTest, LargeDownloadStreamsInBoundedBlocks)
{
    const qint64 size = 5 * 1024 * 1024;
    server->script("/big", QJsonObject{{"size", double(size)}});
    CountingDevice sink;
    sink.open(QIODevice::WriteOnly);
    TURL_Loader loader;
    loader.SetURL(server->url("/big"));
    EXPECT_EQ(TURL_Loader::DownloadToStream(loader, &sink, 30, false), 0u);
    EXPECT_EQ(sink.total, size);
    EXPECT_LE(sink.largestWrite, net::kReadBlockSize);
}

// What the loader itself holds while a large body goes through: one block.
// Read from a local file, so nothing but the loader sits between the body
// and the stream; over HTTP the network thread's read-ahead before the
// transport takes the bounded read buffer depends on how threads are
// scheduled, and would be measured with it.
TEST_F(URLLoaderTest, LargeDownloadHoldsOneBlockNotTheBody)
{
    const qint64 size = 5 * 1024 * 1024;
    QFile big(settingsDir.filePath("big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    const QByteArray chunk(1024 * 1024, 'x');
    for (qint64 left = size; left > 0; left -= chunk.size())
        big.write(chunk);
    big.close();
    QFile small(settingsDir.filePath("small.bin"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write(QByteArray(100000, 'y'));
    small.close();

    CountingDevice sink;
    sink.open(QIODevice::WriteOnly);
    TURL_Loader loader;
    // A first exchange sets up the network machinery; measure after it.
    loader.SetURL(QUrl::fromLocalFile(small.fileName()).toString());
    EXPECT_EQ(TURL_Loader::DownloadToStream(loader, &sink, 30, false), 0u);
    sink.total = 0;
    sink.largestWrite = 0;
    loader.SetURL(QUrl::fromLocalFile(big.fileName()).toString());
    const long before = heldKiB();
    sink.peakHeld = before;
    EXPECT_EQ(TURL_Loader::DownloadToStream(loader, &sink, 30, false), 0u);
    EXPECT_EQ(sink.total, size);
    EXPECT_LE(sink.largestWrite, net::kReadBlockSize);
    EXPECT_LT(sink.peakHeld - before, 3072) << "held " << before << " KiB before; well below the 5 MB that went through";
}

} // namespace
