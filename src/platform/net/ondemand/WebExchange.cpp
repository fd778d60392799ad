// http and https exchanges over Qt's network stack, built into the on-demand
// module: Qt Network (and the Kerberos, proxy and TLS libraries it brings)
// is loaded only when the player first speaks to a server.
#include "platform/net/HttpExchange.h"
#include "platform/net/NetErrors.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>

Q_LOGGING_CATEGORY(lcWebExchange, "qb.net.download", QtWarningMsg)

namespace net {
namespace {

// The manager all exchanges of this thread share (created on first use,
// owned by the application object).
QNetworkAccessManager &networkManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return *manager;
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

class WebExchange final : public HttpExchange
{
public:
    WebExchange(const HttpExchangeRequest &request, HttpExchangeEvents *events) : m_events(events)
    {
        QNetworkRequest req(request.Url);
        // The transport keeps no cookie store: the page's cookies travel in
        // the request's own headers, nothing else is sent.
        req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (request.AlwaysNetwork)
            req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (request.NoWriteCache)
            req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        for (const auto &[name, value] : request.Headers)
            req.setRawHeader(name, value);

        QNetworkAccessManager &nam = networkManager();
        const QByteArray &verb = request.Method;
        QNetworkReply *reply = nullptr;
        if (verb == "GET")
            reply = nam.get(req); // a body with GET is not sent
        else if (verb == "POST")
            reply = request.Body.isEmpty() ? nam.sendCustomRequest(req, "POST") : nam.post(req, request.Body);
        else if (verb == "PUT")
            reply = nam.put(req, request.Body);
        else
            reply = request.Body.isEmpty() ? nam.sendCustomRequest(req, verb) : nam.sendCustomRequest(req, verb, request.Body);
        m_reply = reply;
        m_sendsBody = verb != "GET" && !request.Body.isEmpty();
        // Bounded read buffer: Qt stops reading the socket until it is drained.
        reply->setReadBufferSize(65536);

        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context, [this] {
            const int s = status();
            if (s != 0 && !isRedirectStatus(s))
                m_events->exchangeResponse();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &m_context, [this] { m_events->exchangeReadyRead(); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &m_context,
                         [this](qint64 received, qint64 total) { m_events->exchangeProgress(received, total); });
        QObject::connect(reply, &QNetworkReply::redirected, &m_context, [this](const QUrl &to) {
            if (!m_reply)
                return;
            // Only 307 and 308 send the body on to the new address; after any
            // other redirect the body would be dropped and the reply of a GET
            // taken for the answer to it (a results post reported delivered
            // that never arrived). Such a redirect fails the exchange.
            const int s = status();
            const bool dropsBody = m_sendsBody && s != 307 && s != 308;
            if (dropsBody || !m_events->exchangeRedirect(m_reply->url(), to)) {
                m_redirectRefused = true;
                m_reply->abort();
                return;
            }
            emit m_reply->redirectAllowed();
        });
        QObject::connect(reply, &QNetworkReply::sslErrors, &m_context, [this](const QList<QSslError> &errors) {
            // Never ignored: the exchange fails closed.
            m_sslFailed = true;
            for (const QSslError &e : errors)
                qCWarning(lcWebExchange).noquote() << "TLS error for" << m_reply->url().toString() << ":" << e.errorString();
        });
        QObject::connect(reply, &QNetworkReply::finished, &m_context, [this] { m_events->exchangeFinished(); });
    }

    ~WebExchange() override
    {
        if (!m_reply)
            return;
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(&m_context);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }

    qint64 bytesAvailable() const override { return m_reply ? m_reply->bytesAvailable() : 0; }
    qint64 read(char *data, qint64 maxSize) override { return m_reply ? m_reply->read(data, maxSize) : -1; }
    int status() const override
    {
        return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }
    QString reasonPhrase() const override
    {
        return m_reply ? m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString() : QString();
    }
    QList<QPair<QByteArray, QByteArray>> rawHeaders() const override
    {
        return m_reply ? m_reply->rawHeaderPairs() : QList<QPair<QByteArray, QByteArray>>();
    }
    void abort() override
    {
        if (m_reply)
            m_reply->abort();
    }

    quint32 resultCode() const override
    {
        if (m_redirectRefused)
            return kErrRedirectFailed;
        if (m_sslFailed)
            return kErrSecurityProblem;
        switch (m_reply ? m_reply->error() : QNetworkReply::UnknownNetworkError) {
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

private:
    HttpExchangeEvents *m_events;
    QObject m_context; // the connections to the reply end with the exchange
    QPointer<QNetworkReply> m_reply;
    bool m_redirectRefused = false;
    bool m_sendsBody = false;
    bool m_sslFailed = false;
};

} // namespace
} // namespace net

extern "C" __attribute__((visibility("default"))) net::HttpExchange *
qbx_net_start_web_exchange(const net::HttpExchangeRequest &request, net::HttpExchangeEvents *events)
{
    return new net::WebExchange(request, events);
}
