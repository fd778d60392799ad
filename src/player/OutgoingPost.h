// One results post as it goes out to the course server, with what it needs
// to be sent again later: the server it was made for and the student it
// belongs to.
#pragma once

#include <QByteArray>
#include <QString>

struct TOutgoingPost {
    QString URL;
    QString Headers;
    QByteArray Body;
    // Set when the post is made (see KeptPostStore.h): a kept post is only
    // ever sent to the same server for the same student.
    QString Server;
    QString UserId;
    // The result the post carries (TPreparedPost::ResultKey); empty for a
    // post kept by an older version. A result already kept is not kept twice.
    QString ResultKey;
    // Names the post in the kept-posts file; empty until it is kept.
    QString KeepId;
};
