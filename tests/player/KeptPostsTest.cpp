// Results the course server did not take survive the control's end: they
// are kept in a file, loaded by the next poster and sent, in order and
// once, before its next post; only to the same server and for the same
// student. The file is outside input and never overwritten when it does not
// read.
#include "common/WaitLimit.h"
#include "player/KeptPostStore.h"
#include "player/PlayerTestSupport.h"
#include "player/PostingFakes.h"
#include "player/ResultsPoster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ResultsPosting;
using testsupport::StandInServer;

namespace {

QJsonObject reply(const QString &body) { return {{QStringLiteral("body"), body}}; }
QJsonObject down() { return {{QStringLiteral("status"), 503}, {QStringLiteral("body"), QStringLiteral("down")}}; }

class KeptPostsFlow : public CourseServerSuite
{
protected:
    void SetUp() override
    {
        CourseServerSuite::SetUp();
        ctx.SubmitURL = server().url(QStringLiteral("/submit"));
        ctx.ServerParams = QStringLiteral("course=3&user=7");
        ctx.Cookies = QStringLiteral("session=secret-cookie");
        ctx.TimeoutSeconds = testsupport::kWaitLimitSeconds;
    }

    QString fileName() const { return dir.filePath(QStringLiteral("kept-results.json")); }
    // A poster as a control makes it at start-up.
    std::unique_ptr<TResultsPoster> startPoster()
    {
        auto p = std::make_unique<TResultsPoster>(&clock);
        p->UseKeptStore(std::make_unique<TKeptPostStore>(fileName()));
        return p;
    }
    // One answered problem while the server is down: the post is kept.
    void recordWhileDown(TResultsPoster &poster, int code)
    {
        server().script(QStringLiteral("/submit"), down());
        ui.queueAnswer(0); // Try Later
        EXPECT_FALSE(poster.RecordResult(ctx, panel, nullptr, code).Delivered);
    }
    QList<QByteArray> bodies()
    {
        QList<QByteArray> out;
        for (const auto &v : server().log())
            out << StandInServer::body(v.toObject());
        return out;
    }

    QTemporaryDir dir;
    FakeMonotonicClock clock;
    FakePostingPanel panel;
    TPostContext ctx;
    HookedUiService ui;
    ScopedUiService scope{&ui};
};

TEST_F(KeptPostsFlow, PostKeptAcrossARestartIsSentOnceAndFirst)
{
    {
        auto poster = startPoster();
        clock.advance(3000);
        recordWhileDown(*poster, 0);
        clock.advance(1000);
        recordWhileDown(*poster, 1);
        ASSERT_EQ(poster->pending().size(), 2);
        // The control closes while the server is still down.
        EXPECT_FALSE(poster->FlushPending(ctx));
    }
    QFile file(fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("secret-cookie")); // nothing secret in the file
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    file.close();

    server().reset();
    server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
    auto poster = startPoster();
    ASSERT_EQ(poster->pending().size(), 2);
    clock.advance(2000);
    EXPECT_TRUE(poster->RecordResult(ctx, panel, nullptr, 1).Delivered);
    const QList<QByteArray> sent = bodies();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[0].contains("&time=3&result=0&")) << sent[0].constData();
    EXPECT_TRUE(sent[1].contains("&time=1&result=1&")) << sent[1].constData();
    EXPECT_TRUE(sent[2].contains("&time=2&result=1&")) << sent[2].constData();
    EXPECT_TRUE(poster->pending().isEmpty());
    EXPECT_FALSE(QFile::exists(fileName()));

    // A third start finds nothing left to send.
    auto again = startPoster();
    EXPECT_TRUE(again->pending().isEmpty());
    EXPECT_TRUE(again->FlushPending(ctx));
    EXPECT_EQ(bodies().size(), 3);
}

TEST_F(KeptPostsFlow, PostOfAnotherStudentOrServerIsKeptNeverSent)
{
    struct Case {
        const char *name;
        QString serverParams;
        QString submitPath;
    };
    const Case cases[] = {
        {"another user id", QStringLiteral("course=3&user=8"), QStringLiteral("/submit")},
        {"another server address", QStringLiteral("course=3&user=7"), QStringLiteral("/other/submit")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(fileName());
        server().reset();
        {
            auto poster = startPoster();
            recordWhileDown(*poster, 1);
        }
        server().reset();
        server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
        server().script(QStringLiteral("/other/submit"), reply(QStringLiteral("OK")));
        TPostContext other = ctx;
        other.ServerParams = c.serverParams;
        other.SubmitURL = server().url(c.submitPath);
        auto poster = startPoster();
        EXPECT_FALSE(poster->HasSendable(other));
        EXPECT_TRUE(poster->RecordResult(other, panel, nullptr, 0).Delivered);
        EXPECT_TRUE(poster->FlushPending(other));
        const QList<QByteArray> sent = bodies();
        ASSERT_EQ(sent.size(), 1); // only the new post
        EXPECT_TRUE(sent[0].contains("result=0")) << sent[0].constData();
        ASSERT_EQ(poster->pending().size(), 1);
        EXPECT_EQ(TKeptPostStore(fileName()).load().size(), 1);
    }
}

// A full file (another student's results, on a shared machine) keeps every
// post it holds; the new result is refused there, kept for this session,
// the student is told, and it reaches the server once it is back.
TEST_F(KeptPostsFlow, AtTheFileCapTheStudentIsToldAndNothingKeptIsDropped)
{
    QList<TOutgoingPost> others;
    for (int i = 0; i < KeptPosts::kMaxPosts; ++i) {
        TOutgoingPost p;
        p.URL = ctx.SubmitURL;
        p.Server = KeptPosts::ServerKey(p.URL);
        p.UserId = QStringLiteral("user=8");
        p.Body = "&item=" + QByteArray::number(i + 1);
        p.KeepId = QStringLiteral("other-%1").arg(i);
        others << p;
    }
    {
        QFile f(fileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(KeptPosts::Serialize(others));
    }
    auto poster = startPoster();
    ASSERT_EQ(poster->pending().size(), KeptPosts::kMaxPosts);
    recordWhileDown(*poster, 1);
    EXPECT_TRUE(ui.texts().contains(QString::fromLatin1(kKeptUntilCloseText))) << ui.texts().join(u'\n').toStdString();
    const QList<TOutgoingPost> inFile = TKeptPostStore(fileName()).load();
    ASSERT_EQ(inFile.size(), KeptPosts::kMaxPosts);
    EXPECT_EQ(inFile.first().KeepId, others.first().KeepId) << "the oldest is not dropped";
    EXPECT_EQ(poster->pending().size(), KeptPosts::kMaxPosts + 1);

    server().reset();
    server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
    EXPECT_TRUE(poster->FlushPending(ctx));
    ASSERT_EQ(bodies().size(), 1);
    EXPECT_TRUE(bodies()[0].contains("&result=1&")) << bodies()[0].constData();
    EXPECT_EQ(TKeptPostStore(fileName()).load().size(), KeptPosts::kMaxPosts);
}

// Results the file cannot take are kept in memory, up to twice the file's
// cap in all: the last result that fits is kept; the next is not, nothing
// kept is dropped for it, and the student is told.
TEST_F(KeptPostsFlow, AtTheMemoryCapTheNextResultIsNotKeptAndTheStudentIsTold)
{
    static_assert(TResultsPoster::kMaxPending == 1000);
    // Another student's results in two full files: the poster takes the
    // first, then the second, which holds the first's only in memory.
    const auto writeOthers = [this](const QString &name, int count) {
        QList<TOutgoingPost> others;
        for (int i = 0; i < count; ++i) {
            TOutgoingPost p;
            p.URL = ctx.SubmitURL;
            p.Server = KeptPosts::ServerKey(p.URL);
            p.UserId = QStringLiteral("user=8");
            p.Body = "&item=" + QByteArray::number(i + 1);
            p.KeepId = QStringLiteral("%1-%2").arg(name).arg(i);
            others << p;
        }
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(KeptPosts::Serialize(others));
        return f.fileName();
    };
    auto poster = std::make_unique<TResultsPoster>(&clock);
    poster->UseKeptStore(std::make_unique<TKeptPostStore>(writeOthers(QStringLiteral("first"), KeptPosts::kMaxPosts)));
    poster->UseKeptStore(std::make_unique<TKeptPostStore>(writeOthers(QStringLiteral("second"), KeptPosts::kMaxPosts - 1)));
    ASSERT_EQ(poster->pending().size(), TResultsPoster::kMaxPending - 1);

    const auto told = [this](const char *text) { return ui.texts().count(QString::fromLatin1(text)); };
    recordWhileDown(*poster, 1);
    EXPECT_EQ(poster->pending().size(), TResultsPoster::kMaxPending) << "the last that fits is kept";
    EXPECT_EQ(told(kNotKeptText), 0);
    EXPECT_EQ(told(kKeptUntilCloseText), 1);
    recordWhileDown(*poster, 0);
    EXPECT_EQ(poster->pending().size(), TResultsPoster::kMaxPending) << "past the cap nothing more is kept";
    EXPECT_EQ(told(kNotKeptText), 1) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(poster->pending().first().KeepId, QStringLiteral("second-0")) << "nothing kept is dropped";

    // Once the server is back this student's kept result goes out.
    server().reset();
    server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
    EXPECT_TRUE(poster->FlushPending(ctx));
    const QList<QByteArray> sent = bodies();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains("&result=1&")) << sent[0].constData();
}

TEST_F(KeptPostsFlow, TwoControlsDoNotSendOnePostTwice)
{
    {
        auto poster = startPoster();
        recordWhileDown(*poster, 1);
    }
    auto first = startPoster();
    auto second = startPoster();
    server().reset();
    server().script(QStringLiteral("/submit"), reply(QStringLiteral("OK")));
    EXPECT_TRUE(first->FlushPending(ctx));
    EXPECT_TRUE(second->FlushPending(ctx));
    EXPECT_EQ(bodies().size(), 1);
    EXPECT_TRUE(second->pending().isEmpty());
}

TEST(KeptPostFile, RoundTripAndKeys)
{
    TOutgoingPost p;
    p.URL = QStringLiteral("http://h:81/s?rand=1_5");
    p.Headers = QStringLiteral("Content-Type: application/x-binary\r\n");
    p.Body = QByteArray("\x00\xff&x=1", 6);
    p.Server = KeptPosts::ServerKey(p.URL);
    p.UserId = KeptPosts::UserKey(QStringLiteral("a=1&userid=42"));
    p.KeepId = QStringLiteral("id-1");
    p.ResultKey = QStringLiteral("9f0e");
    TOutgoingPost older = p; // kept before posts named their result
    older.ResultKey.clear();
    older.KeepId = QStringLiteral("id-0");
    const QList<TOutgoingPost> back = KeptPosts::Parse(KeptPosts::Serialize({p, older}));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].ResultKey, p.ResultKey);
    EXPECT_TRUE(back[1].ResultKey.isEmpty());
    EXPECT_EQ(back[0].Body, p.Body);
    EXPECT_EQ(back[0].URL, p.URL);
    EXPECT_EQ(back[0].Headers, p.Headers);
    EXPECT_EQ(back[0].Server, QStringLiteral("http://h:81/s"));
    EXPECT_EQ(back[0].UserId, QStringLiteral("userid=42"));
    EXPECT_EQ(KeptPosts::ServerKey(QStringLiteral("http://u:pw@h/s?x#f")), QStringLiteral("http://h/s"));
    // "user" is not found inside "superuser"; parameters naming nobody
    // stand for themselves.
    EXPECT_EQ(KeptPosts::UserKey(QStringLiteral("superuser=1&user=7")), QStringLiteral("user=7"));
    EXPECT_EQ(KeptPosts::UserKey(QStringLiteral("section=4")), QStringLiteral("section=4"));
}

TEST(KeptPostFile, LoadingWithNothingKeptLeavesNoTrace)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    TKeptPostStore store(folder + QStringLiteral("/kept.json"));
    EXPECT_TRUE(store.load().isEmpty());
    // Start-up made neither the data folder nor a lock file in it.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(KeptPostFile, UnreadableFileIsSetAsideNotOverwritten)
{
    const char *const broken[] = {
        "",
        "{",
        "[]",
        R"({"format":"quillbrightx-kept-posts","version":2,"posts":[]})",
        R"({"format":"quillbrightx-kept-posts","version":1,"posts":[{"id":"a"}]})",
        R"({"format":"quillbrightx-kept-posts","version":1,"posts":[{"id":"a","server":"http://evil/x",)"
        R"("user":"u","url":"http://h/s","headers":"","body":""}]})",
        R"({"format":"quillbrightx-kept-posts","version":1,"posts":[{"id":"a","server":"http://h/s",)"
        R"("user":"u","url":"http://h/s","headers":"","body":"!!"}]})",
    };
    for (const char *text : broken) {
        SCOPED_TRACE(text);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("kept.json"));
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        TKeptPostStore store(name);
        EXPECT_TRUE(store.load().isEmpty());
        EXPECT_FALSE(QFile::exists(name));
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("kept.json.unreadable-*")});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir.filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray(text));
    }
}

// A post too large for the file (a long essay's review data, URL-encoded)
// is refused by the store, which keeps the posts it held readable; the
// poster then keeps it in memory.
TEST(KeptPostFile, PostPastTheFileCapLeavesTheOtherPostsReadable)
{
    QTemporaryDir dir;
    TKeptPostStore store(dir.filePath(QStringLiteral("kept.json")));
    auto post = [](QByteArray body) {
        TOutgoingPost p;
        p.URL = QStringLiteral("http://h/s?rand=1_5");
        p.Server = KeptPosts::ServerKey(p.URL);
        p.UserId = QStringLiteral("user=7");
        p.Body = std::move(body);
        return p;
    };
    TOutgoingPost small = post("&item=1&correct=1");
    ASSERT_EQ(store.add(small), TKeptPostStore::AddResult::Kept);
    TOutgoingPost large = post(QByteArray(KeptPosts::kMaxFileBytes * 3 / 4, '%'));
    EXPECT_EQ(store.add(large), TKeptPostStore::AddResult::NotWritten);
    const QList<TOutgoingPost> back = store.load();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].Body, small.Body);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("kept.json.unreadable-*")}).isEmpty());
}

// At its cap the store keeps what it holds and refuses the next post; a
// file holding more than the cap (written by another build) is read whole,
// never set aside, and its posts can still be sent and taken out.
TEST(KeptPostFile, AtTheCapNothingHeldIsDroppedAndOnePastStillReads)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kept.json"));
    auto post = [](int i) {
        TOutgoingPost p;
        p.URL = QStringLiteral("http://h/s?rand=%1").arg(i);
        p.Server = KeptPosts::ServerKey(p.URL);
        p.UserId = QStringLiteral("user=7");
        p.Body = "&item=" + QByteArray::number(i);
        p.KeepId = QStringLiteral("id-%1").arg(i);
        return p;
    };
    for (const int held : {KeptPosts::kMaxPosts, KeptPosts::kMaxPosts + 1}) {
        SCOPED_TRACE(held);
        QList<TOutgoingPost> posts;
        for (int i = 0; i < held; ++i)
            posts << post(i);
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(KeptPosts::Serialize(posts));
        f.close();

        TKeptPostStore store(name);
        TOutgoingPost next = post(held);
        EXPECT_EQ(store.add(next), TKeptPostStore::AddResult::Full);
        QList<TOutgoingPost> back = store.load();
        ASSERT_EQ(back.size(), held);
        EXPECT_EQ(back.first().KeepId, QStringLiteral("id-0"));
        EXPECT_EQ(back.last().KeepId, QStringLiteral("id-%1").arg(held - 1));
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("kept.json.unreadable-*")}).isEmpty());

        // Sending one makes room below the cap only when it was at the cap.
        EXPECT_TRUE(store.remove(QStringLiteral("id-0")));
        EXPECT_EQ(store.load().size(), held - 1);
        EXPECT_EQ(store.add(next), held - 1 < KeptPosts::kMaxPosts ? TKeptPostStore::AddResult::Kept
                                                                   : TKeptPostStore::AddResult::Full);
    }
}

} // namespace
