/*
 * Turns a recorded answer into a form post for the results server and sees to its delivery.
 * RecordResult drives it: the body is built, the student's local record updated, posts kept from
 * earlier failures are sent first, then the new one, and a post that fails joins the queue in
 * m_pending. Between recordings the same queue can be worked off in the background, one post at a
 * time. Both paths share m_pending, so a blocking send first waits for a running background round,
 * and m_posting keeps new rounds from starting meanwhile. LastPostTime links one post to the next,
 * as each reports the time since the one before.
 */
#include "player/ResultsPoster.h"

#include "player/PlayerStartup.h"
#include "platform/core/CappedBuffer.h"
#include "platform/settings/RegistryStore.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/UiService.h"
#include "problem/URL_Loader.h"
#include "utils/KXStrUtils.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <utility>

// Messages from info level up are on by default, so deliveries show in the log without any
// configuration.
Q_LOGGING_CATEGORY(lcResults, "qbx.results", QtInfoMsg)

namespace ResultsPosting {

// Reads the machine-wide key for ScrambleBody. A registry failure of whatever kind falls back to
// the default, so a missing entry cannot stop a post.
quint8 ScrambleKey()
{
    try {
        const RegistryStore store(RegistryHive::LocalMachine);
        const int v = store.readInteger(QString::fromLatin1(PlayerSettings::kTimeoutKey),
                                        QString::fromLatin1(kScrambleKeyValue), kDefaultScrambleKey);
        // Out-of-range numbers are replaced rather than cut down to a byte: 300 would otherwise
        // silently become 44.
        return quint8(v >= 0 && v <= 255 ? v : kDefaultScrambleKey);
    } catch (...) {
        return quint8(kDefaultScrambleKey);
    }
}

// XORs each byte with the key, so the length stays the same and a second pass with the same key
// restores the text. With key 0x0F, "A" (0x41) becomes "N" (0x4E); key 0 changes nothing.
QByteArray ScrambleBody(const QByteArray &text, quint8 key)
{
    QByteArray out(text);
    for (char &c : out)
        c = char(quint8(c) ^ key);
    return out;
}

// Looks at the start of the reply, case-sensitively. An empty reply or another "ERROR:" text
// counts as Failed, which makes the post eligible for a retry and for the queue.
ReplyKind ClassifyReply(const QString &reply)
{
    if (reply.startsWith(QLatin1String("OK")))
        return ReplyKind::Ok;
    if (reply.startsWith(QLatin1String("ERROR:HANDEDIN")))
        return ReplyKind::HandedIn;
    return ReplyKind::Failed;
}

// Takes the test's date and time spent from the lines after the status line, and ignores lines it
// does not know.
void ApplySubmissionReply(const QString &reply, IPostingPanel &panel)
{
    // The two-character break comes first in the pattern; otherwise a CRLF would count as two
    // breaks and produce an empty line in between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = reply.split(breaks);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1String("TIME:"))) {
            panel.SetSummaryDate(line.mid(5));
        } else if (line.startsWith(QLatin1String("TIMESPENT:"))) {
            // Nine digits at most keep the number within an int. "TIMESPENT: 95" sets 95, while a
            // ten-digit value or stray text leaves the panel's time alone.
            static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?\\d{1,9}\\s*$"));
            const QString rest = line.mid(10);
            if (integer.match(rest).hasMatch())
                panel.SetTimeSpent(rest.trimmed().toInt());
        }
    }
}

// Formats with a decimal point whatever the user's locale, to 15 significant digits: 2/3 gives
// 0.666666666666667.
QString ResultText(double value)
{
    // Infinity and NaN have no form a score field could use, so they are sent as 0.
    if (!std::isfinite(value))
        value = 0;
    QString s = QLocale::c().toString(value, 'g', 15);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Passes the punctuation that URI syntax treats as unreserved, whereas the review data and source
// id are encoded with the encoder's defaults.
QString EncodeFormValue(const QString &value)
{
    return URLEncodeString(value, "-._~");
}

// Returns false just for "Try Later", which has index 0. RecordResult then ends its attempts and
// the post goes to the queue.
bool AskServerRetry(QWidget *parent)
{
    const int choice = Ui::service().choiceDlg(QString::fromLatin1(kRetryText), QString::fromLatin1(kDialogCaption),
                                               {QStringLiteral("Try Later"), QStringLiteral("Retry")}, 1, parent);
    // Retry answers Enter and Escape alike.
    return choice != 0;
}

void ShowServerFailure(QWidget *parent)
{
    Ui::service().choiceDlg(QString::fromLatin1(kFinalText), QString::fromLatin1(kDialogCaption),
                            {QStringLiteral("Close")}, 0, parent);
}

} // namespace ResultsPosting

using namespace ResultsPosting;

namespace {

// Where a post went, for the log: scheme, host and path only (the query may
// carry the page's parameters).
QString logAddress(const QString &url)
{
    // A port number stays in the logged address, while a user name or password in it is removed.
    const QUrl u(url);
    return u.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

// Replies are decoded with the same code page that request bodies are encoded with.
QString replyText(const QByteArray &bytes) { return Cp1252::toUnicode(bytes); }

// A reply is a few short lines; whatever a server sends past the first
// 64 KiB is read and dropped, so a runaway reply cannot fill the memory.
constexpr qint64 kMaxReply = 64 * 1024;

} // namespace

// A null clock selects the shared steady one. A clock passed in is not deleted here, so it has to
// outlive its use by the poster.
TResultsPoster::TResultsPoster(IMonotonicClock *clock)
    : m_clock(clock ? clock : &SteadyMonotonicClock::instance())
{
    // The first post thus reports the time since construction.
    LastPostTime = m_clock->nowMs();
}

TResultsPoster::~TResultsPoster()
{
    if (m_bgLoader) {
        // The callback captures this object, so it is detached before Abort; a late completion
        // must not touch the queue during destruction.
        m_bgLoader->OnDownloadToStream = nullptr;
        m_bgLoader->Abort();
        m_bgLoader.reset(); // before the buffer it writes to
    }
    if (!m_pending.isEmpty())
        qCWarning(lcResults) << m_pending.size() << "results post(s) were never delivered";
}

void TResultsPoster::setClock(IMonotonicClock *clock)
{
    m_clock = clock ? clock : &SteadyMonotonicClock::instance();
    // Readings of two clocks cannot be compared, so timing starts afresh and the time gathered on
    // the old clock is dropped.
    LastPostTime = m_clock->nowMs();
}

// Builds the body in one of three layouts: homework, test list or plain list, with homework
// winning if both of the first two apply. It also moves LastPostTime, so calling it twice gives
// the second post almost no time. Both problem and the panel's current problem may be null.
TPreparedPost TResultsPoster::BuildPost(const TPostContext &ctx, IPostingPanel &panel, IPostingProblem *problem,
                                        int code)
{
    TPreparedPost p;
    const qint64 now = m_clock->nowMs();
    if (panel.Printing()) {
        // An item recorded while a printout loads it was never worked on:
        // it gets no time, and the time since the last post stays with the
        // item the student is working on.
        p.Time = QStringLiteral("0");
    } else {
        p.Time = QString::number(WholeSecondsBetween(LastPostTime, now));
        LastPostTime = now;
    }
    // A negative reading is raised to 0 first; converted directly, -1 would become
    // 18446744073709551615.
    const QString ticks = QString::number(quint64(std::max<qint64>(now, 0)));
    p.Code = code;
    p.Result = code;
    QString &body = p.Body;
    body = ctx.ServerParams;
    auto field = [&body](const char *name, const QString &value) {
        body = SetURLParam(body, QString::fromLatin1(name), value);
    };
    // The server counts items from 1, so index 0 is sent as item 1.
    const int position = panel.CurrentIndex() + 1;
    IPostingProblem *current = panel.CurrentProblem();
    QString reviewData;

    if (panel.HomeworkMode()) {
        // Codes 0 and 1 are refined into a share between them: 75 Socratic points remaining, or a
        // score of 3 out of 4 with partial credit, both give 0.75. Without possible points the
        // code itself stands, which also avoids a division by zero.
        if ((code == 0 || code == 1) && problem) {
            if (problem->IsSocratic())
                p.Result = problem->SocraticPointsRemaining() / 100.0;
            else if (problem->TotalPossiblePoints() > 0 && panel.PartialCredit())
                p.Result = problem->GetScore() / problem->TotalPossiblePoints();
        }
        field("time", p.Time);
        field("result", EncodeFormValue(ResultText(p.Result)));
        field("item", QString::number(position));
        // The text is kept in a variable because ResultKey needs it again, unencoded.
        reviewData = problem ? problem->SaveReviewDataToString() : QString();
        field("data", URLEncodeString(reviewData));
        field("sourceId", URLEncodeString(current ? current->MemberName() : QString()));
        if (current && current->IsSocratic() && current->UsesInitialValues())
            field("initialvalues", QStringLiteral("1"));
        // State 2 means complete, 1 attempted or answered, 0 untouched or no current problem.
        // Completeness is tested first, since a complete item may have answers as well.
        QString state = QStringLiteral("0");
        if (current && current->IsComplete())
            state = QStringLiteral("2");
        else if (current && (current->MarkedAttempted() || current->AnyAnswered()))
            state = QStringLiteral("1");
        field("state", state);
        if (state == QLatin1String("0")) {
            // The body keeps the value written above; the record and the
            // page see "not answered".
            p.Result = -1;
            // UpdateRecord receives this -1: in a test list it stores it as the score, elsewhere
            // it leaves the score alone.
            p.Code = -1;
        }
        // Position 3 at clock reading 5000 gives "3_5000", so repeated posts of one item get
        // different addresses as the clock moves on.
        p.Rand = QString::number(position) + u'_' + ticks;
    } else if (ctx.TestList) {
        // The share is computed here without asking about partial credit; UpdateRecord applies
        // that rule to the local score.
        if (code >= 0 && problem && problem->TotalPossiblePoints() > 0)
            p.Result = problem->GetScore() / problem->TotalPossiblePoints();
        if (!body.isEmpty())
            body += u'&';
        // Codes below 1000 record an item. From 1000 on the post is a submission of the test: 1001
        // adds the out-of-time mark, other codes send the server parameters without item fields.
        if (code < 1000) {
            field("duration", p.Time);
            field("item", QString::number(position));
            field("correct", EncodeFormValue(ResultText(p.Result)));
            reviewData = problem ? problem->SaveReviewDataToString() : QString();
            field("data", URLEncodeString(reviewData));
            p.Rand = QString::number(position) + u'_' + ticks;
        } else if (code == 1001) {
            field("outoftime", QStringLiteral("yes"));
            p.Rand = QStringLiteral("outoftime_") + ticks;
        } else {
            p.Rand = ticks;
        }
    } else {
        // Without a current item both ids are sent as -1.
        const std::optional<TPostingItem> item = panel.CurrentItem();
        field("sId", EncodeFormValue(QString::number(item ? item->SectionId : -1)));
        field("exerciseId", EncodeFormValue(QString::number(item ? item->Id : -1)));
        int posted = code;
        if (problem && problem->IsSocratic()) {
            const double points = problem->SocraticPointsRemaining();
            field("socratic", QStringLiteral("1"));
            field("ptsremaining", EncodeFormValue(ResultText(points)));
            // The comparison allows for rounding in the points: 100 counts as correct, while 99.99
            // is off by 0.01 and posts 0.
            posted = std::fabs(points - 100.0) <= 0.00001 ? 1 : 0;
        }
        field("time", p.Time);
        field("result", EncodeFormValue(QString::number(posted)));
        p.Rand = ticks;
    }
    // A post of the plain list carries no answers: two of the same code
    // may be two attempts, and each is sent.
    if (panel.HomeworkMode() || ctx.TestList)
        p.ResultKey = ResultKey(p, reviewData);
    // On a plain list ResultKey stays empty, which switches off the comparison with the last
    // delivered result in RecordResult.
    return p;
}

// Makes a fingerprint by which a repeated result can be recognised, from the code, the body and
// the review data.
QString TResultsPoster::ResultKey(const TPreparedPost &post, const QString &reviewData)
{
    // The time fields and the review data's time stamp change from one post
    // of the same answers to the next; everything else names the result.
    QString stable = post.Body;
    // "data" is emptied as well because the review data is hashed separately below, once its time
    // stamp is out.
    for (const char *name : {"time", "duration", "data"})
        stable = SetURLParam(stable, QString::fromLatin1(name), QString());
    // The match stays inside the opening tag, so time attributes of inner elements still count. A
    // tag with id="1" time="5" keeps just the id.
    static const QRegularExpression stamp(QStringLiteral("(<nvxreviewdata\\b[^>]*?)\\stime=\"[^\"]*\""));
    QString data = reviewData;
    data.replace(stamp, QStringLiteral("\\1"));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QString::number(post.Code).toUtf8());
    // The line break keeps neighbouring parts apart; without it, code 1 before "2x" would hash
    // like code 12 before "x".
    hash.addData("\n");
    hash.addData(stable.toUtf8());
    hash.addData("\n");
    hash.addData(data.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

// The same answers from another student or for another server make a different key, so they are
// not taken for a repeat.
QString TResultsPoster::deliveredKey(const TOutgoingPost &post)
{
    return post.Server + u'\n' + post.UserId + u'\n' + post.ResultKey;
}

// Fixes everything a later resend needs, including the server and student the post belongs to,
// because a kept post may go out when the context has changed.
TOutgoingPost TResultsPoster::PrepareResultsRequest(const TPostContext &ctx, const TPreparedPost &post)
{
    TOutgoingPost out;
    out.URL = SetURLParamEx(ctx.SubmitURL, QStringLiteral("rand"), post.Rand, false);
    out.Server = KeptPosts::ServerKey(ctx.SubmitURL);
    out.UserId = KeptPosts::UserKey(ctx.ServerParams);
    out.ResultKey = post.ResultKey;
    // A test list's body goes out scrambled, under a binary content type, unless plain text is
    // asked for. Other posts are ordinary forms marked with plaintext=1. The text is encoded to
    // bytes first, as the scrambling works bytewise.
    if (ctx.TestList && !ctx.UsePlainText) {
        out.Headers = QString::fromLatin1(kBinaryContentType);
        out.Body = ScrambleBody(Cp1252::fromUnicode(post.Body), ScrambleKey());
    } else {
        out.Headers = QString::fromLatin1(kFormContentType);
        out.Body = Cp1252::fromUnicode(post.Body + QStringLiteral("&plaintext=1"));
    }
    return out;
}

// Updates the local score and progress, whether or not the server can be reached. An item worth 4
// points with result 0.75 gets 3 with partial credit and 0 without.
void TResultsPoster::UpdateRecord(const TPostContext &ctx, IPostingPanel &panel, int code, double result)
{
    const std::optional<TPostingItem> item = panel.CurrentItem();
    if (!item)
        return;
    if (ctx.TestList) {
        if (code < 0)
            panel.SetCurrentItemScore(code);
        else if (code == 1)
            panel.SetCurrentItemScore(item->Points);
        else if (panel.PartialCredit())
            panel.SetCurrentItemScore(item->Points * result);
        else
            panel.SetCurrentItemScore(0);
    } else if (code == 2) {
        // Work in progress keeps the score it had.
        panel.SetCurrentItemInProgress(1);
    } else if (code == 0) {
        panel.SetCurrentItemScore(panel.PartialCredit() ? item->Points * result : 0);
        panel.SetCurrentItemInProgress(0);
    } else if (code == 1) {
        panel.SetCurrentItemScore(item->Points);
        panel.SetCurrentItemInProgress(0);
    }
    if (!panel.Printing())
        panel.UpdateQuestionInfo();
}

// Sends one post and blocks until it ends. Zero means the exchange itself worked; the server may
// still have refused, so callers classify the reply, and they read it just in that case.
quint32 TResultsPoster::Send(const TPostContext &ctx, const TOutgoingPost &post, QByteArray *reply)
{
    TURL_Loader loader;
    loader.SetURL(post.URL);
    loader.Synchronous = true;
    loader.Cookies = ctx.Cookies;
    // The page's cookies go to the submit address's host only.
    loader.CookieHosts = QStringList{QUrl(post.URL).host()};
    loader.HostControl = ctx.HostControl;
    // Capturing by reference is enough here because the download ends before this function
    // returns. The background send has to copy the post instead.
    loader.OnHTTPRequestData = [&post](TURL_Loader &, QString &verb, QString &headers, QByteArray &body) {
        verb = QStringLiteral("POST");
        headers = post.Headers;
        body = post.Body;
    };
    CappedBuffer buffer(kMaxReply);
    buffer.open(QIODevice::ReadWrite);
    const quint32 error = TURL_Loader::DownloadToStream(loader, &buffer, ctx.TimeoutSeconds, false);
    if (reply)
        *reply = buffer.data();
    return error;
}

// Lets a running background round finish before a blocking send, so that one kept post is not sent
// by both at once.
void TResultsPoster::waitForBackgroundRound(int timeoutSeconds)
{
    if (!backgroundBusy())
        return;
    QEventLoop loop;
    // The completion callback calls this hook to end the wait early; the timer ends it otherwise.
    m_bgFinished = [&loop] { loop.quit(); };
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(1000 * (timeoutSeconds > 0 ? timeoutSeconds : PlayerSettings::DownloadTimeout()));
    // User input is held back during the nested loop, so a click cannot start another action
    // halfway through the recording.
    if (backgroundBusy())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The hook refers to the local loop and must be cleared before that goes out of scope.
    m_bgFinished = nullptr;
    if (backgroundBusy()) {
        // It took too long: the blocking send takes over, and the post
        // stays first in the queue.
        m_bgLoader->OnDownloadToStream = nullptr;
        m_bgLoader->Abort();
    }
}

// Sends the kept posts that fit this context, oldest first. Returns true once none of them is
// left, also when there were none, and false at the first failure, with that post and the later
// ones still queued.
bool TResultsPoster::FlushPending(const TPostContext &ctx)
{
    waitForBackgroundRound(ctx.TimeoutSeconds);
    m_handedInKeys.clear();
    qsizetype i = 0;
    while (i < m_pending.size()) {
        // A copy, because forget() takes the entry out of the queue while the post is still in
        // use.
        const TOutgoingPost post = m_pending[i];
        if (!SendableIn(post, ctx)) {
            ++i; // another server's or student's: kept, never sent here
            continue;
        }
        // The index stays put, so the loop relies on stillKept having removed an entry it rejects;
        // otherwise it would not end.
        if (!stillKept(post))
            continue;
        QByteArray bytes;
        if (Send(ctx, post, &bytes) != 0)
            return false;
        const ReplyKind kind = ClassifyReply(replyText(bytes));
        // Stopping here rather than skipping ahead preserves the order in which the results were
        // made.
        if (kind == ReplyKind::Failed)
            return false;
        if (kind == ReplyKind::HandedIn) {
            qCWarning(lcResults) << "a kept results post was refused: already handed in";
            // RecordResult looks the key up afterwards, so a new result equal to this kept one is
            // treated as handed in too.
            if (!post.ResultKey.isEmpty())
                m_handedInKeys.insert(post.ResultKey);
        } else
            qCInfo(lcResults) << "a kept results post was delivered to" << logAddress(post.URL);
        forget(post);
    }
    return true;
}

bool TResultsPoster::backgroundBusy() const { return m_bgLoader && m_bgLoader->IsBusy(); }

void TResultsPoster::ResendPendingInBackground(const TPostContext &ctx)
{
    if (m_posting || !HasSendable(ctx) || backgroundBusy())
        return;
    // The context is copied because the round, and the ones chained to it, outlast this call.
    m_bgContext = ctx;
    startBackgroundSend();
}

// Sends the first kept post that fits the stored context. Each success queues a call for the next
// one, and a failure ends the chain until another resend is requested.
void TResultsPoster::startBackgroundSend()
{
    const TOutgoingPost *next = nullptr;
    while (!next) {
        for (const TOutgoingPost &p : m_pending)
            if (SendableIn(p, m_bgContext)) {
                next = &p;
                break;
            }
        if (!next)
            return;
        if (!stillKept(*next))
            next = nullptr;
    }
    // The pointer leads into m_pending, which may change while the download runs, so the post is
    // copied.
    const TOutgoingPost post = *next;
    if (!m_bgLoader) {
        m_bgLoader = std::make_unique<TURL_Loader>();
        m_bgBuffer = std::make_unique<CappedBuffer>(kMaxReply);
        // Queued calls are bound to this object, so those still waiting are dropped when it is
        // destroyed with the poster.
        m_bgContextObject = std::make_unique<QObject>();
    }
    // QBuffer ignores setData while it is open, so without the close the last reply would remain.
    m_bgBuffer->close();
    m_bgBuffer->setData(QByteArray());
    m_bgBuffer->open(QIODevice::ReadWrite);
    TURL_Loader &loader = *m_bgLoader;
    loader.SetURL(post.URL);
    loader.Cookies = m_bgContext.Cookies;
    loader.CookieHosts = QStringList{QUrl(post.URL).host()};
    loader.HostControl = m_bgContext.HostControl;
    loader.OnHTTPRequestData = [post](TURL_Loader &, QString &verb, QString &headers, QByteArray &body) {
        verb = QStringLiteral("POST");
        headers = post.Headers;
        body = post.Body;
    };
    loader.OnDownloadToStream = [this, post](TURL_Loader &, quint32 error, QIODevice *, qint64) {
        // The destructor notifies a waiting blocking send on every way out of the callback, the
        // early return included. Declared first, it runs last, after the queue has been updated.
        struct Finished {
            std::function<void()> &notify;
            ~Finished()
            {
                if (notify)
                    notify();
            }
        } finished{m_bgFinished};
        const ReplyKind kind = error == 0 ? ClassifyReply(replyText(m_bgBuffer->data())) : ReplyKind::Failed;
        if (kind == ReplyKind::Failed)
            return; // the next round tries again
        forget(post);
        qCInfo(lcResults) << "a kept results post was" << (kind == ReplyKind::Ok ? "delivered to" : "refused by")
                          << logAddress(post.URL);
        // Go on with the next one once this exchange has wound down.
        QMetaObject::invokeMethod(
            m_bgContextObject.get(), [this] {
                // Checked again because a recording or another round may have begun before the
                // queued call ran.
                if (!m_posting && !backgroundBusy())
                    startBackgroundSend();
            },
            Qt::QueuedConnection);
    };
    // The time-out of a background round: the download's own limit.
    loader.StartDownloadToStream(m_bgBuffer.get());
}

// Records one result locally, then tries to deliver it. The outcome tells the caller whether the
// post was delivered, refused as handed in or left undelivered, and whether to raise the page's
// event.
TPostOutcome TResultsPoster::RecordResult(const TPostContext &ctx, IPostingPanel &panel, IPostingProblem *problem,
                                          int code)
{
    TPostOutcome out;
    if (panel.ReviewMode())
        return out; // nothing is recorded once the work is under review
    const qint64 previousPostTime = LastPostTime;
    const TPreparedPost post = BuildPost(ctx, panel, problem, code);
    UpdateRecord(ctx, panel, post.Code, post.Result);
    out.Time = post.Time;
    // A plain list reports the bare code, such as 1, while homework and tests report the computed
    // share.
    out.Result = ResultText(ctx.TestList || panel.HomeworkMode() ? post.Result : double(code));
    out.RaiseEvent = true;
    if (ctx.SubmitURL.isEmpty())
        return out;

    out.Posted = true;
    // Set before the dialogs and waits below, whose event loops could otherwise start a background
    // resend. The guard clears it on every exit.
    m_posting = true;
    struct PostingFlag {
        bool &flag;
        ~PostingFlag() { flag = false; }
    } postingFlag{m_posting};
    const TOutgoingPost request = PrepareResultsRequest(ctx, post);
    // The key is cleared at once, so just the directly following recording can count as a repeat.
    const QString lastDelivered = std::exchange(m_lastDelivered, QString());
    if (code < 1000 && !request.ResultKey.isEmpty() && post.Time == QLatin1String("0") &&
        deliveredKey(request) == lastDelivered) {
        // The result the server took last, recorded again at once (leaving
        // an unfinished item records it, and the move away records it
        // again): it is not sent twice. A repeat that carries time spent
        // since is still sent, so no seconds are lost.
        qCInfo(lcResults) << "the result was delivered just before; it is not sent again";
        // Undoes the move made by BuildPost, so the fraction of a second since the earlier post
        // still counts toward the next one.
        LastPostTime = previousPostTime;
        // Put back so that a third identical recording is recognised as well.
        m_lastDelivered = lastDelivered;
        out.Delivered = true;
        out.RaiseEvent = false;
        return out;
    }
    // The same result kept from an earlier failure: once it reaches the
    // server, this one has too. (A submission is always sent: its reply
    // carries the test's times.)
    const bool twinKept = code < 1000 && keptTwin(request);
    QString reply;
    ReplyKind kind = ReplyKind::Failed;
    const int tries = std::max(1, ctx.Tries);
    for (int attempt = 1; attempt <= tries; ++attempt) {
        // Results kept from earlier failures go first, so the server sees
        // them in the order they were made.
        if (!FlushPending(ctx)) {
            // A kept post did not go: this one waits behind it.
        } else if (twinKept) {
            // The flush has just settled the kept twin, so its fate becomes this result's without
            // a second send.
            kind = m_handedInKeys.contains(request.ResultKey) ? ReplyKind::HandedIn : ReplyKind::Ok;
        } else {
            QByteArray bytes;
            if (Send(ctx, request, &bytes) == 0) {
                reply = replyText(bytes);
                if (ctx.ShowSubmitResult)
                    Ui::service().messageDlg(reply, MsgKind::Information, mbOK, {}, ctx.DialogParent);
                kind = ClassifyReply(reply);
            }
        }
        if (kind != ReplyKind::Failed)
            break;
        // The question is left out after the last attempt: with 3 tries it appears at most twice.
        if (attempt < tries && !AskServerRetry(ctx.DialogParent))
            break;
    }

    // A refusal is final, so the post is not kept, and review and printing are closed.
    if (kind == ReplyKind::HandedIn) {
        panel.SetHandedIn(true);
        panel.SetAllowReview(false);
        panel.SetShowPrint(false);
        out.HandedIn = true;
        out.Recorded = false;
        out.RaiseEvent = false;
        qCInfo(lcResults) << "results post refused: the work was already handed in";
        return out;
    }
    if (kind == ReplyKind::Ok) {
        out.Delivered = true;
        // Submissions and results without a key do not become the last delivered result, so they
        // cannot suppress a later post.
        if (code < 1000 && !request.ResultKey.isEmpty())
            m_lastDelivered = deliveredKey(request);
    } else {
        // The user is told the server failed in every case; a second message follows if the post
        // could not be kept, or if a store exists but the post is held in memory alone.
        const KeepOutcome kept = keep(request);
        out.Recorded = false;
        qCWarning(lcResults) << "results post to" << logAddress(request.URL) << "was not delivered;"
                             << (kept == KeepOutcome::NotKept ? "it cannot be kept (" : "it is kept (")
                             << m_pending.size() << "waiting)";
        ShowServerFailure(ctx.DialogParent);
        if (kept == KeepOutcome::NotKept)
            Ui::service().messageDlg(QString::fromLatin1(kNotKeptText), MsgKind::Warning, mbOK, {}, ctx.DialogParent);
        else if (kept == KeepOutcome::InMemory && m_store)
            Ui::service().messageDlg(QString::fromLatin1(kKeptUntilCloseText), MsgKind::Warning, mbOK, {},
                                     ctx.DialogParent);
    }
    if (code >= 1000)
        ApplySubmissionReply(reply, panel);
    // A date already set, for instance by the server's TIME line just above, takes precedence over
    // the local clock.
    if (panel.SummaryDate().isEmpty()) {
        const TFormatSettings &fs = FormatSettings();
        panel.SetSummaryDate(QLocale::c().toString(QDateTime::currentDateTime(),
                                                   fs.QtShortDateFormat + u' ' + fs.QtLongTimeFormat));
    }
    return out;
}
