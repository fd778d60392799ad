// Posting through the control as a page drives it: the automation member
// SubmitTest posts (with no problem on show), the page hears
// OnResultsPosted and OnSubmitTest, "ERROR:HANDEDIN" in a test shows the
// handed-in page, and a kept result is delivered when the control closes.
#include "player/PlayerTestSupport.h"
#include "player/PostingFakes.h"
#include "player/QuillbrightX.h"
#include "player/QuillbrightXControl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <gtest/gtest.h>

using testsupport::StandInServer;

namespace {

// Sets up a control the way a page would, with a local server behind it. SetUp scripts "/submit"
// to answer "OK", creates the control, connects the sink and puts SubmitURL through automation. A
// test then submits and compares two records: what reached the server, and which events reached
// the sink.
class ControlPosting : public CourseServerSuite
{
protected:
    void SetUp() override
    {
        CourseServerSuite::SetUp();
        server().script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
        ASSERT_EQ(TQuillbrightXControl::create(IQuillbright::iid(), control.out()), S_OK);
        QWidget *w = nullptr;
        queryPtr<IQbViewObject>(control.get())->GetWidget(&w);
        form = qobject_cast<TQuillbrightX *>(w);
        ASSERT_NE(form, nullptr);
        auto container = queryPtr<IQbConnectionPointContainer>(control.get());
        IQbConnectionPoint *p = nullptr;
        ASSERT_EQ(container->FindConnectionPoint(Quillbright::iidIQuillbrightEvents(), &p), S_OK);
        point = ComPtr<IQbConnectionPoint>::adopt(p);
        ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
        put("SubmitURL", server().url(QStringLiteral("/submit")));
    }
    // Closing the control may still post a kept result and raise OnDestroy, so it is done here,
    // while the server, the UI service and the sink all exist. A test that has closed the control
    // itself leaves nothing to do.
    void TearDown() override
    {
        point.reset();
        control.reset();
    }

    // Calls a member by name, with kind choosing between a method call and a property put. Only
    // the result code comes back; the value and the exception details are dropped.
    HResult invoke(const char *name, unsigned kind, QVariantList args = {})
    {
        DispId id = 0;
        control->GetIDsOfNames(QString::fromLatin1(name), &id);
        QVariant result;
        ExcepInfo excep;
        return control->Invoke(id, kind, args, &result, &excep);
    }
    // A failed ASSERT leaves only this function, so the test that called it runs on, marked as
    // failed.
    void put(const char *name, const QVariant &v) { ASSERT_EQ(invoke(name, InvokePropertyPut, {v}), S_OK); }
    // Picks the events with one id and keeps their order, so a test can count one kind while
    // others arrive in between.
    QList<RecordedEvent> events(DispId id) const
    {
        QList<RecordedEvent> out;
        for (const RecordedEvent &e : sink.events)
            if (e.id == id)
                out << e;
        return out;
    }
    int posts() { return static_cast<int>(submits().size()); }

    HookedUiService ui;
    ScopedUiService scope{&ui};
    RecordingSink sink;
    ComPtr<IQuillbright> control;
    ComPtr<IQbConnectionPoint> point;
    std::uint32_t cookie = 0;
    TQuillbrightX *form = nullptr;
};

TEST_F(ControlPosting, SubmitTestWithoutProblemIsPostedAndReported)
{
    ASSERT_EQ(invoke("SubmitTest", InvokeMethod), S_OK);
    const QJsonArray log = server().log();
    ASSERT_EQ(log.size(), 1);
    const QByteArray body = StandInServer::body(log[0].toObject());
    // With no problem on show both ids are sent as -1. The time differs from run to run, so the
    // body is checked only before and after it.
    EXPECT_TRUE(body.startsWith("&sId=-1&exerciseId=-1&time=")) << body.constData();
    EXPECT_TRUE(body.endsWith("&result=1000&plaintext=1")) << body.constData();
    const auto posted = events(Quillbright::OnResultsPosted);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].args.value(1).toString(), QStringLiteral("1000"));
    EXPECT_EQ(events(Quillbright::OnSubmitTest).size(), 1);
    // Submitted once: a second call posts nothing.
    ASSERT_EQ(invoke("SubmitTest", InvokeMethod), S_OK);
    // The second call succeeds as a call but reaches neither the server nor the page.
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(events(Quillbright::OnResultsPosted).size(), 1);
}

TEST_F(ControlPosting, HandedInTestShowsTheSummaryAndNoResultEvent)
{
    // Stands in for the form's own panel and counts the calls made to it, so the test can tell
    // when the handed-in page is shown.
    FakePostingPanel panel;
    panel.Test = true;
    form->setPostingPanel(&panel);
    form->TestList = true;
    server().script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("ERROR:HANDEDIN")}});
    // The server's answer refuses the result, so RecordResult returns false and the page gets no
    // OnResultsPosted.
    EXPECT_FALSE(form->RecordResult(nullptr, 1));
    EXPECT_TRUE(events(Quillbright::OnResultsPosted).isEmpty());
    EXPECT_TRUE(panel.HandedIn);
    EXPECT_EQ(panel.HandedInShown, 0); // queued to the control
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.HandedInShown, 1);
    EXPECT_EQ(panel.SubmitEvents, 1);
    EXPECT_TRUE(ui.requests().isEmpty());
    // The fake lives on this test's stack and the form lives on until TearDown, so the form must
    // let go of it here.
    form->setPostingPanel(nullptr);
}

TEST_F(ControlPosting, FailedPostStillRaisesTheEventAndIsDeliveredAtClose)
{
    // Status 503 makes the post fail, which brings up a question to the user. The answer queued
    // below keeps the result in pending() instead of dropping it.
    server().script(QStringLiteral("/submit"), {{QStringLiteral("status"), 503}, {QStringLiteral("body"), QStringLiteral("down")}});
    ui.queueAnswer(0); // Try Later
    EXPECT_FALSE(form->RecordResult(nullptr, 1));
    EXPECT_EQ(events(Quillbright::OnResultsPosted).size(), 1);
    EXPECT_EQ(form->resultsPoster().pending().size(), 1);
    // The server has to work again before the control closes, or the delivery at close would fail
    // as well.
    server().script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    // The page goes away: OnDestroy, then the kept result goes out before
    // the control is destroyed.
    control.reset();
    point.reset();
    // Two posts: the one that failed with 503 and the one sent at close.
    EXPECT_EQ(posts(), 2);
    EXPECT_EQ(sink.ids().count(Quillbright::OnDestroy), 1);
}

} // namespace
