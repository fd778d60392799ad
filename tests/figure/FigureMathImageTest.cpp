#include "common/WaitLimit.h"
#include "figure/FigureControl.h"
#include "figure/QMXFigure.h"
#include "figure/TextElement.h"
#include "platform/settings/RegistryStore.h"
#include "platform/xml/XmlDom.h"
#include "problem/MathClient.h"
#include "problem/QMXProblem.h"
#include "figure/RecordingPainter.h"
#include "servers/StandInServer.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A bound on waiting for the loopback math server, so that a reply that
// never comes fails the test instead of hanging it.
constexpr int kReplyWaitMs = testsupport::kWaitLimitMs;

int blackPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 64;
    return n;
}

} // namespace

// The math server's picture of a text element is asked for without waiting:
// the first drawing leaves the element out, the reply redraws the figure.
TEST(FigureMathImage, DrawsAfterTheServerReplies)
{
    QTemporaryDir settings;
    RegistryStore::setRootFolder(settings.path());
    testsupport::StandInServer server(QStringLiteral("math_server.py"));
    TQMXProblem problem;
    problem.Host.MathServerURL = server.url("/mathserver/MathServ");

    TQMXFigure figure;
    figure.SetProblem(&problem);
    const xml::XmlDocument doc = xml::XmlDocument::parse(QByteArray(
        R"(<figure width="40" height="30" aashapes="false"><text originx="10" originy="10" mathimage="1" value="x^2"/></figure>)"));
    figure.ReadXml(doc.documentElement());
    std::unique_ptr<QWidget> widget(figure.CreateControl(nullptr, {}, {}));
    auto *control = qobject_cast<TFigureControl *>(widget.get());
    ASSERT_NE(control, nullptr);
    int shift = 0;
    figure.PrepareControl(nullptr, control, shift);

    auto *text = static_cast<TTextElement *>(figure.Children()[0].get());
    ASSERT_NE(text->Client(), nullptr);
    EXPECT_TRUE(text->Client()->ImagePending());
    EXPECT_EQ(blackPixels(control->Picture()), 0);
    EXPECT_TRUE(figure.DrawError().isEmpty());

    // The reply, then the redraw it asks for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text->Client()->ImagePending() && blackPixels(control->Picture()) > 0; },
                                kReplyWaitMs))
        << "no picture drawn after the reply";
    // The 4x3 picture's black middle row, its bottom-left corner at (10, 10).
    const QImage picture = control->Picture();
    EXPECT_EQ(blackPixels(picture), 4);
    for (int x = 10; x < 14; ++x)
        EXPECT_LT(qGray(picture.pixel(x, 18)), 64) << x;
    EXPECT_EQ(text->ScaleX(), "4");
    EXPECT_EQ(text->ScaleY(), "3");

    // Drawing again uses the cached reply: no second request.
    figure.PrepareControl(nullptr, control, shift);
    EXPECT_EQ(blackPixels(control->Picture()), 4);
    EXPECT_EQ(server.log().size(), 1);
    RegistryStore::setRootFolder({});
}

TEST(FigureMathImage, NoReplyShowsTheErrorText)
{
    QTemporaryDir settings;
    RegistryStore::setRootFolder(settings.path());
    testsupport::StandInServer server(QStringLiteral("math_server.py"));
    server.script("/mathserver/MathServ", {{"status", 200}, {"headers", QJsonArray{QJsonArray{"Content-Type", "text/plain"}}}, {"body", "no"}});
    TQMXProblem problem;
    problem.Host.MathServerURL = server.url("/mathserver/MathServ");
    TQMXFigure figure;
    figure.SetProblem(&problem);
    figure.ReadXml(xml::XmlDocument::parse(QByteArray(R"(<figure><text mathimage="1" value="y"/></figure>)")).documentElement());
    TFigureControl control;
    figure.DrawInto(control);
    auto *text = static_cast<TTextElement *>(figure.Children()[0].get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text->Client()->ImagePending(); }, kReplyWaitMs)) << "no reply";
    figure.DrawInto(control);
    EXPECT_GT(blackPixels(control.Picture()), 10); // the error text in black
    // What is written in place of the picture.
    RecordingPainter painter;
    TViewPort viewport = UnitViewPort(200, 200);
    TMatrix3x3 m;
    text->Draw(painter, viewport, m);
    EXPECT_EQ(painter.calls.filter(QStringLiteral("TextOut")).join(u'|').toStdString(), "TextOut (0,188) !Error");
    RegistryStore::setRootFolder({});
}
