#include "platform/net/HttpDownload.h"

#include "platform/net/CookieString.h"
#include "platform/net/NetErrors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslError>
#include <QUrl>

Q_LOGGING_CATEGORY(lcDownload, "qb.net.download", QtWarningMsg)

namespace net {

QNetworkAccessManager &networkManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return *manager;
}

namespace {

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Header lines "Name: value" ended by CR LF; other lines are skipped.
void applyExtraHeaders(QNetworkRequest &req, const QString &headers)
{
    const QStringList lines = headers.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLatin1();
        const QByteArray value = line.mid(colon + 1).trimmed().toUtf8();
        if (!name.isEmpty())
            req.setRawHeader(name, value);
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
    onStop = nullptr;
    onResponse = nullptr;
    onProgress = nullptr;
    onDataRead = nullptr;
    onBytesAvailable = nullptr;
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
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
    m_redirectRefused = false;
    m_sslFailed = false;
    m_url = url;
    m_bytesRead = 0;

    const QUrl qurl(url);
    const QString scheme = qurl.scheme().toLower();
    // http and https to a host, or a local file (problems opened from disk).
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool file = scheme == QLatin1String("file") && qurl.isLocalFile();
    if (!qurl.isValid() || !(web || file) || (web && qurl.host().isEmpty())) {
        stop(kErrFail);
        return;
    }

    QNetworkRequest req(qurl);
    // The transport keeps no cookie store: the page's cookies travel with
    // each request (and only to allowed hosts), nothing else is sent.
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    const bool https = scheme == QLatin1String("https");
    quint32 flags = m_bindFlags;
    if (https)
        flags |= kBindGetNewestVersion | kBindNoWriteCache;
    if (flags & kBindGetNewestVersion)
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (flags & kBindNoWriteCache)
        req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (flags & kBindPragmaNoCache)
        req.setRawHeader("Pragma", "no-cache");
    applyExtraHeaders(req, data.ExtraHeaders);

    if (!m_cookies.isEmpty() && hostAllowed(url, m_cookieHosts)) {
        const QByteArray cookie = cookieHeaderValue(m_cookies);
        if (!cookie.isEmpty()) {
            req.setRawHeader("Cookie", cookie);
            m_cookiesSent = true;
        }
    }

    const QString method = data.Method.trimmed();
    const QString upper = method.toUpper();
    QNetworkAccessManager &nam = networkManager();
    QNetworkReply *reply = nullptr;
    if (upper.isEmpty() || upper == QLatin1String("GET")) {
        reply = nam.get(req); // a body with GET is not sent
    } else if (upper == QLatin1String("POST")) {
        reply = data.RequestBody.isEmpty() ? nam.sendCustomRequest(req, "POST") : nam.post(req, data.RequestBody);
    } else if (upper == QLatin1String("PUT")) {
        reply = nam.put(req, data.RequestBody);
    } else {
        const QByteArray verb = method.toLatin1();
        // A verb is one token; anything else cannot go on the request line.
        static const QRegularExpression token(QStringLiteral("^[!#$%&'*+.^_`|~0-9A-Za-z-]+$"));
        if (!token.match(method).hasMatch()) {
            stop(kErrFail);
            return;
        }
        reply = data.RequestBody.isEmpty() ? nam.sendCustomRequest(req, verb)
                                           : nam.sendCustomRequest(req, verb, data.RequestBody);
    }
    m_reply = reply;
    // Bounded read buffer: Qt stops reading the socket until we drain it.
    reply->setReadBufferSize(kReadBlockSize);
    m_buffer.resize(kReadBlockSize);

    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (!m_reply)
            return;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 0 && !isRedirectStatus(status))
            reportResponse();
    });
    connect(reply, &QNetworkReply::readyRead, this, &HttpDownload::readAvailable);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (!onProgress)
            return;
        HttpProgress p;
        p.Progress = quint32(std::clamp<qint64>(received, 0, 0xFFFFFFFFll));
        p.ProgressMax = quint32(std::clamp<qint64>(total, 0, 0xFFFFFFFFll));
        p.StatusCode = 5; // downloading data
        p.StatusText = m_url;
        try {
            onProgress(p);
        } catch (...) {
        }
    });
    connect(reply, &QNetworkReply::redirected, this, &HttpDownload::onRedirected);
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        // Never ignored: the exchange fails closed.
        m_sslFailed = true;
        for (const QSslError &e : errors)
            qCWarning(lcDownload).noquote() << "TLS error for" << m_url << ":" << e.errorString();
    });
    connect(reply, &QNetworkReply::finished, this, &HttpDownload::finish);
}

void HttpDownload::onRedirected(const QUrl &to)
{
    if (!m_reply)
        return;
    const QUrl from = m_reply->url();
    const bool lessSafe = from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                          && to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
    const bool cookiesLeak = m_cookiesSent && !hostAllowed(to.toString(), m_cookieHosts);
    if (lessSafe || cookiesLeak) {
        m_redirectRefused = true;
        m_reply->abort();
        return;
    }
    emit m_reply->redirectAllowed();
}

void HttpDownload::abort()
{
    if (!m_busy || !m_reply)
        return;
    m_aborted = true;
    m_reply->abort();
}

void HttpDownload::reportResponse()
{
    if (m_responseReported || !m_reply)
        return;
    m_responseReported = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // Status line and header lines, each ended by CR LF, then an empty line.
    QString text = QStringLiteral("HTTP/1.1 %1 %2\r\n").arg(status).arg(reason);
    for (const auto &pair : m_reply->rawHeaderPairs())
        text += QString::fromLatin1(pair.first) + QStringLiteral(": ") + QString::fromUtf8(pair.second)
                + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n");
    if (onResponse) {
        try {
            onResponse(quint32(status), text);
        } catch (...) {
        }
    }
}

void HttpDownload::readAvailable()
{
    QPointer<HttpDownload> self(this);
    while (self && m_reply && !m_aborted) {
        const qint64 available = m_reply->bytesAvailable();
        if (available <= 0)
            return;
        reportResponse();
        if (!self || !m_reply)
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
        toRead = std::min(toRead, kReadBlockSize);
        if (toRead == 0)
            return;
        const qint64 n = m_reply->read(m_buffer.data(), toRead);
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

quint32 HttpDownload::resultCode() const
{
    if (m_aborted)
        return kErrAbort;
    if (m_redirectRefused)
        return kErrRedirectFailed;
    if (m_sslFailed)
        return kErrSecurityProblem;
    const QNetworkReply::NetworkError err = m_reply ? m_reply->error() : QNetworkReply::UnknownNetworkError;
    switch (err) {
    case QNetworkReply::NoError:
        return kOk;
    case QNetworkReply::OperationCanceledError:
        return kErrAbort;
    case QNetworkReply::ConnectionRefusedError:
        return kErrCannotConnect;
    case QNetworkReply::HostNotFoundError:
        return kErrNotFound;
    case QNetworkReply::TimeoutError:
        return kErrConnectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return kErrSecurityProblem;
    case QNetworkReply::ProtocolUnknownError:
        return kErrUnknownProtocol;
    default:
        return kErrDownloadFailure;
    }
}

void HttpDownload::finish()
{
    if (!m_reply)
        return;
    QPointer<HttpDownload> self(this);
    // Whatever is still buffered belongs to the body.
    if (!m_aborted)
        readAvailable();
    if (!self || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0)
        reportResponse();
    if (!self || !m_reply)
        return;
    const quint32 code = resultCode();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    stop(code);
}

void HttpDownload::stop(quint32 error)
{
    QPointer<HttpDownload> self(this);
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
    if (m_ownStream) {
        m_ownStream->buffer().clear();
        m_ownStream->seek(0);
    }
}

} // namespace net
