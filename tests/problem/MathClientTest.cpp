#include "common/WaitLimit.h"
#include "problem/MathClient.h"

#include "platform/settings/RegistryStore.h"
#include "servers/StandInServer.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using testsupport::StandInServer;

namespace {

// Also the key for scripting a reply: one set under this path answers text and picture requests
// alike, while a "text:" key names a single expression.
const QString kPath = QStringLiteral("/mathserver/MathServ");

class MathClientTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = new StandInServer(QStringLiteral("math_server.py")); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        server->reset();
        // The folder is new for each test, so a server address that one test writes to the
        // settings does not reach the next.
        RegistryStore::setRootFolder(settingsDir.path());
    }
    void TearDown() override { RegistryStore::setRootFolder({}); }

    // A client pointed at the stand-in.
    std::unique_ptr<TMathClient> client()
    {
        auto c = std::make_unique<TMathClient>();
        c->SetServerURL(server->url(kPath));
        c->TimeoutSeconds = testsupport::kWaitLimitSeconds;
        return c;
    }
    // Decoded query items of every request the stand-in saw.
    static QList<QList<QPair<QString, QString>>> queries()
    {
        // Items keep the order in which they were sent, so tests can compare them by position as
        // well as by value.
        QList<QList<QPair<QString, QString>>> out;
        for (const auto &r : server->log())
            out << QUrlQuery(r.toObject()["query"].toString()).queryItems(QUrl::FullyDecoded);
        return out;
    }

    static StandInServer *server;
    QTemporaryDir settingsDir;
};
StandInServer *MathClientTest::server = nullptr;

// A text address uses expr even when plotting is on, and leaves out the sizes, the font size and
// ivar. Sizes that are zero or negative are dropped, as is a blank source id. In the last row the
// width of -5 disappears and the height of 40 stays.
TEST_F(MathClientTest, EveryOptionGivesTheExactAddress)
{
    struct Case {
        bool plot, evaluate, ivar;
        int width, height, fontSize;
        QString srcId;
        QString text, image;
    };
    const QString s = "http://m/mathserver/MathServ";
    const QString e = "x%5E2%2B1"; // x^2+1
    const Case cases[] = {
        {false, false, false, 0, 0, 14, "", s + "?expr=" + e + "&form=input", s + "?expr=" + e + "&fontsize=14&ivar=no"},
        {false, true, true, 0, 0, 12, "", s + "?expr=" + e + "&evaluate=yes&form=input",
         s + "?expr=" + e + "&fontsize=12&evaluate=yes"},
        {true, false, false, 300, 0, 14, "Fin: 7", s + "?expr=" + e + "&form=input&srcid=Fin%3A%207",
         s + "?plot=" + e + "&width=300&fontsize=14&ivar=no&srcid=Fin%3A%207"},
        {true, true, true, 0, 200, 10, "   ", s + "?expr=" + e + "&evaluate=yes&form=input",
         s + "?plot=" + e + "&height=200&fontsize=10&evaluate=yes"},
        {true, false, true, -5, 40, 14, "", s + "?expr=" + e + "&form=input", s + "?plot=" + e + "&height=40&fontsize=14"},
    };
    for (const Case &c : cases) {
        TMathClient m;
        m.SetServerURL(s);
        m.SetPlot(c.plot);
        m.SetEvaluate(c.evaluate);
        m.IVar = c.ivar;
        m.SetPlotWidth(c.width);
        m.SetPlotHeight(c.height);
        m.FontSize = c.fontSize;
        m.SrcId = c.srcId;
        EXPECT_EQ(m.TextRequestURL("x^2+1"), c.text);
        EXPECT_EQ(m.ImageRequestURL("x^2+1"), c.image);
    }
    // Every byte but ASCII letters and digits is escaped; text is single-byte.
    EXPECT_EQ(TMathClient::EncodeValue(QString::fromUtf8("a b-_.~é\n")), "a%20b%2D%5F%2E%7E%E9%0A");
}

TEST_F(MathClientTest, DefaultAddressIsASetting)
{
    EXPECT_EQ(TMathClient().ServerURL(), "http://localhost/mathserver/MathServ");
    RegistryStore(RegistryHive::LocalMachine)
        .writeString("Software\\Norvanta\\kestrin\\players", "mathserverurl", "https://math.example.org/mathserver/MathServ");
    // A client made after the setting was written uses it; without one the localhost address
    // applies.
    EXPECT_EQ(TMathClient().ServerURL(), "https://math.example.org/mathserver/MathServ");
}

TEST_F(MathClientTest, TextRepliesAreCachedAndRewritten)
{
    // The reply writes powers of ten as *^, which the client turns into *10^: 3.14*^20 becomes
    // 3.14*10^20, and 2.*^-3 becomes 2.*10^-3.
    server->script("text:N[Pi*10^20]", QJsonObject{{"body", "3.14*^20 + 2.*^-3"}});
    auto m = client();
    m->SrcId = "Acct 101";
    EXPECT_EQ(m->RequestText("N[Pi*10^20]"), "3.14*10^20 + 2.*10^-3");
    EXPECT_FALSE(m->TextError());
    EXPECT_EQ(m->ResponseCode(), 200u);
    EXPECT_EQ(m->RequestText("N[Pi*10^20]"), "3.14*10^20 + 2.*10^-3"); // cached: no request
    EXPECT_EQ(queries().size(), 1);
    m->SetEvaluate(true); // an option change empties the caches
    m->RequestText("N[Pi*10^20]");
    const auto q = queries();
    ASSERT_EQ(q.size(), 2);
    using P = QPair<QString, QString>;
    EXPECT_EQ(q[0], (QList<P>{{"expr", "N[Pi*10^20]"}, {"form", "input"}, {"srcid", "Acct 101"}}));
    EXPECT_EQ(q[1], (QList<P>{{"expr", "N[Pi*10^20]"}, {"evaluate", "yes"}, {"form", "input"}, {"srcid", "Acct 101"}}));
}

// A new client behaves as if it already held the empty answer to an empty expression, so nothing
// is sent. After "a" the empty expression does go out, as the second query. ClearCache() brings
// back the first state, so the count stays at 2.
TEST_F(MathClientTest, EmptyExpressionIsSentOnlyAfterAnotherOne)
{
    auto m = client();
    EXPECT_EQ(m->RequestText(""), "");
    EXPECT_EQ(queries().size(), 0);
    m->RequestText("a");
    EXPECT_EQ(m->RequestText(""), "");
    const auto q = queries();
    ASSERT_EQ(q.size(), 2);
    EXPECT_EQ(q[1].value(0), (QPair<QString, QString>{"expr", ""}));
    m->ClearCache();
    m->RequestText("");
    EXPECT_EQ(queries().size(), 2);
}

TEST_F(MathClientTest, OnlyExactContentTypesAreAccepted)
{
    const QString notText = "Error: Math Server did not return text.";
    // The match is exact: even text/plain with a charset is refused. Each round uses a new client,
    // so no cached answer hides the check.
    for (const QString &type : {QString("text/plain; charset=utf-8"), QString("text/html"), QString("image/gif")}) {
        server->script(kPath, QJsonObject{{"headers", QJsonArray{QJsonArray{"Content-Type", type}}}, {"body", "1+1"}});
        auto m = client();
        EXPECT_EQ(m->RequestText("1+1"), notText) << type.toStdString();
        EXPECT_TRUE(m->TextError());
        // The picture request is skipped for image/gif because that type is the one it accepts.
        if (type != "image/gif") {
            EXPECT_EQ(m->RequestImage("1+1"), nullptr) << type.toStdString();
        }
    }
    // Unreachable server and a time-out give the same answers.
    TMathClient down;
    down.SetServerURL("http://127.0.0.1:1/mathserver/MathServ");
    EXPECT_EQ(down.RequestText("x"), notText);
    EXPECT_EQ(down.RequestImage("x"), nullptr);
    // The content type is an accepted one, so that only the time-out can cause the error.
    server->script(kPath, QJsonObject{{"delay", 60.0}, {"headers", QJsonArray{QJsonArray{"Content-Type", "text/plain"}}}, {"body", "late"}});
    auto slow = client();
    slow->TimeoutSeconds = 1;
    EXPECT_EQ(slow->RequestText("x"), notText);
}

TEST_F(MathClientTest, GifRepliesBecomeTransparentPictures)
{
    auto m = client();
    m->SetPlot(true);
    m->SetPlotWidth(120);
    const QImage *img = m->RequestImage("Sin[x]");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->size(), QSize(4, 3));
    EXPECT_EQ(qAlpha(img->pixel(0, 0)), 0);         // white row: transparent
    EXPECT_EQ(img->pixel(2, 1), qRgba(0, 0, 0, 255)); // black row stays
    // The same pointer comes back, so the picture belongs to the client and callers must not
    // delete it.
    EXPECT_EQ(m->RequestImage("Sin[x]"), img);        // cached
    EXPECT_EQ(m->RequestImage("  "), nullptr);        // blank: no request
    const auto q = queries();
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(q[0].value(0), (QPair<QString, QString>{"plot", "Sin[x]"}));
    EXPECT_EQ(q[0].value(1), (QPair<QString, QString>{"width", "120"}));

    // A reply that claims to be a GIF but is not decodes to no picture.
    server->script(kPath, QJsonObject{{"headers", QJsonArray{QJsonArray{"Content-Type", "image/gif"}}}, {"body", "GIF89a garbage"}});
    EXPECT_EQ(m->RequestImage("Cos[x]"), nullptr);
}

// A reply longer than the client reads is dropped past the cap and counts
// as no reply: the text is an error, the picture none (here a good picture
// followed by padding the decoder would otherwise skip).
TEST_F(MathClientTest, RepliesPastTheCapAreRefused)
{
    // One byte over the cap is the smallest reply that must be refused.
    const qint64 tooLong = TMathClient::kMaxReplyBytes + 1;
    server->script(kPath, QJsonObject{{"headers", QJsonArray{QJsonArray{"Content-Type", "text/plain"}}},
                                      {"size", double(tooLong)}});
    auto m = client();
    EXPECT_EQ(m->RequestText("x"), "Error: Math Server reply is too long.");
    EXPECT_TRUE(m->TextError());

    server->reset();
    QBuffer picture;
    picture.open(QIODevice::ReadWrite);
    m->Download(m->ImageRequestURL("y"), &picture);
    ASSERT_TRUE(picture.data().startsWith("GIF89a"));
    // Zeros fill the picture up to exactly one byte over the cap. The picture itself stays intact,
    // so only the length can be the reason for refusing it.
    const QByteArray padded = picture.data() + QByteArray(tooLong - picture.data().size(), '\0');
    server->script(kPath, QJsonObject{{"headers", QJsonArray{QJsonArray{"Content-Type", "image/gif"}}},
                                      {"body_b64", QString::fromLatin1(padded.toBase64())}});
    EXPECT_EQ(m->RequestImage("y"), nullptr);
    bool pending = false;
    // A new expression makes the client send a request instead of answering from its cache. The
    // refused reply must still raise ImageArrived, or a caller would wait forever; asking again
    // then gives no picture.
    m->RequestImageAsync("z", pending);
    ASSERT_TRUE(pending);
    QSignalSpy arrived(m.get(), &TMathClient::ImageArrived);
    ASSERT_TRUE(arrived.wait(10000));
    EXPECT_EQ(m->RequestImageAsync("z", pending), nullptr);
}

// Brackets are matched by depth, so the inner pair of HoldForm[Sin[x]] stays and only the
// wrapper's own pair turns into parentheses. A wrapper that is never closed is dropped with all
// that follows it: "HoldForm[a] - HoldForm[b" gives "(a) - ". A surplus "]" is left alone.
TEST(MathClientHoldForm, WrappersBecomeParentheses)
{
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"HoldForm[a + b]", "(a + b)"},
        {"2*HoldForm[Sin[x]]", "2*(Sin[x])"},
        {"x + HoldForm[", "x + "},
        {"HoldForm[a", ""},
        {"no wrapper [1]", "no wrapper [1]"},
        {"HoldForm[HoldForm[a]*b] + HoldForm[c]]", "((a)*b) + (c)]"},
        {"f[HoldForm[a], g[b]", "f[(a), g[b]"},
        {"HoldForm[a] - HoldForm[b", "(a) - "},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TMathClient::StripHoldForm(c.in), c.out) << c.in.toStdString();
    // Deep nesting from a hostile reply neither recurses nor overflows.
    const QString deep = QString("HoldForm[").repeated(200000) + "x" + QString("]").repeated(200000);
    EXPECT_EQ(TMathClient::StripHoldForm(deep), QString("(").repeated(200000) + "x" + QString(")").repeated(200000));
}

// The parentheses take in the function's name but not a number before it, so 2f[x]^2 becomes
// 2(f[x])^2. Nested powers are each wrapped: f[g[x]^2]^3 first gets (g[x])^2 inside, then the
// parentheses around the outer call.
TEST(MathClientFunctionPowers, PowersOfCallsAreParenthesized)
{
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"f[x]^2", "(f[x])^2"},
        {"Sin[x]^2 + Cos[y]^3", "(Sin[x])^2 + (Cos[y])^3"},
        {"2f[x]^2", "2(f[x])^2"},
        {"f[g[x]^2]^3", "(f[(g[x])^2])^3"},
        // A call without a name is wrapped from the start of the text.
        {"[a]^2 + [b]^3", "(([a])^2 + [b])^3"},
        {"ab[[x]^2]^3", "((ab[[x])^2])^3"},
        // Rewriting stops at a "]^" without its "[".
        {"x]^2 + f[y]^2", "x]^2 + f[y]^2"},
        {"f[x] + g[y]", "f[x] + g[y]"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TMathClient::ParenthesizeFunctionPowers(c.in), c.out) << c.in.toStdString();
    // A long reply has every power rewritten, however many there are.
    const QString many = QString("f[x]^2+").repeated(30000);
    EXPECT_EQ(TMathClient::ParenthesizeFunctionPowers(many), QString("(f[x])^2+").repeated(30000));
}

TEST_F(MathClientTest, ResponseHeadersAreLookedUpByName)
{
    server->script(kPath, QJsonObject{{"headers", QJsonArray{QJsonArray{"Content-Type", "text/plain"}, QJsonArray{"X-Math-Content-Type", "other"}}}, {"body", "1"}});
    auto m = client();
    // The headers are those of a reply, so a request has to come first.
    m->RequestText("1");
    EXPECT_EQ(m->GetResponseHeader("Content-Type"), "text/plain");
    EXPECT_EQ(m->GetResponseHeader("content-type"), "text/plain");
    // The whole name has to match: this header ends in Content-Type but must not be mistaken for
    // it.
    EXPECT_EQ(m->GetResponseHeader("X-Math-Content-Type"), "other");
    EXPECT_EQ(m->GetResponseHeader("Missing"), "");
}

} // namespace
