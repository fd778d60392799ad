// One transfer behind HttpDownload: the request it makes and the reply it
// hands back. HttpDownload keeps the policy (cookies, headers, blocks,
// result codes); an exchange only moves bytes. Local files are read by
// FileExchange; http and https go through Qt's network stack in the
// on-demand module, so this interface is header-only and carries only Qt
// values.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace net {

struct HttpExchangeRequest {
    QUrl Url;
    QByteArray Method; // a checked token: GET, POST, PUT or another verb
    QByteArray Body;
    QList<QPair<QByteArray, QByteArray>> Headers;
    bool AlwaysNetwork = false; // never answered from a cache
    bool NoWriteCache = false;  // never stored in a cache
};

// What an exchange reports, in order: the reply's status and headers (when
// not a redirect), data to read, progress, and its end, once.
class HttpExchangeEvents
{
public:
    virtual void exchangeResponse() = 0;
    virtual void exchangeReadyRead() = 0;
    virtual void exchangeProgress(qint64 received, qint64 total) = 0;
    // A redirect from one address to another: true to follow it.
    virtual bool exchangeRedirect(const QUrl &from, const QUrl &to) = 0;
    virtual void exchangeFinished() = 0;

protected:
    ~HttpExchangeEvents() = default;
};

class HttpExchange
{
public:
    // Ends a running transfer without reporting anything.
    virtual ~HttpExchange() = default;
    virtual qint64 bytesAvailable() const = 0;
    virtual qint64 read(char *data, qint64 maxSize) = 0;
    // The HTTP status; 0 for a local file or before the reply.
    virtual int status() const = 0;
    virtual QString reasonPhrase() const = 0;
    virtual QList<QPair<QByteArray, QByteArray>> rawHeaders() const = 0;
    // The outcome once finished, as one of NetErrors.h's codes.
    virtual quint32 resultCode() const = 0;
    // Stops the transfer; the end is still reported.
    virtual void abort() = 0;
};

// Starts a web exchange (made by the on-demand module); the exchange reports
// to `events`, which must outlive it.
using StartWebExchange = HttpExchange *(const HttpExchangeRequest &request, HttpExchangeEvents *events);

} // namespace net
