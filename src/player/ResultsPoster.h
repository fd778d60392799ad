// Posting a recorded result to the course server: builds the form body of
// the mode (recording, test, plain list), updates the current list record,
// posts to SubmitURL with up to `PlayerSettings::ServerTries` tries and the
// "Try Later" / "Retry" dialogs, reads the reply ("OK", "ERROR:HANDEDIN",
// the "TIME:" and "TIMESPENT:" lines of a test submission) and tells the
// control what to report.
//
// A post that never reached the server is not dropped: it is kept in a
// queue and sent again, in order, before the next post and from the
// control's timer, until the server takes it. With a kept-posts store (the
// control gives one) the queue also lives in a file, so it survives the
// control's end; kept posts go only to the server and the student they were
// made for. Bodies and cookies are never logged.
#pragma once

#include "player/KeptPostStore.h"
#include "player/MonotonicClock.h"
#include "player/OutgoingPost.h"
#include "player/PostingPanel.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QBuffer;
class QWidget;
class TURL_Loader;

namespace ResultsPosting {

// Number of the control's "handed in" message (1024 + 521); the control
// delivers it to itself as a queued call after the reply "ERROR:HANDEDIN".
inline constexpr int QM_HANDEDIN = 1545;

inline constexpr const char *kDialogCaption = "Communication Error.";
inline constexpr const char *kRetryText =
    "IMPORTANT!  Unable to contact the server.   Your answers to this question are not being saved.\n\n"
    "Please check your Internet connection and then click Retry to try again.";
inline constexpr const char *kFinalText =
    "CLOSE ASSIGNMENT\n\n"
    "Because of connection problems, your answers for this question are not being saved. Please report this "
    "error to your instructor.\n\n"
    "To continue, you need to close your assignment and log in again. To do so:\n\n"
    "  -  Close all your browser windows.\n"
    "  -  Check that you can access the Internet and log in again.\n"
    "  -  If you still cannot access the assignment, restart your machine and try again later.";
// After the failure dialog, when the result could not be kept to be sent
// later: not at all (too many wait already), or only while the control
// lives (the kept-results file is full or cannot be written).
inline constexpr const char *kNotKeptText =
    "Your answers to this question could not be kept on this computer to be sent later: too many results are "
    "already waiting for the server. Please report this to your instructor.";
inline constexpr const char *kKeptUntilCloseText =
    "Your answers to this question could not be saved on this computer. They will be sent while this page stays "
    "open; if you close it before the server is reached, they are lost. Please report this to your instructor.";
inline constexpr const char *kFormContentType = "Content-Type: application/x-www-form-urlencoded\r\n";
inline constexpr const char *kBinaryContentType = "Content-Type: application/x-binary\r\n";

// The one-byte key test bodies are scrambled with; the course server holds
// the same. A setting (integer 0..255, value "scramblekey" under the
// players key of the machine hive) overrides the default.
inline constexpr int kDefaultScrambleKey = 0x5A;
inline constexpr const char *kScrambleKeyValue = "scramblekey";
quint8 ScrambleKey();

// Every byte combined by exclusive-or with key; the same call unscrambles.
QByteArray ScrambleBody(const QByteArray &text, quint8 key);

enum class ReplyKind { Ok, HandedIn, Failed };
// Compared case-sensitively at the start of the whole reply.
ReplyKind ClassifyReply(const QString &reply);
// The lines after the first: "TIME:" sets the panel's SummaryDate,
// "TIMESPENT:" with a decimal integer its TimeSpent; others are ignored.
void ApplySubmissionReply(const QString &reply, IPostingPanel &panel);

// A result number as the page and the server read it (US format: "1",
// "0.5", "-1").
QString ResultText(double value);
// Form-value encoding: bytes (Windows-1252) other than letters, digits and
// "-", ".", "_", "~" become "%XX".
QString EncodeFormValue(const QString &value);

// Answers Retry (true) or Try Later (false); closing the box is Retry.
bool AskServerRetry(QWidget *parent);
void ShowServerFailure(QWidget *parent);

} // namespace ResultsPosting

// The control's settings a post reads.
struct TPostContext {
    QString SubmitURL;
    QString ServerParams;
    QString Cookies;
    bool TestList = false;
    bool UsePlainText = false;
    bool ShowSubmitResult = false;
    int TimeoutSeconds = 0; // 0: the configured download time-out
    int Tries = 3;
    QPointer<QObject> HostControl;
    QWidget *DialogParent = nullptr;
};

// The body of one result and what the page is told about it.
struct TPreparedPost {
    QString Time;   // whole seconds since the previous result
    double Result = 0;
    int Code = 0;   // after the recording-mode "state" rule
    QString Body;   // the plain form, without "&plaintext=1"
    QString Rand;   // the "rand" value of the address
    // Names the result itself: the same for two posts of the same answers
    // (their times and time stamps aside), different for a changed answer.
    // Empty where the post carries no answers (the plain list).
    QString ResultKey;
};

struct TPostOutcome {
    bool Recorded = true;   // false: handed in, or not delivered
    bool HandedIn = false;  // the reply was "ERROR:HANDEDIN"
    bool Delivered = false; // the server answered "OK"
    bool Posted = false;    // there was an address to post to
    bool RaiseEvent = false;
    QString Time;
    QString Result;
};

class TResultsPoster
{
public:
    explicit TResultsPoster(IMonotonicClock *clock = nullptr);
    ~TResultsPoster();
    TResultsPoster(const TResultsPoster &) = delete;
    TResultsPoster &operator=(const TResultsPoster &) = delete;

    void setClock(IMonotonicClock *clock);
    IMonotonicClock &clock() const { return *m_clock; }

    // The moment of the last recorded result (monotonic ms).
    qint64 LastPostTime = 0;
    void resetLastPostTime() { LastPostTime = m_clock->nowMs(); }

    // The fields of the mode; moves LastPostTime to now.
    TPreparedPost BuildPost(const TPostContext &ctx, IPostingPanel &panel, IPostingProblem *problem, int code);
    // The key of a prepared post's result (see TPreparedPost::ResultKey).
    static QString ResultKey(const TPreparedPost &post, const QString &reviewData);
    // The request: address with "rand", headers, plain or scrambled body.
    static TOutgoingPost PrepareResultsRequest(const TPostContext &ctx, const TPreparedPost &post);
    // The list record of the current item after a result.
    static void UpdateRecord(const TPostContext &ctx, IPostingPanel &panel, int code, double result);

    // The whole flow for one result (nothing in review mode).
    TPostOutcome RecordResult(const TPostContext &ctx, IPostingPanel &panel, IPostingProblem *problem, int code);
    bool isPosting() const { return m_posting; }

    // Keeps failed posts in the store's file as well, and takes over the
    // posts the file already holds (they go before any kept in memory).
    void UseKeptStore(std::unique_ptr<TKeptPostStore> store);

    // Posts kept after a failure, oldest first, for every server and
    // student (only those of the context's are ever sent).
    const QList<TOutgoingPost> &pending() const { return m_pending; }
    // Whether a kept post may go out in this context: the same server and
    // the same student as when it was made.
    static bool SendableIn(const TOutgoingPost &post, const TPostContext &ctx);
    bool HasSendable(const TPostContext &ctx) const;
    // Sends the kept posts of the context in order, one try each, and stops
    // at the first that fails; true when none of them is left. Blocking; a
    // background round under way is waited for, not cut off (its post may
    // already have reached the server).
    bool FlushPending(const TPostContext &ctx);
    // The same without blocking, one post after the other; at most one
    // round at a time. Called from the control's timer.
    void ResendPendingInBackground(const TPostContext &ctx);
    bool backgroundBusy() const;
    // The most posts kept in memory (those of the file among them); past
    // it a failed post is not kept and the student is told. Above the
    // file's cap, so that a full file still leaves this session room.
    static constexpr int kMaxPending = 2 * KeptPosts::kMaxPosts;

    // One blocking exchange; answers the transport's result code (0 = a
    // reply came) and fills reply.
    static quint32 Send(const TPostContext &ctx, const TOutgoingPost &post, QByteArray *reply);

private:
    // Keeps the post unless the same result is kept already for the same
    // server and student; answers where it is kept.
    enum class KeepOutcome { InFile, InMemory, NotKept };
    KeepOutcome keep(TOutgoingPost post);
    const TOutgoingPost *keptTwin(const TOutgoingPost &post) const;
    // Drops a delivered (or refused) post from the queue and the file.
    void forget(const TOutgoingPost &post);
    // False when another control sent the post meanwhile (it is dropped).
    bool stillKept(const TOutgoingPost &post);
    void waitForBackgroundRound(int timeoutSeconds);
    void startBackgroundSend();

    // The server, student and result of a delivered post, as compared with
    // the last one delivered.
    static QString deliveredKey(const TOutgoingPost &post);

    IMonotonicClock *m_clock;
    bool m_posting = false;
    // The last post delivered, when it carried answers and nothing was
    // recorded after it (see RecordResult).
    QString m_lastDelivered;
    QList<TOutgoingPost> m_pending;
    // Results the server refused as handed in during the last flush.
    QSet<QString> m_handedInKeys;
    std::unique_ptr<TKeptPostStore> m_store;
    std::function<void()> m_bgFinished;
    std::unique_ptr<TURL_Loader> m_bgLoader;
    std::unique_ptr<QBuffer> m_bgBuffer;
    std::unique_ptr<QObject> m_bgContextObject; // queued steps of the background round
    TPostContext m_bgContext;
};
