// One HTTP exchange (or the reading of a local file): method, extra header
// lines, body and the page's cookies go out; the status code and header
// text, progress, and the body in blocks of at most 64 KiB come back through
// handlers; the stop handler reports the outcome as a result code (0 =
// success, see NetErrors.h).
//
// The body is never held whole: each block goes straight to the target
// stream (or to the data handler), and Qt's own read buffer is bounded, so a
// large reply keeps memory flat. TLS failures end the exchange (nothing ever
// ignores a certificate error); redirects are followed only when they are no
// less safe and, when cookies ride along, only to a host allowed cookies.
#pragma once

#include "platform/net/HttpExchange.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;
class QBuffer;

namespace net {

// What a request sends besides its URL. ExtraHeaders holds complete header
// lines, each ended by CR LF.
struct HttpRequestData {
    QString Method;
    QString ExtraHeaders;
    QByteArray RequestBody;
};

struct HttpProgress {
    quint32 Progress = 0;
    quint32 ProgressMax = 0;
    quint32 StatusCode = 0;
    QString StatusText;
};

// The largest block read and handed on at once.
constexpr qint64 kReadBlockSize = 65536;

// http and https go through the network stack of the on-demand module,
// loaded by the first such download; a local file is read here.
class HttpDownload : public QObject, private HttpExchangeEvents
{
    Q_OBJECT
public:
    // A stream download writes every block to target at its current
    // position (without a target, into a buffer of its own that is emptied
    // after the stop report). A plain download hands blocks only to the
    // bytes-available and data handlers.
    explicit HttpDownload(bool toStream, QIODevice *target = nullptr, QObject *parent = nullptr);
    // Clears the stop handler, then aborts a running exchange.
    ~HttpDownload() override;

    void setCookies(const QString &cookies) { m_cookies = cookies; }
    // Hosts that may receive the cookies; a URL of any other host goes
    // without them.
    void setCookieHosts(const QStringList &hosts) { m_cookieHosts = hosts; }
    void setBindFlags(quint32 flags) { m_bindFlags = flags; }
    void setSynchronous(bool s) { m_synchronous = s; }

    // Starts the exchange and returns at once; ignored while busy. Schemes:
    // http, https, and file for a local file (read as a GET with no status).
    // A request that cannot be made (bad URL, other scheme) is reported at
    // once through the stop handler with kErrFail.
    void start(const QString &url, const HttpRequestData &data);
    // Aborts a running exchange; the stop handler reports kErrAbort.
    void abort();

    bool isBusy() const { return m_busy; }
    QString url() const { return m_url; }
    QIODevice *stream() const { return m_stream; }
    qint64 startPosition() const { return m_startPosition; }

    std::function<void(const HttpProgress &)> onProgress;
    std::function<void(quint32 code, const QString &headers)> onResponse;
    // Called before each block is read (plain downloads only):
    // the handler may lower toRead; a negative value aborts.
    std::function<void(qint64 available, qint64 &toRead)> onBytesAvailable;
    std::function<void(const char *data, qint64 size)> onDataRead;
    std::function<void(quint32 error)> onStop;

private:
    void exchangeResponse() override { reportResponse(); }
    void exchangeReadyRead() override { readAvailable(); }
    void exchangeProgress(qint64 received, qint64 total) override;
    bool exchangeRedirect(const QUrl &from, const QUrl &to) override;
    void exchangeFinished() override { finish(); }

    void readAvailable();
    void reportResponse();
    void finish();
    void stop(quint32 error);

    QString m_url;
    QString m_cookies;
    QStringList m_cookieHosts;
    quint32 m_bindFlags = 0;
    bool m_synchronous = false;
    bool m_toStream = false;
    bool m_busy = false;
    bool m_aborted = false;
    bool m_responseReported = false;
    bool m_cookiesSent = false;
    qint64 m_bytesRead = 0;
    QIODevice *m_stream = nullptr;
    std::unique_ptr<QBuffer> m_ownStream;
    qint64 m_startPosition = 0;
    std::unique_ptr<HttpExchange> m_exchange;
    QByteArray m_buffer;
};

} // namespace net
