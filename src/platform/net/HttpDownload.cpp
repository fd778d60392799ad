/*
 * Runs one download at a time, from a URL to a result code. start() checks the address and creates
 * a file or web exchange, which calls back through HttpExchangeEvents: readAvailable() moves
 * blocks to the stream and the data handler, reportResponse() passes the headers on once, and
 * finish() reads what is left and calls stop(). A handler may destroy the download, hence the
 * QPointer guards in the reading and ending steps.
 */
#include "platform/net/HttpDownload.h"

#include "platform/net/CookieString.h"
#include "platform/net/NetErrors.h"

#include "platform/core/Exception.h"
#include "platform/module/OnDemand.h"
#include "platform/net/FileExchange.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcDownload, "qb.net.download", QtWarningMsg)

QB_ONDEMAND_ENTRY(net::HttpExchange *, qbx_net_start_web_exchange,
                  (const net::HttpExchangeRequest &request, net::HttpExchangeEvents *events));

namespace net {

namespace {

// Header lines "Name: value" ended by CR LF; other lines are skipped.
void applyExtraHeaders(HttpExchangeRequest &req, const QString &headers)
{
    const QStringList lines = headers.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // A line without a colon, or with nothing before it, has no name. Only the first colon
        // splits, so "X-Time: 10:30" gives X-Time and 10:30.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLatin1();
        const QByteArray value = line.mid(colon + 1).trimmed().toUtf8();
        if (!name.isEmpty())
            req.Headers.append({name, value});
    }
}

} // namespace

HttpDownload::HttpDownload(bool toStream, QIODevice *target, QObject *parent)
    : QObject(parent), m_toStream(toStream), m_stream(toStream ? target : nullptr)
{
    if (m_toStream && !m_stream) {
        m_ownStream = std::make_unique<QBuffer>();
        m_ownStream->open(QIODevice::ReadWrite);
        m_stream = m_ownStream.get();
    }
    m_startPosition = m_stream && m_stream->isOpen() ? m_stream->pos() : 0;
}

HttpDownload::~HttpDownload()
{
    // The handlers go first, so nothing reported while the exchange is being ended reaches an
    // owner that is deleting this object.
    onStop = nullptr;
    onResponse = nullptr;
    onProgress = nullptr;
    onDataRead = nullptr;
    onBytesAvailable = nullptr;
    m_exchange.reset(); // ends a running transfer without a report
}

void HttpDownload::start(const QString &url, const HttpRequestData &data)
{
    qCDebug(lcDownload) << "StartDownload" << url;
    if (m_busy)
        return;
    m_busy = true;
    m_aborted = false;
    m_responseReported = false;
    m_cookiesSent = false;
    m_url = url;
    m_bytesRead = 0;
    m_exchange.reset();

    const QUrl qurl(url);
    const QString scheme = qurl.scheme().toLower();
    // http and https to a host, or a local file (problems opened from disk).
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool file = scheme == QLatin1String("file") && qurl.isLocalFile();
    if (!qurl.isValid() || !(web || file) || (web && qurl.host().isEmpty())) {
        stop(kErrFail);
        return;
    }
    m_buffer.resize(kReadBlockSize);
    if (file) {
        // A local file is only read: any other method fails, as it always
        // has for a post, and never writes the file.
        const QString verb = data.Method.trimmed();
        // Another verb passes an empty file name: the exchange opens nothing and its end arrives
        // from the event loop as kErrDownloadFailure, unlike the immediate kErrFail above.
        const bool read = verb.isEmpty() || verb.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0;
        m_exchange = std::make_unique<FileExchange>(read ? qurl.toLocalFile() : QString(),
                                                    static_cast<HttpExchangeEvents *>(this));
        return;
    }

    HttpExchangeRequest req;
    req.Url = qurl;
    const bool https = scheme == QLatin1String("https");
    quint32 flags = m_bindFlags;
    // Over https these two bits are added whatever the caller set: flags of 0 become 0x30.
    if (https)
        flags |= kBindGetNewestVersion | kBindNoWriteCache;
    req.AlwaysNetwork = flags & kBindGetNewestVersion;
    req.NoWriteCache = flags & kBindNoWriteCache;
    if (flags & kBindPragmaNoCache)
        req.Headers.append({QByteArray("Pragma"), QByteArray("no-cache")});
    applyExtraHeaders(req, data.ExtraHeaders);

    if (!m_cookies.isEmpty() && hostAllowed(url, m_cookieHosts)) {
        const QByteArray cookie = cookieHeaderValue(m_cookies);
        // The value is empty when no item has the form name=value; m_cookiesSent then stays false
        // and exchangeRedirect() skips its host test.
        if (!cookie.isEmpty()) {
            req.Headers.append({QByteArray("Cookie"), cookie});
            m_cookiesSent = true;
        }
    }

    const QString method = data.Method.trimmed();
    const QString upper = method.toUpper();
    if (upper.isEmpty() || upper == QLatin1String("GET")) {
        req.Method = "GET";
    } else if (upper == QLatin1String("POST") || upper == QLatin1String("PUT")) {
        req.Method = upper.toLatin1();
    } else {
        // A verb is one token; anything else cannot go on the request line.
        static const QRegularExpression token(QStringLiteral("^[!#$%&'*+.^_`|~0-9A-Za-z-]+$"));
        if (!token.match(method).hasMatch()) {
            stop(kErrFail);
            return;
        }
        req.Method = method.toLatin1();
    }
    req.Body = data.RequestBody;

    try {
        auto *startWeb = ondemand::entry(qbx_net_start_web_exchange, "qbx_net_start_web_exchange");
        m_exchange.reset(startWeb(req, this));
    } catch (const QbException &e) {
        qCWarning(lcDownload).noquote() << "Cannot download" << m_url << ":" << e.message();
        stop(kErrFail);
    }
}

void HttpDownload::exchangeProgress(qint64 received, qint64 total)
{
    if (!onProgress)
        return;
    HttpProgress p;
    // The fields are 32 bits wide: 5368709120 bytes becomes 4294967295, and a total of -1, Qt's
    // sign for an unknown length, becomes 0.
    p.Progress = quint32(std::clamp<qint64>(received, 0, 0xFFFFFFFFll));
    p.ProgressMax = quint32(std::clamp<qint64>(total, 0, 0xFFFFFFFFll));
    p.StatusCode = 5; // downloading data
    p.StatusText = m_url;
    try {
        onProgress(p);
    } catch (...) {
    }
}

bool HttpDownload::exchangeRedirect(const QUrl &from, const QUrl &to)
{
    // Going from https to http is refused, from http to https is not.
    const bool lessSafe = from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                          && to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
    const bool cookiesLeak = m_cookiesSent && !hostAllowed(to.toString(), m_cookieHosts);
    return !lessSafe && !cookiesLeak;
}

void HttpDownload::abort()
{
    if (!m_busy || !m_exchange)
        return;
    // Marked first because the exchange may report its end inside abort(), as FileExchange does,
    // and finish() reads the mark to choose kErrAbort. The stop handler may destroy this object
    // during that call, so no member may be touched after it.
    m_aborted = true;
    m_exchange->abort();
}

void HttpDownload::reportResponse()
{
    if (m_responseReported || !m_exchange)
        return;
    // Set before the handler runs, so a nested call cannot report twice.
    m_responseReported = true;
    // Status line and header lines, each ended by CR LF, then an empty line.
    QString text = QStringLiteral("HTTP/1.1 %1 %2\r\n").arg(m_exchange->status()).arg(m_exchange->reasonPhrase());
    for (const auto &pair : m_exchange->rawHeaders())
        text += QString::fromLatin1(pair.first) + QStringLiteral(": ") + QString::fromUtf8(pair.second)
                + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n");
    if (onResponse) {
        try {
            onResponse(quint32(m_exchange->status()), text);
        } catch (...) {
        }
    }
}

void HttpDownload::readAvailable()
{
    QPointer<HttpDownload> self(this);
    // Reads until nothing is ready: 150000 waiting bytes pass as blocks of 65536, 65536 and 18928.
    // The conditions are tested on each turn because the data handler can abort or destroy the
    // download.
    while (self && m_exchange && !m_aborted) {
        const qint64 available = m_exchange->bytesAvailable();
        if (available <= 0)
            return;
        reportResponse();
        if (!self || !m_exchange)
            return;
        qint64 toRead = std::min(available, kReadBlockSize);
        if (!m_toStream && onBytesAvailable) {
            try {
                onBytesAvailable(available, toRead);
            } catch (...) {
                toRead = -1;
            }
            if (!self)
                return;
        }
        if (toRead < 0) {
            abort();
            return;
        }
        // The handler may have raised the value, and m_buffer holds only kReadBlockSize bytes.
        toRead = std::min(toRead, kReadBlockSize);
        // Zero leaves the data in the exchange; the next report asks the handler again.
        if (toRead == 0)
            return;
        const qint64 n = m_exchange->read(m_buffer.data(), toRead);
        if (n <= 0)
            return;
        m_bytesRead += n;
        if (m_stream && m_stream->isOpen())
            m_stream->write(m_buffer.constData(), n);
        if (onDataRead) {
            try {
                onDataRead(m_buffer.constData(), n);
            } catch (...) {
                abort();
                return;
            }
        }
    }
}

void HttpDownload::finish()
{
    if (!m_exchange)
        return;
    QPointer<HttpDownload> self(this);
    // Whatever is still buffered belongs to the body.
    if (!m_aborted)
        readAvailable();
    if (!self || !m_exchange)
        return;
    // A reply without a body may not have been reported yet. Status 0 is left out, so a failed
    // connection or an empty file reports no response.
    if (m_exchange->status() != 0)
        reportResponse();
    if (!self || !m_exchange)
        return;
    // The mark outranks the exchange's own code: a data handler that throws during the last read
    // above gives kErrAbort even if the transfer itself ended with kOk.
    const quint32 code = m_aborted ? kErrAbort : m_exchange->resultCode();
    // Freed on return: this may run inside the exchange's own report.
    const std::unique_ptr<HttpExchange> done = std::move(m_exchange);
    stop(code);
}

void HttpDownload::stop(quint32 error)
{
    QPointer<HttpDownload> self(this);
    // m_busy stays set while the handler runs, so a start() made from inside it is ignored.
    if (onStop) {
        try {
            onStop(error);
        } catch (...) {
        }
    }
    if (!self)
        return;
    m_busy = false;
    m_aborted = false;
    // Cleared only now, so the handler could still read the data; position 0 matches
    // startPosition() for the next download.
    if (m_ownStream) {
        m_ownStream->buffer().clear();
        m_ownStream->seek(0);
    }
}

} // namespace net
