// The queue of results posts the server has not taken yet: which of them
// may go out in a context, keeping one (also in the kept-posts file when the
// poster has one) and forgetting one once the server answered it.
#include "player/ResultsPoster.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcResults)

void TResultsPoster::UseKeptStore(std::unique_ptr<TKeptPostStore> store)
{
    m_store = std::move(store);
    if (!m_store)
        return;
    QList<TOutgoingPost> loaded = m_store->load();
    if (!loaded.isEmpty())
        qCInfo(lcResults) << loaded.size() << "kept results post(s) found from an earlier session";
    // Posts kept in memory before the store came go into the file after the
    // older ones.
    for (TOutgoingPost &p : m_pending) {
        if (m_store->add(p) != TKeptPostStore::AddResult::Kept)
            p.KeepId.clear(); // kept in memory only
        loaded.append(p);
    }
    m_pending = std::move(loaded);
}

bool TResultsPoster::SendableIn(const TOutgoingPost &post, const TPostContext &ctx)
{
    return !ctx.SubmitURL.isEmpty() && post.Server == KeptPosts::ServerKey(ctx.SubmitURL) &&
           post.UserId == KeptPosts::UserKey(ctx.ServerParams);
}

bool TResultsPoster::HasSendable(const TPostContext &ctx) const
{
    for (const TOutgoingPost &p : m_pending)
        if (SendableIn(p, ctx))
            return true;
    return false;
}

const TOutgoingPost *TResultsPoster::keptTwin(const TOutgoingPost &post) const
{
    if (post.ResultKey.isEmpty())
        return nullptr;
    for (const TOutgoingPost &p : m_pending)
        if (p.ResultKey == post.ResultKey && p.Server == post.Server && p.UserId == post.UserId)
            return &p;
    return nullptr;
}

TResultsPoster::KeepOutcome TResultsPoster::keep(TOutgoingPost post)
{
    if (const TOutgoingPost *twin = keptTwin(post)) {
        // The same answers were recorded again (leaving the question, then
        // closing): the copy kept first goes to the server; a second would
        // reach it twice.
        qCInfo(lcResults) << "the result is kept already; it is not kept twice";
        return !m_store || twin->KeepId.isEmpty() || !m_store->contains(twin->KeepId) ? KeepOutcome::InMemory
                                                                                      : KeepOutcome::InFile;
    }
    // At the cap nothing already kept is dropped to make room: the posts
    // waiting are results the server has not got, the oldest as much the
    // student's work as this one. This one is refused and the student told.
    if (m_pending.size() >= kMaxPending) {
        qCWarning(lcResults) << "too many undelivered results posts; this one cannot be kept";
        return KeepOutcome::NotKept;
    }
    KeepOutcome outcome = KeepOutcome::InMemory;
    if (m_store) {
        const TKeptPostStore::AddResult added = m_store->add(post);
        if (added == TKeptPostStore::AddResult::Kept) {
            outcome = KeepOutcome::InFile;
        } else {
            // Not in the file: no other control can have sent it.
            post.KeepId.clear();
            qCWarning(lcResults) << "an undelivered results post is kept in memory only"
                                 << (added == TKeptPostStore::AddResult::Full ? "(the kept results file is full)" : "");
        }
    }
    m_pending.append(post);
    return outcome;
}

namespace {

bool samePost(const TOutgoingPost &a, const TOutgoingPost &b)
{
    if (!a.KeepId.isEmpty() || !b.KeepId.isEmpty())
        return a.KeepId == b.KeepId;
    return a.URL == b.URL && a.Body == b.Body;
}

} // namespace

void TResultsPoster::forget(const TOutgoingPost &post)
{
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (samePost(m_pending[i], post)) {
            m_pending.removeAt(i);
            break;
        }
    }
    if (m_store && !post.KeepId.isEmpty() && !m_store->remove(post.KeepId))
        qCWarning(lcResults) << "a delivered results post could not be taken out of the kept results file";
}

bool TResultsPoster::stillKept(const TOutgoingPost &post)
{
    if (!m_store || post.KeepId.isEmpty() || m_store->contains(post.KeepId))
        return true;
    qCInfo(lcResults) << "a kept results post was already sent by another control";
    forget(post);
    return false;
}
