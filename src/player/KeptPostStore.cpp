#include "player/KeptPostStore.h"

#include "platform/core/Exception.h"
#include "player/UrlParams.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

Q_DECLARE_LOGGING_CATEGORY(lcResults)

namespace {

constexpr const char *kFormat = "quillbrightx-kept-posts";
constexpr int kVersion = 1;
// A lock older than this belongs to a control that died holding it.
constexpr int kStaleLockMs = 30000;
constexpr int kLockWaitMs = 5000;

QString stringField(const QJsonObject &o, const char *name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isString())
        throw QbException(QStringLiteral("A kept post has no \"%1\".").arg(QLatin1String(name)));
    return v.toString();
}

} // namespace

namespace KeptPosts {

QString ServerKey(const QString &submitURL)
{
    const QUrl url(submitURL);
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString UserKey(const QString &serverParams)
{
    static const char *const names[] = {"userid", "user", "uid", "studentid", "username"};
    for (const char *name : names) {
        const QString key = QLatin1String(name);
        if (UrlParams::Find(serverParams, key) >= 0)
            return key + u'=' + UrlParams::Value(serverParams, key);
    }
    return serverParams;
}

QByteArray Serialize(const QList<TOutgoingPost> &posts)
{
    QJsonArray list;
    for (const TOutgoingPost &p : posts) {
        QJsonObject o{{QStringLiteral("id"), p.KeepId},
                      {QStringLiteral("server"), p.Server},
                      {QStringLiteral("user"), p.UserId},
                      {QStringLiteral("url"), p.URL},
                      {QStringLiteral("headers"), p.Headers},
                      {QStringLiteral("body"), QString::fromLatin1(p.Body.toBase64())}};
        if (!p.ResultKey.isEmpty())
            o.insert(QStringLiteral("result"), p.ResultKey);
        list.append(o);
    }
    const QJsonObject root{{QStringLiteral("format"), QLatin1String(kFormat)},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("posts"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QList<TOutgoingPost> Parse(const QByteArray &bytes)
{
    if (bytes.size() > kMaxFileBytes)
        throw QbException(QStringLiteral("The kept-posts file is too large."));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw QbException(QStringLiteral("The kept-posts file does not read: %1").arg(error.errorString()));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
        root.value(QStringLiteral("version")).toInt(-1) != kVersion)
        throw QbException(QStringLiteral("The file is not a kept-posts file of this version."));
    const QJsonValue postsValue = root.value(QStringLiteral("posts"));
    if (!postsValue.isArray())
        throw QbException(QStringLiteral("The kept-posts file has no list of posts."));
    // More posts than the store adds (a file of another build, or one it
    // was handed) are read all the same: each is a student's result, and the
    // size cap above already bounds what reading costs.
    const QJsonArray list = postsValue.toArray();
    QList<TOutgoingPost> posts;
    posts.reserve(list.size());
    for (const QJsonValue &v : list) {
        if (!v.isObject())
            throw QbException(QStringLiteral("A kept post is not an object."));
        const QJsonObject o = v.toObject();
        TOutgoingPost p;
        p.KeepId = stringField(o, "id");
        p.Server = stringField(o, "server");
        p.UserId = stringField(o, "user");
        p.URL = stringField(o, "url");
        p.Headers = stringField(o, "headers");
        // Optional: posts kept by an older version name no result.
        p.ResultKey = o.value(QStringLiteral("result")).toString();
        const auto body = QByteArray::fromBase64Encoding(stringField(o, "body").toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
        if (!body)
            throw QbException(QStringLiteral("A kept post's body does not read."));
        p.Body = *body;
        if (p.KeepId.isEmpty() || p.Server != ServerKey(p.URL))
            throw QbException(QStringLiteral("A kept post does not name its server."));
        posts.append(p);
    }
    return posts;
}

} // namespace KeptPosts

QString TKeptPostStore::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quillbrightx");
}

QString TKeptPostStore::defaultFileName() { return QDir(folder()).filePath(QStringLiteral("kept-results.json")); }

TKeptPostStore::TKeptPostStore(const QString &fileName) : m_fileName(fileName) {}

QList<TOutgoingPost> TKeptPostStore::readLocked() const
{
    QFile f(m_fileName);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcResults) << "the kept results cannot be read:" << f.errorString();
        return {};
    }
    try {
        if (f.size() > KeptPosts::kMaxFileBytes)
            throw QbException(QStringLiteral("The kept-posts file is too large."));
        return KeptPosts::Parse(f.readAll());
    } catch (const QbException &e) {
        // Never overwrite what cannot be read: set it aside for a person to look at.
        f.close();
        const QString aside = m_fileName + QStringLiteral(".unreadable-") +
                              QString::number(QDateTime::currentMSecsSinceEpoch());
        QFile::rename(m_fileName, aside);
        qCWarning(lcResults) << "the kept results file does not read and was set aside:" << e.message();
        return {};
    }
}

bool TKeptPostStore::writeLocked(const QList<TOutgoingPost> &posts)
{
    if (posts.isEmpty()) {
        if (QFile::exists(m_fileName) && !QFile::remove(m_fileName)) {
            qCWarning(lcResults) << "the kept results file cannot be removed";
            return false;
        }
        return true;
    }
    // A file past the cap would not read back (and be set aside with every
    // post in it): leave the file as it is; the caller keeps the post in
    // memory.
    const QByteArray bytes = KeptPosts::Serialize(posts);
    if (bytes.size() > KeptPosts::kMaxFileBytes) {
        qCWarning(lcResults) << "the kept results would exceed" << KeptPosts::kMaxFileBytes << "bytes; the file is left as it was";
        return false;
    }
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly)) {
        qCWarning(lcResults) << "the kept results cannot be written:" << f.errorString();
        return false;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(bytes);
    if (!f.commit()) {
        qCWarning(lcResults) << "the kept results cannot be written:" << f.errorString();
        return false;
    }
    return true;
}

namespace {

// The lock of the kept-posts file, held for one read-modify-write.
class StoreLock
{
public:
    explicit StoreLock(const QString &fileName) : m_lock(fileName + QStringLiteral(".lock"))
    {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        m_lock.setStaleLockTime(kStaleLockMs);
        m_locked = m_lock.tryLock(kLockWaitMs);
        if (!m_locked)
            qCWarning(lcResults) << "the kept results file is locked by another control";
    }
    bool locked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

} // namespace

QList<TOutgoingPost> TKeptPostStore::load() const
{
    // Nothing kept (the usual start-up): no folder is made and no lock file
    // is created, written and synced to disk. A file that another control
    // writes meanwhile is renamed into place whole, so this answer is the
    // same as if that control had written just after.
    if (!QFileInfo::exists(m_fileName))
        return {};
    StoreLock lock(m_fileName);
    if (!lock.locked())
        return {};
    return readLocked();
}

TKeptPostStore::AddResult TKeptPostStore::add(TOutgoingPost &post)
{
    StoreLock lock(m_fileName);
    if (!lock.locked())
        return AddResult::NotWritten;
    if (post.KeepId.isEmpty())
        post.KeepId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<TOutgoingPost> posts = readLocked();
    for (const TOutgoingPost &p : posts)
        if (p.KeepId == post.KeepId)
            return AddResult::Kept;
    // A full file keeps what it holds: every post in it is a result that
    // has not reached its server, and the oldest is no less the student's
    // work than the newest. The newcomer is refused and its caller tells
    // the student.
    if (posts.size() >= KeptPosts::kMaxPosts)
        return AddResult::Full;
    posts.append(post);
    return writeLocked(posts) ? AddResult::Kept : AddResult::NotWritten;
}

bool TKeptPostStore::remove(const QString &keepId)
{
    StoreLock lock(m_fileName);
    if (!lock.locked())
        return false;
    QList<TOutgoingPost> posts = readLocked();
    const qsizetype before = posts.size();
    posts.removeIf([&](const TOutgoingPost &p) { return p.KeepId == keepId; });
    return posts.size() == before || writeLocked(posts);
}

bool TKeptPostStore::contains(const QString &keepId) const
{
    StoreLock lock(m_fileName);
    if (!lock.locked())
        return true; // cannot tell: assume it is still ours to send
    for (const TOutgoingPost &p : readLocked())
        if (p.KeepId == keepId)
            return true;
    return false;
}
