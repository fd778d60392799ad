/*
 * Exercises TQMXMathImage against a scripted host and a scripted server. In the server tests
 * CreateControl makes the widget and PrepareControl expands Expr through the host, sends it to the
 * server and fills the widget with converted text, a picture or an error message. The server's log
 * is then read back to show which requests were made and in what order. One server process object
 * serves the whole suite, so the tests depend on SetUp resetting it and pointing the host at its
 * address.
 */
#include "problem/MathClient.h"
#include "problem/MathImage.h"

#include "platform/settings/RegistryStore.h"
#include "servers/StandInServer.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::StandInServer;

namespace {

// The problem side of a math image, scripted.
class FakeHost : public TMathImageHost
{
public:
    QString url;
    // Makes ExprToDisplayText throw, which forces the change from the text route to the picture
    // route.
    bool failConversion = false;
    bool edit = false;
    QStringList log;

    QString MathServerURL() const override { return url; }
    QString GetSourceTag() const override { return "Econ: 12"; }
    // Knows ~rate only. The brackets keep the inserted value together as one factor, so ~rate^2
    // becomes (0.05)^2.
    QString ExpandReferencesForServer(const QString &expr) override
    {
        // replace works in place, so the const argument has to be copied first.
        QString t = expr;
        return t.replace("~rate", "(0.05)");
    }
    // The EQ: mark lets a test tell converted text from text that was put into the control
    // directly.
    QString ExprToDisplayText(const QString &serverText) override
    {
        if (failConversion)
            throw std::runtime_error("cannot show");
        return "EQ:" + serverText;
    }
    void AddLogLine(const QString &line) override { log << line; }
    bool EditMode() const override { return edit; }
    QColor EditOutputColor() const override { return QColor(10, 20, 30); }
};

class MathImageTest : public ::testing::Test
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
        // Without the reset, requests() would also list what the preceding test had sent.
        server->reset();
        // gtest builds a new fixture for each test, so each gets an empty settings folder.
        // TearDown takes the root away while the folder still exists, since settingsDir is removed
        // only with the fixture.
        RegistryStore::setRootFolder(settingsDir.path());
        host.url = server->url("/mathserver/MathServ");
    }
    void TearDown() override { RegistryStore::setRootFolder({}); }

    // First query key and value of each request.
    static QStringList requests()
    {
        QStringList out;
        for (const auto &r : server->log()) {
            const auto items = QUrlQuery(r.toObject()["query"].toString()).queryItems(QUrl::FullyDecoded);
            // value(0) gives an empty pair when there is no query, so such a request shows up as a
            // bare "=" instead of an index error.
            out << items.value(0).first + "=" + items.value(0).second;
        }
        return out;
    }

    static StandInServer *server;
    QTemporaryDir settingsDir;
    FakeHost host;
};
StandInServer *MathImageTest::server = nullptr;

TEST(MathImageObject, AttributesReadLenientlyAndWriteInOrder)
{
    TQMXMathImage m;
    // Flags take yes or 1, whatever the case and the blanks around them. Each value below has some
    // oddity in spelling, and the attributes are not in the order in which they are written later.
    m.ReadAttributes({{"plot", " Yes "}, {"eval", "no"}, {"forceimage", "1"}, {"offset", "-3"}, {"plotwidth", "12px"},
                      {"plotheight", " 40"}, {"expr", "D[~f, x]"}});
    EXPECT_TRUE(m.Plot);
    EXPECT_FALSE(m.Evaluate);
    EXPECT_TRUE(m.ForceImage);
    EXPECT_EQ(m.Offset, -3);
    EXPECT_EQ(m.PlotWidth, 0); // trailing characters: default
    EXPECT_EQ(m.PlotHeight, 40);
    EXPECT_EQ(m.Expr, "D[~f, x]");
    EXPECT_EQ(m.GetPropValue("").toString(), "D[~f, x]");
    EXPECT_TRUE(m.IsDisplayObject());

    using P = QPair<QString, QString>;
    // Writing normalises: " Yes " comes back as 1, while eval (no) and plotwidth (0) equal their
    // defaults and are left out.
    EXPECT_EQ(m.WriteAttributes(), (QList<P>{{"plot", "1"}, {"offset", "-3"}, {"plotheight", "40"}, {"forceimage", "1"},
                                            {"expr", "D[~f, x]"}}));
    TQMXMathImage empty;
    // expr is the exception to leaving out defaults and is written even when empty.
    EXPECT_EQ(empty.WriteAttributes(), (QList<P>{{"expr", ""}}));
    empty.Evaluate = true;
    empty.PlotWidth = 5;
    EXPECT_EQ(empty.WriteAttributes(), (QList<P>{{"eval", "1"}, {"plotwidth", "5"}, {"expr", ""}}));
}

TEST_F(MathImageTest, TextRouteAsksWithHoldFormAndStripsIt)
{
    // The scripted answer differs from the question, 0.05*x against (0.05)*x, so the text shown
    // can only have come from the server.
    server->script("text:HoldForm[(0.05)*x]", QJsonObject{{"body", "HoldForm[0.05*x]"}});
    TQMXMathImage m;
    m.Expr = "~rate*x";
    auto control = m.CreateControl(host);
    m.PrepareControl(control.get(), host);
    // The HoldForm wrapper goes but round brackets stay in its place: HoldForm[0.05*x] becomes
    // (0.05*x) before the conversion.
    EXPECT_EQ(control->Text(), "EQ:(0.05*x)");
    EXPECT_TRUE(control->InterpretFunctions);
    EXPECT_FALSE(control->HasImage());
    EXPECT_EQ(requests(), QStringList{"expr=HoldForm[(0.05)*x]"});
    // The source tag travels as srcid, and its blank and colon have to survive the encoding of the
    // query.
    const auto q = QUrlQuery(server->log()[0].toObject()["query"].toString()).queryItemValue("srcid", QUrl::FullyDecoded);
    EXPECT_EQ(q, "Econ: 12");

    // Evaluated: the text goes as it stands.
    server->reset();
    m.Evaluate = true;
    m.PrepareControl(control.get(), host);
    EXPECT_EQ(control->Text(), "EQ:(0.05)*x");
    EXPECT_EQ(requests(), QStringList{"expr=(0.05)*x"});
}

TEST_F(MathImageTest, PlotAndForceImageTakeOnlyTheImageRoute)
{
    // Variant 0 sets Plot, variant 1 sets ForceImage, and variant 2 sets neither but lets the
    // conversion throw.
    for (int variant = 0; variant < 3; ++variant) {
        server->reset();
        TQMXMathImage m;
        m.Expr = "Sin[x]";
        m.Offset = 3;
        m.Plot = variant == 0;
        m.ForceImage = variant == 1;
        host.failConversion = variant == 2; // text that cannot be shown falls back to a picture
        auto control = m.CreateControl(host);
        // CreateControl has already applied the offset; clearing it proves that PrepareControl
        // sets it again.
        control->Offset = 0;
        m.PrepareControl(control.get(), host);
        ASSERT_TRUE(control->HasImage()) << variant;
        EXPECT_EQ(control->size(), QSize(4, 3));
        EXPECT_EQ(control->Offset, 3);
        int descent = 0;
        EXPECT_TRUE(control->GetBaseline(descent));
        // The descent is the offset with its sign turned, so 3 gives -3.
        EXPECT_EQ(descent, -3);
        // The fallback leaves two requests, first the text one with HoldForm and then the picture
        // one with the bare expression.
        const QStringList expected = variant == 0   ? QStringList{"plot=Sin[x]"}
                                     : variant == 1 ? QStringList{"expr=Sin[x]"}
                                                    : QStringList{"expr=HoldForm[Sin[x]]", "expr=Sin[x]"};
        EXPECT_EQ(requests(), expected) << variant;
    }
}

TEST_F(MathImageTest, NoPictureShowsTheErrorAndLogsTheSyntax)
{
    // The script is keyed by the path and not by an expression, so it also answers the text
    // request made further down.
    server->script("/mathserver/MathServ", QJsonObject{{"headers", QJsonArray{QJsonArray{"Content-Type", "text/html"}}}, {"body", "oops"}});
    TQMXMathImage m;
    m.SetName("img1");
    m.Expr = "~rate^2";
    m.ForceImage = true;
    auto control = m.CreateControl(host);
    // Switched on beforehand, so that the check below passes only if the failing path switches it
    // off.
    control->InterpretFunctions = true;
    m.PrepareControl(control.get(), host);
    EXPECT_FALSE(control->HasImage());
    EXPECT_FALSE(control->InterpretFunctions);
    // There is no EQ: mark because this message bypasses the conversion. The log gets the expanded
    // expression, as it was sent.
    EXPECT_EQ(control->Text(), "!!Error getting image from MathServer");
    EXPECT_EQ(host.log, (QStringList{"MathImage img1 received an error sending the following syntax:", "(0.05)^2"}));

    // A failed text request shows its error text when that converts.
    m.ForceImage = false;
    m.PrepareControl(control.get(), host);
    EXPECT_EQ(control->Text(), "EQ:Error: Math Server did not return text.");
    // Other widgets are left alone.
    QWidget other;
    m.PrepareControl(&other, host);
}

TEST(MathImageControl, CreationFollowsEditModeAndPicturesPaintTransparent)
{
    FakeHost host;
    TQMXMathImage m;
    m.Offset = 7;
    auto normal = m.CreateControl(host);
    EXPECT_TRUE(normal->Transparent);
    EXPECT_FALSE(normal->isEnabled());
    EXPECT_EQ(normal->Offset, 7);
    host.edit = true;
    auto edit = m.CreateControl(host);
    EXPECT_FALSE(edit->Transparent);
    EXPECT_EQ(edit->Color, QColor(10, 20, 30));
    EXPECT_EQ(edit->MinWidth, 4);
    EXPECT_EQ(edit->MinHeight, 10);

    // A 4x2 picture: left half transparent, right half blue.
    QImage pic(4, 2, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so each one here is filled before use.
    pic.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            pic.setPixel(x, y, qRgb(0, 0, 255));
    normal->SetImage(&pic);
    pic.fill(Qt::red); // the control keeps its own copy
    EXPECT_EQ(normal->size(), QSize(4, 2));
    QImage out(4, 2, QImage::Format_ARGB32);
    out.fill(Qt::green);
    // DrawChildren without DrawWindowBackground keeps Qt from painting a background of its own, so
    // green remains wherever the control paints nothing.
    normal->render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 255, 0)); // the parent shows through
    EXPECT_EQ(out.pixel(3, 1), qRgb(0, 0, 255));
    edit->SetImage(normal->HasImage() ? &normal->Image() : nullptr);
    out.fill(Qt::green);
    edit->render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(out.pixel(0, 0), qRgb(10, 20, 30)); // opaque in the edit colour

    int w = 0, h = 0;
    normal->Align = TControlAlign::alTop;
    normal->resize(50, 50);
    // Both arguments are references: they carry in the proposed 50 by 50 and bring back the size
    // allowed. The width of 50 belongs to the alignment, and the height becomes the picture's 2.
    EXPECT_TRUE(normal->CanAutoSize(w = 50, h = 50));
    EXPECT_EQ(QSize(w, h), QSize(50, 2)); // aligned top: only the height follows the picture
    normal->SetImage(nullptr);
    EXPECT_FALSE(normal->HasImage());
}

} // namespace
