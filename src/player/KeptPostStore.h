// Results posts the course server has not taken yet, kept in a file in the
// user's data folder so that closing the control while offline loses
// nothing. The control loads them at start-up and sends them, in order,
// before its next post.
//
// A kept post is sent only to the server it was made for (scheme, host,
// port and path of the submit address) and only while the page names the
// same student (the user id of the page's server parameters); posts of
// another student or server stay in the file untouched. The file holds the
// address, the headers and the body of each post, never the page's cookies.
//
// Every change is a read-modify-write of the whole file under a lock file,
// written atomically (a new file renamed over the old), so two controls of
// one user never lose each other's posts. A file that does not read is set
// aside under another name, never overwritten.
#pragma once

#include "player/OutgoingPost.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace KeptPosts {

// The submit address without its query, fragment and user info:
// "http://host:port/path".
QString ServerKey(const QString &submitURL);
// The student named by the page's server parameters: the value of the first
// of "userid", "user", "uid", "studentid" or "username" that they hold, else
// the whole parameter text (so parameters that name nobody still keep one
// page's posts apart from another's).
QString UserKey(const QString &serverParams);

// The file's contents as text, and back. Reading is tolerant of nothing:
// a text that is not a kept-posts file of this version raises QbException.
QByteArray Serialize(const QList<TOutgoingPost> &posts);
QList<TOutgoingPost> Parse(const QByteArray &bytes);

// Most posts and bytes the file may hold. The store adds no post past
// kMaxPosts; a file that holds more (written by another build) still reads
// whole. A file past kMaxFileBytes does not read.
inline constexpr int kMaxPosts = 500;
inline constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

} // namespace KeptPosts

class TKeptPostStore
{
public:
    // The data folder of the product ("quillbrightx" under the user's data
    // folder).
    static QString folder();
    static QString defaultFileName();

    explicit TKeptPostStore(const QString &fileName = defaultFileName());
    const QString &fileName() const { return m_fileName; }

    // Every kept post, oldest first; an empty list when there is no file or
    // it does not read (it is then set aside).
    QList<TOutgoingPost> load() const;
    enum class AddResult { Kept, Full, NotWritten };
    // Adds the post (it gets its KeepId). Full: the file holds kMaxPosts
    // posts already; they stay as they are and this one is not added.
    // NotWritten: the file could not be written (locked, too large, no
    // room on the disk) and is left as it was.
    AddResult add(TOutgoingPost &post);
    // Removes the post of that id; false when it could not be written.
    bool remove(const QString &keepId);
    // True while the file still holds the post (another control may have
    // sent it meanwhile).
    bool contains(const QString &keepId) const;

private:
    QList<TOutgoingPost> readLocked() const;
    bool writeLocked(const QList<TOutgoingPost> &posts);

    QString m_fileName;
};
